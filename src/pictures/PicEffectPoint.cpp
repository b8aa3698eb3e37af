// Effects that compute each pixel from its own old value alone. Apart from
// "Noise", whose random draws follow the columns-first walk, the order of the
// walk cannot change their result, so they run row by row.
#include "pictures/PicEffectCore.h"

#include "pictures/PicEffectRandom.h"
#include "pictures/PicEffectWide.h"
#include "services/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QOB_EFFECTS_SSE2 1
#endif

namespace qob {

namespace {

constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

// Pixels as whole 32-bit values 0xXXRRGGBB, row by row, in a loop plain
// enough for the compiler to work on several pixels at once: f maps the
// blue, green and red values to the new 0x00RRGGBB, and the fourth byte is
// put back.
template <class F>
void EachValue(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *__restrict p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        for (int i = 0; i < n; ++i) {
            const std::uint32_t v = p[i];
            p[i] = (v & 0xFF000000u) | f(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
        }
    }
}

#ifdef QOB_EFFECTS_SSE2
// Eight pixels as three vectors of 16-bit lanes, one per channel (values
// 0..255), pixel i in lane i.
struct Lanes8 {
    __m128i b, g, r;
};

inline Lanes8 Split8(__m128i lo, __m128i hi)
{
    const __m128i m = _mm_set1_epi32(0xFF);
    return {_mm_packs_epi32(_mm_and_si128(lo, m), _mm_and_si128(hi, m)),
            _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 8), m), _mm_and_si128(_mm_srli_epi32(hi, 8), m)),
            _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 16), m), _mm_and_si128(_mm_srli_epi32(hi, 16), m))};
}

// Writes the channels (each 0..255) back over the eight pixels at p,
// keeping their fourth bytes (lo and hi are the pixels as read).
inline void Join8(std::uint32_t *p, __m128i lo, __m128i hi, const Lanes8 &c)
{
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i bg = _mm_or_si128(c.b, _mm_slli_epi16(c.g, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p),
                     _mm_or_si128(_mm_and_si128(lo, fourth), _mm_unpacklo_epi16(bg, c.r)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 4),
                     _mm_or_si128(_mm_and_si128(hi, fourth), _mm_unpackhi_epi16(bg, c.r)));
}

// x / 3 for 0 <= x <= 766 in every lane.
inline __m128i Third(__m128i x)
{
    return _mm_mulhi_epu16(x, _mm_set1_epi16(21846));
}
#else
struct Lanes8 {
};
#endif

// Like EachValue, eight pixels at a time where the processor has the vector
// instructions: v maps a Lanes8 in place and returns false when some lane
// needs the scalar f, which then does those eight pixels. Rows shorter than
// eight, and the last pixels of a row, always go through f.
template <class V, class F>
void EachValue8([[maybe_unused]] const PicEffectPixels &w, const PicEffectArea &a, [[maybe_unused]] V v, F f)
{
#ifdef QOB_EFFECTS_SSE2
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *__restrict p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 4));
            Lanes8 c = Split8(lo, hi);
            if (v(c)) {
                Join8(p + i, lo, hi, c);
            } else {
                for (int j = i; j < i + 8; ++j) {
                    const std::uint32_t u = p[j];
                    p[j] = (u & 0xFF000000u) | f(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
                }
            }
        }
        for (; i < n; ++i) {
            const std::uint32_t u = p[i];
            p[i] = (u & 0xFF000000u) | f(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
        }
    }
#else
    EachValue(w, a, f);
#endif
}

inline std::uint32_t Bgr(int b, int g, int r)
{
    return std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16);
}

// (a + b) / 2 rounded, halves to even.
inline int Half(int sum)
{
    const int q = sum >> 1;
    return q + (sum & q & 1);
}

// Runs a wide kernel over each row of the rectangle.
template <class F>
void EachRow(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y)
        f(reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y)), n);
}

// Applies a 256-entry table to the red, green and blue channels.
void ApplyTable(const PicEffectPixels &w, const PicEffectArea &a, const uchar (&table)[256])
{
    if (wide::UseWideKernels()) {
        const std::uint8_t *const tables[3] = {table, table, table};
        EachRow(w, a, [&tables](std::uint32_t *row, int n) { wide::TablesRow(row, n, tables); });
        return;
    }
    EachValue(w, a, [&table](int B, int G, int R) { return Bgr(table[B], table[G], table[R]); });
}

