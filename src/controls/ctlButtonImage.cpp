#include "controls/ctlButtonImage.h"

#include "controls/ControlSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace qob {
namespace {
constexpr int kHoverInterval = 50;
constexpr qint32 kLightEdge = 0xFFFFFF;
constexpr qint32 kDarkEdge = 0x808080;

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

ctlButtonImage::ctlButtonImage(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hoverTimer.setParent(this);
    m_hoverTimer.setObjectName(QStringLiteral("hoverTimer"));
    m_hoverTimer.setInterval(kHoverInterval);
    connect(&m_hoverTimer, &QTimer::timeout, this, &ctlButtonImage::OnHoverTick);
}

void ctlButtonImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    Layout();
}

QPixmap ctlButtonImage::PictureDis() const
{
    return m_pictureDis.isNull() ? m_picture : m_pictureDis;
}

void ctlButtonImage::SetPictureDis(const QPixmap &picture)
{
    m_pictureDis = picture;
    Layout();
}

void ctlButtonImage::SetAutoSize(bool on)
{
    m_autoSize = on;
    Layout();
}

qint32 ctlButtonImage::BackColor() const
{
    if (m_backColorSet)
        return m_backColor;
    const QWidget *host = parentWidget();
    return BgrFromQColor(host ? host->palette().color(host->backgroundRole())
                              : palette().color(QPalette::Window));
}

void ctlButtonImage::SetBackColor(qint32 color)
{
    m_backColor = color;
    m_backColorSet = true;
    update();
}

void ctlButtonImage::SetDefault(bool on)
{
    releaseShortcut(m_defaultId);
    releaseShortcut(m_defaultEnterId);
    m_defaultId = m_defaultEnterId = 0;
    if (on) {
        m_defaultId = grabShortcut(QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
        m_defaultEnterId = grabShortcut(QKeySequence(Qt::Key_Enter), Qt::WindowShortcut);
    }
}

void ctlButtonImage::SetCancel(bool on)
{
    releaseShortcut(m_cancelId);
    m_cancelId = 0;
    if (on)
        m_cancelId = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
}

QPixmap ctlButtonImage::ShownPicture() const
{
    return isEnabled() ? m_picture : PictureDis();
}

QSize ctlButtonImage::sizeHint() const
{
    const QPixmap pic = ShownPicture();
    if (pic.isNull())
        return {22, 22};
    return pic.deviceIndependentSize().toSize() + QSize(2, 2);
}

void ctlButtonImage::ApplyAutoSize()
{
    if (m_autoSize && !m_picture.isNull())
        setFixedSize(m_picture.deviceIndependentSize().toSize() + QSize(2, 2));
    else if (minimumSize() != QSize(0, 0) || maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        setMinimumSize(0, 0), setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void ctlButtonImage::Layout()
{
    ApplyAutoSize();
    SetEdges(m_edgesVisible, false);
    updateGeometry();
    update();
}

void ctlButtonImage::SetEdges(bool visible, bool sunken)
{
    if (visible == m_edgesVisible && sunken == m_edgesSunken)
        return;
    m_edgesVisible = visible;
    m_edgesSunken = sunken;
    update();
}

bool ctlButtonImage::CursorOverControl() const
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    return under == this || isAncestorOf(under);
}

void ctlButtonImage::ShowHover()
{
    if (!m_edgesVisible) {
        SetEdges(true, m_edgesSunken);
        m_hoverTimer.start();
    }
}

void ctlButtonImage::RestoreLook(bool fromTimer)
{
    if (fromTimer && m_focus)
        return;
    SetEdges(false, m_edgesSunken);
    m_hoverTimer.stop();
}

void ctlButtonImage::OnHoverTick()
{
    if (!CursorOverControl())
        RestoreLook(true);
}

void ctlButtonImage::LeftButtonUp(bool)
{
    SetEdges(m_edgesVisible, false);
}

void ctlButtonImage::ActivateByKey()
{
    emit Click();
}

void ctlButtonImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), QColorFromBgr(BackColor()));
    const QPixmap pic = ShownPicture();
    if (!pic.isNull()) {
        const QSize ps = pic.deviceIndependentSize().toSize();
        p.drawPixmap((w - ps.width()) / 2, (h - ps.height()) / 2, pic);
    }
    if (m_edgesVisible) {
        const QColor topLeft = QColorFromBgr(m_edgesSunken ? kDarkEdge : kLightEdge);
        const QColor bottomRight = QColorFromBgr(m_edgesSunken ? kLightEdge : kDarkEdge);
        p.fillRect(0, 0, w, 1, topLeft);
        p.fillRect(0, 0, 1, h, topLeft);
        p.fillRect(0, h - 1, w, 1, bottomRight);
        p.fillRect(w - 1, 0, 1, h, bottomRight);
    }
}

void ctlButtonImage::resizeEvent(QResizeEvent *)
{
    Layout();
    emit Resize();
}

bool ctlButtonImage::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        const int id = static_cast<QShortcutEvent *>(e)->shortcutId();
        if (HandlesAccessKeys() && isEnabled() && id != 0
            && (id == m_defaultId || id == m_defaultEnterId || id == m_cancelId)) {
            emit Click();
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((m_enterClicks && IsEnterKey(ke->key())) || ke->key() == Qt::Key_Space) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ctlButtonImage::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dblPress = false;
        SetEdges(true, true);
        if (!m_hoverTimer.isActive())
            m_hoverTimer.start();
    }
    const QPoint p = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void ctlButtonImage::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    m_pressed = true;
    m_dblPress = true;
    SetEdges(true, true);
    emit DblClick();
}

void ctlButtonImage::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
    if (rect().contains(p))
        ShowHover();
}

void ctlButtonImage::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const bool inside = rect().contains(p);
    bool click = false;
    if (e->button() == Qt::LeftButton && m_pressed) {
        // A double click's second press already raised DblClick.
        click = inside && (!m_dblPress || ClicksOnDoubleRelease());
        m_pressed = false;
        m_dblPress = false;
        LeftButtonUp(click);
        if (!m_hoverTimer.isActive())
            m_hoverTimer.start();
    }
    emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
    if (click)
        emit Click();
}

void ctlButtonImage::keyPressEvent(QKeyEvent *e)
{
    emit KeyDown(e->key(), e->modifiers());
    int code = KeyCharCode(e);
    if (code == 0 && IsEnterKey(e->key()))
        code = 13;
    const bool clicks = code == 32 || (code == 13 && m_enterClicks);
    if (clicks)
        ActivateByKey();
    if (code != 0)
        emit KeyPress(code);
    // The keys it does not act on go on to the window (Escape to a dialog).
    e->setAccepted(clicks);
}

void ctlButtonImage::keyReleaseEvent(QKeyEvent *e)
{
    if (!e->isAutoRepeat())
        emit KeyUp(e->key(), e->modifiers());
    e->accept();
}

void ctlButtonImage::focusInEvent(QFocusEvent *)
{
    m_focus = true;
    ShowHover();
    emit GotFocus();
}

void ctlButtonImage::focusOutEvent(QFocusEvent *)
{
    m_focus = false;
    RestoreLook(false);
    emit LostFocus();
}

void ctlButtonImage::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            RestoreLook(false);
        update();
    } else if (e->type() == QEvent::PaletteChange && !m_backColorSet) {
        update();
    }
    QWidget::changeEvent(e);
}

} // namespace qob
