// Label text as HTML (simple and complex rendering), font classes and the
// page style sheet. Complex labels are laid out with fixed metrics: 5 px per
// 10-point character.
#include "TestSupport.h"
#include "generate/FixedTextSurface.h"
#include "generate/modGenHTM_Label.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecQOBFile.h"
#include "services/QobError.h"

#include <QTest>

using namespace qob;

// Declared again because this test builds as its own executable, and TextFormat is a data column
// in fontClassName and fontClassRule.
Q_DECLARE_METATYPE(qob::TextFormat)

namespace {

// Default class name: face lower-cased, size 10, colour 0, background FFFFFF and t for
// transparent, run together without separators.
const QString kDefaultClass = QStringLiteral("verdana100FFFFFFt");
// The rule for the default format. A transparent format writes no background, and no font-weight
// or font-style appears without bold or italic.
const QString kDefaultRule = QStringLiteral(".verdana100FFFFFFt{\r\n"
                                            "font-family:Verdana;font-size:10pt;color:#000000;text-decoration:none;\r\n"
                                            "}\r\n");

// Takes a plain function pointer, so only capture-less lambdas can be passed; it returns a default
// format changed by that function.
TextFormat With(void (*change)(TextFormat &))
{
    TextFormat f;
    change(f);
    return f;
}

// A format with the default face and styles and only the link fields set; an empty argument leaves
// that field empty.
TextFormat Link(const QString &href, const QString &target, const QString &name, const QString &events)
{
    TextFormat f;
    f.sHref = href;
    f.sTarget = target;
    f.sName = name;
    f.sEvents = events;
    return f;
}

// A label whose shadowed text is built from its own shadow settings. BuildPageStyleSheet reads
// that text only when the shadow width is not zero.
std::unique_ptr<clsObjInfo> MakeLabel(const QString &text, int shadowWidth = 0)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(kTypeLabel);
    o->Label()->sFormattedText = text;
    o->oShadow.iShadowWidth = qint16(shadowWidth);
    o->Label()->sShadowedText = BuildShadowedText(text, o->oShadow);
    return o;
}

// The import object shares ownership of the page, so one page can be imported from several places,
// and a page that imports itself keeps itself alive.
std::unique_ptr<clsObjInfo> MakeImport(std::shared_ptr<clsPage> page)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(kTypeQOBFile);
    o->QOBFile()->oPage = std::move(page);
    return o;
}

// Renders with a fresh label and, unless a context is given, an empty one: no measuring surface
// and no link event callback.
QString Simple(const QString &text, const LabelHtmlContext &context = {})
{
    clsObjInfo label;
    label.CreateType(kTypeLabel);
    return LabelHTMLSimple(label, text, context);
}

// The surface lives in this stack frame and the context keeps only a pointer to it, so the pointer
// is valid only for this one call.
QString Complex(const QString &text, int width)
{
    clsObjInfo label;
    label.CreateType(kTypeLabel);
    FixedTextSurface surface;
    LabelHtmlContext context;
    context.measureSurface = &surface;
    return LabelHTMLComplex(label, text, width, 0, context);
}

} // namespace

