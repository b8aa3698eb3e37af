// Effects that read the neighbours of each pixel. The in-place ones read the
// working buffer while writing it, so they keep the traversal order that
// decides which neighbours are already new.
#include "pictures/PicEffectCore.h"

#include "pictures/PicEffectWide.h"

#include "services/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// SSE2 is part of every x86-64 processor; elsewhere the plain loops run.
#if defined(__x86_64__) || defined(_M_X64)
#define QOB_EFFECTS_SSE2 1
#include <emmintrin.h>
#else
#define QOB_EFFECTS_SSE2 0
#endif

namespace qob {

namespace {

// Sum of the 3 x 3 block centred on q (one channel).
inline int Sum9(const uchar *q, qsizetype s)
{
    return q[-s - 4] + q[-s] + q[-s + 4] + q[-4] + q[0] + q[4] + q[s - 4] + q[s] + q[s + 4];
}

// num / den rounded to the nearest integer, halves to even (num >= 0).
template <unsigned Den>
inline unsigned RoundDiv(unsigned num)
{
    const unsigned q = num / Den;
    const unsigned twice = 2 * (num - q * Den);
    return q + ((twice > Den) | ((twice == Den) & q));
}

// In-place 3 x 3 effects on the inner region, in the stated walk order.
//
// Name the coordinate of the outer loop u (x when columns first) and the
// other one v. When the walk reaches (u, v), the three neighbours at u - 1
// and the one at (u, v - 1) are already new, the other four are still old;
// the effects read nothing else. Any order that keeps, for every pair of
// neighbouring pixels, which of the two comes first gives the same picture.
// This one does, and lets the work run on whole rows of values at once:
//
// the region is cut into strips of kLanes values of u, taken in order; in a
// strip, step t handles every pixel with v = t - 2 * (u - u0). A pixel's
// neighbours at u - 1 come 1 to 3 steps earlier, its neighbours at u + 1
// 1 to 3 steps later, (u, v - 1) one step earlier and (u, v + 1) one later:
// the same ones before and after it as in the walk. Pixels of one step are
// never neighbours of one another, so a step computes all of them at once.
//
// The strip lives in a ring of rows of 16-bit values, four per pixel: the
// pixel (u0 + j, v) sits in lane j of ring row v + 2 * j (lanes -1 and n
// hold the strip's neighbours at u0 - 1 and u0 + n). Step t is then ring row
// t, and the neighbour at (du, dv) of its lane j is lane j + du of row
// t + dv + 2 * du. Pixels come into the ring one v at a time, five rows ahead
// of the step that needs them, and go back into the picture one v at a time
// as soon as all their lanes are final; so the picture is read and written
// along its rows (columns first) or along a few rows at once (rows first),
// never pixel by pixel across many rows.
constexpr int kLanes = 64;
constexpr int kRingRows = 2 * kLanes + 16; // at least 2 * kLanes + 12, see InPlaceInner
constexpr int kRowValues = (kLanes + 2) * 4;
constexpr int kAhead = 16; // rows (columns first) or pixels / 4 (rows first) to prefetch ahead

inline void Prefetch(const uchar *p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

#if QOB_EFFECTS_SSE2
inline __m128i Load8(const std::uint16_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
inline void Store8(std::uint16_t *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}
inline __m128i Load4(const std::uint16_t *p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
}
inline void Store4(std::uint16_t *p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v);
}
#endif

// One pixel from the picture into the ring, and back (the fourth byte of
// the picture keeps its value).
inline void Widen(std::uint16_t *dst, const uchar *src)
{
#if QOB_EFFECTS_SSE2
    int bits;
    std::memcpy(&bits, src, 4);
    Store4(dst, _mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), _mm_setzero_si128()));
#else
    for (int c = 0; c < 4; ++c)
        dst[c] = src[c];
#endif
}

inline void Narrow(uchar *dst, const std::uint16_t *src)
{
#if QOB_EFFECTS_SSE2
    // The ring keeps the fourth byte as it was (see InPlaceStep).
    const __m128i v = Load4(src);
    const int bits = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(dst, &bits, 4);
#else
    for (int c = 0; c < 3; ++c)
        dst[c] = static_cast<uchar>(src[c]);
#endif
}

// Calls f(j, slot) for the lanes j = jFirst .. jLast, lane j in ring row
// (r0 + 2 * (j - jFirst)) mod kRingRows (0 <= r0 < kRingRows), slot being
// the offset of its first value: two runs of plain steps, split where the
// ring wraps (at most once, as the ring has more than 2 * kLanes + 4 rows).
template <class F>
inline void AlongDiagonal(int ringRows, int rowValues, int r0, int jFirst, int jLast, F f)
{
    const qsizetype next = 2 * rowValues + 4;
    qsizetype slot = r0 * qsizetype(rowValues) + (jFirst + 1) * 4;
    const int jWrap = std::min(jLast + 1, jFirst + (ringRows - r0 + 1) / 2);
    int j = jFirst;
    for (; j < jWrap; ++j, slot += next)
        f(j, slot);
    slot -= qsizetype(ringRows) * rowValues;
    for (; j <= jLast; ++j, slot += next)
        f(j, slot);
}

// One step: the lanes jlo .. jhi of ring row rows[3] from rows[0 .. 6]
// (ring rows t - 3 .. t + 3). The kernel gets the centre p and the sum m of
// its eight neighbours, per channel (the fourth channel's result is never
// written back to the picture).
template <class K>
void InPlaceStep(std::uint16_t *const rows[7], int jlo, int jhi, const K &kernel)
{
    if constexpr (requires { kernel.WideStep(rows, jlo, jhi); }) {
        if (kernel.WideStep(rows, jlo, jhi))
            return;
    }
    int j = jlo;
#if QOB_EFFECTS_SSE2
    const auto sum = [&rows](auto load, int o) {
        const __m128i before = _mm_add_epi16(_mm_add_epi16(load(rows[0] + o - 4), load(rows[1] + o - 4)),
                                             load(rows[2] + o - 4));
        const __m128i after = _mm_add_epi16(_mm_add_epi16(load(rows[4] + o + 4), load(rows[5] + o + 4)),
                                            load(rows[6] + o + 4));
        return _mm_add_epi16(_mm_add_epi16(before, after), _mm_add_epi16(load(rows[2] + o), load(rows[4] + o)));
    };
    const auto two = [](const std::uint16_t *q) { return Load8(q); };
    const auto one = [](const std::uint16_t *q) { return Load4(q); };
    // The fourth value of each pixel keeps the picture's fourth byte.
    const __m128i fourth = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto keep = [&fourth](__m128i p, __m128i v) {
        return _mm_or_si128(_mm_andnot_si128(fourth, v), _mm_and_si128(fourth, p));
    };
    for (; j + 1 <= jhi; j += 2) {
        const int o = (j + 1) * 4;
        const __m128i p = Load8(rows[3] + o);
        Store8(rows[3] + o, keep(p, kernel(p, sum(two, o))));
    }
    if (j == jhi) {
        const int o = (j + 1) * 4;
        const __m128i p = Load4(rows[3] + o);
        Store4(rows[3] + o, keep(p, kernel(p, sum(one, o))));
    }
#else
    for (int i = (j + 1) * 4; i < (jhi + 2) * 4; ++i) {
        const unsigned m = rows[0][i - 4] + rows[1][i - 4] + rows[2][i - 4] + rows[2][i] + rows[4][i]
                           + rows[4][i + 4] + rows[5][i + 4] + rows[6][i + 4];
        rows[3][i] = static_cast<std::uint16_t>(kernel(rows[3][i], m));
    }
#endif
}

template <class K>
void InPlaceInner(const PicEffectPixels &w, const PicEffectArea &a, bool columnsFirst, const K &kernel)
{
    const int xa = a.x0 + 1, xb = a.x1 - 2, ya = a.y0 + 1, yb = a.y1 - 2;
    if (xa > xb || ya > yb)
        return;
    const int ua = columnsFirst ? xa : ya, ub = columnsFirst ? xb : yb;
    const int va = columnsFirst ? ya : xa, vb = columnsFirst ? yb : xb;
    const qsizetype uStep = columnsFirst ? 4 : w.stride;
    const qsizetype vStep = columnsFirst ? w.stride : 4;
    uchar *const origin = w.bits;

    std::vector<std::uint16_t> store(size_t(kRingRows) * kRowValues, 0);
    std::uint16_t *const ring = store.data();
    // Ring row of step or row r (r >= -3).
    const int lanes = kLanes, ringRows = kRingRows, rowValues = kRowValues;
    const auto ringRow = [=](int r) { return ring + ((r + ringRows) % ringRows) * rowValues; };

    for (int u0 = ua; u0 <= ub; u0 += lanes) {
        const int n = std::min(lanes, ub - u0 + 1);
        // Brings the pixels (u0 - 1 .. u0 + n, v) into the ring. Values of v
        // outside va - 1 .. vb + 1 leave their slots as they were: no pixel
        // that is written reads them.
        const auto bringIn = [&](int v) {
            if (v < va - 1 || v > vb + 1)
                return;
            const uchar *const src = origin + (u0 - 1) * uStep + v * vStep;
            // The picture is far larger than the caches and is read along
            // a few hundred bytes of a row at a time (columns first) or
            // along many rows at once (rows first): ask for its lines early.
            if (columnsFirst) {
                if (v + kAhead <= vb + 1) {
                    for (int i = 0; i < (n + 2) * 4; i += 64)
                        Prefetch(src + kAhead * vStep + i);
                    Prefetch(src + kAhead * vStep + (n + 2) * 4 - 1);
                }
            } else if ((v & 15) == 0 && v + 4 * kAhead <= vb + 1) {
                for (int j = 0; j < n + 2; ++j)
                    Prefetch(src + j * uStep + 4 * kAhead * vStep);
            }
            AlongDiagonal(ringRows, rowValues, (v - 2 + ringRows) % ringRows, -1, n,
                          [&](int j, qsizetype slot) { Widen(ring + slot, src + (j + 1) * uStep); });
        };
        // Writes the new pixels (u0 .. u0 + n - 1, v) back.
        const auto putBack = [&](int v) {
            if (v < va || v > vb)
                return;
            uchar *const dst = origin + u0 * uStep + v * vStep;
            AlongDiagonal(ringRows, rowValues, v % ringRows, 0, n - 1,
                          [&](int j, qsizetype slot) { Narrow(dst + j * uStep, ring + slot); });
        };
        // Rows first, the lanes are rows of the picture: there the pixels
        // v .. v + 3 of each lane come in, and go back, sixteen bytes at a
        // time, so that each of the many rows is touched a quarter as often.
        // Lane j of v + k sits k ring rows below that of v.
        const qsizetype ringSize = qsizetype(ringRows) * rowValues;
        const auto below = [&](qsizetype slot, int k) {
            slot += k * qsizetype(rowValues);
            return slot >= ringSize ? slot - ringSize : slot;
        };
        const auto bringInFour = [&](int v) {
            if (v < va - 1 || v + 3 > vb + 1) {
                for (int k = 0; k < 4; ++k)
                    bringIn(v + k);
                return;
            }
            if ((v & 15) < 4 && v + 4 * kAhead <= vb + 1)
                for (int j = -1; j <= n; ++j)
                    Prefetch(origin + (u0 + j) * uStep + (v + 4 * kAhead) * vStep);
            const uchar *const src = origin + (u0 - 1) * uStep + v * vStep;
            AlongDiagonal(ringRows, rowValues, (v - 2 + ringRows) % ringRows, -1, n, [&](int j, qsizetype slot) {
                const uchar *const from = src + (j + 1) * uStep;
#if QOB_EFFECTS_SSE2
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
                const __m128i lo = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
                const __m128i hi = _mm_unpackhi_epi8(bytes, _mm_setzero_si128());
                Store4(ring + slot, lo);
                Store4(ring + below(slot, 1), _mm_unpackhi_epi64(lo, lo));
                Store4(ring + below(slot, 2), hi);
                Store4(ring + below(slot, 3), _mm_unpackhi_epi64(hi, hi));
#else
                for (int k = 0; k < 4; ++k)
                    Widen(ring + below(slot, k), from + 4 * k);
#endif
            });
        };
        const auto putBackFour = [&](int v) {
            if (v + 3 > vb) {
                for (int k = 0; k < 4; ++k)
                    putBack(v + k);
                return;
            }
            uchar *const dst = origin + u0 * uStep + v * vStep;
            AlongDiagonal(ringRows, rowValues, v % ringRows, 0, n - 1, [&](int j, qsizetype slot) {
                uchar *const to = dst + j * uStep;
#if QOB_EFFECTS_SSE2
                const __m128i lo = _mm_unpacklo_epi64(Load4(ring + slot), Load4(ring + below(slot, 1)));
                const __m128i hi = _mm_unpacklo_epi64(Load4(ring + below(slot, 2)), Load4(ring + below(slot, 3)));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(lo, hi));
#else
                for (int k = 0; k < 4; ++k)
                    Narrow(to + 4 * k, ring + below(slot, k));
#endif
            });
        };
        // Lane j of ring row r holds (u0 + j, r - 2 * j) from the moment
        // v = r - 2 * j is brought in until v + kRingRows is: after the last
        // step that reads it (r + 3, as lane j is read by steps r - 3 ..
        // r + 3) and after it went back (step v + 2 * (n - 1), or up to 3
        // steps later rows first), since the ring has at least 2 * n + 12
        // rows and pixels come in 5 to 8 steps ahead.
        int next = va - 1;
        const int tLast = vb + 2 * (n - 1);
        for (int t = va; t <= tLast; ++t) {
            // Row t + 3 is complete once v = t + 5 (lane -1) is in.
            if (columnsFirst) {
                for (; next <= t + 5; ++next)
                    bringIn(next);
            } else {
                for (; next <= t + 5; next += 4)
                    bringInFour(next);
            }
            const int jlo = std::max(0, (t - vb + 1) >> 1); // v <= vb
            const int jhi = std::min(n - 1, (t - va) >> 1); // v >= va
            std::uint16_t *const rows[7] = {ringRow(t - 3), ringRow(t - 2), ringRow(t - 1), ringRow(t),
                                            ringRow(t + 1), ringRow(t + 2), ringRow(t + 3)};
            InPlaceStep(rows, jlo, jhi, kernel);
            // Every lane of v = t - 2 * (n - 1) is final now.
            const int done = t - 2 * (n - 1);
            if (columnsFirst)
                putBack(done);
            else if (done >= va && ((done - va) % 4 == 3 || done == vb))
                putBackFour(done - (done - va) % 4);
        }
    }
}

