// Picture export: the file name and format chosen for each picture, the
// write-if-changed move and the errors.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "pictures/FreeImageBinding.h"
#include "pictures/modPicExport.h"
#include "pictures/modPicture.h"
#include "services/FileUtils.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <sys/resource.h>
#include <unistd.h>

using namespace qob;

namespace {

QString Fixture(const QString &name)
{
    return qobtest::DataPath(QStringLiteral("pictures/") + name);
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage Gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
    return img;
}

class ExportFixture {
public:
    ExportFixture() : temp(dir.filePath("tmp"))
    {
        temp.CreateTempFolder();
        out = dir.filePath("out") + u'/';
        QDir().mkpath(out);
    }

    // A picture object "logo" loaded from `file` (with its temporary copy),
    // on an object of w x h.
    std::unique_ptr<clsObjInfo> Picture(const QString &file, int w, int h)
    {
        auto o = std::make_unique<clsObjInfo>();
        o->CreateType(kTypePicture);
        o->sId = QStringLiteral("logo");
        o->lLeft = 10;
        o->lTop = 20;
        o->lRight = 10 + w;
        o->lBottom = 20 + h;
        if (!LoadPictureFile(file, *o, temp))
            qWarning("cannot load %s", qPrintable(file));
        // As after reopening a project: only the temporary file.
        o->Picture()->setHDC(nullptr);
        o->Picture()->setHDCSmall(nullptr);
        return o;
    }

    QString Saved(const QImage &img, const QString &name, bool jpeg = false)
    {
        const QString path = dir.filePath(name);
        if (jpeg)
            SavePictureAsJPEG(img, path, 1);
        else
            SavePictureAsPNG(img, path);
        return path;
    }

    QString Export(clsObjInfo &o, int gridWidth = 5)
    {
        return ExportObjectPicture(o, out, QStringLiteral("p1_"), QStringLiteral("index_"), temp, gridWidth, ui);
    }

    QTemporaryDir dir;
    TempFolder temp;
    QString out;
    qobtest::RecordingInteraction ui;
};

} // namespace

