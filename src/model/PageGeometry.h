#pragma once
// The geometry rules that every way of placing an object shares: the mouse
// and the keys of the canvas, pasting, transforming and the panel.
#include <QtGlobal>

namespace qob {

class clsObjInfo;
class clsPage;

// Grid alignment as the settings give it.
struct GridRule {
    bool bAlign = false;
    qint32 lWidth = 5;
    // The grid step; never below 1.
    int Step() const { return lWidth > 1 ? int(lWidth) : 1; }
};

// Sets the rectangle; with grid alignment the left and top corner snap down
// to the grid and the right and bottom edges to one past a grid line.
void SetObjectRect(clsObjInfo &object, int left, int top, int right, int bottom, const GridRule &grid);

// Keeps an object at least one pixel wide and high: a right edge left of
// left + 1 (a bottom above top + 1) moves to left + 1 (top + 1).
void KeepMinimumSize(clsObjInfo &object);

// The height that a proportional object of this width has (its dProp, or 1
// when that is zero or not a number), rounded half to even.
int ProportionalHeight(const clsObjInfo &object, int width);

// A mouse resize by the handle `code` (1 to 4 the corners top-left,
// top-right, bottom-left, bottom-right; 5 left, 6 right, 7 top, 8 bottom) to
// the page point (x, y), less the object's drag offsets (iIncLeft ...):
// only the edges the object may move (bResizeX, bResizeY); a proportional
// object keeps its ratio through its width; moved edges snap to the grid;
// never below 1 x 1. True when the rectangle changed.
bool ResizeByHandle(clsObjInfo &object, int code, int x, int y, const GridRule &grid);

// A resize by the keys: the right edge (horizontal) or the bottom edge
// moves by step pixels; a proportional object keeps its ratio; never below
// 1 x 1. True when the rectangle changed.
bool KeyResize(clsObjInfo &object, int step, bool horizontal);

// What a newly drawn object takes from the settings: labels, text inputs
// and buttons show their id as text; rectangles, text inputs and buttons
// take the default back colour as fill, text inputs and buttons the default
// fore colour as text colour.
void ApplyNewObjectDefaults(clsObjInfo &object, qint32 lDefForeColor, qint32 lDefBackColor);

// Sets bSelected of every object of the page.
void SelectAll(clsPage &page, bool flag);

} // namespace qob
