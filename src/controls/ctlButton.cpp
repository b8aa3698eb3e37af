#include "controls/ctlButton.h"

#include "controls/ControlSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

namespace qob {
namespace {
constexpr int kHoverInterval = 100;
const QColor kDisabledCaption(0x80, 0x80, 0x80);

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

ctlButton::ctlButton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hoverTimer.setParent(this);
    m_hoverTimer.setObjectName(QStringLiteral("hoverTimer"));
    m_hoverTimer.setInterval(kHoverInterval);
    connect(&m_hoverTimer, &QTimer::timeout, this, &ctlButton::OnHoverTick);
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!m_captionSet)
            Layout();
    });
}

ctlButton::ctlButton(const QString &caption, QWidget *parent)
    : ctlButton(parent)
{
    SetCaption(caption);
}

QString ctlButton::Caption() const
{
    return m_captionSet ? m_caption : objectName();
}

void ctlButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_captionSet = true;
    Layout();
}

void ctlButton::SetColor(qint32 &field, qint32 color)
{
    field = color;
    Layout();
}

void ctlButton::SetBtnBackColor(qint32 color) { SetColor(m_backColor, color); }
void ctlButton::SetBtnForeColor(qint32 color) { SetColor(m_foreColor, color); }
void ctlButton::SetBtnBorderColor(qint32 color) { SetColor(m_borderColor, color); }
void ctlButton::SetBtnBackColorSel(qint32 color) { SetColor(m_backColorSel, color); }
void ctlButton::SetBtnForeColorSel(qint32 color) { SetColor(m_foreColorSel, color); }
void ctlButton::SetBtnBorderColorSelSX(qint32 color) { SetColor(m_borderColorSelSX, color); }
void ctlButton::SetBtnBorderColorSelDX(qint32 color) { SetColor(m_borderColorSelDX, color); }

void ctlButton::SetDefault(bool on)
{
    if (on == m_default)
        return;
    m_default = on;
    if (on) {
        m_defaultId = grabShortcut(QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
        m_defaultEnterId = grabShortcut(QKeySequence(Qt::Key_Enter), Qt::WindowShortcut);
    } else {
        releaseShortcut(m_defaultId);
        releaseShortcut(m_defaultEnterId);
        m_defaultId = m_defaultEnterId = 0;
    }
}

void ctlButton::SetCancel(bool on)
{
    if (on == m_cancel)
        return;
    m_cancel = on;
    if (on) {
        m_cancelId = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    } else {
        releaseShortcut(m_cancelId);
        m_cancelId = 0;
    }
}

void ctlButton::UpdateMnemonic()
{
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    if (key == m_mnemonicKey)
        return;
    if (m_mnemonicId != 0)
        releaseShortcut(m_mnemonicId);
    m_mnemonicId = key.isEmpty() ? 0 : grabShortcut(key, Qt::WindowShortcut);
    m_mnemonicKey = key;
}

ctlButton::Look ctlButton::CurrentLook() const
{
    if (m_edges == Edges::Sunken)
        return Look::Held;
    if (m_hoverFace || m_edges == Edges::Raised)
        return Look::Hover;
    return Look::Normal;
}

QSize ctlButton::sizeHint() const
{
    const QFontMetrics fm(font());
    QString shown = Caption();
    shown.remove(QLatin1Char('&'));
    return {fm.horizontalAdvance(shown) + 24, fm.height() + 10};
}

// Called on every change of caption, font or colour: everything is drawn from
// the current state, so laying out means going back to the normal look and
// repainting.
void ctlButton::Layout()
{
    UpdateMnemonic();
    if (!m_focus && !m_pressed)
        SetNormalLook();
    updateGeometry();
    update();
}

void ctlButton::ShowHoverLook()
{
    bool changed = false;
    if (!m_hoverFace) {
        m_hoverFace = true;
        changed = true;
    }
    if (!m_pressed && m_edges != Edges::Raised) {
        m_edges = Edges::Raised;
        changed = true;
    }
    if (changed) {
        update();
        m_hoverTimer.start();
    }
}

void ctlButton::SetNormalLook()
{
    m_hoverTimer.stop();
    if (m_hoverFace || m_edges != Edges::Normal) {
        m_hoverFace = false;
        m_edges = Edges::Normal;
        update();
    }
}

void ctlButton::OnHoverTick()
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    if (under == this || isAncestorOf(under) || m_focus)
        return;
    SetNormalLook();
}

