#pragma once
// ctlButtonImage: a flat push button that shows a picture (the tool bar and
// tool box buttons) or, with no picture, only its BackColor (the colour
// buttons). Its 1-px edges are hidden until the pointer comes or the button
// takes the focus, raised (white / 0x808080) under the pointer and sunken
// while the mouse button is held; a 50 ms timer hides them once the pointer
// has left a button without focus.
//
// Enabled is the widget's own (setEnabled); it chooses between Picture and
// PictureDis. Colours are the program's colour values (0x00BBGGRR).
#include "controls/ButtonControl.h"

#include <QPixmap>

namespace qob {

class ctlButtonImage : public ButtonControl {
    Q_OBJECT
public:
    explicit ctlButtonImage(QWidget *parent = nullptr);

    // Shown when enabled.
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    // Shown when disabled; while none is set it is Picture.
    QPixmap PictureDis() const;
    void SetPictureDis(const QPixmap &picture);

    // With AutoSize the control takes the picture's size plus 2 px each way.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

    // Background of the control; until set, the host's background colour.
    qint32 BackColor() const;
    void SetBackColor(qint32 color);

    // Enter (default) or Escape (cancel) anywhere in the window raise Click.
    // The two-state button has no access keys and ignores both.
    void SetDefault(bool on);
    void SetCancel(bool on);

    // With the focus the button takes Enter and Space as a click; with
    // EnterClicks off (a button that looks like a check box) Enter goes on
    // to the window's default button. Other keys go on to the window, so
    // that Escape closes a dialog.
    bool EnterClicks() const { return m_enterClicks; }
    void SetEnterClicks(bool on) { m_enterClicks = on; }

    // The picture shown for the current state (may be null).
    virtual QPixmap ShownPicture() const;
    bool EdgesVisible() const { return m_edgesVisible; }
    bool EdgesSunken() const { return m_edgesSunken; }

    QSize sizeHint() const override;

    // Events (ControlWidget): Click, DblClick, KeyDown, KeyPress, KeyUp,
    // MouseDown, MouseMove, MouseUp, Resize, GotFocus, LostFocus.

protected:
    // ButtonControl's hooks. Layout places the edges for the current state
    // and repaints.
    void Layout() override;
    void ShowHover() override;
    void RestoreLook(bool fromTimer) override;
    void ShowHeld(bool secondPress) override;
    void Released(bool wasPressed, bool click) override;
    bool KeyPressed(const QKeyEvent *event) override;
    bool ClicksOnShortcut(int id) const override;
    bool TakesEnter() const override { return m_enterClicks; }

    // Left button released after a press on the control; `inside` when the
    // release clicks it.
    virtual void LeftButtonUp(bool inside);
    // Space or Enter on a focused button.
    virtual void ActivateByKey();
    virtual bool HandlesAccessKeys() const { return true; }

    void SetEdges(bool visible, bool sunken);

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ApplyAutoSize();

    QPixmap m_picture;
    QPixmap m_pictureDis;
    bool m_autoSize = false;
    bool m_enterClicks = true;
    bool m_backColorSet = false;
    qint32 m_backColor = 0;
    bool m_edgesVisible = false;
    bool m_edgesSunken = false;
};

} // namespace qob