// The lanes jlo .. jhi of one step with the wide kernel, where the
// processor has it.
inline bool StepWide(std::uint16_t *const rows[7], int jlo, int jhi, const wide::StepKernel &kernel)
{
    if (!wide::UseWideKernels())
        return false;
    wide::InPlaceStep(rows, (jlo + 1) * 4, (jhi - jlo + 1) * 4, kernel);
    return true;
}

// The kernels: the new value of one channel from the old centre p and the
// sum m of its eight neighbours, both as plain numbers and on eight 16-bit
// lanes at once (two pixels), and the same on the whole step with the wide
// kernel.
struct SoftenKernel {
    // round((P + N / 9) / 2) = round((9P + N) / 18), halves to even.
    unsigned operator()(unsigned p, unsigned m) const { return RoundDiv<18>(10 * p + m); }
#if QOB_EFFECTS_SSE2
    __m128i operator()(__m128i p, __m128i m) const
    {
        // With q = floor(num / 18), the value rounded halves to even is
        // floor((num + 8 + (q & 1)) / 18). num + 9 <= 4599, where
        // * 3641 >> 16 is the quotient by 18 exactly.
        const __m128i num = _mm_add_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(10)), m);
        const __m128i magic = _mm_set1_epi16(3641);
        const __m128i odd = _mm_and_si128(_mm_mulhi_epu16(num, magic), _mm_set1_epi16(1));
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(num, _mm_set1_epi16(8)), odd), magic);
    }
