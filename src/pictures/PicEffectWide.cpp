// The 512-bit kernels. This file is compiled with AVX-512 enabled, so it
// keeps to intrinsics and its own helpers in an unnamed namespace: a shared
// inline function compiled here could be picked by the linker for the rest
// of the program, and run on a processor without these instructions.
#include "pictures/PicEffectWide.h"

#if defined(QOB_EFFECTS_WIDE)

// GCC 12 takes the deliberately undefined inputs inside some of its own
// AVX-512 intrinsics (the shifts) for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace qob::wide {

namespace {

// 32 pixels as three vectors of 16-bit lanes, one per channel (0..255). The
// lanes follow the packing order within each 128-bit block; Join puts them
// back where Split took them from.
struct Lanes32 {
    __m512i b, g, r;
};

inline Lanes32 Split(__m512i lo, __m512i hi)
{
    const __m512i m = _mm512_set1_epi32(0xFF);
    return {_mm512_packs_epi32(_mm512_and_si512(lo, m), _mm512_and_si512(hi, m)),
            _mm512_packs_epi32(_mm512_and_si512(_mm512_srli_epi32(lo, 8), m),
                               _mm512_and_si512(_mm512_srli_epi32(hi, 8), m)),
            _mm512_packs_epi32(_mm512_and_si512(_mm512_srli_epi32(lo, 16), m),
                               _mm512_and_si512(_mm512_srli_epi32(hi, 16), m))};
}

// The new pixels for lo and hi (each 16 pixels as read), their fourth bytes kept.
inline void Join(const Lanes32 &c, __m512i &lo, __m512i &hi)
{
    const __m512i fourth = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i bg = _mm512_or_si512(c.b, _mm512_slli_epi16(c.g, 8));
    lo = _mm512_or_si512(_mm512_and_si512(lo, fourth), _mm512_unpacklo_epi16(bg, c.r));
    hi = _mm512_or_si512(_mm512_and_si512(hi, fourth), _mm512_unpackhi_epi16(bg, c.r));
}

// Runs f over the row 32 pixels at a time; the last pixels go through masked
// loads and stores, so nothing past the row is touched.
template <class F>
inline void Each32(std::uint32_t *row, int n, F f)
{
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        __m512i lo = _mm512_loadu_si512(row + i);
        __m512i hi = _mm512_loadu_si512(row + i + 16);
        Lanes32 c = Split(lo, hi);
        f(c);
        Join(c, lo, hi);
        _mm512_storeu_si512(row + i, lo);
        _mm512_storeu_si512(row + i + 16, hi);
    }
    const int rest = n - i;
    if (rest <= 0)
        return;
    const auto mlo = static_cast<__mmask16>(rest >= 16 ? 0xFFFF : (1u << rest) - 1);
    const auto mhi = static_cast<__mmask16>(rest > 16 ? (1u << (rest - 16)) - 1 : 0);
    __m512i lo = _mm512_maskz_loadu_epi32(mlo, row + i);
    __m512i hi = _mm512_maskz_loadu_epi32(mhi, row + i + 16);
    Lanes32 c = Split(lo, hi);
    f(c);
    Join(c, lo, hi);
    _mm512_mask_storeu_epi32(row + i, mlo, lo);
    _mm512_mask_storeu_epi32(row + i + 16, mhi, hi);
}

// x / 3 for 0 <= x <= 766 in every lane.
inline __m512i Third(__m512i x)
{
    return _mm512_mulhi_epu16(x, _mm512_set1_epi16(21846));
}

// A 256-entry byte table as four 64-byte blocks.
struct Table {
    __m512i t[4];
};

inline Table LoadTable(const std::uint8_t *table)
{
    return {{_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64), _mm512_loadu_si512(table + 128),
             _mm512_loadu_si512(table + 192)}};
}