uchar Byte(std::int64_t v)
{
    return static_cast<uchar>(Clamp255(v));
}

} // namespace

void EffectBrightenDarken(const PicEffectPixels &w, const PicEffectArea &a, int percent)
{
    const float f = static_cast<float>((percent + 100) / 100.0);
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = Byte(RoundHalfEven(v * static_cast<double>(f)));
    ApplyTable(w, a, table);
}

void EffectContrast(const PicEffectPixels &w, const PicEffectArea &a, double percent)
{
    const double sign = percent > 0 ? 1.0 : (percent < 0 ? -1.0 : 0.0);
    const float f = static_cast<float>(sign * 10.0 - percent / 100.0 * 10.0);
    if (f == 0.0f)
        return;
    const double fd = f;
    uchar table[256];
    for (int v = 0; v < 256; ++v) {
        double p = v;
        if (p < 128)
            p = std::max(0.0, p - std::floor(p / fd));
        if (p >= 128)
            p = std::min(255.0, p + std::floor(p / fd));
        // Near -100 the divisor is below 1 in size and the second step can
        // overshoot below 0.
        table[v] = static_cast<uchar>(std::clamp(p, 0.0, 255.0));
    }
    ApplyTable(w, a, table);
}

void EffectGrayed(const PicEffectPixels &w, const PicEffectArea &a)
{
    // The weighted sum lies in 0..255, so adding and taking away 1.5 * 2^52
    // rounds it (halves to even) and no limit is ever reached.
    const auto grey = [](int B, int G, int R) {
        constexpr double kShift = 6755399441055744.0;
        const double v = 0.3 * R + 0.59 * G + 0.11 * B;
        return std::min(255, static_cast<int>((v + kShift) - kShift));
    };
    // The sum is s / 100 with s = 30 R + 59 G + 11 B, give or take far less
    // than 0.01, so it rounds like s / 100 unless s / 100 ends in exactly a
    // half: there the floating-point error decides, and those pixels take
    // the formula above. Elsewhere the grey is (s + 50) / 100.
    if (wide::UseWideKernels()) {
        // The wide kernel leaves those pixels as they were and lists them.
        std::vector<int> ties(size_t(std::max(0, a.x1 - a.x0)));
        EachRow(w, a, [grey, &ties](std::uint32_t *row, int n) {
            const int count = wide::GrayedRow(row, n, ties.data());
            for (int i = 0; i < count; ++i) {
                std::uint32_t &u = row[ties[size_t(i)]];
                const int g = grey(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
                u = (u & 0xFF000000u) | Bgr(g, g, g);
            }
        });
        return;
    }
    EachValue8(
        w, a,
        [grey]([[maybe_unused]] Lanes8 &c) {
#ifdef QOB_EFFECTS_SSE2
            const __m128i s = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c.r, _mm_set1_epi16(30)),
                                                          _mm_mullo_epi16(c.g, _mm_set1_epi16(59))),
                                            _mm_mullo_epi16(c.b, _mm_set1_epi16(11)));
            const __m128i t = _mm_add_epi16(s, _mm_set1_epi16(50));
            // t / 100 for t <= 25550.
            __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(-23592)), 6);
            const int ties = _mm_movemask_epi8(_mm_cmpeq_epi16(t, _mm_mullo_epi16(q, _mm_set1_epi16(100))));
            if (ties) {
                alignas(16) std::uint16_t v[4][8];
                _mm_store_si128(reinterpret_cast<__m128i *>(v[0]), q);
                _mm_store_si128(reinterpret_cast<__m128i *>(v[1]), c.b);
                _mm_store_si128(reinterpret_cast<__m128i *>(v[2]), c.g);
                _mm_store_si128(reinterpret_cast<__m128i *>(v[3]), c.r);
                for (int i = 0; i < 8; ++i)
                    if (ties & (1 << (2 * i)))
                        v[0][i] = static_cast<std::uint16_t>(grey(v[1][i], v[2][i], v[3][i]));
                q = _mm_load_si128(reinterpret_cast<const __m128i *>(v[0]));
            }
            c.b = c.g = c.r = q;
            return true;
#else
            (void)grey;
            return false;
#endif
        },
        [grey](int B, int G, int R) {
            const int g = grey(B, G, R);
            return Bgr(g, g, g);
        });
}

