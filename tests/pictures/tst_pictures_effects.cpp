// The picture effects engine: every effect pixel by pixel, the list format,
// regions and the faults that must leave a picture alone.
//
// Two kinds of expected values: small fixtures worked out by hand, and a
// reference model below that walks each effect literally as described
// (plain loops in the stated order, real arithmetic in double, the stated
// single-precision values as float, rounding with nearbyint), independent of
// the engine's integer shortcuts and loop orders.
#include "TestSupport.h"
#include "model/Surface.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PicEffectRandom.h"
#include "pictures/modPicEffect.h"
#include "services/Language.h"

#include <QtTest>
#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace qob;

namespace {

// ---------------------------------------------------------------------------
// Fixtures

// A w x h ARGB32 image of pseudo-random bytes (fourth byte included, so that
// its preservation is visible). Channel c of a pixel is byte c in memory.
QImage NoiseImage(int w, int h, quint32 seed)
{
    // Fills every byte, the fourth included, from a linear congruential sequence; bits 23 to 30 of
    // each state become the byte, so the same seed always gives the same picture.
    QImage img(w, h, QImage::Format_ARGB32);
    quint32 s = seed;
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int i = 0; i < w * 4; ++i) {
            s = s * 1103515245u + 12345u;
            row[i] = static_cast<uchar>(s >> 23);
        }
    }
    return img;
}

// A smooth picture: gentle gradients, as in photographs.
QImage SmoothImage(int w, int h)
{
    // Each channel changes by small steps from pixel to pixel. The casts wrap values above 255
    // modulo 256, so the gradients restart instead of saturating, and the fourth byte varies too,
    // so its preservation is checked.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = static_cast<uchar>(40 + 17 * x + 3 * y);
            row[x * 4 + 1] = static_cast<uchar>(200 - 9 * y + x);
            row[x * 4 + 2] = static_cast<uchar>(128 + ((x * y) % 7) * 11);
            row[x * 4 + 3] = static_cast<uchar>(x * 31 + y);
        }
    }
    return img;
}

// An RGB32 image filled with one colour.
QImage Filled(int w, int h, QRgb colour)
{
    // Used for single-colour fixtures whose expected pixels are worked out by hand.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// An RGB32 image from rows of grey values (all three channels equal).
QImage Grey(const std::vector<std::vector<int>> &rows)
{
    // The width comes from the first row, so there must be at least one row, and each row must be
    // at least as long as the first.
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int v = rows[size_t(y)][size_t(x)];
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}

// Reads only blue; the tests that use it start from grey fixtures and apply effects that treat the
// three channels alike, so all three carry the same value.
int GreyAt(const QImage &img, int x, int y)
{
    return qBlue(img.pixel(x, y));
}

// Takes the image by value, so the caller's fixture stays as it was; the rectangle is the whole
// picture.
QImage Apply(QImage img, const QString &effects)
{
    ApplyEffectsList(img, effects, 0, 0, img.width(), img.height());
    return img;
}

// Compares width * 4 bytes per row, which skips any padding at the end of a scan line but includes
// the fourth byte; it is meant for four-byte-per-pixel formats.
bool SameBytes(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Reference model

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v)); // default mode: halves to even
}

// Limits to 0 to 255; taking long long lets wide intermediate values be limited before they are
// narrowed to int.
int Clamp(long long v)
{
    return int(std::clamp<long long>(v, 0, 255));
}

// Holds the channel values as ints, so intermediate results below 0 or above 255 survive until an
// effect clamps them.
struct Ref {
    int w = 0, h = 0;
    std::vector<int> v; // 4 values per pixel, channel c at index c

    explicit Ref(const QImage &img) : w(img.width()), h(img.height()), v(size_t(w * h * 4))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    P(x, y, c) = img.constScanLine(y)[x * 4 + c];
    }
    // Has no bounds check: callers keep x and y inside the picture.
    int &P(int x, int y, int c) { return v[size_t((y * w + x) * 4 + c)]; }
    // Writes all four channels back; the values are cast to uchar, so each effect must leave them
    // in 0 to 255.
    QImage ToImage(QImage::Format format) const
    {
        QImage img(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    img.scanLine(y)[x * 4 + c] = static_cast<uchar>(v[size_t((y * w + x) * 4 + c)]);
        return img;
    }
};

// x0 and y0 are inclusive and x1 and y1 exclusive, as Full shows by walking to x1 - 1.
struct Area {
    int x0, y0, x1, y1;
};

enum class Order { ColumnsFirst, RowsFirst };

// Visits x in [xa, xb], y in [ya, yb] in the given order.
void Walk(Order order, int xa, int xb, int ya, int yb, const std::function<void(int, int)> &f)
{
    // Bounds are inclusive; if a start exceeds its end, nothing is visited.
    if (order == Order::ColumnsFirst) {
        for (int x = xa; x <= xb; ++x)
            for (int y = ya; y <= yb; ++y)
                f(x, y);
    } else {
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x)
                f(x, y);
    }
}

// Leaves out a one-pixel border on every side, so each visited pixel's 3 x 3 neighbourhood lies
// inside the area; an area under three pixels wide or high visits nothing.
void Inner(const Area &a, Order o, const std::function<void(int, int)> &f)
{
    Walk(o, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, f);
}

void Full(const Area &a, const std::function<void(int, int)> &f)
{
    Walk(Order::ColumnsFirst, a.x0, a.x1 - 1, a.y0, a.y1 - 1, f);
}

int Sum3x3(Ref &r, int x, int y, int c)
{
    int n = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            n += r.P(x + i, y + j, c);
    return n;
}

// Channel of a colour parameter 0x00BBGGRR: channel 0 blue, 1 green, 2 red.
int Comp(quint32 colour, int c)
{
    // For 0x123456 this gives red 0x56, green 0x34 and blue 0x12.
    const int red = int(colour % 256), green = int((colour / 256) % 256),
              blue = int((colour & 0xFF0000) / 65536);
    return c == 0 ? blue : (c == 1 ? green : red);
}

// The byte indices of the channels, matching Comp's channel numbers.
enum { B = 0, G = 1, R = 2 };