#endif
    bool WideStep(std::uint16_t *const rows[7], int jlo, int jhi) const
    {
        return StepWide(rows, jlo, jhi, {wide::StepKernel::Soften});
    }
};

struct BlurKernel {
    // N / 9 never ends in a half.
    unsigned operator()(unsigned p, unsigned m) const { return (p + m + 4) / 9; }
#if QOB_EFFECTS_SSE2
    __m128i operator()(__m128i p, __m128i m) const
    {
        // p + m + 4 <= 2299: * 7282 >> 16 divides by 9 exactly.
        const __m128i num = _mm_add_epi16(_mm_add_epi16(p, m), _mm_set1_epi16(4));
        return _mm_mulhi_epu16(num, _mm_set1_epi16(7282));
    }
#endif
    bool WideStep(std::uint16_t *const rows[7], int jlo, int jhi) const
    {
        return StepWide(rows, jlo, jhi, {wide::StepKernel::Blur});
    }
};

// (c * P - 2 * M) / d limited to 0 .. 255; a negative quotient truncates to
// 0 or below, and clamps to 0 either way.
struct SharpenKernel {
    unsigned operator()(unsigned p, unsigned m) const
    {
        const int v = 26 * int(p) - 2 * int(m);
        return unsigned(std::min(255, std::max(v, 0) / 10));
    }
#if QOB_EFFECTS_SSE2
    __m128i operator()(__m128i p, __m128i m) const
    {
        // -4080 <= v <= 6630 fits 16 bits; * 6554 >> 16 divides by 10
        // exactly up to there.
        const __m128i v = _mm_sub_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(26)), _mm_add_epi16(m, m));
        const __m128i q = _mm_mulhi_epu16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(6554));
        return _mm_min_epi16(q, _mm_set1_epi16(255));
    }
