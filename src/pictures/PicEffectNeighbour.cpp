// Effects that read the neighbours of each pixel. The in-place ones read the
// working buffer while writing it, so they keep the traversal order that
// decides which neighbours are already new.
#include "pictures/PicEffectCore.h"

#include "services/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qob {

namespace {

// Sum of the 3 x 3 block centred on q (one channel).
inline int Sum9(const uchar *q, qsizetype s)
{
    return q[-s - 4] + q[-s] + q[-s + 4] + q[-4] + q[0] + q[4] + q[s - 4] + q[s] + q[s + 4];
}

// Visits the inner region, outer loop over x, inner over y.
template <class F>
void InnerColumnsFirst(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    for (int x = a.x0 + 1; x <= a.x1 - 2; ++x)
        for (int y = a.y0 + 1; y <= a.y1 - 2; ++y)
            f(w.Pixel(x, y));
}

// Visits the given region rows first, handing over the working pixel and,
// when a snapshot is given, the snapshot pixel at the same place.
template <class F>
void RowsFirst(const PicEffectPixels &w, const PicEffectPixels *snap, int xa, int xb, int ya, int yb,
               F f)
{
    if (xa > xb)
        return;
    for (int y = ya; y <= yb; ++y) {
        uchar *p = w.Pixel(xa, y);
        const uchar *q = snap ? snap->Pixel(xa, y) : nullptr;
        for (int x = xa; x <= xb; ++x, p += 4) {
            f(p, q);
            if (q)
                q += 4;
        }
    }
}

} // namespace

int RoundEvenSlow(double v)
{
    return RoundHalfEven(v);
}

ChannelColour ChannelsOf(std::uint32_t colour)
{
    ChannelColour cc;
    cc.c[0] = static_cast<int>((colour >> 16) & 0xFF);
    cc.c[1] = static_cast<int>((colour >> 8) & 0xFF);
    cc.c[2] = static_cast<int>(colour & 0xFF);
    return cc;
}

void EffectAntialiasing(const PicEffectPixels &w, const PicEffectArea &a)
{
    // round((P + (P + below + right) / 3) / 2) = round((4P + below + right) / 6).
    const qsizetype s = w.stride;
    InnerColumnsFirst(w, a, [s](uchar *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(RoundRatio(4 * p[c] + p[s + c] + p[4 + c], 6));
    });
}

void EffectSoften(const PicEffectPixels &w, const PicEffectArea &a)
{
    // round((P + N / 9) / 2) = round((9P + N) / 18).
    const qsizetype s = w.stride;
    InnerColumnsFirst(w, a, [s](uchar *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(RoundRatio(9 * p[c] + Sum9(p + c, s), 18));
    });
}

void EffectBlur(const PicEffectPixels &w, const PicEffectArea &a)
{
    const qsizetype s = w.stride;
    InnerColumnsFirst(w, a, [s](uchar *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(RoundRatio(Sum9(p + c, s), 9));
    });
}

void EffectSharpen(const PicEffectPixels &w, const PicEffectArea &a)
{
    const qsizetype s = w.stride;
    InnerColumnsFirst(w, a, [s](uchar *p) {
        for (int c = 0; c < 3; ++c) {
            const int m = Sum9(p + c, s) - p[c];
            p[c] = static_cast<uchar>(Clamp255((26 * p[c] - 2 * m) / 10));
        }
    });
}

void EffectSharpenMore(const PicEffectPixels &w, const PicEffectArea &a)
{
    const qsizetype s = w.stride;
    InnerColumnsFirst(w, a, [s](uchar *p) {
        for (int c = 0; c < 3; ++c) {
            const int m = Sum9(p + c, s) - p[c];
            p[c] = static_cast<uchar>(Clamp255((24 * p[c] - 2 * m) / 8));
        }
    });
}

void EffectContour(const PicEffectPixels &w, const PicEffectPixels &snap, const PicEffectArea &a,
                   std::uint32_t colour)
{
    const ChannelColour cc = ChannelsOf(colour);
    const qsizetype s = snap.stride;
    RowsFirst(w, &snap, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, [&](uchar *p, const uchar *q) {
        for (int c = 0; c < 3; ++c) {
            const int m = Sum9(q + c, s) - q[c];
            p[c] = static_cast<uchar>(Clamp255(8 * q[c] + cc.c[c] - m));
        }
    });
}

void EffectEmboss(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour)
{
    // Each pixel reads only itself and its lower-right neighbour, which the
    // columns-first walk has not reached yet; a rows-first walk has not
    // either, so the faster rows-first walk gives the same picture.
    const ChannelColour cc = ChannelsOf(colour);
    const qsizetype s = w.stride;
    RowsFirst(w, nullptr, a.x0, a.x1 - 2, a.y0, a.y1 - 2, [&](uchar *p, const uchar *) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(qMin(255, std::abs(p[c] + cc.c[c] - p[s + 4 + c])));
    });
}