// Applies one effect (name and already converted parameters) to r.
void RefEffect(Ref &r, const Area &a, const QString &name, double p, quint32 c1, quint32 c2,
               PicEffectRandom &rnd)
{
    // Copied before any write. Effects that read s see the original pixels; effects that read r
    // see the values already written for neighbours visited earlier in the same walk, so for them
    // the walk order decides the result.
    Ref s = r; // the snapshot, for the effects that read it
    // Each new value is the mean of the pixel and the average of itself, its lower neighbour and
    // its right neighbour; a columns-first walk reaches both neighbours later, so they still hold
    // their old values.
    if (name == "Antialiasing") {
        Inner(a, Order::ColumnsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                r.P(x, y, c) = Round((r.P(x, y, c) + (r.P(x, y, c) + r.P(x, y + 1, c) + r.P(x + 1, y, c)) / 3.0) / 2.0);
        });
    } else if (name == "Soften" || name == "Blur" || name == "Sharpen" || name == "SharpenMore") {
        Inner(a, Order::ColumnsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                // N sums the 3 x 3 block with the centre and M the eight neighbours alone. On a
                // flat area M = 8P, so Sharpen gives (26P - 16P) / 10 = P and SharpenMore (24P -
                // 16P) / 8 = P; integer division truncates toward zero before clamping.
                const int P = r.P(x, y, c), N = Sum3x3(r, x, y, c), M = N - P;
                int out;
                if (name == "Soften")
                    out = Round((P + N / 9.0) / 2.0);
                else if (name == "Blur")
                    out = Round(N / 9.0);
                else if (name == "Sharpen")
                    out = Clamp((26 * P - 2 * M) / 10);
                else
                    out = Clamp((24 * P - 2 * M) / 8);
                r.P(x, y, c) = out;
            }
        });
    } else if (name == "FlipH") {
        // The last column swapped is round((x0 + x1) / 2 - 1). For 0 to 11 that is round(4.5) = 4,
        // so columns 0 to 4 trade places with 10 to 6 and column 5 stays; on the one-pixel area 3
        // to 4, round(2.5) = 2 is below 3 and nothing moves. Only channels 0 to 2 are swapped.
        for (int x = a.x0; x <= Round((a.x0 + a.x1) / 2.0 - 1); ++x)
            for (int y = a.y0; y < a.y1; ++y)
                for (int c = 0; c < 3; ++c)
                    std::swap(r.P(x, y, c), r.P(a.x1 - 1 - (x - a.x0), y, c));
    } else if (name == "FlipV") {
        // The same as FlipH, with rows in place of columns.
        for (int y = a.y0; y <= Round((a.y0 + a.y1) / 2.0 - 1); ++y)
            for (int x = a.x0; x < a.x1; ++x)
                for (int c = 0; c < 3; ++c)
                    std::swap(r.P(x, y, c), r.P(x, a.y1 - 1 - (y - a.y0), c));
    } else if (name == "Brighten/Darken") {
        // The factor is held in single precision; a table then maps each channel value. p = -100
        // gives f = 0, all black, and p = 100 doubles each value before clamping.
        const float f = float((p + 100) / 100.0);
        int T[256];
        for (int v = 0; v < 256; ++v)
            T[v] = Clamp(Round(v * double(f)));
        Full(a, [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                r.P(x, y, c) = T[r.P(x, y, c)];
        });
    } else if (name == "Contrast") {
        // f = sign(p) * 10 - p / 10: 50 gives 5 and -50 gives -5, while 100, 0 and -100 all give
        // 0, which leaves the picture unchanged.
        const float f = float((p > 0 ? 1 : (p < 0 ? -1 : 0)) * 10 - p / 100 * 10);
        if (f == 0)
            return;
        Full(a, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                double P = r.P(x, y, c);
                // The two tests are not exclusive: a value pushed from below 128 up to 128 or more
                // takes the second step too, as the -50 case in the contrast slot shows for 127.
                if (P < 128)
                    P = std::max(0.0, P - std::floor(P / f));
                if (P >= 128)
                    P = std::min(255.0, P + std::floor(P / f));
                // P is whole after floor, so the cast only narrows.
                r.P(x, y, c) = Clamp(static_cast<long long>(P));
            }
        });
    } else if (name == "Grayed") {
        Full(a, [&](int x, int y) {
            // Weights 0.3, 0.59 and 0.11 for red, green and blue; the sum is rounded halves to
            // even, then capped.
            const int g = std::min(255, Round(0.3 * r.P(x, y, R) + 0.59 * r.P(x, y, G) + 0.11 * r.P(x, y, B)));
            r.P(x, y, R) = r.P(x, y, G) = r.P(x, y, B) = g;
        });
    } else if (name.startsWith("Negative")) {
        // only is the byte index to invert: Negative Blue inverts byte 0, Negative Red byte 1 and
        // Negative Green byte 2, as negativeChannels pins down; plain Negative inverts all three.
        const int only = name == "Negative Blue" ? 0 : name == "Negative Red" ? 1 : name == "Negative Green" ? 2 : -1;
        Full(a, [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                if (only < 0 || only == c)
                    r.P(x, y, c) = 255 - r.P(x, y, c);
        });
    } else if (name.endsWith("C.Slide")) {
        const bool horiz = name.startsWith("Left") || name.startsWith("Right");
        // The band holds round(extent / (100 / p)) lines, so 4 columns at 50 give 2. A p of 0
        // makes the divisor infinite and the band empty, and a negative p gives a negative count,
        // so no lines.
        const int hh = Round((horiz ? a.x1 - a.x0 : a.y1 - a.y0) / (100.0 / p));
        // The first line takes the colour fully; each later line's weight drops by 1 / hh and is
        // stored in single precision after every step, so rounding follows float accumulation.
        float wt = 1;
        for (int i = 0; i < hh; ++i) {
            const auto blend = [&](int x, int y) {
                for (int c = 0; c < 3; ++c)
                    r.P(x, y, c) = Round(r.P(x, y, c) * (1 - double(wt)) + Comp(c1, c) * double(wt));
            };
            if (name.startsWith("Left"))
                for (int y = a.y0; y < a.y1; ++y)
                    blend(a.x0 + i, y);
            else if (name.startsWith("Right"))
                for (int y = a.y0; y < a.y1; ++y)
                    blend(a.x1 - 1 - i, y);
            else if (name.startsWith("Top"))
                for (int x = a.x0; x < a.x1; ++x)
                    blend(x, a.y0 + i);
            else
                for (int x = a.x0; x < a.x1; ++x)
                    blend(x, a.y1 - 1 - i);
            wt = float(wt - 1.0 / hh);
        }
    } else if (name == "Contour") {
        // Reads only the snapshot: 8 times the centre, less its eight neighbours, plus the colour
        // component. On a flat area that is exactly the colour component.
        Inner(a, Order::RowsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                r.P(x, y, c) = Clamp(8 * s.P(x, y, c) + Comp(c1, c) - (Sum3x3(s, x, y, c) - s.P(x, y, c)));
        });
    } else if (name == "Emboss" || name == "Engrave") {
        const Order o = name == "Emboss" ? Order::ColumnsFirst : Order::RowsFirst;
        // Each pixel is compared with its lower-right neighbour, so the walk stops one short of
        // the right and bottom edges; that neighbour is visited later in either order and still
        // holds its original value. Emboss takes |P + c - Q| and Engrave |Q + c - P|, both capped
        // at 255.
        Walk(o, a.x0, a.x1 - 2, a.y0, a.y1 - 2, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                const int d = name == "Emboss" ? r.P(x, y, c) + Comp(c1, c) - r.P(x + 1, y + 1, c)
                                               : r.P(x + 1, y + 1, c) + Comp(c1, c) - r.P(x, y, c);
                r.P(x, y, c) = std::min(255, std::abs(d));
            }
        });
    } else if (name == "Relief") {
        // Works from the snapshot: the upper-left side weighs positive and the lower-right
        // negative. (centre + d) / 2 truncates toward zero, so -3 / 2 is -1, as reliefTruncates
        // shows.
        Inner(a, Order::RowsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                const int d = 2 * s.P(x - 1, y - 1, c) + s.P(x - 1, y, c) + s.P(x, y - 1, c) - s.P(x, y + 1, c)
                              - s.P(x + 1, y, c) - 2 * s.P(x + 1, y + 1, c);
                r.P(x, y, c) = Clamp((s.P(x, y, c) + d) / 2 + 50);
            }
        });
    } else if (name == "Edge Enhance") {
        // k = round(35 - 0.35 p): 90 gives round(3.5) = 4 and 100 gives 0. A flat area stays flat,
        // since (k + 9) P - 8P = (k + 1) P. This effect reads r in place, rows first.
        const int k = Round(35 - p / 100 * 35);
        Inner(a, Order::RowsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                const int M = Sum3x3(r, x, y, c) - r.P(x, y, c);
                r.P(x, y, c) = Clamp(((k + 9) * r.P(x, y, c) - M) / (k + 1));
            }
        });
    } else if (name == "Aqua") {
        // Four 3 x 3 windows each have the pixel as one corner, in the order upper-left,
        // upper-right, lower-left, lower-right. The pixel takes the truncated mean of the window
        // whose summed absolute deviation is smallest, and the earlier window wins a tie. The
        // windows reach two pixels out, so a two-pixel border stays, and each channel chooses
        // separately.
        Walk(Order::RowsFirst, a.x0 + 2, a.x1 - 3, a.y0 + 2, a.y1 - 3, [&](int x, int y) {
            const int lefts[4] = {x - 2, x, x - 2, x}, tops[4] = {y - 2, y - 2, y, y};
            for (int c = 0; c < 3; ++c) {
                int best = 99999, value = 0;
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i)
                            sum += s.P(lefts[k] + i, tops[k] + j, c);
                    const int m = sum / 9;
                    int D = 0;
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i)
                            D += std::abs(s.P(lefts[k] + i, tops[k] + j, c) - m);
                    if (D < best) {
                        best = D;
                        value = m;
                    }
                }
                r.P(x, y, c) = value;
            }
        });
    } else if (name == "Blow") {
        // k = p / 50 in single precision; each channel becomes P xor round(P / k), made
        // non-negative and clamped. 20 gives k = 0.4f, whose effect on halves
        // singlePrecisionFactors shows.
        const float k = float(p / 100 * 2);
        Full(a, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                const int P = r.P(x, y, c);
                r.P(x, y, c) = Clamp(std::abs(P ^ Round(P / double(k))));
            }
        });
    } else if (name == "Change Color") {
        Full(a, [&](int x, int y) {
            // Only an exact match on all three channels is replaced; 254 instead of 255 in one
            // channel leaves the pixel alone.
            if (r.P(x, y, R) == Comp(c1, R) && r.P(x, y, G) == Comp(c1, G) && r.P(x, y, B) == Comp(c1, B))
                for (int c = 0; c < 3; ++c)
                    r.P(x, y, c) = Comp(c2, c);
        });
    } else if (name == "Charcoal") {
        Full(a, [&](int x, int y) {
            // The three products use the original channels held in locals; red is written last, as
            // the rounded mean of the three new values.
            const int Rv = r.P(x, y, R), Gv = r.P(x, y, G), Bv = r.P(x, y, B);
            const int rr = std::min(255, Round(std::abs(Rv * (2 * Gv + Rv - Bv)) / 256.0));
            const int gg = std::min(255, Round(std::abs(Rv * (2 * Bv + Rv - Gv)) / 256.0));
            const int bb = std::min(255, Round(std::abs(Gv * (2 * Bv + Rv - Gv)) / 256.0));
            r.P(x, y, G) = gg;
            r.P(x, y, B) = bb;
            r.P(x, y, R) = Round((rr + gg + bb) / 3.0);
        });
    } else if (name == "Diffuse") {
        // L = round(12 p / 100) and hh = round(L / 2): 50 gives L = 6 and hh = 3, so offsets run
        // from -3 to 3. Each pixel takes two draws, x before y, and each offset falls back to 0 on
        // its own when it would leave the area. Reading r in place, a pixel can copy one that has
        // already moved.
        const int L = Round(p * 12 / 100), hh = Round(L / 2.0);
        Full(a, [&](int x, int y) {
            int dx = Round(double(rnd.Next()) * L - hh);
            int dy = Round(double(rnd.Next()) * L - hh);
            if (x + dx < a.x0 || x + dx > a.x1 - 1)
                dx = 0;
            if (y + dy < a.y0 || y + dy > a.y1 - 1)
                dy = 0;
            for (int c = 0; c < 3; ++c)
                r.P(x, y, c) = r.P(x + dx, y + dy, c);
        });
    } else if (name == "Dilate") {
        // Takes the maximum over the 3 x 3 block from the snapshot, so values written earlier do
        // not spread further.
        Inner(a, Order::RowsFirst, [&](int x, int y) {
            for (int c = 0; c < 3; ++c) {
                int m = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i)
                        m = std::max(m, s.P(x + i, y + j, c));
                r.P(x, y, c) = m;
            }
        });
    } else if (name == "Erode") {
        // t = 8 * round(p / 10), so 20 gives 16, and every channel is XORed with it.
        const int t = 8 * Round(p / 100 * 10);
        Full(a, [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                r.P(x, y, c) ^= t;
        });
    } else if (name == "Noise") {
        Full(a, [&](int x, int y) {
            // Red draws first, then green, then blue; the offset (2p + 1) * rnd - p runs from -p
            // up to, but not including, p + 1.
            for (int c : {R, G, B})
                r.P(x, y, c) = Clamp(Round(r.P(x, y, c) + (2 * p + 1) * double(rnd.Next()) - p));
        });
    } else if (name == "Flame") {
        Full(a, [&](int x, int y) {
            // The mean is taken before any change. Pixels whose blue is at least their red are
            // left as they are, and green never changes.
            const int av = Round((r.P(x, y, R) + r.P(x, y, G) + r.P(x, y, B)) / 3.0);
            if (r.P(x, y, B) >= r.P(x, y, R))
                return;
            r.P(x, y, R) = std::min(255, av + r.P(x, y, R));
            r.P(x, y, B) = std::min(255, std::abs(r.P(x, y, B) - av));
        });
    } else if (name == "Freeze") {
        // k = p / 10 in single precision; 25 gives 2.5.
        const float k = float(p / 100 * 10);
        Full(a, [&](int x, int y) {
            const int Rv = r.P(x, y, R), Gv = r.P(x, y, G), Bv = r.P(x, y, B);
            r.P(x, y, R) = std::min(255, Round(std::abs((Rv - Gv - Bv) * double(k))));
            r.P(x, y, G) = std::min(255, Round(std::abs((Gv - Bv - Rv) * double(k))));
            r.P(x, y, B) = std::min(255, Round(std::abs((Bv - Rv - Gv) * double(k))));
        });
    } else if (name == "Pixelize") {
        // ps truncates p. Blocks start on columns where (x - 1) % ps is 0, that is on columns 1, 1
        // + ps and so on, and rows are grouped the same way from row 1. Row 0 joins rows 1 to ps
        // because (0 - 1) / ps truncates to 0. A block is cut at the area's right and bottom edges
        // but may start above its top.
        const int ps = int(p);
        int avg[3] = {0, 0, 0};
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                if ((x - 1) % ps == 0) {
                    const int t = ps * ((y - 1) / ps);
                    long long sum[3] = {0, 0, 0}, n = 0;
                    for (int yy = t + 1; yy <= t + ps && yy <= a.y1 - 1; ++yy)
                        for (int xx = x; xx <= x + ps - 1 && xx <= a.x1 - 1; ++xx) {
                            for (int c = 0; c < 3; ++c)
                                sum[c] += s.P(xx, yy, c);
                            ++n;
                        }
                    for (int c = 0; c < 3; ++c)
                        avg[c] = n ? int(sum[c] / n) : 0;
                }
                // Columns between block starts repeat the last averages taken, even across rows,
                // so column 0 takes the previous row's last block and is black on the first row.
                for (int c = 0; c < 3; ++c)
                    r.P(x, y, c) = avg[c];
            }
    } else if (name == "PurpleRain") {
        Full(a, [&](int x, int y) {
            // The three steps are sequential: blue is averaged with the red just written, whereas
            // Spooky below uses red unchanged for both of its steps.
            r.P(x, y, R) = Round((r.P(x, y, G) + r.P(x, y, R)) / 2.0);
            r.P(x, y, G) = Round((r.P(x, y, B) + r.P(x, y, G)) / 2.0);
            r.P(x, y, B) = Round((r.P(x, y, R) + r.P(x, y, B)) / 2.0);
        });
    } else if (name == "Spooky") {
        Full(a, [&](int x, int y) {
            r.P(x, y, G) = Round((r.P(x, y, R) + r.P(x, y, G)) / 2.0);
            r.P(x, y, B) = Round((r.P(x, y, R) + r.P(x, y, B)) / 2.0);
        });
    } else {
        // QFAIL returns only from this helper; the test is marked failed and the caller goes on to
        // compare.
        QFAIL(qPrintable("reference model lacks " + name));
    }
}

