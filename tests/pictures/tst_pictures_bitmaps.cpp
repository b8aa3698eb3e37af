// The bitmaps of picture objects: stretching and tiling, the object-sized
// bitmap, previews, the temporary picture file and lazy reloading.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/FreeImageBinding.h"
#include "pictures/modPicture.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace qob;

namespace {

// Every pixel tells where it came from: red = x, green = y.
Surface Coordinates(int w, int h)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.image().setPixel(x, y, qRgb(x, y, 77));
    return s;
}

QString Fixture(const QString &name)
{
    return qobtest::DataPath(QStringLiteral("pictures/") + name);
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

std::unique_ptr<clsObjInfo> NewPicture(const QString &id = QStringLiteral("Picture1"))
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(kTypePicture);
    o->sId = id;
    return o;
}

// A picture object holding an image of the given size as its full bitmap.
std::unique_ptr<clsObjInfo> PictureWith(const Surface &image, int objW, int objH)
{
    auto o = NewPicture();
    o->Picture()->setHDC(std::make_unique<Surface>(image));
    o->Picture()->lWidth = image.width();
    o->Picture()->lHeight = image.height();
    o->lLeft = 100;
    o->lTop = 50;
    o->lRight = 100 + objW;
    o->lBottom = 50 + objH;
    return o;
}

const QString kMsg0010 = QStringLiteral("Error loading image 'Picture1'.\r\nThe image will be reset.");

} // namespace

