/*
 * Turns effects-list entries into calls of the effect functions, and back into text. Each row of
 * kEffects pairs a name and a dialog group with the parameter kind, the way the number is read,
 * the dialog defaults and a runner. The runners are small adapters that pick out the fields of
 * EffectValues their effect uses and pass them on. ReadEffectEntry finds the row by name and reads
 * the parameters in the order number, first colour, second colour. EffectEntryText writes them in
 * that same order, so an entry the dialog writes reads back to the same effect.
 */
#include "pictures/PicEffectTable.h"

#include "pictures/PicEffectCore.h"
#include "pictures/PicEffectParams.h"
#include "pictures/PicEffectRandom.h"

#include <mutex>

namespace qob {

namespace {

constexpr std::uint32_t kWhite = 16777215;
constexpr std::uint32_t kLightGrey = 12632256;

// Truncates toward zero. Every effect that goes through it reads its number as Int16 or Int32, so
// nothing is dropped; the Real effects (Contrast, Blow, Freeze) pass the double as it is.
int Whole(const EffectValues &v)
{
    return static_cast<int>(v.number);
}

// Gives an effect function without parameters the EffectRunner signature. Each instantiation is
// its own function, so the table can hold it as a plain pointer.
template <void (*F)(const PicEffectPixels &, const PicEffectArea &)>
void Plain(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &)
{
    F(w, a);
}

// The mask is fixed per row: 7 for Negative, and 1, 2 or 4 for the single-channel rows.
template <int Mask>
void Negative(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &)
{
    EffectNegative(w, a, Mask);
}

// One instantiation per edge. The number is the amount, and colour1 is the colour passed along
// with it.
template <SlideEdge Edge>
void Slide(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectSlide(w, a, Edge, Whole(v), v.colour1);
}

template <void (*F)(const PicEffectPixels &, const PicEffectArea &, std::uint32_t)>
void WithColour(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    F(w, a, v.colour1);
}

void BrightenDarken(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectBrightenDarken(w, a, Whole(v));
}

void Contrast(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectContrast(w, a, v.number);
}

void EdgeEnhance(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectEdgeEnhance(w, a, Whole(v));
}

void Blow(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectBlow(w, a, v.number);
}

void ChangeColor(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectChangeColor(w, a, v.colour1, v.colour2);
}

// The lock is held for the whole effect. The draws of one application therefore come from the
// shared sequence in one unbroken run, and no other thread advances the generator meanwhile.
void Diffuse(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    const std::lock_guard lock(EffectsRandomLock());
    EffectDiffuse(w, a, Whole(v), EffectsRandom());
}

void Erode(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectErode(w, a, Whole(v));
}

// Locked the same way as Diffuse, for the same reason.
void Noise(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    const std::lock_guard lock(EffectsRandomLock());
    EffectNoise(w, a, Whole(v), EffectsRandom());
}

void Freeze(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    EffectFreeze(w, a, v.number);
}

// A number of 0 leaves the area unchanged, because EffectPixelize is never called with it.
void Pixelize(const PicEffectPixels &w, const PicEffectArea &a, const EffectValues &v)
{
    if (Whole(v) != 0)
        EffectPixelize(w, a, Whole(v));
}

using P = EffectParams;
using N = EffectNumberType;
constexpr std::optional<EffectNumberDefault> kKeep;
constexpr std::optional<std::uint32_t> kKeepColour;
constexpr EffectNumberDefault kSigned{-100, 100, 0};
// Bounds 0..100, starting at value; for example, Percent(50) gives {0, 100, 50}.
constexpr EffectNumberDefault Percent(int value)
{
    return EffectNumberDefault{0, 100, value};
}

// The rows are in the dialog's order. FindPicEffect returns the first exact match, so each name
// must stay unique and spelled as saved lists have it. Noise and Diffuse draw from the shared
// generator under its lock.
const PicEffectInfo kEffects[] = {
    {"Antialiasing", "Definition", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectAntialiasing>},
    {"Soften", "Definition", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectSoften>},
    {"Blur", "Definition", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectBlur>},
    {"Sharpen", "Definition", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectSharpen>},
    {"SharpenMore", "Definition", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectSharpenMore>},
    {"FlipH", "Flip", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectFlipH>},
    {"FlipV", "Flip", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectFlipV>},
    {"Brighten/Darken", "Brighten/Darken", P::Number, N::Int16, kSigned, kKeepColour, BrightenDarken},
    {"Contrast", "Brighten/Darken", P::Number, N::Real, kSigned, kKeepColour, Contrast},
    {"Grayed", "Grayscale", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectGrayed>},
    {"Negative", "Negative", P::None, N::Int32, kKeep, kKeepColour, Negative<7>},
    // These three names do not match the channel they invert; lists saved
    // with them rely on it.
    {"Negative Blue", "Negative", P::None, N::Int32, kKeep, kKeepColour, Negative<1>},
    {"Negative Red", "Negative", P::None, N::Int32, kKeep, kKeepColour, Negative<2>},
    {"Negative Green", "Negative", P::None, N::Int32, kKeep, kKeepColour, Negative<4>},
    {"Left C.Slide", "Slide", P::NumberColour, N::Int16, Percent(50), kWhite, Slide<SlideEdge::Left>},
    {"Right C.Slide", "Slide", P::NumberColour, N::Int16, Percent(50), kWhite, Slide<SlideEdge::Right>},
    {"Top C.Slide", "Slide", P::NumberColour, N::Int16, Percent(50), kWhite, Slide<SlideEdge::Top>},
    {"Bottom C.Slide", "Slide", P::NumberColour, N::Int16, Percent(50), kWhite, Slide<SlideEdge::Bottom>},
    {"Contour", "Edges", P::Colour, N::Int32, kKeep, kLightGrey, WithColour<EffectContour>},
    {"Emboss", "Edges", P::Colour, N::Int32, kKeep, kLightGrey, WithColour<EffectEmboss>},
    {"Relief", "Edges", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectRelief>},
    {"Engrave", "Edges", P::Colour, N::Int32, kKeep, kLightGrey, WithColour<EffectEngrave>},
    {"Edge Enhance", "Edges", P::Number, N::Int32, Percent(90), kKeepColour, EdgeEnhance},
    {"Aqua", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectAqua>},
    {"Blow", "Others", P::Number, N::Real, Percent(20), kKeepColour, Blow},
    {"Change Color", "Others", P::TwoColours, N::Int32, kKeep, kKeepColour, ChangeColor},
    {"Charcoal", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectCharcoal>},
    // Choosing "Diffuse" keeps the bounds and the number of the effect
    // chosen before it.
    {"Diffuse", "Others", P::Number, N::Int32, kKeep, kKeepColour, Diffuse},
    {"Dilate", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectDilate>},
    {"Erode", "Others", P::Number, N::Int16, Percent(20), kKeepColour, Erode},
    {"Noise", "Others", P::Number, N::Int32, Percent(20), kKeepColour, Noise},
    {"Flame", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectFlame>},
    {"Freeze", "Others", P::Number, N::Real, Percent(20), kKeepColour, Freeze},
    {"Pixelize", "Others", P::Number, N::Int32, Percent(2), kKeepColour, Pixelize},
    {"PurpleRain", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectPurpleRain>},
    {"Spooky", "Others", P::None, N::Int32, kKeep, kKeepColour, Plain<EffectSpooky>},
};

// Empty when the text does not read as the type. Real, and any type the cases miss, falls through
// to ReadEffectNumber.
std::optional<double> ReadNumber(EffectNumberType type, const QString &text)
{
    switch (type) {
    case EffectNumberType::Int16:
        if (const std::optional<int> v = EffectInt16(text))
            return *v;
        return std::nullopt;
    case EffectNumberType::Int32:
        if (const std::optional<int> v = EffectInt32(text))
            return *v;
        return std::nullopt;
    case EffectNumberType::Real:
        break;
    }
    return ReadEffectNumber(text);
}

} // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const PicEffectInfo> PicEffects()
{
    return kEffects;
}

// A linear, case-sensitive scan of the names.
const PicEffectInfo *FindPicEffect(QStringView name)
{
    for (const PicEffectInfo &e : kEffects)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

std::optional<EffectCall> ReadEffectEntry(const QString &entry)
{
    // The name is cut at the first "(": "Top C.Slide(50)(FFFFFF)" looks up "Top C.Slide", while
    // "Blur" is looked up whole.
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    const PicEffectInfo *effect = FindPicEffect(open < 0 ? QStringView(entry) : QStringView(entry).left(open));
    if (!effect)
        return std::nullopt;
    // Values the effect does not take stay at the EffectValues defaults of 0.
    EffectCall call{effect, {}};
    // The parameters in the order they are written.
    int n = 1;
    if (effect->TakesNumber()) {
        const std::optional<double> number = ReadNumber(effect->numberType, EffectParameter(entry, n++));
        // A parameter that fails to read makes the whole entry empty, not just that value.
        if (!number)
            return std::nullopt;
        call.values.number = *number;
    }
    if (effect->TakesColour1()) {
        const std::optional<std::uint32_t> colour = ReadEffectColour(EffectParameter(entry, n++));
        if (!colour)
            return std::nullopt;
        call.values.colour1 = *colour;
    }
    if (effect->TakesColour2()) {
        const std::optional<std::uint32_t> colour = ReadEffectColour(EffectParameter(entry, n++));
        if (!colour)
            return std::nullopt;
        call.values.colour2 = *colour;
    }
    return call;
}

// Writes the parameters in the order ReadEffectEntry reads them, each in its own parentheses, and
// appends number as the text given, unchecked. Parameters the kind does not take are left out:
// Noise with the number "20" gives "Noise(20)" whatever the colours.
QString EffectEntryText(const PicEffectInfo &effect, const QString &number, std::uint32_t colour1,
                        std::uint32_t colour2)
{
    QString entry = QLatin1String(effect.name);
    auto add = [&entry](const QString &parameter) { entry += QLatin1Char('(') + parameter + QLatin1Char(')'); };
    if (effect.TakesNumber())
        add(number);
    if (effect.TakesColour1())
        add(EffectColourText(colour1));
    if (effect.TakesColour2())
        add(EffectColourText(colour2));
    return entry;
}

} // namespace qob
