#pragma once
// ButtonControl: the event handling that the flat push button (ctlButton)
// and the picture buttons (ctlButtonImage, ctlButtonImage3) share. Each
// button gives its looks through the hooks below.
//
// Mouse: a left press shows the held look and raises MouseDown; the second
// press of a double click raises DblClick instead. Moving raises MouseMove
// and, over the control, shows the hover look. The left release raises
// MouseUp, then Click when the press was on the control and the release is
// over it (after a double click only where ClicksOnDoubleRelease says so).
// Focus: GotFocus and LostFocus follow the hover look and its restore. The
// hover timer looks at each tick whether the pointer has left the control.
// Shortcuts: the window's Enter (default button) and Escape (cancel button)
// raise Click; with the focus the button takes Enter and Space itself.
#include "controls/ControlWidget.h"

#include <QTimer>

namespace qob {

class ButtonControl : public ControlWidget {
    Q_OBJECT
public:
    bool HoverTimerActive() const { return m_hoverTimer.isActive(); }

protected:
    // `hoverInterval`: milliseconds between two looks at the pointer.
    ButtonControl(QWidget *parent, int hoverInterval);

    // Places the parts for the current state and repaints; also on every
    // resize, before Resize is raised.
    virtual void Layout() = 0;
    // Pointer moved over the control, or the focus came.
    virtual void ShowHover() = 0;
    // The pointer has left (timer tick) or the focus went.
    virtual void RestoreLook(bool fromTimer) = 0;
    // Left button pressed on the control; `secondPress` for the second press
    // of a double click.
    virtual void ShowHeld(bool secondPress) = 0;
    // Left button released: `wasPressed` when it was pressed on the control,
    // `click` when this release clicks it.
    virtual void Released(bool wasPressed, bool click) = 0;
    // A key pressed with the focus, after KeyDown: raises KeyPress and, for
    // the keys that click, Click, in the button's order. Returns whether the
    // key was taken; the others go on to the window.
    virtual bool KeyPressed(const QKeyEvent *event) = 0;
    // Whether the window shortcut `id` (never 0) clicks the button.
    virtual bool ClicksOnShortcut(int id) const;
    // Whether Enter with the focus clicks the button.
    virtual bool TakesEnter() const { return true; }
    // Whether the release of a double click's second press clicks again.
    virtual bool ClicksOnDoubleRelease() const { return false; }

    // The window's Enter (on) or no longer (off); the keys are grabbed anew.
    void GrabDefaultKeys(bool on);
    // The window's Escape (on) or no longer (off); grabbed anew.
    void GrabCancelKey(bool on);

    // The character code of a key press for the buttons: Enter is 13 also
    // when the key carries no text, and with `escape` Escape is 27.
    static int ButtonKeyCode(const QKeyEvent *event, bool escape);
    static bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

    bool CursorOverControl() const;
    bool Focused() const { return m_focus; }
    // The left button went down on the control and is not yet released.
    bool MouseHeld() const { return m_pressed; }
    QTimer &HoverTimer() { return m_hoverTimer; }
    void StartHoverTimer();

    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void OnHoverTick();

    bool m_focus = false;
    bool m_pressed = false;
    bool m_dblPress = false;
    int m_defaultId = 0;
    int m_defaultEnterId = 0;
    int m_cancelId = 0;
    QTimer m_hoverTimer;
};

} // namespace qob
