#pragma once
// Imported page files: objects of type 9 that show another project file.
#include <QString>

namespace qob {

class Interaction;
class TempFolder;
class clsObjInfo;
class ProjectReadState;

// Finds the object's file (first through sRelativePath from the folder of
// `projectPath`, then through sAbsolutePath) and reads it into a new oPage.
// `projectPath` is the file that holds the object ("" when it is in no file
// yet). On success sAbsolutePath becomes the path found and the object is
// measured. Without anything at either path it fails silently; a failed read
// shows its error text through the state's interaction. A folder or another
// thing that is not a file where the file should be is reported in `why`
// when given, otherwise shown. The object is left unmovable and not
// resizable once a file was found, and oPage holds what was read.
bool LoadImportedPage(clsObjInfo &object, const QString &projectPath, bool topLevel, ProjectReadState &state,
                      QString *why = nullptr);
// The same as a top-level read with a state of its own.
bool LoadImportedPage(clsObjInfo &object, const QString &projectPath, Interaction &ui, TempFolder &temp);

// Sizes the object to the bounding box of the imported objects (10 x 10 for
// none), keeping lLeft and lTop, and sets lMinX and lMinY.
void MeasureImportedPage(clsObjInfo &object);

// Moves a type-9 object to the imported objects' own top-left corner,
// keeping its size. Other objects are left alone.
void RepositionImportedPage(clsObjInfo &object);

} // namespace qob
