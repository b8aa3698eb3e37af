#pragma once
// The fixed pictures of the colour picker and the box that shows them.
#include <QImage>
#include <QWidget>

namespace qob {

// Background of the palette picture (0xE0E0E0); the picker ignores it.
inline constexpr QRgb kPaletteBackground = 0xFFE0E0E0;

// The 216 web-safe colours (every channel one of 00, 33, 66, 99, CC, FF) as
// 9 x 9 cells with 1-pixel gaps on the palette background: six blocks of
// 6 x 6 (one block per red step, green down, blue across), three blocks a row.
QImage WebSafePaletteImage();

// Every colour: hue across, from white at the top through the full colour
// in the middle to black at the bottom. Same size as the palette.
QImage GradientImage();

// A picture box showing a fixed image with a cross pointer. Reports the
// image's colour under the pointer and clicks.
class ColourPictureBox : public QWidget {
    Q_OBJECT
public:
    ColourPictureBox(const QImage &image, QWidget *parent = nullptr);

    const QImage &Image() const { return m_image; }
    // The colour at a point of the box; false outside the picture.
    bool ColourAt(const QPoint &pos, QRgb &colour) const;

    QSize sizeHint() const override { return m_image.size(); }

signals:
    void Hovered(QRgb colour);
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

} // namespace qob
