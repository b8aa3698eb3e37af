// The picture file variants users have: Windows bitmaps with every header
// version, bit depth and run-length compression, ".rle" files, and Targa
// files in both orientations, plain and run-length compressed. Each file is
// written here byte by byte from a known image and must load pixel-exact.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/FreeImageBinding.h"
#include "pictures/modPicture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace qob;

namespace {

// An image of palette indices: 13 x 6 pixels, the first five of each row all
// different (absolute mode in run-length files), the rest runs of three.
struct Indexed {
    int w = 13, h = 6;
    QList<QRgb> palette;
    std::vector<int> index;

    int at(int x, int y) const { return index[size_t(y * w + x)]; }
    QRgb rgb(int x, int y) const { return palette[at(x, y)]; }
    QImage image() const
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, rgb(x, y));
        return img;
    }
};

enum class Colours { Distinct, Primaries, Grey };

// `count` colours. Primaries have channels of 0 or 255 only, which every
// 5-bit channel expansion gives back exactly.
Indexed Pattern(int count, Colours kind = Colours::Distinct)
{
    Indexed p;
    for (int k = 0; k < count; ++k) {
        switch (kind) {
        case Colours::Distinct: p.palette << qRgb(16 + 15 * k, 240 - 13 * k, (90 + 71 * k) % 256); break;
        case Colours::Primaries: p.palette << qRgb(k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0); break;
        case Colours::Grey: p.palette << qRgb(10 + 15 * k, 10 + 15 * k, 10 + 15 * k); break;
        }
    }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            p.index.push_back(x < 5 ? (x + 2 * y) % count : ((x - 5) / 3 + y) % count);
    return p;
}

void Le16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void Le32(QByteArray &b, qint64 v)
{
    Le16(b, int(v & 0xFFFF));
    Le16(b, int((v >> 16) & 0xFFFF));
}
void Bgr(QByteArray &b, QRgb c)
{
    b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
}

// Run-length rows of palette indices as Windows bitmaps store them (RLE8 or,
// with `nibbles`, RLE4): runs of equal pixels as counted pairs, stretches of
// three or more different pixels in absolute mode, an end of line after each
// row and an end of bitmap after the last.
QByteArray RunLength(const Indexed &p, bool nibbles)
{
    QByteArray out;
    for (int r = 0; r < p.h; ++r) {
        // Rows are emitted bottom row first, as in a bottom-up bitmap: r = 0 writes y = 5 of the 6
        // rows.
        const int y = p.h - 1 - r; // bottom-up
        int x = 0;
        // Counts the equal pixels starting at `from` in row y. The count is capped at 255 because
        // it is stored in one byte.
        auto runAt = [&](int from) {
            int n = 1;
            while (from + n < p.w && p.at(from + n, y) == p.at(from, y) && n < 255)
                ++n;
            return n;
        };
        while (x < p.w) {
            int n = runAt(x);
            if (n == 1) {
                int m = 0;
                // m counts the consecutive positions that each start a run of one. It stops at the
                // first run of two or more, so that run still gets its own counted pair.
                while (x + m < p.w && runAt(x + m) == 1 && m < 255)
                    ++m;
                // Absolute mode needs at least 3 pixels, because a zero byte followed by 0, 1 or 2
                // is an escape. Shorter stretches fall through to counted pairs of 1. For row y =
                // 0 with 16 colours the bytes are 00 05 00 01 02 03 04 00, then 03 00, 03 01, 02
                // 02, then 00 00.
                if (m >= 3) {
                    out.append('\0').append(char(m));
                    QByteArray data;
                    for (int i = 0; i < m; ++i) {
                        const int v = p.at(x + i, y);
                        // For RLE4, even positions go to the high nibble of a new byte and odd
                        // positions are ORed into its low nibble. With an odd m, the last low
                        // nibble stays zero.
                        if (!nibbles)
                            data.append(char(v));
                        else if (i % 2 == 0)
                            data.append(char(v << 4));
                        else
                            data[data.size() - 1] = char(data.back() | v);
                    }
                    // Absolute data is padded to an even byte count. For example, RLE8 with m = 5
                    // becomes 6 bytes, and RLE4 with m = 5 packs into 3 bytes, padded to 4.
                    if (data.size() % 2)
                        data.append('\0');
                    out.append(data);
                    x += m;
                    continue;
                }
            }
            const int v = p.at(x, y);
            // In RLE4 the run byte repeats the index in both nibbles, so the alternating nibbles
            // decode to n copies of the same index.
            out.append(char(n)).append(char(nibbles ? (v << 4 | v) : v));
            x += n;
        }
        // Every row but the last ends with 00 00 (end of line). The last row ends with 00 01 (end
        // of bitmap) only, with no end of line before it.
        out.append('\0').append(char(r == p.h - 1 ? 1 : 0));
    }
    return out;
}