class TestPictureExport : public QObject {
    Q_OBJECT
private slots:
    // A stretched 640 x 480 photo: a 320 x 240 JPEG on a 320 x 240 object,
    // a PNG on 320 x 200 (200 is not more than 300).
    void autoFormatBySize_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("name");
        QTest::newRow("320x240") << 320 << 240 << "index_p1_logo.png";
        QTest::newRow("301x301") << 301 << 301 << "index_p1_logo.jpg";
        QTest::newRow("301x300") << 301 << 300 << "index_p1_logo.png";
        QTest::newRow("640x480") << 640 << 480 << "index_p1_logo.jpg";
    }
    void autoFormatBySize()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QString, name);
        ExportFixture f;
        auto o = f.Picture(f.Saved(Gradient(640, 480), "photo.jpg", true), w, h);
        QCOMPARE(f.Export(*o), name);
        const QImage written(f.out + name);
        QCOMPARE(written.size(), QSize(w, h));
        QVERIFY(!QFile::exists(f.temp.ExportTempFile()));
        QVERIFY(f.ui.errors.isEmpty());
    }

    // Tiled pictures in Auto mode: the original data only when the tile is
    // within 2 x GRIDWIDTH of the object in both directions and nothing
    // (effects, border) changes it.
    void tiledAuto_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("object");
        QTest::addColumn<QString>("effects");
        QTest::addColumn<int>("border");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("written");
        QTest::newRow("gif about the object's size") << "stripes100.gif" << QSize(98, 96) << "" << 0
                                                     << "index_p1_logo.gif" << QSize(100, 100);
        QTest::newRow("blank effects list") << "stripes100.gif" << QSize(110, 90) << "  " << 0
                                            << "index_p1_logo.gif" << QSize(100, 100);
        QTest::newRow("with blur") << "stripes100.gif" << QSize(98, 96) << "Blur" << 0
                                   << "index_p1_logo.png" << QSize(98, 96);
        QTest::newRow("with border") << "stripes100.gif" << QSize(98, 96) << "" << 1
                                     << "index_p1_logo.png" << QSize(98, 96);
        QTest::newRow("11 pixels narrower") << "stripes100.gif" << QSize(89, 100) << "" << 0
                                            << "index_p1_logo.png" << QSize(89, 100);
        QTest::newRow("small tile on a large object") << "stripes10.gif" << QSize(100, 100) << "" << 0
                                                      << "index_p1_logo.png" << QSize(100, 100);
        QTest::newRow("bitmap source is kept as png") << "grid.bmp" << QSize(4, 3) << "" << 0
                                                      << "index_p1_logo.png" << QSize(4, 3);
    }
    void tiledAuto()
    {
        QFETCH(QString, file);
        QFETCH(QSize, object);
        QFETCH(QString, effects);
        QFETCH(int, border);
        QFETCH(QString, name);
        QFETCH(QSize, written);
        ExportFixture f;
        auto o = f.Picture(Fixture(file), object.width(), object.height());
        o->Picture()->bTile = true;
        o->Picture()->sEffects = effects;
        o->Picture()->iBorderWidth = static_cast<qint16>(border);
        QCOMPARE(f.Export(*o), name);
        QCOMPARE(QImage(f.out + name).size(), written);
        if (name.endsWith(".gif"))
            QCOMPARE(ReadBytes(f.out + name), ReadBytes(Fixture(file)));
    }

    // A tiled 100 x 100 PNG on 80 x 80: 20 > 10, the cropped tile is written.
    void tiledCrop()
    {
        ExportFixture f;
        const QImage src = Gradient(100, 100);
        auto o = f.Picture(f.Saved(src, "tile.png"), 80, 80);
        o->Picture()->bTile = true;
        QCOMPARE(f.Export(*o), QString("index_p1_logo.png"));
        const QString diff = qobtest::CompareImages(QImage(f.out + "index_p1_logo.png"), src.copy(0, 0, 80, 80),
                                                    "export_crop");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // With a grid of 10 the same tile is close enough to stand for itself.
        QCOMPARE(f.Export(*o, 10), QString("index_p1_logo.png"));
        QCOMPARE(QImage(f.out + "index_p1_logo.png").size(), QSize(100, 100));
    }

    void explicitFormatsAndNames()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("stripes100.gif"), 40, 30);
        o->Picture()->sExportName = "Logo";
        o->Picture()->iExportType = 1;
        QCOMPARE(f.Export(*o), QString("logo.jpg"));
        QCOMPARE(QImage(f.out + "logo.jpg").size(), QSize(40, 30));
        o->Picture()->iExportType = 7;
        o->Picture()->bTile = true; // explicit PNG: never the original
        QCOMPARE(f.Export(*o), QString("logo.png"));
        QCOMPARE(QImage(f.out + "logo.png").size(), QSize(40, 30));
        // The same export name on another picture: the later one wins.
        auto other = f.Picture(Fixture("grid.png"), 4, 3);
        other->Picture()->sExportName = "Logo";
        other->Picture()->iExportType = 7;
        QCOMPARE(f.Export(*other), QString("logo.png"));
        QCOMPARE(QImage(f.out + "logo.png").size(), QSize(4, 3));
    }

    // A name from a project file cannot leave the folder.
    void exportNameStaysInFolder()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 4, 3);
        o->Picture()->sExportName = "../Escape\\x";
        const QString name = f.Export(*o);
        QCOMPARE(name, QString(".._escape_x.png"));
        QVERIFY(QFile::exists(f.out + name));
        QVERIFY(!QFile::exists(f.dir.filePath("escape_x.png")));
    }

    // The object-sized bitmap follows the object's current size.
    void resizedObject()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 8, 6);
        qobtest::RecordingInteraction ui;
        EnsurePictureLoaded(*o, ui);
        o->lRight = o->lLeft + 12;
        QCOMPARE(f.Export(*o), QString("index_p1_logo.png"));
        QCOMPARE(QImage(f.out + "index_p1_logo.png").size(), QSize(12, 6));
        QCOMPARE(o->Picture()->lWidthSmall, 12);
    }

    // A second export of the same picture leaves the file as it was.
    void unchangedFileUntouched()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 8, 6);
        const QString name = f.Export(*o);
        const QString path = f.out + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(f.Export(*o), name);
        QCOMPARE(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        QVERIFY(!QFile::exists(f.temp.ExportTempFile()));
        // A change of the picture rewrites it.
        o->Picture()->sEffects = "Negative";
        o->Picture()->setHDCSmall(nullptr);
        QCOMPARE(f.Export(*o), name);
        QVERIFY(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch() > old.toSecsSinceEpoch());
    }

    // A picture exported again into a file that is as the last export left
    // it is not encoded again; any change of the file or of the pixels is.
    // The export temporary file is made a folder, so any encoding fails.
    void unchangedPictureNotEncoded()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 8, 6);
        const QString name = f.Export(*o);
        const QString path = f.out + name;
        const QByteArray first = ReadBytes(path);
        const FileStamp stamp = FileStampOf(path);
        QVERIFY(QDir().mkdir(f.temp.ExportTempFile()));
        const auto exportFails = [&] {
            try {
                f.Export(*o);
            } catch (const QobError &e) {
                return e.description().startsWith("Error exporting image 'logo'.");
            }
            return false;
        };

        QCOMPARE(f.Export(*o), name);
        QVERIFY(FileStampOf(path) == stamp);

        // The file was changed behind the export's back.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(exportFails());
        // The pixels changed at the same size.
        QVERIFY(QDir().rmdir(f.temp.ExportTempFile()));
        QCOMPARE(f.Export(*o), name);
        QCOMPARE(ReadBytes(path), first);
        QVERIFY(QDir().mkdir(f.temp.ExportTempFile()));
        o->Picture()->getHDCSmall()->image().setPixel(0, 0, qRgb(1, 2, 3));
        QVERIFY(exportFails());
        // Another quality of the same JPEG.
        QVERIFY(QDir().rmdir(f.temp.ExportTempFile()));
        o->Picture()->iExportType = kPictureExportJPEG;
        const QString jpeg = f.Export(*o);
        QVERIFY(QDir().mkdir(f.temp.ExportTempFile()));
        QCOMPARE(f.Export(*o), jpeg);
        o->Picture()->iJPEGQuality = 2;
        QVERIFY(exportFails());
    }

    void noImageNoFile()
    {
        ExportFixture f;
        clsObjInfo o;
        o.CreateType(kTypePicture);
        o.sId = "empty";
        QCOMPARE(f.Export(o), QString());
        QVERIFY(QDir(f.out).isEmpty());
        // A temporary file that vanished: message 0010, reset, no file.
        auto gone = f.Picture(Fixture("grid.png"), 4, 3);
        QVERIFY(QFile::remove(gone->Picture()->sTmpFileName));
        QCOMPARE(f.Export(*gone), QString());
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(gone->Picture()->sTmpFileName.isEmpty());
        QVERIFY(QDir(f.out).isEmpty());
    }

    void unwritableFolder()
    {
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 4, 3);
        try {
            ExportObjectPicture(*o, f.dir.filePath("no/such/folder/"), "", "index_", f.temp, 5, f.ui);
            QFAIL("no error for a missing folder");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrReported);
            QVERIFY2(e.description().startsWith("Error exporting image 'logo'.\r\n"), qPrintable(e.description()));
            QVERIFY(e.description().endsWith("."));
        }
        QVERIFY(!QFile::exists(f.temp.ExportTempFile()));
    }

    // A tiny project can ask for a huge picture object: it is refused with a
    // message that names the object and its size before anything of that
    // size is allocated. An object of no area has no pixels to write.
    void objectsWithoutUsableSize_data()
    {
        QTest::addColumn<QList<int>>("rect");
        QTest::addColumn<QString>("cause");
        QTest::newRow("30000 square") << QList<int>{0, 0, 30000, 30000}
                                      << "The picture 'logo' is too large: 30000 x 30000 pixels, at most 67108864 pixels";
        QTest::newRow("whole 32-bit range") << QList<int>{std::numeric_limits<int>::min(), 0,
                                                          std::numeric_limits<int>::max(), 100}
                                            << "The picture 'logo' is too large: 4294967295 x 100 pixels, at most "
                                               "67108864 pixels";
        QTest::newRow("no width") << QList<int>{10, 10, 10, 50} << "The picture has no pixels to write: 0 x 40";
    }
    void objectsWithoutUsableSize()
    {
        QFETCH(QList<int>, rect);
        QFETCH(QString, cause);
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 4, 3);
        o->lLeft = rect[0];
        o->lTop = rect[1];
        o->lRight = rect[2];
        o->lBottom = rect[3];
        o->Picture()->iExportType = 7;
        try {
            f.Export(*o);
            QFAIL("no error");
        } catch (const QobError &e) {
            QCOMPARE(e.code(), kErrReported);
            QCOMPARE(e.description(), "Error exporting image 'logo'.\r\n" + cause + ".");
        }
        QVERIFY(QDir(f.out).isEmpty());
        QVERIFY(!QFile::exists(f.temp.ExportTempFile()));
    }

    // Memory that runs out while the picture is built or encoded is reported
    // as such, never as a file that cannot be written.
    void memoryFailures_data()
    {
        QTest::addColumn<bool>("built"); // object-sized bitmap made before memory is tight
        QTest::addColumn<QString>("cause");
        QTest::newRow("building the bitmap")
            << false << "Not enough memory for the 4096 x 4096 pixel bitmap of the picture 'logo'";
        QTest::newRow("encoding the file") << true << "Not enough memory to write the 4096 x 4096 pixel picture";
    }
    void memoryFailures()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than a limit leaves");
