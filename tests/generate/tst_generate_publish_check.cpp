// The check before publishing: one page with every kind of finding and the
// near misses that must not be reported.
#include "ExportFixture.h"

#include "generate/PublishCheck.h"
#include "model/LabelTextFormat.h"
#include "model/clsExport.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"

#include <QTest>

using namespace qob;
using namespace qobtest;

namespace {

QString Events(const QStringList &entries)
{
    QString out;
    for (const QString &entry : entries)
        out += QString(entry).replace(QLatin1Char('|'), QChar(6)) + QChar(5);
    return out;
}

void SetLabelText(clsObjInfo &label, qint32 colour, const QString &text)
{
    TextFormat f;
    f.lColor = colour;
    FormattedTextWriter w;
    w.Append(f, text);
    label.Label()->sFormattedText = w.Text();
}

clsObjInfo &Control(clsPage &page, qint32 type, const QString &id, QRect r, qint32 fore = 0, qint32 back = 0xFFFFFF)
{
    clsObjInfo &o = AddObject(page, type, id, r.left(), r.top(), r.width(), r.height());
    clsSpecFormControl *c = type == kTypeText ? static_cast<clsSpecFormControl *>(o.Text())
                                              : static_cast<clsSpecFormControl *>(o.Button());
    c->sText = QStringLiteral("text");
    c->lForeColor = fore;
    c->lBackColor = back;
    return o;
}

} // namespace

class TestGeneratePublishCheck : public QObject {
    Q_OBJECT

private slots:
    void findingsInStackingOrder()
    {
        clsPage page;
        page.lPageBackColor = 0xFFFFFF;
        page.oExport->sExportedFile = QStringLiteral("/site/in\"dex.htm");
        page.sEvents = Events({"onLoad|Hide|gone", "onLoad|Show|white"});

        // Pictures: no text; stored at 2x1 its size (not twice each way);
        // stored at more than twice; a refused export name; an event on a
        // missing picture.
        AddPicture(page, QStringLiteral("bare"), 0, 0, 40, 30);
        clsObjInfo &fine = AddPicture(page, QStringLiteral("fine"), 50, 0, 40, 30);
        fine.Picture()->sAltText = QStringLiteral("A fine view");
        fine.Picture()->lWidth = 81;
        fine.Picture()->lHeight = 60;
        clsObjInfo &big = AddPicture(page, QStringLiteral("big"), 100, 0, 40, 30);
        big.Picture()->sAltText = QStringLiteral("Big");
        big.Picture()->lWidth = 81;
        big.Picture()->lHeight = 61;
        clsObjInfo &named = AddPicture(page, QStringLiteral("named"), 150, 0, 40, 30);
        named.Picture()->sAltText = QStringLiteral("Named");
        named.Picture()->sExportName = QStringLiteral("a<b");
        named.Picture()->sEvents = Events({"onClick|SetImage|fine|nowhere", "onClick|Move|fine|1|2"});

        // Off the page: partly, wholly, and exactly at its edge (fine).
        AddObject(page, kTypeRect, QStringLiteral("partly"), -5, 10, 20, 20);
        AddObject(page, kTypeRect, QStringLiteral("wholly"), 10, -50, 20, 20);
        AddObject(page, kTypeRect, QStringLiteral("edge"), 0, 0, 5, 5);

        // Labels: white on the page, white on a black rectangle that holds
        // all of it (fine), black on that rectangle, and white half over it
        // (its background is not one colour: not reported).
        clsObjInfo &white = AddObject(page, kTypeLabel, QStringLiteral("white"), 300, 0, 50, 20);
        SetLabelText(white, 0xFFFFFF, QStringLiteral("hidden"));
        clsObjInfo &panel = AddObject(page, kTypeRect, QStringLiteral("panel"), 400, 0, 100, 100);
        panel.Rect()->lBackColor = 0x000000;
        clsObjInfo &onPanel = AddObject(page, kTypeLabel, QStringLiteral("onpanel"), 410, 10, 50, 20);
        SetLabelText(onPanel, 0xFFFFFF, QStringLiteral("shown"));
        clsObjInfo &blackOnPanel = AddObject(page, kTypeLabel, QStringLiteral("dark"), 410, 40, 50, 20);
        SetLabelText(blackOnPanel, 0x000000, QStringLiteral("dark"));
        clsObjInfo &half = AddObject(page, kTypeLabel, QStringLiteral("half"), 480, 40, 50, 20);
        SetLabelText(half, 0xFFFFFF, QStringLiteral("half"));

        // Inputs and buttons: two overlapping, one touching them only at an
        // edge, a hidden input over them (no box), and a button whose text
        // has its background's colour.
        Control(page, kTypeText, QStringLiteral("in1"), QRect(0, 200, 100, 20));
        Control(page, kTypeButton, QStringLiteral("b1"), QRect(90, 210, 50, 20));
        Control(page, kTypeText, QStringLiteral("in2"), QRect(140, 200, 50, 20));
        Control(page, kTypeText, QStringLiteral("secret"), QRect(0, 200, 100, 20)).Text()->iType = 1;
        Control(page, kTypeButton, QStringLiteral("blank"), QRect(300, 300, 50, 20), 0x00FF00, 0x00FF00);

        QStringList lines;
        for (const PublishFinding &f : CheckBeforePublishing(page))
            lines << (f.objectId.isEmpty() ? QStringLiteral("(page)") : f.objectId) + QStringLiteral(": ") + f.text;
        const QStringList expected{
            "(page): The page is exported as 'in\"dex.htm', a name that export refuses (quotes, \"<\", \">\", control "
            "characters or line breaks).",
            "(page): An event of 'The page' acts on 'gone', which is not on the page.",
            "bare: The picture 'bare' has no alternative text.",
            "big: The picture 'big' is stored at 81 x 61 pixels, more than twice its size on the page (40 x 30): the "
            "page loads more than it shows.",
            "named: An event of 'named' acts on 'nowhere', which is not on the page.",
            "named: The picture 'named' is exported as 'a<b', a name that export refuses (quotes, \"<\", \">\", "
            "control characters or line breaks).",
            "partly: 'partly' lies partly off the page, over its left or top edge.",
            "wholly: 'wholly' lies off the page, left of or above its edge.",
            "white: The text of 'white' has the colour of what lies behind it (#FFFFFF).",
            "dark: The text of 'dark' has the colour of what lies behind it (#000000).",
            "b1: 'b1' lies over 'in1': both take input.",
            "blank: The text of 'blank' has the colour of what lies behind it (#00FF00).",
        };
        QCOMPARE(lines, expected);
    }

    void cleanPageHasNoFindings()
    {
        clsPage page;
        AddPicture(page, QStringLiteral("pic"), 0, 0, 40, 30).Picture()->sAltText = QStringLiteral("Logo");
        SetLabelText(AddObject(page, kTypeLabel, QStringLiteral("lab"), 0, 40, 80, 20), 0x000000,
                     QStringLiteral("Hello"));
        page.sEvents = Events({"onLoad|Hide|pic", "onLoad|JavaCall|alert(1)"});
        QVERIFY(CheckBeforePublishing(page).empty());
    }
};

QTEST_MAIN(TestGeneratePublishCheck)
#include "tst_generate_publish_check.moc"