// Data rows initialise this by position as {header, bits, compression, topDown, alpha}, so
// reordering the fields changes every row.
struct BmpVariant {
    int header = 40; // 12 (OS/2), 40, 108 (version 4), 124 (version 5)
    int bits = 24;
    int compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    // In headers other than the 12-byte one, top-down is written as a negative height and the top
    // row is stored first.
    bool topDown = false;
    bool alpha = false; // bit fields with an alpha mask and varying alpha
};

// Alpha of a pixel in the alpha variants: a clear first column, then (with
// more than one bit of alpha) a half and opaque columns.
int AlphaAt(int x, int bits) { return x == 0 ? 0 : x == 1 && bits == 32 ? 128 : 255; }

QByteArray BmpBytes(const Indexed &p, const BmpVariant &v)
{
    // The 12-byte header has 16-bit width and height fields and no compression fields, and its
    // palette entries are three bytes instead of four.
    const bool os2 = v.header == 12;
    // Only 16-bit bit fields without alpha use 5-6-5. The 16-bit alpha variant keeps 5-5-5 with
    // the top bit as alpha.
    const bool rgb565 = v.bits == 16 && v.compression == 3 && !v.alpha;
    QByteArray pixels;
    if (v.compression == 1 || v.compression == 2) {
        pixels = RunLength(p, v.compression == 2);
    } else {
        for (int r = 0; r < p.h; ++r) {
            const int y = v.topDown ? r : p.h - 1 - r;
            QByteArray row;
            for (int x = 0; x < p.w; ++x) {
                const QRgb c = p.rgb(x, y);
                switch (v.bits) {
                case 1:
                case 4:
                case 8: {
                    // Indices are packed with the leftmost pixel in the highest bits. For 1 bit at
                    // x = 3, shift = 8 - 4 = 4. For 4 bits at x = 1, shift = 0, the low nibble.
                    // For 8 bits, shift is always 0.
                    const int perByte = 8 / v.bits, shift = 8 - v.bits * (x % perByte + 1);
                    if (x % perByte == 0)
                        row.append('\0');
                    row[row.size() - 1] = char(uchar(row.back()) | (p.at(x, y) << shift));
                    break;
                }
                case 16:
                    // In 5-6-5, pure red gives 31 << 11 = 0xF800. Otherwise 5-5-5 is used, with
                    // bit 15 set where AlphaAt is non-zero: with 16 bits that is every column but
                    // x = 0. The 16-bit rows use Primaries, whose 0 and 255 channels survive the
                    // 5-bit cut.
                    Le16(row, rgb565 ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                                     : (v.alpha && AlphaAt(x, 16) ? 0x8000 : 0) | (qRed(c) >> 3) << 10
                                           | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
                    break;
                case 24: Bgr(row, c); break;
                default:
                    Bgr(row, c);
                    // The fourth byte is 0 unless this is the alpha variant, where it carries 0,
                    // 128 or 255 by column.
                    row.append(char(v.alpha ? AlphaAt(x, 32) : 0));
                    break;
                }
            }
            // Each row is padded to a multiple of 4 bytes. At 13 pixels wide: 24-bit 39 becomes
            // 40, 4-bit 7 becomes 8, and 1-bit 2 becomes 4.
            while (row.size() % 4)
                row.append('\0');
            pixels += row;
        }
    }
    // With a 40-byte header these three masks follow the header as a separate block. With larger
    // headers they are moved inside the header and cleared, so they are not written twice.
    QByteArray masks; // red, green, blue (, alpha)
    if (v.compression == 3) {
        const bool rgb555 = v.bits == 16 && !rgb565;
        Le32(masks, rgb565 ? 0xF800 : rgb555 ? 0x7C00 : 0xFF0000);
        Le32(masks, rgb565 ? 0x07E0 : rgb555 ? 0x03E0 : 0x00FF00);
        Le32(masks, rgb565 ? 0x001F : rgb555 ? 0x001F : 0x0000FF);
    }
    QByteArray info;
    Le32(info, v.header);
    if (os2) {
        Le16(info, p.w);
        Le16(info, p.h);
        Le16(info, 1);
        Le16(info, v.bits);
    } else {
        Le32(info, p.w);
        // The negative height marks the top-down order. Le32 writes -6 as FA FF FF FF.
        Le32(info, v.topDown ? -p.h : p.h);
        Le16(info, 1);
        Le16(info, v.bits);
        Le32(info, v.compression);
        // The image size field counts the pixel bytes, including a run-length stream.
        Le32(info, pixels.size());
        // The horizontal and vertical resolution fields.
        Le32(info, 2835);
        Le32(info, 2835);
        // The number of colours used is the palette length for indexed depths and 0 otherwise. For
        // example, 4-bit with 16 colours writes 16.
        Le32(info, v.bits <= 8 ? p.palette.size() : 0);
        Le32(info, 0);
        if (v.header >= 108) {
            // The masks are part of these headers, whatever the compression.
            if (masks.isEmpty() && v.bits == 16) {
                Le32(masks, 0x7C00);
                Le32(masks, 0x03E0);
                Le32(masks, 0x001F);
            } else if (masks.isEmpty()) {
                Le32(masks, 0xFF0000);
                Le32(masks, 0x00FF00);
                Le32(masks, 0x0000FF);
            }
            info += masks;
            // The alpha mask is 0x8000 for 1-5-5-5, 0xFF000000 for 32 bits, and 0 when there is no
            // alpha.
            Le32(info, !v.alpha ? 0 : v.bits == 16 ? 0x8000 : 0xFF000000);
            info += QByteArray("BGRs"); // colour space: sRGB
            // 36 bytes of endpoints plus 12 bytes of gamma. So 40 + 16 bytes of masks + 4 + 48 =
            // 108 bytes, the version 4 size.
            info += QByteArray(36 + 12, '\0');
            if (v.header == 124) {
                // The intent, profile offset, profile size and a reserved value add 16 bytes,
                // giving 124.
                Le32(info, 4); // rendering intent
                Le32(info, 0);
                Le32(info, 0);
                Le32(info, 0);
            }
            // Clearing here keeps the file assembly below from appending the masks a second time.
            masks.clear();
        }
    }
    QByteArray palette;
    if (v.bits <= 8) {
        // OS/2 palettes always hold 1 << bits entries, with unused ones black: 8 bits with 16
        // colours gives 256 × 3 = 768 bytes. Other headers list only the used colours, 4 bytes
        // each.
        const int entries = os2 ? 1 << v.bits : int(p.palette.size());
        for (int k = 0; k < entries; ++k) {
            Bgr(palette, k < p.palette.size() ? p.palette[k] : 0);
            if (!os2)
                palette.append('\0');
        }
    }
    // For a 40-byte header with 8 bits and 16 colours: 14 + 40 + 0 + 64 = 118.
    const qint64 offset = 14 + info.size() + masks.size() + palette.size();
    QByteArray file("BM");
    // The file size field, followed by a reserved zero and the offset of the pixel data.
    Le32(file, offset + pixels.size());
    Le32(file, 0);
    Le32(file, offset);
    return file + info + masks + palette + pixels;
}

// The image a bitmap variant must load as: its pixels, with transparent ones
// laid over white.
QImage Expected(const Indexed &p, const BmpVariant &v)
{
    QImage img = p.image();
    if (!v.alpha)
        return img;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const QRgb c = img.pixel(x, y);
            const int a = AlphaAt(x, v.bits);
            // Composites over white with rounding. At a = 0 a channel gives (65025 + 127) / 255 =
            // 255. At a = 255 it gives the channel back. At a = 128 with channel 0 it gives 32512
            // / 255 = 127.
            auto over = [a](int ch) { return (ch * a + 255 * (255 - a) + 127) / 255; };
            img.setPixel(x, y, qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c))));
        }
    return img;
}

