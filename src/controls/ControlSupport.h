#pragma once
// Helpers shared by the interface controls: the program's colour layout and
// the pass-through of an inner text box's keyboard and mouse events.
#include <QColor>
#include <QObject>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace qob {

// Colours travel through the controls' properties as the program's colour
// values: a 32-bit integer laid out as 0x00BBGGRR.
QColor QColorFromBgr(qint32 bgr);
qint32 BgrFromQColor(const QColor &color);

// The character code of a key press (13 Enter, 27 Escape, 32 Space …), or 0
// when the key produces no character.
int KeyCharCode(const QKeyEvent *event);

// Every text the program reads or writes is Windows-1252, so what the user
// types, pastes or drops into a text box is kept to its characters: any
// other becomes '?' as it enters, and the box shows what will be stored.
// KeepAnsiInput watches a single-line box (SetTextAsIs puts text from the
// program in unchanged); NewAnsiTextArea makes a multi-line box that does
// the same, its undo steps as usual.
void KeepAnsiInput(QLineEdit *box);
void SetTextAsIs(QLineEdit *box, const QString &text);
QPlainTextEdit *NewAnsiTextArea(QWidget *parent);

// Hooks for the events of an inner text box, each optional. `keyPress`
// receives the character code by reference: setting it to 0 swallows the
// key, another value replaces the character the text box receives.
struct TextBoxHooks {
    std::function<void(int key, Qt::KeyboardModifiers shift)> keyDown;
    std::function<void(int &keyAscii)> keyPress;
    std::function<void(int key, Qt::KeyboardModifiers shift)> keyUp;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> mouseDown;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)> mouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> mouseUp;
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
};

// Watches a text box and calls the hooks for its events. A typed character
// without a Windows-1252 code reaches the hooks and the box as '?'. Mouse
// positions are reported in the coordinates of `origin` (the control that
// owns the box). Lives as a child of the text box.
class TextBoxEventFilter : public QObject {
    Q_OBJECT
public:
    TextBoxEventFilter(QLineEdit *box, QWidget *origin, TextBoxHooks hooks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    QWidget *m_origin;
    TextBoxHooks m_hooks;
    bool m_resending = false;
    bool m_pressInside = false;
};

} // namespace qob
