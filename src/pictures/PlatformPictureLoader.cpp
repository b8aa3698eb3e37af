#include "PlatformPictureLoader.h"

#include "FreeImageBinding.h"
#include "PictureDecoding.h"

#include <QBuffer>
#include <QImageReader>

#include <bit>
#include <cstdlib>

namespace qob {

using namespace decoding;

namespace {

enum class Raster { Unknown, Bitmap, Gif, Jpeg };

Raster RasterKindOf(const QByteArray &d)
{
    if (d.startsWith("BM"))
        return Raster::Bitmap;
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return Raster::Gif;
    if (d.size() >= 3 && uchar(d[0]) == 0xFF && uchar(d[1]) == 0xD8 && uchar(d[2]) == 0xFF)
        return Raster::Jpeg;
    return Raster::Unknown;
}

// Run-length data (RLE8, or RLE4 with `nibbles`) from `at` must reach its
// end of bitmap, or the end of its last row: the reader leaves the rows it
// does not find blank.
bool RunLengthComplete(const QByteArray &d, qint64 at, qint64 rows, bool nibbles)
{
    qint64 row = 0;
    while (at + 2 <= d.size()) {
        const int count = uchar(d[at]), code = uchar(d[at + 1]);
        at += 2;
        if (count > 0)
            continue; // a run: count pixels of one value
        if (code == 1)
            return true; // end of bitmap
        if (code == 0) {
            if (++row >= rows)
                return true; // end of the last row
        } else if (code == 2) {
            // Delta: move right and down.
            if (at + 2 > d.size())
                return false;
            row += uchar(d[at + 1]);
            at += 2;
            if (row >= rows)
                return true;
        } else {
            // Absolute: `code` pixels, padded to whole 16-bit words.
            const qint64 bytes = nibbles ? (code + 1) / 2 : code;
            at += (bytes + 1) & ~qint64(1);
        }
    }
    return false;
}

// A bitmap must hold all its rows: the reader would make up the missing
// ones. Header kinds the reader does not know are left to it to refuse.
bool BitmapComplete(const QByteArray &d)
{
    const qint64 n = d.size();
    if (n < 14 + 12)
        return false;
    const qint64 offset = Le32(d, 10);
    const quint32 headerSize = Le32(d, 14);
    qint64 w = 0, h = 0, bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        w = Le16(d, 18);
        h = Le16(d, 20);
        bits = Le16(d, 24);
    } else if (headerSize >= 40 && n >= 14 + 40) {
        w = qint32(Le32(d, 18));
        h = std::abs(qint64(qint32(Le32(d, 22))));
        bits = Le16(d, 28);
        compression = Le32(d, 30);
    } else {
        return true;
    }
    if (!PictureSizeAcceptable(w, h) || offset > n)
        return false;
    if (compression == 1 || compression == 2)
        return RunLengthComplete(d, offset, h, compression == 2);
    const qint64 stride = ((w * bits + 31) / 32) * 4;
    return offset + stride * h <= n;
}

// Sub-blocks of a GIF from `at` up to and past their empty terminator; the
// position after it, or -1 when the data ends first.
qint64 SkipSubBlocks(const QByteArray &d, qint64 at)
{
    while (at < d.size()) {
        const int length = uchar(d[at]);
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return -1;
}

// A GIF's logical screen and first image must have usable sizes, and the
// first image all its data: the reader shows what it got of a cut file.
bool GifComplete(const QByteArray &d)
{
    if (d.size() < 13 || !PictureSizeAcceptable(Le16(d, 6), Le16(d, 8)))
        return false;
    qint64 at = 13;
    if (uchar(d[10]) & 0x80)
        at += 3 * (qint64(2) << (uchar(d[10]) & 7));
    while (at >= 0 && at < d.size()) {
        const uchar kind = uchar(d[at]);
        if (kind == 0x21) {
            at = SkipSubBlocks(d, at + 2);
            continue;
        }
        if (kind != 0x2C || at + 10 > d.size() || !PictureSizeAcceptable(Le16(d, at + 5), Le16(d, at + 7)))
            return false;
        const uchar flags = uchar(d[at + 9]);
        at += 10;
        if (flags & 0x80)
            at += 3 * (qint64(2) << (flags & 7));
        // The code size, then the image data.
        return at < d.size() && SkipSubBlocks(d, at + 1) >= 0;
    }
    return false;
}

// A JPEG must reach its end marker: the decoder fills a picture that is cut
// short with made-up grey rows and only warns. The marker segments are
// skipped by their lengths (an embedded thumbnail's end marker does not
// count), the entropy-coded data after each start of scan up to the next
// marker.
bool JpegComplete(const QByteArray &d)
{
    const qint64 n = d.size();
    qint64 at = 2;
    bool scanned = false;
    while (at + 1 < n) {
        if (uchar(d[at]) != 0xFF)
            return false;
        const uchar marker = uchar(d[at + 1]);
        at += 2;
        if (marker == 0xFF) {
            --at; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return scanned;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > n)
            return false;
        const qint64 length = Be16(d, at);
        if (length < 2 || at + length > n)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        scanned = true;
        // Entropy-coded data: 0xFF is followed by 0 (a data byte) or a
        // restart marker inside it.
        while (at + 1 < n) {
            if (uchar(d[at]) == 0xFF) {
                const uchar next = uchar(d[at + 1]);
                if (next != 0 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF)
                    break;
            }
            ++at;
        }
    }
    return false;
}

bool Complete(Raster kind, const QByteArray &data)
{
    switch (kind) {
    case Raster::Bitmap: return BitmapComplete(data);
    case Raster::Gif: return GifComplete(data);
    case Raster::Jpeg: return JpegComplete(data);
    case Raster::Unknown: break;
    }
    return false;
}

const char *FormatName(Raster kind)
{
    switch (kind) {
    case Raster::Bitmap: return "bmp";
    case Raster::Gif: return "gif";
    case Raster::Jpeg: return "jpeg";
    case Raster::Unknown: break;
    }
    return "";
}

// The reader widens the channels of 16-bit bitmaps by shifting alone: a
// full 5-bit channel (31) comes out as 248, and white as light grey. The
// channel's bits are repeated into the low bits instead, which gives 255 for
// a full channel; on values that are already widened so this changes
// nothing.
void WidenBitmapChannels(const QByteArray &d, QImage &image)
{
    if (d.size() < 54 || Le32(d, 14) < 40 || Le16(d, 28) != 16)
        return;
    const quint32 compression = Le32(d, 30);
    quint32 masks[4] = {0x7C00, 0x03E0, 0x001F, 0}; // red, green, blue, alpha
    if (compression == 3) {
        if (d.size() < 66)
            return;
        for (int i = 0; i < 3; ++i)
            masks[i] = Le32(d, 54 + 4 * i);
        if (Le32(d, 14) >= 108 && d.size() >= 70)
            masks[3] = Le32(d, 66);
    }
    uchar table[4][256];
    bool needed = false;
    for (int c = 0; c < 4; ++c) {
        const int bits = std::popcount(masks[c] & 0xFFFF);
        needed = needed || (bits > 0 && bits < 8);
        for (int v = 0; v < 256; ++v) {
            uint widened = uint(v);
            for (int s = bits; bits > 0 && s < 8; s += bits)
                widened |= uint(v) >> s;
            table[c][v] = uchar(widened);
        }
    }
    if (!needed)
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const bool alpha = image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < image.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            px[x] = qRgba(table[0][qRed(px[x])], table[1][qGreen(px[x])], table[2][qBlue(px[x])],
                          alpha ? table[3][qAlpha(px[x])] : 0xFF);
    }
}

// The reader refuses pictures above its own allocation limit; ours must fit.
void AllowLargestPicture()
{
    constexpr int kNeededMegabytes = int(kMaxPicturePixels * 4 / (1024 * 1024));
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kNeededMegabytes)
        QImageReader::setAllocationLimit(kNeededMegabytes);
}

