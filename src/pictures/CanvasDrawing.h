#pragma once
// Rectangle drawing helpers of the page canvas, pixel-exact on a Surface.
// Coordinates are pixels of the surface; rectangles are (l, t)-(r, b) with
// right and bottom exclusive and are normalised first (l > r or t > b swap).
// `desk` is the canvas's scroll origin (lDeskStartX, lDeskStartY), subtracted
// from every coordinate; pass (0, 0) when no desk offset is wanted.
// Colours are 0x00BBGGRR. Drawing outside the surface is clipped.
#include "model/Surface.h"

#include <QPoint>
#include <QtGlobal>

namespace qob {

class clsObjInfo;
class clsShadow;

// 0x00BBGGRR -> an opaque Qt pixel value.
inline QRgb RgbFromColor(qint32 color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// fill: the whole rectangle in colour; otherwise its one-pixel frame (the
// outermost ring of the rectangle).
void DrawRect(Surface &surface, int l, int t, int r, int b, qint32 color, bool fill);

// One-pixel frame painted with a 45-degree cross-hatch brush of colour. The
// hatch pattern is 8 x 8 pixels anchored at the surface origin: a pixel is
// hatched when (x - y) mod 8 = 0 or (x + y) mod 8 = 7; the other frame pixels
// take the background colour white (an opaque hatch brush).
void DrawHatchedFrame(Surface &surface, int l, int t, int r, int b, qint32 color,
                      QPoint desk = {});

// Black frame on the rectangle, white frame on the rectangle shrunk by one.
void DrawDoubleFrame(Surface &surface, int l, int t, int r, int b, QPoint desk = {});

// Black: row y over x-4..x+4 and column x over y-4..y+4; white: row y+1
// over x-3..x+5 and column x+1 over y-3..y+5 (ranges inclusive).
void DrawCrossMarker(Surface &surface, int x, int y, QPoint desk = {});

// Black corner ticks two pixels outside and three inside each corner, white
// pixels on the four corner pixels of the rectangle.
void DrawCornerMarks(Surface &surface, int l, int t, int r, int b);

// The hatched frame of the object's rectangle in 0xC0C0C0 and four 5 x 5
// corner handles: white outline, filled red when bProportion is set, else
// black.
void DrawSelectionHandles(const clsObjInfo &object, Surface &surface, QPoint desk = {});

// The rectangle filled in lShadowColor, moved by the shadow offset.
void DrawShadowRect(Surface &surface, const clsShadow &shadow, int l, int t, int r, int b);

} // namespace qob
