/*
 * Implements the flat drop-down list and combo box on top of TextBoxControl's text box, with a
 * painted corner arrow and a popup QListWidget that shows the active item list. Items live in two
 * ItemList values, one in insertion order and one sorted without regard to case and built lazily
 * by SortedList; Active picks one by m_sorted, and queries, choices and popup fills go through it.
 * Choose is where a choice lands: it sets the active index, moves the popup's current row and
 * copies the item's text into the text box, raising Click unless told not to. Keys reach
 * OnKeyDown, OnKeyPress and OnKeyUp through the text box hooks, and eventFilter sends the popup's
 * keys there too while it is open.
 */
#include "controls/ctlFlatCombo.h"

#include "controls/ControlSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <functional>

namespace qob {
namespace {
// Side of the square arrow; the text margin, the arrow's position in LayoutParts and the paint
// area all derive from it.
constexpr int kArrowSize = 13;
// Rows the popup shows before it scrolls, and also the step of Page Up and Page Down.
constexpr int kVisibleRows = 8;

// The 13 x 13 arrow in the corner: a flat face with a small black triangle.
class ComboArrow : public QWidget {
public:
    ComboArrow(QWidget *parent, std::function<void()> onClick)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        setFixedSize(kArrowSize, kArrowSize);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
        const QColor mark = isEnabled() ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
        // A 7-px-wide triangle pointing down, rows 5 to 8.
        for (int row = 0; row < 4; ++row)
            p.fillRect(3 + row, 5 + row, 7 - 2 * row, 1, mark);
    }
    // The callback runs on the press, not the release, and only for the left button.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Index after the last item that compares equal or less without regard to case, so a new item goes
// behind its equals, as stable_sort would put it. Example: into a, B the item b goes at 2, after
// B.
int SortedInsertPosition(const QStringList &items, const QString &item)
{
    const auto it = std::upper_bound(items.begin(), items.end(), item,
                                     [](const QString &a, const QString &b) {
                                         return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                     });
    return static_cast<int>(it - items.begin());
}
} // namespace

ctlFlatCombo::ctlFlatCombo(QWidget *parent)
    : TextBoxControl(parent, 255)
{
    // The right margin keeps the text clear of the arrow, which sits over the text box.
    m_edit->setTextMargins(1, 0, kArrowSize + 2, 0);
    m_arrow = new ComboArrow(this, [this] { ArrowClicked(); });

    // A Qt::Popup window is top-level, so OpenList places it in global coordinates, and it takes
    // the mouse and keyboard while shown; eventFilter passes its keys on.
    m_popup = new QListWidget(this);
    m_popup->setWindowFlags(Qt::Popup);
    // A click outside only closes the list, as a click on the arrow does.
    m_popup->setAttribute(Qt::WA_NoMouseReplay);
    m_popup->setFocusPolicy(Qt::NoFocus);
    // With mouse tracking, itemEntered moves the highlight under the pointer without choosing
    // anything.
    m_popup->setMouseTracking(true);
    m_popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_popup->setFrameShape(QFrame::Box);
    m_popup->setLineWidth(1);
    m_popup->setUniformItemSizes(true);
    m_popup->installEventFilter(this);
    m_popup->hide();
    connect(m_popup, &QListWidget::itemEntered, this,
            [this](QListWidgetItem *item) { m_popup->setCurrentItem(item); });
    connect(m_popup, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The row is read before the list is hidden; Choose then raises Click if the text changes.
        const int row = m_popup->row(item);
        CloseList();
        Choose(row, false);
    });

    // The combo box's own handling comes before the events are raised; its
    // Click is the choice of an item, not a click on the text box.
    TextBoxHooks own;
    own.keyDown = [this](int key, Qt::KeyboardModifiers shift) { OnKeyDown(key, shift); };
    own.keyPress = [this](int &code) { OnKeyPress(code); };
    own.keyUp = [this](int key, Qt::KeyboardModifiers shift) { OnKeyUp(key, shift); };
    own.mouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        // A list-only box opens its list wherever it is clicked.
        if (b == Qt::LeftButton && m_style == StyleList)
            ToggleList();
    };
    // Leaving the box ends a typed prefix, so the next letter searches on its own.
    own.lostFocus = [this] { m_typed.clear(); };
    PassTextBoxEvents(std::move(own), false);
    // Keys the box answers itself ahead of the window's shortcuts.
    m_edit->installEventFilter(this);

    // Read-only follows style and Locked: a list box never takes typed text.
    ApplyReadOnly();
    ApplyColors();
    resize(120, 19);
}