#endif
        QFETCH(bool, built);
        QFETCH(QString, cause);
        ExportFixture f;
        auto o = f.Picture(Fixture("grid.png"), 4096, 4096);
        o->Picture()->iExportType = 7;
        if (built) {
            QVERIFY(EnsurePictureLoaded(*o, f.ui) || o->Picture()->getHDCSmall());
            QVERIFY(o->Picture()->getHDCSmall());
        }
        // 64 MB more would be needed; 16 MB more address space is allowed.
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        const qint64 used = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
        QVERIFY(used > 0);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(used + 16 * 1024 * 1024);
        if (old.rlim_max != RLIM_INFINITY && tight.rlim_cur > old.rlim_max)
            QSKIP("the hard address space limit is already lower");
        QString error = QStringLiteral("no error");
        QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
        try {
            f.Export(*o);
        } catch (const QobError &e) {
            error = e.description();
        }
        QCOMPARE(setrlimit(RLIMIT_AS, &old), 0);
        QCOMPARE(error, "Error exporting image 'logo'.\r\n" + cause + ".");
        QVERIFY(!QFile::exists(f.temp.ExportTempFile()));
        // With memory to spare the same export writes its file.
        QCOMPARE(f.Export(*o), QString("index_p1_logo.png"));
    }

    void background_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exportType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("written");
        QTest::newRow("auto gif kept") << "stripes10.gif" << 0 << "index_background.gif" << QSize(10, 10);
        QTest::newRow("auto bitmap as png") << "grid.bmp" << 0 << "index_background.png" << QSize(4, 3);
        QTest::newRow("jpeg from the full bitmap") << "stripes10.gif" << 1 << "index_background.jpg" << QSize(10, 10);
        QTest::newRow("png from the full bitmap") << "stripes100.gif" << 7 << "index_background.png"
                                                  << QSize(100, 100);
    }
    void background()
    {
        QFETCH(QString, file);
        QFETCH(int, exportType);
        QFETCH(QString, name);
        QFETCH(QSize, written);
        ExportFixture f;
        clsPage page;
        clsObjInfo &bg = page.oPicBackGround;
        bg.lRight = 640;
        bg.lBottom = 480;
        bg.Picture()->sEffects = "Negative"; // never on the background file
        bg.Picture()->iBorderWidth = 2;
        QVERIFY(LoadPictureFile(Fixture(file), bg, f.temp));
        bg.Picture()->iExportType = exportType;
        QCOMPARE(ExportBackgroundPicture(f.out, page, "index_", f.temp, f.ui), name);
        const QImage img(f.out + name);
        QCOMPARE(img.size(), written);
        if (exportType == 7)
            QCOMPARE(img.convertToFormat(QImage::Format_RGB32), bg.Picture()->getHDC()->image());
    }

    void backgroundWithoutImage()
    {
        ExportFixture f;
        clsPage page;
        QCOMPARE(ExportBackgroundPicture(f.out, page, "index_", f.temp, f.ui), QString());
        QVERIFY(QDir(f.out).isEmpty());
    }
};

QTEST_MAIN(TestPictureExport)
#include "tst_pictures_export.moc"
