#pragma once
// The text of an effects list entry: its parameters and their conversion to
// numbers and colours. An entry looks like "Name", "Name(p1)" or
// "Name(p1)(p2)"; colours are 0x00BBGGRR in hexadecimal without prefix.
#include <QString>
#include <cstdint>
#include <optional>

namespace qob {

// The text after the n-th "(" of the entry (n counts from 1) up to the next
// ")" (or the end of the entry), with every "(" and ")" removed and the
// surrounding blanks trimmed; "" when the entry has fewer than n "(".
QString EffectParameter(const QString &entry, int n);

// The longest leading decimal number of the text (optional sign, digits,
// optional fraction), after trimming; 0 when there is none. Empty when the
// digits do not make a finite number.
std::optional<double> ReadEffectNumber(const QString &text);

// A numeric parameter rounded (halves to even) to a 16-bit or a 32-bit
// integer. Empty when it is malformed or out of that range.
std::optional<int> EffectInt16(const QString &text);
std::optional<int> EffectInt32(const QString &text);

// A colour parameter: the leading hexadecimal digits of the text (either
// case); 0 when there are none. Empty when the value needs more than 32 bits.
std::optional<std::uint32_t> ReadEffectColour(const QString &text);

// A colour as a parameter is written: upper-case hexadecimal without leading
// zeros and without prefix ("FF" is red, "0" black).
QString EffectColourText(std::uint32_t colour);

struct ColourParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The red, green and blue components of a colour 0x00BBGGRR. Only the low
// three bytes count, so every component is in 0..255 whatever the top byte.
ColourParts SplitColour(std::int64_t colour);

} // namespace qob
