/*
 * Keeps text boxes to the characters that AnsiText returns and forwards a single-line box's events
 * to hooks the caller supplies. A validator covers every edit of a QLineEdit. A QPlainTextEdit
 * subclass rewrites typed, composed, pasted and dropped text, and SetTextAsIs sets text without
 * the validator's rewrite. TextBoxEventFilter reports keys, mouse, clicks and focus through
 * TextBoxHooks, maps mouse points into the origin widget, and resends rewritten key presses to the
 * box. The colour helpers convert between QColor and a 32-bit value with red in the low byte, then
 * green, then blue.
 */
#include "controls/ControlSupport.h"

#include "services/Codec.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QValidator>

namespace qob {
namespace {

// Rewrites every edit of a single-line box: typing, pasting, dropping and
// input methods all pass through it.
class AnsiValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        // When the rewrite changes the length, the cursor moves to the rewritten length of the
        // text before it. For example, with pos 5 and one of the first five characters removed,
        // pos becomes 4. No input is ever refused.
        const QString kept = AnsiText(input);
        if (kept.size() != input.size())
            pos = static_cast<int>(AnsiText(input.left(pos)).size());
        input = kept;
        return Acceptable;
    }
};

class AnsiTextArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const QString typed = AnsiText(e->text());
        // A key whose text is already kept goes through unchanged. Otherwise a copy carrying the
        // rewritten text is handled, and its acceptance is copied back.
        if (typed == e->text()) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        QKeyEvent replaced(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                           e->nativeVirtualKey(), e->nativeModifiers(), typed,
                           e->isAutoRepeat(), e->count());
        QPlainTextEdit::keyPressEvent(&replaced);
        e->setAccepted(replaced.isAccepted());
    }
    void inputMethodEvent(QInputMethodEvent *e) override
    {
        const QString committed = AnsiText(e->commitString());
        if (committed == e->commitString()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        // The copy keeps the pre-edit text and attributes and commits the rewritten text over the
        // same replacement range.
        QInputMethodEvent replaced(e->preeditString(), e->attributes());
        replaced.setCommitString(committed, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&replaced);
        e->setAccepted(replaced.isAccepted());
    }
    // Pasting and dropping.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // When the source has text, only its rewritten plain text is passed on, so other formats
        // in the source are dropped.
        QMimeData plain;
        plain.setText(AnsiText(source->text()));
        QPlainTextEdit::insertFromMimeData(&plain);
    }
};

} // namespace

void KeepAnsiInput(QLineEdit *box)
{
    // The validator is a child of the box and is deleted with it.
    box->setValidator(new AnsiValidator(box));
}

void SetTextAsIs(QLineEdit *box, const QString &text)
{
    // The validator is taken off while the text is set, so the text goes in unrewritten, and is
    // then put back.
    const QValidator *validator = box->validator();
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(validator);
}

QPlainTextEdit *NewAnsiTextArea(QWidget *parent)
{
    return new AnsiTextArea(parent);
}

QColor QColorFromBgr(qint32 bgr)
{
    // Red is the low byte and bits 24 to 31 are ignored: 0x00336699 gives red 0x99, green 0x66 and
    // blue 0x33.
    const auto v = static_cast<quint32>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

qint32 BgrFromQColor(const QColor &color)
{
    // toRgb converts colours given in other specs; alpha is dropped, so the top byte of the result
    // is 0.
    const QColor c = color.toRgb();
    return static_cast<qint32>(static_cast<quint32>(c.red())
                               | (static_cast<quint32>(c.green()) << 8)
                               | (static_cast<quint32>(c.blue()) << 16));
}

int KeyCharCode(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts; keys without text, such as the arrows, give 0.
    return text.at(0).unicode();
}

TextBoxEventFilter::TextBoxEventFilter(QLineEdit *box, QWidget *origin, TextBoxHooks hooks)
    : QObject(box), m_box(box), m_origin(origin), m_hooks(std::move(hooks))
{
    // The filter is a child of the box, so it is deleted with the box.
    box->installEventFilter(this);
}

bool TextBoxEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // While a rewritten press is being resent, this filter lets it through, so the hooks do not
    // run twice for one key and the press is not filtered again.
    if (watched != m_box || m_resending)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (m_hooks.keyDown)
            m_hooks.keyDown(ke->key(), ke->modifiers());
        // Rewritten here, ahead of a validator (whose rewrite clears the box's
        // undo steps), so the hook sees the '?' the box gets.
        const QString typed = AnsiText(ke->text());
        // A key without text, or whose text AnsiText reduces to nothing, has code 0.
        const int original = typed.isEmpty() ? 0 : typed.at(0).unicode();
        int code = original;
        // The key-press hook runs only for keys with text.
        if (code != 0 && m_hooks.keyPress)
            m_hooks.keyPress(code);
        // A key whose code and text are both unchanged goes to the box as it is.
        if (code == original && typed == ke->text())
            return false;
        // A changed key is resent with the new text and the original press is swallowed. A press
        // whose text AnsiText reduces to nothing is swallowed without a resend.
        if (code != 0) {
            QKeyEvent replaced(QEvent::KeyPress, ke->key(), ke->modifiers(),
                               code == original ? typed : QString(QChar(code)),
                               ke->isAutoRepeat());
            m_resending = true;
            QCoreApplication::sendEvent(m_box, &replaced);
            m_resending = false;
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (!ke->isAutoRepeat() && m_hooks.keyUp)
            m_hooks.keyUp(ke->key(), ke->modifiers());
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        m_pressInside = true;
        // Points go to the hooks in the origin widget's coordinates, not the box's.
        const QPoint p = m_box->mapTo(m_origin, me->position().toPoint());
        if (m_hooks.mouseDown)
            m_hooks.mouseDown(me->button(), me->modifiers(), p.x(), p.y());
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint p = m_box->mapTo(m_origin, me->position().toPoint());
        if (m_hooks.mouseMove)
            m_hooks.mouseMove(me->buttons(), me->modifiers(), p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint local = me->position().toPoint();
        const QPoint p = m_box->mapTo(m_origin, local);
        if (m_hooks.mouseUp)
            m_hooks.mouseUp(me->button(), me->modifiers(), p.x(), p.y());
        // Click needs a press on the box after the last double click, a left release and a release
        // point inside the box. A right press followed by a left release inside also qualifies,
        // since any button's press sets m_pressInside.
        if (m_pressInside && me->button() == Qt::LeftButton && m_box->rect().contains(local)
            && m_hooks.click)
            m_hooks.click();
        m_pressInside = false;
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // Clearing the flag keeps the release that follows a double click from raising click.
        m_pressInside = false;
        if (m_hooks.dblClick)
            m_hooks.dblClick();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A pop-up (a drop-down list, the context menu) borrowing the keyboard
        // is no change of focus for the host.
        auto *fe = static_cast<QFocusEvent *>(event);
        // Focus moved by a pop-up is ignored for both gaining and losing focus.
        if (fe->reason() == Qt::PopupFocusReason)
            return false;
        const auto &hook = event->type() == QEvent::FocusIn ? m_hooks.gotFocus
                                                            : m_hooks.lostFocus;
        if (hook)
            hook();
        return false;
    }
    default:
        return false;
    }
}

} // namespace qob
