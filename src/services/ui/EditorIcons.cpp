/*
 * Paints the editor's 16-pixel command and tool pictures, and the program icon, with QPainter onto
 * transparent pixmaps. EditorPicture sets up an antialiased painter and hands it to Draw. Draw
 * builds each picture from a small set of colours and the helpers Page, Arrow and Stack. A
 * disabled picture is a greyed, more transparent copy made by Faded. ProgramPicture draws the
 * program's mark on a 64-unit grid scaled to the requested size, and ProgramIcon gathers it at six
 * sizes.
 */
#include "services/ui/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace qob {
namespace {

// Every coordinate in Draw assumes this square. Many sit on .5 so that 1-px antialiased lines fall
// on pixel centres instead of blurring across two pixels.
constexpr int kSize = 16;

const QColor kInk(0x30, 0x30, 0x38);
const QColor kBlue(0x2f, 0x6f, 0xc8);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kYellow(0xf2, 0xc0, 0x3d);
const QColor kGreen(0x3c, 0x9a, 0x52);
const QColor kRed(0xc8, 0x3c, 0x3c);
const QColor kGrey(0xa8, 0xa8, 0xb0);

// A page outline with its top-right corner cut off by `fold`, then the two crease lines of the
// fold. For example, r = (3.5, 1.5, 9, 13) gives a right edge at 12.5 and a cut from (9.5, 1.5) to
// (12.5, 4.5). It leaves the ink pen and `fill` brush set.
void Page(QPainter &p, const QRectF &r, const QColor &fill)
{
    QPainterPath path;
    const qreal fold = 3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.setPen(QPen(kInk, 1));
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// The Redo shape mirrors the Undo shape about x = 8, so every x becomes 16 - x: 4 becomes 12, 14
// becomes 2, and the head's 1.5 becomes 14.5.
void Arrow(QPainter &p, bool left)
{
    // A bent arrow: a curve with its head at the start.
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(4, 7);
        path.cubicTo(8, 3, 14, 5, 13, 12);
    } else {
        path.moveTo(12, 7);
        path.cubicTo(8, 3, 2, 5, 3, 12);
    }
    p.drawPath(path);
    // The head is filled without a pen so it gets no outline on top of the curve's round caps.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPolygonF head;
    if (left)
        head << QPointF(1.5, 8.5) << QPointF(6.5, 3.5) << QPointF(7, 9.5);
    else
        head << QPointF(14.5, 8.5) << QPointF(9.5, 3.5) << QPointF(9, 9.5);
    p.drawPolygon(head);
}

// Two overlapping squares for the stacking commands; `front` is the one on top.
void Stack(QPainter &p, bool frontOnTop, bool arrowUp, bool all)
{
    // The front square is offset by 3 px from the back one. The blue square is always drawn last
    // and so lies on top: lower right when bringing forward, upper left when sending back.
    const QRectF back(2.5, 2.5, 8, 8);
    const QRectF front(5.5, 5.5, 8, 8);
    auto box = [&](const QRectF &r, const QColor &c) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(c);
        p.drawRect(r);
    };
    if (frontOnTop) {
        box(back, kPaper);
        box(front, kBlue);
    } else {
        box(front, kPaper);
        box(back, kBlue);
    }
    Q_UNUSED(arrowUp);
    // The bar goes bottom left for the front commands and top right for the back commands.
    if (all) {
        // A bar marks "to the very front / back".
        p.setPen(QPen(kRed, 2));
        if (frontOnTop)
            p.drawLine(QPointF(1, 14.5), QPointF(4, 14.5));
        else
            p.drawLine(QPointF(12, 1.5), QPointF(15, 1.5));
    }
}

