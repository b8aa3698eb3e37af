// The object layers of every type, their shadows and borders, imported pages
// written inline, and the escaping of user texts inside attributes.
#include "FixturePages.h"

#include <QRegularExpression>
#include <QTest>

using namespace qob;
using namespace qobtest;

class TestGenerateLayers : public QObject {
    Q_OBJECT

private slots:
    void showcaseMatchesGolden()
    {
        // Export returns an empty string on success, and the output is then compared with golden
        // files.
        ExportFixture fx;
        clsPage page;
        BuildShowcase(page);
        ExportOptions o;
        // Other files go to a "files" subfolder, and CSS and JavaScript are written out as well.
        o.otherDir = QStringLiteral("files");
        o.css = true;
        o.js = true;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        const QString diff = CompareGolden(html, QStringLiteral("showcase.htm"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        const QString css = fx.Read(QStringLiteral("files/index.css"));
        QVERIFY2(CompareGolden(css, QStringLiteral("showcase.css")).isEmpty(), qPrintable(css));
        // Pictures are written there with the page name as their prefix.
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("files/index_pic.png"))));
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("files/index_p1pic.png"))));
    }

    // The cases the layer rules single out, read from the page itself.
    void layerGeometry_data()
    {
        // Each fragment must appear verbatim, spacing included: fill layers have two spaces before
        // style.
        QTest::addColumn<QString>("fragment");
        QTest::newRow("frame 100x50 at 10,20")
            << "<div id='lqobr1' name='lqobr1' style='position:absolute;left:10px;top:20px;width:100px;height:50px;'>";
        // The fill sits 2 px inside its frame on each side: 100 - 4 = 96 and 50 - 4 = 46.
        QTest::newRow("fill 96x46 at 12,22")
            << "<div id='lqobir1' name='lqobir1'  style='position:absolute;left:12px;top:22px;width:96px;height:46px;'>";
        QTest::newRow("shadow 135 of width 4 at 46,56")
            << "<div id='lqobshr4' name='lqobshr4' style='position:absolute;left:46px;top:56px;width:20px;height:10px;' align='left' valign='top'>";
        // The shadow's blank image is 38 x 28 with a 1 px border, which fills its 40 x 30 layer.
        QTest::newRow("frame-shaped shadow")
            << "<div id='lqobshr2' name='lqobshr2' style='position:absolute;left:3px;top:103px;width:40px;height:30px;'>\r\n"
               "<img src='files/blank.gif' width='38' height='28' border='1'></div>\r\n";
        QTest::newRow("imported object at 100,100")
            << "<div id='lqobip1box' name='lqobip1box'  style='position:absolute;left:100px;top:100px;width:10px;height:10px;'>";
        QTest::newRow("imported picture at 130,100")
            << "<div id='lqobp1pic' name='lqobp1pic' style='position:absolute;left:130px;top:100px;width:10px;height:10px;' align='left' valign='top'>";
        QTest::newRow("hidden for HTML")
            << "style='position:absolute;left:400px;top:0px;width:100px;height:100px;visibility:hidden;overflow:auto;'";
        // A link that has only a name gets href "#".
        QTest::newRow("name-only link") << "<a href=\"#\" name='top'>\r\n<img id='pic' name='pic' src='files/index_pic.png' alt='A photo' title='A photo' border='0' width='40' height='30'></img></a></div>\r\n";
    }
    void layerGeometry()
    {
        QFETCH(QString, fragment);
        ExportFixture fx;
        clsPage page;
        BuildShowcase(page);
        ExportOptions o;
        o.otherDir = QStringLiteral("files");
        // The export runs without the CSS option, unlike the golden test.
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        QVERIFY2(fx.Read(QStringLiteral("index.htm")).contains(fragment), qPrintable(fragment));
    }

    void objectsWithoutLayers()
    {
        ExportFixture fx;
        clsPage page;
        BuildShowcase(page);
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        // The closing quote in the pattern ends the id, so "r3" can't match a longer id such as
        // "r30"; neither the object layer nor its shadow layer may appear.
        for (const char *id : {"r3", "empty", "nopic", "imp"})
            QVERIFY2(!html.contains(QStringLiteral("qob%1'").arg(QLatin1String(id))) &&
                         !html.contains(QStringLiteral("qobsh%1'").arg(QLatin1String(id))),
                     id);
        // A filled rectangle without border has no frame layer.
        QVERIFY(!html.contains(QStringLiteral("id='lqobr4'")));
        // The fill layer of r4 is still written.
        QVERIFY(html.contains(QStringLiteral("id='lqobir4'")));
    }

    // Quotes and ampersands of the user's fields stay inside their attribute;
    // raw HTML blocks keep what they hold.
    void attributeValuesEscaped()
    {
        ExportFixture fx;
        clsPage page;
        clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 0, 0, 10, 10);
        pic.Picture()->sALinkTo = QStringLiteral("a.htm?x=1&y=\"2\"");
        pic.Picture()->sAName = QStringLiteral("it's");
        pic.Picture()->sATarget = QStringLiteral("_blank\" onclick=\"evil()");
        pic.Picture()->sAltText = QStringLiteral("' onerror='evil()");
        clsObjInfo &txt = AddObject(page, kTypeText, QStringLiteral("txt"), 0, 20, 10, 10);
        txt.Text()->sText = QStringLiteral("' onfocus='evil()");
        clsObjInfo &btn = AddObject(page, kTypeButton, QStringLiteral("btn"), 0, 40, 10, 10);
        btn.Button()->sText = QStringLiteral("Save & <go>");
        clsObjInfo &html = AddObject(page, kTypeHTML, QStringLiteral("raw"), 0, 60, 10, 10);
        html.HTML()->sText = QStringLiteral("<a href='x' onclick=\"a&&b\">x</a>");
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString out = fx.Read(QStringLiteral("index.htm"));
        // href and target are written in double quotes and escape & and " as &amp; and &quot;,
        // while name is in single quotes and writes ' as &#39;.
        QVERIFY(out.contains(QStringLiteral("<a href=\"a.htm?x=1&amp;y=&quot;2&quot;\" name='it&#39;s' target=\"_blank&quot; onclick=&quot;evil()\">")));
        // The alt text also goes into title, escaped the same way.
        QVERIFY(out.contains(QStringLiteral(" alt='&#39; onerror=&#39;evil()' title='&#39; onerror=&#39;evil()' ")));
        QVERIFY(out.contains(QStringLiteral(" value='&#39; onfocus=&#39;evil()'></input>")));
        // Button values escape & as well as < and >.
        QVERIFY(out.contains(QStringLiteral(" value='Save &amp; &lt;go&gt;'></input>")));
        // Raw HTML is written unchanged between CR LFs.
        QVERIFY(out.contains(QStringLiteral("\r\n<a href='x' onclick=\"a&&b\">x</a>\r\n")));
    }

    // Ids and page prefixes come from the project file: in attributes they
    // are text, whatever they hold.
    void idsWrittenAsAttributeText()
    {
        ExportFixture fx;
        clsPage page;
        // Written raw, this id would close the attribute and the tag.
        const QString crafted = QStringLiteral("r'><script>evil()</script>");
        clsObjInfo &rect = AddObject(page, kTypeRect, crafted, 0, 0, 10, 10);
        rect.Rect()->iBorderWidth = 1;
        rect.oShadow.iShadowWidth = 2;
        AddPicture(page, QStringLiteral("p\"q"), 0, 20, 10, 10);
        AddObject(page, kTypeText, QStringLiteral("t<x>"), 0, 40, 10, 10);
        auto inner = std::make_shared<clsPage>();
        inner->sPrefix = QStringLiteral("a'b");
        AddObject(*inner, kTypeButton, QStringLiteral("go"), 0, 0, 10, 10);
        AddImport(page, QStringLiteral("imp"), 0, 60, inner);
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY(!html.contains(QStringLiteral("<script>evil()")));
        const QString text = QStringLiteral("r&#39;&gt;&lt;script&gt;evil()&lt;/script&gt;");
        // The shadow layer (lqobsh) and the frame layer (lqob) both carry the escaped id.
        for (const QString &layer : {QStringLiteral("lqobsh"), QStringLiteral("lqob")})
            QVERIFY2(html.contains(QStringLiteral("<div id='%1%2' name='%1%2' style=").arg(layer, text)), qPrintable(layer));
        QVERIFY(html.contains(QStringLiteral("<div id='lqobi%1' name='lqobi%1'  style=").arg(text)));
        QVERIFY(html.contains(QStringLiteral("<div id='lqobp&quot;q' name='lqobp&quot;q' style=")));
        // The picture file name built from the id is escaped too; without otherDir it has no
        // folder.
        QVERIFY(html.contains(QStringLiteral("<img id='p&quot;q' name='p&quot;q' src='index_p&quot;q.png'")));
        QVERIFY(html.contains(QStringLiteral("<input type='text' id='t&lt;x&gt;' name='t&lt;x&gt;' style=")));
        // The inner page's prefix a'b is put before its button's id go, and the whole is escaped.
        QVERIFY(html.contains(QStringLiteral("<input type='button' id='a&#39;bgo' name='a&#39;bgo' style=")));
    }

    // No size is ever negative or wrapped: sizes are computed in 64 bits,
    // stored corners in the wrong order count as ordered, and a frame wider
    // than its rectangle leaves a fill of size 0.
    void sizesNeverNegative_data()
    {
        // Corners are given as 64-bit values and cast to 32 bits when stored.
        QTest::addColumn<QList<qint64>>("corners"); // left, top, right, bottom
        QTest::addColumn<int>("border");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QStringList>("fragments");
        // A 1 x 1 frame with a 1 px border: the fill, 1 - 2 px each way, is clamped to 0 and
        // placed at 6,6.
        QTest::newRow("1 x 1 with a border of 1")
            << QList<qint64>{5, 5, 6, 6} << 1 << false
            << QStringList{"<div id='lqobr' name='lqobr' style='position:absolute;left:5px;top:5px;width:1px;height:1px;'>",
                           "<div id='lqobir' name='lqobir'  style='position:absolute;left:6px;top:6px;width:0px;height:0px;'>\r\n"
                           "<table width='0' border='0' cellspacing='0' cellpadding='0'>\r\n<tr><td height='0' width='0' "};
        QTest::newRow("1 x 1 transparent frame")
            << QList<qint64>{5, 5, 6, 6} << 1 << true
            << QStringList{"<img src='blank.gif' width='0' height='0' border='1'></div>"};
        // Left and right, and top and bottom, are swapped: the layer still starts at 10,20 and
        // spans 40 x 20.
        QTest::newRow("inverted corners")
            << QList<qint64>{50, 40, 10, 20} << 0 << false
            << QStringList{"<div id='lqobir' name='lqobir'  style='position:absolute;left:10px;top:20px;width:40px;height:20px;'>"};
        // 100,100 to 90,99 counts as 90,99 to 100,100, which is 10 x 1; its 1 px border leaves a
        // fill of 8 x 0.
        QTest::newRow("shrunk below 1 x 1 by keys")
            << QList<qint64>{100, 100, 90, 99} << 1 << false
            << QStringList{"style='position:absolute;left:90px;top:99px;width:10px;height:1px;'>",
                           "style='position:absolute;left:91px;top:100px;width:8px;height:0px;'>"};
        // The width 2147483647 - (-2147483648) = 4294967295 doesn't fit in 32 bits and is written
        // in full.
        QTest::newRow("whole 32-bit range")
            << QList<qint64>{-2147483648LL, 2147483000, 2147483647, 2147483647} << 0 << false
            << QStringList{"style='position:absolute;left:-2147483648px;top:2147483000px;width:4294967295px;height:647px;'>"};
        // A border of 2 shrinks the fill by 4: 4294967291 wide and 10 - 4 = 6 high, at
        // -2147483646, 2.
        QTest::newRow("inverted across the whole range")
            << QList<qint64>{2147483647, 0, -2147483648LL, 10} << 2 << false
            << QStringList{"style='position:absolute;left:-2147483648px;top:0px;width:4294967295px;height:10px;'>",
                           "style='position:absolute;left:-2147483646px;top:2px;width:4294967291px;height:6px;'>"};
    }
    void sizesNeverNegative()
    {
        QFETCH(QList<qint64>, corners);
        QFETCH(int, border);
        QFETCH(bool, transparent);
        QFETCH(QStringList, fragments);
        ExportFixture fx;
        clsPage page;
        clsObjInfo &rect = AddObject(page, kTypeRect, QStringLiteral("r"), 0, 0, 1, 1);
        rect.lLeft = qint32(corners[0]);
        rect.lTop = qint32(corners[1]);
        rect.lRight = qint32(corners[2]);
        rect.lBottom = qint32(corners[3]);
        rect.Rect()->iBorderWidth = border;
        rect.Rect()->bTransparent = transparent;
        // A shadow is added so that its layer's sizes are checked too.
        rect.oShadow.iShadowWidth = 1;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        for (const QString &fragment : fragments)
            QVERIFY2(html.contains(fragment), qPrintable(fragment + QStringLiteral("\nin\n") + BodyOf(html)));
        // Matches a minus sign right after width: or height:, or after width=' or height=', in CSS
        // and in HTML attributes.
        static const QRegularExpression negative(QStringLiteral("(width|height)(:|=')-"));
        QVERIFY2(!negative.match(html).hasMatch(), qPrintable(BodyOf(html)));
    }

    // The offsets of imported pages add up beyond 32 bits without wrapping.
    void importOffsetsBeyond32Bits()
    {
        ExportFixture fx;
        auto inner = std::make_shared<clsPage>();
        AddObject(*inner, kTypeHTML, QStringLiteral("h"), 100, 0, 10, 10);
        clsPage page;
        // The inner object's left 100 added to the import's 2147483600 gives 2147483700, above the
        // 32-bit maximum of 2147483647.
        clsObjInfo &imp = AddImport(page, QStringLiteral("imp"), 2147483600, 0, inner);
        imp.lRight = 2147483647;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        QVERIFY(fx.Read(QStringLiteral("index.htm"))
                    .contains(QStringLiteral("style='position:absolute;left:2147483700px;top:0px;width:10px;height:10px;'")));
    }

    void importedPageCycleWrittenOnce()
    {
        ExportFixture fx;
        auto inner = std::make_shared<clsPage>();
        inner->sPrefix = QStringLiteral("in");
        AddObject(*inner, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10).HTML()->sText = QStringLiteral("<i>inner</i>");
        clsPage page;
        AddImport(page, QStringLiteral("imp"), 0, 0, inner);
        // The inner page imports itself, a cycle; the export still ends, and the inner HTML is
        // written once.
        AddImport(*inner, QStringLiteral("back"), 0, 0, inner);
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        QCOMPARE(fx.Read(QStringLiteral("index.htm")).count(QStringLiteral("<i>inner</i>")), 1);
    }

    void progressPerObject()
    {
        ExportFixture fx;
        clsPage page;
        for (int i = 0; i < 3; ++i)
            AddObject(page, kTypeRect, QStringLiteral("r%1").arg(i), 0, 0, 10, 10);
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        // Progress is reported after each of the three objects in whole percents (1/3 gives 33,
        // 2/3 gives 67) and reset to 0 at the end.
        QCOMPARE(fx.ui.progress, (QList<int>{33, 67, 100, 0}));
    }
};

QTEST_MAIN(TestGenerateLayers)
#include "tst_generate_layers.moc"