// All areas lie inside the 11 x 9 fixtures; the last is too small for any 3 x 3 neighbourhood, so
// those effects must change nothing there.
const Area kAreas[] = {
    {0, 0, 11, 9},  // the whole fixture
    {2, 1, 9, 8},   // an inner rectangle (a preview's drawn area)
    {3, 0, 4, 9},   // one pixel wide
    {1, 2, 11, 4},  // two rows high
    {4, 3, 9, 8},   // exactly 5 x 5
    {0, 0, 2, 2},
};

} // namespace

class TestPictureEffects : public QObject {
    Q_OBJECT

private slots:
    // Round relies on nearbyint in the default mode, which rounds halves to even; every expected
    // value in the suite depends on that mode.
    void initTestCase() { QCOMPARE(std::fegetround(), FE_TONEAREST); }

    void matchesReference_data();
    void matchesReference();

    void largerPicturesMatchReference();
    void inPlaceAcrossStrips();
    void snapshotAcrossSizes();
    void inPlaceReadsNewNeighbours();
    void listFormat_data();
    void listFormat();
    void chainedEqualsSequential();
    void neighbourhoodEffectsNeedRoom();
    void brightenDarken();
    void contrast();
    void negativeChannels();
    void slides();
    void topSlideOnHundredRows();
    void pixelizeBlocks();
    void changeColorExact();
    void aquaTiesAndSmallPictures();
    void halvesToEven();
    void singlePrecisionFactors();
    void reliefTruncates();
    void randomSequence();
    void noiseAndDiffuseFollowGenerator();
    void randomEffectsOnTwoThreads();
    void faultsLeavePictureAlone_data();
    void faultsLeavePictureAlone();
    void rectangleIsClipped();
    void otherFormatsAreConverted();
    void malformedListsNeverCrash();
    void pictureObjects();
};

// ---------------------------------------------------------------------------