// Every byte of x looked up in the table: the low seven bits pick one of
// 128 bytes in each half, the top bit picks the half.
inline __m512i Lookup(__m512i x, const Table &t)
{
    const __m512i low = _mm512_permutex2var_epi8(t.t[0], x, t.t[1]);
    const __m512i high = _mm512_permutex2var_epi8(t.t[2], x, t.t[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

} // namespace

void TablesRow(std::uint32_t *row, int n, const std::uint8_t *const tables[3])
{
    // Byte masks of the channels within 16 pixels.
    constexpr __mmask64 kBlue = 0x1111111111111111ull;
    const bool one = tables[0] == tables[1] && tables[1] == tables[2];
    const Table t0 = LoadTable(tables[0]);
    const Table t1 = one ? t0 : LoadTable(tables[1]);
    const Table t2 = one ? t0 : LoadTable(tables[2]);
    const auto apply = [&](__m512i x) {
        if (one)
            return _mm512_mask_blend_epi8(kBlue * 7, x, Lookup(x, t0));
        __m512i r = _mm512_mask_blend_epi8(kBlue, x, Lookup(x, t0));
        r = _mm512_mask_blend_epi8(kBlue << 1, r, Lookup(x, t1));
        return _mm512_mask_blend_epi8(kBlue << 2, r, Lookup(x, t2));
    };
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(row + i, apply(_mm512_loadu_si512(row + i)));
    if (i < n) {
        const auto m = static_cast<__mmask16>((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(row + i, m, apply(_mm512_maskz_loadu_epi32(m, row + i)));
    }
}

int GrayedRow(std::uint32_t *row, int n, int *ties)
{
    int count = 0;
    int first = 0; // the first pixel of the 32 that Each32 hands over
    Each32(row, n, [&](Lanes32 &c) {
        const __m512i s = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(c.r, _mm512_set1_epi16(30)),
                                                            _mm512_mullo_epi16(c.g, _mm512_set1_epi16(59))),
                                           _mm512_mullo_epi16(c.b, _mm512_set1_epi16(11)));
        const __m512i t = _mm512_add_epi16(s, _mm512_set1_epi16(50));
        // t / 100 for t <= 25550.
        const __m512i q = _mm512_srli_epi16(_mm512_mulhi_epu16(t, _mm512_set1_epi16(-23592)), 6);
        // A sum ending in exactly a half keeps its pixel for the caller.
        const __mmask32 tie = _mm512_cmpeq_epi16_mask(t, _mm512_mullo_epi16(q, _mm512_set1_epi16(100)));
        for (std::uint32_t m = tie; m; m &= m - 1) {
            // Lane 8k + j holds pixel 4k + j of the first 16 for j < 4,
            // pixel 16 + 4k + j - 4 of the next 16 otherwise.
            const int lane = __builtin_ctz(m), k = lane >> 3, j = lane & 7;
            const int pixel = first + (j < 4 ? 4 * k + j : 16 + 4 * k + j - 4);
            if (pixel < n)
                ties[count++] = pixel;
        }
        first += 32;
        c.b = _mm512_mask_blend_epi16(tie, q, c.b);
        c.g = _mm512_mask_blend_epi16(tie, q, c.g);
        c.r = _mm512_mask_blend_epi16(tie, q, c.r);
    });
    return count;
}

void CharcoalRow(std::uint32_t *row, int n)
{
    Each32(row, n, [](Lanes32 &c) {
        // |u * d| = u * |d| with u a channel and d in -255..765; the product
        // (below 2^18) comes as its low and high 16 bits, and is divided by
        // 256 with halves to even, then limited to 255.
        const __m512i byte = _mm512_set1_epi16(0xFF), one = _mm512_set1_epi16(1), half = _mm512_set1_epi16(127);
        const auto per256 = [=](__m512i u, __m512i d) {
            const __m512i lo = _mm512_mullo_epi16(u, d), hi = _mm512_mulhi_epu16(u, d);
            const __m512i q = _mm512_or_si512(_mm512_slli_epi16(hi, 8), _mm512_srli_epi16(lo, 8));
            const __m512i up = _mm512_srli_epi16(
                _mm512_add_epi16(_mm512_and_si512(lo, byte), _mm512_add_epi16(half, _mm512_and_si512(q, one))), 8);
            return _mm512_min_epi16(_mm512_add_epi16(q, up), byte);
        };
        const __m512i d1 = _mm512_abs_epi16(_mm512_sub_epi16(_mm512_add_epi16(_mm512_add_epi16(c.g, c.g), c.r), c.b));
        const __m512i d2 = _mm512_abs_epi16(_mm512_sub_epi16(_mm512_add_epi16(_mm512_add_epi16(c.b, c.b), c.r), c.g));
        const __m512i r = per256(c.r, d1), g = per256(c.r, d2), b = per256(c.g, d2);
        c.r = Third(_mm512_add_epi16(_mm512_add_epi16(r, g), _mm512_add_epi16(b, one)));
        c.g = g;
        c.b = b;
    });
}

void FlameRow(std::uint32_t *row, int n)
{
    Each32(row, n, [](Lanes32 &c) {
        const __m512i avg = Third(_mm512_add_epi16(_mm512_add_epi16(c.r, c.g), _mm512_add_epi16(c.b, _mm512_set1_epi16(1))));
        const __mmask32 change = _mm512_cmpgt_epi16_mask(c.r, c.b);
        // |B - avg| never passes 255.
        c.b = _mm512_mask_abs_epi16(c.b, change, _mm512_sub_epi16(c.b, avg));
        c.r = _mm512_mask_min_epi16(c.r, change, _mm512_add_epi16(avg, c.r), _mm512_set1_epi16(255));
    });
}

namespace {

// s / 2 rounded, halves to even.
inline __m512i Half(__m512i s)
{
    const __m512i q = _mm512_srli_epi16(s, 1);
    return _mm512_add_epi16(q, _mm512_and_si512(_mm512_and_si512(s, q), _mm512_set1_epi16(1)));
}

} // namespace

void PurpleRainRow(std::uint32_t *row, int n)
{
    Each32(row, n, [](Lanes32 &c) {
        const __m512i r = Half(_mm512_add_epi16(c.g, c.r));
        c.g = Half(_mm512_add_epi16(c.b, c.g));
        c.b = Half(_mm512_add_epi16(r, c.b));
        c.r = r;
    });
}

void SpookyRow(std::uint32_t *row, int n)
{
    Each32(row, n, [](Lanes32 &c) {
        c.b = Half(_mm512_add_epi16(c.r, c.b));
        c.g = Half(_mm512_add_epi16(c.r, c.g));
    });
}

void DiagonalRow(std::uint32_t *row, const std::uint32_t *below, int n, const int colour[3], bool engrave)
{
    const __m512i cc = _mm512_set1_epi64(static_cast<long long>(colour[0])
                                         | static_cast<long long>(colour[1]) << 16
                                         | static_cast<long long>(colour[2]) << 32);
    const __m512i top = _mm512_set1_epi16(255);
    for (int i = 0; i < n; i += 8) {
        const auto m = static_cast<__mmask8>(n - i >= 8 ? 0xFF : (1u << (n - i)) - 1);
        const __m256i p = _mm256_maskz_loadu_epi32(m, row + i);
        const __m256i q = _mm256_maskz_loadu_epi32(m, below + i);
        const __m512i here = _mm512_cvtepu8_epi16(p), there = _mm512_cvtepu8_epi16(q);
        const __m512i v = engrave ? _mm512_sub_epi16(_mm512_add_epi16(there, cc), here)
                                  : _mm512_sub_epi16(_mm512_add_epi16(here, cc), there);
        const __m256i out = _mm512_cvtepi16_epi8(_mm512_min_epi16(_mm512_abs_epi16(v), top));
        _mm256_mask_storeu_epi32(row + i, m, _mm256_mask_blend_epi8(0x88888888u, out, p));
    }
}

void FreezeRow(std::uint32_t *row, int n, int m, int c, int shift)
{
    const __m512i factor = _mm512_set1_epi32(m | (c << 16));
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m512i one = _mm512_set1_epi16(1), limit = _mm512_set1_epi16(255);
    Each32(row, n, [&](Lanes32 &l) {
        const __m512i sum = _mm512_add_epi16(_mm512_add_epi16(l.b, l.g), l.r);
        const auto value = [&](__m512i u) {
            const __m512i size = _mm512_abs_epi16(_mm512_sub_epi16(_mm512_add_epi16(u, u), sum));
            // size * m + c in 32-bit lanes.
            const __m512i lo = _mm512_srl_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(size, one), factor), count);
            const __m512i hi = _mm512_srl_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(size, one), factor), count);
            return _mm512_min_epi16(_mm512_packs_epi32(lo, hi), limit);
        };
        l = {value(l.b), value(l.g), value(l.r)};
    });
}

