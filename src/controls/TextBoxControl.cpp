/*
 * Puts a borderless QLineEdit over the whole control, makes it the focus proxy and keeps its input
 * to Windows-1252 characters. Every change to the text raises Change unless SetTextQuietly is
 * putting text in. PassTextBoxEvents, called by the subclass, wraps each of its own hooks so they
 * run before the matching control signal, then hands the result to a TextBoxEventFilter on the
 * box. BackColor is stored once set and otherwise read from the palette, and ApplyColors copies it
 * into the box's palette.
 */
#include "controls/TextBoxControl.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace qob {
namespace {
// QLineEdit's own greatest length, taken for "no limit".
constexpr int kNoLimit = 32767;

// `first`, when set, then `then`.
template <typename Hook, typename Then>
Hook Chained(Hook first, Then then)
{
    if (!first)
        return Hook(then);
    // Arguments are forwarded as lvalues, so for keyPress a change that `first` makes to the int&
    // code is the value `then` emits: setting it to 0 in the own hook makes KeyPress see 0.
    return [first = std::move(first), then](auto &&...args) {
        first(args...);
        then(args...);
    };
}
} // namespace

TextBoxControl::TextBoxControl(QWidget *parent, int maxLength)
    : ControlWidget(parent), m_maxLength(maxLength)
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    // A MaxLength of 0 becomes kNoLimit, so the box is capped at 32767 characters rather than 0.
    m_edit->setMaxLength(m_maxLength == 0 ? kNoLimit : m_maxLength);
    KeepAnsiInput(m_edit);
    // Focusing the control moves the focus into the box, so keys reach the filter.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // textChanged also fires for text set by code, so m_quiet tells the two apart.
        if (!m_quiet)
            emit Change();
    });
}

void TextBoxControl::PassTextBoxEvents(TextBoxHooks own, bool boxClickIsClick)
{
    TextBoxHooks hooks;
    hooks.keyDown = Chained(std::move(own.keyDown), [this](int key, Qt::KeyboardModifiers shift) {
        emit KeyDown(key, shift);
    });
    hooks.keyPress = Chained(std::move(own.keyPress), [this](int &code) { emit KeyPress(code); });
    hooks.keyUp = Chained(std::move(own.keyUp), [this](int key, Qt::KeyboardModifiers shift) {
        emit KeyUp(key, shift);
    });
    hooks.mouseDown = Chained(std::move(own.mouseDown),
                              [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                                  emit MouseDown(b, s, x, y);
                              });
    hooks.mouseMove = Chained(std::move(own.mouseMove),
                              [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
                                  emit MouseMove(b, s, x, y);
                              });
    hooks.mouseUp = Chained(std::move(own.mouseUp),
                            [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                                emit MouseUp(b, s, x, y);
                            });
    // Without `boxClickIsClick` only the subclass's own click hook runs and Click is not raised
    // from the box.
    if (boxClickIsClick)
        hooks.click = Chained(std::move(own.click), [this] { emit Click(); });
    else
        hooks.click = std::move(own.click);
    hooks.dblClick = Chained(std::move(own.dblClick), [this] { emit DblClick(); });
    hooks.gotFocus = Chained(std::move(own.gotFocus), [this] { emit GotFocus(); });
    hooks.lostFocus = Chained(std::move(own.lostFocus), [this] { emit LostFocus(); });
    // Each call installs another filter, so calling this twice would raise every event twice.
    new TextBoxEventFilter(m_edit, this, std::move(hooks));
}

QString TextBoxControl::Text() const
{
    return m_edit->text();
}

void TextBoxControl::SetTextQuietly(const QString &text)
{
    // Setting the text emits textChanged synchronously, so the flag is still up when the lambda
    // checks it.
    m_quiet = true;
    SetTextAsIs(m_edit, text);
    m_quiet = false;
}

qint32 TextBoxControl::BackColor() const
{
    // Until SetBackColor is called, the value follows the control's current Base palette colour,
    // converted to 0x00BBGGRR.
    return m_backSet ? m_back : BgrFromQColor(palette().color(QPalette::Base));
}

void TextBoxControl::SetBackColor(qint32 color)
{
    m_back = color;
    m_backSet = true;
    ApplyColors();
}

void TextBoxControl::SetMaxLength(int length)
{
    // Negative lengths clamp to 0: SetMaxLength(-5) stores 0 and the box gets 32767.
    m_maxLength = std::max(0, length);
    m_edit->setMaxLength(m_maxLength == 0 ? kNoLimit : m_maxLength);
}

void TextBoxControl::ApplyColors()
{
    // Only Base is replaced, so the box keeps its other palette roles.
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, QColorFromBgr(BackColor()));
    m_edit->setPalette(pal);
}

void TextBoxControl::Refresh()
{
    update();
    m_edit->update();
}

void TextBoxControl::LayoutParts()
{
    m_edit->setGeometry(rect());
}

void TextBoxControl::resizeEvent(QResizeEvent *)
{
    // Parts are placed first, so Resize handlers already see the new geometry.
    LayoutParts();
    emit Resize();
}

void TextBoxControl::changeEvent(QEvent *e)
{
    // Once a colour has been set, palette changes leave the box's colours alone.
    if (e->type() == QEvent::PaletteChange && FollowsPalette())
        ApplyColors();
    ControlWidget::changeEvent(e);
}

} // namespace qob
