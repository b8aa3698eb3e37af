/*
 * Wraps FreeImage for loading and saving pictures as QImage. The entry points that report failures
 * start with BeginCall, which installs the message handler once and clears the last message;
 * StoreMessage then keeps only the first message of the call for FreeImageLastMessage.
 * LoadWithFreeImage maps a picture type code to a FreeImage format, reads the whole file, runs
 * that format's completeness check where one exists, checks the header size, decodes from memory
 * and converts to opaque RGB32. Saving goes the other way through FreeImage_DIB_From_BMP and a
 * 24-bit conversion. Starts and stops are counted.
 */
#include "FreeImageBinding.h"

#include "PictureDecoding.h"
#include "PictureTypes.h"

#include <FreeImage.h>

#include <QFile>
#include <QPainter>

#include <cstring>

namespace qob {

using namespace decoding;

namespace {

// Nesting depth of StartPictureLibrary: the library is initialised on 0 to 1 and deinitialised on
// 1 to 0.
int g_startCount = 0;
// Set by EnsureHandler or StartPictureLibrary, whichever runs first, so the handler is installed
// once.
bool g_handlerInstalled = false;
// First message since the last clear; empty when the library reported nothing.
QString g_lastMessage;

void StoreMessage(const QString &text)
{
    // Only the first message after a clear is kept; later ones are dropped, so the earliest report
    // survives.
    if (g_lastMessage.isEmpty())
        g_lastMessage = text;
}

void OnLibraryMessage(FREE_IMAGE_FORMAT, const char *message)
{
    // A null message is stored as an empty string, which leaves g_lastMessage open for the next
    // message.
    StoreMessage(QString::fromLocal8Bit(message ? message : ""));
}

// The handler is needed by every caller, also those (the command-line tool,
// tests) that never start the library explicitly: FreeImage starts itself
// when its shared library is loaded.
void EnsureHandler()
{
    if (!g_handlerInstalled) {
        FreeImage_SetOutputMessage(OnLibraryMessage);
        g_handlerInstalled = true;
    }
}

void BeginCall()
{
    EnsureHandler();
    // Clearing per call keeps a message from an earlier call from being read as this call's.
    g_lastMessage.clear();
}

FreeImagePtr To32Bits(FIBITMAP *src)
{
    // When direct conversion yields null, the fallbacks below are tried.
    FreeImagePtr out(FreeImage_ConvertTo32Bits(src));
    if (out)
        return out;
    // Integer, float and complex images first go to an 8-bit standard type,
    // floating-point colour images through a tone mapping.
    FreeImagePtr standard(FreeImage_ConvertToStandardType(src, TRUE));
    if (!standard) {
        const FREE_IMAGE_TYPE t = FreeImage_GetImageType(src);
        // Only float RGB and RGBA images fall back to tone mapping; any other type that will not
        // convert gives a null result.
        if (t == FIT_RGBF || t == FIT_RGBAF)
            standard.reset(FreeImage_ToneMapping(src, FITMO_DRAGO03));
    }
    if (!standard)
        return {};
    // The intermediate standard image is freed when standard leaves scope; only the 32-bit copy is
    // returned.
    return FreeImagePtr(FreeImage_ConvertTo32Bits(standard.get()));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile f(path);
    // An unopenable file gives an empty array, which LoadWithFreeImage treats like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncation that the decoders report only as a warning while still handing
// back an image with made-up pixels.
bool MessageTellsTruncation(const QString &message)
{
    // Each phrase matches anywhere in the message, ignoring case.
    return message.contains(QLatin1String("Premature end"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("unexpected end"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("Read error"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("truncated"), Qt::CaseInsensitive);
}

// The Photoshop loader trusts the file's section lengths and run-length
// data and reads past its buffers on damaged files. Only a file whose
// header is one the loader knows, whose sections lie inside the file and
// whose merged image data is complete (raw, or PackBits rows that decode to
// exactly their width) is handed to it.
bool PhotoshopComplete(const QByteArray &d)
{
    // The 26-byte fixed header: signature, version 1 at offset 4, channels at 12, height at 14,
    // width at 18, depth at 22 and mode at 24.
    const qint64 n = d.size();
    if (n < 26 || !d.startsWith("8BPS") || Be16(d, 4) != 1)
        return false;
    const qint64 channels = Be16(d, 12);
    const qint64 h = Be32(d, 14), w = Be32(d, 18);
    const int depth = int(Be16(d, 22)), mode = int(Be16(d, 24));
    // Width and height must pass PictureSizeAcceptable before any row sizes are computed from
    // them.
    if (channels < 1 || channels > 56 || !PictureSizeAcceptable(w, h))
        return false;
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32)
        return false;
    if (mode != 0 && mode != 1 && mode != 2 && mode != 3 && mode != 4 && mode != 9)
        return false;
    qint64 at = 26;
    // Colour mode data, image resources, layers: each a length and its bytes.
    for (int section = 0; section < 3; ++section) {
        // Each length is compared with the bytes left (n - at) rather than added to at first, so a
        // huge length cannot overflow.
        if (at + 4 > n)
            return false;
        const qint64 length = Be32(d, at);
        at += 4;
        if (length > n - at)
            return false;
        if (section == 0 && mode == 2 && length != 768)
            return false;
        if (section == 1) {
            // Resource blocks: "8BIM", id, padded Pascal name, padded data.
            qint64 r = at;
            const qint64 end = at + length;
            while (r < end) {
                // Each block needs at least 7 bytes: the four-byte signature, a two-byte id and
                // the name length byte.
                if (r + 7 > end || d.mid(r, 4) != "8BIM")
                    return false;
                r += 6;
                const qint64 nameLength = uchar(d[r]);
                // Length byte plus name is padded to even: a name length of 0 advances 2 bytes, 3
                // advances 4, 4 advances 6.
                r += (nameLength + 2) & ~qint64(1);
                if (r + 4 > end)
                    return false;
                const qint64 size = Be32(d, r);
                r += 4;
                if (size > end - r)
                    return false;
                // Data is padded to even as well; after the last block r may land one past end,
                // which still ends the loop.
                r += (size + 1) & ~qint64(1);
            }
        }
        at += length;
    }
    if (at + 2 > n)
        return false;
    const int compression = int(Be16(d, at));
    at += 2;
    // Bytes per row of one channel, rounded up: width 10 gives 2 at depth 1 and 20 at depth 16.
    const qint64 rowBytes = (w * depth + 7) / 8;
    const qint64 rows = channels * h;
    // Raw data: all rows of all channels must fit in the bytes that follow.
    if (compression == 0)
        return rowBytes * rows <= n - at;
    // Only compression 1 is checked further; any other method, or 32-bit depth with compression 1,
    // is refused.
    if (compression != 1 || depth == 32)
        return false;
    // A two-byte byte count for every row of every channel comes before the packed data.
    if (2 * rows > n - at)
        return false;
    qint64 data = at + 2 * rows;
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 count = Be16(d, at + 2 * row);
        if (count > n - data)
            return false;
        // PackBits: the row must decode to exactly rowBytes bytes.
        qint64 p = data, out = 0;
        const qint64 end = data + count;
        while (p < end) {
            // Values 0..127 copy c + 1 literal bytes, -1..-127 repeat the next byte 1 - c times
            // and -128 is skipped; c = -3 adds 4 output bytes for one input byte.
            const int c = qint8(d[p++]);
            if (c >= 0) {
                out += c + 1;
                p += c + 1;
            } else if (c != -128) {
                out += 1 - c;
                p += 1;
            }
            // Stopping as soon as a row overruns its counted bytes or rowBytes bounds the work per
            // row.
            if (p > end || out > rowBytes)
                return false;
        }
        // Rows that come out short are refused as well as long ones.
        if (out != rowBytes)
            return false;
        data = end;
    }
    return true;
}

// A Kodak PhotoCD image pack has no magic at its start; the "PCD_IPI" mark
// lies at offset 2048 and the base image (768 x 512, YCC 4:2:0) at 0x30000.
bool LooksLikePhotoCD(const QByteArray &data)
{
    // The whole base image, 589824 bytes from 0x30000, must be present.
    constexpr qsizetype kBaseOffset = 0x30000;
    constexpr qsizetype kBaseSize = 768 * 512 * 3 / 2;
    return data.size() >= kBaseOffset + kBaseSize && data.mid(2048, 7) == "PCD_IPI";
}

// Some FreeImage loaders hand back an image with made-up pixels when the
// file ends early. For those formats the file's own sizes are checked first.
bool TargaComplete(const QByteArray &d)
{
    if (d.size() < 18)
        return false;
    const int idLength = uchar(d[0]);
    const int imageType = uchar(d[2]);
    // Map bytes are entries (offset 5) times bytes per entry from the bits at offset 7, rounded
    // up; 256 entries of 24 bits take 768. Without the map flag at offset 1 there are none.
    const qint64 mapBytes = d[1] ? qint64(Le16(d, 5)) * ((uchar(d[7]) + 7) / 8) : 0;
    const qint64 w = Le16(d, 12), h = Le16(d, 14);
    const int bytesPerPixel = (uchar(d[16]) + 7) / 8;
    qint64 at = 18 + idLength + mapBytes;
    const qint64 pixels = w * h;
    // A zero bit depth, or an id and map running past the end, fails at once.
    if (bytesPerPixel == 0 || at > d.size())
        return false;
    // Types 9 to 11 are run-length packed; every other type is checked as raw pixels.
    if (imageType >= 9 && imageType <= 11) {
        // Run-length packets: a header byte, then one pixel (run) or n pixels.
        qint64 done = 0;
        while (done < pixels) {
            if (at >= d.size())
                return false;
            const int head = uchar(d[at++]);
            // The low seven bits give 1..128 pixels; with the high bit set one pixel's bytes
            // follow, else n pixels. Head 0x83 covers 4 pixels with one pixel's bytes.
            const qint64 n = (head & 0x7F) + 1;
            at += (head & 0x80) ? bytesPerPixel : n * bytesPerPixel;
            if (at > d.size())
                return false;
            // A last packet that runs past w * h pixels is still accepted.
            done += n;
        }
        return true;
    }
    // Raw: header, id and map, then w * h pixels.
    return at + pixels * bytesPerPixel <= d.size();
}

// The icon loader reads the first image of the directory. It trusts the
// image's own header, and a header that does not match the data makes it
// write past its buffers: only icons whose first image is a PNG or a plain
// Windows bitmap whose colours, pixels and mask all fit are handed to it.
bool IconComplete(const QByteArray &d)
{
    // Directory: reserved 0, type 1 and at least one entry; the first entry's byte size and offset
    // sit at 14 and 18.
    if (d.size() < 22 || Le16(d, 0) != 0 || Le16(d, 2) != 1 || Le16(d, 4) == 0)
        return false;
    const qint64 size = Le32(d, 14), offset = Le32(d, 18);
    // The image must start past the 22 bytes of directory and first entry and end inside the file.
    if (size <= 0 || offset < 22 || offset + size > d.size())
        return false;
    // A first image in PNG form is handed on without further checks.
    if (d.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return true;
    // Otherwise the image must start with a 40-byte bitmap info header.
    if (size < 40 || Le32(d, offset) != 40)
        return false;
    const qint64 w = qint32(Le32(d, offset + 4));
    // The height field counts colour rows and mask rows together, so it must be even and is halved
    // below.
    const qint64 h2 = qint32(Le32(d, offset + 8));
    const int planes = int(Le16(d, offset + 12));
    const int bits = int(Le16(d, offset + 14));
    const quint32 compression = Le32(d, offset + 16);
    if (w < 1 || w > 256 || h2 < 2 || h2 > 512 || h2 % 2 != 0 || planes != 1 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const qint64 h = h2 / 2;
    // Four-byte palette entries for 8 bits or fewer: 8 bits take 1024 bytes, 24 and 32 bits none.
    const qint64 colours = bits <= 8 ? (qint64(1) << bits) * 4 : 0;
    // Rows are padded to 32 bits: a 16-pixel-wide 4-bit image has 8-byte colour rows and 4-byte
    // mask rows.
    const qint64 xorBytes = ((w * bits + 31) / 32) * 4 * h;
    const qint64 andBytes = ((w + 31) / 32) * 4 * h;
    return 40 + colours + xorBytes + andBytes <= size;
}

bool PcxComplete(const QByteArray &d)
{
    // A 128-byte header whose first byte is 10.
    if (d.size() < 128 || uchar(d[0]) != 10)
        return false;
    // Bounds are inclusive: xmin 0 and xmax 639 give a width of 640.
    const qint64 w = qint64(Le16(d, 8)) - Le16(d, 4) + 1;
    const qint64 h = qint64(Le16(d, 10)) - Le16(d, 6) + 1;
    const int bitsPerPixel = uchar(d[3]), planes = uchar(d[65]);
    const qint64 bytesPerLine = Le16(d, 66);
    if (w <= 0 || h <= 0 || bytesPerLine <= 0)
        return false;
    qint64 end = d.size();
    if (bitsPerPixel == 8 && planes == 1) {
        // A 256-colour palette follows the pixels, marked by 12.
        end -= 769;
        // For one 8-bit plane the last 769 bytes must be a 12 and the palette, and the pixel data
        // must end before them.
        if (end < 128 || uchar(d[end]) != 12)
            return false;
    }
    const qint64 need = bytesPerLine * planes * h;
    // Byte 2 equal to 1 means run-length packed; any other value is checked as raw.
    const bool packed = uchar(d[2]) == 1;
    if (!packed)
        return 128 + need <= end;
    qint64 at = 128, got = 0;
    while (got < need) {
        if (at >= end)
            return false;
        const int b = uchar(d[at++]);
        // A byte with both top bits set is a count (low six bits) for the next byte; any other
        // byte is one literal. 0xC5 and a value give 5 bytes.
        if ((b & 0xC0) == 0xC0) {
            if (at >= end)
                return false;
            ++at;
            got += b & 0x3F;
        } else {
            ++got;
        }
    }
    return true;
}

bool DimensionsAcceptable(FREE_IMAGE_FORMAT fif, FIMEMORY *mem, int flags)
{
    // Formats that cannot load a header alone skip this check and are decoded in full.
    if (!FreeImage_FIFSupportsNoPixels(fif))
        return true;
    // Rewinding before and after the header-only load makes the real load start at byte 0.
    FreeImage_SeekMemory(mem, 0, SEEK_SET);
    FreeImagePtr header(FreeImage_LoadFromMemory(fif, mem, flags | FIF_LOAD_NOPIXELS));
    FreeImage_SeekMemory(mem, 0, SEEK_SET);
    // A header that will not load counts as unacceptable.
    return header && PictureSizeAcceptable(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()));
}

} // namespace

void FreeImageDeleter::operator()(FIBITMAP *image) const noexcept
{
    if (image)
        FreeImage_Unload(image);
}

void StartPictureLibrary()
{
    // Only the first start initialises and installs the handler; later starts only count.
    if (g_startCount++ == 0) {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(OnLibraryMessage);
        g_handlerInstalled = true;
    }
}

void StopPictureLibrary()
{
    // Stops beyond the starts are ignored, so the count never goes below zero.
    if (g_startCount > 0 && --g_startCount == 0)
        FreeImage_DeInitialise();
}

QString FreeImageLastMessage()
{
    return g_lastMessage;
}

void ClearFreeImageLastMessage()
{
    g_lastMessage.clear();
}

void SetFreeImageLastMessage(const QString &text)
{
    // Overwrites any stored message, unlike StoreMessage.
    g_lastMessage = text;
}

bool FreeImage_DIB_From_BMP(const QImage &bitmap, FreeImagePtr &image)
{
    BeginCall();
    image.reset();
    // image was reset above, so it is null on every failure return.
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) {
        StoreMessage(QStringLiteral("[FreeImage_DIB_From_BMP] No bitmap specified to convert"));
        return false;
    }
    // RGB32 gives four bytes per pixel to match the 32-bit DIB allocated below; an RGB32 input is
    // used as it is.
    const QImage src = bitmap.format() == QImage::Format_RGB32
                           ? bitmap
                           : bitmap.convertToFormat(QImage::Format_RGB32);
    if (src.isNull()) {
        StoreMessage(QStringLiteral("[FreeImage_DIB_From_BMP] Cannot convert a %1 x %2 bitmap")
                         .arg(bitmap.width()).arg(bitmap.height()));
        return false;
    }
    const int w = src.width(), h = src.height();
    FreeImagePtr dib(FreeImage_Allocate(w, h, 32, 0, 0, 0));
    if (!dib) {
        StoreMessage(QStringLiteral("[FreeImage_DIB_From_BMP] Cannot allocate a %1 x %2 bitmap")
                         .arg(w).arg(h));
        return false;
    }
    // Both sides hold blue, green, red, unused in memory; FreeImage keeps
    // its rows bottom-up.
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(dib.get(), h - 1 - y), src.constScanLine(y),
                    static_cast<size_t>(w) * 4);
    image = std::move(dib);
    return true;
}

QImage ImageFromFreeImage(FIBITMAP *image)
{
    if (!image || !FreeImage_HasPixels(image))
        return {};
    const int w = static_cast<int>(FreeImage_GetWidth(image));
    const int h = static_cast<int>(FreeImage_GetHeight(image));
    if (w <= 0 || h <= 0)
        return {};
    // Read from the source before conversion: besides images FreeImage reports transparent, 16-bit
    // and float RGBA types count too.
    const bool transparent = FreeImage_IsTransparent(image)
                             || FreeImage_GetImageType(image) == FIT_RGBA16
                             || FreeImage_GetImageType(image) == FIT_RGBAF;
    FreeImagePtr dib32 = To32Bits(image);
    if (!dib32)
        return {};
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        // FreeImage rows are bottom-up, so output row 0 reads the last scan line.
        const BYTE *in = FreeImage_GetScanLine(dib32.get(), h - 1 - y);
        auto *px = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x, in += 4) {
            uchar b = in[FI_RGBA_BLUE], g = in[FI_RGBA_GREEN], r = in[FI_RGBA_RED];
            // Each channel is blended over white by its alpha, so the result is always opaque.
            if (transparent) {
                const uchar a = in[FI_RGBA_ALPHA];
                b = OverWhite(b, a);
                g = OverWhite(g, a);
                r = OverWhite(r, a);
            }
            px[x] = qRgb(r, g, b);
        }
    }
    return out;
}

