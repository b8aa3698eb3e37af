// The flat combo box: choosing items by text, index, arrow and keys, the
// two lists, and which changes raise Change and Click.
#include "TestSupport.h"
#include "WidgetTyping.h"
#include "controls/ctlFlatCombo.h"

#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace qob;

namespace {
// A 200 x 200 window holding one combo, 120 x 19 at (10, 10). The style is set before the items
// are added, and the window is shown before the test starts.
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
    // QTest clicks at the centre of the arrow widget.
    void ClickArrow() { QTest::mouseClick(Arrow(), Qt::LeftButton); }
    // (113, 12) lies inside the arrow's rectangle (106, 5, 13, 13), which layout checks, so
    // childAt finds the arrow and not the text box under it.
    QWidget *Arrow() const { return combo->childAt(113, 12); }
    // Keys go to the text box returned by hWnd, which holds the focus in these tests.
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
    void openAndCloseByKeysAndClick_data();
    void openAndCloseByKeysAndClick();
    void homeEndAndPageKeys_data();
    void homeEndAndPageKeys();
    void typedPrefixes_data();
    void typedPrefixes();
    void enterAndEscapeCloseOnlyTheList();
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
    // Style 1 makes the text box read-only; style 2 makes it editable, and Locked makes it
    // read-only again.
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
    // MaxLength 0 lifts the text box's limit to a value above 30000.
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
    // 120 - 14 = 106 and 19 - 14 = 5, leaving 1 px between the arrow and the right and bottom
    // borders.
    QCOMPARE(arrow->geometry(), QRect(120 - 14, 19 - 14, 13, 13));
    QSignalSpy resized(h.combo, &ctlFlatCombo::Resize);
    h.combo->resize(150, 25);
    // One resize raises one Resize, and the arrow follows the new lower right corner.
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
    // Choosing an item through SetText raises Click only; Change stays at 0.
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
    // In style 2 any text is taken as it is, raises Change once, and chooses no item.
    QCOMPARE(h.combo->ListIndex(), -1);
    // Typing raises Change for every character.
    h.combo->hWnd()->setFocus();
    QTest::keyClicks(h.combo->hWnd(), QStringLiteral("xy"));
    QCOMPARE(h.combo->Text(), QStringLiteral("Courierxy"));
    // One Change from SetText plus one for each typed character: 1 + 2 = 3.
    QCOMPARE(change.count(), 3);
    // Typed or pasted, a character without a Windows-1252 code is '?'.
    qobtest::TypeCharacters(h.combo->hWnd(), QStringLiteral("\u0151\u00e9"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\u0142\u20ac"));
    QTest::keyClick(h.combo->hWnd(), Qt::Key_V, Qt::ControlModifier);
    // The expected text keeps é and € and turns the other two characters into '?'. Typed and
    // pasted text are treated alike.
    QCOMPARE(h.combo->Text(), QStringLiteral("Courierxy?\u00e9?\u20ac"));
}

void TestFlatCombo::listIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-2") << -2;
    // 3 equals the item count, the first index past the end.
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
    // An index out of range clears both the choice and the text. This raises one Click, since the
    // choice moves from 1 to -1.
    QCOMPARE(click.count(), 1);
}

void TestFlatCombo::choosingRaisesClickNotChange()
{
    Host h(1, {"Same", "Other", "same"});
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    QSignalSpy change(h.combo, &ctlFlatCombo::Change);
    h.combo->SetListIndex(0);
    QCOMPARE(click.count(), 1);
    // The caret sits after the chosen text: 4 is the length of "Same".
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
    // From "Bold", B moves to the next item starting with B, "Big". A second B wraps to "Bold",
    // and N jumps to "Normal". Minus and X match no item, so the choice stays.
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
    // A start of -1 leaves nothing chosen.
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
    // With the list open and nothing chosen, Down chooses the first item.
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->Text(), QStringLiteral("One"));
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    // Down on the last chooses the first.
    h.Key(Qt::Key_Down);
    QCOMPARE(h.combo->ListIndex(), 0);
    // Four Clicks: One, Two, Three, then One again after the wrap.
    QCOMPARE(click.count(), 4);
    h.Key(Qt::Key_Down);
    // Down moves to 1 and Up back to 0; the list stays open.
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
    // With no items, Down in the open list keeps -1 and raises no Click; Up still closes the list.
    QCOMPARE(h.combo->ListIndex(), -1);
    h.Key(Qt::Key_Up);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(click.count(), 0);
}