class TestLabelHtml : public QObject {
    Q_OBJECT
private slots:
    // EscapeText replaces only angle brackets and line breaks; ampersands and quotes pass through.
    // CR LF and a lone CR each give one <br>, a lone LF is dropped, and spaces become &nbsp; only
    // when nonBreaking is true.
    void escapeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nonBreaking");
        QTest::addColumn<QString>("html");
        QTest::newRow("angle brackets") << QStringLiteral("a<b>c") << false << QStringLiteral("a&lt;b&gt;c");
        QTest::newRow("ampersand and quotes kept") << QStringLiteral("a & \"b\" 'c'") << false
                                                   << QStringLiteral("a & \"b\" 'c'");
        QTest::newRow("CR LF") << QStringLiteral("x\r\ny") << false << QStringLiteral("x<br>y");
        QTest::newRow("lone CR, lone LF") << QStringLiteral("x\ry\nz") << false << QStringLiteral("x<br>yz");
        QTest::newRow("CR CR LF") << QStringLiteral("\r\r\n") << false << QStringLiteral("<br><br>");
        QTest::newRow("spaces kept") << QStringLiteral("a  b") << false << QStringLiteral("a  b");
        QTest::newRow("non-breaking spaces") << QStringLiteral("a  b") << true << QStringLiteral("a&nbsp;&nbsp;b");
    }
    void escapeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, nonBreaking);
        QTEST(EscapeText(text, nonBreaking), "html");
    }

    // A class name is the face lower-cased without spaces, then the size, then the colour and the
    // background as hex of the stored value without leading zeros, then the flags t, i, b, u, s in
    // that order.
    void fontClassName_data()
    {
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("default") << TextFormat() << kDefaultClass;
        QTest::newRow("red text: stored value, no leading zeros")
            << With([](TextFormat &f) { f.lColor = 0xFF; }) << QStringLiteral("verdana10FFFFFFFFt");
        QTest::newRow("black background") << With([](TextFormat &f) { f.lBackColor = 0; })
                                          << QStringLiteral("verdana1000t");
        QTest::newRow("flags in order t i b u s") << With([](TextFormat &f) {
            f.bBold = f.bItalic = f.bUnderline = f.bStrike = true;
        }) << QStringLiteral("verdana100FFFFFFtibus");
        QTest::newRow("opaque") << With([](TextFormat &f) { f.bTransparent = false; })
                                << QStringLiteral("verdana100FFFFFF");
        QTest::newRow("spaces removed, lower case") << With([](TextFormat &f) {
            f.sFace = QStringLiteral("Times New Roman");
            f.iSize = 12;
        }) << QStringLiteral("timesnewroman120FFFFFFt");
        // "@" becomes "at" and "_" becomes "us".
        QTest::newRow("@ and _") << With([](TextFormat &f) { f.sFace = QStringLiteral("@MS_Gothic"); })
                                 << QStringLiteral("atmsusgothic100FFFFFFt");
        // -1 is written as its 32-bit pattern FFFFFFFF.
        QTest::newRow("negative colour") << With([](TextFormat &f) { f.lColor = -1; })
                                         << QStringLiteral("verdana10FFFFFFFFFFFFFFt");
    }
    void fontClassName()
    {
        QFETCH(TextFormat, format);
        QTEST(FontClassName(format), "name");
    }

    // Without separators two formats can share a name (and so one rule);
    // the modern names keep them apart.
    void modernClassNamesDoNotCollide()
    {
        // a gives "10" + "40" and b gives "104" + "0", so both read "1040" before the background,
        // and the legacy names match.
        TextFormat a, b;
        a.iSize = 10;
        a.lColor = 0x40;
        b.iSize = 104;
        b.lColor = 0;
        QCOMPARE(FontClassName(a), FontClassName(b));
        // Passing true puts an underscore between face, size, colour and background.
        QCOMPARE(FontClassName(a, true), QStringLiteral("verdana_10_40_FFFFFFt"));
        QCOMPARE(FontClassName(b, true), QStringLiteral("verdana_104_0_FFFFFFt"));
        QVERIFY(FontClassRule(a, true).startsWith(QStringLiteral(".verdana_10_40_FFFFFFt{")));
    }

    void fontClassRule_data()
    {
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<QString>("rule");
        QTest::newRow("default") << TextFormat() << kDefaultRule;
        // Colour 0x0000FF becomes #FF0000 in CSS, so the lowest byte of the stored value is
        // written first. The background appears only because bTransparent is false, and with both
        // underline and strike set only underline is written.
        QTest::newRow("everything; underline wins over strike-through") << With([](TextFormat &f) {
            f.sFace = QStringLiteral("Arial");
            f.iSize = 12;
            f.lColor = 0x0000FF;
            f.lBackColor = 0x00FF00;
            f.bTransparent = false;
            f.bBold = f.bItalic = f.bUnderline = f.bStrike = true;
        }) << QStringLiteral(".arial12FFFF00ibus{\r\nfont-family:Arial;font-size:12pt;color:#FF0000;"
                             "background:#00FF00;font-weight:bold;font-style:italic;"
                             "text-decoration:underline;\r\n}\r\n");
        QTest::newRow("strike-through") << With([](TextFormat &f) { f.bStrike = true; })
                                        << QStringLiteral(".verdana100FFFFFFts{\r\nfont-family:Verdana;font-size:10pt;"
                                                          "color:#000000;text-decoration:line-through;\r\n}\r\n");
        // In the selector the space is removed and the comma gets a backslash; font-family keeps
        // the text as typed, without quotes.
        QTest::newRow("face list kept as typed") << With([](TextFormat &f) {
            f.sFace = QStringLiteral("Arial, Helvetica");
        }) << QStringLiteral(".arial\\,helvetica100FFFFFFt{\r\nfont-family:Arial, Helvetica;font-size:10pt;"
                             "color:#000000;text-decoration:none;\r\n}\r\n");
        // A selector must not start with a digit: an empty face is escaped.
        QTest::newRow("empty face") << With([](TextFormat &f) { f.sFace.clear(); })
                                    << QStringLiteral(".\\31 00FFFFFFt{\r\nfont-family:;font-size:10pt;"
                                                      "color:#000000;text-decoration:none;\r\n}\r\n");
        // A quote in the face is backslash-escaped in the selector, and the family becomes a
        // double-quoted CSS string.
        QTest::newRow("quote in the face") << With([](TextFormat &f) { f.sFace = QStringLiteral("Ar'ial"); })
                                           << QStringLiteral(".ar\\'ial100FFFFFFt{\r\nfont-family:\"Ar'ial\";"
                                                             "font-size:10pt;color:#000000;text-decoration:none;\r\n}\r\n");
    }
    void fontClassRule()
    {
        QFETCH(TextFormat, format);
        QTEST(FontClassRule(format), "rule");
    }

    // The face goes into both the class name and the family. The test requires that no "<"
    // survives anywhere in the rule, so the face cannot end the style element.
    void faceCannotEscapeTheStyleSheet()
    {
        TextFormat f;
        f.sFace = QStringLiteral("A}</style><script>alert(1)</script>\\\"{");
        const QString rule = FontClassRule(f);
        QVERIFY2(!rule.contains(QLatin1Char('<')), qPrintable(rule));
        // In the selector, "}", "/" and the quote get a backslash, and "<" and ">" become the hex
        // escapes \3C and \3E, each followed by a space.
        QVERIFY(rule.startsWith(QStringLiteral(".a\\}\\3C \\/style\\3E ")));
        // The face is one CSS string: the rule goes on after it as usual.
        QVERIFY2(rule.contains(QStringLiteral("{\r\nfont-family:\"A}\\3C /style\\3E \\3C script\\3E alert(1)"
                                              "\\3C /script\\3E \\\\\\\"{\";font-size:10pt;")),
                 qPrintable(rule));
        // The rule still ends normally, so nothing in the face closed the block early.
        QVERIFY(rule.endsWith(QStringLiteral(";text-decoration:none;\r\n}\r\n")));
        // The same face in label HTML appears only in class attributes; no script tag may come
        // out.
        const QString html = Simple(FormatCode(f) + QStringLiteral("x"));
        QVERIFY2(!html.contains(QStringLiteral("<script")), qPrintable(html));
    }

    // Each code opens a new font element, even when the format matches the previous one, and the
    // text ends with <br>. Link fields go into an a element inside the font with the same class.
    // Unlike run text, attribute values escape &, quotes and angle brackets, in the order href,
    // name, target, class.
    void simple_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        const QString d = QStringLiteral("<font class='verdana100FFFFFFt'>");
        QTest::newRow("default format") << QStringLiteral("Hello") << d + QStringLiteral("Hello</font><br>");
        QTest::newRow("bold run") << (QStringLiteral("A") + FormatCode(With([](TextFormat &f) { f.bBold = true; })) +
                                      QStringLiteral("B"))
                                  << d + QStringLiteral("A</font><font class='verdana100FFFFFFtb'>B</font><br>");
        QTest::newRow("href and target")
            << (FormatCode(Link(QStringLiteral("x.htm"), QStringLiteral("_blank"), {}, {})) + QStringLiteral("go"))
            << d + QStringLiteral("<a href=\"x.htm\" target=\"_blank\" class='verdana100FFFFFFt'>go</a></font><br>");
        QTest::newRow("name only: no href")
            << (FormatCode(Link({}, {}, QStringLiteral("top"), {})) + QStringLiteral("x"))
            << d + QStringLiteral("<a name=\"top\" class='verdana100FFFFFFt'>x</a></font><br>");
        // A target without an href gets href "#"; a name alone gets no href.
        QTest::newRow("target only: href #")
            << (FormatCode(Link({}, QStringLiteral("_top"), {}, {})) + QStringLiteral("x"))
            << d + QStringLiteral("<a href=\"#\" target=\"_top\" class='verdana100FFFFFFt'>x</a></font><br>");
        QTest::newRow("link closed before the next run")
            << (QStringLiteral("a") + FormatCode(Link(QStringLiteral("x.htm"), {}, {}, {})) + QStringLiteral("b") +
                FormatCode(TextFormat()) + QStringLiteral("c"))
            << d + QStringLiteral("a</font>") + d + QStringLiteral("<a href=\"x.htm\" class='verdana100FFFFFFt'>b</a></font>") +
                   d + QStringLiteral("c</font><br>");
        QTest::newRow("escaped text, lines") << QStringLiteral("a<b & c\r\nd  e")
                                             << d + QStringLiteral("a&lt;b & c<br>d  e</font><br>");
        // A code at the very end opens an empty font element for the empty last run.
        QTest::newRow("code at the very end") << (QStringLiteral("a") + FormatCode(TextFormat()))
                                              << d + QStringLiteral("a</font>") + d + QStringLiteral("</font><br>");
        // An empty text gives no font element and no trailing <br>.
        QTest::newRow("empty text renders nothing") << QString() << QString();
        // Link fields are the user's: a quote or ampersand stays inside its attribute.
        QTest::newRow("link fields escaped")
            << (FormatCode(Link(QStringLiteral("a.htm?x=1&y=\"2\""), QStringLiteral("<t>"),
                                QStringLiteral("n' onclick='x"), {})) + QStringLiteral("x"))
            << d + QStringLiteral("<a href=\"a.htm?x=1&amp;y=&quot;2&quot;\" name=\"n&#39; onclick=&#39;x\" "
                                  "target=\"&lt;t&gt;\" class='verdana100FFFFFFt'>x</a></font><br>");
        // The class attribute is single-quoted, so the quote from the face becomes &#39; there.
        QTest::newRow("class from a quoted face escaped")
            << (FormatCode(With([](TextFormat &f) {
                    f.sFace = QStringLiteral("O'Font");
                    f.sHref = QStringLiteral("h");
                })) + QStringLiteral("x"))
            << QStringLiteral("<font class='o&#39;font100FFFFFFt'><a href=\"h\" class='o&#39;font100FFFFFFt'>x</a></font><br>");
    }
    void simple()
    {
        QFETCH(QString, text);
        QTEST(Simple(text), "html");
    }

    // A link with only events gets href "#". Its event attributes come from
    // context.linkEventAttributes, which receives the raw events string and the owning label;
    // whatever it returns is appended after the class.
    void linkEventsComeFromTheEventsGenerator()
    {
        const QString events = QStringLiteral("onClick") + QChar(6) + QStringLiteral("Hide") + QChar(6) +
                               QStringLiteral("Rect1") + QChar(5);
        clsObjInfo label;
        label.CreateType(kTypeLabel);
        label.sId = QStringLiteral("Label7");
        QStringList calls;
        LabelHtmlContext context;
        // Records each call so the test can check how often the callback runs and with what
        // arguments.
        context.linkEventAttributes = [&](const QString &e, const clsObjInfo &owner) {
            calls << e + QLatin1Char('|') + owner.sId;
            return QStringLiteral(" onclick=\"jsShow('Rect1',0);return false;\"");
        };
        const QString text = FormatCode(Link({}, {}, {}, events)) + QStringLiteral("x") +
                             FormatCode(With([](TextFormat &f) { f.bItalic = true; })) + QStringLiteral("y");
        QCOMPARE(LabelHTMLSimple(label, text, context),
                 QStringLiteral("<font class='verdana100FFFFFFt'><a href=\"#\" class='verdana100FFFFFFt' "
                                "onclick=\"jsShow('Rect1',0);return false;\">x</a></font>"
                                "<font class='verdana100FFFFFFti'>y</font><br>"));
        // The italic run has no events, so the callback is called once.
        QCOMPARE(calls, QStringList{events + QStringLiteral("|Label7")}); // only for the link
    }

    // Complex rendering wraps lines to the width using the surface's metrics. Spaces become
    // &nbsp;, each line ends in <br>, and font and link elements stay open across lines until the
    // format changes.
    void complex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("html");
        const QString d = QStringLiteral("<font class='verdana100FFFFFFt'>");
        // At 5 px per character, "aaa bbb " is 8 characters, or 40 px, so it fills the first line
        // along with its trailing space; "ccc" goes to the next line.
        QTest::newRow("editor's line breaks, space before the break kept")
            << QStringLiteral("aaa bbb ccc") << 40 << d + QStringLiteral("aaa&nbsp;bbb&nbsp;<br>ccc<br></font>");
        // "aaaaaaaaaa " is 50 px, wider than 20, yet it is not split: it takes a line of its own.
        QTest::newRow("overlong word alone on its line")
            << QStringLiteral("aaaaaaaaaa b") << 20 << d + QStringLiteral("aaaaaaaaaa&nbsp;<br>b<br></font>");
        QTest::newRow("CR LF and empty lines")
            << QStringLiteral("a<b\r\n\r\ncd") << 100 << d + QStringLiteral("a&lt;b<br><br>cd<br></font>");
        QTest::newRow("font and link stay open across lines")
            << (QStringLiteral("aaa ") + FormatCode(Link(QStringLiteral("x.htm"), {}, {}, {})) + QStringLiteral("bbb ccc"))
            << 40
            << d + QStringLiteral("aaa&nbsp;</font>") + d +
                   QStringLiteral("<a href=\"x.htm\" class='verdana100FFFFFFt'>bbb&nbsp;<br>ccc<br></a></font>");
        // A text holding only a code, like an empty text, renders nothing at all.
        QTest::newRow("only a code") << FormatCode(TextFormat()) << 100 << QString();
        QTest::newRow("empty") << QString() << 100 << QString();
    }
    void complex()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QTEST(Complex(text, width), "html");
    }

    void badCodeFailsTheRendering()
    {
        // Characters 0, 2 and 1 build a code whose size field is "big"; both renderers and the
        // style-sheet builder must throw QobError on it.
        const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("Arial") + QChar(2) +
                             QStringLiteral("big") + QChar(1) + QStringLiteral("b");
        QVERIFY_THROWS_EXCEPTION(QobError, Simple(text));
        QVERIFY_THROWS_EXCEPTION(QobError, Complex(text, 100));
        std::vector<std::unique_ptr<clsObjInfo>> objects;
        objects.push_back(std::make_unique<clsObjInfo>());
        objects.back()->CreateType(kTypeLabel);
        objects.back()->Label()->sFormattedText = text;
        // The style sheet parses sFormattedText, so the bad code fails it too.
        QVERIFY_THROWS_EXCEPTION(QobError, BuildPageStyleSheet(objects, false));
    }

    // Each class appears once, in the order it is first met. With the second argument true,
    // imported pages are walked where their import object sits in the list, and their classes are
    // added at that point.
    void styleSheet()
    {
        const TextFormat bold = With([](TextFormat &f) { f.bBold = true; });
        const TextFormat italic = With([](TextFormat &f) { f.bItalic = true; });
        const TextFormat red = With([](TextFormat &f) { f.lColor = 0xFF; });
        const TextFormat big = With([](TextFormat &f) { f.iSize = 20; });
        const TextFormat huge = With([](TextFormat &f) { f.iSize = 30; });
        // Despite its name, only the href is set; the format is the default, so it adds no class.
        const TextFormat boldLink = Link(QStringLiteral("x.htm"), {}, {}, {});

        // Imported page (with a nested import that leads back to itself).
        auto inner = std::make_shared<clsPage>(QSize(100, 100));
        inner->CollObjects.push_back(MakeLabel(FormatCode(huge) + QStringLiteral("z")));
        // inner imports itself, yet the style sheet still finishes and lists huge only once.
        inner->CollObjects.push_back(MakeImport(inner));
        auto imported = std::make_shared<clsPage>(QSize(100, 100));
        imported->CollObjects.push_back(MakeLabel(FormatCode(big) + QStringLiteral("y") + FormatCode(bold)));
        imported->CollObjects.push_back(MakeImport(inner));

        clsPage page(QSize(100, 100));
        page.CollObjects.push_back(MakeLabel(QStringLiteral("A") + FormatCode(bold) + QStringLiteral("B")));
        page.CollObjects.push_back(MakeImport(imported));
        // The same class again (also through a link, which the class ignores).
        page.CollObjects.push_back(MakeLabel(FormatCode(boldLink) + FormatCode(bold) + QStringLiteral("C") +
                                             FormatCode(italic) + QStringLiteral("D")));
        // No shadow: its shadowed text is not looked at.
        auto plain = MakeLabel(FormatCode(TextFormat()) + QStringLiteral("E"));
        // The shadow width is zero, so this shadowed text is ignored and the red class must not
        // appear.
        plain->Label()->sShadowedText = FormatCode(red);
        page.CollObjects.push_back(std::move(plain));
        // A shadow width of 3 makes the builder read the shadowed text built from the default
        // shadow settings.
        page.CollObjects.push_back(MakeLabel(QStringLiteral("F"), 3));

        TextFormat shadow;
        // The test expects the default shadow settings to give 0x999999 for both colours of the
        // shadow code.
        shadow.lColor = shadow.lBackColor = 0x999999;
        // Without imports the order is default (from "A"), bold, italic, then the shadow class.
        const QString own = kDefaultRule + FontClassRule(bold) + FontClassRule(italic) + FontClassRule(shadow);
        QCOMPARE(BuildPageStyleSheet(page.CollObjects, false), own);
        // With imports, big and huge from the imported pages come between bold and italic.
        QCOMPARE(BuildPageStyleSheet(page.CollObjects, true),
                 kDefaultRule + FontClassRule(bold) + FontClassRule(big) + FontClassRule(huge) +
                     FontClassRule(italic) + FontClassRule(shadow));
        // An empty object list still yields the default rule.
        QCOMPARE(BuildPageStyleSheet({}, true), kDefaultRule);

        // inner holds a shared_ptr to itself through its import object; clearing its objects
        // breaks that cycle so the page can be freed.
        inner->CollObjects.clear(); // the self-import keeps the page alive otherwise
    }

    void styleSheetOfManyLabels()
    {
        // Every class once, whatever the number of labels using it.
        std::vector<std::unique_ptr<clsObjInfo>> objects;
        // Sizes 8 to 12 repeat across 20000 labels, giving five classes. Size 10 is the default
        // class that the leading "x" also uses.
        for (int i = 0; i < 20000; ++i) {
            TextFormat f;
            f.iSize = 8 + i % 5;
            objects.push_back(MakeLabel(QStringLiteral("x") + FormatCode(f) + QStringLiteral("y")));
        }
        const QString sheet = BuildPageStyleSheet(objects, true);
        // Each rule contains "{\r\n" once, so the count is the number of rules; duplicates must be
        // dropped however many labels share a class.
        QCOMPARE(sheet.count(QStringLiteral("{\r\n")), 5); // 8, 9, 10 (default), 11, 12
    }
};

// Runs the slots under a QCoreApplication without a GUI; the .moc include is needed for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestLabelHtml)
#include "tst_generate_label_html.moc"