#endif
    bool WideStep(std::uint16_t *const rows[7], int jlo, int jhi) const
    {
        return StepWide(rows, jlo, jhi, {wide::StepKernel::Sharpen});
    }
};

struct SharpenMoreKernel {
    unsigned operator()(unsigned p, unsigned m) const
    {
        const int v = 24 * int(p) - 2 * int(m);
        return unsigned(std::min(255, std::max(v, 0) >> 3));
    }
#if QOB_EFFECTS_SSE2
    __m128i operator()(__m128i p, __m128i m) const
    {
        const __m128i v = _mm_sub_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(24)), _mm_add_epi16(m, m));
        const __m128i q = _mm_srli_epi16(_mm_max_epi16(v, _mm_setzero_si128()), 3);
        return _mm_min_epi16(q, _mm_set1_epi16(255));
    }
#endif
    bool WideStep(std::uint16_t *const rows[7], int jlo, int jhi) const
    {
        return StepWide(rows, jlo, jhi, {wide::StepKernel::SharpenMore});
    }
};

// ((k + 9) * P - M) / (k + 1) truncated, limited to 0 .. 255, for
// |k| <= 60000. The numerator stays below 2^24 in size, so it and the
// divisor are exact in single precision and their quotient is correctly
// rounded. A quotient that is not whole lies at least 1 / |k + 1| away from
// every whole number, much more than its rounding error, so cutting off its
// fraction truncates exactly as the integer division does.
struct EdgeKernel {
    int k;
    float divisor;
    unsigned operator()(unsigned p, unsigned m) const
    {
        const int v = (k + 9) * int(p) - int(m);
        const int q = static_cast<int>(static_cast<float>(v) / divisor);
        return unsigned(std::clamp(q, 0, 255));
    }
#if QOB_EFFECTS_SSE2
    // For -120 <= k <= 119 everything fits 16-bit lanes: |v| <= 32640, and
    // with s the sign of k + 1 the result is min(255, floor(max(s * v, 0) /
    // |k + 1|)) (a quotient of the other sign clamps to 0 either way). That
    // floor is x * ceil(65536 / |k + 1|) >> 16, or one less where that times
    // |k + 1| exceeds x (the product stays below 32767).
    bool narrow = false;
    short factor16 = 0, divisor16 = 1, magic = 0;
    bool negative = false;
    EdgeKernel(int kk, float d) : k(kk), divisor(d)
    {
        if (k >= -120 && k <= 119) {
            narrow = true;
            negative = k + 1 < 0;
            factor16 = static_cast<short>(k + 9);
            divisor16 = static_cast<short>(std::abs(k + 1));
            magic = static_cast<short>(static_cast<std::uint16_t>((65536 + divisor16 - 1) / divisor16));
        }
    }
    // The same narrow form on the whole step at once with the wide kernel.
    bool WideStep(std::uint16_t *const rows[7], int jlo, int jhi) const
    {
        return narrow && StepWide(rows, jlo, jhi,
                                {wide::StepKernel::EdgeEnhance, factor16, divisor16,
                                 static_cast<std::uint16_t>(magic), negative});
    }
    __m128i operator()(__m128i p, __m128i m) const
    {
        const __m128i zero = _mm_setzero_si128();
        if (narrow) {
            const __m128i cp = _mm_mullo_epi16(p, _mm_set1_epi16(factor16));
            const __m128i x = _mm_max_epi16(negative ? _mm_sub_epi16(m, cp) : _mm_sub_epi16(cp, m), zero);
            if (divisor16 == 1)
                return _mm_min_epi16(x, _mm_set1_epi16(255));
            const __m128i d = _mm_set1_epi16(divisor16);
            __m128i q = _mm_mulhi_epu16(x, _mm_set1_epi16(magic));
            q = _mm_add_epi16(q, _mm_cmpgt_epi16(_mm_mullo_epi16(q, d), x));
            return _mm_min_epi16(q, _mm_set1_epi16(255));
        }
        // (k + 9) * P and the difference are whole numbers below 2^24, so
        // single precision holds them exactly: the same float as above.
        const __m128 f = _mm_set1_ps(static_cast<float>(k + 9)), div = _mm_set1_ps(divisor);
        const auto half = [&](__m128i pp, __m128i mm) {
            const __m128 v = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(pp), f), _mm_cvtepi32_ps(mm));
            return _mm_cvttps_epi32(_mm_div_ps(v, div));
        };
        const __m128i lo = half(_mm_unpacklo_epi16(p, zero), _mm_unpacklo_epi16(m, zero));
        const __m128i hi = half(_mm_unpackhi_epi16(p, zero), _mm_unpackhi_epi16(m, zero));
        return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(lo, hi), zero), _mm_set1_epi16(255));
    }