void TestFlatCombo::arrowClickComboStyleChoosesWithoutClick()
{
    Host h(2, {"Arial", "Verdana"});
    // In style 2 the text stays as set. When the list opens, the item matching it regardless of
    // case is chosen and its spelling shown, without a Click.
    h.combo->SetText(QStringLiteral("verdana"));
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    QStringList order;
    // The host may refill the list in DropDown; the list opens after it.
    connect(h.combo, &ctlFlatCombo::DropDown, this, [&] {
        order << QStringLiteral("open=%1").arg(h.combo->ListOpen());
        h.combo->AddItem(QStringLiteral("Added"));
    });
    h.ClickArrow();
    // open=0 proves DropDown is raised before the list shows. The popup's 3 rows prove the item
    // added in the handler appears in it.
    QCOMPARE(order, QStringList{"open=0"});
    QVERIFY(h.combo->ListOpen());
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->count(), 3);
    QCOMPARE(h.combo->ListIndex(), 1);
    QCOMPARE(h.combo->Text(), QStringLiteral("Verdana"));
    QCOMPARE(click.count(), 0);
    // The text box keeps the focus while the list is open.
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
    // Starting with nothing chosen, two Downs choose One, then Two. KeyUp is raised for keys sent
    // to the list as well.
    QCOMPARE(h.combo->Text(), QStringLiteral("Two"));
    QCOMPARE(keyUp.count(), 2);
    // T from "Two" moves to the next item starting with T.
    QTest::keyClick(popup, Qt::Key_T);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    // Escape closes the list but keeps the choice.
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!h.combo->ListOpen());
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
}

void TestFlatCombo::openAndCloseByKeysAndClick_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("F4") << 1 << int(Qt::Key_F4) << 0 << true;
    QTest::newRow("Alt+Down") << 1 << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+Up") << 1 << int(Qt::Key_Up) << int(Qt::AltModifier) << true;
    QTest::newRow("Space") << 1 << int(Qt::Key_Space) << 0 << true;
    // A key of 0 stands for a left click at (20, 8) on the text box instead of a key.
    QTest::newRow("click on the text") << 1 << 0 << 0 << true;
    QTest::newRow("F4, style 2") << 2 << int(Qt::Key_F4) << 0 << true;
    // A combo box takes Space and clicks as typing and placing the caret.
    QTest::newRow("Space, style 2") << 2 << int(Qt::Key_Space) << 0 << false;
    QTest::newRow("click on the text, style 2") << 2 << 0 << 0 << false;
}

void TestFlatCombo::openAndCloseByKeysAndClick()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    Host h(style, {"One", "Two", "Three"});
    h.combo->SetListIndex(1);
    QSignalSpy dropDown(h.combo, &ctlFlatCombo::DropDown);
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.combo->hWnd()->setFocus();
    auto press = [&](QWidget *target) {
        if (key == 0)
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 8));
        else
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    press(h.combo->hWnd());
    QCOMPARE(h.combo->ListOpen(), opens);
    QCOMPARE(dropDown.count(), opens ? 1 : 0);
    if (!opens)
        return;
    QVERIFY(h.combo->hWnd()->hasFocus());
    // Opening the list keeps the focus on the text box and leaves the choice at 1.
    QCOMPARE(h.combo->ListIndex(), 1);
    // The same key closes the list again (a click outside an open list
    // closes it on its own); nothing is chosen on the way.
    if (key != 0) {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        press(popup);
        QVERIFY(!h.combo->ListOpen());
    }
    QCOMPARE(h.combo->ListIndex(), 1);
    QCOMPARE(click.count(), 0);
}

void TestFlatCombo::homeEndAndPageKeys_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Home") << 1 << false << 5 << int(Qt::Key_Home) << 0;
    // The list has 20 items, Item 0 to Item 19.
    QTest::newRow("End") << 1 << false << 5 << int(Qt::Key_End) << 19;
    // Page Down moves 8 items, from 5 to 13, and stops at the last one (15 to 19).
    QTest::newRow("Page Down") << 1 << false << 5 << int(Qt::Key_PageDown) << 13;
    QTest::newRow("Page Down near the end") << 1 << false << 15 << int(Qt::Key_PageDown) << 19;
    // With nothing chosen, Page Down chooses the first item.
    QTest::newRow("Page Down, none chosen") << 1 << false << -1 << int(Qt::Key_PageDown) << 0;
    // Page Up moves 8 items back, from 10 to 2, and stops at the first one (3 to 0).
    QTest::newRow("Page Up") << 1 << false << 10 << int(Qt::Key_PageUp) << 2;
    QTest::newRow("Page Up near the start") << 1 << false << 3 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("End in the open list") << 1 << true << 5 << int(Qt::Key_End) << 19;
    // In a combo box the keys move the caret while the list is closed.
    QTest::newRow("End, style 2") << 2 << false << 5 << int(Qt::Key_End) << 5;
    QTest::newRow("End, style 2, open list") << 2 << true << 5 << int(Qt::Key_End) << 19;
}

