// The flat combo box: choosing items by text, index, arrow and keys, the
// two lists, and which changes raise Change and Click.
#include "TestSupport.h"
#include "WidgetTyping.h"
#include "controls/ctlFlatCombo.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace qob;

namespace {
struct Host {
    QWidget window;
    ctlFlatCombo *combo;
    Host(int style, const QStringList &items)
    {
        window.resize(200, 200);
        combo = new ctlFlatCombo(&window);
        combo->setGeometry(10, 10, 120, 19);
        combo->SetStyle(style);
        for (const QString &item : items)
            combo->AddItem(item);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void ClickArrow() { QTest::mouseClick(Arrow(), Qt::LeftButton); }
    QWidget *Arrow() const { return combo->childAt(113, 12); }
    void Key(Qt::Key key) { QTest::keyClick(combo->hWnd(), key); }
};
} // namespace

class TestFlatCombo : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void layout();
    void setTextListStyle();
    void setTextComboStyle();
    void listIndexOutOfRange_data();
    void listIndexOutOfRange();
    void choosingRaisesClickNotChange();
    void letterKeysCycle();
    void letterKeysOtherCases_data();
    void letterKeysOtherCases();
    void arrowKeys();
    void arrowKeysEmptyList();
    void arrowClickComboStyleChoosesWithoutClick();
    void keysWhileListIsOpen();
    void clickOnListItem();
    void sortedList();
    void removeItem();
    void setItems();
    void hostChangesKeyPress();
    void toolTipOfHostShowsOverTextBox();
};

void TestFlatCombo::initialValues()
{
    ctlFlatCombo c;
    QCOMPARE(c.Style(), 1);
    QCOMPARE(c.Locked(), false);
    QCOMPARE(c.Sorted(), false);
    QCOMPARE(c.MaxLength(), 255);
    QCOMPARE(c.hWnd()->maxLength(), 255);
    QCOMPARE(c.ListIndex(), -1);
    QCOMPARE(c.ListCount(), 0);
    QCOMPARE(c.Text(), QString());
    QVERIFY(c.hWnd()->isReadOnly()); // Style 1
    c.SetStyle(2);
    QVERIFY(!c.hWnd()->isReadOnly());
    c.SetLocked(true);
    QVERIFY(c.hWnd()->isReadOnly());
    c.SetMaxLength(0);
    QVERIFY(c.hWnd()->maxLength() > 30000);
}

void TestFlatCombo::layout()
{
    Host h(1, {"A"});
    // The text box covers the control; the 13 x 13 arrow sits 1 px inside the
    // lower right corner.
    QCOMPARE(h.combo->hWnd()->geometry(), QRect(0, 0, 120, 19));
    QWidget *arrow = h.Arrow();
    QVERIFY(arrow && arrow != h.combo->hWnd());
    QCOMPARE(arrow->geometry(), QRect(120 - 14, 19 - 14, 13, 13));
    QSignalSpy resized(h.combo, &ctlFlatCombo::Resize);
    h.combo->resize(150, 25);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(arrow->geometry(), QRect(150 - 14, 25 - 14, 13, 13));
}

void TestFlatCombo::setTextListStyle()
{
    Host h(1, {"Arial", "Verdana", "Times"});
    h.combo->SetListIndex(1);
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    QSignalSpy change(h.combo, &ctlFlatCombo::Change);
    // No such item: text and choice stay.
    h.combo->SetText(QStringLiteral("Courier"));
    QCOMPARE(h.combo->Text(), QStringLiteral("Verdana"));
    QCOMPARE(h.combo->ListIndex(), 1);
    // Other letter case: the item is chosen, with its own spelling.
    h.combo->SetText(QStringLiteral("tImEs"));
    QCOMPARE(h.combo->ListIndex(), 2);
    QCOMPARE(h.combo->Text(), QStringLiteral("Times"));
    QCOMPARE(click.count(), 1);
    QCOMPARE(change.count(), 0);
}

