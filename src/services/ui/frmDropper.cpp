/*
 * Shows a captured screen image in a frameless, topmost window covering that screen and turns a
 * left click into the image's colour at that point. PickFromScreen captures the screen under the
 * cursor, runs the window modally and returns m_picked, which only mousePressEvent sets.
 */
#include "services/ui/frmDropper.h"

#include "controls/ControlSupport.h"

#include <QCursor>
#include <algorithm>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace qob {

frmDropper::frmDropper(const QImage &frozen, const QRect &screenGeometry, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_frozen(frozen.convertToFormat(QImage::Format_RGB32))
{
    setObjectName(QStringLiteral("frmDropper"));
    // The image is drawn over the whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setGeometry(screenGeometry);
}

std::int32_t frmDropper::ColourAt(const QPoint &pos) const
{
    if (m_frozen.isNull() || width() <= 0 || height() <= 0)
        return 0;
    // Window positions are scaled to image pixels: on a 1920-wide window over a 3840-wide capture,
    // x 100 reads pixel 200. Clamping keeps the last column and row in range.
    const int x = std::clamp(pos.x() * m_frozen.width() / width(), 0, m_frozen.width() - 1);
    const int y = std::clamp(pos.y() * m_frozen.height() / height(), 0, m_frozen.height() - 1);
    return BgrFromQColor(QColor(m_frozen.pixel(x, y)));
}

void frmDropper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), m_frozen);
}

void frmDropper::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
}

void frmDropper::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored, so only a left click picks.
    if (event->button() != Qt::LeftButton)
        return;
    m_pointer = event->position().toPoint();
    m_picked = ColourAt(m_pointer);
    accept();
}

std::optional<std::int32_t> frmDropper::PickFromScreen(QWidget *parent)
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull())
        return std::nullopt;
    frmDropper dropper(shot.toImage(), screen->geometry(), parent);
    dropper.exec();
    return dropper.PickedColour();
}

} // namespace qob
