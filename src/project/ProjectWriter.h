#pragma once
// Writing project files (".qob") in the current version "01.06.090".
#include <QString>

class QIODevice;

namespace qob {

class Interaction;
class clsObjInfo;
class clsPage;
class ProjectOutput;

// Writes the whole page to `path`. The new file is written beside the path
// and moves over it only once complete, so a failed save leaves the previous
// file untouched. With `keepBackup` (the USEBACKUP setting) "<path>.bak"
// holds the previous file afterwards; without it no ".bak" remains after a
// successful save. Returns "" on success, otherwise "(" + the error code in
// upper-case hexadecimal + ") " + the description. On success the status
// text shows message 0018.
QString SaveProjectFile(const QString &path, const clsPage &page, bool keepBackup, Interaction &ui);

// The whole project file of the page, written to `device` (`name` names it in
// error descriptions). `projectPath` is the path the file stands for: imported
// page files store their path relative to it. Throws QobError; touches
// nothing but the device, the page and the pictures' temporary files, so it
// may run on any thread while nobody changes the page.
void WriteProject(QIODevice &device, const QString &name, const clsPage &page, const QString &projectPath);

// Fields 1 to 32 of the file layout: magic, version, page fields, the
// background record when the background holds an image, export settings,
// prefix and the object count.
void WritePageHeader(ProjectOutput &out, const clsPage &page);
// One object record. `projectPath` is the file being written ("" for the
// background); imported page files store their path relative to it. A
// picture without a temporary picture file (no image) gets empty image data
// and type 0; one whose temporary file is named but gone fails (0019).
void WriteObjectRecord(ProjectOutput &out, const clsObjInfo &object, const QString &projectPath);
// The Data field of a picture: the length and bytes of the file at `path`.
// Fails with message 0019 when the file cannot be measured or read.
void WriteEmbeddedFile(ProjectOutput &out, const QString &path);

// Whether the page's background is written: it holds an image, or image data
// in its temporary picture file that has not been turned into a bitmap yet.
bool BackgroundIsStored(const clsPage &page);

} // namespace qob