void TestFlatCombo::setTextComboStyle()
{
    Host h(2, {"Arial", "Verdana"});
    QSignalSpy change(h.combo, &ctlFlatCombo::Change);
    h.combo->SetText(QStringLiteral("Courier"));
    QCOMPARE(h.combo->Text(), QStringLiteral("Courier"));
    QCOMPARE(change.count(), 1);
    QCOMPARE(h.combo->ListIndex(), -1);
    // Typing raises Change for every character.
    h.combo->hWnd()->setFocus();
    QTest::keyClicks(h.combo->hWnd(), QStringLiteral("xy"));
    QCOMPARE(h.combo->Text(), QStringLiteral("Courierxy"));
    QCOMPARE(change.count(), 3);
    // Typed or pasted, a character without a Windows-1252 code is '?'.
    qobtest::TypeCharacters(h.combo->hWnd(), QStringLiteral("\u0151\u00e9"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0142\u20ac"));
    QTest::keyClick(h.combo->hWnd(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.combo->Text(), QStringLiteral("Courierxy?\u00e9?\u20ac"));
}

void TestFlatCombo::listIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-2") << -2;
    QTest::newRow("count") << 3;
    QTest::newRow("far") << 1000;
}

void TestFlatCombo::listIndexOutOfRange()
{
    QFETCH(int, index);
    Host h(1, {"A", "B", "C"});
    h.combo->SetListIndex(1);
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.combo->SetListIndex(index);
    QCOMPARE(h.combo->ListIndex(), -1);
    QCOMPARE(h.combo->Text(), QString());
    QCOMPARE(click.count(), 1);
}

void TestFlatCombo::choosingRaisesClickNotChange()
{
    Host h(1, {"Same", "Other", "same"});
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    QSignalSpy change(h.combo, &ctlFlatCombo::Change);
    h.combo->SetListIndex(0);
    QCOMPARE(click.count(), 1);
    QCOMPARE(h.combo->hWnd()->cursorPosition(), 4);
    // An item with the text already shown changes nothing and raises nothing.
    h.combo->SetListIndex(0);
    QCOMPARE(click.count(), 1);
    QCOMPARE(change.count(), 0);
}

void TestFlatCombo::letterKeysCycle()
{
    Host h(1, {"Bold", "Big", "Normal"});
    h.combo->SetListIndex(0);
    h.combo->hWnd()->setFocus();
    h.Key(Qt::Key_B);
    QCOMPARE(h.combo->Text(), QStringLiteral("Big"));
    h.Key(Qt::Key_B);
    QCOMPARE(h.combo->Text(), QStringLiteral("Bold"));
    h.Key(Qt::Key_N);
    QCOMPARE(h.combo->Text(), QStringLiteral("Normal"));
    h.Key(Qt::Key_Minus);
    QCOMPARE(h.combo->Text(), QStringLiteral("Normal"));
    h.Key(Qt::Key_X);
    QCOMPARE(h.combo->ListIndex(), 2);
}

void TestFlatCombo::letterKeysOtherCases_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("chosen");
    // With nothing chosen the search starts at the first item.
    QTest::newRow("none chosen") << 1 << -1 << "b" << 0;
    // Digits work like letters.
    QTest::newRow("digit") << 1 << -1 << "1" << 3;
    // The only match is the chosen item itself: it stays.
    QTest::newRow("only self") << 1 << 2 << "n" << 2;
    // Typing into a combo box chooses nothing.
    QTest::newRow("style 2") << 2 << 0 << "b" << 0;
}

void TestFlatCombo::letterKeysOtherCases()
{
    QFETCH(int, style);
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, chosen);
    Host h(style, {"Bold", "Big", "Normal", "12 pt"});
    h.combo->SetListIndex(start);
    h.combo->hWnd()->setFocus();
    QTest::keyClicks(h.combo->hWnd(), keys);
    QCOMPARE(h.combo->ListIndex(), chosen);
}

