// Reading picture files of every type code, the FreeImage binding, and the
// clean failure of broken files.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/FreeImageBinding.h"
#include "pictures/Metafiles.h"
#include "pictures/PictureTypes.h"
#include "pictures/modPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;

namespace {

// The 4 x 3 image every raster fixture holds (see make_fixtures.py).
QImage GridImage()
{
    // Stored as px[y][x], three rows of four.
    const QRgb px[3][4] = {
        {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)},
        {qRgb(0, 0, 0), qRgb(128, 64, 32), qRgb(10, 20, 30), qRgb(255, 255, 0)},
        {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(128, 128, 128), qRgb(200, 100, 50)},
    };
    QImage img(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, px[y][x]);
    return img;
}

QString Fixture(const QString &name)
{
    return qobtest::DataPath(QStringLiteral("pictures/") + name);
}

std::unique_ptr<clsObjInfo> NewPicture()
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(kTypePicture);
    return o;
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array, which the callers treat as any other data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// A Kodak PhotoCD image pack whose base image is one flat YCC colour.
QByteArray PhotoCD(uchar luma, uchar c1, uchar c2)
{
    QByteArray d(0x30000, '\0');
    // The file starts with 0x30000 zero bytes carrying this signature at byte 2048. The base image
    // data is appended after them.
    d.replace(2048, 7, "PCD_IPI");
    d[72] = 8; // upright
    // Base image 768 x 512: per two rows, 2 x 768 luma bytes and 384 + 384 chroma.
    QByteArray pair;
    // Two full rows of luma share one row of each chroma channel at half width: 384 = 768 / 2.
    pair.append(QByteArray(2 * 768, char(luma)));
    pair.append(QByteArray(384, char(c1)));
    pair.append(QByteArray(384, char(c2)));
    // 256 pairs give the 512 rows, at 2304 bytes per pair.
    for (int i = 0; i < 256; ++i)
        d.append(pair);
    return d;
}

} // namespace

