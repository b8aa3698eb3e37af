#pragma once
// Reading project files (".qob"). A read fills an existing page, normally a
// new one, appending the objects it reads; on failure the page keeps what was
// read before the failure and the caller discards it. Status text and
// progress go through the Interaction of the read state; error boxes are
// raised only for imported page files that cannot be loaded (the read goes
// on without them).
#include <QString>

namespace qob {

class Interaction;
class TempFolder;
class clsObjInfo;
class clsPage;
class ProjectInput;
class ProjectReadState;

// True when a regular file exists at the path, begins with the magic and
// carries one of the four accepted versions; any failure gives false.
bool IsProjectFile(const QString &path);
// The version text of such a file; "" when IsProjectFile is false.
QString ProjectFileVersion(const QString &path);

// Reads the file into `page`. `error` becomes "" on success, otherwise the
// text to show. With `topLevel` the read-file list and the version stack of
// `state` start empty; nested reads (imported page files) pass false and
// share them. Returns error.isEmpty().
bool LoadProjectFile(const QString &path, QString &error, clsPage &page, bool topLevel, ProjectReadState &state);

// A top-level read with a state of its own; returns the error text.
QString LoadProjectFile(const QString &path, clsPage &page, Interaction &ui, TempFolder &temp);

// How the editor opens a document: "" on success, otherwise the error text,
// message 0006 for a file that is not a project file of a known version.
QString OpenProjectDocument(const QString &path, clsPage &page, Interaction &ui, TempFolder &temp);
QString OpenProjectDocument(const QString &path, clsPage &page, ProjectReadState &state);

// The steps of a read. They throw QobError; LoadProjectFile turns the
// failure into its error text.
void ReadProjectFile(const QString &path, clsPage &page, ProjectReadState &state);
// One object record, common part and type part. Failures come back as
// message 0011 around their cause, once per level of nesting.
void ReadObjectRecord(ProjectInput &in, clsObjInfo &object, const QString &projectPath, ProjectReadState &state);
// The image data of a picture, copied into a new temporary picture file in
// `temp` that becomes the picture's sTmpFileName.
void ReadEmbeddedPicture(clsObjInfo &object, ProjectInput &in, TempFolder &temp);

// Turns the image data that ReadEmbeddedPicture put into the picture's
// temporary file into its bitmap (undecodable data is reported through `ui`
// and leaves the picture without one). Runs for every picture the reader
// reads unless the read state says otherwise; keeps sOrigFileName as read.
void DecodeEmbeddedImage(clsObjInfo &picture, Interaction &ui);

} // namespace qob