class TestPictureBitmaps : public QObject {
    Q_OBJECT
private slots:
    // A 10 x 10 image tiled on 35 x 25: 4 x 3 copies, the last column and
    // row 5 pixels; a 50 x 50 image is cropped to its top-left 35 x 25.
    void tiling_data()
    {
        QTest::addColumn<int>("srcW");
        QTest::addColumn<int>("srcH");
        QTest::newRow("10x10 repeated") << 10 << 10;
        QTest::newRow("50x50 cropped") << 50 << 50;
        QTest::newRow("50x10 repeated downwards") << 50 << 10;
        QTest::newRow("7x40 repeated across") << 7 << 40;
    }
    void tiling()
    {
        QFETCH(int, srcW);
        QFETCH(int, srcH);
        const Surface src = Coordinates(srcW, srcH);
        const auto out = TileToMemoryBitmap(src, srcW, srcH, 35, 25);
        QCOMPARE(out->size(), QSize(35, 25));
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 35; ++x)
                QCOMPARE(out->image().pixel(x, y), qRgb(x % srcW, y % srcH, 77));
    }

    void tilingNothingToTile()
    {
        const Surface src = Coordinates(4, 4);
        const auto out = TileToMemoryBitmap(src, 0, 4, 9, 9);
        QCOMPARE(out->size(), QSize(9, 9));
        QCOMPARE(out->image().pixel(3, 3), qRgb(0, 0, 0));
        QVERIFY(TileToMemoryBitmap(src, 4, 4, 0, 5)->isNull());
        QVERIFY(TileToMemoryBitmap(src, 4, 4, -3, 5)->isNull());
    }

    // Stretching copies whole pixels: each target pixel is the source pixel
    // under its centre.
    void stretchColorOnColor_data()
    {
        QTest::addColumn<int>("srcW");
        QTest::addColumn<int>("dstW");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("3 to 6 repeats") << 3 << 6 << QList<int>{0, 0, 1, 1, 2, 2};
        QTest::newRow("4 to 2 drops") << 4 << 2 << QList<int>{1, 3};
        QTest::newRow("5 to 5 copies") << 5 << 5 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("2 to 5") << 2 << 5 << QList<int>{0, 0, 1, 1, 1};
    }
    void stretchColorOnColor()
    {
        QFETCH(int, srcW);
        QFETCH(int, dstW);
        QFETCH(QList<int>, columns);
        const Surface src = Coordinates(srcW, srcW);
        const auto out = CopyToMemoryBitmap(src, srcW, srcW, dstW, dstW);
        QCOMPARE(out->size(), QSize(dstW, dstW));
        for (int y = 0; y < dstW; ++y)
            for (int x = 0; x < dstW; ++x)
                QCOMPARE(out->image().pixel(x, y), qRgb(columns[x], columns[y], 77));
    }

    // 50 x 50 stretched to 35 x 25: no blended colour, order kept.
    void stretchNeverBlends()
    {
        const Surface src = Coordinates(50, 50);
        const auto out = CopyToMemoryBitmap(src, 50, 50, 35, 25);
        QCOMPARE(out->size(), QSize(35, 25));
        int lastX = -1;
        for (int x = 0; x < 35; ++x) {
            const int sx = qRed(out->image().pixel(x, 0));
            QVERIFY(sx > lastX);
            lastX = sx;
            for (int y = 0; y < 25; ++y) {
                const QRgb p = out->image().pixel(x, y);
                QCOMPARE(qRed(p), sx);
                QCOMPARE(qBlue(p), 77);
                QCOMPARE(qGreen(p), qGreen(out->image().pixel(0, y)));
            }
        }
        QCOMPARE(lastX, 49);
    }

    // iBorderWidth 3 on a 20 x 10 object: rings 0, 1 and 2, an interior of
    // 14 x 4 pixels, and the effects never reach the border.
    void borderAfterEffects()
    {
        Surface white(20, 10);
        white.image().fill(qRgb(255, 255, 255));
        auto o = PictureWith(white, 20, 10);
        o->Picture()->iBorderWidth = 3;
        o->Picture()->lBorderColor = 0x00FF00; // green
        o->Picture()->sEffects = QStringLiteral("Negative,");
        qobtest::RecordingInteraction ui;
        MakeObjectSmallBitmap(*o, ui);
        const clsSpecPicture &pic = *o->Picture();
        QCOMPARE(pic.lWidthSmall, 20);
        QCOMPARE(pic.lHeightSmall, 10);
        const QImage &img = pic.getHDCSmall()->image();
        int interior = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool ring = x < 3 || y < 3 || x >= 17 || y >= 7;
                QCOMPARE(img.pixel(x, y), ring ? qRgb(0, 255, 0) : qRgb(0, 0, 0));
                interior += ring ? 0 : 1;
            }
        QCOMPARE(interior, 14 * 4);
        QCOMPARE(ui.statuses, QStringList{"Applying effect to Picture1 ..."});
    }

    void smallBitmapEdgeCases()
    {
        qobtest::RecordingInteraction ui;
        auto empty = NewPicture();
        try {
            MakeObjectSmallBitmap(*empty, ui);
            QFAIL("no error for a picture without image");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrReported);
            QCOMPARE(e.description(), QString("MakeObjectSmallBitmap:HDC not set!"));
        }
        // A border wider than half the object fills it and stops.
        auto thick = PictureWith(Coordinates(4, 4), 6, 4);
        thick->Picture()->iBorderWidth = 500;
        thick->Picture()->lBorderColor = 0xFF0000;
        MakeObjectSmallBitmap(*thick, ui);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(thick->Picture()->getHDCSmall()->image().pixel(x, y), qRgb(0, 0, 255));
        // A zero-width object has no object-sized bitmap.
        auto flat = PictureWith(Coordinates(4, 4), 0, 4);
        MakeObjectSmallBitmap(*flat, ui);
        QVERIFY(!flat->Picture()->getHDCSmall());
        QCOMPARE(flat->Picture()->lWidthSmall, 0);
        // Other object types are left alone.
        clsObjInfo rect;
        rect.CreateType(kTypeRect);
        MakeObjectSmallBitmap(rect, ui);
    }

    // The object-sized bitmap is bounded as decoded pictures are, and its
    // sides are formed in 64 bits: coordinates near the ends of the 32-bit
    // range neither wrap into a small bitmap nor allocate gigabytes.
    void objectBitmapSize_data()
    {
        QTest::addColumn<QList<int>>("rect"); // l, t, r, b
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("error");
        const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        const QString tooLarge = QStringLiteral("The picture 'Picture1' is too large: %1 pixels, at most 67108864 pixels");
        QTest::newRow("ordinary") << QList<int>{100, 50, 135, 75} << QSize(35, 25) << "";
        QTest::newRow("the largest") << QList<int>{0, 0, 8192, 8192} << QSize(8192, 8192) << "";
        QTest::newRow("one row more") << QList<int>{0, 0, 8192, 8193} << QSize() << tooLarge.arg("8192 x 8193");
        QTest::newRow("30000 square") << QList<int>{0, 0, 30000, 30000} << QSize() << tooLarge.arg("30000 x 30000");
        QTest::newRow("whole 32-bit range") << QList<int>{lo, lo, hi, hi} << QSize()
                                            << tooLarge.arg("4294967295 x 4294967295");
        QTest::newRow("thin and wide") << QList<int>{lo, 0, hi, 1} << QSize() << tooLarge.arg("4294967295 x 1");
        QTest::newRow("reversed whole range") << QList<int>{hi, hi, lo, lo} << QSize(0, 0) << "";
        QTest::newRow("reversed") << QList<int>{50, 50, 40, 60} << QSize(0, 10) << "";
        QTest::newRow("flat and endless") << QList<int>{7, lo, 7, hi} << QSize(0, hi) << "";
    }
    void objectBitmapSize()
    {
        QFETCH(QList<int>, rect);
        QFETCH(QSize, size);
        QFETCH(QString, error);
        auto o = PictureWith(Coordinates(4, 4), 3, 2);
        qobtest::RecordingInteraction ui;
        MakeObjectSmallBitmap(*o, ui);
        const Surface *before = o->Picture()->getHDCSmall();
        o->lLeft = rect[0];
        o->lTop = rect[1];
        o->lRight = rect[2];
        o->lBottom = rect[3];
        if (error.isEmpty()) {
            QCOMPARE(ObjectBitmapSize(*o), size);
            if (qint64(size.width()) * size.height() > 10000)
                return; // not built here: hundreds of megabytes
            MakeObjectSmallBitmap(*o, ui);
            QCOMPARE(o->Picture()->lWidthSmall, size.width());
            QCOMPARE(o->Picture()->lHeightSmall, size.height());
            QCOMPARE(o->Picture()->getHDCSmall() != nullptr, !size.isEmpty());
            return;
        }
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    ObjectBitmapSize(*o);
                else
                    MakeObjectSmallBitmap(*o, ui);
                QFAIL("no error for an oversized bitmap");
            } catch (const QobError &e) {
                QCOMPARE(e.code(), kErrReported);
                QCOMPARE(e.description(), error);
            }
        }
        // The previous bitmap stays.
        QCOMPARE(o->Picture()->getHDCSmall(), before);
        QCOMPARE(o->Picture()->lWidthSmall, 3);
    }

    void tiledSmallBitmap()
    {
        auto o = PictureWith(Coordinates(10, 10), 35, 25);
        o->Picture()->bTile = true;
        qobtest::RecordingInteraction ui;
        MakeObjectSmallBitmap(*o, ui);
        QCOMPARE(o->Picture()->getHDCSmall()->image().pixel(34, 24), qRgb(4, 4, 77));
        QVERIFY(ui.statuses.isEmpty());
    }

    // 400 x 100 in a 100 x 100 box: 100 x 25 at (0, 38), 37.5 rounding to
    // the even 38; an image that fits is centred unscaled.
    void preview_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("wide image shrunk") << QSize(400, 100) << QSize(100, 100) << QRect(0, 38, 100, 25);
        QTest::newRow("tall image shrunk") << QSize(30, 60) << QSize(20, 20) << QRect(5, 0, 10, 20);
        QTest::newRow("fits, 2.5 rounds to 2") << QSize(10, 10) << QSize(15, 15) << QRect(2, 2, 10, 10);
        QTest::newRow("fits, 3.5 rounds to 4") << QSize(8, 8) << QSize(15, 15) << QRect(4, 4, 8, 8);
        QTest::newRow("same size") << QSize(9, 7) << QSize(9, 7) << QRect(0, 0, 9, 7);
    }
    void preview()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, box);
        QFETCH(QRect, drawn);
        Surface src(image.width(), image.height());
        src.image().fill(qRgb(255, 0, 0));
        auto o = PictureWith(src, 3, 3);
        o->Picture()->bTile = true; // previews never tile
        o->Picture()->iBorderWidth = 1;
        Surface target(box.width(), box.height());
        qobtest::RecordingInteraction ui;
        ShowPicturePreview(*o, target, 0x00FF00, ui);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                QCOMPARE(target.image().pixel(x, y),
                         drawn.contains(x, y) ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    }

    // Effects apply to the drawn rectangle only.
    void previewEffects()
    {
        Surface src(4, 4);
        src.image().fill(qRgb(255, 255, 255));
        auto o = PictureWith(src, 4, 4);
        o->Picture()->sEffects = QStringLiteral("Negative");
        Surface target(8, 8);
        qobtest::RecordingInteraction ui;
        ShowPicturePreview(*o, target, 0xFFFFFF, ui);
        QCOMPARE(target.image().pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(target.image().pixel(2, 2), qRgb(0, 0, 0));
        QCOMPARE(target.image().pixel(5, 5), qRgb(0, 0, 0));
        QCOMPARE(target.image().pixel(6, 6), qRgb(255, 255, 255));
    }

    void previewFile()
    {
        Surface box(8, 6);
        qobtest::RecordingInteraction ui;
        QVERIFY(PreviewPictureFile(Fixture("grid.png"), box, 0xFFFFFF, ui));
        // 4 x 3 centred in 8 x 6: at (2, 2), as 1.5 rounds to the even 2.
        QCOMPARE(box.image().pixel(2, 2), qRgb(255, 0, 0));
        QCOMPARE(box.image().pixel(5, 3), qRgb(255, 255, 0));
        QCOMPARE(box.image().pixel(2, 1), qRgb(255, 255, 255));
        QVERIFY(!PreviewPictureFile(Fixture("missing.png"), box, 0xFFFFFF, ui));
    }

    // photo.JPEG keeps its bytes (code 1); a bitmap is kept as PNG (code 7).
    void temporaryCopy()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath("tmp"));
        QVERIFY(temp.CreateTempFolder());
        QImage photo(20, 10, QImage::Format_RGB32);
        photo.fill(qRgb(10, 200, 30));
        const QString jpeg = dir.filePath("photo.JPEG");
        QVERIFY(SavePictureAsJPEG(photo, jpeg, 1));

        auto o = NewPicture();
        QVERIFY(LoadPictureFile(jpeg, *o, temp));
        QCOMPARE(o->Picture()->iTmpType, 1);
        QVERIFY(o->Picture()->sTmpFileName.startsWith(temp.Path() + "/qob_tempfile_"));
        QVERIFY(o->Picture()->sTmpFileName.endsWith(".tmp"));
        QCOMPARE(ReadBytes(o->Picture()->sTmpFileName), ReadBytes(jpeg));

        QVERIFY(LoadPictureFile(Fixture("grid.bmp"), *o, temp));
        QCOMPARE(o->Picture()->iTmpType, 7);
        QCOMPARE(o->Picture()->sOrigFileName, Fixture("grid.bmp"));
        const QByteArray png = ReadBytes(o->Picture()->sTmpFileName);
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).convertToFormat(QImage::Format_RGB32),
                 o->Picture()->getHDC()->image());
    }

    // A failed read keeps the previous image and name but still gets a new
    // temporary copy of that image.
    void failedLoadKeepsImage()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath("tmp"));
        QVERIFY(temp.CreateTempFolder());
        auto o = NewPicture();
        QVERIFY(LoadPictureFile(Fixture("grid.gif"), *o, temp));
        const QString firstTmp = o->Picture()->sTmpFileName;
        const QString bad = dir.filePath("file.xyz");
        WriteBytes(bad, ReadBytes(Fixture("grid.png")));
        QVERIFY(!LoadPictureFile(bad, *o, temp));
        QCOMPARE(o->Picture()->sOrigFileName, Fixture("grid.gif"));
        QVERIFY(o->Picture()->sTmpFileName != firstTmp);
        QCOMPARE(o->Picture()->iTmpType, 2);
        QCOMPARE(ReadBytes(o->Picture()->sTmpFileName), ReadBytes(Fixture("grid.gif")));
        QCOMPARE(ReadBytes(firstTmp), ReadBytes(Fixture("grid.gif")));
    }

    // The picture's image is what its temporary file holds: after a failed
    // read the new temporary file is a copy of that, even when the original
    // file has changed on disk since (a reopened project, an undo step).
    void failedLoadKeepsImageWhenOriginalChanged()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath("tmp"));
        QVERIFY(temp.CreateTempFolder());
        const QString gif = dir.filePath("p.gif");
        QVERIFY(QFile::copy(Fixture("grid.gif"), gif));
        auto first = NewPicture();
        QVERIFY(LoadPictureFile(gif, *first, temp));
        QVERIFY(QFile::remove(gif));
        QVERIFY(QFile::copy(Fixture("stripes10.gif"), gif));
        // A copy without bitmaps, as undo restores it.
        auto o = NewPicture();
        o->Picture()->sOrigFileName = first->Picture()->sOrigFileName;
        o->Picture()->sTmpFileName = first->Picture()->sTmpFileName;
        o->Picture()->iTmpType = first->Picture()->iTmpType;
        const QString bad = dir.filePath("broken.png");
        WriteBytes(bad, QByteArray("\x89PNG\r\n\x1a\n", 8) + "not the rest of a picture");
        QVERIFY(!LoadPictureFile(bad, *o, temp));
        QCOMPARE(o->Picture()->sOrigFileName, gif);
        QVERIFY(o->Picture()->sTmpFileName != first->Picture()->sTmpFileName);
        QCOMPARE(o->Picture()->iTmpType, 2);
        QCOMPARE(ReadBytes(o->Picture()->sTmpFileName), ReadBytes(Fixture("grid.gif")));
    }

    // When the original file is gone the image in memory is kept as PNG
    // instead of leaving a temporary name without a file.
    void temporaryCopyOfVanishedOriginal()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath("tmp"));
        QVERIFY(temp.CreateTempFolder());
        const QString png = dir.filePath("a.png");
        QVERIFY(QFile::copy(Fixture("grid.png"), png));
        auto o = NewPicture();
        QVERIFY(LoadPictureFile(png, *o));
        QVERIFY(QFile::remove(png));
        MakeTemporaryCopy(*o, temp);
        QCOMPARE(o->Picture()->iTmpType, 7);
        QCOMPARE(QImage(o->Picture()->sTmpFileName, "PNG").convertToFormat(QImage::Format_RGB32),
                 o->Picture()->getHDC()->image());
    }

    // A temporary name someone else already uses is skipped, not overwritten.
    void temporaryNameInUse()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath("tmp"));
        QVERIFY(temp.CreateTempFolder());
        const QString taken = temp.Path() + "/qob_tempfile_0.tmp";
        WriteBytes(taken, "someone else's picture");
        auto o = NewPicture();
        QVERIFY(LoadPictureFile(Fixture("grid.png"), *o, temp));
        QCOMPARE(o->Picture()->sTmpFileName, temp.Path() + "/qob_tempfile_1.tmp");
        QCOMPARE(ReadBytes(taken), QByteArray("someone else's picture"));
    }

    // The reload reads the picture's own copy of its image: the file the
    // picture came from stays its file name (a copy of the object, as undo
    // and paste make, shows and saves the user's file, not the copy).
    void reloadFromTemporary_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("tmpType");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("origin");
        QTest::newRow("png") << "grid.png" << 7 << ".PNG" << "/home/user/p.png";
        QTest::newRow("gif") << "grid.gif" << 2 << ".GIF" << "C:\\pics\\p.gif";
        QTest::newRow("type 0 reads as gif") << "grid.gif" << 0 << ".GIF" << "";
    }
    void reloadFromTemporary()
    {
        QFETCH(QString, fixture);
        QFETCH(int, tmpType);
        QFETCH(QString, ext);
        QFETCH(QString, origin);
        QTemporaryDir dir;
        const QString tmp = dir.filePath("qob_tempfile_3.tmp");
        QVERIFY(QFile::copy(Fixture(fixture), tmp));
        auto o = NewPicture();
        o->Picture()->sTmpFileName = tmp;
        o->Picture()->sOrigFileName = origin;
        o->Picture()->iTmpType = tmpType;
        o->lRight = 8;
        o->lBottom = 6;
        qobtest::RecordingInteraction ui;
        QVERIFY(EnsurePictureLoaded(*o, ui));
        QVERIFY(ui.errors.isEmpty());
        QCOMPARE(o->Picture()->sOrigFileName, origin);
        QCOMPARE(o->Picture()->lWidth, 4);
        QCOMPARE(o->dProp, 4.0f / 3.0f);
        QVERIFY(o->Picture()->getHDCSmall());
        QCOMPARE(o->Picture()->lWidthSmall, 8);
        QVERIFY(QFile::exists(tmp));
        QVERIFY(!QFile::exists(tmp + ext));
        // Loaded already: nothing to do, result false, bitmaps kept.
        QVERIFY(!EnsurePictureLoaded(*o, ui));
        QVERIFY(o->Picture()->getHDC());
    }

    void reloadEmptyFile()
    {
        QTemporaryDir dir;
        const QString tmp = dir.filePath("qob_tempfile_0.tmp");
        WriteBytes(tmp, QByteArray());
        auto o = NewPicture();
        o->Picture()->sTmpFileName = tmp;
        o->Picture()->iTmpType = 7;
        qobtest::RecordingInteraction ui;
        QVERIFY(LoadImageFromTemporary(*o, ui));
        QVERIFY(!o->Picture()->getHDC());
        QVERIFY(ui.errors.isEmpty());
    }

    // Unreadable data: message 0010, the picture keeps its file. A vanished
    // file: message 0010 once, then the picture is empty.
    void reloadFailures_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("tmpType");
        QTest::addColumn<bool>("reset");
        QTest::newRow("missing file") << QByteArray() << 7 << true;
        QTest::newRow("garbage") << QByteArray("not a picture at all") << 7 << false;
        QTest::newRow("png data marked jpeg") << ReadBytes(Fixture("grid.png")) << 1 << false;
        QTest::newRow("unusable type code") << ReadBytes(Fixture("grid.png")) << 3 << false;
    }
    void reloadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, tmpType);
        QFETCH(bool, reset);
        QTemporaryDir dir;
        const QString tmp = dir.filePath("qob_tempfile_9.tmp");
        if (!content.isEmpty())
            WriteBytes(tmp, content);
        auto o = NewPicture();
        o->Picture()->sTmpFileName = tmp;
        o->Picture()->sOrigFileName = "/somewhere/old.png";
        o->Picture()->iTmpType = tmpType;
        qobtest::RecordingInteraction ui;
        QVERIFY(!EnsurePictureLoaded(*o, ui));
        QCOMPARE(ui.errors, QStringList{kMsg0010});
        QVERIFY(!o->Picture()->getHDC());
        QCOMPARE(o->Picture()->sTmpFileName.isEmpty(), reset);
        QCOMPARE(o->Picture()->sOrigFileName.isEmpty(), reset);
        QCOMPARE(o->Picture()->iTmpType, reset ? 0 : tmpType);
        if (!content.isEmpty())
            QCOMPARE(ReadBytes(tmp), content);
        // After a reset nothing is left to reload: no second message.
        EnsurePictureLoaded(*o, ui);
        QCOMPARE(ui.errors.size(), reset ? 1 : 2);
    }

    void ensureWithoutImage()
    {
        auto o = NewPicture();
        qobtest::RecordingInteraction ui;
        QVERIFY(!EnsurePictureLoaded(*o, ui));
        QVERIFY(ui.errors.isEmpty());
        clsObjInfo label;
        label.CreateType(kTypeLabel);
        QVERIFY(!EnsurePictureLoaded(label, ui));
    }

    void progress()
    {
        qobtest::RecordingInteraction ui;
        ShowProgress(ui, 40);
        ShowProgress(ui, 0);
        QCOMPARE(ui.progress, (QList<int>{40, 0}));
    }
};

QTEST_MAIN(TestPictureBitmaps)
#include "tst_pictures_bitmaps.moc"
