#include "controls/ControlSupport.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace qob {

QColor QColorFromBgr(qint32 bgr)
{
    const auto v = static_cast<quint32>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

qint32 BgrFromQColor(const QColor &color)
{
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
    return text.at(0).unicode();
}

TextBoxEventFilter::TextBoxEventFilter(QLineEdit *box, QWidget *origin, TextBoxHooks hooks)
    : QObject(box), m_box(box), m_origin(origin), m_hooks(std::move(hooks))
{
    box->installEventFilter(this);
}

bool TextBoxEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || m_resending)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (m_hooks.keyDown)
            m_hooks.keyDown(ke->key(), ke->modifiers());
        const int original = KeyCharCode(ke);
        if (original == 0 || !m_hooks.keyPress)
            return false;
        int code = original;
        m_hooks.keyPress(code);
        if (code == original)
            return false;
        if (code != 0) {
            QKeyEvent replaced(QEvent::KeyPress, ke->key(), ke->modifiers(),
                               QString(QChar(code)), ke->isAutoRepeat());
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
        if (m_pressInside && me->button() == Qt::LeftButton && m_box->rect().contains(local)
            && m_hooks.click)
            m_hooks.click();
        m_pressInside = false;
        return false;
    }
    case QEvent::MouseButtonDblClick:
        m_pressInside = false;
        if (m_hooks.dblClick)
            m_hooks.dblClick();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A pop-up (a drop-down list, the context menu) borrowing the keyboard
        // is no change of focus for the host.
        auto *fe = static_cast<QFocusEvent *>(event);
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
