// An exported page loaded in headless Chromium, in both page formats: the
// client script library runs, the events of the page move, show and hide its
// layers, and pictures roll over and roll on click.
#include "BrowserRun.h"
#include "ExportFixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

const QChar E{5};
const QChar F{6};

QString Entry(const QStringList &fields)
{
    return fields.join(F) + E;
}

// The style attribute of the element with this id in the dumped DOM.
QString StyleOf(const QString &dom, const QString &id)
{
    const QRegularExpression re(QStringLiteral("<[a-z]+ id=\"%1\"[^>]*style=\"([^\"]*)\"").arg(id));
    return re.match(dom).captured(1);
}

// The style of an object's layer: its own layer element where it has one,
// else the object's element itself (a modern page's picture).
QString LayerStyle(const QString &dom, const QString &id)
{
    const QString layer = StyleOf(dom, QStringLiteral("lqob") + id);
    return layer.isEmpty() ? StyleOf(dom, id) : layer;
}

} // namespace

class TestGenerateBrowser : public QObject {
    Q_OBJECT

    QString m_browser;

private slots:
    void initTestCase()
    {
        m_browser = BrowserProgram();
        if (m_browser.isEmpty())
            QSKIP("chromium is not installed");
    }

    void scriptLibraryRunsEvents()
    {
        QFETCH_GLOBAL(bool, external);
        QFETCH_GLOBAL(bool, modern);
        ExportFixture fx;
        clsPage page;
        page.sPageTitle = QStringLiteral("start");
        clsObjInfo &box = AddObject(page, kTypeRect, QStringLiteral("box"), 10, 10, 50, 50);
        box.oShadow.iShadowWidth = 3;
        clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 100, 10, 80, 20);
        lab.Label()->sFormattedText = QStringLiteral("Shown by script");
        lab.bVisibleForHTML = false;
        clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 10, 100, 20, 20);
        pic.Picture()->sRollOverImage = QStringLiteral("over");
        AddPicture(page, QStringLiteral("over"), 40, 100, 20, 20, qRgb(0, 0, 255));
        page.sEvents = Entry({"onLoad", "Hide", "box"}) + Entry({"onLoad", "Show", "lab"}) +
                       Entry({"onLoad", "Move", "pic", "300", "250"}) + Entry({"onLoad", "SetImage", "over", "pic"}) +
                       Entry({"onLoad", "JavaCall", "jsRoll('over',1,'indexhtm')"}) +
                       Entry({"onLoad", "JavaCall",
                              "document.title=\\\"ok \\\"+document.getElementById('pic').src.split('/').pop()+' '+"
                              "document.getElementById('over').src.split('/').pop()"});
        ExportOptions o;
        o.otherDir = QStringLiteral("files");
        o.js = external;
        o.css = external;
        o.modern = modern;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());

        const BrowserRun run = LoadPageInBrowser(m_browser, fx.Path(QStringLiteral("index.htm")));
        QVERIFY2(run.finished, "the browser did not finish");
        QVERIFY2(!run.log.contains(QStringLiteral("Uncaught")), qPrintable(run.log));
        // Every onload entry ran, the last one included: SetImage gave pic
        // the image of over, and the roll-over put pic's own image on over.
        QVERIFY2(run.dom.contains(QStringLiteral("<title>ok index_over.png index_pic.png</title>")),
                 qPrintable(run.dom.left(2000)));
        QVERIFY(StyleOf(run.dom, QStringLiteral("lqobbox")).contains(QStringLiteral("visibility: hidden")));
        if (!modern) { // a classic rectangle's table and shadow are layers of their own
            QVERIFY(StyleOf(run.dom, QStringLiteral("lqobibox")).contains(QStringLiteral("visibility: hidden")));
            QVERIFY(StyleOf(run.dom, QStringLiteral("lqobshbox")).contains(QStringLiteral("visibility: hidden")));
        }
        QVERIFY(StyleOf(run.dom, QStringLiteral("lqoblab")).contains(QStringLiteral("visibility: visible")));
        const QString moved = LayerStyle(run.dom, QStringLiteral("pic"));
        QVERIFY2(moved.contains(QStringLiteral("left: 300px")) && moved.contains(QStringLiteral("top: 250px")),
                 qPrintable(moved));
    }

    void scriptLibraryRunsEvents_data() {}

    // A picture shows its roll-over picture while the mouse is over it, its
    // roll-click picture while a button is down, and its own otherwise.
    void picturesRoll()
    {
        QFETCH_GLOBAL(bool, external);
        QFETCH_GLOBAL(bool, modern);
        ExportFixture fx;
        clsPage page;
        clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 10, 10, 20, 20);
        pic.Picture()->sRollOverImage = QStringLiteral("over");
        pic.Picture()->sRollClickImage = QStringLiteral("click");
        AddPicture(page, QStringLiteral("over"), 40, 10, 20, 20, qRgb(0, 0, 255));
        AddPicture(page, QStringLiteral("click"), 70, 10, 20, 20, qRgb(0, 255, 0));
        page.sEvents = Entry({"onLoad", "JavaCall",
                              "var p=document.getElementById('pic'),r=[];"
                              "['mouseover','mousedown','mouseup','mouseout'].forEach(function(e){"
                              "p.dispatchEvent(new MouseEvent(e,{bubbles:true,cancelable:true}));"
                              "r.push(p.src.split('/').pop());});document.title=r.join(' ');"});
        ExportOptions o;
        o.js = external;
        o.css = external;
        o.modern = modern;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());

        const BrowserRun run = LoadPageInBrowser(m_browser, fx.Path(QStringLiteral("index.htm")));
        QVERIFY2(run.finished, "the browser did not finish");
        QVERIFY2(!run.log.contains(QStringLiteral("Uncaught")), qPrintable(run.log));
        QVERIFY2(run.dom.contains(
                     QStringLiteral("<title>index_over.png index_click.png index_pic.png index_pic.png</title>")),
                 qPrintable(run.dom.left(3000)));
    }

    // Ids read from a project file never run as markup or script, and the
    // events still reach the layers they name.
    void craftedIdsStayText()
    {
        QFETCH_GLOBAL(bool, external);
        QFETCH_GLOBAL(bool, modern);
        ExportFixture fx;
        clsPage page;
        page.sPageTitle = QStringLiteral("safe");
        const QString markup = QStringLiteral("h'><script>document.title='pwned'</script>");
        clsObjInfo &block = AddObject(page, kTypeHTML, markup, 10, 10, 50, 20);
        block.HTML()->sText = QStringLiteral("block");
        block.bVisibleForHTML = false;
        const QString script = QStringLiteral("p'+(document.title='pwned')+'");
        AddPicture(page, script, 10, 100, 20, 20).Picture()->sRollOverImage = QStringLiteral("over");
        AddPicture(page, QStringLiteral("over"), 40, 100, 20, 20, qRgb(0, 0, 255));
        page.sEvents = Entry({"onLoad", "Show", markup}) + Entry({"onLoad", "Move", script, "300", "250"}) +
                       Entry({"onLoad", "SetImage", "over", script});
        ExportOptions o;
        o.js = external;
        o.modern = modern;
        QCOMPARE(fx.Export(page, QStringLiteral("index.htm"), o), QString());

        const BrowserRun run = LoadPageInBrowser(m_browser, fx.Path(QStringLiteral("index.htm")));
        QVERIFY2(run.finished, "the browser did not finish");
        QVERIFY2(!run.log.contains(QStringLiteral("Uncaught")), qPrintable(run.log));
        QVERIFY2(run.dom.contains(QStringLiteral("<title>safe</title>")), qPrintable(run.dom.left(3000)));
        // The events found their layers by the exact ids.
        auto attribute = [&run](const QString &element, const QString &idStart, const QString &name) {
            const QRegularExpression re(QStringLiteral("<%1 id=\"%2[^\"]*\"[^>]*%3=\"([^\"]*)\"")
                                            .arg(element, QRegularExpression::escape(idStart), name));
            return re.match(run.dom).captured(1);
        };
        QVERIFY2(attribute(QStringLiteral("div"), QStringLiteral("lqobh'"), QStringLiteral("style"))
                     .contains(QStringLiteral("visibility: visible")),
                 qPrintable(run.dom.left(3000)));
        // The picture's layer: a div, or in a modern page the link around
        // a picture that rolls.
        const QString moved = attribute(QStringLiteral("[a-z]+"), QStringLiteral("lqobp'"), QStringLiteral("style"));
        QVERIFY2(moved.contains(QStringLiteral("left: 300px")) && moved.contains(QStringLiteral("top: 250px")),
                 qPrintable(moved));
        QVERIFY(attribute(QStringLiteral("img"), QStringLiteral("p'"), QStringLiteral("src"))
                    .endsWith(QStringLiteral("index_over.png")));
    }

    void initTestCase_data()
    {
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("modern");
        QTest::newRow("classic, inline script") << false << false;
        QTest::newRow("classic, qob.js") << true << false;
        QTest::newRow("modern, inline script") << false << true;
        QTest::newRow("modern, script files") << true << true;
    }
};

QTEST_MAIN(TestGenerateBrowser)
#include "tst_generate_browser.moc"