void TestFlatCombo::arrowKeys()
{
    Host h(1, {"One", "Two", "Three"});
    QSignalSpy dropDown(h.combo, &ctlFlatCombo::DropDown);
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.combo->hWnd()->setFocus();
    // Down on a closed list opens it without choosing.
    h.Key(Qt::Key_Down);
    QVERIFY(h.combo->ListOpen());
    QCOMPARE(dropDown.count(), 1);
    QCOMPARE(h.combo->ListIndex(), -1);
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->Text(), QStringLiteral("One"));
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    // Down on the last chooses the first.
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->ListIndex(), 0);
    QCOMPARE(click.count(), 4);
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Up);
    QCOMPARE(h.combo->ListIndex(), 0);
    QVERIFY(h.combo->ListOpen());
    // Up on the first item closes the list.
    h.Key(Qt::Key_Up);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(h.combo->ListIndex(), 0);
    // Up on a closed list does nothing.
    h.Key(Qt::Key_Up);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(h.combo->ListIndex(), 0);
    // Enter closes an open list.
    h.ClickArrow();
    QVERIFY(h.combo->ListOpen());
    h.Key(Qt::Key_Return);
    QVERIFY(!h.combo->ListOpen());
}

void TestFlatCombo::arrowKeysEmptyList()
{
    Host h(1, {});
    h.combo->hWnd()->setFocus();
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.Key(Qt::Key_Down);
    QVERIFY(h.combo->ListOpen());
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->ListIndex(), -1);
    h.Key(Qt::Key_Up);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(click.count(), 0);
}

void TestFlatCombo::arrowClickComboStyleChoosesWithoutClick()
{
    Host h(2, {"Arial", "Verdana"});
    h.combo->SetText(QStringLiteral("verdana"));
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    QStringList order;
    // The host may refill the list in DropDown; the list opens after it.
    connect(h.combo, &ctlFlatCombo::DropDown, this, [&] {
        order << QStringLiteral("open=%1").arg(h.combo->ListOpen());
        h.combo->AddItem(QStringLiteral("Added"));
    });
    h.ClickArrow();
    QCOMPARE(order, QStringList{"open=0"});
    QVERIFY(h.combo->ListOpen());
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->count(), 3);
    QCOMPARE(h.combo->ListIndex(), 1);
    QCOMPARE(h.combo->Text(), QStringLiteral("Verdana"));
    QCOMPARE(click.count(), 0);
    QVERIFY(h.combo->hWnd()->hasFocus());
    // The list hangs below the control, 1 px to the left, as wide as it.
    const QPoint below = h.combo->mapToGlobal(QPoint(-1, h.combo->height()));
    QCOMPARE(popup->geometry().topLeft(), below);
    QCOMPARE(popup->width(), h.combo->width());
}

// While the list is open it holds the keyboard; its keys act as on the
// text box.
void TestFlatCombo::keysWhileListIsOpen()
{
    Host h(1, {"One", "Two", "Three"});
    QSignalSpy keyUp(h.combo, &ctlFlatCombo::KeyUp);
    h.ClickArrow();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QCOMPARE(h.combo->Text(), QStringLiteral("Two"));
    QCOMPARE(keyUp.count(), 2);
    QTest::keyClick(popup, Qt::Key_T);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
}

void TestFlatCombo::clickOnListItem()
{
    Host h(1, {"One", "Two", "Three"});
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.ClickArrow();
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    const QRect itemRect = popup->visualItemRect(popup->item(2));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(h.combo->ListIndex(), 2);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    QCOMPARE(click.count(), 1);
    QVERIFY(!h.combo->ListOpen());
}

