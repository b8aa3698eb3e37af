#pragma once
// ctlButton: the flat push button with a text caption used for the command
// buttons of every dialog.
//
// Looks: normal (btnBackColor, btnForeColor, all edges btnBorderColor); under
// the pointer or with the focus (btnBackColorSel, btnForeColorSel, top/left
// edges btnBorderColorSelSX, bottom/right btnBorderColorSelDX); with the
// mouse button held the two edge colours swap. The hover look is dropped by a
// 100 ms timer once the pointer has left a control that has no focus.
//
// Colours are the program's colour values (0x00BBGGRR). Enabled and Font are
// the widget's own (setEnabled, setFont); a disabled button greys its caption.
#include "controls/ButtonControl.h"

#include <QKeySequence>

namespace qob {

class ctlButton : public ButtonControl {
    Q_OBJECT
public:
    explicit ctlButton(QWidget *parent = nullptr);
    explicit ctlButton(const QString &caption, QWidget *parent = nullptr);

    // Caption, centred on one line; "&" marks the access key (Alt + letter
    // raises Click). Until a caption is set it is the control's object name.
    QString Caption() const;
    void SetCaption(const QString &caption);

    qint32 btnBackColor() const { return m_backColor; }
    void SetBtnBackColor(qint32 color);
    qint32 btnForeColor() const { return m_foreColor; }
    void SetBtnForeColor(qint32 color);
    qint32 btnBorderColor() const { return m_borderColor; }
    void SetBtnBorderColor(qint32 color);
    qint32 btnBackColorSel() const { return m_backColorSel; }
    void SetBtnBackColorSel(qint32 color);
    qint32 btnForeColorSel() const { return m_foreColorSel; }
    void SetBtnForeColorSel(qint32 color);
    qint32 btnBorderColorSelSX() const { return m_borderColorSelSX; }
    void SetBtnBorderColorSelSX(qint32 color);
    qint32 btnBorderColorSelDX() const { return m_borderColorSelDX; }
    void SetBtnBorderColorSelDX(qint32 color);

    // The form's default button: Enter anywhere in its window raises Click
    // (unless the focus is on another button, which takes the key itself).
    void SetDefault(bool on);
    bool Default() const { return m_default; }
    // The form's cancel button: Escape anywhere in its window raises Click.
    void SetCancel(bool on);
    bool Cancel() const { return m_cancel; }

    // State of the look, for hosts and tests.
    enum class Look { Normal, Hover, Held };
    Look CurrentLook() const;

    QSize sizeHint() const override;

    // Events (ControlWidget): Click, DblClick, KeyDown, KeyPress, KeyUp,
    // MouseDown, MouseMove, MouseUp, Resize, GotFocus, LostFocus.

protected:
    // Draws the caption in `color` centred in `area`; inner buttons that show
    // a symbol instead of text override it.
    virtual void PaintCaption(QPainter &painter, const QRect &area, const QColor &color);

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Edges { Normal, Raised, Sunken };
    // ButtonControl's hooks.
    void Layout() override;
    void ShowHover() override;
    void RestoreLook(bool fromTimer) override;
    void ShowHeld(bool secondPress) override;
    void Released(bool wasPressed, bool click) override;
    bool KeyPressed(const QKeyEvent *event) override;
    bool ClicksOnShortcut(int id) const override;

    void SetNormalLook();
    void SetColor(qint32 &field, qint32 color);
    void UpdateMnemonic();

    QString m_caption;
    bool m_captionSet = false;
    qint32 m_backColor = 0xE0E0E0;
    qint32 m_foreColor = 0;
    qint32 m_borderColor = 0;
    qint32 m_backColorSel = 0xFFFFFF;
    qint32 m_foreColorSel = 0;
    qint32 m_borderColorSelSX = 0xFFFFFF;
    qint32 m_borderColorSelDX = 0x808080;

    bool m_hoverFace = false;
    Edges m_edges = Edges::Normal;
    bool m_default = false;
    bool m_cancel = false;
    int m_mnemonicId = 0;
    QKeySequence m_mnemonicKey;
};

} // namespace qob
