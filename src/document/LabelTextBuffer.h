#pragma once
// The text the label editor works on: one record per character with its own
// format and its measurements, the tables the records index into, the lines
// laid out by character wrapping, and the caret and selection. No widgets:
// the editor dialog turns keys and clicks into these calls and draws the
// result with DrawLabelText on its work area, so all of it runs against a
// TextSurface and can be checked with FixedTextSurface.
//
// Text positions count from 1, like the lines' iStart/iStop. The text always
// ends with CR LF (the terminator): it is added on Load, is never deleted,
// counts in Count() and is not written back by FormattedText().
#include "generate/TextSurface.h"
#include "generate/clsTextEditInfo.h"
#include "generate/modText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace qob {

// One character and the format it is drawn in. Face and link values are
// indices into the buffer's tables; link index 0 is the empty text (no such
// link value).
struct LabelChar {
    QChar cChar;
    int iWidth = 0;
    int iHeight = 0;
    int iDescent = 0;
    qint32 iSize = 10;
    int iFace = 0;
    qint32 lColor = 0;
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrike = false;
    int iHref = 0;
    int iTarget = 0;
    int iName = 0;
    int iEvents = 0;
    qint32 lBackColor = 16777215;
    bool bTransparent = true;
};

// Which format values a formatting command changes (ApplyToSelection).
namespace FormatField {
inline constexpr unsigned kFace = 1u << 0;
inline constexpr unsigned kSize = 1u << 1;
inline constexpr unsigned kColor = 1u << 2;
inline constexpr unsigned kBold = 1u << 3;
inline constexpr unsigned kItalic = 1u << 4;
inline constexpr unsigned kUnderline = 1u << 5;
inline constexpr unsigned kStrike = 1u << 6;
inline constexpr unsigned kBackColor = 1u << 7;
inline constexpr unsigned kTransparent = 1u << 8;
// href, target, name and events together.
inline constexpr unsigned kLink = 1u << 9;
inline constexpr unsigned kAll = (1u << 10) - 1;
} // namespace FormatField

class LabelTextBuffer {
public:
    static constexpr int kMaxRecords = 65000;
    // The most characters a loaded text keeps: as many as the editor lets
    // the text grow to, so that what it writes always loads whole.
    static constexpr int kMaxLoadedText = kMaxRecords - 2;

    // Characters are measured on `measure`, which must outlive the buffer.
    explicit LabelTextBuffer(TextSurface &measure);

    // ---- text -------------------------------------------------------------
    // Replaces the text by a formatted text: cut after kMaxLoadedText
    // characters (codes do not count), one record per character in
    // the format its codes give, then the terminator in the format in effect
    // at the end. The terminator is always added, so a text that ends with a
    // line break keeps it when written back. Caret to line 1, column 1,
    // anchor 1; lays out. Throws QobError when a code cannot be read (as
    // ParseFormatCode); the buffer is then unchanged.
    void Load(const QString &formattedText);
    // The records without the terminator, written with a full code before
    // every character whose format differs from the previous one's (the
    // first compared with the default format).
    QString FormattedText() const;
    // Every character, the terminator included, without codes.
    QString PlainText() const;
    int Count() const { return static_cast<int>(m_chars.size()); }
    const LabelChar &Char(int pos) const { return m_chars[static_cast<size_t>(pos - 1)]; }
    // The full format of the character at `pos` (tables resolved).
    TextFormat FormatOf(int pos) const;

    // ---- layout -----------------------------------------------------------
    // The widest a line may be (the work area's width - 5). Lays out again.
    void SetMaxWidth(int width);
    int MaxWidth() const { return m_maxWidth; }
    // Lays out again from the line holding text position `from` (1 = all),
    // or from the line before it when that one was wrapped (a change at the
    // start of a line can move characters up into it).
    void Layout(int from = 1);
    const QList<clsTextEditInfo> &Lines() const { return m_lines; }
    // x of a line's left edge in a work area of `areaWidth` pixels.
    int LineLeft(int line, int alignment, int areaWidth) const;

    // ---- caret and selection ---------------------------------------------
    // Caret line and column count from 1; the column runs 1..iLen + 1.
    int CaretLine() const { return m_caretLine; }
    int CaretColumn() const { return m_caretColumn; }
    // The text position right after the caret: iStart + column - 1.
    int CaretPos() const;
    int Anchor() const { return m_anchor; }
    // Cut to the text (1..Count()).
    void SetAnchor(int pos) { m_anchor = std::clamp(pos, 1, Count()); }
    // Caret to (line, column), both cut to the valid range.
    void SetCaret(int line, int column);
    int SelectionStart() const;
    // One past the last selected character.
    int SelectionEnd() const;
    bool HasSelection() const { return SelectionStart() != SelectionEnd(); }