void ctlFlatCombo::SetText(const QString &text)
{
    // A combo box takes any text; a list box shows only items, so text with no matching item is
    // ignored.
    if (m_style == StyleCombo) {
        SetTextAsIs(m_edit, text);
        return;
    }
    const int found = FindNoCase(text);
    if (found >= 0)
        SetListIndex(found);
}

void ctlFlatCombo::SetStyle(int style)
{
    // Any other value leaves the style as it was.
    if (style != StyleList && style != StyleCombo)
        return;
    m_style = style;
    ApplyReadOnly();
}

void ctlFlatCombo::SetLocked(bool locked)
{
    m_locked = locked;
    ApplyReadOnly();
}

void ctlFlatCombo::SetSorted(bool sorted)
{
    m_sorted = sorted;
    // The open popup now shows the other list; each list keeps its own index, so ListIndex can
    // differ after the switch.
    if (ListOpen())
        FillPopup();
}

int ctlFlatCombo::ListIndex() const
{
    return Active().index;
}

void ctlFlatCombo::SetListIndex(int index)
{
    // Out-of-range values, e.g. 5 in a 3-item list, become -1, which empties the text box through
    // Choose.
    if (index < 0 || index >= ListCount())
        index = -1;
    Choose(index, false);
}

int ctlFlatCombo::ListCount() const
{
    return static_cast<int>(Active().items.size());
}

