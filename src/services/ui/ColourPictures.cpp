/*
 * Draws the colour picker's two fixed pictures and shows either one in a box that reports the
 * colour under the pointer. The palette puts the 216 channel combinations in a grid of cells with
 * 1-pixel gaps. The gradient is computed pixel by pixel at the palette's size. The box converts
 * its image to RGB32 once and sizes itself to it. Each move looks up the colour through ColourAt,
 * and a left press repeats that lookup just before signalling the click.
 */
#include "services/ui/ColourPictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace qob {
namespace {
constexpr int kCell = 9;
// A cell starts at 1 + n * kPitch, so 18 columns give 18 * 10 + 1 = 181 px across and 12 rows give
// 121 px down.
constexpr int kPitch = kCell + 1;
constexpr int kColumns = 18;
constexpr int kRows = 12;
} // namespace

QImage WebSafePaletteImage()
{
    QImage image(kColumns * kPitch + 1, kRows * kPitch + 1, QImage::Format_RGB32);
    image.fill(kPaletteBackground);
    QPainter p(&image);
    for (int r = 0; r < 6; ++r) {
        // Red step r picks its 6 x 6 block; for example, r = 4 gives blockX = 6 and blockY = 6,
        // the middle block of the second row.
        const int blockX = (r % 3) * 6;
        const int blockY = (r / 3) * 6;
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                const QRect cell(1 + (blockX + b) * kPitch, 1 + (blockY + g) * kPitch, kCell, kCell);
                // Steps of 51 give the six values 0, 51, 102, 153, 204 and 255.
                p.fillRect(cell, QColor(r * 51, g * 51, b * 51));
            }
        }
    }
    return image;
}

QImage GradientImage()
{
    const QSize size = WebSafePaletteImage().size();
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width();
    const int h = size.height();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // 0 at the top (white), 0.5 in the middle (full colour), 1 at the bottom (black).
        const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0.5;
        for (int x = 0; x < w; ++x) {
            // Hue runs from 0 in the first column to 359 in the last; fromHsvF wants 0..1, hence
            // the division by 360.
            const double hue = w > 1 ? 359.0 * x / (w - 1) : 0.0;
            const QColor full = QColor::fromHsvF(hue / 360.0, 1.0, 1.0);
            double rgb[3] = {full.redF(), full.greenF(), full.blueF()};
            // In the upper half each channel moves towards 1; for example, t = 0.25 turns c into 1
            // + (c - 1) * 0.5. In the lower half it is scaled towards 0; for example, t = 0.75
            // gives c * 0.5.
            for (double &c : rgb)
                c = t < 0.5 ? 1.0 + (c - 1.0) * (t * 2.0) : c * (1.0 - (t - 0.5) * 2.0);
            line[x] = qRgb(qRound(rgb[0] * 255), qRound(rgb[1] * 255), qRound(rgb[2] * 255));
        }
    }
    return image;
}

ColourPictureBox::ColourPictureBox(const QImage &image, QWidget *parent)
    : QWidget(parent), m_image(image.convertToFormat(QImage::Format_RGB32))
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFixedSize(m_image.size());
    // The image fills the whole fixed-size box, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ColourPictureBox::ColourAt(const QPoint &pos, QRgb &colour) const
{
    if (!m_image.rect().contains(pos))
        return false;
    // The alpha byte is forced full so the reported colour is opaque whatever the pixel holds.
    colour = m_image.pixel(pos) | 0xFF000000u;
    return true;
}

void ColourPictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void ColourPictureBox::mouseMoveEvent(QMouseEvent *event)
{
    QRgb colour;
    if (ColourAt(event->position().toPoint(), colour))
        emit Hovered(colour);
}

void ColourPictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press counts as a last move to where it happens.
    mouseMoveEvent(event);
    emit Clicked();
}

} // namespace qob
