/*
 * Parses and formats the text parameters of effects list entries, and needs no shared state.
 * EffectParameter cuts out the n-th parameter of an entry. ReadEffectNumber or ReadEffectColour
 * turns it into a decimal or hexadecimal value. EffectInt16 and EffectInt32 then narrow the
 * decimal value by half-even rounding, while EffectColourText and SplitColour take colours back to
 * text or to their components.
 */
#include "pictures/PicEffectParams.h"

#include "services/Numbers.h"

#include <cmath>
#include <string>

namespace qob {

QString EffectParameter(const QString &entry, int n)
{
    if (n < 1)
        return QString();
    qsizetype open = -1;
    // Each search starts just past the previous "(", so n = 2 on "A(1)(2)" stops at the "(" at
    // index 4.
    for (int i = 0; i < n; ++i) {
        open = entry.indexOf(QLatin1Char('('), open + 1);
        if (open < 0)
            return QString();
    }
    const qsizetype start = open + 1;
    qsizetype close = entry.indexOf(QLatin1Char(')'), start);
    // An unclosed parameter runs to the end of the entry: "A(5" gives "5".
    if (close < 0)
        close = entry.size();
    QString value = entry.mid(start, close - start);
    value.remove(QLatin1Char('('));
    value.remove(QLatin1Char(')'));
    return value.trimmed();
}

std::optional<double> ReadEffectNumber(const QString &text)
{
    const QString t = text.trimmed();
    std::string number;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        number += static_cast<char>(t[i++].unicode());
    bool digits = false;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        number += static_cast<char>(t[i++].unicode());
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        std::string fraction = ".";
        ++i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            fraction += static_cast<char>(t[i++].unicode());
            digits = true;
        }
        number += fraction;
    }
    // Text with no digits, such as "", "-" or ".", counts as 0 rather than as malformed.
    if (!digits)
        return 0.0;
    const double value = std::strtod(number.c_str(), nullptr);
    // Only a very long run of digits can overflow to infinity here.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> EffectInt16(const QString &text)
{
    const std::optional<double> v = ReadEffectNumber(text);
    if (!v || std::fabs(*v) > 40000.0)
        return std::nullopt;
    const int r = RoundHalfEven(*v);
    // The 40000 bound keeps the rounding well inside int, and this check catches the edge: 32767.5
    // rounds to the even 32768 and is refused.
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return r;
}

std::optional<int> EffectInt32(const QString &text)
{
    const std::optional<double> v = ReadEffectNumber(text);
    // RoundHalfEven saturates, so values that might round past the range are
    // refused before rounding.
    if (!v || *v >= 2147483647.0 || *v <= -2147483648.0)
        return std::nullopt;
    return RoundHalfEven(*v);
}

std::optional<std::uint32_t> ReadEffectColour(const QString &text)
{
    const QString t = text.trimmed();
    std::uint64_t value = 0;
    for (const QChar ch : t) {
        int digit;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digit = ch.unicode() - '0';
        else if (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))
            digit = ch.unicode() - 'A' + 10;
        else if (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))
            digit = ch.unicode() - 'a' + 10;
        else
            break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checking after each digit keeps the 64-bit sum from overflowing, so nine digits such as
        // "100000000" are refused.
        if (value > 0xFFFFFFFFULL)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

QString EffectColourText(std::uint32_t colour)
{
    return QString::number(colour, 16).toUpper();
}

ColourParts SplitColour(std::int64_t colour)
{
    const auto c = static_cast<std::uint64_t>(colour);
    // For 0x0080FF10 this gives red 16, green 255 and blue 128.
    return ColourParts{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                       static_cast<int>((c >> 16) & 0xFF)};
}

} // namespace qob