#else
    EdgeKernel(int kk, float d) : k(kk), divisor(d) {}
#endif
};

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

#if QOB_EFFECTS_SSE2
// Computes out[0 .. n) sixteen bytes at a time while whole blocks fit and
// returns where it stopped. f gets the nine neighbours of two pixels as
// 16-bit lanes (0 .. 2 the row above, 3 .. 5 the row itself, 6 .. 8 the row
// below; left, centre, right) and returns signed 16-bit results, which are
// clamped to 0 .. 255; the fourth byte keeps its value.
template <class F>
int OldRowsSse2(uchar *__restrict out, const uchar *__restrict up, const uchar *__restrict mid,
                const uchar *__restrict down, int n, F f)
{
    const __m128i zero = _mm_setzero_si128(), fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const uchar *const rows[3] = {up, mid, down};
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i lo[9], hi[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[r] + i + 4 * (c - 1)));
                lo[3 * r + c] = _mm_unpacklo_epi8(v, zero);
                hi[3 * r + c] = _mm_unpackhi_epi8(v, zero);
            }
        const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mid + i));
        const __m128i v = _mm_packus_epi16(f(lo), f(hi));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_or_si128(_mm_andnot_si128(fourth, v), _mm_and_si128(fourth, centre)));
    }
    return i;
}
#endif