bool FreeImage_RenderDIB(FIBITMAP *image, QImage &dc, int x, int y, int w, int h)
{
    BeginCall();
    if (!image) {
        StoreMessage(QStringLiteral("[FreeImage_RenderDIB] No image specified to render"));
        return false;
    }
    if (dc.isNull()) {
        StoreMessage(QStringLiteral("[FreeImage_RenderDIB] No device context to render into"));
        return false;
    }
    const QImage pixels = ImageFromFreeImage(image);
    if (pixels.isNull()) {
        StoreMessage(QStringLiteral("[FreeImage_RenderDIB] The image cannot be converted"));
        return false;
    }
    // A width or height of 0 or less takes the image's own size.
    if (w <= 0)
        w = pixels.width();
    if (h <= 0)
        h = pixels.height();
    QPainter p(&dc);
    // Source composition replaces the target pixels, and scaling uses no smoothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The same size draws 1:1 at (x, y); otherwise the image is scaled into the w x h rectangle.
    if (w == pixels.width() && h == pixels.height())
        p.drawImage(x, y, pixels);
    else
        p.drawImage(QRect(x, y, w, h), pixels);
    return true;
}

QImage LoadWithFreeImage(const QString &path, int code)
{
    BeginCall();
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    int flags = 0;
    switch (code) {
    case kPicPNG: fif = FIF_PNG; break;
    // Targa loads as 24-bit RGB, dropping any alpha.
    case kPicTGA: fif = FIF_TARGA; flags = TARGA_LOAD_RGB888; break;
    case kPicTIFF: fif = FIF_TIFF; break;
    case kPicICO: fif = FIF_ICO; break;
    case kPicPCX: fif = FIF_PCX; break;
    case kPicPCD: fif = FIF_PCD; break;
    case kPicPSD: fif = FIF_PSD; break;
    default:
        StoreMessage(QStringLiteral("[LoadWithFreeImage] No FreeImage loader for picture type %1").arg(code));
        return {};
    }
    QByteArray data = ReadWholeFile(path);
    if (data.isEmpty()) {
        StoreMessage(QStringLiteral("[LoadWithFreeImage] Cannot read '%1'").arg(path));
        return {};
    }
    // PNG and TIFF have no check here and go straight to FreeImage.
    const bool complete = fif == FIF_TARGA ? TargaComplete(data)
                          : fif == FIF_ICO ? IconComplete(data)
                          : fif == FIF_PCX ? PcxComplete(data)
                          : fif == FIF_PCD ? LooksLikePhotoCD(data)
                          : fif == FIF_PSD ? PhotoshopComplete(data)
                                           : true;
    if (!complete) {
        StoreMessage(QStringLiteral("[LoadWithFreeImage] '%1' is incomplete").arg(path));
        return {};
    }
    auto *bytes = reinterpret_cast<BYTE *>(data.data());
    const auto size = static_cast<DWORD>(data.size());
    // The memory stream reads data's bytes in place; data is declared first, so it is destroyed
    // after mem.
    std::unique_ptr<FIMEMORY, void (*)(FIMEMORY *)> mem(FreeImage_OpenMemory(bytes, size),
                                                         FreeImage_CloseMemory);
    if (!mem)
        return {};
    if (!DimensionsAcceptable(fif, mem.get(), flags)) {
        StoreMessage(QStringLiteral("[LoadWithFreeImage] '%1' has no usable picture size").arg(path));
        return {};
    }
    // Cleared right before decoding so the truncation check sees only this load's messages, not
    // the header pass's.
    ClearFreeImageLastMessage();
    FreeImagePtr dib(FreeImage_LoadFromMemory(fif, mem.get(), flags));
    // When a truncation message makes the load count as failed, dib still unloads the decoded
    // image.
    if (!dib || MessageTellsTruncation(g_lastMessage))
        return {};
    return ImageFromFreeImage(dib.get());
}