void Draw(QPainter &p, EditorIcon icon)
{
    switch (icon) {
    // A blank page with a yellow plus centred at (12, 12) on its lower right.
    case EditorIcon::New:
        Page(p, QRectF(3.5, 1.5, 9, 13), kPaper);
        p.setPen(QPen(kYellow, 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        break;
    // The folder body and its tab, then a slanted front flap drawn over them in a stronger yellow.
    case EditorIcon::Open: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow.lighter(115));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 1));
        QPolygonF flap;
        flap << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
        p.setBrush(kYellow);
        p.drawPolygon(flap);
        break;
    }
    // A disk: a paper label at the top and a grey shutter at the bottom.
    case EditorIcon::Save:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(kGrey.lighter(120));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case EditorIcon::Cut:
        p.setPen(QPen(kInk, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(4, 1), QPointF(10.5, 10));
        p.drawLine(QPointF(12, 1), QPointF(5.5, 10));
        p.setPen(QPen(kRed, 1.5));
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        break;
    case EditorIcon::Copy:
        Page(p, QRectF(1.5, 1.5, 8, 10), kPaper);
        Page(p, QRectF(6.5, 4.5, 8, 10), kPaper);
        break;
    case EditorIcon::Paste:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xc8, 0x9a, 0x5a));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(kGrey);
        p.drawRect(QRectF(4.5, 1.5, 4, 3));
        Page(p, QRectF(7.5, 6.5, 7, 8), kPaper);
        break;
    case EditorIcon::Undo:
        Arrow(p, true);
        break;
    case EditorIcon::Redo:
        Arrow(p, false);
        break;
    case EditorIcon::Properties:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kBlue, 1));
        // The rows fall at y = 4, 7 and 10 (13 exceeds 12), which gives three lines of label and
        // value at 4.5, 7.5 and 10.5.
        for (int y = 4; y <= 12; y += 3) {
            p.drawLine(QPointF(3.5, y + 0.5), QPointF(6.5, y + 0.5));
            p.drawLine(QPointF(8.5, y + 0.5), QPointF(12.5, y + 0.5));
        }
        break;
    // Stack arguments: on top, arrow up, all the way. Only the first and last change the picture.
    case EditorIcon::BringToFront:
        Stack(p, true, true, true);
        break;
    case EditorIcon::BringForward:
        Stack(p, true, true, false);
        break;
    case EditorIcon::SendBackward:
        Stack(p, false, false, false);
        break;
    case EditorIcon::SendToBack:
        Stack(p, false, false, true);
        break;
    // A globe: an inner ellipse for the meridian and three parallels.
    case EditorIcon::Preview:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0x7f, 0xb8, 0xec));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
        p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
        break;
    case EditorIcon::ToolSelect: {
        QPolygonF arrow;
        arrow << QPointF(4, 1.5) << QPointF(4, 13) << QPointF(6.8, 10.4) << QPointF(8.8, 14.8)
              << QPointF(10.6, 14) << QPointF(8.6, 9.7) << QPointF(12.3, 9.7);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawPolygon(arrow);
        break;
    }
    case EditorIcon::ToolRect:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        break;
    case EditorIcon::ToolLabel: {
        // When this family is missing, Qt substitutes another font. A pixel size of 14 keeps the
        // letter inside the 16-px square.
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case EditorIcon::ToolPicture: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xd8, 0xec, 0xfb));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(11, 6), 1.8, 1.8);
        QPolygonF hills;
        hills << QPointF(2, 13) << QPointF(6, 7) << QPointF(9, 11) << QPointF(11, 9) << QPointF(14, 13);
        p.setBrush(kGreen);
        p.drawPolygon(hills);
        break;
    }
    case EditorIcon::ToolHTML:
        p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(5, 4) << QPointF(1.5, 8) << QPointF(5, 12));
        p.drawPolyline(QPolygonF() << QPointF(11, 4) << QPointF(14.5, 8) << QPointF(11, 12));
        p.setPen(QPen(kInk, 1.4));
        p.drawLine(QPointF(9.5, 3), QPointF(6.5, 13));
        break;
    case EditorIcon::ToolText:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(0.5, 4.5, 15, 8));
        p.setPen(QPen(kBlue, 1));
        p.drawLine(QPointF(3.5, 6), QPointF(3.5, 11));
        p.setPen(QPen(kGrey, 1));
        p.drawLine(QPointF(5.5, 8.5), QPointF(12.5, 8.5));
        break;
    case EditorIcon::ToolButton:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xe4, 0xe4, 0xe8));
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
        p.setPen(QPen(kPaper, 1));
        p.drawLine(QPointF(2, 4.5), QPointF(14, 4.5));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
        break;
    }
}

// Each pixel becomes a light grey in 150..240 (black gives 150, white gives 240), and its alpha
// drops to three quarters (255 gives 191). The shape stays visible but recedes.
QPixmap Faded(const QPixmap &source)
{
    // ARGB32 makes every scanline an array of plain QRgb values that can be rewritten in place.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 150 + qGray(line[x]) * 90 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap EditorPicture(EditorIcon icon, bool disabled)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        Draw(p, icon);
    }
    return disabled ? Faded(pixmap) : pixmap;
}

QPixmap ProgramPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing happens in 64 units; size 16 gives a scale of 0.25, so the 60-unit rounded square
    // spans 15 px.
    p.scale(size / 64.0, size / 64.0);
    // A page with three placed blocks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x4a, 0x7a));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(kPaper);
    p.drawRect(QRectF(12, 12, 40, 40));
    p.setBrush(kBlue);
    p.drawRect(QRectF(16, 16, 20, 12));
    p.setBrush(kYellow);
    p.drawRect(QRectF(30, 32, 18, 16));
    p.setBrush(kRed);
    p.drawRect(QRectF(16, 34, 10, 14));
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // QIcon picks the nearest of these pixmaps for each place the icon is shown.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}

} // namespace qob
