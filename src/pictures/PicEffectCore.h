#pragma once
// Internals of the effects engine: the pixel buffers, the target rectangle
// and the effects themselves. Only modPicEffect.cpp and the tests use them;
// everything else goes through ApplyEffectsList / ApplyPictureEffects.
//
// A buffer holds 32-bit pixels, top-down, bytes in the order blue (channel 0),
// green (1), red (2) and an unused fourth byte that no effect ever changes.
#include <QtGlobal>
#include <cmath>
#include <cstdint>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "the effects read 32-bit QImage pixels as the bytes blue, green, red, fourth");

namespace qob {

class PicEffectRandom;

struct PicEffectPixels {
    uchar *bits = nullptr;
    qsizetype stride = 0; // bytes per row
    int width = 0;
    int height = 0;

    uchar *Pixel(int x, int y) const { return bits + y * stride + qsizetype(x) * 4; }
};

// The target rectangle: x0, y0 inclusive, x1, y1 exclusive, inside the
// buffer. Pixels outside it are never written.
struct PicEffectArea {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// Nearest integer to num / den (num >= 0, den > 0), halves to even.
inline int RoundRatio(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    const std::int64_t twice = 2 * (num % den);
    if (twice > den || (twice == den && (q & 1)))
        ++q;
    return static_cast<int>(q);
}

// Nearest integer to v, halves to even, for |v| < 2^31; larger values and
// NaN go through RoundHalfEven (Numbers.h), which saturates. Adding and
// taking away 1.5 * 2^52 leaves v rounded to an integer by the FPU's
// round-to-nearest-even mode, the mode that the program never changes; it
// is the per-pixel path, free of the library calls of the general helper.
int RoundEvenSlow(double v);
inline int RoundEven(double v)
{
    if (std::fabs(v) < 2147483647.0) {
        constexpr double kShift = 6755399441055744.0;
        return static_cast<int>((v + kShift) - kShift);
    }
    return RoundEvenSlow(v);
}

// RoundEven limited to 0..255 (limiting before or after rounding is the
// same, as both bounds are whole); NaN gives 0.
inline int RoundClamp255(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return RoundEven(v);
}

inline int Clamp255(std::int64_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

// A hint to start loading the bytes [p, p + bytes) into the cache, for
// walks down narrow bands whose next rows the processor would not fetch by
// itself; it changes no result.
inline void FetchAhead([[maybe_unused]] const uchar *p, [[maybe_unused]] int bytes)
{
#if defined(__GNUC__)
    for (int i = 0; i < bytes; i += 64)
        __builtin_prefetch(p + i, 1);
    __builtin_prefetch(p + bytes - 1, 1);
#endif
}

// Channel colours of a colour parameter, indexed by channel (0 blue, 1 green,
// 2 red).
struct ChannelColour {
    int c[3] = {0, 0, 0};
};
ChannelColour ChannelsOf(std::uint32_t colour);

// Neighbourhood effects (PicEffectNeighbour.cpp). "Contour", "Relief",
// "Dilate" and "Aqua" read the picture as it was before them without a copy
// of it: each reads old rows only while they are still unchanged, or keeps
// the few it still needs.
void EffectAntialiasing(const PicEffectPixels &w, const PicEffectArea &a);
void EffectSoften(const PicEffectPixels &w, const PicEffectArea &a);
void EffectBlur(const PicEffectPixels &w, const PicEffectArea &a);
void EffectSharpen(const PicEffectPixels &w, const PicEffectArea &a);
void EffectSharpenMore(const PicEffectPixels &w, const PicEffectArea &a);
void EffectContour(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour);
void EffectEmboss(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour);
void EffectRelief(const PicEffectPixels &w, const PicEffectArea &a);
void EffectEngrave(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t colour);
// False (and nothing changed) when the amount makes the divisor zero.
bool EffectEdgeEnhance(const PicEffectPixels &w, const PicEffectArea &a, int percent);
void EffectAqua(const PicEffectPixels &w, const PicEffectArea &a);
void EffectDilate(const PicEffectPixels &w, const PicEffectArea &a);

// Per-pixel effects (PicEffectPoint.cpp).
void EffectBrightenDarken(const PicEffectPixels &w, const PicEffectArea &a, int percent);
void EffectContrast(const PicEffectPixels &w, const PicEffectArea &a, double percent);
void EffectGrayed(const PicEffectPixels &w, const PicEffectArea &a);
// Inverts the channels whose bit is set in the mask (bit c for channel c).
void EffectNegative(const PicEffectPixels &w, const PicEffectArea &a, int channelMask);
bool EffectBlow(const PicEffectPixels &w, const PicEffectArea &a, double percent);
void EffectChangeColor(const PicEffectPixels &w, const PicEffectArea &a, std::uint32_t from,
                       std::uint32_t to);
void EffectCharcoal(const PicEffectPixels &w, const PicEffectArea &a);
bool EffectErode(const PicEffectPixels &w, const PicEffectArea &a, int percent);
void EffectNoise(const PicEffectPixels &w, const PicEffectArea &a, int amount, PicEffectRandom &rnd);
void EffectFlame(const PicEffectPixels &w, const PicEffectArea &a);
void EffectFreeze(const PicEffectPixels &w, const PicEffectArea &a, double percent);
void EffectPurpleRain(const PicEffectPixels &w, const PicEffectArea &a);
void EffectSpooky(const PicEffectPixels &w, const PicEffectArea &a);

// Effects that move pixels (PicEffectMove.cpp).
void EffectFlipH(const PicEffectPixels &w, const PicEffectArea &a);
void EffectFlipV(const PicEffectPixels &w, const PicEffectArea &a);
enum class SlideEdge { Left, Right, Top, Bottom };
bool EffectSlide(const PicEffectPixels &w, const PicEffectArea &a, SlideEdge edge, int percent,
                 std::uint32_t colour);
void EffectDiffuse(const PicEffectPixels &w, const PicEffectArea &a, int amount, PicEffectRandom &rnd);
bool EffectPixelize(const PicEffectPixels &w, const PicEffectArea &a, int blockSize);

} // namespace qob
