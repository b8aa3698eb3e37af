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
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace qob {

class ctlButtonImage : public QWidget {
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
    bool HoverTimerActive() const { return m_hoverTimer.isActive(); }

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    // The character code may be changed, or set to 0 to drop the key.
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, Qt::KeyboardModifiers shift);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Resize();
    void GotFocus();
    void LostFocus();

protected:
    // Places the edges for the current state and repaints; raises Resize
    // when called for a resize.
    virtual void Layout();
    // Pointer moved over the control, or the focus came.
    virtual void ShowHover();
    // The pointer has left (timer tick) or the focus went.
    virtual void RestoreLook(bool fromTimer);
    // Left button released; `inside` when over the control.
    virtual void LeftButtonUp(bool inside);
    // Space or Enter on a focused button.
    virtual void ActivateByKey();
    virtual bool HandlesAccessKeys() const { return true; }
    // Whether the release of a double click's second press clicks again.
    virtual bool ClicksOnDoubleRelease() const { return false; }

    bool CursorOverControl() const;
    void SetEdges(bool visible, bool sunken);
    bool Focused() const { return m_focus; }
    QTimer &HoverTimer() { return m_hoverTimer; }

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void OnHoverTick();
    void ApplyAutoSize();

    QPixmap m_picture;
    QPixmap m_pictureDis;
    bool m_autoSize = false;
    bool m_enterClicks = true;
    bool m_backColorSet = false;
    qint32 m_backColor = 0;
    bool m_edgesVisible = false;
    bool m_edgesSunken = false;
    bool m_focus = false;
    bool m_pressed = false;
    bool m_dblPress = false;
    int m_defaultId = 0;
    int m_defaultEnterId = 0;
    int m_cancelId = 0;
    QTimer m_hoverTimer;
};

} // namespace qob