void ctlButton::PaintCaption(QPainter &painter, const QRect &area, const QColor &color)
{
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     Caption());
}

void ctlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), QColorFromBgr(m_hoverFace ? m_backColorSel : m_backColor));

    QColor caption = QColorFromBgr(m_hoverFace ? m_foreColorSel : m_foreColor);
    if (!isEnabled())
        caption = kDisabledCaption;
    PaintCaption(p, rect().adjusted(1, 1, -1, -1), caption);

    QColor topLeft = QColorFromBgr(m_borderColor);
    QColor bottomRight = topLeft;
    if (m_edges == Edges::Raised) {
        topLeft = QColorFromBgr(m_borderColorSelSX);
        bottomRight = QColorFromBgr(m_borderColorSelDX);
    } else if (m_edges == Edges::Sunken) {
        topLeft = QColorFromBgr(m_borderColorSelDX);
        bottomRight = QColorFromBgr(m_borderColorSelSX);
    }
    p.fillRect(0, 0, w, 1, topLeft);
    p.fillRect(0, 0, 1, h, topLeft);
    p.fillRect(0, h - 1, w, 1, bottomRight);
    p.fillRect(w - 1, 0, 1, h, bottomRight);
}

void ctlButton::resizeEvent(QResizeEvent *)
{
    Layout();
    emit Resize();
}

bool ctlButton::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        auto *se = static_cast<QShortcutEvent *>(e);
        const int id = se->shortcutId();
        if (isEnabled() && id != 0
            && (id == m_mnemonicId || id == m_defaultId || id == m_defaultEnterId
                || id == m_cancelId)) {
            emit Click();
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        // With the focus a button takes Enter and Space itself.
        auto *ke = static_cast<QKeyEvent *>(e);
        if (IsEnterKey(ke->key()) || ke->key() == Qt::Key_Space) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ctlButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dblPress = false;
        m_edges = Edges::Sunken;
        ShowHoverLook();
        update();
    }
    const QPoint p = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void ctlButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    // The second press of a double click raises DblClick instead of
    // MouseDown; its release raises no Click.
    m_pressed = true;
    m_dblPress = true;
    m_edges = Edges::Sunken;
    update();
    emit DblClick();
}

void ctlButton::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
    if (rect().contains(p))
        ShowHoverLook();
}

void ctlButton::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const bool wasPressed = m_pressed && e->button() == Qt::LeftButton;
    const bool wasDouble = m_dblPress;
    if (e->button() == Qt::LeftButton) {
        m_pressed = false;
        m_dblPress = false;
        m_edges = Edges::Raised;
        m_hoverFace = true;
        update();
        if (!m_hoverTimer.isActive())
            m_hoverTimer.start();
    }
    emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
    if (wasPressed && !wasDouble && rect().contains(p))
        emit Click();
}

void ctlButton::keyPressEvent(QKeyEvent *e)
{
    emit KeyDown(e->key(), e->modifiers());
    int code = KeyCharCode(e);
    if (code == 0) {
        if (IsEnterKey(e->key()))
            code = 13;
        else if (e->key() == Qt::Key_Escape)
            code = 27;
    }
    bool clicks = false;
    if (code != 0) {
        emit KeyPress(code);
        clicks = code == 32 || code == 13;
        if (clicks)
            emit Click();
    }
    // The keys it does not act on go on to the window (Escape to a dialog).
    e->setAccepted(clicks);
}

void ctlButton::keyReleaseEvent(QKeyEvent *e)
{
    if (!e->isAutoRepeat())
        emit KeyUp(e->key(), e->modifiers());
    e->accept();
}

void ctlButton::focusInEvent(QFocusEvent *)
{
    m_focus = true;
    ShowHoverLook();
    emit GotFocus();
}

void ctlButton::focusOutEvent(QFocusEvent *)
{
    m_focus = false;
    SetNormalLook();
    emit LostFocus();
}

void ctlButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        Layout();
    QWidget::changeEvent(e);
}

} // namespace qob
