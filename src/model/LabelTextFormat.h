#pragma once
// The format of a label's text: the format state, reading and writing the
// format codes, the visible characters and the shadowed text.
//
// A formatted text is visible characters with embedded format codes. A code
// is the character 0, thirteen fields separated by the character 2 (face;
// size; text colour; "B"; "I"; "U"; "S"; href; target; name; events;
// background colour; "T"), then the character 1. It sets the whole format of
// the characters that follow it; characters before the first code have the
// default format. A line break is CR LF.
//
// Positions in and out of these functions count from 1, codes included.
// Reading a code whose size or colour is not a number (or that has fewer than
// nine fields) throws QobError: callers that draw must be ready for it.
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace qob {

class clsShadow;

inline constexpr QChar kCodeStart{0};
inline constexpr QChar kCodeEnd{1};
inline constexpr QChar kFieldSeparator{2};

// The format of a run of characters. A default-constructed format is the
// default format.
struct TextFormat {
    QString sFace = QStringLiteral("Verdana");
    qint32 iSize = 10;
    qint32 lColor = 0;
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrike = false;
    QString sHref;
    QString sTarget;
    QString sName;
    // Events string of the link (entries ended by 5, fields split by 6).
    QString sEvents;
    qint32 lBackColor = 16777215;
    bool bTransparent = true;

    // All thirteen values compared; texts exactly, with case.
    friend bool operator==(const TextFormat &, const TextFormat &) = default;

    // Any of the four link values is set.
    bool HasLink() const noexcept
    {
        return !sHref.isEmpty() || !sTarget.isEmpty() || !sName.isEmpty() || !sEvents.isEmpty();
    }
};

// Sets every value to its default.
void ResetFormat(TextFormat &format);

// The code that sets `format`, with all thirteen fields. Characters 0, 1 and
// 2 inside the text fields would break the code apart and are left out.
QString FormatCode(const TextFormat &format);

// Reads the code whose character 0 stands at `pos` into `format` and moves
// `pos` to the character after its character 1 (after the text when the code
// is not closed). Codes of 9 to 13 fields are read; missing fields keep
// their defaults. Throws QobError when the size or a colour is not a whole
// number in the 32-bit range or the code has fewer than nine fields.
void ParseFormatCode(const QString &text, int &pos, TextFormat &format);

// Builds a formatted text from runs: a code is written before every run
// whose format differs from that of the previous character (the first one is
// compared with the default format), so a text in the default format holds
// no code. Characters 0 and 1 in the runs are left out.
class FormattedTextWriter {
public:
    void Append(const TextFormat &format, QStringView characters);
    const QString &Text() const noexcept { return m_text; }

private:
    TextFormat m_previous;
    QString m_text;
};

// The visible characters of a formatted text, without its codes.
QString PlainTextOf(const QString &formattedText);

// The text recoloured for a drawn shadow: every code (and a code of the
// default format put first when the text does not begin with one) gets text
// and background colour `shadowColor` and no link; face, size, styles and
// transparency are kept; characters are copied unchanged. Throws QobError as
// ParseFormatCode.
QString BuildShadowedText(const QString &formattedText, qint32 shadowColor);
QString BuildShadowedText(const QString &formattedText, const clsShadow &shadow);

} // namespace qob