int FlipHRow(std::uint32_t *row, int n)
{
    const __m512i reverse = _mm512_set_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i fourth = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 16 <= n - i - 16; i += 16) {
        std::uint32_t *left = row + i, *right = row + n - i - 16;
        const __m512i p = _mm512_loadu_si512(left), q = _mm512_loadu_si512(right);
        // fourth ? own : mirror's, bit by bit.
        _mm512_storeu_si512(left, _mm512_ternarylogic_epi32(fourth, p, _mm512_permutexvar_epi32(reverse, q), 0xCA));
        _mm512_storeu_si512(right, _mm512_ternarylogic_epi32(fourth, q, _mm512_permutexvar_epi32(reverse, p), 0xCA));
    }
    return i;
}

void BlendRow(std::uint32_t *row, int n, const double *keep, const double *const part[3])
{
    const __m256i byte = _mm256_set1_epi32(0xFF), zero = _mm256_setzero_si256();
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Eight pixels: for each channel the product and the sum are the plain
    // double operations (this file is built without contraction into fused
    // multiply-adds), the conversion rounds halves to even, and limiting
    // the whole result to 0..255 is limiting the sum before rounding.
    const auto eight = [&](__m256i px, __m512d k, const __m512d (&p)[3]) {
        __m256i out = _mm256_and_si256(px, fourth);
        for (int c = 0; c < 3; ++c) {
            const __m256i v = _mm256_and_si256(_mm256_srli_epi32(px, 8 * c), byte);
            const __m512d x = _mm512_add_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(v), k), p[c]);
            const __m256i r = _mm256_min_epi32(_mm256_max_epi32(_mm512_cvtpd_epi32(x), zero), byte);
            out = _mm256_or_si256(out, _mm256_slli_epi32(r, 8 * c));
        }
        return out;
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512d p[3] = {_mm512_loadu_pd(part[0] + i), _mm512_loadu_pd(part[1] + i), _mm512_loadu_pd(part[2] + i)};
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row + i), eight(px, _mm512_loadu_pd(keep + i), p));
    }
    if (i < n) {
        const auto m = static_cast<__mmask8>((1u << (n - i)) - 1);
        const __m512d p[3] = {_mm512_maskz_loadu_pd(m, part[0] + i), _mm512_maskz_loadu_pd(m, part[1] + i),
                              _mm512_maskz_loadu_pd(m, part[2] + i)};
        const __m256i px = _mm256_maskz_loadu_epi32(m, row + i);
        _mm256_mask_storeu_epi32(row + i, m, eight(px, _mm512_maskz_loadu_pd(m, keep + i), p));
    }
}

