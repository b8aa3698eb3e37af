// Event attributes, action script, roll-over code and the look-up context.
#include "ExportFixture.h"
#include "generate/modGenHTM.h"
#include "generate/modText.h"

#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

// Ends one event entry.
const QChar E{5};
// Separates the fields of an entry: event, action, target id, then any further values.
const QChar F{6};

// Joins the fields with F and ends the entry with E, so {"onClick","Show","txt"} gives onClick F
// Show F txt E.
QString Entry(const QStringList &fields)
{
    return fields.join(F) + E;
}

// A page with an imported page p1 holding a filled rectangle "box" with a
// border of 2, a picture "pic" with a shadow of 3 (grade 315), a transparent
// framed rectangle "frame" with a shadow of 2 (grade 0), a text input "txt"
// and an HTML block whose id holds both quotes.
std::unique_ptr<clsPage> EventPage()
{
    auto page = std::make_unique<clsPage>();
    auto inner = std::make_shared<clsPage>();
    // Objects of the imported page are named as "[p1]id" in events and become "p1id" in the
    // script.
    inner->sPrefix = QStringLiteral("p1");
    AddObject(*inner, kTypeRect, QStringLiteral("box"), 0, 0, 10, 10).Rect()->iBorderWidth = 2;
    AddImport(*page, QStringLiteral("imp"), 0, 0, inner);
    AddPicture(*page, QStringLiteral("pic"), 0, 0, 10, 10).oShadow.iShadowWidth = 3;
    clsObjInfo &frame = AddObject(*page, kTypeRect, QStringLiteral("frame"), 0, 0, 10, 10);
    frame.Rect()->bTransparent = true;
    frame.oShadow.iShadowWidth = 2;
    frame.oShadow.iShadowGrade = 0;
    AddObject(*page, kTypeText, QStringLiteral("txt"), 0, 0, 10, 10);
    AddObject(*page, kTypeHTML, QStringLiteral("q'\"x"), 0, 0, 10, 10);
    return page;
}

} // namespace