void EffectNegative(const PicEffectPixels &w, const PicEffectArea &a, int channelMask)
{
    std::uint32_t mask = 0;
    for (int c = 0; c < 3; ++c)
        if (channelMask & (1 << c))
            mask |= 0xFFu << (8 * c);
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        for (int i = 0; i < n; ++i)
            p[i] ^= mask;
    }
}

bool EffectBlow(const PicEffectPixels &w, const PicEffectArea &a, double percent)
{
    const float k = static_cast<float>(percent / 100.0 * 2.0);
    if (k == 0.0f || !std::isfinite(k))
        return false;
    uchar table[256];
    for (int v = 0; v < 256; ++v) {
        const std::int64_t q = RoundHalfEven(v / static_cast<double>(k));
        table[v] = Byte(std::llabs(v ^ q));
    }
    ApplyTable(w, a, table);
    return true;
}

void EffectChangeColor(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t from,
                       std::uint32_t to)
{
    const ChannelColour f = ChannelsOf(from);
    const ChannelColour t = ChannelsOf(to);
    const std::uint32_t match = Bgr(f.c[0], f.c[1], f.c[2]);
    const std::uint32_t with = Bgr(t.c[0], t.c[1], t.c[2]);
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *__restrict p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        for (int i = 0; i < n; ++i) {
            const std::uint32_t v = p[i];
            p[i] = (v & 0xFFFFFFu) == match ? (v & 0xFF000000u) | with : v;
        }
    }
}

void EffectCharcoal(const PicEffectPixels &w, const PicEffectArea &a)
{
    // x / 256 rounded, halves to even (x >= 0), then limited to 255.
    const auto per256 = [](int x) {
        const int q = x >> 8, rest = x & 0xFF;
        return std::min(255, q + ((rest > 128) | ((rest == 128) & q & 1)));
    };
    if (wide::UseWideKernels()) {
        EachRow(w, a, wide::CharcoalRow);
        return;
    }
    EachValue8(
        w, a,
        []([[maybe_unused]] Lanes8 &c) {
#ifdef QOB_EFFECTS_SSE2
            // |u * d| = u * |d| with u a channel and d in -255..765; the
            // product (below 2^18) comes as its low and high 16 bits.
            const __m128i zero = _mm_setzero_si128();
            const auto abs16 = [zero](__m128i d) { return _mm_max_epi16(d, _mm_sub_epi16(zero, d)); };
            const __m128i byte = _mm_set1_epi16(0xFF), one = _mm_set1_epi16(1), half = _mm_set1_epi16(127);
            const auto per256v = [=](__m128i u, __m128i d) {
                const __m128i lo = _mm_mullo_epi16(u, d), hi = _mm_mulhi_epu16(u, d);
                const __m128i q = _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8));
                const __m128i up = _mm_srli_epi16(
                    _mm_add_epi16(_mm_and_si128(lo, byte), _mm_add_epi16(half, _mm_and_si128(q, one))), 8);
                return _mm_min_epi16(_mm_add_epi16(q, up), byte);
            };
            const __m128i d1 = abs16(_mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(c.g, c.g), c.r), c.b));
            const __m128i d2 = abs16(_mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(c.b, c.b), c.r), c.g));
            const __m128i r = per256v(c.r, d1), g = per256v(c.r, d2), b = per256v(c.g, d2);
            c.r = Third(_mm_add_epi16(_mm_add_epi16(r, g), _mm_add_epi16(b, one)));
            c.g = g;
            c.b = b;
            return true;
#else
            return false;
#endif
        },
        [per256](int B, int G, int R) {
            const int r = per256(std::abs(R * (2 * G + R - B)));
            const int g = per256(std::abs(R * (2 * B + R - G)));
            const int b = per256(std::abs(G * (2 * B + R - G)));
            // A third never ends in a half: round((r + g + b) / 3) = (r + g + b + 1) / 3.
            return Bgr(b, g, (r + g + b + 1) / 3);
        });
}

bool EffectErode(const PicEffectPixels &w, const PicEffectArea &a, int percent)
{
    const std::int64_t t = 8 * std::int64_t(RoundHalfEven(percent / 100.0 * 10.0));
    // Other amounts would push channels outside 0..255.
    if (t < 0 || t > 255)
        return false;
    const auto m = static_cast<std::uint32_t>(t);
    const std::uint32_t mask = m | (m << 8) | (m << 16);
    const int n = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
        auto *p = reinterpret_cast<std::uint32_t *>(w.Pixel(a.x0, y));
        for (int i = 0; i < n; ++i)
            p[i] ^= mask;
    }
    return true;
}

