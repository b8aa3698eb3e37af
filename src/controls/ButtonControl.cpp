/*
 * Turns the Qt events of a button control into its signals and into calls to the look hooks each
 * button supplies. Three flags, for focus, left button held and the second press of a double
 * click, carry state between the press, move, release and focus handlers. The window shortcut ids
 * held here decide which Shortcut events raise Click. The hover timer, started through
 * StartHoverTimer, restores the look once the pointer has left the control.
 */
#include "controls/ButtonControl.h"

#include "controls/ControlSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>

namespace qob {

ButtonControl::ButtonControl(QWidget *parent, int hoverInterval)
    : ControlWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt does not erase the background before painting, so a button's painting has to cover the
    // whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hoverTimer.setParent(this);
    // The timer is parented to the control and named, so it can be found among the control's
    // children.
    m_hoverTimer.setObjectName(QStringLiteral("hoverTimer"));
    m_hoverTimer.setInterval(hoverInterval);
    connect(&m_hoverTimer, &QTimer::timeout, this, &ButtonControl::OnHoverTick);
}

bool ButtonControl::ClicksOnShortcut(int id) const
{
    return id == m_defaultId || id == m_defaultEnterId || id == m_cancelId;
}

void ButtonControl::GrabDefaultKeys(bool on)
{
    // Earlier grabs are released before any new grab, so two calls with on do not leave two Return
    // shortcuts held.
    releaseShortcut(m_defaultId);
    releaseShortcut(m_defaultEnterId);
    m_defaultId = m_defaultEnterId = 0;
    if (on) {
        // Return and the keypad's Enter are different keys, so both are grabbed for the window.
        m_defaultId = grabShortcut(QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
        m_defaultEnterId = grabShortcut(QKeySequence(Qt::Key_Enter), Qt::WindowShortcut);
    }
}

void ButtonControl::GrabCancelKey(bool on)
{
    releaseShortcut(m_cancelId);
    m_cancelId = 0;
    if (on)
        m_cancelId = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
}

int ButtonControl::ButtonKeyCode(const QKeyEvent *event, bool escape)
{
    // A key with text gives its first character's code, for example Space gives 32. Only keys
    // without text fall through to Enter (13) and, when asked, Escape (27).
    const int code = KeyCharCode(event);
    if (code != 0)
        return code;
    if (IsEnterKey(event->key()))
        return 13;
    if (escape && event->key() == Qt::Key_Escape)
        return 27;
    return 0;
}

bool ButtonControl::CursorOverControl() const
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    // widgetAt can return a child of the control, so the pointer over a child also counts as over
    // the control.
    return under == this || isAncestorOf(under);
}

void ButtonControl::StartHoverTimer()
{
    // Starting a running timer would restart its interval, so it is started only when idle.
    if (!m_hoverTimer.isActive())
        m_hoverTimer.start();
}

void ButtonControl::OnHoverTick()
{
    // fromTimer is true here and false from focusOutEvent, so the hook can tell the two cases
    // apart.
    if (!CursorOverControl())
        RestoreLook(true);
}

bool ButtonControl::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        const int id = static_cast<QShortcutEvent *>(e)->shortcutId();
        // A disabled button, or a shortcut id not held by this button, passes the event on to
        // ControlWidget.
        if (isEnabled() && id != 0 && ClicksOnShortcut(id)) {
            emit Click();
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        // With the focus a button takes Enter and Space itself.
        auto *ke = static_cast<QKeyEvent *>(e);
        // Accepting the override makes Qt deliver Enter or Space as a key press to the focused
        // button instead of firing a window shortcut. A button whose TakesEnter is false leaves
        // Enter to the window.
        if ((TakesEnter() && IsEnterKey(ke->key())) || ke->key() == Qt::Key_Space) {
            e->accept();
            return true;
        }
    }
    return ControlWidget::event(e);
}

void ButtonControl::resizeEvent(QResizeEvent *)
{
    // Layout runs first, so handlers of Resize see the parts already placed.
    Layout();
    emit Resize();
}

void ButtonControl::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dblPress = false;
        ShowHeld(false);
    }
    const QPoint p = e->position().toPoint();
    // MouseDown is raised for every button, with the point in the control's own coordinates.
    emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void ButtonControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        ControlWidget::mouseDoubleClickEvent(e);
        return;
    }
    // The second press of a double click raises DblClick instead of
    // MouseDown.
    m_pressed = true;
    m_dblPress = true;
    ShowHeld(true);
    emit DblClick();
}

void ButtonControl::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
    if (rect().contains(p))
        ShowHover();
}

void ButtonControl::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    bool click = false;
    if (e->button() == Qt::LeftButton) {
        const bool wasPressed = m_pressed;
        // A press on the control released inside it clicks, for example a press at (3,3) released
        // at (5,4). A release outside does not click. After a double click's second press the
        // release clicks only where ClicksOnDoubleRelease says so.
        click = wasPressed && rect().contains(p) && (!m_dblPress || ClicksOnDoubleRelease());
        m_pressed = false;
        m_dblPress = false;
        Released(wasPressed, click);
    }
    emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
    // Click follows MouseUp, so handlers see the release first.
    if (click)
        emit Click();
}

void ButtonControl::keyPressEvent(QKeyEvent *e)
{
    emit KeyDown(e->key(), e->modifiers());
    // The keys it does not act on go on to the window (Escape to a dialog).
    e->setAccepted(KeyPressed(e));
}

void ButtonControl::keyReleaseEvent(QKeyEvent *e)
{
    // Auto-repeated releases raise no KeyUp, and the event is accepted in every case.
    if (!e->isAutoRepeat())
        emit KeyUp(e->key(), e->modifiers());
    e->accept();
}

void ButtonControl::focusInEvent(QFocusEvent *)
{
    m_focus = true;
    ShowHover();
    emit GotFocus();
}

void ButtonControl::focusOutEvent(QFocusEvent *)
{
    m_focus = false;
    RestoreLook(false);
    emit LostFocus();
}

} // namespace qob