class TestGenerateEvents : public QObject {
    Q_OBJECT

private slots:
    void attributes_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("attributes");
        // The rectangle with a border also has an inner layer "i" + id. Showing "[p1]box"
        // therefore shows p1box and ip1box.
        QTest::newRow("show rectangle of an imported page")
            << Entry({"onLoad", "Show", "[p1]box"})
            << " onload=\"jsShow('p1box',1);jsShow('ip1box',1);return false;\"";
        // A description in parentheses after the id is dropped before the object is looked up.
        QTest::newRow("description after the id")
            << Entry({"onLoad", "Hide", "[p1]box (Rectangle)"})
            << " onload=\"jsShow('p1box',0);jsShow('ip1box',0);return false;\"";
        // Entries for the same event are merged, in entry order, into one attribute that ends in a
        // single "return false;".
        QTest::newRow("two entries, one attribute")
            << Entry({"onClick", "Hide", "txt"}) + Entry({"onClick", "Show", "pic"})
            << " onclick=\"jsShow('txt',0);jsShow('pic',1);jsShow('shpic',1);return false;\"";
        // Attributes come out as onload, onblur, onmouseup, whatever order the entries were given
        // in.
        QTest::newRow("fixed attribute order")
            << Entry({"onMouseUp", "Hide", "txt"}) + Entry({"onLoad", "Show", "txt"}) + Entry({"onBlur", "Hide", "txt"})
            << " onload=\"jsShow('txt',1);return false;\" onblur=\"jsShow('txt',0);return false;\""
               " onmouseup=\"jsShow('txt',0);return false;\"";
        // The shadow of width 3 moves with the picture, offset by its width: 100+3, 50+3.
        QTest::newRow("move picture with shadow")
            << Entry({"onClick", "Move", "pic", "100", "50"})
            << " onclick=\"jsMove('pic',100,50);jsMove('shpic',103,53);return false;\"";
        // The inner layer is offset by the border of 2: -10+2 and 5+2.
        QTest::newRow("move framed rectangle")
            << Entry({"onClick", "Move", "[p1]box", "-10", "5"})
            << " onclick=\"jsMove('p1box',-10,5);jsMove('ip1box',-8,7);return false;\"";
        // With shadow grade 0 only x is offset: the frame moves to 1,1 and its shadow of width 2
        // to 3,1.
        QTest::newRow("transparent rectangle and its shadow")
            << Entry({"onClick", "Show", "frame"}) + Entry({"onDblClick", "Move", "frame", "1", "1"})
            << " onclick=\"jsShow('frame',1);jsShow('shframe',1);return false;\""
               " ondblclick=\"jsMove('frame',1,1);jsMove('shframe',3,1);return false;\"";
        // SetImage writes jsCngPic even though p1 has no object "a"; the description is still
        // dropped.
        QTest::newRow("set image") << Entry({"onMouseOver", "SetImage", "[p1]a (Picture)", "b"})
                                   << " onmouseover=\"jsCngPic('p1a','b');return false;\"";
        // The user's \" becomes &quot; and & becomes &amp;, so the script stays inside the
        // double-quoted attribute.
        QTest::newRow("script keeps the quote the user typed")
            << Entry({"onClick", "JavaCall", "alert(\\\"a & b\\\")"})
            << " onclick=\"alert(&quot;a &amp; b&quot;);return false;\"";
        // A script that already ends in ';' does not get a second one.
        QTest::newRow("script ending with a semicolon")
            << Entry({"onChange", "JavaCall", "f();"}) << " onchange=\"f();return false;\"";
        // An entry whose target is not found is dropped, and the other entries still come out.
        QTest::newRow("missing object, rest kept")
            << Entry({"onClick", "Show", "gone"}) + Entry({"onClick", "Show", "txt"})
            << " onclick=\"jsShow('txt',1);return false;\"";
        QTest::newRow("unknown event and action")
            << Entry({"onHover", "Show", "txt"}) + Entry({"onClick", "Blink", "txt"}) << "";
        // Move coordinates must be numbers; otherwise the whole entry is dropped.
        QTest::newRow("coordinates that are not numbers")
            << Entry({"onClick", "Move", "txt", "1);evil(", "2"}) << "";
        // The last entry is read even without the closing E.
        QTest::newRow("no final separator") << QString("onResize") + F + "Show" + F + "txt"
                                           << " onresize=\"jsShow('txt',1);return false;\"";
        QTest::newRow("empty entries") << QString(E) + E + Entry({"onUnload", "Hide", "txt"}) + E
                                       << " onunload=\"jsShow('txt',0);return false;\"";
        // An entry with fewer than three fields gives nothing.
        QTest::newRow("short entry") << QString("onClick") + E << "";
        // Ids read from a project file stay inside their script string.
        QTest::newRow("id with quotes") << Entry({"onClick", "Show", "q'\"x"})
                                        << " onclick=\"jsShow('q\\'\\&quot;x',1);return false;\"";
        // Both ids go through ScriptString, so the quote and "</" cannot end the script string or
        // the block.
        QTest::newRow("set image with crafted ids")
            << Entry({"onClick", "SetImage", "a');evil('", "b</script>"})
            << " onclick=\"jsCngPic('a\\');evil(\\'','b<\\/script>');return false;\"";
    }

    void scriptStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("script");
        QTest::newRow("letters and digits") << "Pic12" << "Pic12";
        // Single and double quotes and the backslash each get a backslash.
        QTest::newRow("quotes and backslash") << "a'b\"c\\d" << "a\\'b\\\"c\\\\d";
        QTest::newRow("end of the script block") << "x</script>y" << "x<\\/script>y";
        QTest::newRow("less-than alone") << "a<b" << "a<b";
        // CR, LF and U+2028 become escapes, so the string stays on one script line.
        QTest::newRow("line breaks") << QString("a\r\nb") + QChar(0x2028) << "a\\r\\nb\\u2028";
        QTest::newRow("control character") << QString("a") + QChar(1) << "a\\u0001";
    }
    void scriptStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, script);
        QCOMPARE(ScriptString(text), script);
    }
    void attributes()
    {
        QFETCH(QString, events);
        QFETCH(QString, attributes);
        auto page = EventPage();
        RecordingInteraction ui;
        ExportEnvironment env(ui);
        HtmlGenerator gen(*page, env);
        gen.PushPage(*page);
        gen.PushFile(QStringLiteral("index.htm"));
        // The generator needs a page and a file pushed before EventAttributes can resolve ids and
        // build attributes.
        QCOMPARE(gen.EventAttributes(events, nullptr), attributes);
    }

    // Look-ups go to the editor's page when there is one.
    void editorPageLooksUp()
    {
        auto exported = EventPage();
        clsPage editor;
        AddObject(editor, kTypeHTML, QStringLiteral("only"), 0, 0, 5, 5).oShadow.iShadowWidth = 1;
        RecordingInteraction ui;
        ExportEnvironment env(ui);
        HtmlGenerator without(*exported, env);
        const QString events = Entry({"onClick", "Show", "only"});
        // Without an editor page, "only" is looked up in the exported page, which has no such
        // object, so nothing comes out.
        QCOMPARE(without.EventAttributes(events, nullptr), QString());
        env.editorPage = &editor;
        HtmlGenerator with(*exported, env);
        // With editorPage set, "only" is found, and its shadow of width 1 adds "shonly".
        QCOMPARE(with.EventAttributes(events, nullptr),
                 QStringLiteral(" onclick=\"jsShow('only',1);jsShow('shonly',1);return false;\""));
    }

    void rollArrayName()
    {
        QCOMPARE(RollArrayName(QStringLiteral("index.htm")), QStringLiteral("qobroll_indexhtm"));
        // In these two cases, '-' becomes '_' and spaces and dots are dropped: "my-page v2.htm"
        // gives "my_pagev2htm".
        QCOMPARE(RollArrayName(QStringLiteral("my-page v2.htm")), QStringLiteral("qobroll_my_pagev2htm"));
    }

    void rollOverPictures()
    {
        ExportFixture fx;
        clsPage page;
        clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 0, 0, 20, 20);
        // The roll-over id loses its description. The click image adds onmousedown and onmouseup.
        pic.Picture()->sRollOverImage = QStringLiteral("over (Picture)");
        pic.Picture()->sRollClickImage = QStringLiteral("over");
        // The user's onMouseOver script follows the jsRoll call in the same attribute.
        pic.Picture()->sEvents = Entry({"onMouseOver", "JavaCall", "f()"});
        AddPicture(page, QStringLiteral("over"), 30, 0, 20, 20, qRgb(0, 0, 255));
        clsObjInfo &missing = AddPicture(page, QStringLiteral("lonely"), 60, 0, 20, 20);
        // Ids are compared with case.
        missing.Picture()->sRollOverImage = QStringLiteral("OVER");
        ExportOptions o;
        // The files folder "img" makes the preloaded image paths "img/index_over.png" and
        // "img/index_pic.png".
        o.otherDir = QStringLiteral("img");
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY2(html.contains(QStringLiteral(
            "<a href=\"#\" onmouseover=\"jsRoll('pic',0,'indexhtm');f();return false;\""
            " onmouseout=\"jsRoll('pic',1,'indexhtm');return false;\""
            " onmousedown=\"jsRoll('pic',0,'indexhtm');return false;\""
            " onmouseup=\"jsRoll('pic',1,'indexhtm');return false;\">\r\n")),
                 qPrintable(html.mid(html.indexOf(QStringLiteral("<a ")), 300)));
        // A roll-over picture that does not exist: a link without code.
        QVERIFY(html.contains(QStringLiteral("<a href=\"#\">\r\n<img id='lonely'")));
        // The placeholder right after the body tag became the preloading script.
        QVERIFY(html.contains(QStringLiteral(
            "ALINK='#FF0000'>\r\n<SCRIPT LANGUAGE=javascript>\r\n<!--\r\nvar qobroll_indexhtm=new Array();\r\n"
            "qobPreloadImgs(qobroll_indexhtm,\"img/index_over.png;img/index_pic.png;\");\r\n//-->\r\n</SCRIPT>\r\n\r\n"
            "<div id='lqobpic'")));
        // The placeholder is fully replaced.
        QVERIFY(!html.contains(QStringLiteral("ROLLCODEHERE")));
    }

    // A picture id with a quote stays inside the roll-over calls.
    void rollOverOfACraftedId()
    {
        ExportFixture fx;
        clsPage page;
        AddPicture(page, QStringLiteral("p');x('"), 0, 0, 20, 20).Picture()->sRollOverImage = QStringLiteral("over");
        AddPicture(page, QStringLiteral("over"), 30, 0, 20, 20, qRgb(0, 0, 255));
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY2(html.contains(QStringLiteral("<a href=\"#\" onmouseover=\"jsRoll('p\\');x(\\'',0,'indexhtm');return false;\""
                                              " onmouseout=\"jsRoll('p\\');x(\\'',1,'indexhtm');return false;\">")),
                 qPrintable(html.mid(html.indexOf(QStringLiteral("<a ")), 300)));
        // In the img tag, the quote becomes &#39;, as an HTML attribute needs; in the script it
        // gets a backslash.
        QVERIFY(html.contains(QStringLiteral("<img id='p&#39;);x(&#39;' name='p&#39;);x(&#39;' src='index_p&#39;);x(&#39;.png'")));
        QVERIFY(html.contains(QStringLiteral("qobPreloadImgs(qobroll_indexhtm,\"index_over.png;index_p\\');x(\\'.png;\");")));
    }

    // A placeholder typed into an HTML block is the user's text, not ours.
    void typedPlaceholderKept()
    {
        ExportFixture fx;
        clsPage page;
        const QString typed = QStringLiteral("<!-- ***ROLLCODEHERE*** index.htm -->");
        AddObject(page, kTypeHTML, QStringLiteral("h"), 0, 0, 5, 5).HTML()->sText = typed;
        AddPicture(page, QStringLiteral("pic"), 0, 0, 5, 5).Picture()->sRollOverImage = QStringLiteral("pic");
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        // The typed text appears exactly once and the preloading script is written once, so only
        // the placeholder written after the body tag was replaced.
        QCOMPARE(html.count(typed), 1);
        QCOMPARE(html.count(QStringLiteral("var qobroll_indexhtm")), 1);
        QVERIFY(html.indexOf(QStringLiteral("var qobroll_indexhtm")) < html.indexOf(typed));
    }

    // Label links carry their events; the body carries the page's.
    void labelLinkAndBodyEvents()
    {
        ExportFixture fx;
        clsPage page;
        // The page's own event goes onto the body tag.
        page.sEvents = Entry({"onLoad", "Hide", "lab"});
        clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 0, 0, 100, 20);
        qob::TextFormat f;
        f.sEvents = Entry({"onClick", "Show", "lab"});
        // FormattedTextWriter builds the label's formatted text with a span "go" that carries an
        // onClick event. That span is written as a link.
        FormattedTextWriter w;
        w.Append(f, u"go");
        lab.Label()->sFormattedText = w.Text();
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm")), QString());
        const QString html = fx.Read(QStringLiteral("index.htm"));
        QVERIFY(html.contains(QStringLiteral("LINK='#0000FF' VLINK='#800080' ALINK='#FF0000' onload=\"jsShow('lab',0);return false;\">\r\n")));
        QVERIFY(html.contains(QStringLiteral("<a href=\"#\" class='verdana100FFFFFFt' onclick=\"jsShow('lab',1);return false;\">go</a>")));
    }
};

QTEST_MAIN(TestGenerateEvents)
#include "tst_generate_events.moc"