template <class F>
void FromOldInner(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    FromOldRows(w, a, [&f](uchar *out, const uchar *up, const uchar *mid, const uchar *down, int bytes) {
        OldRow(out, up, mid, down, bytes, f);
    });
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

// "Emboss" and "Engrave" with the wide kernel: a pixel reads only itself
// and the one below to its right, which stays old until the next row is
// done, so each row is one pass.
void DiagonalRows(const PicEffectPixels &w, const PicEffectArea &a, const ChannelColour &cc, bool engrave)
{
    const int n = a.x1 - 1 - a.x0;
    for (int y = a.y0; y <= a.y1 - 2 && n > 0; ++y)
        wide::DiagonalRow(reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y)),
                          reinterpret_cast<const std::uint32_t *>(w.Pixel(a.x0 + 1, y + 1)), n, cc.c, engrave);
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
    // Each pixel reads itself, the one below and the one on its right:
    // none of them comes before it in the columns-first walk, so all three
    // are still old, as they are in a rows-first pass that goes left to
    // right and reads x + 1 before writing x. That pass runs along the rows.
    const int xa = a.x0 + 1, xb = a.x1 - 2, ya = a.y0 + 1, yb = a.y1 - 2;
    if (xa > xb || ya > yb)
        return;
    const int bytes = (xb - xa + 1) * 4;
    for (int y = ya; y <= yb; ++y) {
        uchar *__restrict p = w.Pixel(xa, y);
        const uchar *__restrict below = w.Pixel(xa, y + 1);
        int i = 0;
#if QOB_EFFECTS_SSE2
        // round((4P + below + right) / 6), halves to even; the numerator is
        // at most 1530, where * 10923 >> 16 divides by 6 exactly.
        const __m128i zero = _mm_setzero_si128(), fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const auto half = [&](__m128i pp, __m128i rr, __m128i bb) {
            const __m128i num = _mm_add_epi16(_mm_slli_epi16(pp, 2), _mm_add_epi16(rr, bb));
            const __m128i q = _mm_mulhi_epu16(num, _mm_set1_epi16(10923));
            const __m128i rem = _mm_sub_epi16(num, _mm_mullo_epi16(q, _mm_set1_epi16(6)));
            const __m128i twice = _mm_add_epi16(_mm_add_epi16(rem, rem), _mm_and_si128(q, _mm_set1_epi16(1)));
            return _mm_sub_epi16(q, _mm_cmpgt_epi16(twice, _mm_set1_epi16(6)));
        };
        // Reads x .. x + 4 before writing x .. x + 3.
        for (; i + 16 <= bytes; i += 16) {
            const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i rv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 4));
            const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(below + i));
            const __m128i lo = half(_mm_unpacklo_epi8(pv, zero), _mm_unpacklo_epi8(rv, zero),
                                    _mm_unpacklo_epi8(bv, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(pv, zero), _mm_unpackhi_epi8(rv, zero),
                                    _mm_unpackhi_epi8(bv, zero));
            const __m128i out = _mm_or_si128(_mm_andnot_si128(fourth, _mm_packus_epi16(lo, hi)),
                                             _mm_and_si128(fourth, pv));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + i), out);
        }
