// Effects that compute each pixel from its own old value alone. Apart from
// "Noise", whose random draws follow the columns-first walk, the order of the
// walk cannot change their result, so they run row by row.
#include "pictures/PicEffectCore.h"

#include "pictures/PicEffectRandom.h"
#include "services/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qob {

namespace {

constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

template <class F>
void EachPixel(const PicEffectPixels &w, const PicEffectArea &a, F f)
{
    for (int y = a.y0; y < a.y1; ++y) {
        uchar *p = w.Pixel(a.x0, y);
        for (int x = a.x0; x < a.x1; ++x, p += 4)
            f(p);
    }
}

// Applies a 256-entry table to the red, green and blue channels.
void ApplyTable(const PicEffectPixels &w, const PicEffectArea &a, const uchar (&table)[256])
{
    EachPixel(w, a, [&table](uchar *p) {
        p[0] = table[p[0]];
        p[1] = table[p[1]];
        p[2] = table[p[2]];
    });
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
    EachPixel(w, a, [](uchar *p) {
        const int g = RoundClamp255(0.3 * p[kRed] + 0.59 * p[kGreen] + 0.11 * p[kBlue]);
        p[kRed] = p[kGreen] = p[kBlue] = static_cast<uchar>(g);
    });
}

void EffectNegative(const PicEffectPixels &w, const PicEffectArea &a, int channelMask)
{
    uchar mask[4] = {0, 0, 0, 0};
    for (int c = 0; c < 3; ++c)
        if (channelMask & (1 << c))
            mask[c] = 0xFF;
    EachPixel(w, a, [&mask](uchar *p) {
        p[0] ^= mask[0];
        p[1] ^= mask[1];
        p[2] ^= mask[2];
    });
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
    EachPixel(w, a, [&](uchar *p) {
        if (p[0] == f.c[0] && p[1] == f.c[1] && p[2] == f.c[2]) {
            p[0] = static_cast<uchar>(t.c[0]);
            p[1] = static_cast<uchar>(t.c[1]);
            p[2] = static_cast<uchar>(t.c[2]);
        }
    });
}

void EffectCharcoal(const PicEffectPixels &w, const PicEffectArea &a)
{
    EachPixel(w, a, [](uchar *p) {
        const int R = p[kRed], G = p[kGreen], B = p[kBlue];
        const int r = qMin(255, RoundRatio(std::abs(R * (2 * G + R - B)), 256));
        const int g = qMin(255, RoundRatio(std::abs(R * (2 * B + R - G)), 256));
        const int b = qMin(255, RoundRatio(std::abs(G * (2 * B + R - G)), 256));
        p[kGreen] = static_cast<uchar>(g);
        p[kBlue] = static_cast<uchar>(b);
        p[kRed] = static_cast<uchar>(RoundRatio(r + g + b, 3));
    });
}

bool EffectErode(const PicEffectPixels &w, const PicEffectArea &a, int percent)
{
    const std::int64_t t = 8 * std::int64_t(RoundHalfEven(percent / 100.0 * 10.0));
    // Other amounts would push channels outside 0..255.
    if (t < 0 || t > 255)
        return false;
    const auto m = static_cast<uchar>(t);
    EachPixel(w, a, [m](uchar *p) {
        p[0] ^= m;
        p[1] ^= m;
        p[2] ^= m;
    });
    return true;
}

void EffectNoise(const PicEffectPixels &w, const PicEffectArea &a, int amount, PicEffectRandom &rnd)
{
    const double spread = 2.0 * amount + 1.0;
    for (int x = a.x0; x < a.x1; ++x)
        for (int y = a.y0; y < a.y1; ++y) {
            uchar *p = w.Pixel(x, y);
            for (const int c : {kRed, kGreen, kBlue}) {
                const double r = rnd.Next();
                p[c] = static_cast<uchar>(RoundClamp255(p[c] + spread * r - amount));
            }
        }
}

void EffectFlame(const PicEffectPixels &w, const PicEffectArea &a)
{
    EachPixel(w, a, [](uchar *p) {
        const int R = p[kRed], G = p[kGreen], B = p[kBlue];
        if (B >= R)
            return;
        const int avg = RoundRatio(R + G + B, 3);
        p[kRed] = static_cast<uchar>(qMin(255, avg + R));
        p[kBlue] = static_cast<uchar>(qMin(255, std::abs(B - avg)));
    });
}

void EffectFreeze(const PicEffectPixels &w, const PicEffectArea &a, double percent)
{
    const double k = static_cast<float>(percent / 100.0 * 10.0);
    EachPixel(w, a, [k](uchar *p) {
        const int R = p[kRed], G = p[kGreen], B = p[kBlue];
        p[kRed] = static_cast<uchar>(RoundClamp255(std::fabs((R - G - B) * k)));
        p[kGreen] = static_cast<uchar>(RoundClamp255(std::fabs((G - B - R) * k)));
        p[kBlue] = static_cast<uchar>(RoundClamp255(std::fabs((B - R - G) * k)));
    });
}

void EffectPurpleRain(const PicEffectPixels &w, const PicEffectArea &a)
{
    EachPixel(w, a, [](uchar *p) {
        p[kRed] = static_cast<uchar>(RoundRatio(p[kGreen] + p[kRed], 2));
        p[kGreen] = static_cast<uchar>(RoundRatio(p[kBlue] + p[kGreen], 2));
        p[kBlue] = static_cast<uchar>(RoundRatio(p[kRed] + p[kBlue], 2));
    });
}

void EffectSpooky(const PicEffectPixels &w, const PicEffectArea &a)
{
    EachPixel(w, a, [](uchar *p) {
        p[kGreen] = static_cast<uchar>(RoundRatio(p[kRed] + p[kGreen], 2));
        p[kBlue] = static_cast<uchar>(RoundRatio(p[kRed] + p[kBlue], 2));
    });
}

} // namespace qob