QString ctlFlatCombo::List(int index) const
{
    const QStringList &items = Active().items;
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

void ctlFlatCombo::AddItem(const QString &item, int position)
{
    // The sorted copy of the items as they were, before the new one goes in.
    ItemList &sorted = SortedList();
    if (position < 0 || position > m_plainList.items.size())
        position = static_cast<int>(m_plainList.items.size());
    m_plainList.items.insert(position, item);
    // Inserting at or before the chosen item shifts its index so the same item stays chosen: index
    // 2, insert at 1, index 3.
    if (m_plainList.index >= position)
        ++m_plainList.index;

    const int sortedPos = SortedInsertPosition(sorted.items, item);
    sorted.items.insert(sortedPos, item);
    if (sorted.index >= sortedPos)
        ++sorted.index;
    if (ListOpen())
        FillPopup();
}

void ctlFlatCombo::SetItems(const QStringList &items)
{
    // Only the plain list is filled now; the sorted copy is built on the first call of SortedList.
    m_plainList = {items, -1};
    m_sortedList = {};
    m_sortedStale = true;
    if (ListOpen())
        FillPopup();
}

ctlFlatCombo::ItemList &ctlFlatCombo::SortedList() const
{
    // Builds the sorted items only when stale; stable_sort keeps items equal without regard to
    // case in insertion order. The index stays as last set, -1 after SetItems.
    if (m_sortedStale) {
        m_sortedList.items = m_plainList.items;
        std::stable_sort(m_sortedList.items.begin(), m_sortedList.items.end(),
                         [](const QString &a, const QString &b) {
                             return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                         });
        m_sortedStale = false;
    }
    return m_sortedList;
}

void ctlFlatCombo::RemoveItem(int position)
{
    // Only the active list loses the item; the other list keeps it and its own index.
    ItemList &list = Active();
    if (position < 0 || position >= list.items.size())
        return;
    list.items.removeAt(position);
    // Removing the chosen item clears the choice but leaves the text box unchanged; items after it
    // move up one, as does the index.
    if (list.index == position)
        list.index = -1;
    else if (list.index > position)
        --list.index;
    if (ListOpen())
        FillPopup();
}

void ctlFlatCombo::Clear()
{
    m_plainList = {};
    m_sortedList = {};
    // Both lists are empty, so no sort is pending.
    m_sortedStale = false;
    if (ListOpen())
        FillPopup();
}

void ctlFlatCombo::Refresh()
{
    TextBoxControl::Refresh();
    m_arrow->update();
    if (ListOpen())
        m_popup->viewport()->update();
}

bool ctlFlatCombo::ListOpen() const
{
    // The popup's visibility is the only open or closed state.
    return m_popup->isVisible();
}

int ctlFlatCombo::FindNoCase(const QString &text) const
{
    const QStringList &items = Active().items;
    for (int i = 0; i < items.size(); ++i) {
        if (QString::compare(items.at(i), text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ctlFlatCombo::Choose(int index, bool noClick)
{
    // Any choice ends a typed prefix; OnKeyPress sets m_typed again after its own Choose.
    m_typed.clear();
    ItemList &list = Active();
    list.index = index;
    if (ListOpen())
        m_popup->setCurrentRow(index);
    const QString text = index >= 0 ? list.items.at(index) : QString();
    // When the text already matches, nothing is set and no Click is raised, e.g. choosing the item
    // a combo box already shows.
    if (text == m_edit->text())
        return;
    // Set quietly, so Change is not raised; the cursor then goes to the end.
    SetTextQuietly(text);
    m_edit->setCursorPosition(static_cast<int>(m_edit->text().size()));
    if (!noClick)
        emit Click();
}

void ctlFlatCombo::FillPopup()
{
    // Rebuilt whole, so each list change made while the list is open calls this.
    m_popup->clear();
    m_popup->addItems(Active().items);
    m_popup->setCurrentRow(Active().index);
}

void ctlFlatCombo::OpenList()
{
    FillPopup();
    m_popup->setFont(font());
    QPalette pal = m_popup->palette();
    pal.setColor(QPalette::Base, QColorFromBgr(BackColor()));
    m_popup->setPalette(pal);

    // Height fits 1 to 8 rows: 20 items of 16 px with a 1-px box frame give 8 * 16 + 2 = 130 px
    // and a scroll bar; an empty list keeps one row of font height plus 2.
    const int rows = std::clamp(m_popup->count(), 1, kVisibleRows);
    const int rowHeight = m_popup->count() > 0 ? m_popup->sizeHintForRow(0)
                                               : QFontMetrics(font()).height() + 2;
    const int frame = 2 * m_popup->frameWidth();
    // One pixel left of the control and right below it, in screen coordinates since the popup is
    // top-level.
    const QPoint topLeft = mapToGlobal(QPoint(-1, height()));
    m_popup->setGeometry(topLeft.x(), topLeft.y(), width(), rows * rowHeight + frame);
    m_popup->setVerticalScrollBarPolicy(m_popup->count() > kVisibleRows ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    m_popup->show();
    // Brings the chosen item into view when it lies beyond the first eight rows.
    if (Active().index >= 0)
        m_popup->scrollToItem(m_popup->item(Active().index));
}

void ctlFlatCombo::CloseList()
{
    m_popup->hide();
}

void ctlFlatCombo::ArrowClicked()
{
    if (!isEnabled())
        return;
    // DropDown comes before OpenList, so items the host adds in its handler are in the list filled
    // here.
    emit DropDown();
    OpenList();
    // Focus stays in the text box, which gets the keys the popup forwards.
    m_edit->setFocus(Qt::OtherFocusReason);
    // A combo box preselects the item equal to its typed text, without raising Click.
    if (m_style == StyleCombo) {
        const int found = FindNoCase(m_edit->text());
        if (found >= 0)
            Choose(found, true);
    }
}

void ctlFlatCombo::ToggleList()
{
    if (ListOpen())
        CloseList();
    else
        ArrowClicked();
}

namespace {

bool IsToggleKey(int key, Qt::KeyboardModifiers shift)
{
    // F4 alone, or Up or Down together with Alt.
    return key == Qt::Key_F4 || ((key == Qt::Key_Down || key == Qt::Key_Up) && (shift & Qt::AltModifier));
}

} // namespace

void ctlFlatCombo::OnKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Each new key drops the flag left by an earlier Enter or Escape.
    m_closedByKey = false;
    if (IsToggleKey(key, shift)) {
        ToggleList();
        return;
    }
    // Paging keys act in a list box always, in a combo box only while its list is open.
    if (m_style != StyleList && !ListOpen())
        return;
    const ItemList &list = Active();
    const int count = static_cast<int>(list.items.size());
    if (count == 0)
        return;
    // With nothing chosen, paging starts from 0; e.g. 20 items, index 15: Page Down gives min(23,
    // 19) = 19, Page Up gives 7.
    const int current = std::max(list.index, 0);
    switch (key) {
    case Qt::Key_Home:
        Choose(0, false);
        break;
    case Qt::Key_End:
        Choose(count - 1, false);
        break;
    case Qt::Key_PageUp:
        Choose(std::max(current - kVisibleRows, 0), false);
        break;
    case Qt::Key_PageDown:
        Choose(list.index < 0 ? 0 : std::min(current + kVisibleRows, count - 1), false);
        break;
    default:
        break;
    }
}

void ctlFlatCombo::OnKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // Alt with an arrow opened or closed the list when pressed.
    if (shift & Qt::AltModifier)
        return;
    ItemList &list = Active();
    const int count = static_cast<int>(list.items.size());
    // Down opens a closed list; in an open one it goes to the next item, wrapping from the last to
    // 0, and from none (-1) to 0.
    if (key == Qt::Key_Down) {
        if (!ListOpen()) {
            ArrowClicked();
            return;
        }
        if (count > 0)
            Choose(list.index + 1 >= count ? 0 : list.index + 1, false);
    } else if (key == Qt::Key_Up) {
        if (!ListOpen())
            return;
        // Up on the first item, or with none chosen, closes the list instead of moving.
        if (list.index <= 0)
            CloseList();
        else if (count > 0)
            Choose(list.index - 1, false);
    }
}

bool ctlFlatCombo::StartsWith(const QString &item, const QString &prefix) const
{
    // The whole item is tried first; then the text after the first case-sensitive occurrence of
    // the marker, e.g. marker " - " lets "001 - Rect1" match "RE".
    if (item.startsWith(prefix, Qt::CaseInsensitive))
        return true;
    if (m_searchAfter.isEmpty())
        return false;
    const qsizetype marker = item.indexOf(m_searchAfter);
    return marker >= 0 && QStringView(item).mid(marker + m_searchAfter.size()).startsWith(prefix, Qt::CaseInsensitive);
}

// The first item starting with `prefix`, looked for cyclically from `from`
// on, at most once round; -1 when none.
int ctlFlatCombo::FindStarting(const QString &prefix, int from) const
{
    const QStringList &items = Active().items;
    const int count = static_cast<int>(items.size());
    for (int n = 0; n < count; ++n) {
        // Wraps round: from 2 in 3 items it tries 2, 0, 1. An empty list runs no loop and gives
        // -1.
        const int i = (from + n) % count;
        if (StartsWith(items.at(i), prefix))
            return i;
    }
    return -1;
}

void ctlFlatCombo::OnKeyPress(int code)
{
    // Enter (13) and Escape (27) close the list in either style; m_closedByKey records whether it
    // was open, so keyPressEvent stops the key only then.
    if (code == 13 || code == 27) {
        m_closedByKey = ListOpen();
        CloseList();
        return;
    }
    // The rest is for list boxes only; codes of 0 or below are ignored.
    if (m_style != StyleList || code <= 0)
        return;
    if (code == ' ') {
        ToggleList();
        return;
    }
    const QChar upper = QChar(code).toUpper();
    const bool letter = upper >= QLatin1Char('A') && upper <= QLatin1Char('Z');
    const bool digit = upper >= QLatin1Char('0') && upper <= QLatin1Char('9');
    const ItemList &list = Active();
    const int count = static_cast<int>(list.items.size());
    // Any other key, or an empty list, ends the typed prefix.
    if ((!letter && !digit) || count == 0) {
        m_typed.clear();
        return;
    }
    // The keys typed so far with this one, from the chosen item on.
    if (!m_typed.isEmpty()) {
        const QString typed = m_typed + upper;
        // Example: items Apple, Banana, Berry, Berry chosen, m_typed "B": "a" gives "BA", tried
        // from 2 on Berry, Apple, Banana, so Banana is chosen.
        const int found = FindStarting(typed, std::max(list.index, 0));
        if (found >= 0) {
            Choose(found, false);
            m_typed = typed;
            return;
        }
    }
    // This key alone, from the item after the chosen one on.
    const QString typed(upper);
    // Starting after the chosen item lets the same letter step through matches: "B" with Banana
    // (1) chosen goes to Berry (2).
    const int found = FindStarting(typed, list.index < 0 ? 0 : (list.index + 1) % count);
    if (found >= 0) {
        Choose(found, false);
        m_typed = typed;
    } else {
        m_typed.clear();
    }
}

void ctlFlatCombo::ApplyReadOnly()
{
    m_edit->setReadOnly(m_locked || m_style == StyleList);
}

void ctlFlatCombo::LayoutParts()
{
    TextBoxControl::LayoutParts();
    // One pixel in from the right and bottom edges, raised above the text box that covers the
    // control.
    m_arrow->move(width() - 1 - kArrowSize, height() - 1 - kArrowSize);
    m_arrow->raise();
}

void ctlFlatCombo::keyPressEvent(QKeyEvent *event)
{
    // Accepted only right after Enter or Escape closed the open list, so the key stops here;
    // otherwise it is ignored and goes on to the parent.
    event->setAccepted(m_closedByKey);
    m_closedByKey = false;
}

void ctlFlatCombo::changeEvent(QEvent *e)
{
    // Disabling the control closes an open list.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        CloseList();
    TextBoxControl::changeEvent(e);
}

// While the list is open it has the keyboard; its keys go to the text box,
// which handles them as when the list is closed.
bool ctlFlatCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Claiming ShortcutOverride for F4 and Alt+Up or Down makes them arrive as key presses in the
    // text box instead of firing window shortcuts.
    if (watched == m_edit && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (IsToggleKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
        return false;
    }
    if (watched == m_popup
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // Sent synchronously to the text box, whose hooks handle it as if typed there; the popup
        // itself never handles it.
        QCoreApplication::sendEvent(m_edit, event);
        return true;
    }
    return TextBoxControl::eventFilter(watched, event);
}

} // namespace qob