    void MoveRight();
    void MoveLeft();
    void MoveUp();
    void MoveDown();
    void PageUp();   // five lines up
    void PageDown(); // five lines down
    // Column 1; `ctrl` also line 1.
    void Home(bool ctrl);
    // Column iLen + 1; `ctrl` first the last line.
    void End(bool ctrl);
    // Anchor at the start, caret at the end of the last line.
    void SelectAll();

    // The caret place under work-area point (x, y), lines drawn from
    // `firstVisibleLine`; line left edges as LineLeft.
    void HitTest(int x, int y, int firstVisibleLine, int alignment, int areaWidth, int &line,
                 int &column) const;

    // ---- editing (each lays out again) ------------------------------------
    // Inserts `text` at the caret position in `format`, measuring every
    // character. Nothing when Count() + length would pass kMaxRecords; returns
    // whether it inserted. The caret does not move (callers place it).
    bool Insert(const QString &text, const TextFormat &format);
    // A typed character: delete the selection, insert, caret Right (once more
    // when that took it to the next line), anchor = caret.
    void TypeCharacter(QChar c, const TextFormat &format);
    // Enter: delete the selection, insert CR LF, caret to column 1 of the
    // next line, anchor = caret.
    void TypeEnter(const TextFormat &format);
    // Removes the selected records (never the terminator); caret and anchor
    // to the lower position.
    void DeleteSelection();
    // Backspace and Delete with an empty selection delete one character, a
    // CR LF pair counting as one; with a selection they delete it.
    void Backspace();
    void Delete();

    // Copies the selection: returns its plain text (for the system
    // clipboard) and keeps its records as the internal copy. Empty without a
    // selection (the internal copy is then unchanged).
    QString Copy();
    // Cut = Copy, then DeleteSelection; returns the copied text.
    QString Cut();
    // Pastes clipboard text: tabs become four spaces, characters without a
    // Windows-1252 code '?'; nothing when empty;
    // deletes the selection and inserts in `format`, or with the internal
    // copy's records when the text equals the copied characters; the caret
    // goes after the pasted text.
    void Paste(const QString &clipboardText, const TextFormat &format);

    // Sets the `fields` (FormatField bits) of every selected character from
    // `values`, measures the changed characters again and lays out.
    void ApplyToSelection(unsigned fields, const TextFormat &values);

private:
    int FaceIndex(const QString &face);
    static int LinkIndex(QStringList &table, const QString &value);
    void Measure(LabelChar &record);
    // Index (from 0) of the line holding text position `pos`.
    int LineIndexOf(int pos) const;
    // Caret to text position `pos`, at the end of a line rather than the
    // start of the next when both are possible and `preferLineEnd`.
    void SetCaretPos(int pos, bool preferLineEnd);
    // Whether the caret stands at the end of a line that is not empty.
    bool CaretAtLineEnd() const;
    // Puts `records` before text position `pos` and lays out; false (and
    // nothing done) when the text would grow past kMaxRecords.
    bool InsertRecords(int pos, const std::vector<LabelChar> &records);
    // Removes the records from..to - 1 (never the terminator), lays out and
    // puts caret and anchor at `from`.
    void DeleteRange(int from, int to, bool preferLineEnd);
    // A record in `format` without its character and measurements.
    LabelChar Template(const TextFormat &format);
    std::vector<LabelChar> MakeChars(const QString &text, const TextFormat &format);

    TextSurface &m_measure;
    std::vector<LabelChar> m_chars;
    std::vector<LabelChar> m_copy;
    QStringList m_faces;
    QStringList m_hrefs;
    QStringList m_targets;
    QStringList m_names;
    QStringList m_events;
    QList<clsTextEditInfo> m_lines;
    int m_maxWidth = 0;
    int m_caretLine = 1;
    int m_caretColumn = 1;
    int m_anchor = 1;
};

struct LabelDrawOptions {
    int iFirstVisibleLine = 1;
    int iAlignment = 0;
    int iAreaWidth = 0;
    int iAreaHeight = 0;
    qint32 lAreaColor = 16777215;
    qint32 lSelectionColor = 65535;
    bool bWithCaret = false;
};

// A link marker: a line from (x1, y) to (x2, y) in `lColor`.
struct LabelLinkMarker {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    qint32 lColor = 0;
};

// What DrawLabelText drew: the caret's place (x, top, bottom; x is -1 when
// not drawn or not visible), the last line drawn, and the link markers
// (which the caller draws with its painter).
struct LabelDrawResult {
    int iCaretX = -1;
    int iCaretTop = 0;
    int iCaretBottom = 0;
    int iLastDrawnLine = 0;
    std::vector<LabelLinkMarker> markers;
};

// Draws the visible lines on `surface` (which the caller has cleared in the
// area colour): selected characters opaque in the selection colour, others
// transparent or on their background colour, each character in its font.
// The caret and the link markers are reported, not drawn (the caller draws
// them as plain painter lines: the caret red, 255).
LabelDrawResult DrawLabelText(TextSurface &surface, const LabelTextBuffer &buffer,
                              const LabelDrawOptions &options);

} // namespace qob
