#include "properties/PanelPictures.h"

#include <QPainter>

namespace qob {
namespace {

QPixmap Blank(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap PinPicture(bool pressed)
{
    QPixmap pixmap = Blank(14, 14);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    if (pressed) {
        // Seen from above: head, collar and point straight down.
        p.fillRect(4, 1, 6, 5, Qt::white);
        p.drawRect(4, 1, 5, 5);
        p.drawLine(3, 7, 10, 7);
        p.drawLine(7, 8, 7, 12);
    } else {
        // Lying on its side, point to the left.
        p.fillRect(7, 4, 5, 6, Qt::white);
        p.drawRect(7, 4, 5, 5);
        p.drawLine(6, 3, 6, 10);
        p.drawLine(1, 7, 5, 7);
    }
    return pixmap;
}

QPixmap HidePicture()
{
    QPixmap pixmap = Blank(14, 14);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 2; ++i) {
        p.drawLine(3 + i, 3, 9 + i, 9);
        p.drawLine(9 + i, 3, 3 + i, 9);
    }
    return pixmap;
}

QPixmap CopyFromIdPicture()
{
    QPixmap pixmap = Blank(14, 14);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // "I"
    p.drawLine(1, 2, 1, 7);
    // "D"
    p.drawLine(3, 2, 3, 7);
    p.drawLine(3, 2, 5, 2);
    p.drawLine(3, 7, 5, 7);
    p.drawLine(6, 3, 6, 6);
    // arrow down and to the right
    p.setPen(QColor(0x00, 0x00, 0xA0));
    p.drawLine(8, 5, 8, 10);
    p.drawLine(8, 10, 12, 10);
    p.drawLine(11, 8, 12, 10);
    p.drawLine(11, 12, 12, 10);
    return pixmap;
}

} // namespace qob