void TestPictureEffects::matchesReference_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("p");
    QTest::addColumn<uint>("c1");
    QTest::addColumn<uint>("c2");
    // Each row pairs a list entry with the name and converted values the reference takes; c1 and
    // c2 are 0x00BBGGRR.
    const auto row = [](const char *entry, const char *name, double p = 0, uint c1 = 0, uint c2 = 0) {
        QTest::newRow(entry) << QString::fromLatin1(entry) << QString::fromLatin1(name) << p << c1 << c2;
    };
    // Effects without a parameter; the reference gets 0 for p and for both colours.
    for (const char *plain : {"Antialiasing", "Soften", "Blur", "Sharpen", "SharpenMore", "FlipH", "FlipV",
                              "Grayed", "Negative", "Negative Blue", "Negative Red", "Negative Green",
                              "Relief", "Aqua", "Charcoal", "Dilate", "Flame", "PurpleRain", "Spooky"})
        row(plain, plain);
    row("Brighten/Darken(20)", "Brighten/Darken", 20);
    row("Brighten/Darken(-37)", "Brighten/Darken", -37);
    row("Brighten/Darken(15)", "Brighten/Darken", 15);
    row("Contrast(50)", "Contrast", 50);
    row("Contrast(-50)", "Contrast", -50);
    row("Contrast(7)", "Contrast", 7);
    // Contrast(-83) gives f = -10 + 8.3 = -1.7 and Contrast(96) gives f = 10 - 9.6 = 0.4; these
    // small divisors push many values to the limits.
    row("Contrast(-83)", "Contrast", -83);
    row("Contrast(96)", "Contrast", 96);
    row("Left C.Slide(50)(FFFFFF)", "Left C.Slide", 50, 0xFFFFFF);
    row("Right C.Slide(100)(CCCC00)", "Right C.Slide", 100, 0xCCCC00);
    row("Top C.Slide(33)(FF)", "Top C.Slide", 33, 0xFF);
    row("Bottom C.Slide(75)(123456)", "Bottom C.Slide", 75, 0x123456);
    row("Contour(C0C0C0)", "Contour", 0, 0xC0C0C0);
    row("Contour(0)", "Contour", 0, 0);
    row("Emboss(C0C0C0)", "Emboss", 0, 0xC0C0C0);
    // 0x80FF is red 0xFF, green 0x80 and blue 0.
    row("Emboss(80FF)", "Emboss", 0, 0x80FF);
    row("Engrave(C0C0C0)", "Engrave", 0, 0xC0C0C0);
    row("Edge Enhance(90)", "Edge Enhance", 90);
    row("Edge Enhance(0)", "Edge Enhance", 0);
    row("Edge Enhance(100)", "Edge Enhance", 100);
    row("Blow(20)", "Blow", 20);
    row("Blow(-35)", "Blow", -35);
    row("Blow(100)", "Blow", 100);
    row("Change Color(FFFFFF)(FF)", "Change Color", 0, 0xFFFFFF, 0xFF);
    row("Diffuse(50)", "Diffuse", 50);
    row("Diffuse(100)", "Diffuse", 100);
    row("Erode(20)", "Erode", 20);
    row("Erode(100)", "Erode", 100);
    row("Noise(20)", "Noise", 20);
    row("Noise(0)", "Noise", 0);
    row("Freeze(20)", "Freeze", 20);
    row("Freeze(33)", "Freeze", 33);
    row("Pixelize(2)", "Pixelize", 2);
    row("Pixelize(3)", "Pixelize", 3);
    row("Pixelize(1)", "Pixelize", 1);
    // A block larger than the fixture, so every block is cut at the area's edges.
    row("Pixelize(100)", "Pixelize", 100);
    row("Pixelize(-2)", "Pixelize", -2);
}

// For each fixture and area the engine's result must equal the reference's byte for byte; pixels
// outside the area must keep their colour, and the fourth byte must never change.
void TestPictureEffects::matchesReference()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(double, p);
    QFETCH(uint, c1);
    QFETCH(uint, c2);

    // Two noise seeds and one smooth picture, each run against every area.
    const QImage fixtures[] = {NoiseImage(11, 9, 7), NoiseImage(11, 9, 99), SmoothImage(11, 9)};
    for (const QImage &fixture : fixtures) {
        for (const Area &a : kAreas) {
            QImage actual = fixture;
            // The engine draws from the shared generator and the reference from a fresh one, so
            // the shared one must restart for both to see the same numbers.
            EffectsRandom().Restart();
            // A trailing comma, the form in which stored lists end.
            ApplyEffectsList(actual, entry + ",", a.x0, a.y0, a.x1, a.y1);

            Ref ref(fixture);
            PicEffectRandom rnd;
            RefEffect(ref, a, name, p, c1, c2, rnd);
            const QImage expected = ref.ToImage(fixture.format());

            // The byte comparison is cheap; only on a mismatch are the pixels searched for the
            // first difference to report.
            if (!SameBytes(actual, expected)) {
                for (int y = 0; y < fixture.height(); ++y)
                    for (int x = 0; x < fixture.width(); ++x)
                        if (actual.pixel(x, y) != expected.pixel(x, y))
                            QFAIL(qPrintable(QStringLiteral("area (%1,%2,%3,%4): first difference at (%5,%6): "
                                                            "%7 instead of %8")
                                                 .arg(a.x0).arg(a.y0).arg(a.x1).arg(a.y1).arg(x).arg(y)
                                                 .arg(actual.pixel(x, y), 8, 16)
                                                 .arg(expected.pixel(x, y), 8, 16)));
            }
            // Nothing outside the rectangle changes, and no fourth byte.
            for (int y = 0; y < fixture.height(); ++y)
                for (int x = 0; x < fixture.width(); ++x) {
                    // The fourth byte is checked everywhere, inside the rectangle too.
                    QCOMPARE(actual.constScanLine(y)[x * 4 + 3], fixture.constScanLine(y)[x * 4 + 3]);
                    if (x < a.x0 || x >= a.x1 || y < a.y0 || y >= a.y1)
                        QCOMPARE(actual.pixel(x, y), fixture.pixel(x, y));
                }
        }
    }
}

void TestPictureEffects::largerPicturesMatchReference()
{
    // The engine walks big pictures in bands and strips, row by row where the
    // stated order allows; sizes around and across the band widths, and
    // rectangles anywhere in the picture, must still give the reference's
    // pixels exactly.
    struct Case {
        const char *entry;
        const char *name;
        double p;
        uint c1, c2;
    };
    const Case cases[] = {
        {"Antialiasing", "Antialiasing", 0, 0, 0},      {"Soften", "Soften", 0, 0, 0},
        {"Blur", "Blur", 0, 0, 0},                      {"Sharpen", "Sharpen", 0, 0, 0},
        {"SharpenMore", "SharpenMore", 0, 0, 0},        {"Edge Enhance(90)", "Edge Enhance", 90, 0, 0},
        {"Edge Enhance(0)", "Edge Enhance", 0, 0, 0},   {"Edge Enhance(250)", "Edge Enhance", 250, 0, 0},
        {"Edge Enhance(-40)", "Edge Enhance", -40, 0, 0}, {"Contour(C0C0C0)", "Contour", 0, 0xC0C0C0, 0},
        // k = 119 and -120, the ends of the 16-bit path, and 120 and -140
        // beyond them.
        {"Edge Enhance(-240)", "Edge Enhance", -240, 0, 0}, {"Edge Enhance(442)", "Edge Enhance", 442, 0, 0},
        {"Edge Enhance(-243)", "Edge Enhance", -243, 0, 0}, {"Edge Enhance(500)", "Edge Enhance", 500, 0, 0},
        {"Relief", "Relief", 0, 0, 0},                  {"Dilate", "Dilate", 0, 0, 0},
        {"Aqua", "Aqua", 0, 0, 0},                      {"Emboss(80FF)", "Emboss", 0, 0x80FF, 0},
        {"Engrave(C0C0C0)", "Engrave", 0, 0xC0C0C0, 0}, {"FlipH", "FlipH", 0, 0, 0},
        {"FlipV", "FlipV", 0, 0, 0},                    {"Grayed", "Grayed", 0, 0, 0},
        {"Negative Red", "Negative Red", 0, 0, 0},      {"Erode(50)", "Erode", 50, 0, 0},
        {"Charcoal", "Charcoal", 0, 0, 0},              {"Flame", "Flame", 0, 0, 0},
        {"Freeze(33)", "Freeze", 33, 0, 0},             {"PurpleRain", "PurpleRain", 0, 0, 0},
        {"Spooky", "Spooky", 0, 0, 0},                  {"Noise(20)", "Noise", 20, 0, 0},
        {"Diffuse(50)", "Diffuse", 50, 0, 0},           {"Pixelize(3)", "Pixelize", 3, 0, 0},
        {"Pixelize(7)", "Pixelize", 7, 0, 0},           {"Pixelize(40)", "Pixelize", 40, 0, 0},
        {"Left C.Slide(60)(FF)", "Left C.Slide", 60, 0xFF, 0},
        {"Right C.Slide(100)(CCCC00)", "Right C.Slide", 100, 0xCCCC00, 0},
        {"Top C.Slide(70)(123456)", "Top C.Slide", 70, 0x123456, 0},
        {"Bottom C.Slide(40)(FFFFFF)", "Bottom C.Slide", 40, 0xFFFFFF, 0},
        {"Brighten/Darken(20)", "Brighten/Darken", 20, 0, 0}, {"Contrast(-50)", "Contrast", -50, 0, 0},
        {"Blow(35)", "Blow", 35, 0, 0},
    };
    // A fixed seed keeps the sizes and rectangles the same on every run.
    quint32 state = 2024;
    const auto next = [&state](int below) {
        state = state * 1103515245u + 12345u;
        // Returns a value from 0 to below - 1, taken from bits 8 and up of the state.
        return int((state >> 8) % quint32(below));
    };
    // Eight rounds, each with a new size.
    for (int round = 0; round < 8; ++round) {
        // Widths run from 3 to 92 and heights from 3 to 72.
        const int w = 3 + next(90), h = 3 + next(70);
        // Every third round uses a smooth picture; the others use noise seeded by the round.
        const QImage fixture = round % 3 == 2 ? SmoothImage(w, h) : NoiseImage(w, h, quint32(round + 5));
        Area area{0, 0, w, h};
        // Odd rounds pick a sub-rectangle at least one pixel each way: x1 = x0 + 1 + next(w - x0)
        // never exceeds w.
        if (round % 2) {
            area.x0 = next(w);
            area.y0 = next(h);
            area.x1 = area.x0 + 1 + next(w - area.x0);
            area.y1 = area.y0 + 1 + next(h - area.y0);
        }
        for (const Case &c : cases) {
            QImage actual = fixture;
            EffectsRandom().Restart();
            // No trailing comma here: a single entry reads the same either way.
            ApplyEffectsList(actual, QString::fromLatin1(c.entry), area.x0, area.y0, area.x1, area.y1);
            Ref ref(fixture);
            PicEffectRandom rnd;
            RefEffect(ref, area, QString::fromLatin1(c.name), c.p, c.c1, c.c2, rnd);
            QVERIFY2(SameBytes(actual, ref.ToImage(fixture.format())),
                     qPrintable(QStringLiteral("%1 on %2 x %3, area (%4,%5,%6,%7)")
                                    .arg(QLatin1String(c.entry)).arg(w).arg(h)
                                    .arg(area.x0).arg(area.y0).arg(area.x1).arg(area.y1)));
        }
    }
}

