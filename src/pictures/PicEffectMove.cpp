// Effects that move pixels or depend on where a pixel lies in the rectangle:
// flips, colour slides, diffusion and pixelation.
#include "pictures/PicEffectCore.h"

#include "pictures/PicEffectRandom.h"
#include "pictures/PicEffectWide.h"
#include "services/Numbers.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QOB_EFFECTS_SSE2 1
#endif

namespace qob {

namespace {

// How many rows ahead a walk down a narrow band asks for its pixels.
constexpr int kAhead = 12;

} // namespace

void EffectFlipH(const PicEffectPixels &w, const PicEffectArea &a)
{
    // The swaps of one row touch that row only, so the rows can go one after
    // the other, each with its swaps in their order.
    const int last = RoundHalfEven((a.x0 + a.x1) / 2.0 - 1.0);
    if (last < a.x0)
        return;
    constexpr std::uint32_t kFourth = 0xFF000000u;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(w.Pixel(0, y));
        int x = a.x0;
        if (wide::UseWideKernels())
            x += wide::FlipHRow(row + a.x0, a.x1 - a.x0);
#ifdef QOB_EFFECTS_SSE2
        // Four swaps at a time while the four pixels at each end do not
        // overlap: pixels x .. x + 3 with their mirrors, four in reverse order.
        const __m128i fourth = _mm_set1_epi32(static_cast<int>(kFourth));
        for (; x + 3 <= last && x + 4 <= a.x1 - 1 - (x - a.x0) - 3; x += 4) {
            auto *left = reinterpret_cast<__m128i *>(row + x);
            auto *right = reinterpret_cast<__m128i *>(row + (a.x1 - 1 - (x - a.x0) - 3));
            const __m128i p = _mm_loadu_si128(left), q = _mm_loadu_si128(right);
            const __m128i pr = _mm_shuffle_epi32(p, 0x1B), qr = _mm_shuffle_epi32(q, 0x1B);
            _mm_storeu_si128(left, _mm_or_si128(_mm_and_si128(p, fourth), _mm_andnot_si128(fourth, qr)));
            _mm_storeu_si128(right, _mm_or_si128(_mm_and_si128(q, fourth), _mm_andnot_si128(fourth, pr)));
        }
#endif
        for (; x <= last; ++x) {
            const int mirror = a.x1 - 1 - (x - a.x0);
            const std::uint32_t p = row[x], q = row[mirror];
            row[x] = (p & kFourth) | (q & ~kFourth);
            row[mirror] = (q & kFourth) | (p & ~kFourth);
        }
    }
}

void EffectFlipV(const PicEffectPixels &w, const PicEffectArea &a)
{
    const int last = RoundHalfEven((a.y0 + a.y1) / 2.0 - 1.0);
    // The width is read once: the rows' stores could otherwise be taken to
    // change it, and the loop would not be vectorised.
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y <= last; ++y) {
        auto *__restrict p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        auto *__restrict q = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, a.y1 - 1 - (y - a.y0)));
        if (p == q)
            continue;
        constexpr std::uint32_t kFourth = 0xFF000000u;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t u = p[i], v = q[i];
            p[i] = (u & kFourth) | (v & ~kFourth);
            q[i] = (v & kFourth) | (u & ~kFourth);
        }
    }
}