class TestPictureLoading : public QObject {
    Q_OBJECT
private slots:
    void typeCodes_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("code");
        // `back` is the canonical upper-case extension the code maps to: JPEG gives JPG and TIFF
        // gives TIF.
        QTest::addColumn<QString>("back");
        QTest::newRow("jpeg mixed case") << "JPEG" << 1 << "JPG";
        QTest::newRow("jpg") << "jpg" << 1 << "JPG";
        QTest::newRow("gif") << "Gif" << 2 << "GIF";
        QTest::newRow("bmp") << "bmp" << 3 << "BMP";
        QTest::newRow("wmf") << "wmf" << 4 << "WMF";
        QTest::newRow("emf") << "EMF" << 5 << "EMF";
        QTest::newRow("rle") << "rle" << 6 << "RLE";
        QTest::newRow("png") << "png" << 7 << "PNG";
        QTest::newRow("tga") << "tga" << 8 << "TGA";
        QTest::newRow("tiff") << "tiff" << 9 << "TIF";
        QTest::newRow("tif") << "TIF" << 9 << "TIF";
        QTest::newRow("ico") << "ico" << 10 << "ICO";
        QTest::newRow("pcx") << "pcx" << 11 << "PCX";
        QTest::newRow("pcd") << "pcd" << 12 << "PCD";
        QTest::newRow("psd") << "psd" << 13 << "PSD";
        // Unknown and empty extensions give code 0, and code 0 gives back an empty string.
        QTest::newRow("xyz") << "xyz" << 0 << "";
        QTest::newRow("none") << "" << 0 << "";
        QTest::newRow("jpe is not ours") << "jpe" << 0 << "";
    }
    void typeCodes()
    {
        QFETCH(QString, ext);
        QFETCH(int, code);
        QFETCH(QString, back);
        QCOMPARE(PictureTypeFromExtension(ext), code);
        QCOMPARE(ExtensionFromPictureType(code), back);
    }

    void extensionOfPath()
    {
        // The extension keeps its case.
        QCOMPARE(PictureExtensionOf("/a/photo.JPEG"), QString("JPEG"));
        // A dot in a folder name is not an extension, for '/' and '\\' separators alike. A
        // trailing dot gives an empty extension.
        QCOMPARE(PictureExtensionOf("/a.b/photo"), QString());
        QCOMPARE(PictureExtensionOf("C:\\x.y\\file"), QString());
        QCOMPARE(PictureExtensionOf("file."), QString());
        // Codes outside 1 to 13 have no extension.
        QCOMPARE(ExtensionFromPictureType(14), QString());
        QCOMPARE(ExtensionFromPictureType(-1), QString());
    }

    void fileFilter()
    {
        const auto pairs = PictureFileFilterPairs();
        // The 15 pairs are one combined entry, thirteen per-format entries and an all-files entry.
        // Patterns are separated by "; ".
        QCOMPARE(pairs.size(), 15);
        QCOMPARE(pairs.first().first, QString("Picture Files"));
        QCOMPARE(pairs.first().second,
                 QString("*.jpg; *.jpeg; *.gif; *.bmp; *.wmf; *.emf; *.rle; *.png; *.tga; *.tif; *.tiff; "
                         "*.ico; *.pcx; *.pcd; *.psd"));
        QCOMPARE(pairs[12].first, QString("Adobe Photoshop Document (*.psd)"));
        QCOMPARE(pairs[13].second, QString("*.pcd;"));
        QCOMPARE(pairs.last().second, QString("*.*"));
        // PictureFileFilter joins the entries with ";;" and appends each pattern again,
        // space-separated in parentheses, in the form Qt file dialogs read.
        const QStringList qt = PictureFileFilter().split(";;");
        QCOMPARE(qt.size(), 15);
        QCOMPARE(qt[1], QString("JPEG - JFIF Compliant (*.jpg; *.jpeg) (*.jpg *.jpeg)"));
        QCOMPARE(qt[9], QString("Tag Image File Format (*.tif; *.tiff) (*.tif *.tiff)"));
    }

    // Every raster fixture holds the same 4 x 3 image and must load exactly.
    void rasterFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << "grid.png";
        QTest::newRow("bmp") << "grid.bmp";
        QTest::newRow("rle8 bitmap") << "grid.rle";
        QTest::newRow("gif") << "grid.gif";
        QTest::newRow("targa 32 bit read as 24") << "grid.tga";
        QTest::newRow("tiff") << "grid.tif";
        QTest::newRow("icon") << "grid.ico";
        QTest::newRow("pcx") << "grid.pcx";
        QTest::newRow("photoshop") << "grid.psd";
        QTest::newRow("photoshop packbits") << "grid_rle.psd";
    }
    void rasterFormats()
    {
        QFETCH(QString, file);
        auto obj = NewPicture();
        QVERIFY2(LoadPictureFile(Fixture(file), *obj), qPrintable(FreeImageLastMessage()));
        const clsSpecPicture &pic = *obj->Picture();
        QVERIFY(pic.getHDC());
        QCOMPARE(pic.lWidth, 4);
        QCOMPARE(pic.lHeight, 3);
        // dProp is width over height: 4 / 3.
        QCOMPARE(obj->dProp, 4.0f / 3.0f);
        // The name the picture was loaded from is recorded on it.
        QCOMPARE(pic.sOrigFileName, Fixture(file));
        // Every raster format is delivered as RGB32, whatever its depth in the file.
        QCOMPARE(pic.getHDC()->image().format(), QImage::Format_RGB32);
        const QString diff = qobtest::CompareImages(pic.getHDC()->image(), GridImage(), "load_" + file);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void transparentPixelsShowOnWhite()
    {
        QImage img;
        QVERIFY(RenderPictureFile(Fixture("alpha.png"), img));
        QCOMPARE(img.size(), QSize(2, 1));
        // The opaque pixel keeps its colour, and the other shows the white background.
        QCOMPARE(img.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(1, 0), qRgb(255, 255, 255));
    }

    void jpegRoundTrip()
    {
        QTemporaryDir dir;
        QImage src(16, 16, QImage::Format_RGB32);
        src.fill(qRgb(40, 160, 90));
        const QString path = dir.filePath("photo.JPEG");
        // Quality class 2. The load below allows a difference of 3 per channel.
        QVERIFY(SavePictureAsJPEG(src, path, 2));
        auto obj = NewPicture();
        QVERIFY(LoadPictureFile(path, *obj));
        const QString diff = qobtest::CompareImages(obj->Picture()->getHDC()->image(), src, "jpeg", 3);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // A JPEG cut short is refused, not shown with made-up grey rows.
        QByteArray data = ReadBytes(path);
        // Keeps two thirds of the file, cutting into the scan data.
        data.truncate(data.size() * 2 / 3);
        const QString cut = dir.filePath("cut.jpg");
        WriteBytes(cut, data);
        QVERIFY(!LoadPictureFile(cut, *obj));
        // The failed load leaves the name of the previous picture on the object.
        QCOMPARE(obj->Picture()->sOrigFileName, path);
    }

    void photoCD()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scan.pcd");
        // Luma 128 with neutral chroma (156, 137 in PhotoCD YCC) is a mid grey.
        WriteBytes(path, PhotoCD(128, 156, 137));
        auto obj = NewPicture();
        QVERIFY2(LoadPictureFile(path, *obj), qPrintable(FreeImageLastMessage()));
        const clsSpecPicture &pic = *obj->Picture();
        QCOMPARE(pic.lWidth, 768);
        QCOMPARE(pic.lHeight, 512);
        const QRgb c = pic.getHDC()->image().pixel(300, 200);
        // Grey means the three channels lie within 12 of one another.
        QVERIFY2(qAbs(qRed(c) - qGreen(c)) < 12 && qAbs(qGreen(c) - qBlue(c)) < 12,
                 qPrintable(QString::number(c, 16)));
        // A flat image must give the centre colour at both corners too.
        QCOMPARE(pic.getHDC()->image().pixel(0, 0), c);
        QCOMPARE(pic.getHDC()->image().pixel(767, 511), c);
    }

    // Metafiles are drawn at their natural size: 40 x 20 pixels, left half
    // red, right half blue.
    void metafiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("wmf") << "halves.wmf";
        QTest::newRow("emf") << "halves.emf";
    }
    void metafiles()
    {
        QFETCH(QString, file);
        QString why;
        const QByteArray data = ReadBytes(Fixture(file));
        // The WMF or EMF renderer is called directly first, so a failure there reports its own
        // reason.
        const QImage direct = file.endsWith("wmf") ? RenderWmf(data, &why) : RenderEmf(data, &why);
        QVERIFY2(!direct.isNull(), qPrintable(why));
        auto obj = NewPicture();
        QVERIFY(LoadPictureFile(Fixture(file), *obj));
        const clsSpecPicture &pic = *obj->Picture();
        QCOMPARE(pic.lWidth, 40);
        QCOMPARE(pic.lHeight, 20);
        const QImage &img = pic.getHDC()->image();
        // Two samples in each half check both the colours and where the split falls.
        QCOMPARE(img.pixel(5, 10), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(15, 3), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(25, 10), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(36, 16), qRgb(0, 0, 255));
    }

    // Text in a metafile is drawn with the application's fonts.
    void metafileText()
    {
        auto obj = NewPicture();
        QVERIFY(LoadPictureFile(Fixture("text.wmf"), *obj));
        const QImage &img = obj->Picture()->getHDC()->image();
        QCOMPARE(img.size(), QSize(60, 20));
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
        // More than 10 dark pixels on the 60 x 20 image show that glyphs were drawn.
        QVERIFY2(dark > 10, qPrintable(QString::number(dark)));
    }

    // The system-style loader of codes 1 to 6 goes by content.
    void bitmapUnderAnotherSystemExtension()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("really_a_bitmap.gif");
        // Bitmap bytes under the GIF extension, code 2, must still load.
        QVERIFY(QFile::copy(Fixture("grid.bmp"), path));
        auto obj = NewPicture();
        QVERIFY(LoadPictureFile(path, *obj));
        QCOMPARE(obj->Picture()->lWidth, 4);
    }

    // Unreadable files: a clean false, the previous image kept.
    void brokenFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("keep"); // bytes kept; -1 half, -2 garbage of full length
        const QStringList files = {"grid.png", "grid.bmp", "grid.rle", "grid.gif", "grid.tga", "grid.tif",
                                   "grid.ico", "grid.pcx", "grid.psd", "grid_rle.psd", "halves.wmf", "halves.emf"};
        for (const QString &f : files) {
            // Each file gets four rows: half its bytes, its first 12 bytes, garbage of full
            // length, and nothing at all.
            QTest::addRow("%s half", qPrintable(f)) << f << f << -1;
            QTest::addRow("%s header", qPrintable(f)) << f << f << 12;
            QTest::addRow("%s garbage", qPrintable(f)) << f << f << -2;
            QTest::addRow("%s empty", qPrintable(f)) << f << f << 0;
        }
        // These take the first 1000 bytes of a fixture, under a name whose type does not match the
        // content or has no type.
        QTest::newRow("no extension") << "grid.png" << "grid" << 1000;
        QTest::newRow("unknown extension") << "grid.png" << "grid.xyz" << 1000;
        QTest::newRow("png named tiff") << "grid.png" << "grid.tiff" << 1000;
        QTest::newRow("png named gif") << "grid.png" << "grid.gif" << 1000;
        QTest::newRow("tiff named bmp") << "grid.tif" << "grid.bmp" << 1000;
        QTest::newRow("short photocd") << "grid.png" << "scan.pcd" << 1000;
    }
    void brokenFiles()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(int, keep);
        QByteArray data = ReadBytes(Fixture(source));
        if (keep == -1)
            data.truncate(data.size() / 2);
        else if (keep == -2)
            for (qsizetype i = 0; i < data.size(); ++i)
                data[i] = char((i * 37 + 11) & 0xFF);
        else
            data.truncate(keep);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        WriteBytes(path, data);

        auto obj = NewPicture();
        // A good picture is loaded first, so the failed load can be checked for leaving it in
        // place.
        QVERIFY(LoadPictureFile(Fixture("grid.png"), *obj));
        const Surface *before = obj->Picture()->getHDC();
        QVERIFY(!LoadPictureFile(path, *obj));
        // The surface pointer is unchanged: the failed load neither replaced nor freed it.
        QCOMPARE(obj->Picture()->getHDC(), before);
        QCOMPARE(obj->Picture()->sOrigFileName, Fixture("grid.png"));
        QImage picLoad(1, 1, QImage::Format_RGB32);
        // RenderPictureFile leaves its target untouched on failure, so it stays 1 x 1.
        QVERIFY(!RenderPictureFile(path, picLoad));
        QCOMPARE(picLoad.size(), QSize(1, 1));
    }

    // Damaged files of every kind: the loader may refuse them or show what it
    // could decode, but never crashes or hangs, and a result is a real
    // bitmap. QOB_PICTURE_MUTATIONS raises the count for a longer local run.
    void mutatedFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"grid.png", "grid.bmp", "grid.rle", "grid.gif", "grid.tga", "grid.tif", "grid.ico",
                              "grid.pcx", "grid.psd", "grid_rle.psd", "halves.wmf", "halves.emf", "stripes100.gif"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void mutatedFiles()
    {
        QFETCH(QString, file);
        const QByteArray original = ReadBytes(Fixture(file));
        const int count = qEnvironmentVariableIsSet("QOB_PICTURE_MUTATIONS")
                              ? qEnvironmentVariableIntValue("QOB_PICTURE_MUTATIONS")
                              : 40;
        QTemporaryDir dir;
        const QString path = dir.filePath("m." + QFileInfo(file).suffix());
        // A fixed seed and linear congruential step give the same edits on every run, so a failure
        // can be reproduced.
        quint32 seed = 2166136261u;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < count; ++i) {
            QByteArray data = original;
            // One to four edits per copy.
            const int edits = 1 + int(next() % 4);
            for (int e = 0; e < edits; ++e) {
                // Positions are taken within the current size, which shrinks after a truncation.
                const qsizetype at = qsizetype(next() % quint32(data.size()));
                switch (next() % 3) {
                case 0: data[at] = char(next() >> 24); break;
                case 1: data[at] = char(0xFF); break;
                // Truncating keeps at + 1 bytes, so the data is never empty.
                default: data.truncate(at + 1); break;
                }
            }
            WriteBytes(path, data);
            auto obj = NewPicture();
            // Loading may succeed or fail. A success must give a surface that matches the recorded
            // size.
            if (LoadPictureFile(path, *obj)) {
                const clsSpecPicture &pic = *obj->Picture();
                QVERIFY(pic.getHDC());
                QCOMPARE(pic.getHDC()->size(), QSize(pic.lWidth, pic.lHeight));
            }
        }
    }

    void missingFileAndOtherTypes()
    {
        auto obj = NewPicture();
        QVERIFY(!LoadPictureFile("/nonexistent/folder/a.png", *obj));
        QVERIFY(!obj->Picture()->getHDC());
        clsObjInfo label;
        // A label object is refused even with a readable picture.
        label.CreateType(kTypeLabel);
        QVERIFY(!LoadPictureFile(Fixture("grid.png"), label));
    }

    void glueMessages()
    {
        FreeImagePtr dib;
        // An empty image is refused, with a message that names the function in brackets.
        QVERIFY(!FreeImage_DIB_From_BMP(QImage(), dib));
        QCOMPARE(FreeImageLastMessage(), QString("[FreeImage_DIB_From_BMP] No bitmap specified to convert"));
        QImage target(2, 2, QImage::Format_RGB32);
        QVERIFY(!FreeImage_RenderDIB(nullptr, target, 0, 0, 0, 0));
        QVERIFY(FreeImageLastMessage().startsWith("[FreeImage_RenderDIB]"));
        QVERIFY(FreeImage_DIB_From_BMP(GridImage(), dib));
        // A successful call clears the last message.
        QVERIFY(FreeImageLastMessage().isEmpty());
    }

    // A bitmap goes into FreeImage and is drawn back unchanged, at its own
    // size and at an offset.
    void renderDibRoundTrip()
    {
        FreeImagePtr dib;
        QVERIFY(FreeImage_DIB_From_BMP(GridImage(), dib));
        QImage target(6, 5, QImage::Format_RGB32);
        target.fill(qRgb(1, 2, 3));
        QVERIFY(FreeImage_RenderDIB(dib.get(), target, 2, 1, 0, -1));
        // Pixels outside the drawn area keep the fill colour.
        QCOMPARE(target.pixel(1, 1), qRgb(1, 2, 3));
        // The 4 x 3 region at (2, 1) must equal the grid.
        const QString diff = qobtest::CompareImages(target.copy(2, 1, 4, 3), GridImage(), "renderdib");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QImage empty;
        // An empty target is refused.
        QVERIFY(!FreeImage_RenderDIB(dib.get(), empty, 0, 0, 0, 0));
    }

    void savePngAndJpeg()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath("out.png");
        QVERIFY(SavePictureAsPNG(GridImage(), png));
        QImage back(png);
        QVERIFY2(qobtest::CompareImages(back, GridImage(), "savepng").isEmpty(), "png differs");
        // The file is a 24-bit RGB PNG: colour type 2 in the header.
        QCOMPARE(int(ReadBytes(png).at(25)), 2);
        QVERIFY(!SavePictureAsPNG(QImage(), dir.filePath("none.png")));
        // Saving into a folder that does not exist fails.
        QVERIFY(!SavePictureAsPNG(GridImage(), dir.filePath("no/such/folder/x.png")));

        QImage big(64, 64, QImage::Format_RGB32);
        // Gradients give the encoder detail, so file size follows quality.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                big.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 255));
        qint64 sizes[3];
        for (int q = 0; q < 3; ++q) {
            const QString jpg = dir.filePath(QString("q%1.jpg").arg(q));
            QVERIFY(SavePictureAsJPEG(big, jpg, q));
            sizes[q] = QFileInfo(jpg).size();
        }
        // Normal < good < superb in size: the quality classes reach the encoder.
        QVERIFY(sizes[0] < sizes[1]);
        QVERIFY(sizes[1] < sizes[2]);
        QCOMPARE(JpegQualityFlags(0), 512);
        QCOMPARE(JpegQualityFlags(1), 256);
        QCOMPARE(JpegQualityFlags(2), 128);
        // Classes above 2 give the same flags as class 2.
        QCOMPARE(JpegQualityFlags(7), 128);
    }

    void libraryStartNests()
    {
        StartPictureLibrary();
        StartPictureLibrary();
        // After two starts and one stop, the library stays usable for the load below.
        StopPictureLibrary();
        auto obj = NewPicture();
        QVERIFY(LoadPictureFile(Fixture("grid.png"), *obj));
        StopPictureLibrary();
        StopPictureLibrary(); // one too many: harmless
    }
};

QTEST_MAIN(TestPictureLoading)
#include "tst_pictures_loading.moc"