void TestPictureEffects::inPlaceAcrossStrips()
{
    // The in-place effects run in strips of many columns (rows, for Edge
    // Enhance) and move pixels four at a time where they can: pictures two
    // to three strips wide, with rectangles whose edges fall at every
    // position modulo four, must give the reference's pixels exactly.
    const char *const entries[][2] = {{"Antialiasing", "Antialiasing"}, {"Soften", "Soften"}, {"Blur", "Blur"},
                                      {"Sharpen", "Sharpen"}, {"SharpenMore", "SharpenMore"},
                                      {"Edge Enhance(90)", "Edge Enhance"}, {"Edge Enhance(500)", "Edge Enhance"}};
    // Indexed like entries: the parameter the reference takes for each entry.
    const double amounts[] = {0, 0, 0, 0, 0, 90, 500};
    // Left edges at 0 to 3, and right edges at different residues modulo four.
    const Area areas[] = {{0, 0, 150, 140}, {1, 2, 148, 137}, {2, 3, 134, 139}, {3, 1, 147, 71}};
    const QImage fixture = NoiseImage(150, 140, 77);
    for (const Area &area : areas)
        for (size_t e = 0; e < std::size(entries); ++e) {
            QImage actual = fixture;
            // None of these effects draws random numbers, so the generator is not restarted.
            ApplyEffectsList(actual, QString::fromLatin1(entries[e][0]), area.x0, area.y0, area.x1, area.y1);
            Ref ref(fixture);
            PicEffectRandom rnd;
            RefEffect(ref, area, QString::fromLatin1(entries[e][1]), amounts[e], 0, 0, rnd);
            QVERIFY2(SameBytes(actual, ref.ToImage(fixture.format())),
                     qPrintable(QStringLiteral("%1, area (%2,%3,%4,%5)")
                                    .arg(QLatin1String(entries[e][0]))
                                    .arg(area.x0).arg(area.y0).arg(area.x1).arg(area.y1)));
        }
}

void TestPictureEffects::snapshotAcrossSizes()
{
    // The snapshot memory outlives an application; bitmaps of other sizes
    // and strides after it must still see their own pixels only.
    const QSize sizes[] = {{30, 25}, {5, 5}, {13, 40}, {64, 3}, {30, 25}};
    // Each size gets its own seed, so the repeated first size gets a different picture.
    quint32 seed = 41;
    for (const QSize &size : sizes) {
        const QImage fixture = NoiseImage(size.width(), size.height(), seed++);
        // Relief, Dilate and Aqua draw no random numbers; the generator only fills the parameter.
        PicEffectRandom unused;
        for (const char *name : {"Relief", "Dilate", "Aqua"}) {
            Ref ref(fixture);
            RefEffect(ref, Area{0, 0, size.width(), size.height()}, QString::fromLatin1(name), 0, 0, 0, unused);
            QVERIFY2(SameBytes(Apply(fixture, QString::fromLatin1(name)), ref.ToImage(fixture.format())), name);
        }
    }
}

void TestPictureEffects::inPlaceReadsNewNeighbours()
{
    // Blur works in place, columns first: (2,1) sees the new (1,1).
    // (1,1): round(255 / 9) = 28; (2,1): round(28 / 9) = 3.
    QImage img = Apply(Grey({{0, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 0, 0}}), "Blur");
    QCOMPARE(GreyAt(img, 1, 1), 28);
    QCOMPARE(GreyAt(img, 2, 1), 3);

    // Columns first: (2,1) comes after (1,2), which is new by then.
    // (1,2) = round(90 / 9) = 10; (2,1) = round(10 / 9) = 1 (a rows-first
    // walk would give 0); (2,2) = round((10 + 1) / 9) = 1.
    img = Apply(Grey({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {90, 0, 0, 0}}), "Blur");
    QCOMPARE(GreyAt(img, 1, 1), 0);
    QCOMPARE(GreyAt(img, 1, 2), 10);
    QCOMPARE(GreyAt(img, 2, 1), 1);
    QCOMPARE(GreyAt(img, 2, 2), 1);
}

void TestPictureEffects::listFormat_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("changes");
    // Names are case-sensitive and must touch their bracket. Blanks around entries and empty
    // entries are skipped, and an unknown entry is passed over while later ones still run.
    QTest::newRow("name") << "Negative" << true;
    QTest::newRow("trailing comma") << "Negative," << true;
    QTest::newRow("blanks around") << "  ,  Negative  , " << true;
    QTest::newRow("lower case") << "negative" << false;
    QTest::newRow("blank before bracket") << "Brighten/Darken (50)" << false;
    QTest::newRow("unknown") << "Sepia,Unknown(3)" << false;
    QTest::newRow("empty entries") << ",,," << false;
    QTest::newRow("blank list") << "   " << false;
    QTest::newRow("unknown then known") << "Sepia,Negative" << true;
}

void TestPictureEffects::listFormat()
{
    QFETCH(QString, list);
    QFETCH(bool, changes);
    const QImage fixture = NoiseImage(6, 5, 3);
    const QImage out = Apply(fixture, list);
    // Every list that changes the picture must give exactly Negative's result, so nothing else in
    // it had any effect.
    QCOMPARE(!SameBytes(out, fixture), changes);
    if (changes)
        QVERIFY(SameBytes(out, Apply(fixture, "Negative")));
}

void TestPictureEffects::chainedEqualsSequential()
{
    const QImage fixture = NoiseImage(10, 8, 5);
    QVERIFY(SameBytes(Apply(fixture, "Blur,Blur,"), Apply(Apply(fixture, "Blur"), "Blur")));
    // The second Blur changes the picture again, which shows that both entries run.
    QVERIFY(!SameBytes(Apply(fixture, "Blur,Blur,"), Apply(fixture, "Blur")));
    // Order matters: each effect works on the previous one's result.
    const QImage a = Apply(fixture, "Grayed,Top C.Slide(50)(FF)");
    QVERIFY(SameBytes(a, Apply(Apply(fixture, "Grayed"), "Top C.Slide(50)(FF)")));
    QVERIFY(!SameBytes(a, Apply(fixture, "Top C.Slide(50)(FF),Grayed")));
}

void TestPictureEffects::neighbourhoodEffectsNeedRoom()
{
    // One column wide: the 3 x 3 walks, the Emboss walk to x1 - 2 and Aqua's two-pixel border
    // leave nothing to visit.
    const QImage fixture = NoiseImage(1, 6, 11);
    for (const char *e : {"Antialiasing", "Soften", "Blur", "Sharpen", "SharpenMore", "Contour(C0C0C0)",
                          "Emboss(C0C0C0)", "Relief", "Engrave(C0C0C0)", "Edge Enhance(90)", "Aqua", "Dilate"})
        QVERIFY2(SameBytes(Apply(fixture, e), fixture), e);
    // Grayed still works: 30 + 118 + 4.4 = 152.4 -> 152.
    const QImage img = Apply(Filled(1, 3, qRgb(100, 200, 40)), "Grayed");
    QCOMPARE(img.pixel(0, 2), qRgb(152, 152, 152));
}

