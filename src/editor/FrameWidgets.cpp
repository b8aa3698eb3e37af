/*
 * Paints the frame window's plain widgets by hand with QPainter. Each paintEvent redraws the whole
 * widget from the flag or picture it stored, so a change of state only needs update().
 */
#include "editor/FrameWidgets.h"

#include <QPainter>

namespace qob {
namespace {

const QColor kBarLine(0xB8, 0xB8, 0xB8);

} // namespace

void PictureBox::SetPicture(const QPixmap &picture)
{
    // The picture is drawn centred, so one larger than the box is cropped evenly on both sides: in
    // a box 20 wide, a picture 30 wide is drawn at x = -5.
    m_picture = picture;
    // update() schedules a repaint and does not paint at once.
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (m_sunken) {
        // The sunken look is a white inside with a darker line on the top and left and a white
        // line on the bottom and right.
        p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Qt::white);
        p.drawLine(1, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 1, width() - 1, height() - 1);
    }
    if (!m_picture.isNull())
        p.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
}

void FrameBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBarColour);
    p.setPen(kBarLine);
    // Only the edge given to the constructor gets a line, one pixel wide along that side.
    switch (m_edge) {
    case Qt::BottomEdge:
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        break;
    case Qt::TopEdge:
        p.drawLine(0, 0, width() - 1, 0);
        break;
    case Qt::RightEdge:
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        break;
    case Qt::LeftEdge:
        p.drawLine(0, 0, 0, height() - 1);
        break;
    }
}

void FrameSeparator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_vertical) {
        // The dark line and the white line straddle the middle of the widget: with a width of 4,
        // the dark line is at x = 1 and the white one at x = 2.
        const int x = width() / 2 - 1;
        p.setPen(QColor(0xA8, 0xA8, 0xA8));
        p.drawLine(x, 0, x, height() - 1);
        p.setPen(Qt::white);
        p.drawLine(x + 1, 0, x + 1, height() - 1);
    } else {
        const int y = height() / 2 - 1;
        p.setPen(QColor(0xA8, 0xA8, 0xA8));
        p.drawLine(0, y, width() - 1, y);
        p.setPen(Qt::white);
        p.drawLine(0, y + 1, width() - 1, y + 1);
    }
}

} // namespace qob
