/*
 * Draws a progress bar into an off-screen image and copies that image to the screen when painted.
 * Every setter stores its value and calls Redraw, which rebuilds m_bar at the drawing area's size
 * and then schedules a paint with update(). paintEvent draws only the optional border and the
 * cached image, so the image must be rebuilt whenever the size or a value changes; resizeEvent
 * does this. SetPercent also calls repaint() so that the new value shows at once.
 */
#include "controls/ctlProgress3DFade.h"

#include "controls/ControlSupport.h"
#include "services/Numbers.h"

#include <QPainter>
#include <algorithm>

namespace qob {
namespace {
const QColor kBorderColor(0x80, 0x80, 0x80);

struct Channels {
    double r, g, b;
};

// Splits a 0x00BBGGRR value into its bytes, red being the lowest: 0xFF0000 gives r 0, g 0, b 255.
Channels ChannelsOf(qint32 bgr)
{
    const auto v = static_cast<quint32>(bgr);
    return {static_cast<double>(v & 0xFF), static_cast<double>((v >> 8) & 0xFF),
            static_cast<double>((v >> 16) & 0xFF)};
}

int Channel(double v)
{
    // The band colour is a running sum of fractional steps, so it is rounded half to even and
    // clamped to keep any drifted value within a byte.
    return std::clamp(RoundHalfEven(v), 0, 255);
}
} // namespace

ctlProgress3DFade::ctlProgress3DFade(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent covers the whole widget itself (border plus image or back colour), so Qt need not
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlProgress3DFade::SetPercent(int percent)
{
    // An out-of-range value keeps the old percent and draws nothing.
    if (percent < 0 || percent > 100)
        return;
    m_percent = static_cast<qint16>(percent);
    Redraw();
    // repaint() paints at once instead of queuing, so the bar advances even while the caller keeps
    // the event loop busy.
    repaint();
}

void ctlProgress3DFade::SetForeColorSX(qint32 color) { m_foreSX = color; Redraw(); }
void ctlProgress3DFade::SetForeColorDX(qint32 color) { m_foreDX = color; Redraw(); }
void ctlProgress3DFade::SetBarSXColor(qint32 color) { m_barSX = color; Redraw(); }
void ctlProgress3DFade::SetBarDXColor(qint32 color) { m_barDX = color; Redraw(); }
void ctlProgress3DFade::SetShowSeps(bool on) { m_showSeps = on; Redraw(); }
void ctlProgress3DFade::SetBackColor(qint32 color) { m_back = color; Redraw(); }

void ctlProgress3DFade::SetBorder(bool on)
{
    m_border = on;
    Redraw();
}

QRect ctlProgress3DFade::DrawingArea() const
{
    // The border takes one pixel on each side: a 150 x 16 widget draws a 148 x 14 image.
    return m_border ? rect().adjusted(1, 1, -1, -1) : rect();
}

void ctlProgress3DFade::Redraw()
{
    const QRect area = DrawingArea();
    const int w = area.width();
    const int h = area.height();
    // A widget too small for any drawing area gets a null image; paintEvent then fills with the
    // back colour instead.
    if (w <= 0 || h <= 0) {
        m_bar = QImage();
        update();
        return;
    }
    m_bar = QImage(w, h, QImage::Format_RGB32);
    m_bar.fill(QColorFromBgr(m_back));
    QPainter p(&m_bar);

    const int percent = m_percent;
    // With w 148 and 33 percent: 148 * 33 / 100 = 48.84, rounded to 49 filled pixels.
    const int filled = std::clamp(RoundHalfEven(static_cast<double>(w) * percent / 100.0), 0, w);
    // Equal end colours need no bands: one solid fill.
    if (m_foreSX == m_foreDX) {
        p.fillRect(0, 0, filled, h, QColorFromBgr(m_foreSX));
    } else {
        // 100 bands over the whole bar's width; the colour steps by one
        // hundredth of the difference per band.
        const Channels start = ChannelsOf(m_foreSX);
        const Channels end = ChannelsOf(m_foreDX);
        const Channels step{(end.r - start.r) / 100.0, (end.g - start.g) / 100.0,
                            (end.b - start.b) / 100.0};
        Channels c = start;
        // Band i spans w*(i-1)/100 to w*i/100, cut at the filled width, and takes the colour after
        // i-1 steps, so band 100 stays one step short of ForeColorDX. On a bar narrower than 100
        // px some bands round to zero width and are skipped, but the colour still advances.
        for (int i = 1; i <= percent; ++i) {
            const int x0 = RoundHalfEven(static_cast<double>(w) * (i - 1) / 100.0);
            const int x1 = std::min(RoundHalfEven(static_cast<double>(w) * i / 100.0), filled);
            if (x1 > x0)
                p.fillRect(x0, 0, x1 - x0, h, QColor(Channel(c.r), Channel(c.g), Channel(c.b)));
            c.r += step.r;
            c.g += step.g;
            c.b += step.b;
        }
    }

    // Edges of the filled part; an empty bar has none.
    if (filled > 0) {
        const QColor light = QColorFromBgr(m_barSX);
        const QColor dark = QColorFromBgr(m_barDX);
        // The edges go over the fill; the dark ones are drawn last, so the top-right and
        // bottom-left corners take the dark colour.
        p.fillRect(0, 0, filled, 1, light);
        p.fillRect(0, 0, 1, h, light);
        p.fillRect(0, h - 1, filled, 1, dark);
        p.fillRect(filled - 1, 0, 1, h, dark);
    }

    if (m_showSeps) {
        const QColor light = QColorFromBgr(m_barSX);
        const QColor dark = QColorFromBgr(m_barDX);
        // Starting at -1 puts the first dark line outside the image and its light line at x 0;
        // with w 148 the next ones fall at 14, 29 and so on, each w/10 further.
        float xf = -1.0f;
        const float stepX = static_cast<float>(w) / 10.0f;
        for (int k = 0; k <= 9; ++k) {
            const int x = RoundHalfEven(static_cast<double>(xf));
            // Separators stop past the filled width, so the empty part has none.
            if (x > filled)
                break;
            p.fillRect(x, 0, 1, h, dark);
            p.fillRect(x + 1, 0, 1, h, light);
            xf += stepX;
        }
    }
    p.end();
    update();
}

void ctlProgress3DFade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_border) {
        p.setPen(kBorderColor);
        // The rectangle is shrunk by one because a one-pixel pen outline covers one pixel beyond
        // the rectangle's right and bottom.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect area = DrawingArea();
    if (!m_bar.isNull())
        p.drawImage(area.topLeft(), m_bar);
    else if (area.isValid())
        p.fillRect(area, QColorFromBgr(m_back));
}

void ctlProgress3DFade::resizeEvent(QResizeEvent *)
{
    // The image size follows the drawing area, so a resize needs a full rebuild.
    Redraw();
}

} // namespace qob
