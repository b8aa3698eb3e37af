/*
 * Applies the geometry rules shared by every way of placing an object: setting a rectangle with
 * optional grid snapping, keeping it at least 1 x 1, deriving a ratio-locked object's height from
 * its width, and resizing by a mouse handle or by keys. ResizeByHandle and KeyResize both use
 * ProportionalHeight for ratio-locked objects and both end with a minimum-size guard, so they
 * never leave a rectangle inverted. The file also fills a new object's text and colours from the
 * settings and sets every object's selection flag.
 */
#include "model/PageGeometry.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecFormControl.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecRect.h"
#include "services/Numbers.h"

#include <algorithm>
#include <cmath>

namespace qob {

void SetObjectRect(clsObjInfo &o, int left, int top, int right, int bottom, const GridRule &grid)
{
    o.lLeft = left;
    o.lTop = top;
    o.lRight = right;
    o.lBottom = bottom;
    if (grid.bAlign) {
        const int g = grid.Step();
        // Left and top snap down to a grid line; with g = 5, a left of 12 becomes 10.
        o.lLeft -= o.lLeft % g;
        o.lTop -= o.lTop % g;
        // Right and bottom go to one past the grid line at or below them; with g = 5, 23 becomes
        // 21 and 20 also becomes 21.
        o.lRight = o.lRight - o.lRight % g + 1;
        o.lBottom = o.lBottom - o.lBottom % g + 1;
    }
}

void KeepMinimumSize(clsObjInfo &o)
{
    // The difference is taken in 64 bits so extreme coordinates cannot overflow it.
    if (qint64(o.lRight) - o.lLeft < 1)
        o.lRight = o.lLeft + 1;
    if (qint64(o.lBottom) - o.lTop < 1)
        o.lBottom = o.lTop + 1;
}

int ProportionalHeight(const clsObjInfo &o, int width)
{
    // A ratio of zero (or not a number) would give no finite height.
    const double prop = (std::isfinite(o.dProp) && o.dProp != 0.0f) ? double(o.dProp) : 1.0;
    // dProp is width / height, so width 100 with dProp 1.5 gives 66.67, which rounds to 67.
    return RoundHalfEven(double(width) / prop);
}

bool ResizeByHandle(clsObjInfo &o, int code, int x, int y, const GridRule &grid)
{
    const qint32 oldL = o.lLeft, oldT = o.lTop, oldR = o.lRight, oldB = o.lBottom;
    bool left = false, top = false, right = false, bottom = false;
    // A ratio-locked object's height follows its width, so it resizes only when both axes may
    // move.
    if (o.bProportion) {
        if (!(o.bResizeX && o.bResizeY))
            return false;
        // Reads the width at call time, after the case below has moved the left or right edge, so
        // the height fits the new width.
        auto height = [&] { return ProportionalHeight(o, o.lRight - o.lLeft); };
        switch (code) {
        // Top-left, left and top handles move the left edge and keep the bottom fixed, so the top
        // is derived; y is not used in this mode.
        case 1: case 5: case 7:
            o.lLeft = x - o.iIncLeft;
            o.lTop = o.lBottom - height();
            left = true;
            break;
        case 3:
            o.lLeft = x - o.iIncLeft;
            o.lBottom = o.lTop + height();
            left = true;
            break;
        case 2:
            o.lRight = x + o.iIncRight;
            o.lTop = o.lBottom - height();
            right = true;
            break;
        // Bottom-right, right and bottom handles move the right edge and keep the top fixed, so
        // the bottom is derived.
        case 4: case 6: case 8:
            o.lRight = x + o.iIncRight;
            o.lBottom = o.lTop + height();
            right = true;
            break;
        default:
            return false;
        }
    } else {
        if (o.bResizeX && (code == 1 || code == 3 || code == 5)) {
            o.lLeft = x - o.iIncLeft;
            left = true;
        }
        if (o.bResizeX && (code == 2 || code == 4 || code == 6)) {
            o.lRight = x + o.iIncRight;
            right = true;
        }
        if (o.bResizeY && (code == 1 || code == 2 || code == 7)) {
            o.lTop = y - o.iIncTop;
            top = true;
        }
        if (o.bResizeY && (code == 3 || code == 4 || code == 8)) {
            o.lBottom = y + o.iIncBottom;
            bottom = true;
        }
    }
    // Only moved edges snap, so the edges that stayed keep their exact place; the snap can break
    // the exact ratio.
    if (grid.bAlign) {
        const int g = grid.Step();
        if (left)
            o.lLeft -= o.lLeft % g;
        if (top)
            o.lTop -= o.lTop % g;
        if (right)
            o.lRight = o.lRight - o.lRight % g + 1;
        if (bottom)
            o.lBottom = o.lBottom - o.lBottom % g + 1;
    }
    KeepMinimumSize(o);
    return o.lLeft != oldL || o.lTop != oldT || o.lRight != oldR || o.lBottom != oldB;
}

bool KeyResize(clsObjInfo &o, int step, bool horizontal)
{
    const qint32 right = o.lRight, bottom = o.lBottom;
    // An edge stops one pixel past the opposite one: never narrower or
    // lower than 1 pixel.
    if (o.bProportion) {
        if (!(o.bResizeX && o.bResizeY))
            return false;
        // A ratio-locked object always grows or shrinks through its width, whatever horizontal
        // says; the height is then recomputed and kept at least 1.
        o.lRight = std::max(o.lRight + step, o.lLeft + 1);
        o.lBottom = o.lTop + std::max(1, ProportionalHeight(o, o.lRight - o.lLeft));
    } else if (horizontal && o.bResizeX) {
        o.lRight = std::max(o.lRight + step, o.lLeft + 1);
    } else if (!horizontal && o.bResizeY) {
        o.lBottom = std::max(o.lBottom + step, o.lTop + 1);
    }
    return o.lRight != right || o.lBottom != bottom;
}

void ApplyNewObjectDefaults(clsObjInfo &object, qint32 lDefForeColor, qint32 lDefBackColor)
{
    // The branches are tried in order; an object of any other type, such as a picture, is left
    // unchanged.
    if (clsSpecLabel *label = object.Label()) {
        label->sText = object.sId;
        label->sFormattedText = object.sId;
    } else if (clsSpecRect *r = object.Rect()) {
        r->lBackColor = lDefBackColor;
    } else if (clsSpecFormControl *f = object.FormControl()) {
        f->sText = object.sId;
        f->lBackColor = lDefBackColor;
        f->lForeColor = lDefForeColor;
    }
}

void SelectAll(clsPage &page, bool flag)
{
    for (const auto &o : page.CollObjects)
        o->bSelected = flag;
}

} // namespace qob