// Data rows initialise this by position as {type, bits, topDown, crossRows, withId}.
struct TgaVariant {
    int type = 2; // 1 colour-mapped, 2 true colour, 3 grey; + 8 run-length
    int bits = 24;
    bool topDown = false;
    bool crossRows = false; // run-length packets that run on into the next row
    bool withId = false;
};

QByteArray TgaPixel(const Indexed &p, const TgaVariant &v, int x, int y)
{
    QByteArray b;
    const QRgb c = p.rgb(x, y);
    // Masking with 7 drops the run-length flag 8, so type 9 is handled as 1, 10 as 2, and 11 as 3.
    switch (v.type & 7) {
    case 1: b.append(char(p.at(x, y))); break;
    // Grey files store one byte. Red stands for it because the Grey palette has equal channels.
    case 3: b.append(char(qRed(c))); break;
    default:
        if (v.bits == 16) {
            // 5-5-5 with bit 15 set. Exact only for the Primaries palette that 16-bit rows use.
            Le16(b, 0x8000 | (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
        } else {
            Bgr(b, c);
            // A 32-bit pixel is always fully opaque, so the loaded image can be compared with the
            // plain pattern.
            if (v.bits == 32)
                b.append(char(0xFF));
        }
        break;
    }
    return b;
}

QByteArray TgaBytes(const Indexed &p, const TgaVariant &v)
{
    const bool mapped = (v.type & 7) == 1;
    const QByteArray id = v.withId ? QByteArray("made by hand") : QByteArray();
    QByteArray file;
    // The header starts with the ID length, the colour-map flag and the image type, run-length
    // flag included.
    file.append(char(id.size())).append(char(mapped ? 1 : 0)).append(char(v.type));
    Le16(file, 0);
    // The map starts at index 0, holds one entry per palette colour, and each entry is 24 bits.
    Le16(file, mapped ? int(p.palette.size()) : 0);
    file.append(char(mapped ? 24 : 0));
    // The X and Y origin fields, followed by width and height.
    Le16(file, 0);
    Le16(file, 0);
    Le16(file, p.w);
    Le16(file, p.h);
    // Colour-mapped and grey pixels are one byte, whatever `bits` says.
    const int depth = mapped || (v.type & 7) == 3 ? 8 : v.bits;
    const int alphaBits = v.bits == 32 ? 8 : v.bits == 16 ? 1 : 0;
    // Bit 0x20 marks the top row as first. The low bits give the count of alpha bits: 8 for
    // 32-bit, 1 for 16-bit.
    file.append(char(depth)).append(char((v.topDown ? 0x20 : 0) | alphaBits));
    // The ID string follows the 18-byte header directly, then the palette in blue, green, red
    // order.
    file += id;
    if (mapped)
        for (QRgb c : p.palette)
            Bgr(file, c);

    // The pixels in file order, as rows (or one stream across rows).
    std::vector<std::vector<QByteArray>> rows;
    for (int r = 0; r < p.h; ++r) {
        const int y = v.topDown ? r : p.h - 1 - r;
        std::vector<QByteArray> row;
        for (int x = 0; x < p.w; ++x)
            row.push_back(TgaPixel(p, v, x, y));
        // With crossRows every row is appended to the first entry, so one stream is encoded and
        // packets may span row ends.
        if (v.crossRows && !rows.empty())
            rows.back().insert(rows.back().end(), row.begin(), row.end());
        else
            rows.push_back(row);
    }
    for (const auto &row : rows) {
        // Types below 8 are uncompressed and get their pixels written as they are.
        if (v.type < 8) {
            for (const QByteArray &px : row)
                file += px;
            continue;
        }
        size_t i = 0;
        while (i < row.size()) {
            size_t n = 1;
            // A run packet covers at most 128 pixels, since its 7-bit count stores n - 1.
            while (i + n < row.size() && row[i + n] == row[i] && n < 128)
                ++n;
            if (n >= 2) {
                file.append(char(0x80 | (n - 1)));
                file += row[i];
            } else {
                size_t m = 1;
                // A raw packet grows until the next two pixels are equal, leaving that pair to
                // start a run packet. For pixels 0,1,2,3,4,0,0,0 the result is a raw header 04
                // with five pixels, then 82 with pixel 0.
                while (i + m < row.size() && m < 128 && !(i + m + 1 < row.size() && row[i + m + 1] == row[i + m]))
                    ++m;
                file.append(char(m - 1));
                for (size_t k = 0; k < m; ++k)
                    file += row[i + k];
                // Setting n = m makes i skip past all pixels of the raw packet.
                n = m;
            }
            i += n;
        }
    }
    return file;
}

void WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // On failure, QVERIFY marks the current test failed and returns only from this helper. Callers
    // check the result themselves.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the count written catches a short write.
    QCOMPARE(f.write(data), data.size());
}

std::unique_ptr<clsObjInfo> NewPicture()
{
    auto o = std::make_unique<clsObjInfo>();
    // Only objects typed as pictures are accepted by LoadPictureFile.
    o->CreateType(kTypePicture);
    return o;
}

} // namespace

