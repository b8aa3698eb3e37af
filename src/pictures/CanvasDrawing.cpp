/*
 * Draws the canvas's rectangles, frames, markers and handles pixel by pixel into a Surface's
 * image. Each public function returns at once on a null surface. Most then normalise, shift and
 * clamp their box through Place and paint it with Fill, Frame, Ring, Line or Pixel, which clip to
 * the image. DrawSelectionHandles shifts its box itself and hands it to DrawHatchedFrame with no
 * desk.
 */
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

struct Box {
    int l, t, r, b;
};

// Coordinates are formed in 64 bits and those far outside the surface are
// pulled in to just outside it, where nothing drawn reaches the surface:
// the pixels drawn are the same, and no sum overflows or walks billions of
// pixels that are never seen.
constexpr qint64 kMargin = 16;

// With a 100-pixel surface, -5000000000 becomes -16 and 250 becomes 116; values in -16..116 pass
// unchanged, so the result fits an int.
int Near(qint64 v, int size)
{
    return static_cast<int>(std::clamp<qint64>(v, -kMargin, size + kMargin));
}

// The normalised rectangle (l, t)-(r, b) moved by (dx, dy).
Box Place(const Surface &s, qint64 l, qint64 t, qint64 r, qint64 b, qint64 dx = 0, qint64 dy = 0)
{
    // Swapping before the shift makes (10, 0)-(2, 5) the same box as (2, 0)-(10, 5).
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return {Near(l + dx, s.width()), Near(t + dy, s.height()), Near(r + dx, s.width()), Near(b + dy, s.height())};
}

// Fills [l, r) x [t, b), clipped to the surface.
void Fill(Surface &s, int l, int t, int r, int b, QRgb px)
{
    QImage &img = s.image();
    // Clipping can leave r below l for a box off the side of the surface; std::max(l, r) then
    // fills an empty range.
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
        // A one-pixel-high box paints its row once; the column loop skips the top and bottom rows
        // already done, and a one-pixel-wide box paints its column once.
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
    // The white ring covers the fill's outer pixels, leaving only the 3 x 3 centre in the fill
    // colour.
    Fill(s, l, t, l + 5, t + 5, fill);
    Frame(s, l, t, l + 5, t + 5, RgbFromColor(kWhite));
}

} // namespace

void DrawRect(Surface &surface, int l, int t, int r, int b, qint32 color, bool fill)
{
    if (surface.isNull())
        return;
    const Box x = Place(surface, l, t, r, b);
    if (fill)
        Fill(surface, x.l, x.t, x.r, x.b, RgbFromColor(color));
    else
        Frame(surface, x.l, x.t, x.r, x.b, RgbFromColor(color));
}

void DrawHatchedFrame(Surface &surface, int l, int t, int r, int b, qint32 color, QPoint desk)
{
    if (surface.isNull())
        return;
    const Box x = Place(surface, l, t, r, b, -qint64(desk.x()), -qint64(desk.y()));
    const QRgb fore = RgbFromColor(color);
    const QRgb back = RgbFromColor(kWhite);
    Ring(x.l, x.t, x.r, x.b, [&](int px, int py) {
        // Tested on shifted coordinates: (8, 0) gives x - y = 8 and 8 & 7 = 0, so it is hatched;
        // (3, 4) gives x + y = 7, hatched; (1, 0) is white.
        const bool hatched = ((px - py) & 7) == 0 || ((px + py) & 7) == 7;
        Pixel(surface, px, py, hatched ? fore : back);
    });
}

void DrawDoubleFrame(Surface &surface, int l, int t, int r, int b, QPoint desk)
{
    if (surface.isNull())
        return;
    const Box x = Place(surface, l, t, r, b, -qint64(desk.x()), -qint64(desk.y()));
    Frame(surface, x.l, x.t, x.r, x.b, RgbFromColor(kBlack));
    // A box two pixels wide or high has an empty inner box, so it stays all black.
    Frame(surface, x.l + 1, x.t + 1, x.r - 1, x.b - 1, RgbFromColor(kWhite));
}

