// qob export with project files received from someone else: every file the
// tool writes lies in OUT's folder or below it, whatever the stored export
// settings say; names that would break the page are refused; standard error
// carries the tool's own messages only.
#include "../generate/ExportFixture.h"
#include "../project/ProjectFixtures.h"
#include "QobTool.h"
#include "project/ProjectWriter.h"

#include <QDirIterator>
#include <QMap>
#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

// Every file below `root` with its content.
QMap<QString, QByteArray> Snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// The files created or changed between two snapshots that do not lie in
// `folder` or below it.
QStringList WrittenOutside(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after,
                           const QString &folder)
{
    QStringList outside;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.key().startsWith(folder + QLatin1Char('/')))
            continue;
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            outside << it.key();
    }
    return outside;
}

} // namespace

class TestCliExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_case = 0;
    // The folder of the current case: the project files, "out" (OUT's
    // folder) and "victim", a folder with a file that must stay as it is.
    QString m_root;

    QString Path(const QString &name) const { return m_root + QLatin1Char('/') + name; }
    QString Out() const { return Path(QStringLiteral("out/index.htm")); }
    QString Victim(const QString &name = QString()) const
    {
        return Path(QStringLiteral("victim")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    // A page with a label, so that an export writes a style sheet.
    static void FillPage(clsPage &page)
    {
        clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 10, 10, 80, 20);
        lab.Label()->sText = QStringLiteral("Hello");
        lab.Label()->sFormattedText = lab.Label()->sText;
        lab.Label()->iExportType = 1;
        page.oExport->bSorting = false;
    }

    QString Save(const QString &name, const clsPage &page)
    {
        RecordingInteraction ui;
        const QString path = Path(name);
        const QString error = SaveProjectFile(path, page, false, ui);
        return error.isEmpty() ? path : QStringLiteral("<save failed: %1>").arg(error);
    }

    // A page importing part.qob, whose own settings store `includeName`;
    // with a picture exported as `pictureName` when that is given.
    QString SaveImportingProject(const QString &partFile, const QString &includeName,
                                 const QString &pictureName = QString())
    {
        clsPage part;
        AddObject(part, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10).HTML()->sText = QStringLiteral("<i>part</i>");
        part.oExport->sExportedIncludeFile = includeName;
        const QString partPath = Save(partFile, part);
        clsPage page;
        FillPage(page);
        page.oExport->bDyn = true;
        page.oExport->sExportedOtherFilesDir = QStringLiteral("files");
        AddObject(page, kTypeQOBFile, QStringLiteral("partobj"), 5, 5, 10, 10).QOBFile()->sAbsolutePath = partPath;
        if (!pictureName.isEmpty())
            AddObject(page, kTypePicture, QStringLiteral("pic"), 40, 5, 20, 20).Picture()->sExportName = pictureName;
        return Save(QStringLiteral("main.qob"), page);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(qEnvironmentVariable("QOB_QOB_TOOL")).isExecutable());
    }

    void init()
    {
        m_root = m_dir.filePath(QStringLiteral("case%1").arg(++m_case));
        QVERIFY(QDir().mkpath(Victim()));
        QVERIFY(WriteFile(Victim(QStringLiteral("keep.txt")), "precious"));
    }

    // The stored files folder is taken in OUT's folder; one that is absolute
    // or leads out of it is refused before anything is written.
    void storedFilesFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("styleSheet"); // where index.css lands; "" when refused
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << "" << "out/index.css" << "";
        QTest::newRow("relative") << "files" << "out/files/index.css" << "";
        QTest::newRow("detour inside") << "sub/../files" << "out/files/index.css" << "";
        QTest::newRow("Windows relative") << "parts\\files" << "out/parts/files/index.css" << "";
        const QString outside = QStringLiteral("is absolute or leads out of the folder of");
        QTest::newRow("absolute") << "%VICTIM%" << "" << outside;
        QTest::newRow("climbing") << "../victim" << "" << outside;
        QTest::newRow("climbing after a detour") << "files/../../victim" << "" << outside;
        QTest::newRow("Windows climbing") << "..\\..\\victim" << "" << outside;
        QTest::newRow("drive") << "C:\\site\\files" << "" << outside;
        QTest::newRow("network share") << "\\\\server\\share" << "" << outside;
        QTest::newRow("quote") << "it's" << "" << "The name 'it's/' cannot be used for an exported file.";
        QTest::newRow("line break") << "a\nb" << "" << "The name 'a?b/' cannot be used for an exported file.";
    }
    void storedFilesFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, styleSheet);
        QFETCH(QString, message);
        clsPage page;
        FillPage(page);
        page.oExport->sExportedOtherFilesDir = QString(stored).replace(QStringLiteral("%VICTIM%"), Victim());
        const QString project = Save(QStringLiteral("main.qob"), page);

        const auto before = Snapshot(m_root);
        const QobResult r = RunQob({QStringLiteral("export"), project, Out()});
        const auto after = Snapshot(m_root);
        QCOMPARE(WrittenOutside(before, after, Path(QStringLiteral("out"))), QStringList());
        if (styleSheet.isEmpty()) {
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
            // Refused before anything is written.
            QCOMPARE(after, before);
        } else {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(QFileInfo::exists(Path(styleSheet)));
            QVERIFY(QFileInfo::exists(Out()));
        }
    }

    // --files-dir names the folder, wherever it is: the user's own choice.
    void filesDirOptionOverridesTheStoredFolder()
    {
        clsPage page;
        FillPage(page);
        page.oExport->sExportedOtherFilesDir = QStringLiteral("../../x");
        const QString project = Save(QStringLiteral("main.qob"), page);
        const QobResult r = RunQob({QStringLiteral("export"), project, Out(), QStringLiteral("--files-dir"),
                                 Path(QStringLiteral("shared"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("shared/index.css"))));
        QVERIFY(ReadAnsi(Out()).contains(QStringLiteral("href=\"../shared/index.css\"")));
    }

    // An included page is written to OUT, never to the stored included file name.
    void includedPageGoesToOut_data()
    {
        QTest::addColumn<bool>("storedIncluded");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("stored included-page mode") << true << QStringList();
        QTest::newRow("--dynamic --included") << false << QStringList{"--dynamic", "--included"};
    }
    void includedPageGoesToOut()
    {
        QFETCH(bool, storedIncluded);
        QFETCH(QStringList, options);
        clsPage page;
        FillPage(page);
        AddObject(page, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10).HTML()->sText = QStringLiteral("<i>inc</i>");
        page.oExport->bDyn = storedIncluded;
        page.oExport->bDynMainPage = !storedIncluded;
        page.oExport->sExportedIncludeFile = Victim(QStringLiteral("keep.txt"));
        const QString project = Save(QStringLiteral("main.qob"), page);

        const auto before = Snapshot(m_root);
        const QobResult r = RunQob(QStringList{QStringLiteral("export"), project, Out()} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(WrittenOutside(before, Snapshot(m_root), Path(QStringLiteral("out"))), QStringList());
        const QString written = ReadAnsi(Out());
        QVERIFY2(written.contains(QStringLiteral("<i>inc</i>")) && !written.contains(QStringLiteral("<html>")),
                 qPrintable(written));
        QCOMPARE(ReadFile(Victim(QStringLiteral("keep.txt"))), QByteArray("precious"));
    }

    // An imported page's stored include name gives only its file name; the
    // question about the new place is answered No unless --yes.
    void importedIncludeNameGivesItsFileNameOnly()
    {
        const QString project =
            SaveImportingProject(QStringLiteral("part.qob"), Victim(QStringLiteral(".bashrc")));
        const QStringList args = {QStringLiteral("export"), project, Out()};

        auto before = Snapshot(m_root);
        QobResult r = RunQob(args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("question: The export name of object 'partobj' was changed from '%1' "
                                               "to '%2'.\r\nContinue? -> No")
                                    .arg(Victim(QStringLiteral(".bashrc")), Path(QStringLiteral("out/files/.bashrc")))),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("(80040001) Generation will now stop.")), qPrintable(r.err));
        QCOMPARE(WrittenOutside(before, Snapshot(m_root), Path(QStringLiteral("out"))), QStringList());
        QVERIFY(!QFileInfo::exists(Out()));

        before = Snapshot(m_root);
        r = RunQob(args + QStringList{QStringLiteral("--yes")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(WrittenOutside(before, Snapshot(m_root), Path(QStringLiteral("out"))), QStringList());
        QVERIFY(!QFileInfo::exists(Victim(QStringLiteral(".bashrc"))));
        QVERIFY(ReadAnsi(Path(QStringLiteral("out/files/.bashrc"))).contains(QStringLiteral("<i>part</i>")));
        QVERIFY(ReadAnsi(Out()).contains(QStringLiteral("<!-- #INCLUDE FILE=\"files/.bashrc\" -->")));
    }

    // Names that would end an attribute or an include line early are refused
    // before anything is written (no spacer image, style sheet or script):
    // OUT's own name, an imported page's stored include name, the name
    // proposed from an imported file's name, a picture's export name.
    void unsafeNamesRefused_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("partFile");
        QTest::addColumn<QString>("includeName");
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("OUT with a quote") << "out/in\"dex.htm" << "part.qob" << "" << "" << "in\"dex.htm";
        QTest::newRow("stored include name") << "out/index.htm" << "part.qob" << "/x/a<b>.inc" << "" << "a<b>.inc";
        QTest::newRow("climbing include name") << "out/index.htm" << "part.qob" << "../.." << "" << "..";
        QTest::newRow("imported file name") << "out/index.htm" << "it's.qob" << "" << "" << "it's.inc";
        QTest::newRow("picture export name") << "out/index.htm" << "part.qob" << "/x/part.inc" << "pic\"ture"
                                             << "pic\"ture";
    }
    void unsafeNamesRefused()
    {
        QFETCH(QString, out);
        QFETCH(QString, partFile);
        QFETCH(QString, includeName);
        QFETCH(QString, pictureName);
        QFETCH(QString, shown);
        const QString project = SaveImportingProject(partFile, includeName, pictureName);
        const auto before = Snapshot(m_root);
        const QobResult r = RunQob({QStringLiteral("export"), project, Path(out), QStringLiteral("--yes")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("(80040001) The name '%1' cannot be used for an exported file.").arg(shown)),
                 qPrintable(r.err));
        // No question was asked about a name that cannot be taken.
        QVERIFY2(!r.err.contains(QStringLiteral("question:")), qPrintable(r.err));
        QCOMPARE(Snapshot(m_root), before);
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("out"))));
    }

    // Run as root without XDG_RUNTIME_DIR (and with no runtime folder made
    // yet), the tool prints nothing but its own messages.
    void onlyItsOwnMessages()
    {
        clsPage page;
        FillPage(page);
        const QString project = Save(QStringLiteral("main.qob"), page);
        QVERIFY(QDir().mkpath(Path(QStringLiteral("tmp"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), Path(QStringLiteral("tmp")));
        const QobResult r = RunQob({QStringLiteral("export"), project, Out()}, environment);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(RunQob({QStringLiteral("dump"), project}, environment).err, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cli_export.moc"
