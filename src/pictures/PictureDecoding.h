#pragma once
// What the picture readers share: the largest picture that is decoded or
// built, the fields of file headers, and transparent pixels laid over white.
#include <QByteArray>
#include <QtGlobal>

namespace qob {

// The largest picture we decode or build: 64 megapixels (256 MB as a 32-bit
// bitmap). A few bytes of a file header, or of a project file, can announce
// gigapixels, which would take minutes and gigabytes to allocate before
// anything noticed that the picture makes no sense.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

inline bool PictureSizeAcceptable(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels
           && width * height <= kMaxPicturePixels;
}

namespace decoding {

// Unsigned fields at `at`; the caller has checked that the bytes exist.
inline quint32 Le16(const QByteArray &d, qint64 at)
{
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8;
}
inline quint32 Le32(const QByteArray &d, qint64 at)
{
    return Le16(d, at) | Le16(d, at + 2) << 16;
}
inline quint32 Be16(const QByteArray &d, qint64 at)
{
    return quint32(uchar(d[at])) << 8 | quint32(uchar(d[at + 1]));
}
inline quint32 Be32(const QByteArray &d, qint64 at)
{
    return Be16(d, at) << 16 | Be16(d, at + 2);
}

// One channel of a pixel with alpha `a`, laid over white.
inline uchar OverWhite(uchar c, uchar a)
{
    return static_cast<uchar>((c * a + 255 * (255 - a) + 127) / 255);
}

} // namespace decoding
} // namespace qob
