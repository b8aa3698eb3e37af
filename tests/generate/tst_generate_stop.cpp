// An export stopped on the way: it ends with message 0313, which says how
// many files were written, the page file of the earlier export stays as it
// was, and every file written before the stop is complete. An export refused
// for a name writes nothing at all.
#include "ExportFixture.h"

#include "services/Language.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

using namespace qob;
using namespace qobtest;

class TestGenerateStop : public QObject {
    Q_OBJECT
private slots:
    void stopKeepsThePageFileAndCompleteFiles_data();
    void stopKeepsThePageFileAndCompleteFiles();
    void stopInsideAnIncludedPageWritesNeitherPage();
    void stopMessageIsInTheLanguageFile();
    void refusedNameWritesNothing_data();
    void refusedNameWritesNothing();
};

namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder below `root`, relative to it, sorted.
QStringList Listing(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(root.size() + 1);
    names.sort();
    return names;
}

QStringList FilesOnly(const QString &root)
{
    QStringList names;
    for (const QString &name : Listing(root))
        if (QFileInfo(root + QLatin1Char('/') + name).isFile())
            names << name;
    return names;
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
    // Three pictures changed before the stop; nothing else did.
    QCOMPARE(error, QStringLiteral("The export was stopped by the user.\r\nFiles written before the stop: 3."));
    QCOMPARE(fx.env.filesWritten, 3);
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
    const QString error = fx.Export(page, QStringLiteral("index.asp"), o);
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("index.asp"))));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("files/part.inc"))));
    QCOMPARE(QDir(fx.Path(QStringLiteral("files"))).entryList({QStringLiteral("part_pic*")}, QDir::Files).size(), 2);
    // Into an empty folder: the count is every file there (the spacer
    // image, the two dependency files and the two pictures).
    const QStringList written = FilesOnly(fx.dir.path());
    QCOMPARE(written.size(), 5);
    QCOMPARE(error, StoppedExportText(int(written.size())));

    fx.env.stopRequested = nullptr;
    QCOMPARE(fx.Export(page, QStringLiteral("index.asp"), o), QString());
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("index.asp"))));
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("files/part.inc"))));
}

// The message has its entry in the English language file, with the same text.
void TestGenerateStop::stopMessageIsInTheLanguageFile()
{
    const QString builtIn = StoppedExportText(7);
    QVERIFY(builtIn.contains(QStringLiteral("7")));
    LanguageDictionary english;
    RecordingInteraction ui;
    QVERIFY(english.LoadLanguageFile(QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang"),
                                     QStringLiteral("English.lng"), ui));
    QVERIFY(!english.LanguageValue(QStringLiteral("GLOBAL"), QStringLiteral("0313"), QString()).isEmpty());
    SetActiveLanguage(&english);
    const QString fromFile = StoppedExportText(7);
    SetActiveLanguage(nullptr);
    QCOMPARE(fromFile, builtIn);
}

namespace {

const QString kQuoted = QStringLiteral("it's");

// A page with objects before and after a picture, whose names `kind` spoils.
void BuildRefusedPage(clsPage &page, const QString &kind, ExportOptions &o, const ExportFixture &fx)
{
    AddObject(page, kTypeRect, QStringLiteral("r"), 0, 0, 10, 10);
    o.otherDir = QStringLiteral("files");
    o.css = true;
    o.js = true;
    if (kind == QLatin1String("picture") || kind == QLatin1String("xml")) {
        AddPicture(page, QStringLiteral("pic"), 20, 0, 30, 20).Picture()->sExportName = kQuoted;
    } else if (kind == QLatin1String("background")) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        clsSpecPicture *bg = page.oPicBackGround.Picture();
        bg->setHDC(std::make_unique<Surface>(image));
        bg->lWidth = bg->lHeight = 8;
        bg->sExportName = kQuoted;
    } else if (kind == QLatin1String("imported picture")) {
        auto inner = std::make_shared<clsPage>();
        AddPicture(*inner, QStringLiteral("pic"), 0, 0, 30, 20).Picture()->sExportName = kQuoted;
        AddImport(page, QStringLiteral("part"), 0, 40, inner);
    } else if (kind == QLatin1String("included page")) {
        auto inner = std::make_shared<clsPage>();
        inner->oExport->sExportedIncludeFile = QStringLiteral("/elsewhere/") + kQuoted + QStringLiteral(".inc");
        AddImport(page, QStringLiteral("part"), 0, 40, inner);
        o.dynamic = true;
    } else if (kind == QLatin1String("regenerated page")) {
        // The included page's own name is fine; what it includes is not,
        // and neither is its picture.
        auto deepest = std::make_shared<clsPage>();
        deepest->oExport->sExportedIncludeFile = fx.Path(QStringLiteral("files/") + kQuoted + QStringLiteral(".inc"));
        auto inner = std::make_shared<clsPage>();
        inner->oExport->sExportedIncludeFile = fx.Path(QStringLiteral("files/part.inc"));
        AddPicture(*inner, QStringLiteral("pic"), 0, 0, 30, 20);
        AddImport(*inner, QStringLiteral("deep"), 0, 40, deepest);
        AddImport(page, QStringLiteral("part"), 0, 40, inner);
        o.dynamic = true;
        o.regenerate = true;
    }
    AddObject(page, kTypeRect, QStringLiteral("last"), 0, 90, 10, 10);
}

} // namespace

void TestGenerateStop::refusedNameWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("page");
    QTest::newRow("picture export name") << "picture" << "index.htm";
    QTest::newRow("picture export name, XML") << "xml" << "index.xml";
    QTest::newRow("background export name") << "background" << "index.htm";
    QTest::newRow("picture of an imported page") << "imported picture" << "index.htm";
    QTest::newRow("stored include file of an imported page") << "included page" << "index.asp";
    QTest::newRow("include file inside a regenerated page") << "regenerated page" << "index.asp";
}

void TestGenerateStop::refusedNameWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, page);
    ExportFixture fx;
    clsPage p;
    ExportOptions o;
    BuildRefusedPage(p, kind, o, fx);
    const QString error = fx.Export(p, page, o);
    QVERIFY2(error.contains(QStringLiteral("The name '%1").arg(kQuoted)) &&
                 error.contains(QStringLiteral("cannot be used for an exported file")),
             qPrintable(error));
    // Refused before the first file and folder: no spacer image, style sheet
    // or script, no question asked.
    QCOMPARE(Listing(fx.dir.path()), QStringList());
    QCOMPARE(fx.env.filesWritten, 0);
    QVERIFY(fx.ui.questions.isEmpty());
}

QTEST_MAIN(TestGenerateStop)
#include "tst_generate_stop.moc"