void EffectRelief(const PicEffectPixels &w, const PicEffectPixels &snap, const PicEffectArea &a)
{
    const qsizetype s = snap.stride;
    RowsFirst(w, &snap, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, [s](uchar *p, const uchar *q) {
        for (int c = 0; c < 3; ++c) {
            const uchar *k = q + c;
            const int d = 2 * k[-s - 4] + k[-4] + k[-s] - k[s] - k[4] - 2 * k[s + 4];
            p[c] = static_cast<uchar>(Clamp255((k[0] + d) / 2 + 50));
        }
    });
}

void EffectEngrave(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour)
{
    const ChannelColour cc = ChannelsOf(colour);
    const qsizetype s = w.stride;
    RowsFirst(w, nullptr, a.x0, a.x1 - 2, a.y0, a.y1 - 2, [&](uchar *p, const uchar *) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(qMin(255, std::abs(p[s + 4 + c] + cc.c[c] - p[c])));
    });
}

bool EffectEdgeEnhance(const PicEffectPixels &w, const PicEffectArea &a, int percent)
{
    const std::int64_t k = RoundHalfEven(35.0 - percent / 100.0 * 35.0);
    if (k + 1 == 0)
        return false;
    const qsizetype s = w.stride;
    RowsFirst(w, nullptr, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, [&](uchar *p, const uchar *) {
        for (int c = 0; c < 3; ++c) {
            const std::int64_t m = Sum9(p + c, s) - p[c];
            p[c] = static_cast<uchar>(Clamp255(((k + 9) * p[c] - m) / (k + 1)));
        }
    });
    return true;
}

void EffectAqua(const PicEffectPixels &w, const PicEffectPixels &snap, const PicEffectArea &a)
{
    const int xa = a.x0 + 2, xb = a.x1 - 3, ya = a.y0 + 2, yb = a.y1 - 3;
    if (xa > xb || ya > yb)
        return;
    // Each 3 x 3 window is one of the four windows of four pixels, so the mean
    // and spread of every window are worked out once, a row of windows at a
    // time. A window is named by its top-left corner; a pixel (x, y) uses the
    // corners (x-2, y-2) upper-left, (x, y-2) upper-right, (x-2, y) lower-left
    // and (x, y) lower-right. The rows y-2 and y of corners are kept in a ring
    // of three.
    struct Stat {
        int mean[3];
        int spread[3];
    };
    const int cx0 = xa - 2;
    const auto cols = static_cast<size_t>(xb - cx0 + 1);
    std::vector<Stat> ring[3] = {std::vector<Stat>(cols), std::vector<Stat>(cols), std::vector<Stat>(cols)};
    int ringRow[3] = {-1, -1, -1};
    const qsizetype s = snap.stride;
    const auto corners = [&](int j) -> const std::vector<Stat> & {
        const int slot = j % 3;
        if (ringRow[slot] != j) {
            ringRow[slot] = j;
            std::vector<Stat> &row = ring[slot];
            for (size_t i = 0; i < cols; ++i) {
                const uchar *t = snap.Pixel(cx0 + static_cast<int>(i), j);
                for (int c = 0; c < 3; ++c) {
                    const uchar *k = t + c;
                    const int v[9] = {k[0], k[4], k[8], k[s], k[s + 4], k[s + 8], k[2 * s], k[2 * s + 4], k[2 * s + 8]};
                    int sum = 0;
                    for (const int e : v)
                        sum += e;
                    const int m = sum / 9;
                    int spread = 0;
                    for (const int e : v)
                        spread += std::abs(e - m);
                    row[i].mean[c] = m;
                    row[i].spread[c] = spread;
                }
            }
        }
        return ring[slot];
    };
    for (int y = ya; y <= yb; ++y) {
        const std::vector<Stat> &upper = corners(y - 2);
        const std::vector<Stat> &lower = corners(y);
        uchar *p = w.Pixel(xa, y);
        for (int x = xa; x <= xb; ++x, p += 4) {
            const auto right = static_cast<size_t>(x - cx0);
            const Stat *windows[4] = {&upper[right - 2], &upper[right], &lower[right - 2], &lower[right]};
            for (int c = 0; c < 3; ++c) {
                // Ties go to the first window in that order.
                int best = 99999;
                int value = p[c];
                for (const Stat *win : windows)
                    if (win->spread[c] < best) {
                        best = win->spread[c];
                        value = win->mean[c];
                    }
                p[c] = static_cast<uchar>(value);
            }
        }
    }
}

void EffectDilate(const PicEffectPixels &w, const PicEffectPixels &snap, const PicEffectArea &a)
{
    const qsizetype s = snap.stride;
    RowsFirst(w, &snap, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, [s](uchar *p, const uchar *q) {
        for (int c = 0; c < 3; ++c) {
            const uchar *k = q + c;
            const uchar top = std::max({k[-s - 4], k[-s], k[-s + 4]});
            const uchar mid = std::max({k[-4], k[0], k[4]});
            const uchar bottom = std::max({k[s - 4], k[s], k[s + 4]});
            p[c] = std::max({top, mid, bottom});
        }
    });
}

} // namespace qob