bool EffectSlide(const PicEffectPixels &w, const PicEffectArea &a, SlideEdge edge, int percent,
                 std::uint32_t colour)
{
    if (percent == 0)
        return false;
    const bool horizontal = edge == SlideEdge::Left || edge == SlideEdge::Right;
    const int extent = horizontal ? a.x1 - a.x0 : a.y1 - a.y0;
    const int h = RoundHalfEven(extent / (100.0 / percent));
    if (h <= 0)
        return true;
    // Above 100 % the band would reach past the rectangle; the weights keep
    // their spacing, the band stops at the far edge.
    const int lines = std::min(h, extent);
    const ChannelColour cc = ChannelsOf(colour);
    // Every pixel of a line gets the same blend, so each line gets a table
    // per channel. Columns go in bands of kBand lines, walked row by row.
    // Channels of the same colour value share their table, worked out once.
    constexpr int kBand = 32;
    using Tables = std::array<std::array<uchar, 256>, 3>;
    std::vector<Tables> tables(size_t(std::min(lines, kBand)));
    // The weight of the next line: from 1 down by 1 / h, in single precision.
    float weight = 1.0f;
    const auto nextWeight = [&weight, h] {
        const double wt = weight;
        weight = static_cast<float>(weight - 1.0 / h);
        return wt;
    };
    const auto fill = [&](Tables &table) {
        const double wt = nextWeight();
        for (size_t c = 0; c < 3; ++c) {
            size_t same = c;
            for (size_t d = 0; d < c; ++d)
                if (cc.c[d] == cc.c[c]) {
                    same = d;
                    break;
                }
            if (same != c) {
                table[c] = table[same];
                continue;
            }
            const double part = cc.c[c] * wt;
            for (int v = 0; v < 256; ++v)
                table[c][size_t(v)] = static_cast<uchar>(RoundClamp255(v * (1.0 - wt) + part));
        }
    };
    const auto blend = [](std::uint32_t &p, const Tables &table) {
        const std::uint32_t u = p;
        p = (u & 0xFF000000u) | table[0][u & 0xFF] | std::uint32_t(table[1][(u >> 8) & 0xFF]) << 8
            | std::uint32_t(table[2][(u >> 16) & 0xFF]) << 16;
    };
    if (horizontal && wide::UseWideKernels()) {
        // The same blend worked out per pixel, with each line's two terms in
        // arrays left to right across the band, a whole row at a time.
        const size_t count = size_t(lines);
        std::vector<double> keep(count), parts(3 * count);
        for (size_t i = 0; i < count; ++i) {
            const double wt = nextWeight();
            const size_t k = edge == SlideEdge::Left ? i : count - 1 - i;
            keep[k] = 1.0 - wt;
            for (size_t c = 0; c < 3; ++c)
                parts[c * count + k] = cc.c[c] * wt;
        }
        const double *const part[3] = {parts.data(), parts.data() + count, parts.data() + 2 * count};
        const int x = edge == SlideEdge::Left ? a.x0 : a.x1 - lines;
        for (int y = a.y0; y < a.y1; ++y)
            wide::BlendRow(reinterpret_cast<std::uint32_t *>(w.Pixel(x, y)), lines, keep.data(), part);
        return true;
    }
    if (horizontal) {
        // The lines of a band lie side by side; a row of the band is walked
        // left to right whichever edge the band starts from.
        for (int first = 0; first < lines; first += kBand) {
            const int n = std::min(kBand, lines - first);
            for (int j = 0; j < n; ++j)
                fill(tables[size_t(j)]);
            const bool left = edge == SlideEdge::Left;
            const int x = left ? a.x0 + first : a.x1 - first - n;
            for (int y = a.y0; y < a.y1; ++y) {
                auto *p = reinterpret_cast<std::uint32_t *>(w.Pixel(x, y));
                // Rows lie too far apart for the processor to fetch the
                // band's next rows by itself: ask for them a little ahead.
                if (y + kAhead < a.y1)
                    FetchAhead(w.Pixel(x, y + kAhead), 4 * n);
                if (left)
                    for (int j = 0; j < n; ++j)
                        blend(p[j], tables[size_t(j)]);
                else
                    for (int j = 0; j < n; ++j)
                        blend(p[j], tables[size_t(n - 1 - j)]);
            }
        }
    } else {
        const int n = a.x1 - a.x0;
        const bool useWide = wide::UseWideKernels();
        // Channels with the same table look up one copy of it.
        const std::uint8_t *t[3];
        for (size_t c = 0; c < 3; ++c)
            t[c] = tables[0][c].data();
        for (size_t c = 1; c < 3; ++c)
            for (size_t d = 0; d < c; ++d)
                if (cc.c[d] == cc.c[c]) {
                    t[c] = t[d];
                    break;
                }
        for (int i = 0; i < lines; ++i) {
            fill(tables[0]);
            auto *p = reinterpret_cast<std::uint32_t *>(
                w.Pixel(a.x0, edge == SlideEdge::Top ? a.y0 + i : a.y1 - 1 - i));
            if (useWide) {
                wide::TablesRow(p, n, t);
                continue;
            }
            for (int x = 0; x < n; ++x)
                blend(p[x], tables[0]);
        }
    }
    return true;
}

