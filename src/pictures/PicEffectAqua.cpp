// "Aqua": every pixel takes the mean of the calmest of the four 3 x 3
// windows around it, read from the picture as it was before the effect.
#include "pictures/PicEffectCore.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QOB_EFFECTS_SSE2 1
#endif

namespace qob {

void EffectAqua(const PicEffectPixels &w, const PicEffectArea &a)
{
    const int xa = a.x0 + 2, xb = a.x1 - 3, ya = a.y0 + 2, yb = a.y1 - 3;
    if (xa > xb || ya > yb)
        return;
    // Each 3 x 3 window is one of the four windows of four pixels, so the mean
    // and spread of every window are worked out once, a row of windows at a
    // time, one value per byte of a pixel. A window is named by its top-left
    // corner; a pixel (x, y) uses the corners (x-2, y-2) upper-left,
    // (x, y-2) upper-right, (x-2, y) lower-left and (x, y) lower-right. The
    // rows y-2 and y of corners are kept in a ring of three.
    //
    // The windows of corner row j cover rows j .. j + 2. Those of rows
    // ya - 2 .. ya are worked out before anything is written, every later
    // row j just before row j is written: rows j .. j + 2 are then still as
    // they were, so the windows read the picture itself, exactly as a copy
    // taken before the effect would be.
    const PicEffectPixels &snap = w;
    const int cx0 = xa - 2;
    const int lanes = (xb - cx0 + 1) * 4;
    std::vector<uchar> means(size_t(3) * size_t(lanes));
    std::vector<std::uint16_t> spreads(size_t(3) * size_t(lanes));
    int ringRow[3] = {-1, -1, -1};
    const qsizetype s = snap.stride;
    const auto corners = [&](int j) {
        const int slot = j % 3;
        uchar *__restrict mean = means.data() + size_t(slot) * size_t(lanes);
        std::uint16_t *__restrict spread = spreads.data() + size_t(slot) * size_t(lanes);
        if (ringRow[slot] != j) {
            ringRow[slot] = j;
            const uchar *__restrict r0 = snap.Pixel(cx0, j);
            const uchar *__restrict r1 = r0 + s;
            const uchar *__restrict r2 = r1 + s;
            int i = 0;
#ifdef QOB_EFFECTS_SSE2
            // Eight values at a time in 16-bit lanes; sums are at most
            // 9 * 255 and (sum * 58255) >> 19 is sum / 9 for all of them.
            const __m128i zero = _mm_setzero_si128();
            const auto at = [zero](const uchar *q) {
                return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(q)), zero);
            };
            const auto dist = [](__m128i v, __m128i m) {
                return _mm_max_epi16(_mm_sub_epi16(v, m), _mm_sub_epi16(m, v));
            };
            for (; i + 8 <= lanes; i += 8) {
                const __m128i v0 = at(r0 + i), v1 = at(r0 + i + 4), v2 = at(r0 + i + 8);
                const __m128i v3 = at(r1 + i), v4 = at(r1 + i + 4), v5 = at(r1 + i + 8);
                const __m128i v6 = at(r2 + i), v7 = at(r2 + i + 4), v8 = at(r2 + i + 8);
                const __m128i sum = _mm_add_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(v0, v1), _mm_add_epi16(v2, v3)),
                                  _mm_add_epi16(_mm_add_epi16(v4, v5), _mm_add_epi16(v6, v7))),
                    v8);
                const __m128i m = _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(-7281)), 3);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(mean + i), _mm_packus_epi16(m, m));
                const __m128i d = _mm_add_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(dist(v0, m), dist(v1, m)),
                                                _mm_add_epi16(dist(v2, m), dist(v3, m))),
                                  _mm_add_epi16(_mm_add_epi16(dist(v4, m), dist(v5, m)),
                                                _mm_add_epi16(dist(v6, m), dist(v7, m)))),
                    dist(v8, m));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(spread + i), d);
            }
