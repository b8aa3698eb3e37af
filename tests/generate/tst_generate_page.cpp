// The export driver and the page document: paths, the spacer image, the
// style sheet and script files, page properties, sorting, write-if-changed.
#include "ExportFixture.h"
#include "generate/modGenHTM.h"

#include <QFileInfo>
#include <QTest>

using namespace qob;
using namespace qobtest;

class TestGeneratePage : public QObject {
    Q_OBJECT

private slots:
    // Exports an empty page with default options and compares it against the golden file
    // empty_page.htm.
    void emptyPageMatchesGolden()
    {
        ExportFixture fx;
        clsPage page;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        const QString diff = CompareGolden(html, QStringLiteral("empty_page.htm"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Spacer image next to the page, taken from the program's folder.
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("blank.gif"))));
        // fx.ui records the errors, progress values and status texts that the export reports.
        QVERIFY(fx.ui.errors.isEmpty());
        // Progress hidden and status cleared at the end.
        QCOMPARE(fx.ui.progress.last(), 0);
        QCOMPARE(fx.ui.statuses.last(), QString());
    }

    void externalStyleSheetAndScript()
    {
        ExportFixture fx;
        clsPage page;
        ExportOptions o;
        // The relative other folder "files" receives the style sheet, the script and the spacer,
        // and the page refers to them through the URL prefix files/.
        o.otherDir = QStringLiteral("files");
        o.css = true;
        o.js = true;
        QCOMPARE(fx.Export(page, QStringLiteral("site.htm"), o), QString());
        const QString html = fx.Read(QStringLiteral("site.htm"));
        // The inline script block is closed first, and the library is then loaded from
        // files/qob.js, so its functions do not appear inline.
        QVERIFY(html.contains(QStringLiteral("//-->\r\n</SCRIPT>\r\n<SCRIPT LANGUAGE=javascript src='files/qob.js'></SCRIPT>\r\n")));
        QVERIFY(!html.contains(QStringLiteral("function getLayer")));
        QVERIFY(html.contains(QStringLiteral("<title></title>\r\n<link rel='stylesheet' href=\"files/site.css\"></link>\r\n</head>\r\n")));
        // For an empty page, the separate style sheet holds exactly one class.
        QCOMPARE(fx.Read(QStringLiteral("files/site.css")),
                 QStringLiteral(".verdana100FFFFFFt{\r\nfont-family:Verdana;font-size:10pt;color:#000000;text-decoration:none;\r\n}\r\n"));
        // The external script must match the golden qob.js.
        const QString diff = CompareGolden(fx.Read(QStringLiteral("files/qob.js")), QStringLiteral("qob.js"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("files/blank.gif"))));
    }

    void paths_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("filesDir");
        QTest::addColumn<QString>("url");
        QTest::newRow("blank other dir") << "/site/index.htm" << "" << "/site/" << "";
        QTest::newRow("spaces only") << "/site/index.htm" << "  " << "/site/" << "";
        QTest::newRow("sub folder") << "/site/index.htm" << "/site/files" << "/site/files/" << "files/";
        QTest::newRow("windows separators") << "/site/index.htm" << "\\site\\files\\" << "/site/files/" << "files/";
        QTest::newRow("sibling") << "/site/pages/index.htm" << "/site/img" << "/site/img/" << "../img/";
        QTest::newRow("other drive") << "C:\\site\\index.htm" << "D:\\pics" << "D:/pics/" << "file://D|/pics/";
    }
    void paths()
    {
        QFETCH(QString, file);
        QFETCH(QString, other);
        QFETCH(QString, filesDir);
        QFETCH(QString, url);
        // Only filesDir and filesUrl are checked for these arguments.
        const ExportPaths p = ResolveExportDirs(file, other, QString(), false, true);
        QCOMPARE(p.filesDir, filesDir);
        QCOMPARE(p.filesUrl, url);
    }

    void outputOfDynamicIncludedPage()
    {
        // The explicit output path is used as given. The page file name keeps both dots, the
        // picture prefix drops only the last extension ("part.v2" plus "_"), and the destination
        // stays the page's folder "/s/".
        const ExportPaths p = ResolveExportDirs(QStringLiteral("/s/index.htm"), QString(),
                                                QStringLiteral("/s/inc/part.v2.inc"), true, false);
        QCOMPARE(p.outputPath, QStringLiteral("/s/inc/part.v2.inc"));
        QCOMPARE(p.pageFileName, QStringLiteral("part.v2.inc"));
        QCOMPARE(p.pictureNamePrefix, QStringLiteral("part.v2_"));
        QCOMPARE(p.destinationDir, QStringLiteral("/s/"));
    }

    // XML is chosen only when the last extension is xml, in any case, so "page.xml.htm" and a bare
    // "xml" both export HTML.
    void xmlChosenByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("xml");
        QTest::newRow("xml") << "page.xml" << true;
        QTest::newRow("upper") << "PAGE.XML" << true;
        QTest::newRow("xml.htm") << "page.xml.htm" << false;
        QTest::newRow("no extension") << "xml" << false;
    }
    void xmlChosenByExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, xml);
        ExportFixture fx;
        clsPage page;
        QCOMPARE(fx.Export(page, name), QString());
        // An XML export is recognised by its "<?xml" prefix.
        QCOMPARE(fx.Read(name).startsWith(QStringLiteral("<?xml")), xml);
    }

    void directoryFailures()
    {
        ExportFixture fx;
        // A plain file named "file" makes it impossible to create any folder beneath it.
        QFile blocker(fx.Path(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        clsPage page;
        // HTML export errors take the form of a hexadecimal code in parentheses followed by the
        // description.
        QCOMPARE(fx.Export(page, QStringLiteral("file/sub/index.htm")),
                 QStringLiteral("(80040064) Cannot Create Destination Directory."));
        ExportOptions o;
        o.otherDir = QStringLiteral("file/pics");
        // Here the page folder is fine but the other folder lies under the blocker. The export
        // fails before writing the page, as the next check shows.
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o),
                 QStringLiteral("(80040064) Cannot Create Additional Files Directory."));
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));
        // The XML export reports the description alone.
        QCOMPARE(fx.Export(page, QStringLiteral("file/sub/index.xml")), QStringLiteral("Cannot Create Destination Directory."));
    }

    void missingSpacerIsAWarning()
    {
        ExportFixture fx;
        // Pointing the share folder at a missing folder means blank.gif cannot be found. The
        // export still succeeds, reports one warning and writes the page.
        fx.env.shareFolder = fx.Path(QStringLiteral("nowhere"));
        clsPage page;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        QCOMPARE(fx.ui.errors, QStringList{QStringLiteral("Spacer Image ('blank.gif') not found in current dir!\r\n"
                                                          "This may cause possible errors on destination page!")});
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));
    }

    void unwritableOutputFails()
    {
        ExportFixture fx;
        // A folder with the page's name makes writing the page fail. The error starts with the
        // code, then the full path, then a space.
        QDir(fx.dir.path()).mkdir(QStringLiteral("index.htm"));
        clsPage page;
        const QString error = fx.Export(page, QStringLiteral("index.htm"));
        QVERIFY2(error.startsWith(QStringLiteral("(80040001) ") + fx.Path(QStringLiteral("index.htm")) + QLatin1Char(' ')),
                 qPrintable(error));
    }

    // Broken input ends the export with its error, never a crash.
    void brokenInput()
    {
        ExportFixture fx;
        clsPage page;
        clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 0, 0, 50, 20);
        // The label text mixes control characters that the export cannot process. The export
        // returns an 80040001 error and leaves no page file behind.
        lab.Label()->sFormattedText = QStringLiteral("a") + QChar(0) + QStringLiteral("Arial") + QChar(2) +
                                      QStringLiteral("big") + QChar(1) + QStringLiteral("b");
        const QString error = fx.Export(page, QStringLiteral("index.htm"));
        QVERIFY2(error.startsWith(QStringLiteral("(80040001) ")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("index.htm"))));

        // An imported page file without its page, odd sizes and types.
        clsPage odd;
        // These objects cover an import whose page is reset, a negative size with a huge border,
        // an unknown text type and a default-constructed object. Both HTML and XML export must
        // succeed on them.
        AddObject(odd, kTypeQOBFile, QStringLiteral("imp"), 0, 0, 10, 10).QOBFile()->oPage.reset();
        AddObject(odd, kTypeRect, QStringLiteral("neg"), 50, 50, -20, -30).Rect()->iBorderWidth = 30000;
        AddObject(odd, kTypeText, QStringLiteral("t"), 0, 0, 5, 5).Text()->iType = 99;
        odd.CollObjects.push_back(std::make_unique<clsObjInfo>());
        QCOMPARE(fx.Export(odd, QStringLiteral("odd.htm")), QString());
        QCOMPARE(fx.Export(odd, QStringLiteral("odd.xml")), QString());
        // The unknown text type 99 gives an empty type attribute.
        QVERIFY(fx.Read(QStringLiteral("odd.htm")).contains(QStringLiteral("<input type='' id='t'")));
    }

    void pageTexts()
    {
        ExportFixture fx;
        clsPage page;
        // The "&" comes out as written, as the check on the title line shows.
        page.sPageTitle = QStringLiteral("Tom & Jerry");
        page.sPageDescription = QStringLiteral("desc");
        page.sPageAuthor = QStringLiteral("me");
        page.sPageTopCode = QStringLiteral("<?php session_start(); ?>");
        page.sPageBottomCode = QStringLiteral("<!-- bottom -->");
        page.sPageHTMLHead = QStringLiteral("<meta name=\"x\" content=\"y\">");
        page.sPageHTMLEnd = QStringLiteral("<script>end()</script>");
        // The colour is stored with red in the low byte, so 0x0000FF is written as #FF0000.
        page.lPageBackColor = 0x0000FF; // red
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        // The checks place each text: top code before <html>, meta tags before the script, head
        // code between the script and the title, end code before </html>, and bottom code after
        // it.
        QVERIFY(html.startsWith(QStringLiteral("<?php session_start(); ?>\r\n<html>\r\n")));
        QVERIFY(html.contains(QStringLiteral("<META NAME=\"DESCRIPTION\" CONTENT=\"desc\">\r\n<META NAME=\"AUTHOR\" CONTENT=\"me\">\r\n<SCRIPT")));
        // No KEYWORDS meta tag is written when the keywords are empty.
        QVERIFY(!html.contains(QStringLiteral("KEYWORDS")));
        QVERIFY(html.contains(QStringLiteral("</SCRIPT>\r\n<meta name=\"x\" content=\"y\">\r\n<title>Tom & Jerry</title>\r\n")));
        QVERIFY(html.contains(QStringLiteral("BGCOLOR='#FF0000'")));
        QVERIFY(html.endsWith(QStringLiteral("</body>\r\n<script>end()</script>\r\n</html>\r\n<!-- bottom -->\r\n")));
    }

    // Quotes and markup in the title and meta texts cannot leave their place.
    void titleAndMetaEscaped()
    {
        ExportFixture fx;
        clsPage page;
        page.sPageTitle = QStringLiteral("a</title><script>alert(1)</script>");
        page.sPageAuthor = QStringLiteral("\"><script>x()</script>");
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY(html.contains(QStringLiteral("<title>a&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>")));
        QVERIFY(html.contains(QStringLiteral("<META NAME=\"AUTHOR\" CONTENT=\"&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\">")));
        // No lower-case <script> may survive anywhere, so both injected tags must have been
        // escaped.
        QVERIFY(!html.contains(QStringLiteral("<script>")));
    }

    void inheritedProperties()
    {
        // page imports inner, and inner imports deeper, giving two levels of inherited properties.
        auto inner = std::make_shared<clsPage>();
        inner->sPageKeywords = QStringLiteral("b,c, ,A");
        inner->sPageHTMLHead = QStringLiteral("<head1>");
        inner->sPageAuthor = QStringLiteral("Bob");
        auto deeper = std::make_shared<clsPage>();
        deeper->sPageKeywords = QStringLiteral("deep");
        deeper->sPageHTMLEnd = QStringLiteral("<deep>");
        AddImport(*inner, QStringLiteral("d"), 0, 0, deeper);

        clsPage page;
        page.sPageKeywords = QStringLiteral("a, B");
        page.sPageHTMLHead = QStringLiteral("<head1>");
        page.sPageAuthor = QStringLiteral("Ann");
        AddImport(page, QStringLiteral("q"), 0, 0, inner);

        PageProperties p = CollectPageProperties(page, true);
        // Keywords are split on commas, trimmed, emptied of blanks and deduplicated without regard
        // to case, in first-seen order. So "a, B" + "b,c, ,A" + "deep" gives "a, B, c, deep".
        QCOMPARE(p.sKeywords, QStringLiteral("a, B, c, deep"));
        // The imported page's head equals ours and is not repeated; the end
        // code comes from two imports down.
        QCOMPARE(p.sHTMLHead, QStringLiteral("<head1>"));
        QCOMPARE(p.sHTMLEnd, QStringLiteral("<deep>"));
        // Authors are joined with a space.
        QCOMPARE(p.sAuthor, QStringLiteral("Ann Bob"));
        QCOMPARE(p.sTopCode, QString());

        // With bInherits off, inner still adds its own keywords but deeper is no longer reached.
        // Passing false instead takes only the page's own keywords.
        inner->bInherits = false;
        p = CollectPageProperties(page, true);
        QCOMPARE(p.sKeywords, QStringLiteral("a, B, c"));
        QCOMPARE(CollectPageProperties(page, false).sKeywords, QStringLiteral("a, B"));

        // A page that imports itself is taken once.
        AddImport(*inner, QStringLiteral("loop"), 0, 0, std::shared_ptr<clsPage>(&page, [](clsPage *) {}));
        p = CollectPageProperties(page, true);
        QCOMPARE(p.sKeywords, QStringLiteral("a, B, c"));
    }

    void sortedExportLeavesPageAlone()
    {
        ExportFixture fx;
        clsPage page;
        // Sorting goes by top, then left, and keeps insertion order for ties. a (top 10) comes
        // first; of the top-20 objects, b and d (left 5, in insertion order) come before c (left
        // 50), giving a, b, d, c.
        for (const auto &[id, l, t] : {std::tuple{"c", 50, 20}, std::tuple{"a", 10, 10}, std::tuple{"b", 5, 20},
                                       std::tuple{"d", 5, 20}}) {
            clsObjInfo &o = AddObject(page, kTypeHTML, QLatin1String(id), l, t, 5, 5);
            o.HTML()->sText = QStringLiteral("<p>%1</p>").arg(QLatin1String(id));
        }
        ExportOptions o;
        o.sorting = true;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QStringList order;
        // line.mid(3, 1) takes the id out of "<p>x</p>".
        for (const QString &line : html.split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("<p>")))
                order << line.mid(3, 1);
        QCOMPARE(order, (QStringList{"a", "b", "d", "c"}));
        // The page's own list keeps insertion order, so the export sorts without reordering the
        // page.
        QCOMPARE(page.CollObjects.front()->sId, QStringLiteral("c"));
    }

    // An unchanged page exported again leaves every file as it was.
    void secondExportRewritesNothing()
    {
        ExportFixture fx;
        clsPage page;
        AddPicture(page, QStringLiteral("pic"), 0, 0, 20, 20);
        clsObjInfo &label = AddObject(page, kTypeLabel, QStringLiteral("lab"), 0, 40, 100, 20);
        label.Label()->sFormattedText = QStringLiteral("Hello");
        ExportOptions o;
        o.otherDir = QStringLiteral("files");
        o.css = true;
        o.js = true;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        const QStringList files = {QStringLiteral("index.htm"), QStringLiteral("files/index.css"),
                                   QStringLiteral("files/qob.js"), QStringLiteral("files/blank.gif"),
                                   QStringLiteral("files/index_pic.png")};
        // Setting every file's time two days back makes any rewrite visible as a changed
        // modification time.
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        for (const QString &f : files) {
            QFile file(fx.Path(f));
            // The file is opened ReadWrite because setting its time needs an open handle.
            QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(f));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        for (const QString &f : files)
            QVERIFY2(QFileInfo(fx.Path(f)).lastModified() == old, qPrintable(f));

        // A change rewrites the page, and only what changed.
        label.Label()->sFormattedText = QStringLiteral("Hello again");
        // Changing only the label's text rewrites the page, while the style sheet, whose content
        // is unchanged, keeps its old time.
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        QVERIFY(QFileInfo(fx.Path(QStringLiteral("index.htm"))).lastModified() != old);
        QVERIFY(QFileInfo(fx.Path(QStringLiteral("files/index.css"))).lastModified() == old);
    }
};

QTEST_MAIN(TestGeneratePage)
#include "tst_generate_page.moc"
