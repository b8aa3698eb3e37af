/*
 * Keeps a bitmap sized to the widget for callers to draw into, and paints it over white inside a
 * grey one-pixel border.
 */
#include "properties/PicturePreview.h"

#include "services/ui/TranslateForm.h"

#include <QPainter>

namespace qob {

PicturePreview::PicturePreview(QWidget *parent) : QWidget(parent)
{
    MarkPictureBox(this);
}

Surface &PicturePreview::Clear()
{
    m_surface = Surface(width(), height());
    // BackColor is 0x00BBGGRR, so 0x0000FF gives red (255, 0, 0). When the new surface is null,
    // nothing is filled.
    const int b = (m_backColor >> 16) & 0xFF, g = (m_backColor >> 8) & 0xFF, r = m_backColor & 0xFF;
    if (!m_surface.isNull())
        m_surface.image().fill(QColor(r, g, b));
    update();
    return m_surface;
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_surface.isNull())
        painter.drawImage(0, 0, m_surface.image());
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace qob
