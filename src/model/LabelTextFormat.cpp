/*
 * Writes, reads and strips the format codes of label texts, and recolours them for shadows.
 * FormatCode and FormattedTextWriter produce codes, ParseFormatCode reads one back, and
 * PlainTextOf drops them. BuildShadowedText walks the text code by code: it copies the characters
 * and rewrites each code through ParseFormatCode and FormatCode. Positions passed between these
 * functions are 1-based, and bad numbers in a code are thrown as QobError through ThrowBadCode.
 */
#include "model/LabelTextFormat.h"

#include "model/clsShadow.h"
#include "services/Numbers.h"
#include "services/QobError.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qob {

// ---- format state and codes -------------------------------------------------

void ResetFormat(TextFormat &format)
{
    format = TextFormat();
}

namespace {

// Drops the three control characters, so a text field can neither end the code early nor add a
// field.
void AppendField(QString &out, const QString &field)
{
    for (const QChar c : field) {
        if (c != kCodeStart && c != kCodeEnd && c != kFieldSeparator)
            out += c;
    }
}

[[noreturn]] void ThrowBadCode(const QString &what, const QString &value)
{
    throw QobError(QStringLiteral("The label text holds a format code with an invalid %1: \"%2\".")
                       .arg(what, value));
}

qint32 ParseNumberField(const QString &field, const QString &what)
{
    const QString t = field.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok, 10);
    if (ok) {
        if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
            ThrowBadCode(what, field);
        return static_cast<qint32>(whole);
    }
    const double real = t.toDouble(&ok);
    if (!ok || !std::isfinite(real) || real < -2147483648.5 || real > 2147483647.5)
        ThrowBadCode(what, field);
    return RoundHalfEven(real);
}

} // namespace

QString FormatCode(const TextFormat &format)
{
    QString code;
    code.reserve(64);
    code += kCodeStart;
    AppendField(code, format.sFace);
    code += kFieldSeparator;
    code += QString::number(format.iSize);
    code += kFieldSeparator;
    code += QString::number(format.lColor);
    code += kFieldSeparator;
    if (format.bBold)
        code += QLatin1Char('B');
    code += kFieldSeparator;
    if (format.bItalic)
        code += QLatin1Char('I');
    code += kFieldSeparator;
    if (format.bUnderline)
        code += QLatin1Char('U');
    code += kFieldSeparator;
    if (format.bStrike)
        code += QLatin1Char('S');
    code += kFieldSeparator;
    AppendField(code, format.sHref);
    code += kFieldSeparator;
    AppendField(code, format.sTarget);
    code += kFieldSeparator;
    AppendField(code, format.sName);
    code += kFieldSeparator;
    AppendField(code, format.sEvents);
    code += kFieldSeparator;
    code += QString::number(format.lBackColor);
    code += kFieldSeparator;
    if (format.bTransparent)
        code += QLatin1Char('T');
    code += kCodeEnd;
    return code;
}

