#pragma once
// The generator's one door to the picture export: every picture file of an
// export (object pictures and the page background) is written through here.
#include <QString>

namespace qob {

struct ExportEnvironment;
class clsObjInfo;
class clsPage;

// A picture's own export name becomes a file and a URL of the page: throws
// QobError (message 0312) when it fails CheckExportName. Nothing for other
// objects and pictures without an export name of their own.
void CheckPictureExportName(const clsObjInfo &picture);

// Writes the picture of a type-4 object into `folder` (ending with "/") and
// returns the file name (no folder), or "" when the object has no image.
// Throws QobError (message 0308) when the file cannot be written, and
// (message 0312) when the picture's own export name fails CheckExportName.
// A file created or changed counts in env.filesWritten.
QString ExportPictureFile(clsObjInfo &picture, const QString &folder, const QString &pagePrefix,
                          const QString &namePrefix, ExportEnvironment &env);

// The same for the page's background picture.
QString ExportBackgroundFile(const QString &folder, clsPage &page, const QString &namePrefix,
                             ExportEnvironment &env);

} // namespace qob
