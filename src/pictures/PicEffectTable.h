#pragma once
// The picture effects: one entry per effect, in the order the effects dialog
// lists them. The engine finds an entry of an effects list here by its name
// and runs it; the dialog shows the names under their groups and sets its
// parameter controls from the entry; every other list of effects is made
// from this one.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace qob {

struct PicEffectPixels;
struct PicEffectArea;

// What an entry of an effects list carries after the name.
enum class EffectParams {
    None,         // "Blur"
    Number,       // "Noise(20)"
    Colour,       // "Emboss(C0C0C0)"
    NumberColour, // "Top C.Slide(50)(FFFFFF)"
    TwoColours,   // "Change Color(FFFFFF)(FF)"
};

// How a numeric parameter is read: rounded to a 16-bit or a 32-bit integer,
// or kept as a real number.
enum class EffectNumberType { Int16, Int32, Real };

// The parameters of one entry, as read from the list.
struct EffectValues {
    double number = 0.0;
    std::uint32_t colour1 = 0;
    std::uint32_t colour2 = 0;
};

// The numeric parameter's bounds in the dialog and the value it starts at
// when the effect is chosen.
struct EffectNumberDefault {
    int minimum = 0;
    int maximum = 100;
    int value = 0;
};

// Runs one effect on the rectangle with the parameters its entry gave.
using EffectRunner = void (*)(const PicEffectPixels &pixels, const PicEffectArea &area,
                              const EffectValues &values);

struct PicEffectInfo {
    const char *name;  // as written in effects lists, case included
    const char *group; // the dialog's group
    EffectParams params = EffectParams::None;
    EffectNumberType numberType = EffectNumberType::Int32;
    // Empty: choosing the effect leaves the number as it was.
    std::optional<EffectNumberDefault> number;
    // Empty: choosing the effect leaves the first colour as it was.
    std::optional<std::uint32_t> colour1;
    EffectRunner run = nullptr;

    bool TakesNumber() const { return params == EffectParams::Number || params == EffectParams::NumberColour; }
    bool TakesColour1() const { return params != EffectParams::None && params != EffectParams::Number; }
    bool TakesColour2() const { return params == EffectParams::TwoColours; }
};

// The parameters the dialog holds before any effect is chosen: the number
// 20 within 0..100, white as the first colour and red as the second.
inline constexpr EffectNumberDefault kEffectStartNumber{0, 100, 20};
inline constexpr std::uint32_t kEffectStartColour1 = 16777215;
inline constexpr std::uint32_t kEffectStartColour2 = 255;

// Every effect, in the dialog's order.
std::span<const PicEffectInfo> PicEffects();

// The effect of that name (compared exactly); null when there is none.
const PicEffectInfo *FindPicEffect(QStringView name);

// One entry of an effects list, read: the effect and its parameters.
struct EffectCall {
    const PicEffectInfo *effect = nullptr;
    EffectValues values;
};

// Reads a trimmed entry: its name is the text before the first "(" (the whole
// entry when there is none). Empty when the name is unknown or a parameter
// cannot be read; a missing number counts as 0 and a missing colour as black.
std::optional<EffectCall> ReadEffectEntry(const QString &entry);

// The entry for the effect as the dialog writes it: the name followed by the
// parameters its kind takes, `number` as given, the colours in hexadecimal.
QString EffectEntryText(const PicEffectInfo &effect, const QString &number, std::uint32_t colour1,
                        std::uint32_t colour2);

} // namespace qob
