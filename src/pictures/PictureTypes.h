#pragma once
// Picture type codes: the small integers that name a picture file's format.
// iTmpType of a picture, the readers and the open dialogs use the same codes.
#include <QList>
#include <QPair>
#include <QString>

namespace qob {

enum PictureType : int {
    kPicUnknown = 0,
    kPicJPEG = 1,
    kPicGIF = 2,
    kPicBMP = 3,
    kPicWMF = 4,
    kPicEMF = 5,
    kPicRLE = 6,
    kPicPNG = 7,
    kPicTGA = 8,
    kPicTIFF = 9,
    kPicICO = 10,
    kPicPCX = 11,
    kPicPCD = 12,
    kPicPSD = 13,
};

// Extension text (without the dot, any case) -> picture type code, 0 when
// the extension is not one of ours.
int PictureTypeFromExtension(const QString &ext);
// Picture type code -> upper-case extension ("JPG", "TIF" ...), "" for
// unknown codes.
QString ExtensionFromPictureType(int code);
// The text after the last "." of a path's file name, "" when there is none.
QString PictureExtensionOf(const QString &path);
// True for the codes a web page can show as they are: JPEG, GIF and PNG.
inline bool IsWebPictureType(int code) { return code == kPicJPEG || code == kPicGIF || code == kPicPNG; }

// The description / pattern pairs of every picture open dialog, in order.
QList<QPair<QString, QString>> PictureFileFilterPairs();
// The same pairs in Qt's file dialog form: "Description (patterns)" joined
// by ";;".
QString PictureFileFilter();

} // namespace qob