void TestFlatCombo::sortedList()
{
    ctlFlatCombo c;
    c.AddItem(QStringLiteral("delta"));
    c.AddItem(QStringLiteral("Alpha"));
    c.AddItem(QStringLiteral("charlie"));
    c.AddItem(QStringLiteral("Bravo"), 0);
    c.AddItem(QStringLiteral("echo"), 99); // outside the list: appended
    QStringList plain;
    for (int i = 0; i < c.ListCount(); ++i)
        plain << c.List(i);
    QCOMPARE(plain, (QStringList{"Bravo", "delta", "Alpha", "charlie", "echo"}));
    c.SetListIndex(1);
    c.SetSorted(true);
    QStringList sorted;
    for (int i = 0; i < c.ListCount(); ++i)
        sorted << c.List(i);
    QCOMPARE(sorted, (QStringList{"Alpha", "Bravo", "charlie", "delta", "echo"}));
    // Each list keeps its own choice.
    QCOMPARE(c.ListIndex(), -1);
    c.SetListIndex(0);
    c.SetSorted(false);
    QCOMPARE(c.ListIndex(), 1);
    QCOMPARE(c.List(-1), QString());
    QCOMPARE(c.List(5), QString());
    c.Clear();
    QCOMPARE(c.ListCount(), 0);
    QCOMPARE(c.ListIndex(), -1);
    c.SetSorted(true);
    QCOMPARE(c.ListCount(), 0);
}

void TestFlatCombo::removeItem()
{
    ctlFlatCombo c;
    for (const char *item : {"A", "B", "C", "D"})
        c.AddItem(QString::fromLatin1(item));
    c.SetListIndex(2);
    c.RemoveItem(0);
    QCOMPARE(c.ListIndex(), 1); // still "C"
    QCOMPARE(c.List(c.ListIndex()), QStringLiteral("C"));
    c.RemoveItem(1);
    QCOMPARE(c.ListIndex(), -1);
    c.RemoveItem(7);
    c.RemoveItem(-1);
    QCOMPARE(c.ListCount(), 2);
    // Only the active list loses the item.
    c.SetSorted(true);
    QCOMPARE(c.ListCount(), 4);
}

void TestFlatCombo::setItems()
{
    // The whole list at once behaves as the same items added one by one.
    ctlFlatCombo c;
    c.AddItem(QStringLiteral("old"));
    c.SetListIndex(0);
    c.SetItems({QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("B")});
    QCOMPARE(c.ListCount(), 4);
    QCOMPARE(c.ListIndex(), -1);
    QCOMPARE(c.List(3), QStringLiteral("B"));
    c.AddItem(QStringLiteral("A"));
    c.SetSorted(true);
    QStringList sorted;
    for (int i = 0; i < c.ListCount(); ++i)
        sorted << c.List(i);
    QCOMPARE(sorted, (QStringList{"a", "A", "b", "B", "C"}));
    QSignalSpy clicks(&c, &ctlFlatCombo::Click);
    c.SetText(QStringLiteral("c"));
    QCOMPARE(c.ListIndex(), 4);
    QCOMPARE(clicks.count(), 1);
}

void TestFlatCombo::hostChangesKeyPress()
{
    Host h(2, {});
    h.combo->hWnd()->setFocus();
    connect(h.combo, &ctlFlatCombo::KeyPress, this, [](int &c) {
        if (c == 'x')
            c = 0;
        else if (c >= 'a' && c <= 'z')
            c -= 32;
    });
    QTest::keyClicks(h.combo->hWnd(), QStringLiteral("axb"));
    QCOMPARE(h.combo->Text(), QStringLiteral("AB"));
}

void TestFlatCombo::toolTipOfHostShowsOverTextBox()
{
    Host h(1, {"A"});
    h.combo->setToolTip(QStringLiteral("Font name"));
    const QPoint pos(20, 8);
    QHelpEvent help(QEvent::ToolTip, pos, h.combo->hWnd()->mapToGlobal(pos));
    QApplication::sendEvent(h.combo->hWnd(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Font name"));
    QToolTip::hideText();
}

QTEST_MAIN(TestFlatCombo)
#include "tst_controls_combo.moc"