void TestFlatCombo::homeEndAndPageKeys()
{
    QFETCH(int, style);
    QFETCH(bool, open);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, chosen);
    QStringList items;
    for (int i = 0; i < 20; ++i)
        items << QStringLiteral("Item %1").arg(i);
    Host h(style, items);
    h.combo->SetListIndex(start);
    h.combo->hWnd()->setFocus();
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    if (open) {
        h.ClickArrow();
        QVERIFY(h.combo->ListOpen());
    }
    // With the list open the key goes to the popup; otherwise it goes to the text box.
    QWidget *target = open ? QApplication::activePopupWidget() : static_cast<QWidget *>(h.combo->hWnd());
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(h.combo->ListIndex(), chosen);
    // Click is raised only when the choice actually moves.
    QCOMPARE(click.count(), chosen != start ? 1 : 0);
    // None of these keys opens or closes the list.
    QCOMPARE(h.combo->ListOpen(), open);
}

void TestFlatCombo::typedPrefixes_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("chosen");
    // Keys typed one after another find the first item starting with all
    // of them, from the chosen one on.
    QTest::newRow("prefix") << "" << -1 << "ba" << 1;
    // "b" finds Bat; "ba" keeps it; "bar" moves on to Bar, the first item starting with all three.
    QTest::newRow("prefix stays on a match") << "" << -1 << "bar" << 2;
    QTest::newRow("longer prefix") << "" << -1 << "bar1" << 3;
    // From Bee (4), "bar" still finds Bar (2), so the search wraps round to the start.
    QTest::newRow("prefix found before the chosen one") << "" << 4 << "bar" << 2;
    // A key that continues no item starts again on its own.
    QTest::newRow("no such prefix") << "" << -1 << "bz" << 5;
    // From Bat, the first b moves to Bar (2). "bb" starts no item, so the second b alone moves on
    // to Bar10 (3).
    QTest::newRow("same key twice") << "" << 1 << "bb" << 3;
    // With a marker the part after it counts as well.
    QTest::newRow("after the marker") << " - " << -1 << "r1" << 6;
    // "r10" is matched against "R10 (Rect)", the part after " - " in item 7.
    QTest::newRow("after the marker, longer") << " - " << -1 << "r10" << 7;
    QTest::newRow("the whole entry still counts") << " - " << -1 << "00" << 6;
    // Without a marker, r finds Rome. "r1" starts no item and 1 alone starts none either, so Rome
    // stays.
    QTest::newRow("without the marker") << "" << -1 << "r1" << 0;
}

void TestFlatCombo::typedPrefixes()
{
    QFETCH(QString, marker);
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, chosen);
    Host h(1, {"Rome", "Bat", "Bar", "Bar10", "Bee", "Zed", "001 - R1 (Rect)", "002 - R10 (Rect)"});
    // The marker is set before the choice and the typing.
    h.combo->SetSearchAfter(marker);
    h.combo->SetListIndex(start);
    h.combo->hWnd()->setFocus();
    QTest::keyClicks(h.combo->hWnd(), keys);
    QCOMPARE(h.combo->ListIndex(), chosen);
}

void TestFlatCombo::enterAndEscapeCloseOnlyTheList()
{
    // In a dialog, Enter or Escape that closes the open list leaves the
    // dialog open; with the list closed they reach the dialog.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QDialog dialog;
        auto *combo = new ctlFlatCombo(&dialog);
        combo->setGeometry(10, 10, 120, 19);
        combo->AddItem(QStringLiteral("One"));
        combo->AddItem(QStringLiteral("Two"));
        dialog.show();
        // The dialog must be the active window for its keys to be handled, so the test waits for
        // activation, not only for exposure.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        combo->hWnd()->setFocus();
        QTest::keyClick(combo->hWnd(), Qt::Key_F4);
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, key);
        QVERIFY(!combo->ListOpen());
        QVERIFY(dialog.isVisible());
        // Down chose One before the closing key, and neither Enter nor Escape changes that choice.
        QCOMPARE(combo->Text(), QStringLiteral("One"));
        if (key == Qt::Key_Escape) {
            // With the list closed, Escape reaches the dialog, which hides itself.
            QTest::keyClick(combo->hWnd(), key);
            QVERIFY(!dialog.isVisible());
        }
    }
}