void TestPictureEffects::brightenDarken()
{
    const QImage fixture = NoiseImage(7, 5, 21);
    // -100 gives a factor of 0, black; 100 gives 2, doubling each channel up to 255.
    const QImage black = Apply(fixture, "Brighten/Darken(-100)");
    const QImage doubled = Apply(fixture, "Brighten/Darken(100)");
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const QRgb in = fixture.pixel(x, y);
            QCOMPARE(black.pixel(x, y) & 0xFFFFFF, 0u);
            QCOMPARE(qRed(doubled.pixel(x, y)), std::min(255, 2 * qRed(in)));
            QCOMPARE(qGreen(doubled.pixel(x, y)), std::min(255, 2 * qGreen(in)));
            QCOMPARE(qBlue(doubled.pixel(x, y)), std::min(255, 2 * qBlue(in)));
        }
    // f = 1.5: 1 -> round(1.5) = 2, 3 -> round(4.5) = 4, 5 -> round(7.5) = 8.
    const QImage half = Apply(Grey({{1, 3, 5}}), "Brighten/Darken(50)");
    QCOMPARE(GreyAt(half, 0, 0), 2);
    QCOMPARE(GreyAt(half, 1, 0), 4);
    QCOMPARE(GreyAt(half, 2, 0), 8);
}

void TestPictureEffects::contrast()
{
    // 100 and 200 are ordinary values, 0 and 255 the limits, and 127 and 128 lie either side of
    // the split.
    const QImage fixture = Grey({{100, 200, 0, 255, 127, 128}});
    QVERIFY(SameBytes(Apply(fixture, "Contrast(100)"), fixture));
    QVERIFY(SameBytes(Apply(fixture, "Contrast(0)"), fixture));
    QVERIFY(SameBytes(Apply(fixture, "Contrast(-100)"), fixture));

    const QImage up = Apply(fixture, "Contrast(50)"); // f = 5
    // With f = 5: 100 - floor(20) = 80 and 200 + floor(40) = 240.
    QCOMPARE(GreyAt(up, 0, 0), 80);
    QCOMPARE(GreyAt(up, 1, 0), 240);
    QCOMPARE(GreyAt(up, 3, 0), 255);  // 255 + 51 limited
    QCOMPARE(GreyAt(up, 4, 0), 102);  // 127 - floor(25.4)
    QCOMPARE(GreyAt(up, 5, 0), 153);  // 128 + floor(25.6)

    const QImage down = Apply(fixture, "Contrast(-50)"); // f = -5
    // With f = -5: 100 - floor(-20) = 120 and 200 + floor(-40) = 160.
    QCOMPARE(GreyAt(down, 0, 0), 120);
    QCOMPARE(GreyAt(down, 1, 0), 160);
    // 127 - floor(-25.4) = 153, past 127, so 153 + floor(-30.6) = 122.
    QCOMPARE(GreyAt(down, 4, 0), 122);

    // Near -100 the divisor is tiny (f = -0.5 at -95): 100 -> 100 + 200 =
    // 300 -> 300 - 600 < 0, kept at 0 instead of wrapping around.
    const QImage low = Apply(fixture, "Contrast(-95)");
    QCOMPARE(GreyAt(low, 0, 0), 0);
    QCOMPARE(GreyAt(low, 1, 0), 0); // 200 - 400
}

void TestPictureEffects::negativeChannels()
{
    // On pure red, Negative Red inverts green, giving yellow; Negative Green inverts red, giving
    // black; and Negative Blue inverts blue.
    const QImage red = Filled(2, 2, qRgb(255, 0, 0));
    QCOMPARE(Apply(red, "Negative Red").pixel(1, 1), qRgb(255, 255, 0));
    QCOMPARE(Apply(red, "Negative Green").pixel(1, 1), qRgb(0, 0, 0));
    QCOMPARE(Apply(red, "Negative Blue").pixel(1, 1), qRgb(255, 0, 255));
    QCOMPARE(Apply(red, "Negative").pixel(0, 0), qRgb(0, 255, 255));
}

void TestPictureEffects::slides()
{
    // h = round(4 / (100 / 50)) = 2. Column 0: weight 1, the colour (red
    // 255). Column 1: weight 0.5: red round(177.5) = 178, others 50.
    const QImage fixture = Filled(4, 2, qRgb(100, 100, 100));
    const QImage left = Apply(fixture, "Left C.Slide(50)(FF)");
    for (int y = 0; y < 2; ++y) {
        QCOMPARE(left.pixel(0, y), qRgb(255, 0, 0));
        QCOMPARE(left.pixel(1, y), qRgb(178, 50, 50));
        QCOMPARE(left.pixel(2, y), qRgb(100, 100, 100));
        QCOMPARE(left.pixel(3, y), qRgb(100, 100, 100));
    }
    const QImage right = Apply(fixture, "Right C.Slide(50)(FF)");
    QCOMPARE(right.pixel(3, 0), qRgb(255, 0, 0));
    QCOMPARE(right.pixel(2, 1), qRgb(178, 50, 50));
    QCOMPARE(right.pixel(0, 1), qRgb(100, 100, 100));
    // Bottom on 2 rows at 100 %: h = 2, row 1 colour, row 0 halfway.
    const QImage bottom = Apply(fixture, "Bottom C.Slide(100)(FF0000)");
    QCOMPARE(bottom.pixel(2, 1), qRgb(0, 0, 255));
    QCOMPARE(bottom.pixel(2, 0), qRgb(50, 50, 178));
    // A negative percentage gives an empty band.
    QVERIFY(SameBytes(Apply(fixture, "Top C.Slide(-50)(FF)"), fixture));
}

void TestPictureEffects::topSlideOnHundredRows()
{
    const QImage fixture = Filled(3, 100, qRgb(200, 100, 50));
    // h = 100 rows, and row i has weight 1 - i / 100, kept in single precision.
    const QImage out = Apply(fixture, "Top C.Slide(100)(CCCC00)");
    // Row 0 has weight 1: CCCC00 is red 0, green 0xCC and blue 0xCC.
    QCOMPARE(out.pixel(1, 0), qRgb(0, 204, 204));
    // Weight about 0.5: red 100, green 50 + 102, blue 25 + 102.
    QCOMPARE(out.pixel(1, 50), qRgb(100, 152, 127));
    // Weight about 0.01: red 198, green 99 + 2.04, blue 49.5 + 2.04.
    QCOMPARE(out.pixel(2, 99), qRgb(198, 101, 52));
}

void TestPictureEffects::pixelizeBlocks()
{
    // Channel values v = 10 y + x (blue), v + 100 (green), v + 200 (red).
    QImage img(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = 10 * y + x;
            img.setPixel(x, y, qRgb(v + 200, v + 100, v));
        }
    // Blocks start at columns 1 and 3; rows 0-2 take the block of rows 1-2,
    // row 3 its own. Column 0 repeats the last averages of the row above, and
    // is black in the first row. Averages truncate: (11+12+21+22)/4 = 16.
    const int expected[4][4] = {{-1, 16, 16, 18}, {18, 16, 16, 18}, {18, 16, 16, 18}, {18, 31, 31, 33}};
    const QImage out = Apply(img, "Pixelize(2)");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = expected[y][x];
            const QRgb want = v < 0 ? qRgb(0, 0, 0) : qRgb(v + 200, v + 100, v);
            QCOMPARE(out.pixel(x, y), want);
        }
}

