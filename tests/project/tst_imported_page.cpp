// Imported page files: finding the file, reading it nested in the host's
// read, refusing loops, the stored relative path and the object's size.
#include "ProjectFixtures.h"
#include "TestSupport.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"
#include "project/ImportedPage.h"
#include "project/ProjectPaths.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "project/ProjectWriter.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace qob;
using namespace qobtest;

namespace {

QString Err0011(const QString &id, const QString &why = QString())
{
    return QStringLiteral("Error loading object '%1'.\r\n%2.").arg(id, why);
}

// A page file with one object of type 9 per entry: {id, absolute, relative}.
QByteArray Host(const QList<QStringList> &imports, const QByteArray &rects = QByteArray(), int rectCount = 0)
{
    Bytes b = PageHeader("01.06.090");
    b.Long(qint32(imports.size()) + rectCount);
    for (const QStringList &i : imports) {
        Common(b, "01.06.090", 9, i[0].toLatin1().constData(), 100, 200, 0, 0);
        b.Text(i[1].toLatin1()).Text(i[2].toLatin1());
    }
    b.Raw(rects);
    return b.bytes();
}

QByteArray RectRecord(const char *id, qint32 l, qint32 t, qint32 r, qint32 bottom)
{
    Bytes b;
    Common(b, "01.06.090", 3, id, l, t, r, bottom);
    b.Long(1).Long(0).Bool(false).Long(0);
    return b.bytes();
}

} // namespace

class TestImportedPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TempFolder> m_temp;
    RecordingInteraction m_ui;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    QString Read(const QString &path, clsPage &page)
    {
        return LoadProjectFile(path, page, m_ui, *m_temp);
    }

    // A project file with two rectangles at (30, 40)-(50, 45) and (35, 20)-(90, 44).
    void WriteImported(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        const QByteArray rects = RectRecord("RectA", 30, 40, 50, 45) + RectRecord("RectB", 35, 20, 90, 44);
        QVERIFY(WriteFile(path, PageHeader("01.06.090", "Imported").Long(2).Raw(rects).bytes()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_temp = std::make_unique<TempFolder>(m_dir.filePath(QStringLiteral("temp")));
        QVERIFY(m_temp->CreateTempFolder());
    }
    void init() { m_ui = RecordingInteraction(); }

    // The relative path is tried first from the host's folder, in either
    // separator, then the absolute path; the object is measured and locked.
    void findsTheImportedFile_data()
    {
        QTest::addColumn<QString>("absolute");
        QTest::addColumn<QString>("relative");
        QTest::newRow("relative written on windows") << "C:\\gone\\head.qob" << "..\\parts\\head.qob";
        QTest::newRow("relative written here") << "/gone/head.qob" << "../parts/head.qob";
        QTest::newRow("stale relative, absolute found") << "@/parts/head.qob" << "..\\nowhere\\head.qob";
        QTest::newRow("no relative") << "@/parts/head.qob" << "";
        QTest::newRow("drive path, absolute found") << "@/parts/head.qob" << "D:\\parts\\head.qob";
    }
    void findsTheImportedFile()
    {
        QFETCH(QString, absolute);
        QFETCH(QString, relative);
        absolute.replace(QLatin1Char('@'), m_dir.path());
        const QString imported = Path(QStringLiteral("parts/head.qob"));
        WriteImported(imported);
        const QString host = Path(QStringLiteral("pages/host.qob"));
        QDir().mkpath(Path(QStringLiteral("pages")));
        QVERIFY(WriteFile(host, Host({{QStringLiteral("QOBFile1"), absolute, relative}})));

        clsPage page;
        QCOMPARE(Read(host, page), QString());
        QVERIFY(m_ui.errors.isEmpty());
        const clsObjInfo &o = *page.CollObjects[0];
        const clsSpecQOBFile &s = *o.QOBFile();
        QCOMPARE(QFileInfo(s.sAbsolutePath).canonicalFilePath(), QFileInfo(imported).canonicalFilePath());
        QCOMPARE(s.sRelativePath, relative);
        QCOMPARE(s.oPage->sPageTitle, QStringLiteral("Imported"));
        QCOMPARE(s.oPage->CollObjects.size(), size_t(2));
        QCOMPARE(s.lMinX, 30);
        QCOMPARE(s.lMinY, 20);
        QCOMPARE(o.lLeft, 100);
        QCOMPARE(o.lTop, 200);
        QCOMPARE(o.lRight, 160);
        QCOMPARE(o.lBottom, 225);
        QVERIFY(!o.bMove && !o.bResizeX && !o.bResizeY);
    }

    // The host stores the path relative to itself, so moving both files
    // together keeps the import working.
    void storedRelativePathSurvivesAMove()
    {
        const QString imported = Path(QStringLiteral("site/parts/head.qob"));
        WriteImported(imported);
        clsPage page;
        auto o = std::make_unique<clsObjInfo>();
        o->CreateType(kTypeQOBFile);
        o->sId = QStringLiteral("QOBFile1");
        o->QOBFile()->sAbsolutePath = imported;
        page.CollObjects.push_back(std::move(o));
        const QString host = Path(QStringLiteral("site/pages/host.qob"));
        QDir().mkpath(Path(QStringLiteral("site/pages")));
        QCOMPARE(SaveProjectFile(host, page, false, m_ui), QString());
        QVERIFY(ReadFile(host).contains(QByteArray("\x11\0\0\0../parts/head.qob", 21)));

        QVERIFY(QDir().rename(Path(QStringLiteral("site")), Path(QStringLiteral("moved"))));
        clsPage back;
        QCOMPARE(Read(Path(QStringLiteral("moved/pages/host.qob")), back), QString());
        QVERIFY(m_ui.errors.isEmpty());
        const clsSpecQOBFile &s = *back.CollObjects[0]->QOBFile();
        QCOMPARE(s.oPage->CollObjects.size(), size_t(2));
        QVERIFY(s.sAbsolutePath.contains(QStringLiteral("/moved/")));
        QCOMPARE(StoredRelativePath(s.sAbsolutePath, Path(QStringLiteral("moved/pages/host.qob"))),
                 QStringLiteral("../parts/head.qob"));
        QVERIFY(QDir().rename(Path(QStringLiteral("moved")), Path(QStringLiteral("site"))));
    }

    // A page that imports itself, or the same file twice: message 0005 for
    // the second read, then 0011, and the host still opens.
    void loopsAndRepeatsAreRefused()
    {
        const QString self = Path(QStringLiteral("self.qob"));
        QVERIFY(WriteFile(self, Host({{QStringLiteral("QOBFile1"), self, QStringLiteral("self.qob")}})));
        clsPage page;
        QCOMPARE(Read(self, page), QString());
        QCOMPARE(m_ui.errors, (QStringList{QStringLiteral("The file '%1' is already open.").arg(self),
                                           Err0011(QStringLiteral("QOBFile1"))}));
        const clsObjInfo &o = *page.CollObjects[0];
        QVERIFY(o.QOBFile()->oPage->CollObjects.empty());

        // The second object names the same file in another spelling.
        m_ui = RecordingInteraction();
        const QString imported = Path(QStringLiteral("twice/head.qob"));
        WriteImported(imported);
        const QString host = Path(QStringLiteral("twice.qob"));
        QVERIFY(WriteFile(host, Host({{QStringLiteral("QOBFile1"), imported, QString()},
                                      {QStringLiteral("QOBFile2"), Path(QStringLiteral("twice/../twice/head.qob")),
                                       QString()}},
                                     RectRecord("Rect1", 0, 0, 5, 5), 1)));
        clsPage twice;
        QCOMPARE(Read(host, twice), QString());
        QCOMPARE(twice.CollObjects.size(), size_t(3));
        QCOMPARE(twice.CollObjects[0]->QOBFile()->oPage->CollObjects.size(), size_t(2));
        QCOMPARE(m_ui.errors.size(), 2);
        QVERIFY(m_ui.errors[0].startsWith(QStringLiteral("The file '")));
        QVERIFY(m_ui.errors[0].endsWith(QStringLiteral("' is already open.")));
        QCOMPARE(m_ui.errors[1], Err0011(QStringLiteral("QOBFile2")));
    }

    // A chain of files each importing the next is cut off at a fixed depth.
    void importChainsAreBounded()
    {
        const int files = kMaxFileNesting + 4;
        for (int i = 0; i < files; ++i) {
            const QString next = Path(QStringLiteral("chain%1.qob").arg(i + 1));
            QVERIFY(WriteFile(Path(QStringLiteral("chain%1.qob").arg(i)),
                              Host({{QStringLiteral("Q%1").arg(i), next, QString()}})));
        }
        WriteImported(Path(QStringLiteral("chain%1.qob").arg(files)));
        clsPage page;
        QCOMPARE(Read(Path(QStringLiteral("chain0.qob")), page), QString());
        QVERIFY(m_ui.errors.contains(QStringLiteral("Imported page files nested too deeply.")));
    }

    // A broken imported file: its own error, then 0011; the host opens.
    void unreadableImportIsReported()
    {
        const QString bad = Path(QStringLiteral("bad.qob"));
        QVERIFY(WriteFile(bad, QByteArray("PLOVA HTML Editor") + Bytes().Text("9.9").bytes()));
        const QString host = Path(QStringLiteral("hostbad.qob"));
        QVERIFY(WriteFile(host, Host({{QStringLiteral("QOBFile1"), bad, QString()}})));
        clsPage page;
        QCOMPARE(Read(host, page), QString());
        QCOMPARE(m_ui.errors, (QStringList{QStringLiteral("Version of file '%1' unknown!").arg(bad),
                                           Err0011(QStringLiteral("QOBFile1"))}));
        // The failed nested read left the host's version on top: the rest of
        // the host reads in its own layout.
        QCOMPARE(page.sPrefix, QStringLiteral("pfx"));
    }

    void measureAndReposition()
    {
        clsObjInfo o;
        o.CreateType(kTypeQOBFile);
        o.lLeft = 7;
        o.lTop = 9;
        MeasureImportedPage(o);
        QCOMPARE(QList<int>({o.lLeft, o.lTop, o.lRight, o.lBottom}), QList<int>({7, 9, 17, 19}));
        QCOMPARE(o.QOBFile()->lMinX, 0);
        RepositionImportedPage(o);
        QCOMPARE(QList<int>({o.lLeft, o.lTop, o.lRight, o.lBottom}), QList<int>({0, 0, 10, 10}));

        const QString imported = Path(QStringLiteral("measure/head.qob"));
        WriteImported(imported);
        o.QOBFile()->sAbsolutePath = imported;
        o.lLeft = 500;
        o.lTop = 600;
        QVERIFY(LoadImportedPage(o, QString(), m_ui, *m_temp));
        QCOMPARE(QList<int>({o.lLeft, o.lTop, o.lRight, o.lBottom}), QList<int>({500, 600, 560, 625}));
        RepositionImportedPage(o);
        QCOMPARE(QList<int>({o.lLeft, o.lTop, o.lRight, o.lBottom}), QList<int>({30, 20, 90, 45}));

        // Extreme coordinates from a hostile file do not overflow.
        o.lLeft = 2147483600;
        MeasureImportedPage(o);
        QCOMPARE(o.lRight, 2147483647);

        clsObjInfo rect;
        rect.CreateType(kTypeRect);
        rect.lLeft = 3;
        RepositionImportedPage(rect);
        QCOMPARE(rect.lLeft, 3);
    }

    // A folder or a pipe where the imported file should be is named in
    // message 0011 (which otherwise has nothing to say about a file that is
    // not there); a pipe is never opened, so the read cannot wait on it. A
    // real file at the other stored path is still found.
    void importedPageThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fileAtAbsolutePath");
        QTest::addColumn<QString>("why");
        QTest::newRow("folder") << "folder" << false << "'%1' is a folder, not a file";
        QTest::newRow("pipe") << "pipe" << false << "'%1' is not a regular file";
        QTest::newRow("pipe, file at the absolute path") << "pipe" << true << "";
    }
    void importedPageThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fileAtAbsolutePath);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString odd = dir.filePath(QStringLiteral("odd.qob"));
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(odd));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        const QString imported = dir.filePath(QStringLiteral("real/head.qob"));
        WriteImported(imported);
        const QString host = dir.filePath(QStringLiteral("host.qob"));
        QVERIFY(WriteFile(host, Host({{QStringLiteral("QOBFile1"), fileAtAbsolutePath ? imported : odd,
                                       QStringLiteral("odd.qob")}})));
        clsPage page;
        QCOMPARE(Read(host, page), QString());
        const clsSpecQOBFile &s = *page.CollObjects[0]->QOBFile();
        if (fileAtAbsolutePath) {
            QVERIFY(m_ui.errors.isEmpty());
            QCOMPARE(s.oPage->CollObjects.size(), size_t(2));
            return;
        }
        QCOMPARE(m_ui.errors, QStringList{Err0011(QStringLiteral("QOBFile1"), why.arg(odd))});

        // Chosen in the editor, the same is shown on its own.
        m_ui = RecordingInteraction();
        clsObjInfo o;
        o.CreateType(kTypeQOBFile);
        o.QOBFile()->sAbsolutePath = odd;
        QVERIFY(!LoadImportedPage(o, QString(), m_ui, *m_temp));
        QCOMPARE(m_ui.errors, QStringList{why.arg(odd) + u'.'});
        // Read directly, the pipe is refused as not found, not waited on.
        clsPage direct;
        QCOMPARE(Read(odd, direct), QStringLiteral("File '%1' not found.").arg(odd));
    }

    void nothingToLoadFailsSilently()
    {
        clsObjInfo o;
        o.CreateType(kTypeQOBFile);
        QVERIFY(!LoadImportedPage(o, QString(), m_ui, *m_temp));
        o.QOBFile()->sAbsolutePath = Path(QStringLiteral("absent.qob"));
        QVERIFY(!LoadImportedPage(o, Path(QStringLiteral("host.qob")), m_ui, *m_temp));
        QVERIFY(m_ui.errors.isEmpty());
        QVERIFY(o.bMove);
    }
};

QTEST_GUILESS_MAIN(TestImportedPage)
#include "tst_imported_page.moc"
