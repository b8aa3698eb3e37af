// Effects that read the neighbours of each pixel. The in-place ones read the
// working buffer while writing it, so they keep the traversal order that
// decides which neighbours are already new.
#include "pictures/PicEffectCore.h"

#include "services/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qob {

namespace {

// Sum of the 3 x 3 block centred on q (one channel).
inline int Sum9(const uchar *q, qsizetype s)
{
    return q[-s - 4] + q[-s] + q[-s + 4] + q[-4] + q[0] + q[4] + q[s - 4] + q[s] + q[s + 4];
}

// In-place 3 x 3 effects on the inner region, in the stated walk order.
//
// Name the coordinate of the outer loop u (x when columns first) and the
// other one v. When the walk reaches (u, v), the three neighbours at u - 1
// and the one at (u, v - 1) are already new, the other four are still old;
// the effects read nothing else. Any order that keeps, for every pair of
// neighbouring pixels, which of the two comes first gives the same picture.
// This one does, and lets the work run along whole rows of bytes:
//
// the region is cut into strips of kStrip values of u, taken in order; in a
// strip, step t handles every pixel with v = t - 2 * (u - u0). A pixel's
// neighbours at u - 1 come 1 to 3 steps earlier, its neighbours at u + 1
// 1 to 3 steps later, (u, v - 1) one step earlier and (u, v + 1) one later:
// the same ones before and after it as in the walk. Pixels of one step are
// never neighbours of one another.
//
// The pixels of one step are copied into a row of a ring of eight (the
// strip's pixels plus one on each side), so that the neighbour at
// (du, dv) of the pixel at byte i of step t's row is byte i + 4 * du of
// step t + dv + 2 * du's row. The kernel computes a whole row at once from
// the rows t - 3 .. t + 3; the new pixels go back into the picture (red,
// green and blue) and into the ring.
constexpr int kStrip = 32;
constexpr int kRingRowBytes = (kStrip + 2) * 4;

// The neighbours handed to a kernel, one channel each: u - 1 (a, b, c for
// v - 1, v, v + 1), u (d for v - 1, centre, e for v + 1), u + 1 (f, g, h).
template <class F>
void SkewedKernel(uchar *__restrict out, const uchar *__restrict r0, const uchar *__restrict r1,
                  const uchar *__restrict r2, const uchar *__restrict r3, const uchar *__restrict r4,
                  const uchar *__restrict r5, const uchar *__restrict r6, int begin, int end, F f)
{
    for (int i = begin; i < end; ++i)
        out[i] = f(r0[i - 4], r1[i - 4], r2[i - 4], r2[i], r3[i], r4[i], r4[i + 4], r5[i + 4], r6[i + 4]);
}

template <class F>
void InPlaceInner(const PicEffectPixels &w, const PicEffectArea &a, bool columnsFirst, F f)
{
    const int xa = a.x0 + 1, xb = a.x1 - 2, ya = a.y0 + 1, yb = a.y1 - 2;
    if (xa > xb || ya > yb)
        return;
    const int ua = columnsFirst ? xa : ya, ub = columnsFirst ? xb : yb;
    const int va = columnsFirst ? ya : xa, vb = columnsFirst ? yb : xb;
    const qsizetype uStep = columnsFirst ? 4 : w.stride;
    const qsizetype vStep = columnsFirst ? w.stride : 4;
    uchar *const origin = w.bits;

    alignas(16) uchar ring[8][kRingRowBytes] = {};
    alignas(16) uchar out[kRingRowBytes] = {};

    for (int u0 = ua; u0 <= ub; u0 += kStrip) {
        const int n = std::min(kStrip, ub - u0 + 1);
        // Copies the pixels of step t, with the strip's neighbours at
        // u0 - 1 and u0 + n, into the ring; rows outside va - 1 .. vb + 1
        // are left as they were (no pixel that is written reads them).
        const auto gather = [&](int t) {
            uchar *q = ring[t & 7];
            const int jlo = std::max(-1, (t - vb) >> 1);           // v <= vb + 1
            const int jhi = std::min(n, (t - va + 1) >> 1);        // v >= va - 1
            for (int j = jlo; j <= jhi; ++j)
                std::memcpy(q + (j + 1) * 4, origin + (u0 + j) * uStep + qsizetype(t - 2 * j) * vStep, 4);
        };
        const int tFirst = va, tLast = vb + 2 * (n - 1);
        for (int t = tFirst - 3; t <= tFirst + 2; ++t)
            gather(t);
        for (int t = tFirst; t <= tLast; ++t) {
            gather(t + 3);
            const int jlo = std::max(0, (t - vb + 1) >> 1);
            const int jhi = std::min(n - 1, (t - va) >> 1);
            const int begin = (jlo + 1) * 4, end = (jhi + 2) * 4;
            SkewedKernel(out, ring[(t - 3) & 7], ring[(t - 2) & 7], ring[(t - 1) & 7], ring[t & 7],
                         ring[(t + 1) & 7], ring[(t + 2) & 7], ring[(t + 3) & 7], begin, end, f);
            uchar *row = ring[t & 7];
            for (int j = jlo; j <= jhi; ++j) {
                const uchar *src = out + (j + 1) * 4;
                uchar *dst = origin + (u0 + j) * uStep + qsizetype(t - 2 * j) * vStep;
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            std::memcpy(row + begin, out + begin, size_t(end - begin));
        }
    }
}

// Effects computed from the picture as it was before them, rows first, over
// the inner region, reading the 3 x 3 block around each pixel. When row y is
// written, rows y and y + 1 are still as they were, and row y - 1 was as it
// was when it was kept just before being written: two kept rows give the
// same values as a copy of the whole picture, for a fraction of the memory
// traffic. The kernel sees one channel of the block (u the row above, m the
// row itself, d the row below; 0 left, 1 centre, 2 right); the fourth byte
// keeps its value.
template <class F>
void OldRow(uchar *__restrict out, const uchar *__restrict up, const uchar *__restrict mid,
            const uchar *__restrict down, int end, F f)
{
    for (int i = 0; i < end; ++i) {
        const uchar v = f(up[i - 4], up[i], up[i + 4], mid[i - 4], mid[i], mid[i + 4], down[i - 4], down[i],
                          down[i + 4]);
        out[i] = (i & 3) == 3 ? mid[i] : v;
    }
}

// Calls row(out, up, mid, down, bytes) for every row of the inner region,
// top to bottom, with the old rows.
template <class Row>
void FromOldRows(const PicEffectPixels &w, const PicEffectArea &a, Row row)
{
    const int xa = a.x0 + 1, xb = a.x1 - 2, ya = a.y0 + 1, yb = a.y1 - 2;
    if (xa > xb || ya > yb)
        return;
    const int bytes = (xb - xa + 1) * 4;
    const auto kept = size_t(bytes + 8); // one more pixel on each side
    std::vector<uchar> rows(2 * kept);
    uchar *above = rows.data(), *here = rows.data() + kept;
    std::memcpy(above, w.Pixel(xa - 1, ya - 1), kept);
    for (int y = ya; y <= yb; ++y) {
        std::memcpy(here, w.Pixel(xa - 1, y), kept);
        row(w.Pixel(xa, y), above + 4, here + 4, w.Pixel(xa, y + 1), bytes);
        std::swap(above, here);
    }
}

template <class F>
void FromOldInner(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    FromOldRows(w, a, [&f](uchar *out, const uchar *up, const uchar *mid, const uchar *down, int bytes) {
        OldRow(out, up, mid, down, bytes, f);
    });
}

// num / den rounded to the nearest integer, halves to even (num >= 0).
template <unsigned Den>
inline unsigned RoundDiv(unsigned num)
{
    const unsigned q = num / Den;
    const unsigned twice = 2 * (num - q * Den);
    return q + ((twice > Den) | ((twice == Den) & q));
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
    InPlaceInner(w, a, true, [](unsigned, unsigned, unsigned, unsigned, unsigned p, unsigned below, unsigned,
                                unsigned right, unsigned) {
        return static_cast<uchar>(RoundDiv<6>(4 * p + below + right));
    });
}

void EffectSoften(const PicEffectPixels &w, const PicEffectArea &a)
{
    // round((P + N / 9) / 2) = round((9P + N) / 18).
    InPlaceInner(w, a, true, [](unsigned a0, unsigned a1, unsigned a2, unsigned d, unsigned p, unsigned e,
                                unsigned f, unsigned g, unsigned h) {
        return static_cast<uchar>(RoundDiv<18>(10 * p + a0 + a1 + a2 + d + e + f + g + h));
    });
}

void EffectBlur(const PicEffectPixels &w, const PicEffectArea &a)
{
    // N / 9 never ends in a half.
    InPlaceInner(w, a, true, [](unsigned a0, unsigned a1, unsigned a2, unsigned d, unsigned p, unsigned e,
                                unsigned f, unsigned g, unsigned h) {
        return static_cast<uchar>((p + a0 + a1 + a2 + d + e + f + g + h + 4) / 9);
    });
}

void EffectSharpen(const PicEffectPixels &w, const PicEffectArea &a)
{
    // A negative quotient truncates to 0 or below, and clamps to 0 either way.
    InPlaceInner(w, a, true, [](int a0, int a1, int a2, int d, int p, int e, int f, int g, int h) {
        const int v = 26 * p - 2 * (a0 + a1 + a2 + d + e + f + g + h);
        return static_cast<uchar>(std::min(255, std::max(v, 0) / 10));
    });
}

void EffectSharpenMore(const PicEffectPixels &w, const PicEffectArea &a)
{
    InPlaceInner(w, a, true, [](int a0, int a1, int a2, int d, int p, int e, int f, int g, int h) {
        const int v = 24 * p - 2 * (a0 + a1 + a2 + d + e + f + g + h);
        return static_cast<uchar>(std::min(255, std::max(v, 0) >> 3));
    });
}

void EffectContour(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour)
{
    const ChannelColour cc = ChannelsOf(colour);
    const int bytes = std::max(0, (a.x1 - a.x0 - 2) * 4);
    // The colour's component for every byte of a row (0 for the fourth).
    std::vector<uchar> add(size_t(bytes), 0);
    for (int i = 0; i < bytes; i += 4)
        for (int c = 0; c < 3; ++c)
            add[size_t(i + c)] = static_cast<uchar>(cc.c[c]);
    const uchar *__restrict plus = add.data();
    FromOldRows(w, a, [plus](uchar *__restrict out, const uchar *__restrict up, const uchar *__restrict mid,
                             const uchar *__restrict down, int n) {
        for (int i = 0; i < n; ++i) {
            const int m = up[i - 4] + up[i] + up[i + 4] + mid[i - 4] + mid[i + 4] + down[i - 4] + down[i]
                          + down[i + 4];
            const int v = 8 * mid[i] + plus[i] - m;
            out[i] = (i & 3) == 3 ? mid[i] : static_cast<uchar>(std::clamp(v, 0, 255));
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

void EffectRelief(const PicEffectPixels &w, const PicEffectArea &a)
{
    FromOldInner(w, a, [](int ul, int uc, int, int ml, int mc, int mr, int, int dc, int dr) {
        const int d = 2 * ul + ml + uc - dc - mr - 2 * dr;
        // Truncating toward zero, as the integer division does.
        return static_cast<uchar>(std::clamp((mc + d) / 2 + 50, 0, 255));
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
    if (k >= -60000 && k <= 60000) {
        // The numerator stays below 2^24 in size, so it and the divisor are
        // exact in single precision and their quotient is correctly rounded.
        // A quotient that is not whole lies at least 1 / |k + 1| away from
        // every whole number, much more than its rounding error, so cutting
        // off its fraction truncates exactly as the integer division does.
        const int kk = static_cast<int>(k);
        const float divisor = static_cast<float>(kk + 1);
        InPlaceInner(w, a, false, [kk, divisor](int a0, int a1, int a2, int d, int p, int e, int f, int g, int h) {
            const int v = (kk + 9) * p - (a0 + a1 + a2 + d + e + f + g + h);
            const int q = static_cast<int>(static_cast<float>(v) / divisor);
            return static_cast<uchar>(std::clamp(q, 0, 255));
        });
        return true;
    }
    const qsizetype s = w.stride;
    RowsFirst(w, nullptr, a.x0 + 1, a.x1 - 2, a.y0 + 1, a.y1 - 2, [&](uchar *p, const uchar *) {
        for (int c = 0; c < 3; ++c) {
            const std::int64_t m = Sum9(p + c, s) - p[c];
            p[c] = static_cast<uchar>(Clamp255(((k + 9) * p[c] - m) / (k + 1)));
        }
    });
    return true;
}

void EffectDilate(const PicEffectPixels &w, const PicEffectArea &a)
{
    FromOldInner(w, a, [](uchar ul, uchar uc, uchar ur, uchar ml, uchar mc, uchar mr, uchar dl, uchar dc,
                                     uchar dr) {
        return std::max({ul, uc, ur, ml, mc, mr, dl, dc, dr});
    });
}

} // namespace qob