void Fail(const QString &text)
{
    SetFreeImageLastMessage(QStringLiteral("[PlatformPictureLoader] ") + text);
}

// Any decoded format as Format_RGB32, transparent pixels laid over white.
// Null when memory runs out.
QImage FlattenOnWhite(QImage image)
{
    if (image.isNull())
        return {};
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    if (image.isNull() || image.format() != QImage::Format_ARGB32)
        return {};
    for (int y = 0; y < image.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uchar a = uchar(qAlpha(px[x]));
            px[x] = qRgb(OverWhite(uchar(qRed(px[x])), a), OverWhite(uchar(qGreen(px[x])), a),
                         OverWhite(uchar(qBlue(px[x])), a));
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

QImage LoadWithPlatformLoader(const QByteArray &data, const QString &path)
{
    ClearFreeImageLastMessage();
    const Raster kind = RasterKindOf(data);
    if (kind == Raster::Unknown) {
        Fail(QStringLiteral("Unknown picture data in '%1'").arg(path));
        return {};
    }
    if (!Complete(kind, data)) {
        Fail(QStringLiteral("'%1' is incomplete or too large").arg(path));
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FormatName(kind));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    // A top-down bitmap reports its stored negative height.
    const QSize size = reader.size();
    if (!PictureSizeAcceptable(std::abs(size.width()), std::abs(size.height()))) {
        Fail(QStringLiteral("'%1' has no usable picture size").arg(path));
        return {};
    }
    AllowLargestPicture();
    QImage image;
    if (!reader.read(&image)) {
        Fail(QStringLiteral("'%1': %2").arg(path, reader.errorString()));
        return {};
    }
    if (kind == Raster::Bitmap)
        WidenBitmapChannels(data, image);
    image = FlattenOnWhite(std::move(image));
    if (image.isNull())
        Fail(QStringLiteral("Not enough memory for '%1'").arg(path));
    return image;
}

} // namespace qob
