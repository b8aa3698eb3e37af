// The command-line tool's "effects" command, run as a separate process.
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Fixture(const QString &name)
{
    return qobtest::DataPath(QStringLiteral("pictures/") + name);
}

QImage GridImage()
{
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

struct Run {
    int exitCode = -1;
    QString err;
};

Run Qob(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    // Qob runs the tool named by QOB_QOB_TOOL. initTestCase skips the whole test case when that
    // variable is empty, so every slot after it can assume the path is set.
    p.start(qEnvironmentVariable("QOB_QOB_TOOL"), args);
    // If the tool has not finished within 60 seconds, Qob returns a default Run: exitCode -1 and
    // an empty err. No test row expects -1.
    if (!p.waitForFinished(60000))
        return {};
    Run r;
    // A crash or other abnormal exit is reported as -2, so it can never match any expected exit
    // code of 0, 1 or 2.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TestEffectsCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QOB_QOB_TOOL"))
            QSKIP("QOB_QOB_TOOL names the qob tool; CTest sets it");
    }

    // Stretched to 8 x 6 (every pixel doubled), negated, then a red ring.
    void stretchEffectsBorder()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.png");
        const Run r = Qob({"effects", Fixture("grid.png"), out, "Negative,", "--size", "8x6", "--border", "1",
                           "--border-color", "FF"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte 25 of a PNG is the IHDR colour-type byte: 8 signature bytes, then length, "IHDR",
        // width and height, then bit depth at byte 24. The value 2 means truecolour without alpha.
        QCOMPARE(int(file.readAll().at(25)), 2); // 24-bit RGB
        QImage expected(8, 6, QImage::Format_RGB32);
        const QImage grid = GridImage();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // Halving the coordinates maps each output pixel to its source pixel. For example,
                // (5, 3) reads grid (2, 1) = (10, 20, 30), which is expected negated as (245, 235,
                // 225).
                const QRgb g = grid.pixel(x / 2, y / 2);
                // With --border 1 the ring is the single outermost row and column on each side.
                // The test expects the colour "FF" to give pure red there.
                const bool ring = x == 0 || y == 0 || x == 7 || y == 5;
                expected.setPixel(x, y, ring ? qRgb(255, 0, 0) : qRgb(255 - qRed(g), 255 - qGreen(g), 255 - qBlue(g)));
            }
        const QString diff = qobtest::CompareImages(QImage(out), expected, "cli_effects");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void tileAndHtmlColour()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("tiled.png");
        const Run r = Qob({"effects", Fixture("grid.gif"), out, "", "--tile", "--size", "6x4", "--border", "1",
                           "--border-color", "#0000FF"});
        QCOMPARE(r.exitCode, 0);
        const QImage img(out);
        QCOMPARE(img.size(), QSize(6, 4));
        // The blue border covers the corner, so the tiled image is framed as well.
        QCOMPARE(img.pixel(0, 0), qRgb(0, 0, 255));
        // The 4-pixel-wide grid repeats in the 6-pixel width, so x = 4 reads grid column 0. Row 2
        // is not on the ring, so cyan is expected.
        QCOMPARE(img.pixel(4, 2), GridImage().pixel(0, 2)); // the second copy starts at x = 4
        // This pixel is not shifted by the border: tiling starts at the image's own origin, and
        // the border only overwrites the outer pixels.
        QCOMPARE(img.pixel(1, 1), GridImage().pixel(1, 1));
    }

    void defaultSizeIsTheImage()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("same.png");
        // With an empty effects string and no --size, the output must equal the source pixels
        // exactly.
        QCOMPARE(Qob({"effects", Fixture("grid.tif"), out, ""}).exitCode, 0);
        QVERIFY(qobtest::CompareImages(QImage(out), GridImage(), "cli_same").isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // All rows share this fixed output path, and failures() checks that no row ever creates
        // it.
        const QString out = QDir::temp().filePath("qob_cli_effects_never.png");
        // In these rows, input or output problems exit with 1, and bad or missing arguments exit
        // with 2 and name the faulty option or "usage".
        QTest::newRow("missing file") << QStringList{"effects", "/no/such/file.png", out, ""} << 1 << "no such file";
        QTest::newRow("unreadable") << QStringList{"effects", Fixture("make_fixtures.py"), out, ""} << 1
                                    << "cannot be read";
        QTest::newRow("metafile text without a display")
            << QStringList{"effects", Fixture("text.wmf"), out, ""} << 1 << "GUI application";
        QTest::newRow("unwritable output") << QStringList{"effects", Fixture("grid.png"), "/no/such/dir/o.png", ""}
                                           << 1 << "cannot be written";
        QTest::newRow("too few arguments") << QStringList{"effects", Fixture("grid.png"), out} << 2 << "usage";
        QTest::newRow("bad size") << QStringList{"effects", Fixture("grid.png"), out, "", "--size", "0x3"} << 2
                                  << "--size";
        QTest::newRow("bad colour") << QStringList{"effects", Fixture("grid.png"), out, "", "--border-color", "xyz"}
                                    << 2 << "--border-color";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run r = Qob(args);
        QCOMPARE(r.exitCode, exitCode);
        // On a mismatch, the whole stderr text is printed, so the actual message is visible.
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The output must not exist even when the command fails late, for example at an unreadable
        // input.
        QVERIFY(!QFile::exists(QDir::temp().filePath("qob_cli_effects_never.png")));
    }
};

QTEST_GUILESS_MAIN(TestEffectsCommand)
#include "tst_pictures_cli_effects.moc"
