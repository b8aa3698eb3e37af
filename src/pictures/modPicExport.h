#pragma once
// Picture export: the picture files of an exported page. Each picture object
// and the page background become one JPEG, PNG or GIF file in the export's
// additional-files folder, written to the export temporary file first
// ("qobexp.tmp" of the temporary folder) and moved into place only when the
// bytes differ from the file already there, so an unchanged picture keeps its
// file and time stamp.
#include <QString>

namespace qob {

class clsObjInfo;
class clsPage;
class Interaction;
class TempFolder;

// Writes the picture of a type-4 object into `folder` and returns the file
// name (lower case, with extension, no folder), or "" when the object has no
// image. The base name is sExportName, or namePrefix + pagePrefix + sId;
// path separators in it become "_", so the file always lands in `folder`.
// Format (iExportType): 1 JPEG and 7 PNG of the object-sized bitmap; Auto
// writes the object-sized bitmap as JPEG when it is wider and higher than 300
// pixels, else as PNG, except that a tiled picture without border and effects
// whose image is within 2 x gridWidth pixels of the object's size in both
// directions is written as its own JPEG, GIF or PNG data. The object-sized
// bitmap is (re)built first when it is missing or not of the object's size.
// Failures throw QobError with the original code and message 0308.
// `written` (when given) tells whether the file was created or changed.
QString ExportObjectPicture(clsObjInfo &object, const QString &folder, const QString &pagePrefix,
                            const QString &namePrefix, TempFolder &temp, int gridWidth,
                            Interaction &ui, bool *written = nullptr);

// The page's background picture, always from the full bitmap: 1 JPEG, 7 PNG,
// Auto its own JPEG, GIF or PNG data when it has such, else JPEG above 300 x
// 300 pixels and PNG otherwise. Base name sExportName or namePrefix + sId.
QString ExportBackgroundPicture(const QString &folder, clsPage &page, const QString &namePrefix,
                                TempFolder &temp, Interaction &ui, bool *written = nullptr);

// The 300-pixel rule: ".jpg" when width > 300 and height > 300, else ".png".
QString ExtensionBySize(int width, int height);

} // namespace qob