void TestPictureEffects::changeColorExact()
{
    QImage img = Filled(2, 1, qRgb(255, 255, 255));
    img.setPixel(1, 0, qRgb(254, 255, 255));
    const QImage out = Apply(img, "Change Color(FFFFFF)(FF)");
    // Exact white becomes FF, pure red; the pixel one short in red stays as it was.
    QCOMPARE(out.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(out.pixel(1, 0), qRgb(254, 255, 255));
    // Colour components: C0FFEE is blue 0xC0, green 0xFF, red 0xEE.
    QCOMPARE(Apply(Filled(1, 1, qRgb(0xEE, 0xFF, 0xC0)), "Change Color(C0FFEE)(0)").pixel(0, 0), qRgb(0, 0, 0));
}

void TestPictureEffects::aquaTiesAndSmallPictures()
{
    // 5 x 5: only (2,2) is in the region. Upper-left window: eight 0 and the
    // centre 8, mean 0, spread 8. Lower-right: eight 9 and the centre 8, mean
    // 80 / 9 = 8, spread 8. The tie goes to the upper-left: 0. The other two
    // windows hold 200s and spread far more.
    QImage img = Grey({{0, 0, 0, 200, 200},
                       {0, 0, 0, 200, 200},
                       {0, 0, 8, 9, 9},
                       {200, 200, 9, 9, 9},
                       {200, 200, 9, 9, 9}});
    QImage out = Apply(img, "Aqua");
    QCOMPARE(GreyAt(out, 2, 2), 0);
    out.setPixel(2, 2, img.pixel(2, 2));
    QVERIFY(SameBytes(out, img));

    // The same tie between upper-right (mean 0) and lower-left (mean 8):
    // upper-right comes first.
    img = Grey({{200, 200, 0, 0, 0},
                {200, 200, 0, 0, 0},
                {9, 9, 8, 0, 0},
                {9, 9, 9, 200, 200},
                {9, 9, 9, 200, 200}});
    QCOMPARE(GreyAt(Apply(img, "Aqua"), 2, 2), 0);

    // Aqua leaves a two-pixel border, so a picture only 4 wide or 4 high has no pixel to change.
    QVERIFY(SameBytes(Apply(NoiseImage(4, 9, 1), "Aqua"), NoiseImage(4, 9, 1)));
    QVERIFY(SameBytes(Apply(NoiseImage(9, 4, 1), "Aqua"), NoiseImage(9, 4, 1)));
}

void TestPictureEffects::halvesToEven()
{
    // Spooky: G := round((R + G) / 2), B := round((R + B) / 2).
    QCOMPARE(Apply(Filled(1, 1, qRgb(1, 2, 4)), "Spooky").pixel(0, 0), qRgb(1, 2, 2));   // 1.5 -> 2, 2.5 -> 2
    // PurpleRain: R := (G + R) / 2 = 2.5 -> 2; G := (B + G) / 2 = 6.5 -> 6;
    // B := (2 + 9) / 2 = 5.5 -> 6.
    QCOMPARE(Apply(Filled(1, 1, qRgb(1, 4, 9)), "PurpleRain").pixel(0, 0), qRgb(2, 6, 6));
    // Grayed: 0.3 * 15 = 4.5 -> 4, 0.3 * 25 = 7.5 -> 8.
    QCOMPARE(Apply(Filled(1, 1, qRgb(15, 0, 0)), "Grayed").pixel(0, 0), qRgb(4, 4, 4));
    QCOMPARE(Apply(Filled(1, 1, qRgb(25, 0, 0)), "Grayed").pixel(0, 0), qRgb(8, 8, 8));
    // Freeze(25): k = 2.5; (5 - 0 - 0) * 2.5 = 12.5 -> 12 for all three.
    QCOMPARE(Apply(Filled(1, 1, qRgb(5, 0, 0)), "Freeze(25)").pixel(0, 0), qRgb(12, 12, 12));
    // Erode(25): t = 8 * round(2.5) = 16; Erode(35): 8 * round(3.5) = 32.
    QCOMPARE(Apply(Filled(1, 1, qRgb(1, 2, 3)), "Erode(25)").pixel(0, 0), qRgb(17, 18, 19));
    QCOMPARE(Apply(Filled(1, 1, qRgb(1, 2, 3)), "Erode(35)").pixel(0, 0), qRgb(33, 34, 35));
    // Charcoal on (R, G, B) = (16, 8, 0): r = 16 * 32 / 256 = 2, g = 16 * 8 /
    // 256 = 0.5 -> 0, b = 8 * 8 / 256 = 0.25 -> 0; R = round(2 / 3) = 1.
    QCOMPARE(Apply(Filled(1, 1, qRgb(16, 8, 0)), "Charcoal").pixel(0, 0), qRgb(1, 0, 0));
    // Flame on (200, 10, 30): a = 80, R = 255, B = |30 - 80| = 50.
    QCOMPARE(Apply(Filled(1, 1, qRgb(200, 10, 30)), "Flame").pixel(0, 0), qRgb(255, 10, 50));
    QCOMPARE(Apply(Filled(1, 1, qRgb(20, 10, 30)), "Flame").pixel(0, 0), qRgb(20, 10, 30));
}

void TestPictureEffects::singlePrecisionFactors()
{
    // Blow(20): k = 0.4 in single precision is a little above 0.4, so 3 / k
    // is just below 7.5 and rounds to 7: 3 xor 7 = 4 (exact 0.4 would give
    // round(7.5) = 8 and 3 xor 8 = 11). 10 / k just below 25: 10 xor 25 = 19.
    const QImage out = Apply(Grey({{3, 10, 0}}), "Blow(20)");
    QCOMPARE(GreyAt(out, 0, 0), 4);
    QCOMPARE(GreyAt(out, 1, 0), 19);
    QCOMPARE(GreyAt(out, 2, 0), 0);
    // Brighten/Darken(10): f = 1.1f = 1.10000002384...; 15 f = 16.5000004 -> 17.
    QCOMPARE(GreyAt(Apply(Grey({{15}}), "Brighten/Darken(10)"), 0, 0), 17);
}

void TestPictureEffects::reliefTruncates()
{
    // Centre 0 with S(x, y+1) = 1 and S(x+1, y+1) = 1: d = -1 - 2 = -3;
    // (0 - 3) / 2 truncates to -1, + 50 = 49.
    const QImage out = Apply(Grey({{0, 0, 0}, {0, 0, 0}, {0, 1, 1}}), "Relief");
    QCOMPARE(GreyAt(out, 1, 1), 49);
    // Edge Enhance(90): k = round(3.5) = 4; centre 100 among 50s:
    // (13 * 100 - 400) / 5 = 180.
    const QImage e = Apply(Grey({{50, 50, 50}, {50, 100, 50}, {50, 50, 50}}), "Edge Enhance(90)");
    QCOMPARE(GreyAt(e, 1, 1), 180);
}

void TestPictureEffects::randomSequence()
{
    // Two generators built fresh must give the same sequence, checked draw by draw.
    PicEffectRandom a, b;
    int bins[10] = {};
    double sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const float v = a.Next();
        QCOMPARE(v, b.Next());
        QVERIFY(v >= 0.0f && v < 1.0f);
        // Every value times 2^24 is whole, so the values are multiples of 2^-24.
        QCOMPARE(std::floor(double(v) * 16777216.0), double(v) * 16777216.0);
        sum += v;
        ++bins[int(v * 10)];
    }
    // Over 200000 draws the mean must lie within 0.005 of 0.5, and each tenth of the range must
    // hold its share to within 1 % of n.
    QVERIFY(std::abs(sum / n - 0.5) < 0.005);
    for (const int count : bins)
        QVERIFY(std::abs(count - n / 10) < n / 100);
    // The first value of a fresh generator; Restart must bring a back to it.
    const float first = PicEffectRandom().Next();
    a.Restart();
    QCOMPARE(a.Next(), first);
}

void TestPictureEffects::noiseAndDiffuseFollowGenerator()
{
    // Every application continues the sequence: two runs differ.
    const QImage fixture = SmoothImage(12, 10);
    EffectsRandom().Restart();
    const QImage first = Apply(fixture, "Noise(30)");
    const QImage second = Apply(fixture, "Noise(30)");
    QVERIFY(!SameBytes(first, second));
    QVERIFY(!SameBytes(Apply(fixture, "Diffuse(100)"), Apply(fixture, "Diffuse(100)")));
    // And a fresh sequence repeats the first pattern.
    EffectsRandom().Restart();
    QVERIFY(SameBytes(Apply(fixture, "Noise(30)"), first));

    // Noise(0): P + rnd rounded: each channel either stays or gains 1, and
    // red draws first. Worked from the generator's first three numbers.
    PicEffectRandom rnd;
    // The first three draws of a fresh generator are the ones the restarted shared generator gives
    // the single pixel: red, then green, then blue.
    const double r = rnd.Next(), g = rnd.Next(), b = rnd.Next();
    EffectsRandom().Restart();
    const QImage one = Apply(Filled(1, 1, qRgb(10, 20, 30)), "Noise(0)");
    QCOMPARE(one.pixel(0, 0), qRgb(10 + (r > 0.5 ? 1 : 0), 20 + (g > 0.5 ? 1 : 0), 30 + (b > 0.5 ? 1 : 0)));
}

// A preview drawn on a worker while another picture is rebuilt: each
// application still takes one unbroken run of the sequence, so the two
// results are the two patterns of applying the lists one after the other.
void TestPictureEffects::randomEffectsOnTwoThreads()
{
    // A large picture, so that the two applications overlap in time.
    const QImage fixture = SmoothImage(400, 300);
    for (const char *list : {"Noise(40)", "Diffuse(100)"}) {
        EffectsRandom().Restart();
        // The patterns of two runs, one after the other, from a restarted sequence.
        const QImage first = Apply(fixture, list);
        const QImage second = Apply(fixture, list);
        EffectsRandom().Restart();
        QImage a, b;
        std::thread worker([&] { a = Apply(fixture, list); });
        b = Apply(fixture, list);
        worker.join();
        // Either thread may take its run of the sequence first.
        QVERIFY2((SameBytes(a, first) && SameBytes(b, second)) || (SameBytes(a, second) && SameBytes(b, first)),
                 list);
    }
}

