// The XML description of a page, checked for well-formedness with xmllint.
#include "ExportFixture.h"
#include "generate/modGenXML.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

// A value read back through an XPath expression (xmllint adds a line end).
QString XPath(const QString &path, const QString &expression)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<xmllint did not finish>");
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

// xmllint's verdict on a file: "" when well-formed.
QString XmlLint(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!p.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError());
    return QString();
}

void BuildAllTypes(clsPage &page)
{
    page.sPageTitle = QStringLiteral("My \"best\" page");
    page.sPageKeywords = QStringLiteral("a,b");
    page.sPrefix = QStringLiteral("pp");
    clsObjInfo &lab = AddObject(page, kTypeLabel, QStringLiteral("lab"), 1, 2, 30, 40);
    lab.Label()->sText = QStringLiteral("Say \"hi\"");
    lab.Label()->sFormattedText = QStringLiteral("Say \"hi\"");
    lab.Label()->iTextAlign = 1;
    lab.Label()->iExportType = 0;
    lab.bSelected = true;
    clsObjInfo &r1 = AddObject(page, kTypeRect, QStringLiteral("r1"), 10, 20, 30, 40);
    r1.Rect()->lBackColor = 0xFFFFFF;
    clsObjInfo &pic = AddPicture(page, QStringLiteral("pic"), 0, 0, 8, 6);
    pic.Picture()->sAltText = QStringLiteral("alt");
    pic.Picture()->iExportType = 7;
    pic.Picture()->sEffects = QStringLiteral("Blur(1)");
    pic.bProportion = true;
    pic.dProp = 1.25f;
    pic.oShadow.iShadowWidth = 2;
    clsObjInfo &txt = AddObject(page, kTypeText, QStringLiteral("txt"), 0, 0, 10, 10);
    txt.Text()->iType = 2;
    txt.Text()->sText = QStringLiteral("pw");
    txt.Text()->bFontBold = true;
    clsObjInfo &html = AddObject(page, kTypeHTML, QStringLiteral("html"), 0, 0, 10, 10);
    html.HTML()->sText = QStringLiteral("<b>x</b>");
    html.HTML()->iOverflow = 2;
    html.bVisibleForHTML = false;
    clsObjInfo &btn = AddObject(page, kTypeButton, QStringLiteral("btn"), 0, 0, 10, 10);
    btn.Button()->iType = 2;
    btn.Button()->sText = QStringLiteral("Reset");
    auto inner = std::make_shared<clsPage>();
    AddObject(*inner, kTypeRect, QStringLiteral("hidden_inside"), 0, 0, 5, 5);
    clsObjInfo &imp = AddImport(page, QStringLiteral("imp"), 3, 4, inner);
    imp.QOBFile()->sAbsolutePath = QStringLiteral("/src/part.qob");
    imp.bMove = false;
}

} // namespace