int JpegQualityFlags(int quality)
{
    // 0 normal, 1 good and any other value superb, following iJPEGQuality's three entries.
    switch (quality) {
    case 0: return JPEG_QUALITYNORMAL;
    case 1: return JPEG_QUALITYGOOD;
    default: return JPEG_QUALITYSUPERB;
    }
}

namespace {

SaveFailure Save24(const QImage &bitmap, const QString &path, FREE_IMAGE_FORMAT fif, int flags)
{
    // Failures map in order: no bitmap, then conversion or allocation as Memory, then the write
    // itself as File.
    if (bitmap.isNull())
        return SaveFailure::NoBitmap;
    FreeImagePtr dib32;
    if (!FreeImage_DIB_From_BMP(bitmap, dib32))
        return SaveFailure::Memory;
    FreeImagePtr dib24(FreeImage_ConvertTo24Bits(dib32.get()));
    // The 32-bit copy is freed before writing, so only the 24-bit DIB is held during the save.
    dib32.reset();
    if (!dib24)
        return SaveFailure::Memory;
    // QFile::encodeName gives the path in the local file system's 8-bit encoding for
    // FreeImage_Save.
    const QByteArray name = QFile::encodeName(path);
    return FreeImage_Save(fif, dib24.get(), name.constData(), flags) == TRUE ? SaveFailure::None
                                                                             : SaveFailure::File;
}

bool Saved(SaveFailure result, SaveFailure *why)
{
    // why is optional and, when given, receives the result on success too, as None.
    if (why)
        *why = result;
    return result == SaveFailure::None;
}

} // namespace

bool SavePictureAsPNG(const QImage &bitmap, const QString &path, SaveFailure *why)
{
    return Saved(Save24(bitmap, path, FIF_PNG, PNG_DEFAULT), why);
}

bool SavePictureAsJPEG(const QImage &bitmap, const QString &path, int quality, SaveFailure *why)
{
    return Saved(Save24(bitmap, path, FIF_JPEG, JpegQualityFlags(quality)), why);
}

} // namespace qob