#endif
            for (; i < lanes; ++i) {
                const int v0 = r0[i], v1 = r0[i + 4], v2 = r0[i + 8];
                const int v3 = r1[i], v4 = r1[i + 4], v5 = r1[i + 8];
                const int v6 = r2[i], v7 = r2[i + 4], v8 = r2[i + 8];
                const int m = (v0 + v1 + v2 + v3 + v4 + v5 + v6 + v7 + v8) / 9;
                mean[i] = static_cast<uchar>(m);
                spread[i] = static_cast<std::uint16_t>(std::abs(v0 - m) + std::abs(v1 - m) + std::abs(v2 - m)
                                                       + std::abs(v3 - m) + std::abs(v4 - m) + std::abs(v5 - m)
                                                       + std::abs(v6 - m) + std::abs(v7 - m) + std::abs(v8 - m));
            }
        }
    };
    const int bytes = (xb - xa + 1) * 4;
    corners(ya - 2);
    corners(ya - 1);
    for (int y = ya; y <= yb; ++y) {
        corners(y - 2);
        corners(y);
        const size_t upperAt = size_t((y - 2) % 3) * size_t(lanes), lowerAt = size_t(y % 3) * size_t(lanes);
        const uchar *__restrict upperMean = means.data() + upperAt;
        const uchar *__restrict lowerMean = means.data() + lowerAt;
        const std::uint16_t *__restrict upperSpread = spreads.data() + upperAt;
        const std::uint16_t *__restrict lowerSpread = spreads.data() + lowerAt;
        uchar *__restrict out = w.Pixel(xa, y);
        int i = 0;
#ifdef QOB_EFFECTS_SSE2
        // Eight bytes at a time, the same search with compares and selects;
        // spreads are at most 9 * 255, so signed 16-bit compares do.
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            const auto means8 = [zero](const uchar *q) {
                return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(q)), zero);
            };
            const auto spreads8 = [](const std::uint16_t *q) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            };
            const auto select = [](__m128i take, __m128i yes, __m128i no) {
                return _mm_or_si128(_mm_and_si128(take, yes), _mm_andnot_si128(take, no));
            };
            for (; i + 8 <= bytes; i += 8) {
                const __m128i s0 = spreads8(upperSpread + i), s1 = spreads8(upperSpread + i + 8);
                const __m128i s2 = spreads8(lowerSpread + i), s3 = spreads8(lowerSpread + i + 8);
                const __m128i take1 = _mm_cmplt_epi16(s1, s0);
                __m128i best = _mm_min_epi16(s0, s1);
                __m128i value = select(take1, means8(upperMean + i + 8), means8(upperMean + i));
                const __m128i take2 = _mm_cmplt_epi16(s2, best);
                best = _mm_min_epi16(best, s2);
                value = select(take2, means8(lowerMean + i), value);
                value = select(_mm_cmplt_epi16(s3, best), means8(lowerMean + i + 8), value);
                const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(out + i));
                const __m128i bytes8 = _mm_packus_epi16(value, value);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i),
                                 _mm_or_si128(_mm_and_si128(old, fourth), _mm_andnot_si128(fourth, bytes8)));
            }
        }
#endif
        for (; i < bytes; ++i) {
            // The search starts from 99999, above every spread, so the
            // upper-left window is taken first; later ones only when smaller.
            const int s0 = upperSpread[i], s1 = upperSpread[i + 8], s2 = lowerSpread[i], s3 = lowerSpread[i + 8];
            const bool take1 = s1 < s0;
            int best = take1 ? s1 : s0;
            int value = take1 ? upperMean[i + 8] : upperMean[i];
            const bool take2 = s2 < best;
            best = take2 ? s2 : best;
            value = take2 ? lowerMean[i] : value;
            value = s3 < best ? lowerMean[i + 8] : value;
            out[i] = (i & 3) == 3 ? out[i] : static_cast<uchar>(value);
        }
    }
}

} // namespace qob
