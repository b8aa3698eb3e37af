#pragma once
// Formatted label text: the format state, reading and writing format codes,
// the shadowed text, word-wrapping layout and drawing on a TextSurface.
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
#include "generate/TextSurface.h"
#include "generate/clsTextEditInfo.h"

#include <QList>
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

// ---- measuring and drawing ------------------------------------------------

// The surface font for a format (face, size, colour and the four styles).
SurfaceFont FontOf(const TextFormat &format);
// Applies a format to a surface; only what differs from the font last
// applied to that surface unless `full`.
void ApplyFont(TextSurface &surface, const TextFormat &format, bool full = false);
// The extent of `text` drawn in `format` (the label editor measures its
// characters with it).
TextExtent MeasureString(TextSurface &surface, const TextFormat &format, const QString &text);

// Establishes the format in effect at `pos`: reads the nearest code at or
// before it, or resets to the defaults, and applies it to the surface.
void FormatAt(TextSurface &surface, const QString &text, int pos, TextFormat &format);

struct WordMetrics {
    int iHeight = 0;
    int iWidth = 0;
    // Width of the separator that ended the word (space, tab or CR), 0 when none.
    int iSeparatorWidth = 0;
    // The word ended at a CR (and the LF after it is consumed too).
    bool bEndsLine = false;
    int iDescent = 0;
    // Characters the separator took: 0, 1, or 2 for CR LF.
    int iSeparatorLength = 0;
};

// Measures the word starting at `pos` and moves `pos` past it and its
// separator. Brackets open a new word; a closing bracket right after an
// opening one ends the word. Returns whether anything was measured.
bool MeasureWord(TextSurface &surface, const QString &text, int &pos, WordMetrics &word);

struct LineMetrics {
    // Last character of the line (its trailing space included, a CR LF not).
    int iStop = 0;
    int iNextStart = 0;
    int iHeight = 0;
    bool bEndsLine = false;
    int iWidth = 0;
    int iDescent = 0;
};

// Lays out the line starting at `lineStart` within `maxWidth`, breaking
// between words; a word wider than that stands alone and is not broken.
// Returns whether there was a line.
bool MeasureLine(TextSurface &surface, const QString &text, int lineStart, int maxWidth,
                 LineMetrics &line);

// All lines of a text laid out in `width` (all seven values filled in).
QList<clsTextEditInfo> MeasureLabelLines(TextSurface &surface, const QString &text, int width);

// x of a line of `lineWidth` between left and right: alignment 0 left,
// 1 centred, 2 right; never left of `left`. Other alignments are left.
int AlignedX(int alignment, int lineWidth, int left, int right);

// Draws the characters iStart..iStop of a laid-out line from x with the
// baseline at `baselineY`, each run in its format and background. The
// surface's background setting is restored afterwards.
void DrawLine(TextSurface &surface, const QString &text, int x, int baselineY, int start, int stop);

struct DrawTextResult {
    // Largest left + line width of the drawn lines (left when none).
    int lWidestRight = 0;
    // Bottom of the last measured line (bottom when none).
    int lLastLineBottom = 0;
};

// Draws a formatted text word-wrapped in (left, top)-(right, bottom), each
// line aligned by `alignment` (AlignedX). Stops after the line that ends
// below `bottom` when `stopAtBottom`, and at the first line whose top is below
// the surface when `stopBelowSurface`. An empty text draws nothing.
DrawTextResult DrawFormattedText(TextSurface &surface, const QString &text, int left, int top,
                                 int right, int bottom, bool stopAtBottom, bool stopBelowSurface,
                                 int alignment);

// ---- plain text helpers ---------------------------------------------------
// Each applies the whole font before drawing and draws with the surface's
// background setting.

// One line with its top-left corner at (x, y).
void DrawTextAt(TextSurface &surface, const QString &text, int x, int y, const SurfaceFont &font);
// One line at (x - originX, y - originY), placed by the text alignment mode
// `alignMode` (TextAlign values). The surface's mode is restored afterwards.
void DrawTextAligned(TextSurface &surface, const QString &text, int x, int y,
                     const SurfaceFont &font, int originX, int originY, int alignMode);
// Text inside the rectangle laid out by `flags` (DrawFlags); & drawn as it is.
void DrawTextInRect(TextSurface &surface, const QString &text, int left, int top, int right,
                    int bottom, const SurfaceFont &font, unsigned flags);

} // namespace qob
