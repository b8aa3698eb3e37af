#include "model/PageGeometry.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Numbers.h"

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
        o.lLeft -= o.lLeft % g;
        o.lTop -= o.lTop % g;
        o.lRight = o.lRight - o.lRight % g + 1;
        o.lBottom = o.lBottom - o.lBottom % g + 1;
    }
}

void KeepMinimumSize(clsObjInfo &o)
{
    if (qint64(o.lRight) - o.lLeft < 1)
        o.lRight = o.lLeft + 1;
    if (qint64(o.lBottom) - o.lTop < 1)
        o.lBottom = o.lTop + 1;
}

int ProportionalHeight(const clsObjInfo &o, int width)
{
    // A ratio of zero (or not a number) would give no finite height.
    const double prop = (std::isfinite(o.dProp) && o.dProp != 0.0f) ? double(o.dProp) : 1.0;
    return RoundHalfEven(double(width) / prop);
}

void ApplyNewObjectDefaults(clsObjInfo &object, qint32 lDefForeColor, qint32 lDefBackColor)
{
    if (clsSpecLabel *label = object.Label()) {
        label->sText = object.sId;
        label->sFormattedText = object.sId;
    } else if (clsSpecRect *r = object.Rect()) {
        r->lBackColor = lDefBackColor;
    } else if (clsSpecText *t = object.Text()) {
        t->sText = object.sId;
        t->lBackColor = lDefBackColor;
        t->lForeColor = lDefForeColor;
    } else if (clsSpecButton *bt = object.Button()) {
        bt->sText = object.sId;
        bt->lBackColor = lDefBackColor;
        bt->lForeColor = lDefForeColor;
    }
}

void SelectAll(clsPage &page, bool flag)
{
    for (const auto &o : page.CollObjects)
        o->bSelected = flag;
}

} // namespace qob