// Each entry lacks a needed parameter or has one out of range for its effect, and must change
// nothing.
void TestPictureEffects::faultsLeavePictureAlone_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("Pixelize(0)") << "Pixelize(0)";
    QTest::newRow("Pixelize()") << "Pixelize";
    QTest::newRow("Blow(0)") << "Blow(0)";
    QTest::newRow("Blow missing") << "Blow";
    QTest::newRow("Left C.Slide(0)") << "Left C.Slide(0)(FF)";
    QTest::newRow("Right C.Slide(0)") << "Right C.Slide(0)(FF)";
    QTest::newRow("Top C.Slide missing") << "Top C.Slide";
    QTest::newRow("Bottom C.Slide(0)") << "Bottom C.Slide(0)(FF)";
    QTest::newRow("Erode(-10)") << "Erode(-10)";
    QTest::newRow("Erode(400)") << "Erode(400)";
    QTest::newRow("Edge Enhance(103)") << "Edge Enhance(103)";
    QTest::newRow("Brighten/Darken overflow") << "Brighten/Darken(99999)";
    QTest::newRow("Noise overflow") << "Noise(99999999999)";
    QTest::newRow("colour over 32 bits") << "Emboss(123456789)";
    // A 400-digit number.
    QTest::newRow("Contrast huge") << "Contrast(" + QString(400, QLatin1Char('9')) + ")";
}

// An entry that changes nothing alone must also leave Negative after it to give Negative's result.
void TestPictureEffects::faultsLeavePictureAlone()
{
    QFETCH(QString, list);
    const QImage fixture = NoiseImage(8, 7, 17);
    QVERIFY(SameBytes(Apply(fixture, list), fixture));
    // The entry alone is skipped; the rest of the list still runs.
    QVERIFY(SameBytes(Apply(fixture, list + ",Negative"), Apply(fixture, "Negative")));
}

void TestPictureEffects::rectangleIsClipped()
{
    const QImage fixture = NoiseImage(6, 5, 23);
    QImage img = fixture;
    // The rectangle reaches past the picture on every side; it is clipped to the picture, and the
    // effects still run.
    ApplyEffectsList(img, "Blur,Pixelize(3),Left C.Slide(200)(FF),Diffuse(100)", -3, -2, 40, 30);
    QVERIFY(!SameBytes(img, fixture));
    img = fixture;
    // Left lies beyond right and top beyond bottom; unlike the drawing helpers, no swap takes
    // place, and nothing changes.
    ApplyEffectsList(img, "Negative", 4, 3, 2, 1); // inverted: empty
    // This rectangle lies wholly outside the 6 x 5 picture.
    ApplyEffectsList(img, "Negative", 10, 10, 20, 20);
    QVERIFY(SameBytes(img, fixture));
    // A slide above 100 % stops at the far edge: 200 % on 6 columns gives
    // h = 12, weights 1, 11/12, ..., 7/12 over the six columns: 240 * w.
    QImage grey = Filled(6, 1, qRgb(0, 0, 0));
    ApplyEffectsList(grey, "Left C.Slide(200)(F0F0F0)", 0, 0, 6, 1);
    const int want[6] = {240, 220, 200, 180, 160, 140};
    for (int x = 0; x < 6; ++x)
        QCOMPARE(qRed(grey.pixel(x, 0)), want[x]);
}

void TestPictureEffects::otherFormatsAreConverted()
{
    // RGB888 holds three bytes per pixel; the effect must still reach every pixel, giving 255 less
    // each channel.
    QImage rgb888(5, 4, QImage::Format_RGB888);
    rgb888.fill(qRgb(10, 20, 30));
    ApplyEffectsList(rgb888, "Negative", 0, 0, 5, 4);
    QCOMPARE(rgb888.pixel(2, 2), qRgb(245, 235, 225));

    // A new Surface reads black, so Negative turns it white, and its format stays RGB32.
    Surface surface(4, 3);
    ApplyEffectsList(surface, "Negative", 0, 0, 4, 3);
    QCOMPARE(surface.image().pixel(3, 2), qRgb(255, 255, 255));
    QCOMPARE(surface.image().format(), QImage::Format_RGB32);
    Surface empty;
    // A null surface stays null.
    ApplyEffectsList(empty, "Negative", 0, 0, 4, 3);
    QVERIFY(empty.isNull());
}

void TestPictureEffects::malformedListsNeverCrash()
{
    const QStringList names = {"Blur", "Pixelize", "Left C.Slide", "Erode", "Contrast", "Blow", "Aqua",
                               "Diffuse", "Noise", "Edge Enhance", "Change Color", "Freeze", "FlipH"};
    const QStringList params = {"", "(", ")", "()", "(0)", "(-1)", "(-2147483648)", "(2147483647)",
                                "(1e9)", "(FFFFFFFF)", "(-)", "((3)", "(3))(", "(.5)", "(x)(y)(z)",
                                "(100)(FFFFFFFFFF)", "(32768)", "(-32769)", "(nan)", "(inf)"};
    // Another linear congruential sequence with its own fixed seed, so the lists repeat from run
    // to run.
    quint32 s = 1;
    const auto next = [&s](int n) {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % quint32(n));
    };
    const QImage fixture = NoiseImage(9, 7, 29);
    for (int i = 0; i < 400; ++i) {
        QString list;
        // One to four entries, each a name with one of the parameter texts and one or two commas
        // after it.
        for (int j = next(4); j >= 0; --j)
            list += names[next(int(names.size()))] + params[next(int(params.size()))]
                    + (next(3) ? "," : ",,");
        QImage img = fixture;
        // Left and top run from -1 to 3, right from 0 to 11 and bottom from 0 to 9, so rectangles
        // may be inverted, empty or partly outside. Only the size is checked; the run must simply
        // finish.
        ApplyEffectsList(img, list, next(5) - 1, next(5) - 1, next(12), next(10));
        QCOMPARE(img.size(), fixture.size());
    }
}

// ApplyPictureEffects runs an object's effects list over a rectangle of a surface and, when an
// interaction is given and the list is not blank, reports a status naming the object.
void TestPictureEffects::pictureObjects()
{
    // Records the status texts reported while effects are applied.
    qobtest::RecordingInteraction ui;
    Surface surface(4, 3);

    clsObjInfo rect;
    rect.CreateType(kTypeRect);
    // A plain rectangle object has no picture effects, so the black surface stays black.
    ApplyPictureEffects(rect, surface, 0, 0, 4, 3, &ui);
    QCOMPARE(surface.image().pixel(0, 0), qRgb(0, 0, 0));

    clsObjInfo pic;
    pic.sId = "Picture1";
    pic.CreateType(kTypePicture);
    // Blanks only: nothing runs and no status is reported.
    pic.Picture()->sEffects = "  ";
    ApplyPictureEffects(pic, surface, 0, 0, 4, 3, &ui);
    QVERIFY(ui.statuses.isEmpty());

    pic.Picture()->sEffects = "Negative,";
    // From x = 1 onward: column 0 stays black and the rest turn white.
    ApplyPictureEffects(pic, surface, 1, 0, 4, 3, &ui);
    QCOMPARE(ui.statuses, QStringList{"Applying effect to Picture1 ..."});
    QCOMPARE(surface.image().pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(surface.image().pixel(1, 0), qRgb(255, 255, 255));
    // Without an interaction the effects still run, so column 0 turns white as well.
    ApplyPictureEffects(pic, surface, 0, 0, 4, 3); // no interaction given
    QCOMPARE(surface.image().pixel(0, 0), qRgb(255, 255, 255));

    // The status text comes in the active language; "%2" in the id stays.
    LanguageDictionary german;
    // Key 0025 in the GLOBAL section gives the status text, with %1 standing for the object's id.
    german.LoadFromBytes("[GLOBAL]\r\n0025=Effekt auf %1 anwenden ...\r\n");
    SetActiveLanguage(&german);
    // The id is put in once, so its own "%2" is not replaced again.
    pic.sId = "Bild%2";
    ApplyPictureEffects(pic, surface, 0, 0, 4, 3, &ui);
    // Reset before the check: a failing QCOMPARE returns at once and would leave the active
    // language pointing at this local dictionary.
    SetActiveLanguage(nullptr);
    QCOMPARE(ui.statuses.last(), QStringLiteral("Effekt auf Bild%2 anwenden ..."));
}

QTEST_GUILESS_MAIN(TestPictureEffects)
#include "tst_pictures_effects.moc"
