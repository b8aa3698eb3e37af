#pragma once
// A drawing surface holding one bitmap: what a memory device context with its
// selected bitmap is on Windows. The image is always QImage::Format_RGB32,
// which in memory is 32-bit BGRX, top-down rows. A Surface whose image is null
// is "handle 0": it holds no bitmap.
#include <QImage>
#include <QSize>

namespace qob {

class Surface {
public:
    // An empty surface (handle 0).
    Surface() = default;
    // A black width x height bitmap; an empty surface when either side < 1.
    Surface(int width, int height);
    // Takes the image, converted to Format_RGB32 when needed.
    explicit Surface(const QImage &image);

    bool isNull() const noexcept { return m_image.isNull(); }
    int width() const noexcept { return m_image.width(); }
    int height() const noexcept { return m_image.height(); }
    QSize size() const noexcept { return m_image.size(); }

    // The bitmap. Whoever replaces it keeps it in Format_RGB32.
    QImage &image() noexcept { return m_image; }
    const QImage &image() const noexcept { return m_image; }

    // Releases the bitmap; the surface becomes empty.
    void clear() noexcept { m_image = QImage(); }

private:
    QImage m_image;
};

} // namespace qob
