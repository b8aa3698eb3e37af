// Dynamic pages: include directives, dependency files, the questions about
// included file names, regeneration of imported pages.
#include "ExportFixture.h"
#include "generate/modGenHTM.h"
#include "services/QobError.h"

#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

// index page with one imported page file "part" (from /src/part.qob) that
// holds a labelled HTML block.
struct DynamicSite {
    // The page that is exported; it imports part.
    clsPage page;
    // Held by shared pointer so that the import object and the tests refer to the same page. The
    // tests read the export settings the export writes back into this page.
    std::shared_ptr<clsPage> part = std::make_shared<clsPage>();

    DynamicSite()
    {
        // The HTML block has id "h" and is written as the element with id "lqobh". The included
        // file must start with it.
        clsObjInfo &h = AddObject(*part, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10);
        h.HTML()->sText = QStringLiteral("<i>part</i>");
        // The label supplies a style class. That class ends up in part.dep and not in index.dep.
        clsObjInfo &lab = AddObject(*part, kTypeLabel, QStringLiteral("lab"), 0, 20, 100, 20);
        lab.Label()->sFormattedText = QStringLiteral("x");
        // The file name in this path gives the include name that is suggested by default,
        // "part.inc", which appears in the question in aspMainPageWithImportedPage.
        AddImport(page, QStringLiteral("partobj"), 5, 5, part).QOBFile()->sAbsolutePath = QStringLiteral("/src/part.qob");
    }
};

// Options for a dynamic export that regenerates imported pages into the folder "files". Page type
// 0 is ASP, 1 PHP, 2 CFM and 3 JSP, as in the rows of includeDirectives.
ExportOptions Dynamic(int pageType = 0)
{
    ExportOptions o;
    o.dynamic = true;
    o.regenerate = true;
    o.otherDir = QStringLiteral("files");
    o.pageType = pageType;
    return o;
}

} // namespace

