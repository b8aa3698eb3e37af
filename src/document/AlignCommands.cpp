/*
 * Implements the Arrange commands on the rectangles of the selected page objects, given by lLeft,
 * lTop, lRight and lBottom in page pixels. Selected gathers the selected objects in page order,
 * and each command works out its positions in qint64 before writing back to the 32-bit fields.
 * Moves go through MoveBy, which skips objects without bMove, and size changes follow bResizeX and
 * bResizeY. MarkChanged is called once per command, only when some object actually changed.
 */
#include "document/AlignCommands.h"

#include "document/PageDocument.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"

#include <algorithm>
#include <vector>

namespace qob {

namespace {

// The pointers belong to the page's CollObjects and are used only while the command runs.
std::vector<clsObjInfo *> Selected(PageDocument &doc)
{
    std::vector<clsObjInfo *> out;
    for (const auto &object : doc.Page().CollObjects)
        if (object->bSelected)
            out.push_back(object.get());
    return out;
}

// Moves an object by (dx, dy); true when it moved.
bool MoveBy(clsObjInfo &o, qint64 dx, qint64 dy)
{
    // An object that cannot move, or a zero move, reports false, so it does not count as a change.
    if (!o.bMove || (dx == 0 && dy == 0))
        return false;
    // The sums are computed in 64 bits and cut back to the 32-bit fields.
    o.lLeft = qint32(o.lLeft + dx);
    o.lRight = qint32(o.lRight + dx);
    o.lTop = qint32(o.lTop + dy);
    o.lBottom = qint32(o.lBottom + dy);
    return true;
}

// The edge or centre in page pixels; centres are doubled to stay whole.
qint64 EdgeOf(qint64 low, qint64 high, AlignEdge edge)
{
    // Values are doubled so that centres stay integers: left edge 10 gives 20, and the centre of
    // 10 to 21 gives 31, which is 15.5 doubled.
    switch (edge) {
    case AlignEdge::Left:
    case AlignEdge::Top: return 2 * low;
    case AlignEdge::Right:
    case AlignEdge::Bottom: return 2 * high;
    case AlignEdge::Center:
    case AlignEdge::Middle: return low + high;
    }
    // Reached only by a value outside the enum.
    return 2 * low;
}

bool Horizontal(AlignEdge edge)
{
    return edge == AlignEdge::Left || edge == AlignEdge::Center || edge == AlignEdge::Right;
}

} // namespace

QRect PageObjectsArea(const clsPage &page)
{
    // Starting at 0 anchors the area at the origin; an empty page gives a QRect of width and
    // height 0.
    qint32 right = 0, bottom = 0;
    for (const auto &object : page.CollObjects) {
        right = std::max(right, object->lRight);
        bottom = std::max(bottom, object->lBottom);
    }
    // QRect's right and bottom are inclusive, hence the minus one; callers add it back.
    return QRect(QPoint(0, 0), QPoint(right - 1, bottom - 1));
}

bool AlignSelection(PageDocument &doc, AlignEdge edge)
{
    const std::vector<clsObjInfo *> selected = Selected(doc);
    if (selected.empty())
        return false;
    const bool horizontal = Horizontal(edge);
    qint64 target;
    if (selected.size() == 1) {
        const QRect area = PageObjectsArea(doc.Page());
        // A single object aligns to the area from 0 to the furthest right or bottom edge.
        target = horizontal ? EdgeOf(0, qint64(area.right()) + 1, edge) : EdgeOf(0, qint64(area.bottom()) + 1, edge);
    } else {
        const clsObjInfo &first = *selected.front();
        target = horizontal ? EdgeOf(first.lLeft, first.lRight, edge) : EdgeOf(first.lTop, first.lBottom, edge);
    }
    bool moved = false;
    for (clsObjInfo *o : selected) {
        const qint64 at = horizontal ? EdgeOf(o->lLeft, o->lRight, edge) : EdgeOf(o->lTop, o->lBottom, edge);
        // Centres meet to the pixel, rounding toward the left and top.
        const qint64 delta = (target - at) >= 0 ? (target - at) / 2 : -((at - target + 1) / 2);
        // Every object is processed; moved records whether any of them changed.
        moved |= horizontal ? MoveBy(*o, delta, 0) : MoveBy(*o, 0, delta);
    }
    if (moved)
        doc.MarkChanged();
    return moved;
}

bool DistributeSelection(PageDocument &doc, DistributeAxis axis)
{
    std::vector<clsObjInfo *> objects;
    // Only movable objects count toward the three, and only they can be the fixed ends.
    for (clsObjInfo *o : Selected(doc))
        if (o->bMove)
            objects.push_back(o);
    if (objects.size() < 3)
        return false;
    const bool horizontal = axis == DistributeAxis::Horizontal;
    auto low = [horizontal](const clsObjInfo *o) { return qint64(horizontal ? o->lLeft : o->lTop); };
    auto high = [horizontal](const clsObjInfo *o) { return qint64(horizontal ? o->lRight : o->lBottom); };
    // Stable sorting keeps page order among objects whose edges are equal.
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const clsObjInfo *a, const clsObjInfo *b) { return low(a) < low(b); });
    qint64 sizes = 0;
    for (const clsObjInfo *o : objects)
        sizes += high(o) - low(o);
    // The span ends at the high edge of the object with the largest low edge, which is not always
    // the one reaching furthest.
    const qint64 span = high(objects.back()) - low(objects.front());
    const qint64 gaps = qint64(objects.size()) - 1;
    const qint64 free = span - sizes;
    // Floor division, so that a negative free space (objects wider than the
    // span) still gives gaps that differ by one pixel at most.
    const qint64 gap = free >= 0 ? free / gaps : -((-free + gaps - 1) / gaps);
    qint64 extra = free - gap * gaps;
    bool moved = false;
    qint64 at = high(objects.front());
    // The first and last objects stay put; each middle one goes one gap after the previous one's
    // high edge, and the first extra gaps get one more pixel.
    for (std::size_t i = 1; i + 1 < objects.size(); ++i) {
        at += gap + (extra > 0 ? 1 : 0);
        if (extra > 0)
            --extra;
        clsObjInfo *o = objects[i];
        const qint64 delta = at - low(o);
        moved |= horizontal ? MoveBy(*o, delta, 0) : MoveBy(*o, 0, delta);
        // The next position starts from this object's high edge after its move.
        at = high(o);
    }
    if (moved)
        doc.MarkChanged();
    return moved;
}

bool MakeSameSize(PageDocument &doc, SameSizeOf what)
{
    const std::vector<clsObjInfo *> selected = Selected(doc);
    if (selected.size() < 2)
        return false;
    const clsObjInfo &first = *selected.front();
    const qint32 width = first.lRight - first.lLeft;
    const qint32 height = first.lBottom - first.lTop;
    bool changed = false;
    for (clsObjInfo *o : selected) {
        const qint32 right = o->lRight, bottom = o->lBottom;
        // Width leaves heights alone, Height leaves widths alone, and Both sets both, each only
        // where the object can be resized in that direction.
        if (what != SameSizeOf::Height && o->bResizeX)
            o->lRight = o->lLeft + width;
        if (what != SameSizeOf::Width && o->bResizeY)
            o->lBottom = o->lTop + height;
        KeepMinimumSize(*o);
        // A change is judged after KeepMinimumSize by comparing the right and bottom edges with
        // their values before.
        changed |= o->lRight != right || o->lBottom != bottom;
    }
    if (changed)
        doc.MarkChanged();
    return changed;
}

} // namespace qob
