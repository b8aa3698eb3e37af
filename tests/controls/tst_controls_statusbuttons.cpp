// The window bar: adding, selecting, renaming and removing buttons, scrolling
// them into view, the scroll buttons, hit-testing and clicks.
#include "TestSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlStatusButtons.h"

#include <QSignalSpy>
#include <QTest>

using namespace qob;

namespace {
struct Host {
    QWidget window;
    ctlStatusButtons *bar;
    explicit Host(int width = 300)
    {
        window.resize(width + 40, 60);
        bar = new ctlStatusButtons(&window);
        bar->setGeometry(10, 10, width, 21);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ctlButton *Left() const { return bar->findChild<ctlButton *>(QStringLiteral("btnScrollLeft")); }
    ctlButton *Right() const { return bar->findChild<ctlButton *>(QStringLiteral("btnScrollRight")); }
    void Add(int n)
    {
        for (int i = 1; i <= n; ++i)
            bar->AddButtonKey(QStringLiteral("page%1.qob").arg(i), QStringLiteral("k%1").arg(i));
    }
    QStringList Keys() const
    {
        QStringList keys;
        for (int i = 1; i <= bar->ButtonCount(); ++i)
            keys << bar->Button(i).sKey;
        return keys;
    }
};
} // namespace

class TestStatusButtons : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void thirdButtonScrollsIntoView();
    void selectingScrolls_data();
    void selectingScrolls();
    void scrollButtons();
    void duplicateAndUnknownKeys();
    void removing();
    void captions();
    void clickReportsPositionAndKey();
    void toolTipFollowsPointer();
    void drawing();
    void disabling();
};

void TestStatusButtons::initialValues()
{
    Host h;
    QCOMPARE(h.bar->BackColor(), 14540253);
    QCOMPARE(h.bar->btnWidth(), 120);
    QCOMPARE(h.bar->BtnBackColor(), 14540253);
    QCOMPARE(h.bar->BtnBackColorSel(), 16777215);
    QCOMPARE(h.bar->BtnForeColor(), 0);
    QCOMPARE(h.bar->BtnForeColorSel(), 0);
    QCOMPARE(h.bar->ButtonCount(), 0);
    QCOMPARE(h.bar->SelectedPosition(), 0);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    QVERIFY(!h.bar->ScrollLeftShown());
    QVERIFY(!h.bar->ScrollRightShown());
    // The scroll buttons: 11 px wide, full height, at the two ends.
    QCOMPARE(h.Left()->geometry(), QRect(0, 0, 11, 21));
    QCOMPARE(h.Right()->geometry(), QRect(289, 0, 11, 21));
}

void TestStatusButtons::thirdButtonScrollsIntoView()
{
    Host h;
    h.Add(2);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    QVERIFY(!h.bar->ScrollRightShown());
    h.Add(3);
    QCOMPARE(h.bar->ButtonCount(), 3);
    QCOMPARE(h.bar->SelectedPosition(), 3);
    QCOMPARE(h.bar->ScrollOffset(), 61);
    QVERIFY(h.bar->ScrollLeftShown());
    QVERIFY(!h.bar->ScrollRightShown());
    // The third button ends 1 px inside the strip's right end: its face runs
    // to column 298, the frame is column 299.
    const QImage strip = h.bar->Strip();
    QCOMPARE(strip.pixel(298, 10) & 0xFFFFFF, 0xFFFFFFu);  // selected face
    QCOMPARE(strip.pixel(179, 10) & 0xFFFFFF, 0xAAAAAAu);  // separator before it
    QCOMPARE(strip.pixel(180, 10) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(strip.pixel(299, 10) & 0xFFFFFF, 0xFFFFFFu);  // the frame's light edge

    h.bar->SetButtonByKey(QStringLiteral("k1"));
    QCOMPARE(h.bar->SelectedPosition(), 1);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    QVERIFY(!h.bar->ScrollLeftShown());
    QVERIFY(h.bar->ScrollRightShown());
}

void TestStatusButtons::selectingScrolls_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("select");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("fits") << 400 << 3 << 3 << 0 << false << false;
    // Exactly btnWidth * 3 wide: the last face would cover the frame.
    QTest::newRow("edge") << 360 << 3 << 3 << 1 << true << false;
    // Added last, the fifth is in view (offset 301); the third lies left of it.
    QTest::newRow("middle, from the end") << 300 << 5 << 3 << 240 << true << true;
    QTest::newRow("last of five") << 300 << 5 << 5 << 301 << true << false;
    QTest::newRow("narrower than a button") << 100 << 2 << 1 << 0 << false << true;
}

