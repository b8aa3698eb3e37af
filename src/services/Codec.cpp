/*
 * Converts between QString and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 to 0xFF equal
 * their code points, while 0x80..0x9F go through kHigh in both directions. Decoding never fails.
 * Encoding turns any character outside the code page into '?', and AnsiText applies the same rule
 * to a string without producing bytes.
 */
#include "services/Codec.h"

#include <array>

namespace qob {
namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A character in the kHigh range is found by a linear search over the 32 entries, and its byte is
// 0x80 plus its position.
char EncodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    // A failed lookup and a real '?' give the same byte, so IsAnsiChar tests for '?' first.
    return '?';
}

} // namespace

bool IsAnsiChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == '?' || EncodeChar(u) != '?';
}

QString AnsiText(const QString &text)
{
    const QChar *src = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Scans the leading run of encodable characters. When it covers the whole text, the input
    // itself is returned.
    while (i < size && IsAnsiChar(src[i]))
        ++i;
    if (i == size)
        return text;
    QString out(src, i);
    out.reserve(size);
    for (; i < size; ++i) {
        if (IsAnsiChar(src[i])) {
            out += src[i];
            continue;
        }
        out += QLatin1Char('?');
        // A surrogate pair gives one '?' because its low half is skipped. A lone surrogate also
        // gives one '?'.
        if (src[i].isHighSurrogate() && i + 1 < size && src[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

QString FromAnsi(const char *data, qsizetype size)
{
    // Every byte maps to exactly one UTF-16 unit, so the result is as long as the input.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    return FromAnsi(bytes.constData(), bytes.size());
}

QByteArray ToAnsi(const QString &text)
{
    // One byte per UTF-16 unit, so a surrogate pair becomes two '?' here, unlike in AnsiText.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    const QChar *src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = EncodeChar(src[i].unicode());
    return out;
}

} // namespace qob
