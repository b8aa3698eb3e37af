#pragma once
// ctlText: a plain single-line text box wrapped as a control. Its properties
// and events are those of the inner text box, which fills the control. The
// control never gets smaller than 100 x 100 twips (7 x 7 px at 96 dpi).
//
// Enabled and Font are the widget's own; the focus goes to the text box.
// Colours are the program's colour values (0x00BBGGRR).
#include "controls/TextBoxControl.h"

#include <QCursor>

namespace qob {

class ctlText : public TextBoxControl {
    Q_OBJECT
public:
    explicit ctlText(QWidget *parent = nullptr);

    // Text() (TextBoxControl) reads it.
    void SetText(const QString &text);

    // BackColor (TextBoxControl) and ForeColor; until set: the system's
    // window colour and window text colour.
    qint32 ForeColor() const;
    void SetForeColor(qint32 color);

    bool Locked() const;
    void SetLocked(bool locked);
    // MaxLength (TextBoxControl): 0 at first, no limit.

    // Pointer shape: 0 default, 1 arrow, 2 cross, 3 I-beam, 5/15 size all,
    // 6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E, 10 up arrow,
    // 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and
    // question mark, 99 MouseIcon.
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QCursor &icon);

    // The character shown instead of each typed one; empty shows the text.
    QString PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(const QString &character);
    bool RightToLeft() const;
    void SetRightToLeft(bool on);

    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection.
    void SetSelText(const QString &text);

    bool MultiLine() const { return false; }
    int ScrollBars() const { return 0; }

    // hWnd() and Refresh() come from TextBoxControl.

signals:
    // Besides TextBoxControl's events (the text box's click raises Click).
    void Hide();
    void Show();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void ApplyColors() override;
    bool FollowsPalette() const override { return TextBoxControl::FollowsPalette() || !m_foreSet; }

private:
    void ApplyMinimumSize();

    bool m_foreSet = false;
    qint32 m_fore = 0;
    int m_mousePointer = 0;
    QCursor m_mouseIcon;
    QString m_passwordChar;
};

} // namespace qob
