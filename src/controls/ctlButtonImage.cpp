/*
 * Draws a picture button whose 1-px edges are hidden at rest, shown raised on hover or focus and
 * sunken while pressed. The two edge flags change only through SetEdges, which repaints only on a
 * real change. ButtonControl drives them through the hover, held, release and restore hooks, with
 * the hover timer hiding them again. The virtual LeftButtonUp, ActivateByKey, ShownPicture and
 * HandlesAccessKeys let a derived button change what a release, a key click, the shown picture and
 * shortcuts do. Layout applies AutoSize and clears the sunken state.
 */
#include "controls/ctlButtonImage.h"

#include "controls/ControlSupport.h"

#include <QKeyEvent>
#include <QPainter>

namespace qob {
namespace {
constexpr int kHoverInterval = 50;
constexpr qint32 kLightEdge = 0xFFFFFF;
constexpr qint32 kDarkEdge = 0x808080;
} // namespace

ctlButtonImage::ctlButtonImage(QWidget *parent)
    : ButtonControl(parent, kHoverInterval)
{
}

void ctlButtonImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    Layout();
}

QPixmap ctlButtonImage::PictureDis() const
{
    // A null disabled picture falls back to Picture, so disabling never blanks the button.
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
    // Without a set colour, the value follows the parent's background role colour, or the button's
    // own Window colour when it has no parent.
    const QWidget *host = parentWidget();
    return BgrFromQColor(host ? host->palette().color(host->backgroundRole())
                              : palette().color(QPalette::Window));
}

void ctlButtonImage::SetBackColor(qint32 color)
{
    m_backColor = color;
    m_backColorSet = true;
    // A colour does not affect the size, so a repaint is enough.
    update();
}

void ctlButtonImage::SetDefault(bool on)
{
    // Nothing is stored here; the key grab is all, and a derived button that turns off access keys
    // ignores it in ClicksOnShortcut.
    GrabDefaultKeys(on);
}

void ctlButtonImage::SetCancel(bool on)
{
    GrabCancelKey(on);
}

QPixmap ctlButtonImage::ShownPicture() const
{
    return isEnabled() ? m_picture : PictureDis();
}

QSize ctlButtonImage::sizeHint() const
{
    const QPixmap pic = ShownPicture();
    // With no picture the button still gets a 22x22 hint, so colour buttons have a size.
    if (pic.isNull())
        return {22, 22};
    // Measured in logical pixels plus the 1-px edge on each side: a 32x32 pixmap at device ratio 2
    // gives 18x18.
    return pic.deviceIndependentSize().toSize() + QSize(2, 2);
}

void ctlButtonImage::ApplyAutoSize()
{
    // Sizes from Picture, not the shown picture, so enabling or pressing never resizes the
    // control.
    if (m_autoSize && !m_picture.isNull())
        setFixedSize(m_picture.deviceIndependentSize().toSize() + QSize(2, 2));
    else if (minimumSize() != QSize(0, 0) || maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        setMinimumSize(0, 0), setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void ctlButtonImage::Layout()
{
    ApplyAutoSize();
    // Keeps the edges' visibility but drops any sunken state.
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

void ctlButtonImage::ShowHover()
{
    // The timer starts only when the edges newly appear; hovering over shown edges changes
    // nothing.
    if (!m_edgesVisible) {
        SetEdges(true, m_edgesSunken);
        HoverTimer().start();
    }
}

void ctlButtonImage::RestoreLook(bool fromTimer)
{
    if (fromTimer && Focused())
        return;
    // Only visibility is cleared; the sunken flag stays as it was.
    SetEdges(false, m_edgesSunken);
    HoverTimer().stop();
}

void ctlButtonImage::ShowHeld(bool secondPress)
{
    SetEdges(true, true);
    if (!secondPress)
        StartHoverTimer();
}

void ctlButtonImage::Released(bool wasPressed, bool click)
{
    // A release with no press on this button leaves its look alone.
    if (!wasPressed)
        return;
    LeftButtonUp(click);
    StartHoverTimer();
}

void ctlButtonImage::LeftButtonUp(bool)
{
    // The base ignores `inside`: the edges stop being sunken and stay visible or hidden as they
    // are.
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
        // Centres the picture; with w=22 and a 16-px picture the offset is 3, and a picture larger
        // than the control gets a negative offset and is clipped evenly.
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

bool ctlButtonImage::ClicksOnShortcut(int id) const
{
    // A button whose HandlesAccessKeys is false is not clicked by any grabbed shortcut, Default
    // and Cancel included.
    return HandlesAccessKeys() && ButtonControl::ClicksOnShortcut(id);
}

// Space and Enter click first, then KeyPress comes.
bool ctlButtonImage::KeyPressed(const QKeyEvent *e)
{
    int code = ButtonKeyCode(e, false);
    // Enter clicks only with EnterClicks; otherwise it returns unhandled so it can reach the
    // default button.
    const bool clicks = code == 32 || (code == 13 && m_enterClicks);
    if (clicks)
        ActivateByKey();
    // The click comes before KeyPress, so a KeyPress handler here cannot cancel it.
    if (code != 0)
        emit KeyPress(code);
    return clicks;
}

void ctlButtonImage::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Disabling hides the edges and stops the timer; the repaint switches to the disabled
        // picture.
        if (!isEnabled())
            RestoreLook(false);
        update();
    } else if (e->type() == QEvent::PaletteChange && !m_backColorSet) {
        // With no set colour the background comes from a palette, so it is repainted.
        update();
    }
    ButtonControl::changeEvent(e);
}

} // namespace qob
