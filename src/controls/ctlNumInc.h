#pragma once
// ctlNumInc: the number spinner, a text box with an up and a down button at
// its right and a black line along its bottom edge.
//
// The value is the leading number of the text ("12px" is 12, a text without
// a number is 0). A click on up or down adds or subtracts 1; holding the
// mouse button repeats the step every 150 ms. Stepping, setting Text and
// leaving the text box clamp the value to Min .. Max. With AllowSpace an
// empty text is kept when the text box is left. No event reports a changed
// value: hosts read Text when they apply it.
//
// Enabled and Font are the widget's own; the focus goes to the text box.
// Colours are the program's colour values (0x00BBGGRR).
#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace qob {

class ctlButton;

class ctlNumInc : public QWidget {
    Q_OBJECT
public:
    explicit ctlNumInc(QWidget *parent = nullptr);

    // Setting normalises the text to the plain decimal form of its leading
    // number, then clamps it; a blank text with AllowSpace stays empty unless
    // 0 lies outside Min .. Max.
    QString Text() const;
    void SetText(const QString &text);

    qint16 Min() const { return m_min; }
    void SetMin(qint16 value) { m_min = value; }
    qint16 Max() const { return m_max; }
    void SetMax(qint16 value) { m_max = value; }
    bool AllowSpace() const { return m_allowSpace; }
    void SetAllowSpace(bool on) { m_allowSpace = on; }

    // Background of the text box; until set, the system's window colour.
    qint32 BackColor() const;
    void SetBackColor(qint32 color);

    // The text box (the window that has the focus).
    QLineEdit *hWnd() const { return m_edit; }

    // The leading number of a text: optional blanks, sign, digits, a decimal
    // part and an exponent; 0 when the text starts with no number.
    static double ReadNumber(const QString &text);
    // The plain decimal text of a number ("12", "-3", "2.5").
    static QString WriteNumber(double value);

    bool Repeating() const { return m_repeatTimer.isActive(); }

signals:
    void KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    // The character code may be changed, or set to 0 to drop the key.
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, Qt::KeyboardModifiers shift);
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Step(int delta);
    void Clamp();
    void Normalise();
    void OnTextBoxLeft();
    void ApplyColors();

    QLineEdit *m_edit = nullptr;
    ctlButton *m_up = nullptr;
    ctlButton *m_down = nullptr;
    QWidget *m_line = nullptr;
    qint16 m_min = 0;
    qint16 m_max = 100;
    bool m_allowSpace = false;
    bool m_backColorSet = false;
    qint32 m_backColor = 0;
    int m_held = 0; // +1 up, -1 down, 0 none
    QTimer m_repeatTimer;
};

} // namespace qob
