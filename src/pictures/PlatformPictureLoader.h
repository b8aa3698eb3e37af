#pragma once
// The platform picture loader for raster data of picture type codes 1 to 6:
// Windows and OS/2 bitmaps (every header version, also run-length compressed
// and as ".rle" files), GIF and JPEG, told apart by their content whatever
// the file's extension says, and read with Qt's image reader. Metafiles
// (codes 4 and 5) are drawn by Metafiles.h.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace qob {

// Decodes the bytes of the file at `path` (named in the failure message) into
// a new Format_RGB32 image; transparent pixels are laid over white. A null
// image, and the reason in FreeImageLastMessage(), for data of another
// format, a picture larger than kMaxPicturePixels, or a file that ends before
// its picture does.
QImage LoadWithPlatformLoader(const QByteArray &data, const QString &path);

} // namespace qob
