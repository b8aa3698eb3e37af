/*
 * Lays out and draws label text in which format codes change font and background part-way through,
 * all on a TextSurface. Layout works in three levels: MeasureWordImpl reads one word and its
 * separator, MeasureLineImpl packs words until the next would reach the width, and
 * MeasureLabelLines or DrawFormattedText repeat that line by line. One Scan per text carries the
 * format reached at the end of the last word, so a new line can start from the known format
 * instead of searching back for the last code. Drawing re-reads the codes of each laid-out line
 * and draws the runs between them, then restores the background and alignment settings it changed.
 */
#include "generate/modText.h"

#include <algorithm>
#include <cmath>

namespace qob {

// ---- measuring --------------------------------------------------------------

SurfaceFont FontOf(const TextFormat &format)
{
    SurfaceFont f;
    f.sFace = format.sFace;
    f.iSize = format.iSize;
    f.lColor = format.lColor;
    f.bBold = format.bBold;
    f.bItalic = format.bItalic;
    f.bUnderline = format.bUnderline;
    f.bStrike = format.bStrike;
    return f;
}

void ApplyFont(TextSurface &surface, const TextFormat &format, bool full)
{
    surface.ApplyFont(FontOf(format), full);
}

TextExtent MeasureString(TextSurface &surface, const TextFormat &format, const QString &text)
{
    ApplyFont(surface, format);
    return surface.Measure(text);
}

void FormatAt(TextSurface &surface, const QString &text, int pos, TextFormat &format)
{
    qsizetype found = -1;
    // lastIndexOf searches backwards from the 0-based index pos - 1, so a code starting exactly at
    // pos counts, and a pos past the end is clamped to the last character. Example: with a code
    // starting at position 3, pos 3 and pos 10 both read that code, while pos 2 resets to the
    // defaults.
    if (!text.isEmpty() && pos >= 1) {
        const qsizetype from = std::min<qsizetype>(pos - 1, text.size() - 1);
        found = text.lastIndexOf(kCodeStart, from);
    }
    if (found >= 0) {
        // ParseFormatCode takes a 1-based position, hence the + 1; p is a local copy, so the
        // caller's pos is not moved.
        int p = static_cast<int>(found) + 1;
        ParseFormatCode(text, p, format);
    } else {
        ResetFormat(format);
    }
    ApplyFont(surface, format);
}

namespace {

bool IsOpeningBracket(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}

bool IsClosingBracket(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}

// Walks one text, keeping the format in effect at the position where the
// last word ended, so that layout need not search backwards for the code in
// effect at every word (which made long texts without codes quadratic).
struct Scan {
    TextSurface &surface;
    const QString &text;
    TextFormat format;
    int knownPos = 0; // position at which `format` is in effect; 0: none

