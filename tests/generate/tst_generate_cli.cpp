// qob export: the page's saved settings, the options that override them,
// the answers to the questions of dynamic pages, failures.
#include "ExportFixture.h"
#include "../cli/QobTool.h"
#include "project/ProjectWriter.h"

#include <QTest>

using namespace qob;
using namespace qobtest;

// Each test runs the export command through RunQob against the project files that initTestCase
// saves into m_dir. It then checks the exit code, the error text and the files that were written.
// Every output goes into its own subfolder ("a" to "d"), so the tests do not see each other's
// files even though they share one temporary folder.
class TestGenerateCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the main project saved by initTestCase. Every export test names it as its input, so
    // those tests depend on initTestCase having saved it first.
    QString m_main;

    // Joins the temporary folder and a relative name with '/', so "a/index.htm" gives
    // "<tmp>/a/index.htm". Folders in the name are not created here; the export has to create
    // them.
    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test of this class, instead of letting each one
        // fail for want of the tool.
        if (qEnvironmentVariableIsEmpty("QOB_QOB_TOOL"))
            QSKIP("QOB_QOB_TOOL is not set (run through ctest)");
        RecordingInteraction ui;
        clsPage part;
        // The imported page's only object is an HTML block whose text "<i>part</i>" later shows
        // that the import was written, either inline in the page or into its own include file.
        AddObject(part, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10).HTML()->sText = QStringLiteral("<i>part</i>");
        // An empty string from SaveProjectFile means it succeeded. part.qob has to be on disk
        // before main.qob names it by absolute path.
        QCOMPARE(SaveProjectFile(Path(QStringLiteral("part.qob")), part, false, ui), QString());

        clsPage page;
        page.sPageTitle = QStringLiteral("Main");
        // The label is 60 wide, so its text has to wrap. savedSettings checks that wrapping in the
        // exported HTML.
        clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 10, 10, 60, 40);
        lab.Label()->sText = QStringLiteral("A label wide enough to wrap twice");
        lab.Label()->sFormattedText = lab.Label()->sText;
        lab.Label()->iExportType = 0;
        AddObject(page, kTypeRect, QStringLiteral("box"), 10, 100, 50, 50);
        // The import object points at part.qob by absolute path, so the tool finds it no matter
        // which folder it runs in.
        clsObjInfo &imp = AddObject(page, kTypeQOBFile, QStringLiteral("part"), 100, 100, 10, 10);
        imp.QOBFile()->sAbsolutePath = Path(QStringLiteral("part.qob"));
        // Saved settings: external style sheet, inline script, no sorting.
        page.oExport->bCSSFile = true;
        page.oExport->bJSFile = false;
        page.oExport->bSorting = false;
        // A files folder is taken relative to the folder of OUT.
        page.oExport->sExportedOtherFilesDir = QStringLiteral("saved_files");
        m_main = Path(QStringLiteral("main.qob"));
        QCOMPARE(SaveProjectFile(m_main, page, false, ui), QString());
    }

    void savedSettings()
    {
        // No options are given, so only the settings saved in main.qob apply. The folder "a" does
        // not exist yet.
        const QobResult r = RunQob({QStringLiteral("export"), m_main, Path(QStringLiteral("a/index.htm"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString html = ReadAnsi(Path(QStringLiteral("a/index.htm")));
        // The saved files folder "saved_files" is taken relative to the folder of OUT. The link is
        // therefore relative, and the style sheet lands in a/saved_files.
        QVERIFY(html.contains(QStringLiteral("<link rel='stylesheet' href=\"saved_files/index.css\"></link>")));
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("a/saved_files/index.css"))));
        // bJSFile is false in the saved settings, so the script functions are written into the
        // page itself.
        QVERIFY(html.contains(QStringLiteral("function getLayer")));
        QVERIFY(html.contains(QStringLiteral("<i>part</i>")));
        // The complex label is laid out with real fonts: several lines.
        const qsizetype at = html.indexOf(QStringLiteral("id='lqoblab'"));
        // The slice runs from the label's id up to the first "</div>" after it, which holds only
        // the label's own text.
        const QString label = html.mid(at, html.indexOf(QStringLiteral("</div>"), at) - at);
        QVERIFY2(label.count(QStringLiteral("<br>")) >= 2 && label.contains(QStringLiteral("&nbsp;")), qPrintable(label));
    }

    void optionsOverride()
    {
        // --files-dir is given as an absolute path, while --inline-css and --js-file reverse the
        // two saved choices.
        const QobResult r = RunQob({QStringLiteral("export"), m_main, Path(QStringLiteral("b/index.htm")),
                                 QStringLiteral("--files-dir"), Path(QStringLiteral("b/f")), QStringLiteral("--inline-css"),
                                 QStringLiteral("--js-file")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString html = ReadAnsi(Path(QStringLiteral("b/index.htm")));
        QVERIFY(html.contains(QStringLiteral("<style type='text/css'>")));
        // The script's src is made relative to the page's folder even though --files-dir was
        // absolute, so "b/f" becomes "f/qob.js".
        QVERIFY(html.contains(QStringLiteral("<SCRIPT LANGUAGE=javascript src='f/qob.js'></SCRIPT>")));
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("b/f/qob.js"))));
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("b/f/blank.gif"))));
    }

    void dynamicQuestions()
    {
        const QStringList args = {QStringLiteral("export"), m_main, Path(QStringLiteral("c/index.php")),
                                  QStringLiteral("--dynamic"), QStringLiteral("--page-type"), QStringLiteral("php"),
                                  QStringLiteral("--files-dir"), Path(QStringLiteral("c/inc"))};
        QobResult r = RunQob(args);
        // Without --yes the question about the never-exported import is answered no. The tool then
        // exits with 1 and reports both the question and the stop.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("The object 'part' has never been generated before.")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("(80040001) Generation will now stop.")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("c/index.php"))));

        // The same arguments plus --yes answer the question yes, so the import is written into
        // inc/part.inc.
        r = RunQob(args + QStringList{QStringLiteral("--yes")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The include path is relative to the page's folder, and each line of the directive ends
        // in CRLF.
        QVERIFY(ReadAnsi(Path(QStringLiteral("c/index.php"))).contains(QStringLiteral("<?php\r\ninclude(\"inc/part.inc\");\r\n?>\r\n")));
        QVERIFY(ReadAnsi(Path(QStringLiteral("c/inc/part.inc"))).contains(QStringLiteral("<i>part</i>")));
    }

    void xmlByExtension()
    {
        // The upper-case ".XML" extension alone selects XML output, in which the import is written
        // as an <import> element.
        const QobResult r = RunQob({QStringLiteral("export"), m_main, Path(QStringLiteral("d/page.XML"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(ReadAnsi(Path(QStringLiteral("d/page.XML"))).contains(QStringLiteral("<import  id=\"part\"")));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Code 1 stands for a failure while exporting and 2 for a usage error. The empty message
        // matches any error text, because contains("") is true for every string.
        QTest::newRow("missing input") << QStringList{"export", "/nonexistent/x.qob", "/tmp/x.htm"} << 1 << "";
        // a.qob does not exist, yet these rows expect 2 and not 1, so argument errors are reported
        // before any input is read.
        QTest::newRow("unknown option") << QStringList{"export", "a.qob", "b.htm", "--fast"} << 2 << "usage:";
        QTest::newRow("bad page type") << QStringList{"export", "a.qob", "b.htm", "--page-type", "pl"} << 2 << "usage:";
        QTest::newRow("missing value") << QStringList{"export", "a.qob", "b.htm", "--files-dir"} << 2 << "usage:";
        QTest::newRow("one file") << QStringList{"export", "a.qob"} << 2 << "usage:";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QobResult r = RunQob(args);
        QCOMPARE(r.code, code);
        // Checking for some error text is the only real check for the "missing input" row, whose
        // message column is empty.
        QVERIFY(!r.err.trimmed().isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void unwritableDestination()
    {
        // A plain file named "blocker" makes blocker/x impossible to create as a folder. That is
        // how the destination folder failure is reached.
        QFile blocker(Path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QobResult r = RunQob({QStringLiteral("export"), m_main, Path(QStringLiteral("blocker/x/index.htm"))});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("(80040064) Cannot Create Destination Directory.")), qPrintable(r.err));
    }
};

QTEST_MAIN(TestGenerateCli)
#include "tst_generate_cli.moc"