void ParseFormatCode(const QString &text, int &pos, TextFormat &format)
{
    // pos is the 1-based position of the character 0; the body follows it.
    const qsizetype bodyStart = std::max<qsizetype>(pos, 0);
    // Because pos is 1-based, it already is the 0-based index of the first body character.
    // Example: a character 0 at position 3 has its body starting at index 3.
    const qsizetype end = text.indexOf(kCodeEnd, bodyStart);
    QString body = end < 0 ? text.mid(bodyStart) : text.mid(bodyStart, end - bodyStart);
    // Any character 0 inside the body is removed before splitting, so it never ends up in a field.
    body.remove(kCodeStart);
    const QStringList f = body.split(kFieldSeparator);
    if (f.size() < 9)
        ThrowBadCode(QStringLiteral("number of fields"), QString::number(f.size()));

    // The result is built aside and assigned only after every number has parsed, so a throw leaves
    // both format and pos unchanged.
    TextFormat r;
    r.sFace = f[0];
    r.iSize = ParseNumberField(f[1], QStringLiteral("size"));
    r.lColor = ParseNumberField(f[2], QStringLiteral("colour"));
    r.bBold = f[3] == QLatin1String("B");
    r.bItalic = f[4] == QLatin1String("I");
    r.bUnderline = f[5] == QLatin1String("U");
    r.bStrike = f[6] == QLatin1String("S");
    r.sHref = f[7];
    r.sTarget = f[8];
    if (f.size() > 9)
        r.sName = f[9];
    if (f.size() > 10)
        r.sEvents = f[10];
    if (f.size() > 11 && !f[11].isEmpty())
        r.lBackColor = ParseNumberField(f[11], QStringLiteral("background colour"));
    if (f.size() > 12)
        r.bTransparent = f[12] == QLatin1String("T");

    format = std::move(r);
    // end is the 0-based index of character 1, so end + 2 is the 1-based position after it.
    // Example: a character 1 at index 20 moves pos to 22. An unclosed code moves pos past the
    // text.
    const qsizetype next = end < 0 ? text.size() + 1 : end + 2;
    pos = static_cast<int>(std::min<qsizetype>(next, std::numeric_limits<int>::max()));
}

void FormattedTextWriter::Append(const TextFormat &format, QStringView characters)
{
    // The code is written only before the first kept character. A run that is empty, or made only
    // of characters 0 and 1, writes nothing and leaves m_previous unchanged.
    bool first = true;
    for (const QChar c : characters) {
        if (c == kCodeStart || c == kCodeEnd)
            continue;
        if (first) {
            if (!(format == m_previous)) {
                m_text += FormatCode(format);
                m_previous = format;
            }
            first = false;
        }
        m_text += c;
    }
}

QString PlainTextOf(const QString &formattedText)
{
    QString plain;
    plain.reserve(formattedText.size());
    qsizetype i = 0;
    const qsizetype n = formattedText.size();
    while (i < n) {
        const QChar c = formattedText.at(i);
        if (c == kCodeStart) {
            // A code runs to the next character 1, so an unclosed code hides the rest of the text.
            const qsizetype end = formattedText.indexOf(kCodeEnd, i + 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        plain += c;
        ++i;
    }
    return plain;
}

QString BuildShadowedText(const QString &formattedText, qint32 shadowColor)
{
    QString out;
    out.reserve(formattedText.size() + 64);
    auto shadowCode = [shadowColor](TextFormat f) {
        f.lColor = shadowColor;
        f.lBackColor = shadowColor;
        f.sHref.clear();
        f.sTarget.clear();
        f.sName.clear();
        f.sEvents.clear();
        return FormatCode(f);
    };
    // Characters before the first code have the default format, so they need a default shadow code
    // to be recoloured.
    if (!formattedText.startsWith(kCodeStart))
        out += shadowCode(TextFormat());
    int pos = 1;
    const int n = static_cast<int>(formattedText.size());
    // Each pass copies from pos up to the next character 0, and ParseFormatCode then moves pos
    // past that code. Example: "ab" followed by a code copies positions 1 and 2, stops at 3, then
    // resumes after the code's character 1. An empty text yields only the leading code.
    while (pos <= n) {
        const qsizetype nextCode = formattedText.indexOf(kCodeStart, pos - 1);
        const int stop = nextCode < 0 ? n + 1 : static_cast<int>(nextCode) + 1;
        out += QStringView(formattedText).mid(pos - 1, stop - pos);
        pos = stop;
        if (pos > n)
            break;
        TextFormat f;
        ParseFormatCode(formattedText, pos, f);
        out += shadowCode(f);
    }
    return out;
}

QString BuildShadowedText(const QString &formattedText, const clsShadow &shadow)
{
    return BuildShadowedText(formattedText, shadow.lShadowColor);
}

} // namespace qob
