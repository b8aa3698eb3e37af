#include "controls/ctlButtonImage3.h"

namespace qob {

ctlButtonImage3::ctlButtonImage3(QWidget *parent)
    : ctlButtonImage(parent)
{
}

QPixmap ctlButtonImage3::PicturePressed() const
{
    return m_picturePressed.isNull() ? Picture() : m_picturePressed;
}

void ctlButtonImage3::SetPicturePressed(const QPixmap &picture)
{
    m_picturePressed = picture;
    Layout();
}

QPixmap ctlButtonImage3::PicturePressedDis() const
{
    return m_picturePressedDis.isNull() ? PicturePressed() : m_picturePressedDis;
}

void ctlButtonImage3::SetPicturePressedDis(const QPixmap &picture)
{
    m_picturePressedDis = picture;
    Layout();
}

QPixmap ctlButtonImage3::ShownPicture() const
{
    if (m_isPressed)
        return isEnabled() ? PicturePressed() : PicturePressedDis();
    return isEnabled() ? Picture() : PictureDis();
}

void ctlButtonImage3::SetPressed(bool pressed)
{
    if (pressed == m_isPressed)
        return;
    m_isPressed = pressed;
    Layout();
}

void ctlButtonImage3::SetShowPressedBorders(bool on)
{
    m_showPressedBorders = on;
    Layout();
}

void ctlButtonImage3::Layout()
{
    ctlButtonImage::Layout();
    if (m_isPressed)
        SetEdges(m_showPressedBorders, true);
    else
        SetEdges(false, false);
    update();
}

void ctlButtonImage3::ShowHover()
{
    if (!HoverTimer().isActive()) {
        SetEdges(true, EdgesSunken());
        HoverTimer().start();
    }
}

// Back to the look of the state: a pressed button keeps sunken edges when
// ShowPressedBorders is set; a released one hides them, raised for the next
// hover.
void ctlButtonImage3::RestoreLook(bool fromTimer)
{
    if (!(fromTimer && Focused())) {
        if (m_isPressed)
            SetEdges(m_showPressedBorders, true);
        else
            SetEdges(false, false);
    }
    HoverTimer().stop();
}

void ctlButtonImage3::Flip()
{
    m_isPressed = !m_isPressed;
    // Released: raised edges; pressed: the sunken edges of the mouse down stay.
    SetEdges(EdgesVisible(), m_isPressed);
    update();
}

void ctlButtonImage3::LeftButtonUp(bool inside)
{
    // Only a release over the button (one that clicks it) changes the state,
    // so the state never changes without a Click for the host.
    if (inside)
        Flip();
    else
        SetEdges(EdgesVisible(), m_isPressed);
}

void ctlButtonImage3::ActivateByKey()
{
    Flip();
    emit Click();
}

} // namespace qob