class TestGenerateXml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            QFAIL("xmllint is needed (libxml2-utils)");
    }

    void emptyPage()
    {
        ExportFixture fx;
        clsPage page;
        QCOMPARE(fx.Export(page, QStringLiteral("page.xml")), QString());
        const QString xml = fx.Read(QStringLiteral("page.xml"));
        QVERIFY2(CompareGolden(xml, QStringLiteral("empty_page.xml")).isEmpty(), qPrintable(xml));
        QCOMPARE(xml.count(QStringLiteral("\r\n")), 12);
        QCOMPARE(XmlLint(fx.Path(QStringLiteral("page.xml"))), QString());
    }

    void allTypesMatchGolden()
    {
        ExportFixture fx;
        clsPage page;
        BuildAllTypes(page);
        ExportOptions o;
        o.otherDir = QStringLiteral("files");
        QCOMPARE(fx.Export(page, QStringLiteral("page.xml"), o), QString());
        const QString xml = fx.Read(QStringLiteral("page.xml"));
        const QString diff = CompareGolden(xml, QStringLiteral("all_types.xml"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // The picture file is named without the page prefix.
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("files/page_pic.png"))));
        QCOMPARE(XmlLint(fx.Path(QStringLiteral("page.xml"))), QString());
    }

    void rectangleLine()
    {
        ExportFixture fx;
        clsPage page;
        AddObject(page, kTypeRect, QStringLiteral("r1"), 10, 20, 30, 40).Rect()->lBackColor = 0xFFFFFF;
        QCOMPARE(fx.Export(page, QStringLiteral("page.xml")), QString());
        QVERIFY(fx.Read(QStringLiteral("page.xml"))
                    .contains(QStringLiteral("\t\t<rectangle id=\"r1\" left=\"10\" top=\"20\" width=\"30\" height=\"40\" "
                                             "selected=\"false\" visible=\"true\" shadowed=\"false\" backcolor=\"#FFFFFF\" "
                                             "bordercolor=\"#000000\" borderwidth=\"1\" transparent=\"false\"/>\r\n")));
    }

    // Whatever the texts hold, the file stays well-formed and says what they say.
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << "a \"b\" c";
        QTest::newRow("ampersand and brackets") << "Tom & Jerry <3 >";
        QTest::newRow("end of CDATA") << "x]]>y]]]>z";
        QTest::newRow("control characters") << QString("a") + QChar(1) + QChar(0x0B) + "b\tc\r\nd";
        QTest::newRow("apostrophe") << "it's";
        // Bytes that Windows-1252 leaves undefined, read from a project file.
        QTest::newRow("Windows-1252 gaps") << QString("a") + QChar(0x81) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) +
                                                  QChar(0x9D) + QString::fromUtf8("b\u20AC\u0160");
    }
    void hostileTexts()
    {
        QFETCH(QString, text);
        ExportFixture fx;
        clsPage page;
        page.sPageTitle = text;
        page.sPageDescription = text;
        page.sPrefix = text;
        clsObjInfo &lab = AddObject(page, kTypeLabel, text, 0, 0, 10, 10);
        lab.Label()->sText = text;
        AddObject(page, kTypeHTML, QStringLiteral("h"), 0, 0, 10, 10).HTML()->sText = text;
        clsObjInfo &txt = AddObject(page, kTypeText, QStringLiteral("t"), 0, 0, 10, 10);
        txt.Text()->sFontName = text;
        txt.Text()->sText = text;
        QCOMPARE(fx.Export(page, QStringLiteral("page.xml")), QString());
        const QString path = fx.Path(QStringLiteral("page.xml"));
        QCOMPARE(XmlLint(path), QString());

        // Read back, the texts are the stored ones (quotes as apostrophes in
        // attributes, characters XML cannot carry left out).
        QString expected = text;
        expected.remove(QChar(1));
        expected.remove(QChar(0x0B));
        for (const char16_t gap : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            expected.remove(QChar(gap));
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(XPath(path, QStringLiteral("string(//label)")), expected);
        QCOMPARE(XPath(path, QStringLiteral("string(//html)")), QStringLiteral("\n") + expected + QStringLiteral("\n"));
        QString title = expected;
        title.replace(QLatin1Char('"'), QLatin1Char('\''));
        // Line breaks and tabs inside attribute values read back as spaces.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        title.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QCOMPARE(XPath(path, QStringLiteral("string(//page/@title)")), title);
        QCOMPARE(XPath(path, QStringLiteral("string(//text/@fontname)")), title);
    }

    // A stored inverted rectangle is described as if its corners were ordered.
    void invertedRectangle()
    {
        ExportFixture fx;
        clsPage page;
        clsObjInfo &r = AddObject(page, kTypeRect, QStringLiteral("r1"), 0, 0, 1, 1);
        r.lLeft = 50;
        r.lTop = 40;
        r.lRight = 10;
        r.lBottom = 20;
        QCOMPARE(fx.Export(page, QStringLiteral("page.xml")), QString());
        QVERIFY(fx.Read(QStringLiteral("page.xml"))
                    .contains(QStringLiteral("<rectangle id=\"r1\" left=\"10\" top=\"20\" width=\"40\" height=\"20\" ")));
    }

    void cdataAndAttributeHelpers()
    {
        QCOMPARE(XmlCData(QStringLiteral("a]]>b")), QStringLiteral("<![CDATA[a]]]]><![CDATA[>b]]>"));
        QCOMPARE(XmlAttributeValue(QStringLiteral("\"a\" & <b>")), QStringLiteral("'a' &amp; &lt;b&gt;"));
        QCOMPARE(XmlAttributeValue(QStringLiteral("plain text 1")), QStringLiteral("plain text 1"));
    }
};

QTEST_MAIN(TestGenerateXml)
#include "tst_generate_xml.moc"
