// An export stopped on the way: it ends with message 0302, the page file of
// the earlier export stays as it was, and every file written before the stop
// is complete.
#include "ExportFixture.h"

#include <QDir>
#include <QTest>

using namespace qob;
using namespace qobtest;

class TestGenerateStop : public QObject {
    Q_OBJECT
private slots:
    void stopKeepsThePageFileAndCompleteFiles_data();
    void stopKeepsThePageFileAndCompleteFiles();
    void stopInsideAnIncludedPageWritesNeitherPage();
};

namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Six pictures side by side, each 30 x 20 in its own colour.
void AddPictures(clsPage &page, int green)
{
    for (int i = 0; i < 6; ++i)
        AddPicture(page, QStringLiteral("pic%1").arg(i), i * 40, 0, 30, 20, qRgb(40 * i, green, 90));
}

} // namespace

void TestGenerateStop::stopKeepsThePageFileAndCompleteFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("html") << QStringLiteral("index.htm");
    QTest::newRow("xml") << QStringLiteral("index.xml");
}

void TestGenerateStop::stopKeepsThePageFileAndCompleteFiles()
{
    QFETCH(QString, name);
    ExportFixture fx;
    clsPage page;
    page.sPageTitle = QStringLiteral("first");
    AddPictures(page, 10);
    ExportOptions o;
    o.otherDir = QStringLiteral("files");
    QCOMPARE(fx.Export(page, name, o), QString());
    const QByteArray before = Bytes(fx.Path(name));
    QVERIFY(!before.isEmpty());

    // The second export changes every file and is stopped when the fourth
    // object is due.
    page.sPageTitle = QStringLiteral("second");
    page.CollObjects.clear();
    AddPictures(page, 200);
    int asked = 0;
    fx.env.stopRequested = [&asked] { return ++asked == 4; };
    fx.ui.progress.clear();
    const QString error = fx.Export(page, name, o);
    const QString expected = name.endsWith(QLatin1String(".xml")) ? QStringLiteral("Generation will now stop.")
                                                                  : QStringLiteral("(80040001) Generation will now stop.");
    QCOMPARE(error, expected);
    QCOMPARE(asked, 4);
    QCOMPARE(Bytes(fx.Path(name)), before);
    QVERIFY(fx.ui.errors.isEmpty());
    // The progress bar is hidden at the end.
    QVERIFY(!fx.ui.progress.isEmpty());
    QCOMPARE(fx.ui.progress.last(), 0);

    // The three pictures before the stop are whole files of the new colour,
    // the others still those of the first export; no temporary file is left.
    const QDir files(fx.Path(QStringLiteral("files")));
    auto colourOf = [&files](int i) {
        const QImage image(files.filePath(QStringLiteral("index_pic%1.png").arg(i)));
        return image.size() == QSize(30, 20) ? image.pixel(15, 10) & 0xFFFFFF : 0xFFFFFFFFu;
    };
    for (int i = 0; i < 6; ++i)
        QCOMPARE(colourOf(i), qRgb(40 * i, i < 3 ? 200 : 10, 90) & 0xFFFFFF);
    QCOMPARE(files.entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

    // Without a stop the same export completes.
    fx.env.stopRequested = [] { return false; };
    QCOMPARE(fx.Export(page, name, o), QString());
    QVERIFY(Bytes(fx.Path(name)) != before);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(colourOf(i), qRgb(40 * i, 200, 90) & 0xFFFFFF);
}

// A stop while a regenerated included page is written: neither the included
// page nor the main page is written.
void TestGenerateStop::stopInsideAnIncludedPageWritesNeitherPage()
{
    ExportFixture fx;
    auto inner = std::make_shared<clsPage>();
    AddPictures(*inner, 10);
    inner->oExport->sExportedIncludeFile = fx.Path(QStringLiteral("files/part.inc"));
    clsPage page;
    AddObject(page, kTypeRect, QStringLiteral("r"), 0, 0, 10, 10);
    AddImport(page, QStringLiteral("part"), 0, 40, inner);
    ExportOptions o;
    o.otherDir = QStringLiteral("files");
    o.dynamic = true;
    o.regenerate = true;
    int asked = 0;
    // 1: the rectangle, 2: the imported page, 3..: the included page's pictures.
    fx.env.stopRequested = [&asked] { return ++asked == 5; };
    QCOMPARE(fx.Export(page, QStringLiteral("index.asp"), o), QStringLiteral("(80040001) Generation will now stop."));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("index.asp"))));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("files/part.inc"))));
    QCOMPARE(QDir(fx.Path(QStringLiteral("files"))).entryList({QStringLiteral("part_pic*")}, QDir::Files).size(), 2);

    fx.env.stopRequested = nullptr;
    QCOMPARE(fx.Export(page, QStringLiteral("index.asp"), o), QString());
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("index.asp"))));
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("files/part.inc"))));
}

QTEST_MAIN(TestGenerateStop)
#include "tst_generate_stop.moc"