#endif
        for (; i < bytes; ++i)
            if ((i & 3) != 3)
                p[i] = static_cast<uchar>(RoundDiv<6>(4u * p[i] + below[i] + p[i + 4]));
    }
}

void EffectSoften(const PicEffectPixels &w, const PicEffectArea &a)
{
    InPlaceInner(w, a, true, SoftenKernel{});
}

void EffectBlur(const PicEffectPixels &w, const PicEffectArea &a)
{
    InPlaceInner(w, a, true, BlurKernel{});
}

void EffectSharpen(const PicEffectPixels &w, const PicEffectArea &a)
{
    InPlaceInner(w, a, true, SharpenKernel{});
}

void EffectSharpenMore(const PicEffectPixels &w, const PicEffectArea &a)
{
    InPlaceInner(w, a, true, SharpenMoreKernel{});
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
#if QOB_EFFECTS_SSE2
    const __m128i plusLanes = _mm_set_epi16(0, static_cast<short>(cc.c[2]), static_cast<short>(cc.c[1]),
                                            static_cast<short>(cc.c[0]), 0, static_cast<short>(cc.c[2]),
                                            static_cast<short>(cc.c[1]), static_cast<short>(cc.c[0]));
#endif
    FromOldRows(w, a, [&](uchar *__restrict out, const uchar *__restrict up, const uchar *__restrict mid,
                          const uchar *__restrict down, int n) {
        int i = 0;
#if QOB_EFFECTS_SSE2
        // 8P + colour - M lies in -2040 .. 2295; packing to bytes clamps it.
        i = OldRowsSse2(out, up, mid, down, n, [&plusLanes](const __m128i *b) {
            const __m128i m = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(b[0], b[1]), _mm_add_epi16(b[2], b[3])),
                                            _mm_add_epi16(_mm_add_epi16(b[5], b[6]), _mm_add_epi16(b[7], b[8])));
            return _mm_sub_epi16(_mm_add_epi16(_mm_slli_epi16(b[4], 3), plusLanes), m);
        });
#endif
        for (; i < n; ++i) {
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
    if (wide::UseWideKernels()) {
        DiagonalRows(w, a, cc, false);
        return;
    }
    const qsizetype s = w.stride;
    RowsFirst(w, nullptr, a.x0, a.x1 - 2, a.y0, a.y1 - 2, [&](uchar *p, const uchar *) {
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uchar>(qMin(255, std::abs(p[c] + cc.c[c] - p[s + 4 + c])));
    });
}

void EffectRelief(const PicEffectPixels &w, const PicEffectArea &a)
{
    const auto relief = [](int ul, int uc, int ml, int mc, int mr, int dc, int dr) {
        const int d = 2 * ul + ml + uc - dc - mr - 2 * dr;
        // Truncating toward zero, as the integer division does.
        return static_cast<uchar>(std::clamp((mc + d) / 2 + 50, 0, 255));
    };
    FromOldRows(w, a, [&relief](uchar *__restrict out, const uchar *__restrict up, const uchar *__restrict mid,
                                const uchar *__restrict down, int n) {
        int i = 0;
#if QOB_EFFECTS_SSE2
        i = OldRowsSse2(out, up, mid, down, n, [](const __m128i *b) {
            // P + d lies in -1530 .. 1785; x - (x >> 15) adds 1 to negative
            // values, so the shift halves toward zero; packing clamps.
            const __m128i d = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(b[0], b[0]), _mm_add_epi16(b[3], b[1])),
                                            _mm_add_epi16(_mm_add_epi16(b[8], b[8]), _mm_add_epi16(b[7], b[5])));
            const __m128i x = _mm_add_epi16(b[4], d);
            const __m128i halved = _mm_srai_epi16(_mm_sub_epi16(x, _mm_srai_epi16(x, 15)), 1);
            return _mm_add_epi16(halved, _mm_set1_epi16(50));
        });
#endif
        for (; i < n; ++i)
            out[i] = (i & 3) == 3 ? mid[i]
                                  : relief(up[i - 4], up[i], mid[i - 4], mid[i], mid[i + 4], down[i], down[i + 4]);
    });
}

void EffectEngrave(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour)
{
    const ChannelColour cc = ChannelsOf(colour);
    if (wide::UseWideKernels()) {
        DiagonalRows(w, a, cc, true);
        return;
    }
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
        InPlaceInner(w, a, false, EdgeKernel(static_cast<int>(k), static_cast<float>(k + 1)));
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