void EffectDiffuse(const PicEffectPixels &w, const PicEffectArea &a, int amount, PicEffectRandom &rnd)
{
    const int range = RoundHalfEven(amount * 12.0 / 100.0);
    const int half = RoundHalfEven(range / 2.0);
    for (int x = a.x0; x < a.x1; ++x)
        for (int y = a.y0; y < a.y1; ++y) {
            std::int64_t dx = RoundEven(static_cast<double>(rnd.Next()) * range - half);
            std::int64_t dy = RoundEven(static_cast<double>(rnd.Next()) * range - half);
            if (x + dx < a.x0 || x + dx > a.x1 - 1)
                dx = 0;
            if (y + dy < a.y0 || y + dy > a.y1 - 1)
                dy = 0;
            if (dx == 0 && dy == 0)
                continue;
            uchar *p = w.Pixel(x, y);
            const uchar *q = w.Pixel(static_cast<int>(x + dx), static_cast<int>(y + dy));
            p[0] = q[0];
            p[1] = q[1];
            p[2] = q[2];
        }
}

bool EffectPixelize(const PicEffectPixels &w, const PicEffectArea &a, int blockSize)
{
    if (blockSize == 0)
        return false;
    const std::int64_t p = blockSize;
    const int width = a.x1 - a.x0;
    if (width <= 0 || a.y1 <= a.y0)
        return true;

    // A block's averages depend only on its first column and on t, and t
    // is the same for whole bands of rows: each block is summed once per band.
    // All blocks of a band are summed in its first row, before anything of
    // them is written: the band's rows below are untouched, rows above it
    // in the block lie outside the rectangle, and in the row itself only
    // columns left of the block have been written. So the sums read the
    // picture itself, exactly as a copy taken before the effect would be.
    std::vector<std::array<int, 3>> cache(static_cast<size_t>(width));
    std::vector<char> known(static_cast<size_t>(width), 0);
    std::int64_t band = 0;
    bool haveBand = false;
    std::array<int, 3> avg = {0, 0, 0};

    for (int y = a.y0; y < a.y1; ++y) {
        const std::int64_t t = p * ((y - 1) / p);
        if (!haveBand || t != band) {
            band = t;
            haveBand = true;
            std::fill(known.begin(), known.end(), 0);
        }
        // The averages change where (x - 1) % p == 0, that is at every
        // |p|-th column from the first x >= x0 with x = 1 modulo |p|; the
        // pixels from one such column to the next get the same averages.
        auto *out = reinterpret_cast<std::uint32_t *>(w.Pixel(0, y));
        const auto fill = [&](std::int64_t from, std::int64_t to) {
            const std::uint32_t value = std::uint32_t(avg[0]) | (std::uint32_t(avg[1]) << 8)
                                        | (std::uint32_t(avg[2]) << 16);
            for (std::int64_t x = from; x < to; ++x)
                out[x] = (out[x] & 0xFF000000u) | value;
        };
        const std::int64_t step = p < 0 ? -p : p;
        const std::int64_t rest = ((a.x0 - 1) % step + step) % step;
        const std::int64_t first = a.x0 + (rest ? step - rest : 0);
        fill(a.x0, std::min<std::int64_t>(first, a.x1));
        for (std::int64_t x = first; x < a.x1; x += step) {
            const auto i = static_cast<size_t>(x - a.x0);
            if (!known[i]) {
                const std::int64_t xa = x;
                const std::int64_t xb = std::min<std::int64_t>(x + p - 1, a.x1 - 1);
                const std::int64_t ya = std::max<std::int64_t>(t + 1, 0);
                const std::int64_t yb = std::min<std::int64_t>(t + p, a.y1 - 1);
                std::int64_t sum[3] = {0, 0, 0};
                std::int64_t count = 0;
                for (std::int64_t yy = ya; yy <= yb; ++yy) {
                    const uchar *q = w.Pixel(static_cast<int>(xa), static_cast<int>(yy));
                    for (std::int64_t xx = xa; xx <= xb; ++xx, q += 4) {
                        sum[0] += q[0];
                        sum[1] += q[1];
                        sum[2] += q[2];
                        ++count;
                    }
                }
                for (int c = 0; c < 3; ++c)
                    cache[i][static_cast<size_t>(c)] = count ? static_cast<int>(sum[c] / count) : 0;
                known[i] = 1;
            }
            avg = cache[i];
            fill(x, std::min<std::int64_t>(x + step, a.x1));
        }
    }
    return true;
}

} // namespace qob
