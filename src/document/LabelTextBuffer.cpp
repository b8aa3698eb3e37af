/*
 * Keeps a label's text as one record per character, each holding its own format as indices into
 * string tables plus its measured width, height and descent, and lays those records out into lines
 * on a measuring surface. Every edit changes m_chars first, then calls Layout from the changed
 * position, then places the caret by text position. CaretPos reads m_lines, so the lines must be
 * laid out again after any change to the records before the caret can be trusted. The caret is
 * stored as line and column, the anchor as a text position, and the selection is the span between
 * them. DrawLabelText walks the laid-out lines and draws runs of equal format and selection state.
 */
#include "document/LabelTextBuffer.h"

#include "services/Codec.h"

#include <algorithm>

namespace qob {

namespace {

// A line break is stored as two records, CR then LF; Layout ends a line at a CR and skips one LF
// right after it.
constexpr QChar kCR{u'\r'};
constexpr QChar kLF{u'\n'};
// Height of the one empty line shown when the text gives no line at all.
constexpr int kEmptyLineHeight = 16;

// Everything but the character and its measurements.
bool SameFormat(const LabelChar &a, const LabelChar &b)
{
    // Face and link values compare by index, which matches comparing their texts because LinkIndex
    // never stores one text twice in a table.
    return a.iSize == b.iSize && a.iFace == b.iFace && a.lColor == b.lColor && a.bBold == b.bBold
           && a.bItalic == b.bItalic && a.bUnderline == b.bUnderline && a.bStrike == b.bStrike
           && a.iHref == b.iHref && a.iTarget == b.iTarget && a.iName == b.iName
           && a.iEvents == b.iEvents && a.lBackColor == b.lBackColor
           && a.bTransparent == b.bTransparent;
}

// The values that change a character's measurements.
bool SameFont(const LabelChar &a, const LabelChar &b)
{
    // ApplyToSelection measures a character again only when one of these differs, so changing only
    // colour, background or link keeps the stored measurements.
    return a.iSize == b.iSize && a.iFace == b.iFace && a.bBold == b.bBold
           && a.bItalic == b.bItalic && a.bUnderline == b.bUnderline && a.bStrike == b.bStrike;
}

bool HasLink(const LabelChar &c)
{
    // Index 0 of each link table is the empty text, so any nonzero index means the character
    // carries some link value.
    return c.iHref != 0 || c.iTarget != 0 || c.iName != 0 || c.iEvents != 0;
}

// Clipboard text as the editor stores it: a tab becomes four spaces, every
// line break (CR, LF or CR LF) the pair CR LF and a character without a
// Windows-1252 code '?'.
QString PastedText(const QString &pasted)
{
    const QString clipboard = AnsiText(pasted);
    QString out;
    out.reserve(clipboard.size());
    for (qsizetype i = 0; i < clipboard.size(); ++i) {
        const QChar c = clipboard.at(i);
        if (c == u'\t') {
            out += QLatin1String("    ");
        } else if (c == kCR || c == kLF) {
            out += kCR;
            out += kLF;
            // A CR directly followed by LF is consumed as one break, so "a\r\nb" stays as it is,
            // "a\nb" and "a\rb" both become "a\r\nb", and "\r\r" becomes two pairs.
            if (c == kCR && i + 1 < clipboard.size() && clipboard.at(i + 1) == kLF)
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Each link table starts with the empty text so that a record's default index 0 resolves to it;
// loading the empty text then leaves just the terminator, so Count() is at least 2 and m_lines has
// a line before any other call.
LabelTextBuffer::LabelTextBuffer(TextSurface &measure)
    : m_measure(measure), m_hrefs{QString()}, m_targets{QString()}, m_names{QString()},
      m_events{QString()}
{
    Load(QString());
}

// ---- tables and records -------------------------------------------------------

int LabelTextBuffer::FaceIndex(const QString &face)
{
    return LinkIndex(m_faces, face);
}

// Linear search; a new value is appended and never removed, so an index once handed out stays
// valid for m_chars and m_copy alike.
int LabelTextBuffer::LinkIndex(QStringList &table, const QString &value)
{
    const qsizetype found = table.indexOf(value);
    if (found >= 0)
        return static_cast<int>(found);
    table.append(value);
    return static_cast<int>(table.size() - 1);
}

// Not const because each table lookup may append the format's face or link texts.
LabelChar LabelTextBuffer::Template(const TextFormat &format)
{
    LabelChar r;
    r.iSize = format.iSize;
    r.iFace = FaceIndex(format.sFace);
    r.lColor = format.lColor;
    r.bBold = format.bBold;
    r.bItalic = format.bItalic;
    r.bUnderline = format.bUnderline;
    r.bStrike = format.bStrike;
    r.iHref = LinkIndex(m_hrefs, format.sHref);
    r.iTarget = LinkIndex(m_targets, format.sTarget);
    r.iName = LinkIndex(m_names, format.sName);
    r.iEvents = LinkIndex(m_events, format.sEvents);
    r.lBackColor = format.lBackColor;
    r.bTransparent = format.bTransparent;
    return r;
}

// Sets the font on the shared measuring surface for every character and measures that character
// alone; Layout adds these single widths to get a line's width.
void LabelTextBuffer::Measure(LabelChar &record)
{
    SurfaceFont font;
    font.sFace = m_faces.at(record.iFace);
    font.iSize = record.iSize;
    font.lColor = record.lColor;
    font.bBold = record.bBold;
    font.bItalic = record.bItalic;
    font.bUnderline = record.bUnderline;
    font.bStrike = record.bStrike;
    m_measure.ApplyFont(font);
    const TextExtent e = m_measure.Measure(QString(record.cChar));
    record.iWidth = e.iWidth;
    record.iHeight = e.iHeight;
    record.iDescent = e.iDescent;
}

// Every record is a copy of one template, so the text's characters share a format and differ only
// in character and measurements.
std::vector<LabelChar> LabelTextBuffer::MakeChars(const QString &text, const TextFormat &format)
{
    const LabelChar model = Template(format);
    std::vector<LabelChar> records;
    records.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        records.push_back(model);
        records.back().cChar = c;
        Measure(records.back());
    }
    return records;
}

TextFormat LabelTextBuffer::FormatOf(int pos) const
{
    // Resolves the record's table indices back to their texts; pos must be 1..Count().
    const LabelChar &r = Char(pos);
    TextFormat f;
    f.sFace = m_faces.at(r.iFace);
    f.iSize = r.iSize;
    f.lColor = r.lColor;
    f.bBold = r.bBold;
    f.bItalic = r.bItalic;
    f.bUnderline = r.bUnderline;
    f.bStrike = r.bStrike;
    f.sHref = m_hrefs.at(r.iHref);
    f.sTarget = m_targets.at(r.iTarget);
    f.sName = m_names.at(r.iName);
    f.sEvents = m_events.at(r.iEvents);
    f.lBackColor = r.lBackColor;
    f.bTransparent = r.bTransparent;
    return f;
}

// ---- text ---------------------------------------------------------------------

void LabelTextBuffer::Load(const QString &formattedText)
{
    // Codes take no record: only the characters count toward the cut.
    QString text = formattedText;
    // Walks until kMaxLoadedText characters are kept. A code runs from kCodeStart through the next
    // kCodeEnd, or to the end when unclosed, and is skipped without counting. Codes standing right
    // after the last kept character are still kept, so their format reaches the terminator.
    qsizetype end = 0;
    for (int kept = 0; end < text.size();) {
        if (text.at(end) == kCodeStart) {
            const qsizetype close = text.indexOf(kCodeEnd, end);
            end = close < 0 ? text.size() : close + 1;
        } else if (kept < kMaxLoadedText) {
            ++kept;
            ++end;
        } else {
            break;
        }
    }
    text.truncate(end);

    std::vector<LabelChar> records;
    // Two more for the terminator's CR and LF.
    records.reserve(static_cast<size_t>(text.size()) + 2);
    TextFormat format;
    LabelChar model = Template(format);
    const int n = static_cast<int>(text.size());
    // A 1-based position, in the form ParseFormatCode takes it.
    int pos = 1;
    while (pos <= n) {
        const QChar c = text.at(pos - 1);
        if (c == kCodeStart) {
            // The loop continues without advancing pos here, so ParseFormatCode must move pos past
            // the code while it updates format.
            ParseFormatCode(text, pos, format);
            model = Template(format);
            continue;
        }
        records.push_back(model);
        records.back().cChar = c;
        Measure(records.back());
        ++pos;
    }
    // The terminator takes the format in effect after the last code.
    for (const QChar c : {kCR, kLF}) {
        records.push_back(model);
        records.back().cChar = c;
        Measure(records.back());
    }

    // The records replace m_chars only after every code was read, so a throwing ParseFormatCode
    // leaves the old text in place.
    m_chars = std::move(records);
    // With the lines emptied, Layout takes caret position 1 instead of reading the caret's line
    // and column against lines of the old text.
    m_lines.clear();
    m_caretLine = 1;
    m_caretColumn = 1;
    Layout(1);
    SetCaret(1, 1);
    m_anchor = 1;
}

QString LabelTextBuffer::FormattedText() const
{
    FormattedTextWriter writer;
    // Positions after last are the terminator, which is never written.
    const int last = Count() - 2;
    QString run;
    int pos = 1;
    while (pos <= last) {
        const LabelChar &first = Char(pos);
        run.clear();
        int next = pos;
        // Gathers the longest run from pos that shares the first record's format. For "ab" plain
        // then "c" bold, the writer gets Append(plain, "ab") and then Append(bold, "c").
        while (next <= last && SameFormat(Char(next), first)) {
            run += Char(next).cChar;
            ++next;
        }
        writer.Append(FormatOf(pos), run);
        pos = next;
    }
    return writer.Text();
}

QString LabelTextBuffer::PlainText() const
{
    QString text;
    text.reserve(Count());
    for (const LabelChar &c : m_chars)
        text += c.cChar;
    return text;
}

// ---- layout -------------------------------------------------------------------

void LabelTextBuffer::SetMaxWidth(int width)
{
    m_maxWidth = width;
    Layout(1);
}

int LabelTextBuffer::LineIndexOf(int pos) const
{
    // Finds the first line that starts after pos; upper_bound needs the lines in rising iStart
    // order. With lines starting at 1, 5 and 9, pos 5 and pos 8 both give index 1, and positions
    // after the last start give the last line.
    const auto after = std::upper_bound(m_lines.cbegin(), m_lines.cend(), pos,
                                        [](int p, const clsTextEditInfo &l) { return p < l.iStart; });
    return std::max(0, static_cast<int>(after - m_lines.cbegin()) - 1);
}

void LabelTextBuffer::Layout(int from)
{
    // The caret keeps its text position (the lines still describe it).
    const int caretPos = m_lines.isEmpty() ? 1 : CaretPos();
    // Both are read from the old lines before these are cut back; caretPos is a text position, so
    // it stays meaningful after the records changed.
    const bool caretAtEnd = !m_lines.isEmpty() && CaretAtLineEnd();

    int keep = 0;
    if (from > 1 && !m_lines.isEmpty()) {
        keep = LineIndexOf(from);
        if (keep > 0 && !m_lines[keep - 1].bCrLf)
            --keep;
    }
    // The kept line's old start is still correct because the change lies at or after it.
    int pos = keep > 0 ? m_lines[keep].iStart : 1;
    m_lines.resize(keep);

    const int n = Count();
    while (pos <= n) {
        clsTextEditInfo line;
        line.iStart = pos;
        int width = 0;
        int height = 0;
        int descent = 0;
        auto raise = [&](const LabelChar &c) {
            if (c.iHeight > height) {
                height = c.iHeight;
                descent = c.iDescent;
            }
        };
        int stop = -1;
        while (pos <= n) {
            const LabelChar &c = m_chars[static_cast<size_t>(pos - 1)];
            // The CR's height counts, so a line holding only a break still has the break's font
            // height. iStop is set before the CR, which leaves CR and LF outside iStart..iStop and
            // out of iLen.
            if (c.cChar == kCR) {
                raise(c);
                stop = pos - 1;
                ++pos;
                if (pos <= n && m_chars[static_cast<size_t>(pos - 1)].cChar == kLF)
                    ++pos;
                break;
            }
            // A character goes on the line only when its whole width fits; the check comes before
            // adding it, so a line's width never passes m_maxWidth.
            if (width + c.iWidth > m_maxWidth)
                break;
            width += c.iWidth;
            raise(c);
            ++pos;
        }
        line.bCrLf = stop >= 0;
        if (!line.bCrLf) {
            // This stops the whole layout; the records after pos get no line.
            if (pos == line.iStart)
                break; // not even one character fits
            stop = pos - 1;
        }
        line.iStop = stop;
        // For a wrapped line iLen counts up to the last fitted character, so column iLen + 1 there
        // is the same text position as column 1 of the next line.
        line.iLen = stop - line.iStart + 1;
        line.iHeight = height;
        line.iDescent = descent;
        line.wRealDim = width;
        m_lines.append(line);
    }
    if (m_lines.isEmpty()) {
        clsTextEditInfo empty;
        empty.iStart = 1;
        empty.iStop = 0;
        empty.iLen = 0;
        empty.iHeight = kEmptyLineHeight;
        m_lines.append(empty);
    }
    // Puts the caret back on its text position in the new lines, keeping it at a wrapped line's
    // end when it stood there before.
    SetCaretPos(caretPos, caretAtEnd);
}

int LabelTextBuffer::LineLeft(int line, int alignment, int areaWidth) const
{
    // Uses areaWidth - 5, the same width SetMaxWidth is given, so the line is placed in the width
    // it was wrapped to.
    return AlignedX(alignment, m_lines.at(line - 1).wRealDim, 0, areaWidth - 5);
}

// ---- caret and selection ------------------------------------------------------

int LabelTextBuffer::CaretPos() const
{
    // For a line starting at 10 and column 3 this gives 12.
    return m_lines.at(m_caretLine - 1).iStart + m_caretColumn - 1;
}

void LabelTextBuffer::SetCaret(int line, int column)
{
    m_caretLine = std::clamp(line, 1, static_cast<int>(m_lines.size()));
    m_caretColumn = std::clamp(column, 1, m_lines.at(m_caretLine - 1).iLen + 1);
}

void LabelTextBuffer::SetCaretPos(int pos, bool preferLineEnd)
{
    int index = LineIndexOf(pos);
    if (preferLineEnd && index > 0) {
        const clsTextEditInfo &previous = m_lines.at(index - 1);
        if (pos == previous.iStart + previous.iLen)
            --index;
    }
    SetCaret(index + 1, pos - m_lines.at(index).iStart + 1);
}

bool LabelTextBuffer::CaretAtLineEnd() const
{
    const int len = m_lines.at(m_caretLine - 1).iLen;
    // On an empty line column 1 is both start and end; that case is reported as not at the end.
    return len > 0 && m_caretColumn == len + 1;
}

int LabelTextBuffer::SelectionStart() const
{
    return std::min(m_anchor, CaretPos());
}

int LabelTextBuffer::SelectionEnd() const
{
    return std::max(m_anchor, CaretPos());
}

void LabelTextBuffer::MoveRight()
{
    // At column iLen + 1 a further Right goes to column 1 of the next line. After a wrapped line
    // this keeps the text position; after a CR line it steps over the CR LF pair.
    if (m_caretColumn <= m_lines.at(m_caretLine - 1).iLen)
        ++m_caretColumn;
    else if (m_caretLine < m_lines.size())
        SetCaret(m_caretLine + 1, 1);
}

void LabelTextBuffer::MoveLeft()
{
    if (m_caretColumn > 1)
        --m_caretColumn;
    else if (m_caretLine > 1)
        SetCaret(m_caretLine - 1, m_lines.at(m_caretLine - 2).iLen + 1);
}

void LabelTextBuffer::MoveUp()
{
    // Keeps the column number, clamped by SetCaret to the new line's length; no pixel x is
    // remembered between moves.
    SetCaret(m_caretLine - 1, m_caretColumn);
}

void LabelTextBuffer::MoveDown()
{
    SetCaret(m_caretLine + 1, m_caretColumn);
}

void LabelTextBuffer::PageUp()
{
    SetCaret(m_caretLine - 5, m_caretColumn);
}

void LabelTextBuffer::PageDown()
{
    SetCaret(m_caretLine + 5, m_caretColumn);
}

void LabelTextBuffer::Home(bool ctrl)
{
    SetCaret(ctrl ? 1 : m_caretLine, 1);
}

void LabelTextBuffer::End(bool ctrl)
{
    const int line = ctrl ? static_cast<int>(m_lines.size()) : m_caretLine;
    SetCaret(line, m_lines.at(line - 1).iLen + 1);
}

void LabelTextBuffer::SelectAll()
{
    // When the last line ends at the terminator's CR, SelectionEnd is Count() - 1, so the
    // terminator is not selected.
    m_anchor = 1;
    End(true);
}

void LabelTextBuffer::HitTest(int x, int y, int firstVisibleLine, int alignment, int areaWidth,
                              int &line, int &column) const
{
    const int count = static_cast<int>(m_lines.size());
    // Lines are stacked from y 0 at the first visible line; a y above that lands on it, and one
    // below all lines lands on the last line.
    line = std::clamp(firstVisibleLine, 1, count);
    int bottom = m_lines.at(line - 1).iHeight;
    while (bottom <= y && line < count) {
        ++line;
        bottom += m_lines.at(line - 1).iHeight;
    }
    const clsTextEditInfo &l = m_lines.at(line - 1);
    int right = LineLeft(line, alignment, areaWidth);
    column = l.iLen + 1;
    // The caret goes before the first character whose right edge is past x, so a click on either
    // half of a character puts the caret before it. With widths 7, 7, 7 from left 0 and x 10, the
    // second edge at 14 passes, giving column 2; an x past the line's end gives iLen + 1.
    for (int i = 0; i < l.iLen; ++i) {
        right += Char(l.iStart + i).iWidth;
        if (right > x) {
            column = i + 1;
            break;
        }
    }
}

// ---- editing ------------------------------------------------------------------

bool LabelTextBuffer::InsertRecords(int pos, const std::vector<LabelChar> &records)
{
    // pos must be 1..Count(); the records land before the record now at pos.
    if (records.empty() || Count() + static_cast<qsizetype>(records.size()) > kMaxRecords)
        return false;
    m_chars.insert(m_chars.begin() + (pos - 1), records.cbegin(), records.cend());
    Layout(pos);
    return true;
}

bool LabelTextBuffer::Insert(const QString &text, const TextFormat &format)
{
    // Checked before MakeChars so that a text which cannot fit is not measured; InsertRecords
    // checks again.
    if (text.isEmpty() || Count() + text.size() > kMaxRecords)
        return false;
    return InsertRecords(CaretPos(), MakeChars(text, format));
}

void LabelTextBuffer::DeleteRange(int from, int to, bool preferLineEnd)
{
    from = std::max(from, 1);
    // Positions from..to - 1 are removed. With Count() 10, a to of 12 becomes 9 and 8 is the last
    // one removed, so the CR and LF at 9 and 10 stay.
    to = std::min(to, Count() - 1); // the terminator stays
    if (to > from) {
        m_chars.erase(m_chars.begin() + (from - 1), m_chars.begin() + (to - 1));
        Layout(from);
    }
    // Runs even when nothing was removed, which collapses the selection to from.
    SetCaretPos(from, preferLineEnd);
    m_anchor = CaretPos();
}

void LabelTextBuffer::DeleteSelection()
{
    // When the caret was the lower end and stood at a line's end, it stays at that line's end
    // instead of going to the next line's start.
    const bool caretFirst = CaretPos() <= m_anchor;
    DeleteRange(SelectionStart(), SelectionEnd(), caretFirst && CaretAtLineEnd());
}

void LabelTextBuffer::TypeCharacter(QChar c, const TextFormat &format)
{
    if (HasSelection())
        DeleteSelection();
    // Captured before inserting: Insert's Layout keeps the caret on this position, which is in
    // front of the new character.
    const int pos = CaretPos();
    if (!Insert(QString(c), format))
        return;
    // Preferring the line end keeps the caret right after the typed character when that character
    // filled a wrapped line.
    SetCaretPos(pos + 1, true);
    m_anchor = CaretPos();
}

void LabelTextBuffer::TypeEnter(const TextFormat &format)
{
    if (HasSelection())
        DeleteSelection();
    const int pos = CaretPos();
    if (!Insert(QStringLiteral("\r\n"), format))
        return;
    // Two positions past CR LF, at the start of the line the break began.
    SetCaretPos(pos + 2, false);
    m_anchor = CaretPos();
}

void LabelTextBuffer::Backspace()
{
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    const int pos = CaretPos();
    if (pos <= 1)
        return;
    // With a CR at 4, an LF at 5 and the caret at 6, both go (4..5); any other character before
    // the caret goes alone.
    const bool pair = pos > 2 && Char(pos - 1).cChar == kLF && Char(pos - 2).cChar == kCR;
    DeleteRange(pos - (pair ? 2 : 1), pos, true);
}

void LabelTextBuffer::Delete()
{
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    const int pos = CaretPos();
    // At the terminator's CR the pair is found, but DeleteRange clamps to to Count() - 1, which
    // equals pos, so nothing is removed.
    const bool pair = pos + 1 <= Count() && Char(pos).cChar == kCR && Char(pos + 1).cChar == kLF;
    DeleteRange(pos, pos + (pair ? 2 : 1), CaretAtLineEnd());
}

QString LabelTextBuffer::Copy()
{
    const int from = SelectionStart();
    // The terminator is left out of the copy, as it is in DeleteRange.
    const int to = std::min(SelectionEnd(), Count() - 1);
    if (to <= from)
        return QString();
    // Records are kept whole, with format and measurements, so Paste can put the same formatted
    // characters back.
    m_copy.assign(m_chars.begin() + (from - 1), m_chars.begin() + (to - 1));
    QString text;
    text.reserve(to - from);
    for (const LabelChar &c : m_copy)
        text += c.cChar;
    return text;
}

QString LabelTextBuffer::Cut()
{
    const QString text = Copy();
    if (!text.isEmpty())
        DeleteSelection();
    return text;
}

void LabelTextBuffer::Paste(const QString &clipboardText, const TextFormat &format)
{
    const QString text = PastedText(clipboardText);
    if (text.isEmpty())
        return;
    // The number of characters DeleteSelection will remove, terminator excluded, so the limit is
    // checked on the text as it will be after deleting.
    const int selected = std::max(0, std::min(SelectionEnd(), Count() - 1) - SelectionStart());
    if (Count() - selected + text.size() > kMaxRecords)
        return;
    // Compares characters only; an empty internal copy never matches a non-empty text. On a match
    // the pasted characters keep their copied formats rather than taking `format`.
    const bool ours = std::equal(m_copy.cbegin(), m_copy.cend(), text.cbegin(), text.cend(),
                                 [](const LabelChar &r, QChar c) { return r.cChar == c; });
    const std::vector<LabelChar> records = ours ? m_copy : MakeChars(text, format);
    if (HasSelection())
        DeleteSelection();
    const int pos = CaretPos();
    // Both record sources hold text.size() entries, which the caret step below relies on.
    InsertRecords(pos, records);
    SetCaretPos(pos + static_cast<int>(text.size()), true);
    m_anchor = CaretPos();
}

void LabelTextBuffer::ApplyToSelection(unsigned fields, const TextFormat &values)
{
    const int from = SelectionStart();
    const int to = std::min(SelectionEnd(), Count() - 1);
    if (to <= from)
        return;
    // The template resolves the values once; each selected record then takes only the fields named
    // in the mask.
    const LabelChar model = Template(values);
    using namespace FormatField;
    for (int pos = from; pos < to; ++pos) {
        LabelChar &r = m_chars[static_cast<size_t>(pos - 1)];
        const LabelChar before = r;
        if (fields & kFace)
            r.iFace = model.iFace;
        if (fields & kSize)
            r.iSize = model.iSize;
        if (fields & kColor)
            r.lColor = model.lColor;
        if (fields & kBold)
            r.bBold = model.bBold;
        if (fields & kItalic)
            r.bItalic = model.bItalic;
        if (fields & kUnderline)
            r.bUnderline = model.bUnderline;
        if (fields & kStrike)
            r.bStrike = model.bStrike;
        if (fields & kBackColor)
            r.lBackColor = model.lBackColor;
        if (fields & kTransparent)
            r.bTransparent = model.bTransparent;
        if (fields & kLink) {
            r.iHref = model.iHref;
            r.iTarget = model.iTarget;
            r.iName = model.iName;
            r.iEvents = model.iEvents;
        }
        if (!SameFont(before, r))
            Measure(r);
    }
    // Lays out from the first changed position, since new widths can rewrap lines from there on.
    Layout(from);
}

// ---- drawing ------------------------------------------------------------------

LabelDrawResult DrawLabelText(TextSurface &surface, const LabelTextBuffer &buffer,
                              const LabelDrawOptions &options)
{
    LabelDrawResult result;
    const QList<clsTextEditInfo> &lines = buffer.Lines();
    // The surface's alignment and background are saved here and restored at the end.
    const int savedAlign = surface.TextAlignMode();
    const bool savedOpaque = surface.BackgroundOpaque();
    const qint32 savedBack = surface.BackgroundColor();
    // Baseline alignment lets characters of different sizes share the line's baseline at bottom -
    // iDescent.
    surface.SetTextAlignMode(TextAlign::kLeft | TextAlign::kBaseline);

    const int selFrom = buffer.SelectionStart();
    const int selTo = buffer.SelectionEnd();
    // Half-open, so the character at SelectionEnd is not highlighted.
    auto selected = [&](int pos) { return pos >= selFrom && pos < selTo; };
    const int first = std::max(1, options.iFirstVisibleLine);
    int top = 0;
    QString run;
    // Stops once a line would start at or below the area's height; a line cut by the bottom edge
    // is still drawn.
    for (int index = first; index <= lines.size() && top < options.iAreaHeight; ++index) {
        const clsTextEditInfo &line = lines.at(index - 1);
        const int bottom = top + line.iHeight;
        const int baseline = bottom - line.iDescent;
        const int left = buffer.LineLeft(index, options.iAlignment, options.iAreaWidth);
        int x = left;
        // Consecutive characters in one format and selection state are drawn
        // as one string; their widths add up to the string's.
        int pos = line.iStart;
        // Only iStart..iStop are drawn, so a line's CR LF records never are.
        while (pos <= line.iStop) {
            const int headPos = pos;
            const LabelChar &head = buffer.Char(pos);
            const bool headSelected = selected(pos);
            const int runX = x;
            run.clear();
            for (; pos <= line.iStop; ++pos) {
                const LabelChar &c = buffer.Char(pos);
                if (!SameFormat(c, head) || selected(pos) != headSelected)
                    break;
                if (HasLink(c))
                    result.markers.push_back({x + 1, x + c.iWidth - 1, bottom, c.lColor});
                run += c.cChar;
                x += c.iWidth;
            }
            // The run's font and background come from its first character, and every other member
            // of the run has the same format.
            ApplyFont(surface, buffer.FormatOf(headPos));
            if (headSelected)
                surface.SetBackground(true, options.lSelectionColor);
            else
                surface.SetBackground(!head.bTransparent, head.lBackColor);
            surface.DrawText(runX, baseline, run);
        }
        if (options.bWithCaret && index == buffer.CaretLine()) {
            int caretX = left;
            const int caretPos = buffer.CaretPos();
            // Adds the widths of the characters before the caret; a caret at column iLen + 1 lands
            // at the line's right end.
            for (int p = line.iStart; p < caretPos; ++p)
                caretX += buffer.Char(p).iWidth;
            result.iCaretX = caretX;
            result.iCaretTop = top;
            result.iCaretBottom = bottom;
        }
        // Includes a line cut by the area's bottom edge.
        result.iLastDrawnLine = index;
        top = bottom;
    }

    surface.SetTextAlignMode(savedAlign);
    surface.SetBackground(savedOpaque, savedBack);
    return result;
}

} // namespace qob