void EffectNoise(const PicEffectPixels &w, const PicEffectArea &a, int amount, PicEffectRandom &rnd)
{
    // The numbers are drawn columns first. Each band of columns has its
    // numbers drawn in that order into a buffer before it is walked row by
    // row, so that the picture is not read one pixel per row at a time. The
    // numbers of the next band are drawn while a band is walked: each draw
    // waits for the one before it, and the pixels' arithmetic fills those
    // waits.
    const double spread = 2.0 * amount + 1.0;
    const int rows = a.y1 - a.y0;
    if (rows <= 0 || a.x1 <= a.x0)
        return;
    constexpr int kBand = 16;
    const size_t perColumn = size_t(rows) * 3;
    const auto bandWidth = [&](int first) { return first < a.x1 ? std::min(kBand, a.x1 - first) : 0; };
    std::vector<float> buffer(2 * size_t(bandWidth(a.x0)) * perColumn);
    float *current = buffer.data();
    float *next = buffer.data() + buffer.size() / 2;
    for (size_t i = 0; i < size_t(bandWidth(a.x0)) * perColumn; ++i)
        current[i] = rnd.Next();
    for (int first = a.x0; first < a.x1; first += kBand) {
        const int n = bandWidth(first);
        const size_t toDraw = size_t(bandWidth(first + kBand)) * perColumn;
        size_t drawn = 0;
        for (int y = a.y0; y < a.y1; ++y) {
            uchar *p = w.Pixel(first, y);
            // Rows lie too far apart for the processor to fetch the band's
            // next rows by itself: ask for them a little ahead.
            constexpr int kAhead = 12;
            if (y + kAhead < a.y1)
                FetchAhead(w.Pixel(first, y + kAhead), 4 * n);
            const size_t target = toDraw * size_t(y - a.y0 + 1) / size_t(rows);
            const float *column = current + size_t(y - a.y0) * 3;
            for (int j = 0; j < n; ++j, p += 4, column += perColumn) {
                // Red, green and blue, in the order they were drawn. The
                // values are finite, so limiting them to 0..255 before
                // rounding is RoundClamp255 without its branches.
                const auto noisy = [&](int c, float r) {
                    constexpr double kShift = 6755399441055744.0;
                    const double v = std::min(std::max(p[c] + spread * r - amount, 0.0), 255.0);
                    p[c] = static_cast<uchar>(static_cast<int>((v + kShift) - kShift));
                };
                noisy(kRed, column[0]);
                noisy(kGreen, column[1]);
                noisy(kBlue, column[2]);
                for (int k = 0; k < 3 && drawn < target; ++k)
                    next[drawn++] = rnd.Next();
            }
            while (drawn < target)
                next[drawn++] = rnd.Next();
        }
        std::swap(current, next);
    }
}

void EffectFlame(const PicEffectPixels &w, const PicEffectArea &a)
{
    if (wide::UseWideKernels()) {
        EachRow(w, a, wide::FlameRow);
        return;
    }
    EachValue8(
        w, a,
        []([[maybe_unused]] Lanes8 &c) {
#ifdef QOB_EFFECTS_SSE2
            const __m128i avg = Third(_mm_add_epi16(_mm_add_epi16(c.r, c.g), _mm_add_epi16(c.b, _mm_set1_epi16(1))));
            const __m128i change = _mm_cmpgt_epi16(c.r, c.b);
            const __m128i d = _mm_sub_epi16(c.b, avg);
            // |B - avg| never passes 255.
            const __m128i b = _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
            const __m128i r = _mm_min_epi16(_mm_add_epi16(avg, c.r), _mm_set1_epi16(255));
            c.b = _mm_or_si128(_mm_and_si128(change, b), _mm_andnot_si128(change, c.b));
            c.r = _mm_or_si128(_mm_and_si128(change, r), _mm_andnot_si128(change, c.r));
            return true;
#else
            return false;
#endif
        },
        [](int B, int G, int R) {
            // A third never ends in a half: round(s / 3) = (s + 1) / 3.
            const int avg = (R + G + B + 1) / 3;
            const bool change = B < R;
            return Bgr(change ? std::min(255, std::abs(B - avg)) : B, G, change ? std::min(255, avg + R) : R);
        });
}