void TestStatusButtons::selectingScrolls()
{
    QFETCH(int, width);
    QFETCH(int, buttons);
    QFETCH(int, select);
    QFETCH(int, offset);
    QFETCH(bool, left);
    QFETCH(bool, right);
    Host h(width);
    h.Add(buttons);
    h.bar->SetButtonByKey(QStringLiteral("k%1").arg(select));
    QCOMPARE(h.bar->SelectedPosition(), select);
    QCOMPARE(h.bar->ScrollOffset(), offset);
    QCOMPARE(h.bar->ScrollLeftShown(), left);
    QCOMPARE(h.bar->ScrollRightShown(), right);
}

void TestStatusButtons::scrollButtons()
{
    Host h;
    h.Add(5);
    h.bar->SetButtonByKey(QStringLiteral("k1"));
    QVERIFY(h.bar->ScrollRightShown());
    QTest::mouseClick(h.Right(), Qt::LeftButton);
    QCOMPARE(h.bar->ScrollOffset(), 120);
    QVERIFY(h.bar->ScrollLeftShown());
    QTest::mouseClick(h.Right(), Qt::LeftButton);
    QCOMPARE(h.bar->ScrollOffset(), 240);
    QVERIFY(h.bar->ScrollRightShown()); // the fifth still reaches past the end
    QTest::mouseClick(h.Right(), Qt::LeftButton);
    QCOMPARE(h.bar->ScrollOffset(), 360);
    QVERIFY(!h.bar->ScrollRightShown());
    // Scrolling leaves the selection alone.
    QCOMPARE(h.bar->SelectedPosition(), 1);
    // "<" goes back by whole buttons and never below 0.
    h.bar->SetButtonByKey(QStringLiteral("k3")); // left of the view: its left edge to 0
    QCOMPARE(h.bar->ScrollOffset(), 240);
    QTest::mouseClick(h.Left(), Qt::LeftButton);
    QCOMPARE(h.bar->ScrollOffset(), 120);
    QTest::mouseClick(h.Left(), Qt::LeftButton);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    QVERIFY(!h.bar->ScrollLeftShown());
}

void TestStatusButtons::duplicateAndUnknownKeys()
{
    Host h;
    h.Add(2);
    h.bar->SetButtonByKey(QStringLiteral("k1"));
    h.bar->AddButtonKey(QStringLiteral("again"), QStringLiteral("k2"));
    QCOMPARE(h.bar->ButtonCount(), 2);
    QCOMPARE(h.bar->Button(2).sCaption, QStringLiteral("page2.qob"));
    QCOMPARE(h.bar->SelectedPosition(), 1);
    h.bar->SetButtonByKey(QStringLiteral("nope"));
    h.bar->SetButtonCaptionByKey(QStringLiteral("x"), QStringLiteral("nope"));
    h.bar->RemoveButtonKey(QStringLiteral("nope"));
    QCOMPARE(h.Keys(), (QStringList{"k1", "k2"}));
    QCOMPARE(h.bar->SelectedPosition(), 1);
    // Keys are compared exactly.
    h.bar->AddButtonKey(QStringLiteral("upper"), QStringLiteral("K1"));
    QCOMPARE(h.bar->ButtonCount(), 3);
}

void TestStatusButtons::removing()
{
    Host h;
    // Removing from an empty bar does nothing.
    h.bar->RemoveButtonKey(QStringLiteral("k1"));
    QCOMPARE(h.bar->ButtonCount(), 0);

    h.Add(4);
    QCOMPARE(h.bar->SelectedPosition(), 4);
    QVERIFY(h.bar->ScrollOffset() > 0);
    // Removing the selected window's button selects the first button.
    h.bar->RemoveButtonKey(QStringLiteral("k4"));
    QCOMPARE(h.Keys(), (QStringList{"k1", "k2", "k3"}));
    QCOMPARE(h.bar->SelectedPosition(), 1);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    // So does removing another one.
    h.bar->SetButtonByKey(QStringLiteral("k3"));
    h.bar->RemoveButtonKey(QStringLiteral("k2"));
    QCOMPARE(h.Keys(), (QStringList{"k1", "k3"}));
    QCOMPARE(h.bar->SelectedPosition(), 1);
    // The last one gone: nothing selected, nothing to scroll.
    h.bar->RemoveButtonKey(QStringLiteral("k1"));
    h.bar->RemoveButtonKey(QStringLiteral("k3"));
    QCOMPARE(h.bar->ButtonCount(), 0);
    QCOMPARE(h.bar->SelectedPosition(), 0);
    QCOMPARE(h.bar->ScrollOffset(), 0);
    QVERIFY(!h.bar->ScrollLeftShown());
    QVERIFY(!h.bar->ScrollRightShown());
}