namespace {

template <class K>
void StepWith(std::uint16_t *const rows[7], int first, int count, K kernel)
{
    constexpr __mmask32 kFourth = 0x88888888u;
    for (int i = first; i < first + count; i += 32) {
        const int left = first + count - i;
        const auto m = static_cast<__mmask32>(left >= 32 ? 0xFFFFFFFFu : (1u << left) - 1);
        const auto at = [m](const std::uint16_t *q) { return _mm512_maskz_loadu_epi16(m, q); };
        const __m512i p = at(rows[3] + i);
        const __m512i sum = _mm512_add_epi16(
            _mm512_add_epi16(_mm512_add_epi16(at(rows[0] + i - 4), at(rows[1] + i - 4)),
                             _mm512_add_epi16(at(rows[2] + i - 4), at(rows[2] + i))),
            _mm512_add_epi16(_mm512_add_epi16(at(rows[4] + i), at(rows[4] + i + 4)),
                             _mm512_add_epi16(at(rows[5] + i + 4), at(rows[6] + i + 4))));
        _mm512_mask_storeu_epi16(rows[3] + i, m, _mm512_mask_blend_epi16(kFourth, kernel(p, sum), p));
    }
}

} // namespace

void InPlaceStep(std::uint16_t *const rows[7], int first, int count, const StepKernel &k)
{
    const __m512i zero = _mm512_setzero_si512(), top = _mm512_set1_epi16(255);
    const auto set = [](int v) { return _mm512_set1_epi16(static_cast<short>(v)); };
    switch (k.kind) {
    case StepKernel::Soften:
        StepWith(rows, first, count, [&](__m512i p, __m512i m) {
            // round((10p + m) / 18), halves to even, as in the narrow kernel.
            const __m512i num = _mm512_add_epi16(_mm512_mullo_epi16(p, set(10)), m);
            const __m512i odd = _mm512_and_si512(_mm512_mulhi_epu16(num, set(3641)), set(1));
            return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_add_epi16(num, set(8)), odd), set(3641));
        });
        break;
    case StepKernel::Blur:
        StepWith(rows, first, count, [&](__m512i p, __m512i m) {
            return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_add_epi16(p, m), set(4)), set(7282));
        });
        break;
    case StepKernel::Sharpen:
        StepWith(rows, first, count, [&](__m512i p, __m512i m) {
            const __m512i v = _mm512_sub_epi16(_mm512_mullo_epi16(p, set(26)), _mm512_add_epi16(m, m));
            return _mm512_min_epi16(_mm512_mulhi_epu16(_mm512_max_epi16(v, zero), set(6554)), top);
        });
        break;
    case StepKernel::SharpenMore:
        StepWith(rows, first, count, [&](__m512i p, __m512i m) {
            const __m512i v = _mm512_sub_epi16(_mm512_mullo_epi16(p, set(24)), _mm512_add_epi16(m, m));
            return _mm512_min_epi16(_mm512_srli_epi16(_mm512_max_epi16(v, zero), 3), top);
        });
        break;
    case StepKernel::EdgeEnhance: {
        const __m512i f = set(k.factor), d = set(k.divisor), mul = set(k.magic), one = set(1);
        const bool negative = k.negative, divide = k.divisor != 1;
        StepWith(rows, first, count, [&](__m512i p, __m512i m) {
            const __m512i cp = _mm512_mullo_epi16(p, f);
            const __m512i x = _mm512_max_epi16(negative ? _mm512_sub_epi16(m, cp) : _mm512_sub_epi16(cp, m), zero);
            __m512i q = x;
            if (divide) {
                q = _mm512_mulhi_epu16(x, mul);
                q = _mm512_mask_sub_epi16(q, _mm512_cmpgt_epi16_mask(_mm512_mullo_epi16(q, d), x), q, one);
            }
            return _mm512_min_epi16(q, top);
        });
        break;
    }
    }
}

} // namespace qob::wide

#else

// Built without the wide instructions: UseWideKernels() is always false,
// so these are never called; they are here for the linker.
namespace qob::wide {
void TablesRow(std::uint32_t *, int, const std::uint8_t *const[3]) {}
int GrayedRow(std::uint32_t *, int, int *)
{
    return 0;
}
void CharcoalRow(std::uint32_t *, int) {}
void FlameRow(std::uint32_t *, int) {}
void PurpleRainRow(std::uint32_t *, int) {}
void SpookyRow(std::uint32_t *, int) {}
void DiagonalRow(std::uint32_t *, const std::uint32_t *, int, const int[3], bool) {}
void FreezeRow(std::uint32_t *, int, int, int, int) {}
int FlipHRow(std::uint32_t *, int)
{
    return 0;
}
void BlendRow(std::uint32_t *, int, const double *, const double *const[3]) {}
void InPlaceStep(std::uint16_t *const[7], int, int, const StepKernel &) {}
} // namespace qob::wide

#endif