void TestFlatCombo::clickOnListItem()
{
    Host h(1, {"One", "Two", "Three"});
    QSignalSpy click(h.combo, &ctlFlatCombo::Click);
    h.ClickArrow();
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport.
    const QRect itemRect = popup->visualItemRect(popup->item(2));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(h.combo->ListIndex(), 2);
    QCOMPARE(h.combo->Text(), QStringLiteral("Three"));
    // A click on an item chooses it, raises one Click and closes the list.
    QCOMPARE(click.count(), 1);
    QVERIFY(!h.combo->ListOpen());
}

void TestFlatCombo::sortedList()
{
    ctlFlatCombo c;
    c.AddItem(QStringLiteral("delta"));
    c.AddItem(QStringLiteral("Alpha"));
    c.AddItem(QStringLiteral("charlie"));
    // An index inserts at that place: 0 puts Bravo first.
    c.AddItem(QStringLiteral("Bravo"), 0);
    c.AddItem(QStringLiteral("echo"), 99); // outside the list: appended
    QStringList plain;
    for (int i = 0; i < c.ListCount(); ++i)
        plain << c.List(i);
    QCOMPARE(plain, (QStringList{"Bravo", "delta", "Alpha", "charlie", "echo"}));
    c.SetListIndex(1);
    // The sorted list orders the items regardless of case.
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
    // An index outside the list gives an empty string.
    QCOMPARE(c.List(-1), QString());
    QCOMPARE(c.List(5), QString());
    c.Clear();
    QCOMPARE(c.ListCount(), 0);
    QCOMPARE(c.ListIndex(), -1);
    c.SetSorted(true);
    // Clear empties both lists, so the sorted one has nothing either.
    QCOMPARE(c.ListCount(), 0);
}

void TestFlatCombo::removeItem()
{
    ctlFlatCombo c;
    for (const char *item : {"A", "B", "C", "D"})
        c.AddItem(QString::fromLatin1(item));
    c.SetListIndex(2);
    c.RemoveItem(0);
    // Removing an item before the chosen one shifts the index down by one.
    QCOMPARE(c.ListIndex(), 1); // still "C"
    QCOMPARE(c.List(c.ListIndex()), QStringLiteral("C"));
    // Removing the chosen item clears the choice.
    c.RemoveItem(1);
    QCOMPARE(c.ListIndex(), -1);
    // Indexes outside the list remove nothing.
    c.RemoveItem(7);
    c.RemoveItem(-1);
    QCOMPARE(c.ListCount(), 2);
    // Only the active list loses the item.
    c.SetSorted(true);
    // The sorted list still holds all four items.
    QCOMPARE(c.ListCount(), 4);
}

void TestFlatCombo::setItems()
{
    // The whole list at once behaves as the same items added one by one.
    ctlFlatCombo c;
    c.AddItem(QStringLiteral("old"));
    c.SetListIndex(0);
    // SetItems replaces the old items and clears the choice.
    c.SetItems({QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("B")});
    QCOMPARE(c.ListCount(), 4);
    QCOMPARE(c.ListIndex(), -1);
    QCOMPARE(c.List(3), QStringLiteral("B"));
    c.AddItem(QStringLiteral("A"));
    c.SetSorted(true);
    QStringList sorted;
    for (int i = 0; i < c.ListCount(); ++i)
        sorted << c.List(i);
    // Items that differ only in case keep the order they were added in: a before A, b before B.
    QCOMPARE(sorted, (QStringList{"a", "A", "b", "B", "C"}));
    QSignalSpy clicks(&c, &ctlFlatCombo::Click);
    c.SetText(QStringLiteral("c"));
    // "c" chooses "C" regardless of case, at sorted index 4, and raises one Click.
    QCOMPARE(c.ListIndex(), 4);
    QCOMPARE(clicks.count(), 1);
}

void TestFlatCombo::hostChangesKeyPress()
{
    Host h(2, {});
    h.combo->hWnd()->setFocus();
    // KeyPress passes the code by reference: 0 drops the character, and subtracting 32 turns an
    // ASCII lower-case letter into upper case.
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
    // The tooltip event goes straight to the text box. The test then waits for the combo's own
    // tooltip to appear.
    QHelpEvent help(QEvent::ToolTip, pos, h.combo->hWnd()->mapToGlobal(pos));
    QApplication::sendEvent(h.combo->hWnd(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Font name"));
    // Hiding the tooltip keeps it from lingering after the test.
    QToolTip::hideText();
}

QTEST_MAIN(TestFlatCombo)
#include "tst_controls_combo.moc"
