#pragma once
// ctlFlatCombo: the flat drop-down list (Style 1, the text is always the
// chosen item) or combo box (Style 2, the text can be typed).
//
// A borderless text box covers the control; a 13 x 13 arrow in the lower
// right corner opens the list, which hangs below the control. Two lists are
// kept, one in insertion order and one sorted (without regard to case);
// Sorted chooses the active one. AddItem and Clear act on both, RemoveItem,
// List, ListCount and ListIndex on the active one.
//
// Keys: Down opens the closed list or chooses the next item (the first after
// the last); Up chooses the previous item or, on the first, closes the list;
// Enter and Escape close it; F4 and Alt+Down (or Alt+Up) open and close it.
// With Style 1 a click on the text box or Space opens and closes the list
// too, Home, End, Page Up and Page Down choose the first, the last, a page
// further up or down (with Style 2 only while the list is open), and a letter
// or digit chooses the next item starting with it; letters and digits typed
// one after another choose the first item, from the chosen one on, that
// starts with all of them (when there is none, the last key starts again).
//
// Enabled and Font are the widget's own; the focus goes to the text box.
// Colours are the program's colour values (0x00BBGGRR).
#include "controls/TextBoxControl.h"

#include <QStringList>

class QListWidget;

namespace qob {

class ctlFlatCombo : public TextBoxControl {
    Q_OBJECT
public:
    explicit ctlFlatCombo(QWidget *parent = nullptr);

    // Style values (stored under "ComboStyle").
    static constexpr int StyleList = 1;    // the text is the chosen item
    static constexpr int StyleCombo = 2;   // the text can be typed

    // Style 2: sets the text box. Style 1: chooses the first item equal to the
    // text without regard to case; with no such item nothing changes. Text()
    // (TextBoxControl) reads it.
    void SetText(const QString &text);

    int Style() const { return m_style; }
    void SetStyle(int style);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // BackColor (TextBoxControl) colours the text box and the lists.
    // MaxLength (TextBoxControl): 255 at first.

    // The chosen item of the active list, -1 for none. Setting a value
    // outside 0 .. ListCount - 1 clears the choice.
    int ListIndex() const;
    void SetListIndex(int index);
    int ListCount() const;
    // Item `index` of the active list; empty outside the list.
    QString List(int index) const;

    // Adds to both lists: at `position` of the unsorted one (appended when
    // -1 or outside it), in order in the sorted one.
    void AddItem(const QString &item, int position = -1);
    // Replaces the items of both lists at once, no item chosen: the fast way
    // to fill a long list (the sorted copy is made when first needed).
    void SetItems(const QStringList &items);
    // Removes item `position` of the active list; nothing when outside it.
    void RemoveItem(int position);
    void Clear();
    // Repaints the parts and the open list.
    void Refresh();

    // Typing also looks for the part of each item after the first `marker`
    // (the objects' ids in "001 - Rect1 (Rect)"); empty: the whole item only.
    void SetSearchAfter(const QString &marker) { m_searchAfter = marker; }

    // Whether the list is open; opening it is the arrow's click.
    bool ListOpen() const;
    void OpenList();
    void CloseList();

    // hWnd() (TextBoxControl) is the text box, the window with the focus.

signals:
    // Besides TextBoxControl's events: Change is not raised when the text
    // box takes a chosen item's text, and Click means an item was chosen.
    // The list is about to open; the host may refill it here.
    void DropDown();

protected:
    void LayoutParts() override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ItemList {
        QStringList items;
        int index = -1;
    };
    ItemList &Active() { return m_sorted ? SortedList() : m_plainList; }
    const ItemList &Active() const { return m_sorted ? SortedList() : m_plainList; }
    ItemList &SortedList() const;
    void Choose(int index, bool noClick);
    void ArrowClicked();
    void ToggleList();
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);
    void OnKeyPress(int code);
    bool StartsWith(const QString &item, const QString &prefix) const;
    int FindStarting(const QString &prefix, int from) const;
    void ApplyReadOnly();
    void FillPopup();
    int FindNoCase(const QString &text) const;

    QWidget *m_arrow = nullptr;
    QListWidget *m_popup = nullptr;
    ItemList m_plainList;
    // Sorted copy of m_plainList's items while m_sortedStale (after SetItems).
    mutable ItemList m_sortedList;
    mutable bool m_sortedStale = false;
    int m_style = StyleList;
    bool m_locked = false;
    bool m_sorted = false;
    // The letters and digits typed one after another, while nothing else
    // chose an item.
    QString m_typed;
    // Set while the Enter or Escape that closed the open list goes on from
    // the text box: it closes only the list, not the dialog.
    bool m_closedByKey = false;
    QString m_searchAfter;
};

} // namespace qob