#ifdef QOB_EFFECTS_SSE2
namespace {

// A fixed-point form of the Freeze table: value(n) = min(255, (n * m + c) >> shift)
// for the size n = |d| of a difference, 0..510.
struct FreezeLine {
    int m = 0, c = 0, shift = 0;
};

// The fixed-point form that gives exactly the table, if there is one with a
// 15-bit factor: there always is for whole factors, and for many others;
// factors that make halves (such as 2.5) need the table's rounding to even.
bool FindFreezeLine(const uchar (&table)[766], double k, FreezeLine &line)
{
    const double size = std::fabs(k);
    if (!std::isfinite(size))
        return false;
    for (int shift = 14; shift >= 0; --shift) {
        const double m = std::nearbyint(size * double(1 << shift));
        if (m > 32767.0)
            continue;
        const FreezeLine l{int(m), shift ? 1 << (shift - 1) : 0, shift};
        bool same = true;
        for (int n = 0; n <= 510 && same; ++n) {
            const int v = std::min(255, (n * l.m + l.c) >> l.shift);
            same = v == table[510 - n] && (n > 255 || v == table[510 + n]);
        }
        if (same) {
            line = l;
            return true;
        }
    }
    return false;
}

} // namespace
#endif

void EffectFreeze(const PicEffectPixels &w, const PicEffectArea &a, double percent)
{
    // Each new value is the same function of a difference in -510..255
    // (R - G - B for red, G - B - R for green, B - R - G for blue): one table.
    const double k = static_cast<float>(percent / 100.0 * 10.0);
    uchar table[766];
    for (int d = -510; d <= 255; ++d)
        table[d + 510] = static_cast<uchar>(RoundClamp255(std::fabs(d * k)));
    const auto scalar = [&table](int B, int G, int R) {
        return Bgr(table[B - R - G + 510], table[G - B - R + 510], table[R - G - B + 510]);
    };
#ifdef QOB_EFFECTS_SSE2
    FreezeLine line;
    if (FindFreezeLine(table, k, line)) {
        if (wide::UseWideKernels()) {
            EachRow(w, a, [line](std::uint32_t *row, int n) { wide::FreezeRow(row, n, line.m, line.c, line.shift); });
            return;
        }
        // The difference for channel u is 2u - (B + G + R).
        const __m128i factor = _mm_set1_epi32(line.m | (line.c << 16));
        const __m128i shift = _mm_cvtsi32_si128(line.shift);
        const __m128i one = _mm_set1_epi16(1), limit = _mm_set1_epi16(255), zero = _mm_setzero_si128();
        EachValue8(
            w, a,
            [&](Lanes8 &c) {
                const __m128i sum = _mm_add_epi16(_mm_add_epi16(c.b, c.g), c.r);
                const auto value = [&](__m128i u) {
                    const __m128i d = _mm_sub_epi16(_mm_add_epi16(u, u), sum);
                    const __m128i n = _mm_max_epi16(d, _mm_sub_epi16(zero, d));
                    // n * m + c in 32-bit lanes.
                    const __m128i lo = _mm_srl_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(n, one), factor), shift);
                    const __m128i hi = _mm_srl_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(n, one), factor), shift);
                    return _mm_min_epi16(_mm_packs_epi32(lo, hi), limit);
                };
                c = {value(c.b), value(c.g), value(c.r)};
                return true;
            },
            scalar);
        return;
    }
#endif
    EachValue(w, a, scalar);
}

void EffectPurpleRain(const PicEffectPixels &w, const PicEffectArea &a)
{
    if (wide::UseWideKernels()) {
        EachRow(w, a, wide::PurpleRainRow);
        return;
    }
    EachValue(w, a, [](int B, int G, int R) {
        const int r = Half(G + R);
        const int g = Half(B + G);
        return Bgr(Half(r + B), g, r);
    });
}

void EffectSpooky(const PicEffectPixels &w, const PicEffectArea &a)
{
    if (wide::UseWideKernels()) {
        EachRow(w, a, wide::SpookyRow);
        return;
    }
    EachValue(w, a, [](int B, int G, int R) { return Bgr(Half(R + B), Half(R + G), R); });
}

#if defined(QOB_EFFECTS_WIDE)
bool wide::UseWideKernels()
{
    static const bool use = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi")
        && qEnvironmentVariableIsEmpty("QOB_EFFECTS_PORTABLE");
    return use;
}
#else
bool wide::UseWideKernels()
{
    return false;
}
#endif

} // namespace qob