class TestGenerateDynamic : public QObject {
    Q_OBJECT

private slots:
    void includeDirectives_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("asp") << 0 << "<!-- #INCLUDE FILE=\"a/b.inc\" -->\r\n";
        QTest::newRow("php") << 1 << "<?php\r\ninclude(\"a/b.inc\");\r\n?>\r\n";
        QTest::newRow("cfm") << 2 << "<CFINCLUDE TEMPLATE=\"a/b.inc\">\r\n";
        QTest::newRow("jsp") << 3 << "<%@ include file=\"a/b.inc\" %>\r\n";
        // Any page type outside 0 to 3 gives no directive at all, not an error.
        QTest::newRow("other") << 4 << "";
    }
    void includeDirectives()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(IncludeDirective(type, QStringLiteral("a/b.inc")), text);
    }

    // What the server would read as code in a name is escaped; a name that
    // would end the directive is refused.
    void includeDirectiveNames()
    {
        // PHP reads "$" inside a double-quoted string as a variable, so it gets a backslash.
        // ColdFusion reads "#", so each one is doubled. The ASP directive needs neither, so
        // "$#.inc" passes through unchanged.
        QCOMPARE(IncludeDirective(1, QStringLiteral("a/${x}.inc")), QStringLiteral("<?php\r\ninclude(\"a/\\${x}.inc\");\r\n?>\r\n"));
        QCOMPARE(IncludeDirective(2, QStringLiteral("#now()#.inc")), QStringLiteral("<CFINCLUDE TEMPLATE=\"##now()##.inc\">\r\n"));
        QCOMPARE(IncludeDirective(0, QStringLiteral("$#.inc")), QStringLiteral("<!-- #INCLUDE FILE=\"$#.inc\" -->\r\n"));
        // Each of these names holds a quote, a line break or "%>", any of which could end the
        // directive early. Every one of them must throw QobError.
        for (const QString &name : {QStringLiteral("a\" -->"), QStringLiteral("a\r\nb"), QStringLiteral("%>"),
                                    QStringLiteral("x');")})
            QVERIFY_THROWS_EXCEPTION(QobError, IncludeDirective(3, name));
    }

    // The program's export refuses such names too, before the page is written.
    void unsafeNamesRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("otherDir");
        QTest::addColumn<QString>("includedFile");
        QTest::addColumn<QString>("importName");
        QTest::addColumn<QString>("pictureName");
        QTest::addColumn<QString>("shown");
        // The "shown" column is the name the message quotes. A line break is shown as "?", the
        // files folder with a trailing '/', and an imported page's include name by its file name
        // only.
        QTest::newRow("export name") << "in\"dex.htm" << "" << "" << "" << "" << "in\"dex.htm";
        QTest::newRow("export name with a line break") << "a\nb.htm" << "" << "" << "" << "" << "a?b.htm";
        QTest::newRow("files folder") << "index.htm" << "fi<les" << "" << "" << "" << "fi<les/";
        QTest::newRow("included page name") << "index.htm" << "" << "pa'rt.inc" << "" << "" << "pa'rt.inc";
        QTest::newRow("imported page's include name") << "index.htm" << "files" << "" << "/x/a>b.inc" << "" << "a>b.inc";
        QTest::newRow("picture export name") << "index.htm" << "" << "" << "" << "lo\"go" << "lo\"go";
    }
    void unsafeNamesRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, otherDir);
        QFETCH(QString, includedFile);
        QFETCH(QString, importName);
        QFETCH(QString, pictureName);
        QFETCH(QString, shown);
        ExportFixture fx;
        // A Yes is queued so that a refusal cannot come from a declined question. The empty
        // question list checked afterwards shows that the name is refused before anything is
        // asked.
        fx.ui.answers = {Interaction::Answer::Yes};
        DynamicSite site;
        AddPicture(site.page, QStringLiteral("pic"), 0, 0, 5, 5).Picture()->sExportName = pictureName;
        site.part->oExport->sExportedIncludeFile = importName;
        ExportOptions o = Dynamic();
        // The export is dynamic only in the rows that set an included file or an import name.
        // Setting an included file turns off mainPage, so that file is written instead of the
        // page.
        o.dynamic = !includedFile.isEmpty() || !importName.isEmpty();
        o.otherDir = otherDir;
        o.includedFile = includedFile;
        o.mainPage = includedFile.isEmpty();
        QCOMPARE(fx.Export(site.page, file, o),
                 QStringLiteral("(80040001) The name '%1' cannot be used for an exported file.\r\nNames of exported "
                                "files and folders must not contain quotes, \"<\", \">\", control characters or "
                                "line breaks.")
                     .arg(shown));
        QVERIFY(fx.ui.questions.isEmpty());
        // Neither the named file nor index.htm may exist, so the refusal has to come before any
        // file is written.
        QVERIFY(!QFileInfo::exists(fx.Path(file)));
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));
    }

    void aspMainPageWithImportedPage()
    {
        ExportFixture fx;
        fx.ui.answers = {Interaction::Answer::Yes};
        DynamicSite site;
        // The single queued Yes answers the one question about partobj.
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.htm"), Dynamic()), QString());

        const QString filesDir = fx.Path(QStringLiteral("files/"));
        // The suggested name is the absolute files folder followed by "part.inc", taken from the
        // import's path /src/part.qob.
        QCOMPARE(fx.ui.questions,
                 QStringList{QStringLiteral("The object 'partobj' has never been generated before.\r\n"
                                            "Would you like to generate it with this name?\r\n%1part.inc.")
                                 .arg(filesDir)});
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY(html.startsWith(QStringLiteral("<%@ Language=VBScript CodePage=1252 %>\r\n\r\n<html>\r\n")));
        // The head does not hold the style sheet; it includes index.dep from the files folder
        // instead.
        QVERIFY(html.contains(QStringLiteral("<title></title>\r\n<!-- #INCLUDE FILE=\"files/index.dep\" -->\r\n\r\n</head>")));
        // The page body consists only of the include directive for the regenerated imported page.
        QCOMPARE(BodyOf(html), QStringLiteral("<!-- #INCLUDE FILE=\"files/part.inc\" -->\r\n\r\n"));
        QVERIFY(!html.contains(QStringLiteral("<style")));

        // The page's own style part (without the imported label's class), then
        // the imported page's dependency file by its bare name.
        QCOMPARE(fx.Read(QStringLiteral("files/index.dep")),
                 QStringLiteral("<style type='text/css'>\r\n.verdana100FFFFFFt{\r\nfont-family:Verdana;font-size:10pt;"
                                "color:#000000;text-decoration:none;\r\n}\r\n\r\n</style>\r\n\r\n"
                                "<!-- #INCLUDE FILE=\"part.dep\" -->\r\n\r\n"));

        // The regenerated included page: its body only.
        const QString part = fx.Read(QStringLiteral("files/part.inc"));
        // The included file holds the imported page's body only, starting with two CRLF and the
        // HTML block as "lqobh".
        QVERIFY(part.startsWith(QStringLiteral("\r\n\r\n<div id='lqobh'")));
        for (const char *tag : {"<html", "<head", "<body", "</body>", "<SCRIPT"})
            QVERIFY2(!part.contains(QLatin1String(tag)), tag);
        QVERIFY(fx.Read(QStringLiteral("files/part.dep")).startsWith(QStringLiteral("<style type='text/css'>")));

        // The imported page remembers how it was written; the exported page's
        // own settings are untouched.
        const clsExport &e = *site.part->oExport;
        // The stored paths are absolute, and the folder keeps its trailing '/'.
        QCOMPARE(e.sExportedFile, filesDir + QStringLiteral("part.inc"));
        QCOMPARE(e.sExportedOtherFilesDir, filesDir);
        QVERIFY(e.bDyn && !e.bDynMainPage);
        // The include name stays empty because the page was regenerated into sExportedFile.
        QCOMPARE(e.sExportedIncludeFile, QString());
        QCOMPARE(site.page.oExport->sExportedFile, QString());
    }

    void refusedNameStopsTheExport()
    {
        ExportFixture fx;
        DynamicSite site;
        // No answer is queued, so the question about partobj is declined. The export stops with
        // this message before writing the page or the imported page's settings.
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.htm"), Dynamic()),
                 QStringLiteral("(80040001) Generation will now stop."));
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));
        QCOMPARE(site.part->oExport->sExportedFile, QString());
    }

    void knownIncludeName()
    {
        ExportFixture fx;
        DynamicSite site;
        // Already in the additional-files folder: taken without a question.
        site.part->oExport->sExportedIncludeFile = fx.Path(QStringLiteral("files/part.inc"));
        // This export writes files/index.htm and files/part.inc, which the next export in this
        // test overwrites.
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.htm"), Dynamic()), QString());
        QVERIFY(fx.ui.questions.isEmpty());

        // Elsewhere: the move into that folder is asked about.
        site.part->oExport->sExportedIncludeFile = QStringLiteral("/old/place/piece.asp");
        // The new name keeps the file name "piece.asp" but moves it into the files folder. With no
        // answer queued, that change is refused.
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.htm"), Dynamic()),
                 QStringLiteral("(80040001) Generation will now stop."));
        // last() is used because questions collects every question asked through fx.ui during this
        // test.
        QCOMPARE(fx.ui.questions.last(),
                 QStringLiteral("The export name of object 'partobj' was changed from '/old/place/piece.asp' to "
                                "'%1'.\r\nContinue?")
                     .arg(fx.Path(QStringLiteral("files/piece.asp"))));

        // The include line names the file that is written.
        fx.ui.answers = {Interaction::Answer::Yes};
        // With Yes the move is taken, and the file is written under its changed name.
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.htm"), Dynamic()), QString());
        QCOMPARE(BodyOf(fx.Read(QStringLiteral("index.htm"))),
                 QStringLiteral("<!-- #INCLUDE FILE=\"files/piece.asp\" -->\r\n\r\n"));
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("files/piece.asp"))));
        // The dependency file is named after the include file's base name, so "piece.asp" gives
        // "piece.dep".
        QVERIFY(fx.Read(QStringLiteral("files/index.dep")).endsWith(QStringLiteral("<!-- #INCLUDE FILE=\"piece.dep\" -->\r\n\r\n")));
    }

    void pageTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("body");
        QTest::newRow("php") << 1 << "\r\n<html>"
                             << "<?php\r\ninclude(\"files/part.inc\");\r\n?>\r\n\r\n";
        QTest::newRow("cfm") << 2 << "\r\n<html>" << "<CFINCLUDE TEMPLATE=\"files/part.inc\">\r\n\r\n";
        // JSP pages open with a page directive before <html>, while PHP and CFM pages open with an
        // empty line.
        QTest::newRow("jsp") << 3
                             << "<%@ page language='java' pageEncoding='windows-1256' contentType='text/html'%>\r\n\r\n<html>"
                             << "<%@ include file=\"files/part.inc\" %>\r\n\r\n";
    }
    void pageTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        QFETCH(QString, body);
        ExportFixture fx;
        fx.ui.answers = {Interaction::Answer::Yes};
        DynamicSite site;
        ExportOptions o = Dynamic(type);
        // With regeneration off, only the main page is written, but it still includes
        // files/part.inc.
        o.regenerate = false;
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.php"), o), QString());
        const QString html = fx.Read(QStringLiteral("index.php"));
        QVERIFY(html.startsWith(start));
        QCOMPARE(BodyOf(html), body);
        // Without regeneration the included file is not written.
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("files/part.inc"))));
        // Even without regeneration, the chosen page type is stored in the imported page's export
        // settings.
        QCOMPARE(site.part->oExport->iPageType, type);
    }

    // Modern server pages: the directive that sets UTF-8 where the server
    // needs one, then the HTML5 head; the imported page's objects are
    // written into the included file as modern elements, and their events
    // reach the page's script.
    void modernPageTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("include");
        QTest::newRow("asp") << 0 << "<%@ Language=VBScript CodePage=65001 %>\r\n<!DOCTYPE html>\r\n"
                             << "<!-- #INCLUDE FILE=\"files/part.inc\" -->";
        QTest::newRow("php") << 1 << "<!DOCTYPE html>\r\n" << "<?php\r\ninclude(\"files/part.inc\");\r\n?>";
        QTest::newRow("cfm") << 2 << "<!DOCTYPE html>\r\n" << "<CFINCLUDE TEMPLATE=\"files/part.inc\">";
        QTest::newRow("jsp") << 3
                             << "<%@ page language='java' pageEncoding='UTF-8' contentType='text/html; "
                                "charset=UTF-8'%>\r\n<!DOCTYPE html>\r\n"
                             << "<%@ include file=\"files/part.inc\" %>";
    }
    void modernPageTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        QFETCH(QString, include);
        ExportFixture fx;
        fx.ui.answers = {Interaction::Answer::Yes};
        DynamicSite site;
        AddPicture(*site.part, QStringLiteral("p"), 0, 50, 10, 10)
            .Picture()
            ->sEvents = QStringLiteral("onClick%1Hide%1h%2").arg(QChar(6)).arg(QChar(5));
        ExportOptions o = Dynamic(type);
        o.modern = true;
        // The language appears in the modern head as <html lang="fr">.
        o.language = QStringLiteral("fr");
        QCOMPARE(fx.Export(site.page, QStringLiteral("index.page"), o), QString());
        const QString html = fx.Read(QStringLiteral("index.page"));
        QVERIFY2(html.startsWith(start), qPrintable(html.left(300)));
        QVERIFY(html.contains(QStringLiteral("<html lang=\"fr\">")));
        QVERIFY2(html.contains(include), qPrintable(html));
        const QString part = fx.Read(QStringLiteral("files/part.inc"));
        QVERIFY2(part.contains(QStringLiteral("<div id=\"lqobh\"")) &&
                     part.contains(QStringLiteral("<div id=\"lqoblab\"")),
                 qPrintable(part));
        for (const char *tag : {"<html", "<head", "<body", "</body>", "<table", "<font"})
            QVERIFY2(!part.contains(QLatin1String(tag)), tag);
        // The script call may be written into either the page or the included file, so the two are
        // searched together.
        QVERIFY2((html + part).contains(QStringLiteral("jsShow('h',0)")), qPrintable(html + part));
    }

    void includedPageExport()
    {
        ExportFixture fx;
        DynamicSite site;
        ExportOptions o;
        o.dynamic = true;
        // The imported page itself is exported as an included page. Its body goes to includedFile
        // and no page is written under the main name.
        o.mainPage = false;
        o.includedFile = QStringLiteral("inc/part.inc");
        // The css option moves the style part into part.css, which part.dep links to.
        o.css = true;
        QCOMPARE(fx.Export(*site.part, QStringLiteral("index.htm"), o), QString());
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));
        const QString part = fx.Read(QStringLiteral("inc/part.inc"));
        QVERIFY(part.startsWith(QStringLiteral("\r\n\r\n<div id='lqobh'")));
        // Its style part travels in its dependency file, beside the main file.
        QCOMPARE(fx.Read(QStringLiteral("part.dep")), QStringLiteral("<link rel='stylesheet' href=\"part.css\"></link>\r\n"));
        QVERIFY(fx.Read(QStringLiteral("part.css")).contains(QStringLiteral(".verdana100FFFFFFt{")));
    }
};

QTEST_MAIN(TestGenerateDynamic)
#include "tst_generate_dynamic.moc"