    // When pos equals knownPos the format is already right, but drawing may have given the surface
    // another font since, so the format is applied again. A knownPos of 0 never takes this
    // shortcut because positions start at 1.
    void Establish(int pos)
    {
        if (pos == knownPos && pos > 0) {
            ApplyFont(surface, format);
            return;
        }
        FormatAt(surface, text, pos, format);
        knownPos = pos;
    }
    // pos must be at a code start; ParseFormatCode moves it past the code, and the new format
    // applies to every character read after it.
    void ReadCode(int &pos)
    {
        ParseFormatCode(text, pos, format);
        ApplyFont(surface, format);
    }
};

void Raise(int &height, int &descent, const TextExtent &e)
{
    height = std::max(height, e.iHeight);
    descent = std::max(descent, e.iDescent);
}

// A word is measured piece by piece: each code first flushes the characters gathered so far in the
// font before it, so the width is the sum of the pieces and the height and descent are those of
// the tallest piece. Returns false when no piece had height and no bracket ended the scan, as at
// the end of the text.
bool MeasureWordImpl(Scan &scan, int &pos, WordMetrics &w)
{
    w = WordMetrics();
    scan.Establish(pos);
    const QString &text = scan.text;
    const int n = static_cast<int>(text.size());
    const int start = pos;
    int brackets = 0;
    // The word so far: characters wordFrom .. wordFrom + wordLength - 1 (0-based)
    // of the text, which the loop only ever extends at its end.
    qsizetype wordFrom = 0;
    qsizetype wordLength = 0;
    // A code always flushes before it is read, so the pending characters are contiguous and a
    // start index plus a length describe them.
    auto append = [&] {
        if (wordLength == 0)
            wordFrom = pos - 1;
        ++wordLength;
        ++pos;
    };
    auto measureWord = [&] {
        const TextExtent e = scan.surface.Measure(text.mid(wordFrom, wordLength));
        w.iWidth += e.iWidth;
        Raise(w.iHeight, w.iDescent, e);
        wordLength = 0;
    };
    QString separator;

    while (pos <= n) {
        const QChar c = text.at(pos - 1);
        if (c == kCodeStart) {
            if (wordLength > 0)
                measureWord();
            scan.ReadCode(pos);
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            separator = c;
            w.iSeparatorLength = 1;
            ++pos;
            break;
        }
        if (IsOpeningBracket(c)) {
            // An opening bracket at the word's start, or after other opening brackets, joins this
            // word; one met after ordinary characters is left unread and ends the word. Example:
            // "f(x)" gives the word "f", and the next call starts at "(" and reads "(x)".
            if (pos == start || brackets != 0) {
                ++brackets;
                append();
                continue;
            }
            brackets = 1;
            break;
        }
        // A closing bracket always joins the word, but it ends the word only while brackets is
        // still counting, which means only opening brackets came before it. So "()a" gives "()"
        // and then "a", while "((x))" stays one word.
        if (IsClosingBracket(c)) {
            append();
            if (brackets > 0)
                break;
            continue;
        }
        // A CR ends the line, and an LF right after it is consumed with it. A lone LF falls
        // through to the ordinary branch and becomes part of the word.
        if (c == QLatin1Char('\r')) {
            separator = c;
            w.iSeparatorLength = 1;
            ++pos;
            if (pos <= n && text.at(pos - 1) == QLatin1Char('\n')) {
                ++pos;
                w.iSeparatorLength = 2;
            }
            w.bEndsLine = true;
            break;
        }
        brackets = 0;
        append();
    }

    if (wordLength > 0)
        measureWord();
    if (!separator.isEmpty()) {
        // A CR has no width but gives an empty line its height.
        const TextExtent e = scan.surface.Measure(separator);
        w.iSeparatorWidth = e.iWidth;
        Raise(w.iHeight, w.iDescent, e);
    }
    // The codes read while measuring left scan.format in effect at pos, so the next word or line
    // can start from it without FormatAt.
    scan.knownPos = pos;
    return w.iHeight > 0 || brackets > 0;
}

// toEnd is the right edge of the current word and running is that edge plus the word's separator,
// so a trailing space never counts in the fit test but does count in the width of a line that
// continues. Example with maxWidth 100: "ab " (40, space 5) gives toEnd 40 and running 45; a next
// word of width 70 gives toEnd 115, so the line ends before that word with width 115 - 70 = 45.
bool MeasureLineImpl(Scan &scan, int lineStart, int maxWidth, LineMetrics &line)
{
    line = LineMetrics();
    const int n = static_cast<int>(scan.text.size());
    int running = 0;
    bool first = true;
    int pos = lineStart;
    int wordStart = pos;
    scan.Establish(pos);
    // Kept so the scan can be put back to this word's start if the word moves to the next line.
    TextFormat formatAtWordStart = scan.format;
    WordMetrics w;
    bool got = MeasureWordImpl(scan, pos, w);
    while (got) {
        const int toEnd = running + w.iWidth;
        running = toEnd + w.iSeparatorWidth;
        const int prevHeight = line.iHeight;
        const int prevDescent = line.iDescent;
        line.iHeight = std::max(line.iHeight, w.iHeight);
        line.iDescent = std::max(line.iDescent, w.iDescent);

        // Because of >=, a word ending exactly at maxWidth also wraps. The first word of a line is
        // kept whatever its width, so every call that finds a word makes progress.
        if (toEnd >= maxWidth) {
            if (first) {
                line.iNextStart = pos;
                line.bEndsLine = w.bEndsLine;
                // iStop leaves out a CR or CR LF after the word but keeps a space or tab.
                line.iStop = pos - 1 - (w.bEndsLine ? w.iSeparatorLength : 0);
                line.iWidth = w.iWidth;
            } else {
                // The word that did not fit was already read and merged into the height, so the
                // line takes back the height and descent it had without it. The scan is rolled
                // back to the word's start so that the next line's Establish takes the shortcut
                // with the right format.
                line.iNextStart = wordStart;
                line.iStop = wordStart - 1;
                line.bEndsLine = false;
                line.iHeight = prevHeight;
                line.iDescent = prevDescent;
                line.iWidth = toEnd - w.iWidth;
                scan.format = formatAtWordStart;
                scan.knownPos = wordStart;
            }
            return true;
        }
        if (w.bEndsLine) {
            line.iNextStart = pos;
            line.iStop = pos - 1 - w.iSeparatorLength;
            line.bEndsLine = true;
            line.iWidth = toEnd;
            return true;
        }
        wordStart = pos;
        formatAtWordStart = scan.format;
        line.iWidth = toEnd;
        got = MeasureWordImpl(scan, pos, w);
        // With no further word, the line runs to the end of the text and the next start lies past
        // it, where the following call finds nothing and returns false.
        if (!got) {
            line.bEndsLine = false;
            line.iNextStart = n + 1;
            line.iStop = n;
        }
        first = false;
    }
    return line.iHeight > 0;
}

clsTextEditInfo ToEditInfo(int start, const LineMetrics &m)
{
    clsTextEditInfo info;
    info.iStart = start;
    info.iStop = m.iStop;
    // Counts characters, codes included, from start to iStop inclusive; for start 5 and iStop 12
    // it is 8.
    info.iLen = m.iStop - start + 1;
    info.iHeight = m.iHeight;
    info.bCrLf = m.bEndsLine;
    info.wRealDim = m.iWidth;
    info.iDescent = m.iDescent;
    return info;
}

// Draws the characters from .. to - 1 (0-based) of the text, if any.
void DrawRun(TextSurface &surface, const TextFormat &format, int &x, int baselineY,
             const QString &text, qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    // The background is set for each run because each run can have its own format; x advances by
    // the run's measured width, so consecutive runs abut.
    const QString run = text.mid(from, to - from);
    surface.SetBackground(!format.bTransparent, format.lBackColor);
    surface.DrawText(x, baselineY, run);
    x += surface.Measure(run).iWidth;
}

void DrawLineImpl(TextSurface &surface, const QString &text, TextFormat format, int x,
                  int baselineY, int start, int stop)
{
    // Saved because DrawRun sets the background for every run. format is a copy, so the codes read
    // while drawing leave the caller's format unchanged.
    const bool savedOpaque = surface.BackgroundOpaque();
    const qint32 savedColor = surface.BackgroundColor();
    ApplyFont(surface, format);
    // stop is clamped to the text length and start to 1; codes are never drawn, each one only
    // splits the line into runs.
    const int last = std::min(stop, static_cast<int>(text.size()));
    int pos = std::max(start, 1);
    // A run is every character from runFrom (0-based) up to the next code.
    qsizetype runFrom = pos - 1;
    while (pos <= last) {
        if (text.at(pos - 1) == kCodeStart) {
            DrawRun(surface, format, x, baselineY, text, runFrom, pos - 1);
            ParseFormatCode(text, pos, format);
            ApplyFont(surface, format);
            runFrom = pos - 1;
            continue;
        }
        ++pos;
    }
    // last is 1-based and inclusive, which equals the 0-based exclusive end; max keeps the run
    // empty when a code ran past last.
    DrawRun(surface, format, x, baselineY, text, runFrom, std::max<qsizetype>(runFrom, last));
    surface.SetBackground(savedOpaque, savedColor);
}

} // namespace

bool MeasureWord(TextSurface &surface, const QString &text, int &pos, WordMetrics &word)
{
    Scan scan{surface, text, TextFormat(), 0};
    return MeasureWordImpl(scan, pos, word);
}

bool MeasureLine(TextSurface &surface, const QString &text, int lineStart, int maxWidth,
                 LineMetrics &line)
{
    Scan scan{surface, text, TextFormat(), 0};
    return MeasureLineImpl(scan, lineStart, maxWidth, line);
}

QList<clsTextEditInfo> MeasureLabelLines(TextSurface &surface, const QString &text, int width)
{
    QList<clsTextEditInfo> lines;
    Scan scan{surface, text, TextFormat(), 0};
    int start = 1;
    LineMetrics m;
    while (MeasureLineImpl(scan, start, width, m)) {
        lines.append(ToEditInfo(start, m));
        start = m.iNextStart;
    }
    return lines;
}

int AlignedX(int alignment, int lineWidth, int left, int right)
{
    switch (alignment) {
    // Example: left 0, right 100 and lineWidth 41 give floor(50 - 20.5) = 29. A line wider than
    // the box would start left of left, so centred and right alignment are both clamped to left.
    case 1: {
        const double x = std::floor((double(left) + double(right)) / 2.0 - double(lineWidth) / 2.0);
        return std::max(left, static_cast<int>(x));
    }
    case 2:
        return std::max(left, right - lineWidth);
    default:
        return left;
    }
}

void DrawLine(TextSurface &surface, const QString &text, int x, int baselineY, int start, int stop)
{
    TextFormat format;
    FormatAt(surface, text, start, format);
    DrawLineImpl(surface, text, format, x, baselineY, start, stop);
}

DrawTextResult DrawFormattedText(TextSurface &surface, const QString &text, int left, int top,
                                 int right, int bottom, bool stopAtBottom, bool stopBelowSurface,
                                 int alignment)
{
    DrawTextResult result{left, bottom};
    if (text.isEmpty())
        return result;
    // A full apply of the defaults brings the surface's record of its last font in line, since
    // ApplyFont otherwise sends only what differs from that record.
    ApplyFont(surface, TextFormat(), true);
    const int savedAlign = surface.TextAlignMode();
    // Baseline alignment makes the y given to DrawText the baseline, which DrawLineImpl receives
    // as the line bottom minus its descent.
    surface.SetTextAlignMode(TextAlign::kLeft | TextAlign::kBaseline);

    Scan scan{surface, text, TextFormat(), 0};
    int y = top;
    int start = 1;
    LineMetrics m;
    for (;;) {
        // The format at the line's start is taken before measuring, because measuring moves the
        // scan to the end of the line. After the first line, knownPos normally equals start
        // already, so this reapplies the format instead of searching for it.
        scan.Establish(start);
        const TextFormat lineFormat = scan.format;
        if (!MeasureLineImpl(scan, start, right - left, m))
            break;
        y += m.iHeight;
        // Set before the stop tests, so it includes a line that is measured but not drawn because
        // it ends below bottom.
        result.lLastLineBottom = y;
        if (stopAtBottom && y > bottom)
            break;
        if (stopBelowSurface && y - m.iHeight > surface.SurfaceHeight())
            break;
        // Uses left + width whatever the alignment, not the x the line is drawn at.
        result.lWidestRight = std::max(result.lWidestRight, left + m.iWidth);
        const int x = AlignedX(alignment, m.iWidth, left, right);
        DrawLineImpl(surface, text, lineFormat, x, y - m.iDescent, start, m.iStop);
        start = m.iNextStart;
    }
    surface.SetTextAlignMode(savedAlign);
    return result;
}

// ---- plain text helpers -----------------------------------------------------

void DrawTextAt(TextSurface &surface, const QString &text, int x, int y, const SurfaceFont &font)
{
    // The whole font is applied, not a difference, and left-top alignment makes (x, y) the
    // top-left corner.
    surface.ApplyFont(font, true);
    const int savedAlign = surface.TextAlignMode();
    surface.SetTextAlignMode(TextAlign::kLeft | TextAlign::kTop);
    surface.DrawText(x, y, text);
    surface.SetTextAlignMode(savedAlign);
}

void DrawTextAligned(TextSurface &surface, const QString &text, int x, int y,
                     const SurfaceFont &font, int originX, int originY, int alignMode)
{
    surface.ApplyFont(font, true);
    const int savedAlign = surface.TextAlignMode();
    surface.SetTextAlignMode(alignMode);
    surface.DrawText(x - originX, y - originY, text);
    surface.SetTextAlignMode(savedAlign);
}

void DrawTextInRect(TextSurface &surface, const QString &text, int left, int top, int right,
                    int bottom, const SurfaceFont &font, unsigned flags)
{
    surface.ApplyFont(font, true);
    surface.DrawTextInRect(left, top, right, bottom, text, flags);
}

} // namespace qob