void DrawCrossMarker(Surface &surface, int x, int y, QPoint desk)
{
    if (surface.isNull())
        return;
    // Clamped like box edges: a far-off centre lands far enough outside that none of its arms
    // reach the surface.
    const int cx = Near(qint64(x) - desk.x(), surface.width());
    const int cy = Near(qint64(y) - desk.y(), surface.height());
    const QRgb black = RgbFromColor(kBlack), white = RgbFromColor(kWhite);
    // Line excludes its end, so cx + 5 gives a black row over cx - 4..cx + 4.
    Line(surface, cx - 4, cy, cx + 5, cy, black);
    Line(surface, cx, cy - 4, cx, cy + 5, black);
    // White is drawn last and overwrites the black at (cx + 1, cy) and (cx, cy + 1).
    Line(surface, cx - 3, cy + 1, cx + 6, cy + 1, white);
    Line(surface, cx + 1, cy - 3, cx + 1, cy + 6, white);
}

void DrawCornerMarks(Surface &surface, int l, int t, int r, int b)
{
    if (surface.isNull())
        return;
    const Box x = Place(surface, l, t, r, b);
    const QRgb black = RgbFromColor(kBlack), white = RgbFromColor(kWhite);
    // Each corner gets a tick each way over its corner pixel and two pixels either side; x.r - 1
    // and x.b - 1 are the right and bottom corner pixels.
    Line(surface, x.l - 2, x.t, x.l + 3, x.t, black);
    Line(surface, x.l, x.t - 2, x.l, x.t + 3, black);
    Line(surface, x.r - 3, x.t, x.r + 2, x.t, black);
    Line(surface, x.r - 1, x.t - 2, x.r - 1, x.t + 3, black);
    Line(surface, x.l - 2, x.b - 1, x.l + 3, x.b - 1, black);
    Line(surface, x.l, x.b - 3, x.l, x.b + 2, black);
    Line(surface, x.r - 3, x.b - 1, x.r + 2, x.b - 1, black);
    Line(surface, x.r - 1, x.b - 3, x.r - 1, x.b + 2, black);
    Pixel(surface, x.l, x.t, white);
    Pixel(surface, x.r - 1, x.t, white);
    Pixel(surface, x.l, x.b - 1, white);
    Pixel(surface, x.r - 1, x.b - 1, white);
}

void DrawSelectionHandles(const clsObjInfo &object, Surface &surface, QPoint desk)
{
    if (surface.isNull())
        return;
    const Box x = Place(surface, object.lLeft, object.lTop, object.lRight, object.lBottom, -qint64(desk.x()),
                        -qint64(desk.y()));
    DrawHatchedFrame(surface, x.l, x.t, x.r, x.b, kSelectionGrey);
    const QRgb fill = RgbFromColor(object.bProportion ? kRed : kBlack);
    // Handles are centred on the corner pixels: the top-left one spans x.l - 2..x.l + 2, and x.r -
    // 3 centres the right ones on x.r - 1.
    Handle(surface, x.l - 2, x.t - 2, fill);
    Handle(surface, x.r - 3, x.t - 2, fill);
    Handle(surface, x.l - 2, x.b - 3, fill);
    Handle(surface, x.r - 3, x.b - 3, fill);
}

void DrawShadowRect(Surface &surface, const clsShadow &shadow, int l, int t, int r, int b)
{
    if (surface.isNull())
        return;
    const QPoint d = ShadowOffset(shadow.iShadowWidth, shadow.iShadowGrade);
    // The box moves by the offset ShadowOffset derives from width and grade; no desk is subtracted
    // here.
    const Box x = Place(surface, l, t, r, b, d.x(), d.y());
    Fill(surface, x.l, x.t, x.r, x.b, RgbFromColor(shadow.lShadowColor));
}

} // namespace qob
