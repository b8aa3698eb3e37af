/*
 * Builds a surface as a black RGB32 bitmap of a given size, or from an image converted to RGB32; a
 * null image stays null.
 */
#include "model/Surface.h"

namespace qob {

Surface::Surface(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    m_image = QImage(width, height, QImage::Format_RGB32);
    if (!m_image.isNull())
        m_image.fill(0xFF000000u);
}

Surface::Surface(const QImage &image)
    : m_image(image.isNull() || image.format() == QImage::Format_RGB32
                  ? image
                  : image.convertToFormat(QImage::Format_RGB32))
{
}

} // namespace qob