void TestStatusButtons::captions()
{
    Host h;
    h.Add(2);
    const QImage before = h.bar->Strip();
    h.bar->SetButtonCaptionByKey(QStringLiteral("renamed.qob*"), QStringLiteral("k1"));
    QCOMPARE(h.bar->Button(1).sCaption, QStringLiteral("renamed.qob*"));
    QCOMPARE(h.bar->SelectedPosition(), 2);
    QVERIFY(h.bar->Strip() != before);
}

void TestStatusButtons::clickReportsPositionAndKey()
{
    Host h;
    h.Add(3); // offset 61
    QSignalSpy click(h.bar, &ctlStatusButtons::ButtonClick);
    // x 70 + offset 61 = 131: the second button.
    QTest::mouseMove(h.bar, QPoint(70, 10));
    QTest::mouseClick(h.bar, Qt::LeftButton, {}, QPoint(70, 10));
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.at(0).at(0).toInt(), 2);
    QCOMPARE(click.at(0).at(1).toString(), QStringLiteral("k2"));
    QCOMPARE(h.bar->SelectedPosition(), 2);
    QCOMPARE(h.bar->ScrollOffset(), 61); // a click does not scroll
    // Clicking the selected button reports it again.
    QTest::mouseClick(h.bar, Qt::LeftButton, {}, QPoint(70, 10));
    QCOMPARE(click.count(), 2);
    // Past the last button: nothing.
    h.bar->SetButtonByKey(QStringLiteral("k1"));
    h.bar->RemoveButtonKey(QStringLiteral("k3"));
    QTest::mouseClick(h.bar, Qt::LeftButton, {}, QPoint(260, 10));
    QCOMPARE(click.count(), 2);
    QCOMPARE(h.bar->ButtonAt(260), 0);
    QCOMPARE(h.bar->ButtonAt(239), 2);
    QCOMPARE(h.bar->ButtonAt(240), 0);
}

void TestStatusButtons::toolTipFollowsPointer()
{
    Host h;
    h.Add(2);
    QTest::mouseMove(h.bar, QPoint(150, 10));
    QTRY_COMPARE(h.bar->toolTip(), QStringLiteral("page2.qob"));
    QTest::mouseMove(h.bar, QPoint(30, 10));
    QTRY_COMPARE(h.bar->toolTip(), QStringLiteral("page1.qob"));
    QTest::mouseMove(h.bar, QPoint(260, 10));
    QTRY_COMPARE(h.bar->toolTip(), QString());
}

void TestStatusButtons::drawing()
{
    Host h;
    h.bar->SetBtnBackColor(0x00FF00);
    h.Add(2);
    h.bar->SetButtonByKey(QStringLiteral("k1"));
    const QImage strip = h.bar->Strip();
    QCOMPARE(strip.size(), QSize(300, 21));
    // Sunken frame.
    QCOMPARE(strip.pixel(50, 0) & 0xFFFFFF, 0xAAAAAAu);
    QCOMPARE(strip.pixel(0, 10) & 0xFFFFFF, 0xAAAAAAu);
    QCOMPARE(strip.pixel(50, 20) & 0xFFFFFF, 0xFFFFFFu);
    // Selected face white, the other face in BtnBackColor, separator between.
    QCOMPARE(strip.pixel(5, 10) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(strip.pixel(120, 10) & 0xFFFFFF, 0xAAAAAAu);
    QCOMPARE(strip.pixel(125, 10) & 0xFFFFFF, 0x00FF00u);
    // Beyond the buttons the strip's own colour.
    QCOMPARE(strip.pixel(245, 10) & 0xFFFFFF, 0xDDDDDDu);
    // The caption is right-aligned: ink near the right end of the face,
    // none near its left end.
    auto ink = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 2; y < 19; ++y)
                if ((strip.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu)
                    return true;
        return false;
    };
    QVERIFY(ink(100, 118));
    QVERIFY(!ink(2, 30));
}

void TestStatusButtons::disabling()
{
    Host h;
    h.Add(4);
    h.bar->setEnabled(false);
    QVERIFY(!h.Left()->isEnabled());
    QSignalSpy click(h.bar, &ctlStatusButtons::ButtonClick);
    QTest::mouseClick(h.bar, Qt::LeftButton, {}, QPoint(50, 10));
    QCOMPARE(click.count(), 0);
}

QTEST_MAIN(TestStatusButtons)
#include "tst_controls_statusbuttons.moc"