// These declarations let the variant structs be used in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(BmpVariant)
Q_DECLARE_METATYPE(TgaVariant)

class TestPictureFormats : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Loads the bytes as a file of that name; the loaded image or a failure.
    void LoadAs(const QString &name, const QByteArray &bytes, QImage &out)
    {
        // The extension in `name` selects the loader, so a.rle and a.bmp holding the same bytes
        // test different paths.
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        auto obj = NewPicture();
        // On failure, `out` is left unchanged and only this helper returns. Callers must check
        // QTest::currentTestFailed.
        QVERIFY2(LoadPictureFile(path, *obj), qPrintable(name + ": " + FreeImageLastMessage()));
        const clsSpecPicture &pic = *obj->Picture();
        // The surface size must match the width and height recorded on the picture.
        QCOMPARE(pic.getHDC()->size(), QSize(pic.lWidth, pic.lHeight));
        out = pic.getHDC()->image();
    }

private slots:
    void bitmaps_data()
    {
        QTest::addColumn<BmpVariant>("variant");
        QTest::addColumn<int>("colours");
        QTest::addColumn<QString>("name");
        // The colour count never exceeds what the depth can index: 2 for 1 bit, 16 for 4 and 8
        // bits, and 8 Primaries for 16 bits.
        QTest::newRow("os2 1-bit") << BmpVariant{12, 1, 0, false, false} << 2 << "a.bmp";
        QTest::newRow("os2 8-bit") << BmpVariant{12, 8, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("os2 24-bit") << BmpVariant{12, 24, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 1-bit") << BmpVariant{40, 1, 0, false, false} << 2 << "a.bmp";
        QTest::newRow("v3 4-bit") << BmpVariant{40, 4, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 8-bit") << BmpVariant{40, 8, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 8-bit top-down") << BmpVariant{40, 8, 0, true, false} << 16 << "a.bmp";
        QTest::newRow("v3 16-bit 555") << BmpVariant{40, 16, 0, false, false} << 8 << "a.bmp";
        QTest::newRow("v3 16-bit 565 fields") << BmpVariant{40, 16, 3, false, false} << 8 << "a.bmp";
        QTest::newRow("v3 24-bit") << BmpVariant{40, 24, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 24-bit top-down") << BmpVariant{40, 24, 0, true, false} << 16 << "a.bmp";
        QTest::newRow("v3 32-bit") << BmpVariant{40, 32, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 32-bit fields") << BmpVariant{40, 32, 3, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 rle4") << BmpVariant{40, 4, 2, false, false} << 16 << "a.bmp";
        QTest::newRow("v3 rle8") << BmpVariant{40, 8, 1, false, false} << 16 << "a.bmp";
        QTest::newRow("v4 4-bit") << BmpVariant{108, 4, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v4 8-bit") << BmpVariant{108, 8, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v4 16-bit 565") << BmpVariant{108, 16, 3, false, false} << 8 << "a.bmp";
        QTest::newRow("v4 24-bit") << BmpVariant{108, 24, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v4 rle8") << BmpVariant{108, 8, 1, false, false} << 16 << "a.bmp";
        QTest::newRow("v5 1-bit") << BmpVariant{124, 1, 0, false, false} << 2 << "a.bmp";
        QTest::newRow("v5 8-bit") << BmpVariant{124, 8, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v5 16-bit 555") << BmpVariant{124, 16, 0, false, false} << 8 << "a.bmp";
        QTest::newRow("v5 24-bit") << BmpVariant{124, 24, 0, false, false} << 16 << "a.bmp";
        QTest::newRow("v5 24-bit top-down") << BmpVariant{124, 24, 0, true, false} << 16 << "a.bmp";
        QTest::newRow("v5 32-bit") << BmpVariant{124, 32, 3, false, false} << 16 << "a.bmp";
        QTest::newRow("v5 32-bit alpha") << BmpVariant{124, 32, 3, false, true} << 16 << "a.bmp";
        QTest::newRow("v5 16-bit 1555 alpha") << BmpVariant{124, 16, 3, false, true} << 8 << "a.bmp";
        QTest::newRow("v5 rle4") << BmpVariant{124, 4, 2, false, false} << 16 << "a.bmp";
        QTest::newRow("v5 rle8") << BmpVariant{124, 8, 1, false, false} << 16 << "a.bmp";
        QTest::newRow("rle file rle8") << BmpVariant{40, 8, 1, false, false} << 16 << "a.rle";
        // The upper-case extension must select the same loader as ".rle".
        QTest::newRow("rle file rle4") << BmpVariant{40, 4, 2, false, false} << 16 << "a.RLE";
        QTest::newRow("rle file v5 rle8") << BmpVariant{124, 8, 1, false, false} << 16 << "a.rle";
    }
    void bitmaps()
    {
        QFETCH(BmpVariant, variant);
        QFETCH(int, colours);
        QFETCH(QString, name);
        // 16-bit rows need Primaries so their 5-bit channels load back exactly. Every other row
        // uses 16 distinct colours.
        const Indexed p = Pattern(colours, variant.bits == 16 ? Colours::Primaries : Colours::Distinct);
        QImage loaded;
        LoadAs(name, BmpBytes(p, variant), loaded);
        // LoadAs has already reported a failure, so comparing an empty image would only add noise.
        if (QTest::currentTestFailed())
            return;
        const QString diff = qobtest::CompareImages(loaded, Expected(p, variant),
                                                    QStringLiteral("bmp_") + QTest::currentDataTag());
        // CompareImages returns an empty string when the images match.
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void targas_data()
    {
        QTest::addColumn<TgaVariant>("variant");
        // The twelve variants are added once per orientation, making 24 rows.
        for (const bool topDown : {false, true}) {
            const char *o = topDown ? "top-down" : "bottom-up";
            QTest::addRow("%s colour-mapped", o) << TgaVariant{1, 8, topDown, false, false};
            QTest::addRow("%s 16-bit", o) << TgaVariant{2, 16, topDown, false, false};
            QTest::addRow("%s 24-bit", o) << TgaVariant{2, 24, topDown, false, false};
            QTest::addRow("%s 32-bit", o) << TgaVariant{2, 32, topDown, false, false};
            QTest::addRow("%s grey", o) << TgaVariant{3, 8, topDown, false, false};
            QTest::addRow("%s rle colour-mapped", o) << TgaVariant{9, 8, topDown, false, false};
            QTest::addRow("%s rle 16-bit", o) << TgaVariant{10, 16, topDown, false, false};
            QTest::addRow("%s rle 24-bit", o) << TgaVariant{10, 24, topDown, false, false};
            QTest::addRow("%s rle 32-bit", o) << TgaVariant{10, 32, topDown, false, false};
            QTest::addRow("%s rle grey", o) << TgaVariant{11, 8, topDown, false, false};
            QTest::addRow("%s rle across rows", o) << TgaVariant{10, 24, topDown, true, false};
            QTest::addRow("%s 24-bit with id", o) << TgaVariant{2, 24, topDown, false, true};
        }
    }
    void targas()
    {
        QFETCH(TgaVariant, variant);
        const int kind = variant.type & 7;
        // The pattern matches what the variant can store: equal channels for grey, Primaries for
        // 5-bit channels, and 16 distinct colours for everything else.
        const Indexed p = kind == 3                ? Pattern(16, Colours::Grey)
                          : variant.bits == 16 ? Pattern(8, Colours::Primaries)
                                               : Pattern(16);
        QImage loaded;
        LoadAs(QStringLiteral("a.tga"), TgaBytes(p, variant), loaded);
        if (QTest::currentTestFailed())
            return;
        const QString diff = qobtest::CompareImages(loaded, p.image(), QStringLiteral("tga_") + QTest::currentDataTag());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A file cut anywhere before its picture's end is refused, not shown with
    // made-up pixels. Only the bytes after the picture (a GIF's trailer) may
    // be missing.
    void truncatedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("spare"); // bytes at the end that may be cut
        const Indexed p = Pattern(16);
        // A spare of 0 means every byte of the picture is needed, so only the full file may load.
        QTest::newRow("bmp rle8") << BmpBytes(p, {40, 8, 1, false, false}) << "a.bmp" << 0;
        QTest::newRow("bmp rle4") << BmpBytes(p, {40, 4, 2, false, false}) << "a.bmp" << 0;
        QTest::newRow("rle v5 rle8") << BmpBytes(p, {124, 8, 1, false, false}) << "a.rle" << 0;
        QTest::newRow("bmp 4-bit") << BmpBytes(p, {40, 4, 0, false, false}) << "a.bmp" << 0;
        QTest::newRow("bmp v5 24-bit top-down") << BmpBytes(p, {124, 24, 0, true, false}) << "a.bmp" << 0;
        QTest::newRow("bmp os2 8-bit") << BmpBytes(p, {12, 8, 0, false, false}) << "a.bmp" << 0;
        QTest::newRow("tga rle 24-bit") << TgaBytes(p, {10, 24, false, false, false}) << "a.tga" << 0;
        // This colour-mapped row uses packets that run across rows, so a cut can fall inside a
        // packet that spans a row end.
        QTest::newRow("tga rle colour-mapped") << TgaBytes(p, {9, 8, false, true, false}) << "a.tga" << 0;
        QFile gif(qobtest::DataPath(QStringLiteral("pictures/stripes100.gif")));
        QVERIFY(gif.open(QIODevice::ReadOnly));
        // The GIF may lose its last byte, the trailer, and still load.
        QTest::newRow("gif") << gif.readAll() << "a.gif" << 1;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(p.image().save(&buffer, "JPEG", 90));
        QTest::newRow("jpeg") << jpeg << "a.jpg" << 0;
    }
    void truncatedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(int, spare);
        const QString path = m_dir.filePath(name);
        auto obj = NewPicture();
        // Every length from bytes.size() - spare up to the full file must load. The same object is
        // reused for all of them.
        for (qsizetype cut = bytes.size() - spare; cut <= bytes.size(); ++cut) {
            WriteBytes(path, bytes.left(cut));
            QVERIFY2(LoadPictureFile(path, *obj), qPrintable(QString::number(cut)));
        }
        // About a hundred lengths through the file, and each of its last ten.
        const qsizetype end = bytes.size() - spare;
        const qsizetype step = std::max<qsizetype>(1, end / 100);
        // With end = 1000 the step is 10: lengths 0, 10, … 980, 990, then 991 to 999 one at a
        // time. Length 0, an empty file, is included.
        for (qsizetype keep = 0; keep < end; keep += keep + 10 >= end ? 1 : step) {
            WriteBytes(path, bytes.left(keep));
            QVERIFY2(!LoadPictureFile(path, *obj), qPrintable(QStringLiteral("%1 of %2 bytes").arg(keep).arg(bytes.size())));
        }
    }

    // Headers that announce more than 64 megapixels are refused before
    // anything of that size is allocated, also when the file is complete.
    void oversizedPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // An RLE8 bitmap of 9000 x 9000 whose data ends at once.
        QByteArray bmp = BmpBytes(Pattern(16), {40, 8, 1, false, false});
        // Bytes 10 and 11 are the low half of the pixel offset, 118 here, so 16 bits are enough.
        const qint64 offset = qint64(uchar(bmp[10])) | qint64(uchar(bmp[11])) << 8;
        bmp.truncate(offset);
        // The whole RLE stream becomes a single end-of-bitmap escape.
        bmp += QByteArray("\0\1", 2);
        // Bytes 18 to 25 are the 32-bit width and height fields, after the 14-byte file header and
        // the 4-byte header size.
        bmp.replace(18, 8, QByteArray("\x28\x23\0\0\x28\x23\0\0", 8));
        QTest::newRow("bitmap") << bmp << "big.rle";
        // A GIF whose screen and image are 20000 x 20000.
        QByteArray gif("GIF89a\x20\x4E\x20\x4E\0\0\0", 13);
        gif += QByteArray("\x2C\0\0\0\0\x20\x4E\x20\x4E\0\x02\x02\x4C\x01\0\x3B", 17);
        QTest::newRow("gif") << gif << "big.gif";
        // A JPEG whose frame header says 30000 x 30000.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(Pattern(16).image().save(&buffer, "JPEG"));
        // Finds the baseline frame marker. Five bytes on come the 16-bit big-endian height and
        // width, after the marker, the length and the precision.
        const qsizetype sof = jpeg.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        jpeg.replace(sof + 5, 4, QByteArray("\x75\x30\x75\x30", 4));
        QTest::newRow("jpeg") << jpeg << "big.jpg";
    }
    void oversizedPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        auto obj = NewPicture();
        QVERIFY(!LoadPictureFile(path, *obj));
        // A refused picture must leave no surface behind.
        QVERIFY(!obj->Picture()->getHDC());
    }

    // Pictures up to the limit load, also those above the image reader's own
    // smaller default limit (128 MB): 5800 x 5800 is 134.6 MB as 32 bits.
    void largePictureWithinLimit()
    {
        QImage big(5800, 5800, QImage::Format_RGB32);
        big.fill(qRgb(200, 40, 90));
        const QString path = m_dir.filePath(QStringLiteral("large.jpg"));
        QVERIFY(big.save(path, "JPEG", 95));
        // The source image is released before loading, so two large images are not held at once.
        big = QImage();
        auto obj = NewPicture();
        QVERIFY2(LoadPictureFile(path, *obj), qPrintable(FreeImageLastMessage()));
        const clsSpecPicture &pic = *obj->Picture();
        QCOMPARE(QSize(pic.lWidth, pic.lHeight), QSize(5800, 5800));
        const QRgb c = pic.getHDC()->image().pixel(5799, 5799);
        // The corner pixel is checked within 2 per channel, since JPEG is lossy.
        QVERIFY2(qAbs(qRed(c) - 200) <= 2 && qAbs(qGreen(c) - 40) <= 2 && qAbs(qBlue(c) - 90) <= 2,
                 qPrintable(QString::number(c, 16)));
    }
};

QTEST_MAIN(TestPictureFormats)
#include "tst_pictures_formats.moc"
