#include "CanvasDrawing.h"

#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsShadow.h"

#include <algorithm>
#include <utility>

namespace qob {

namespace {

constexpr qint32 kBlack = 0x000000;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kSelectionGrey = 0xC0C0C0;
constexpr qint32 kRed = 0x0000FF;

void Normalise(int &l, int &t, int &r, int &b)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
}

// Fills [l, r) x [t, b), clipped to the surface.
void Fill(Surface &s, int l, int t, int r, int b, QRgb px)
{
    QImage &img = s.image();
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, img.width());
    b = std::min(b, img.height());
    for (int y = t; y < b; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        std::fill(line + l, line + std::max(l, r), px);
    }
}

void Pixel(Surface &s, int x, int y, QRgb px)
{
    QImage &img = s.image();
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        reinterpret_cast<QRgb *>(img.scanLine(y))[x] = px;
}

// The ring of pixels just inside [l, r) x [t, b), each painted by `paint`.
template <typename Paint>
void Ring(int l, int t, int r, int b, Paint paint)
{
    if (r <= l || b <= t)
        return;
    for (int x = l; x < r; ++x) {
        paint(x, t);
        if (b - 1 != t)
            paint(x, b - 1);
    }
    for (int y = t + 1; y < b - 1; ++y) {
        paint(l, y);
        if (r - 1 != l)
            paint(r - 1, y);
    }
}

// Horizontal or vertical line from (x1, y1) to (x2, y2), end point excluded.
void Line(Surface &s, int x1, int y1, int x2, int y2, QRgb px)
{
    if (y1 == y2) {
        const int step = x2 >= x1 ? 1 : -1;
        for (int x = x1; x != x2; x += step)
            Pixel(s, x, y1, px);
    } else {
        const int step = y2 >= y1 ? 1 : -1;
        for (int y = y1; y != y2; y += step)
            Pixel(s, x1, y, px);
    }
}

void Frame(Surface &s, int l, int t, int r, int b, QRgb px)
{
    Ring(l, t, r, b, [&](int x, int y) { Pixel(s, x, y, px); });
}

void Handle(Surface &s, int l, int t, QRgb fill)
{
    Fill(s, l, t, l + 5, t + 5, fill);
    Frame(s, l, t, l + 5, t + 5, RgbFromColor(kWhite));
}

} // namespace

void DrawRect(Surface &surface, int l, int t, int r, int b, qint32 color, bool fill)
{
    if (surface.isNull())
        return;
    Normalise(l, t, r, b);
    if (fill)
        Fill(surface, l, t, r, b, RgbFromColor(color));
    else
        Frame(surface, l, t, r, b, RgbFromColor(color));
}

void DrawHatchedFrame(Surface &surface, int l, int t, int r, int b, qint32 color, QPoint desk)
{
    if (surface.isNull())
        return;
    l -= desk.x();
    r -= desk.x();
    t -= desk.y();
    b -= desk.y();
    Normalise(l, t, r, b);
    const QRgb fore = RgbFromColor(color);
    const QRgb back = RgbFromColor(kWhite);
    Ring(l, t, r, b, [&](int x, int y) {
        const bool hatched = ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
        Pixel(surface, x, y, hatched ? fore : back);
    });
}

void DrawDoubleFrame(Surface &surface, int l, int t, int r, int b, QPoint desk)
{
    if (surface.isNull())
        return;
    l -= desk.x();
    r -= desk.x();
    t -= desk.y();
    b -= desk.y();
    Normalise(l, t, r, b);
    Frame(surface, l, t, r, b, RgbFromColor(kBlack));
    Frame(surface, l + 1, t + 1, r - 1, b - 1, RgbFromColor(kWhite));
}

void DrawCrossMarker(Surface &surface, int x, int y, QPoint desk)
{
    if (surface.isNull())
        return;
    x -= desk.x();
    y -= desk.y();
    const QRgb black = RgbFromColor(kBlack), white = RgbFromColor(kWhite);
    Line(surface, x - 4, y, x + 5, y, black);
    Line(surface, x, y - 4, x, y + 5, black);
    Line(surface, x - 3, y + 1, x + 6, y + 1, white);
    Line(surface, x + 1, y - 3, x + 1, y + 6, white);
}

void DrawCornerMarks(Surface &surface, int l, int t, int r, int b)
{
    if (surface.isNull())
        return;
    Normalise(l, t, r, b);
    const QRgb black = RgbFromColor(kBlack), white = RgbFromColor(kWhite);
    Line(surface, l - 2, t, l + 3, t, black);
    Line(surface, l, t - 2, l, t + 3, black);
    Line(surface, r - 3, t, r + 2, t, black);
    Line(surface, r - 1, t - 2, r - 1, t + 3, black);
    Line(surface, l - 2, b - 1, l + 3, b - 1, black);
    Line(surface, l, b - 3, l, b + 2, black);
    Line(surface, r - 3, b - 1, r + 2, b - 1, black);
    Line(surface, r - 1, b - 3, r - 1, b + 2, black);
    Pixel(surface, l, t, white);
    Pixel(surface, r - 1, t, white);
    Pixel(surface, l, b - 1, white);
    Pixel(surface, r - 1, b - 1, white);
}

void DrawSelectionHandles(const clsObjInfo &object, Surface &surface, QPoint desk)
{
    if (surface.isNull())
        return;
    int l = object.lLeft - desk.x(), r = object.lRight - desk.x();
    int t = object.lTop - desk.y(), b = object.lBottom - desk.y();
    Normalise(l, t, r, b);
    DrawHatchedFrame(surface, l, t, r, b, kSelectionGrey);
    const QRgb fill = RgbFromColor(object.bProportion ? kRed : kBlack);
    Handle(surface, l - 2, t - 2, fill);
    Handle(surface, r - 3, t - 2, fill);
    Handle(surface, l - 2, b - 3, fill);
    Handle(surface, r - 3, b - 3, fill);
}

void DrawShadowRect(Surface &surface, const clsShadow &shadow, int l, int t, int r, int b)
{
    if (surface.isNull())
        return;
    const QPoint d = ShadowOffset(shadow.iShadowWidth, shadow.iShadowGrade);
    DrawRect(surface, l + d.x(), t + d.y(), r + d.x(), b + d.y(), shadow.lShadowColor, true);
}

} // namespace qob
