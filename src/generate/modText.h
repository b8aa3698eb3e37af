#pragma once
// Formatted label text on a surface: word-wrapping layout, measuring and
// drawing on a TextSurface. The format codes themselves, the format state
// and the shadowed text are in model/LabelTextFormat.h.
//
// Positions in and out of these functions count from 1, codes included.
// Reading a code whose size or colour is not a number (or that has fewer than
// nine fields) throws QobError: callers that draw must be ready for it.
#include "generate/TextSurface.h"
#include "generate/clsTextEditInfo.h"
#include "model/LabelTextFormat.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace qob {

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
