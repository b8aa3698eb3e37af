// Mouse and keyboard editing on the canvas.
#include "editor/PageCanvas.h"

#include "document/PageDocument.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "generate/TextSurface.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "pictures/CanvasDrawing.h"
#include "pictures/PictureTypes.h"
#include "pictures/modPicture.h"
#include "services/Language.h"
#include "services/Numbers.h"
#include "services/Paths.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"
#include "services/ui/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qob {
namespace {

// Draws a grey 8-point Verdana label onto `surface` through a painter that lives only for this
// call. `desk` carries the view origin, so callers pass page coordinates. `align` picks which
// corner of the text sits at (x, y).
void DrawFeedbackText(Surface &surface, TextMetricsCache &fonts, const QString &text, int x, int y, QPoint desk,
                      int align)
{
    QPainter painter(&surface.image());
    QtTextSurface textSurface(painter, -1, &fonts);
    SurfaceFont font;
    font.sFace = QStringLiteral("Verdana");
    font.iSize = 8;
    font.lColor = 0xC0C0C0;
    DrawTextAligned(textSurface, text, x, y, font, desk.x(), desk.y(), align);
}

// Formats the rectangle's size as "(WxH)" from absolute differences, so the corners may come in
// any order: l=50, r=10, t=5, b=25 gives "(40x20)".
QString SizeText(int l, int t, int r, int b)
{
    return QStringLiteral("(") + QString::number(std::abs(r - l)) + QLatin1Char('x') + QString::number(std::abs(b - t))
           + QLatin1Char(')');
}

} // namespace

// ---- hit testing ------------------------------------------------------------------

int PageCanvas::HitTestObjects(int x, int y) const
{
    // Ctrl is read from the modifiers stored by eventFilter, so objects hidden for the editor can
    // be hit only while Ctrl is held.
    const bool ctrl = m_mods & Qt::ControlModifier;
    const auto &objects = Page().CollObjects;
    int front = -1;
    // Scans from the end of the list towards the start. The first selected object under the point
    // wins at once; otherwise the highest-index object under it wins, or -1. Example: if objects 0
    // (selected) and 2 both cover the point, 2 is seen first but 0 is returned, so a drag can
    // start on a selection lying under another object.
    for (int i = int(objects.size()) - 1; i >= 0; --i) {
        const clsObjInfo &o = *objects[std::size_t(i)];
        if (o.iVisibleForEditor != 0 && !ctrl)
            continue;
        // Edges are inclusive, so a point on lRight or lBottom still hits.
        if (o.lLeft <= x && x <= o.lRight && o.lTop <= y && y <= o.lBottom) {
            if (o.bSelected)
                return i;
            if (front == -1)
                front = i;
        }
    }
    return front;
}

// Maps a page point to a handle code: 1 to 4 are the corners (top-left, top-right, bottom-left,
// bottom-right), 5 to 8 the left, right, top and bottom edges. Otherwise the result is kHitMove or
// kHitNone from bMove. The edge bands are 3 pixels: with lLeft=100, x=102 is on the left band,
// while with lRight=200, x=197 is not on the right band.
int PageCanvas::HitCode(const clsObjInfo &o, int x, int y) const
{
    // A point outside the object also passes these tests (x - lLeft is negative), so callers first
    // find the object with HitTestObjects.
    const bool L = x - o.lLeft < 3;
    const bool R = o.lRight - x < 3;
    const bool T = y - o.lTop < 3;
    const bool B = o.lBottom - y < 3;
    const int inside = o.bMove ? kHitMove : kHitNone;
    const bool both = o.bResizeX && o.bResizeY;
    // Corners are tested before edges and left before right. On an object under 3 pixels wide,
    // both L and R hold and the left handle wins. A corner needs both resize flags; otherwise it
    // falls back to move or none rather than to an edge.
    if (L && T)
        return both ? 1 : inside;
    if (R && T)
        return both ? 2 : inside;
    if (L && B)
        return both ? 3 : inside;
    if (R && B)
        return both ? 4 : inside;
    if (L)
        return o.bResizeX ? 5 : inside;
    if (R)
        return o.bResizeX ? 6 : inside;
    if (T)
        return o.bResizeY ? 7 : inside;
    if (B)
        return o.bResizeY ? 8 : inside;
    return inside;
}

// Opposite corners share a diagonal cursor: top-left and bottom-right use the falling one, the
// other two the rising one. kHitNone and any unknown code give the arrow.
Qt::CursorShape PageCanvas::CursorOfHitCode(int code)
{
    switch (code) {
    case 1: case 4: return Qt::SizeFDiagCursor;
    case 2: case 3: return Qt::SizeBDiagCursor;
    case 5: case 6: return Qt::SizeHorCursor;
    case 7: case 8: return Qt::SizeVerCursor;
    case kHitMove: return Qt::SizeAllCursor;
    case kHitTool: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
    }
}

// ---- geometry --------------------------------------------------------------------

GridRule PageCanvas::Grid() const
{
    return {m_ctx.settings.bGridAlign, m_ctx.settings.lGridWidth};
}

// Per axis, a given x or y places each object absolutely: left = pointer minus the grab offset
// from MouseDown, rounded down to the grid when alignment is on. A given dx or dy shifts the
// object by that delta without grid rounding. With both pointers null the axis is untouched. Width
// and height are kept. Returns true when any selected movable object exists, even if it did not
// move.
bool PageCanvas::MoveSelected(const int *x, const int *y, const int *dx, const int *dy)
{
    const bool snap = m_ctx.settings.bGridAlign;
    // Clamped to at least 1 so the modulo never divides by zero.
    const int g = std::max(1, m_ctx.settings.lGridWidth);
    const QPoint desk(lDeskStartX, lDeskStartY);
    bool moved = false;
    for (const auto &p : Page().CollObjects) {
        clsObjInfo &o = *p;
        if (!o.bSelected || !o.bMove)
            continue;
        const int w = o.lRight - o.lLeft;
        const int h = o.lBottom - o.lTop;
        // Example: pointer x=137, iIncLeft=12, grid 10 gives lLeft=125, rounded to 120, and
        // lRight=120+w.
        if (x) {
            o.lLeft = *x - o.iIncLeft;
            if (snap)
                o.lLeft -= o.lLeft % g;
            o.lRight = o.lLeft + w;
        } else if (dx) {
            o.lLeft += *dx;
            o.lRight += *dx;
        }
        if (y) {
            o.lTop = *y - o.iIncTop;
            if (snap)
                o.lTop -= o.lTop % g;
            o.lBottom = o.lTop + h;
        } else if (dy) {
            o.lTop += *dy;
            o.lBottom += *dy;
        }
        moved = true;
        // The "(left,top)" label is drawn only for pointer drags, not for arrow-key moves,
        // straight onto the canvas image that FeedbackTick shows.
        if (x || y)
            DrawFeedbackText(m_canvas, m_textCache,
                             QStringLiteral("(") + QString::number(o.lLeft) + QLatin1Char(',') + QString::number(o.lTop)
                                 + QLatin1Char(')'),
                             o.lLeft + 5, o.lTop + 5, desk, TextAlign::kLeft | TextAlign::kTop);
    }
    return moved;
}

// Resizes through the handle code chosen at MouseDown.
bool PageCanvas::ResizeObject(clsObjInfo &o, int x, int y) const
{
    GridRule grid = Grid();
    // When SnapPointerToGuides put the pointer on a guide this tick, grid rounding is turned off
    // so it cannot pull the edge back off the guide.
    if (m_guideHeld)
        grid.bAlign = false;
    return ResizeByHandle(o, iHitCode, x, y, grid);
}

// ---- smart guides --------------------------------------------------------------

namespace {

// How near (in pixels) an edge must come to a guide to snap to it.
constexpr int kGuideReach = 4;

} // namespace

// Alt is read per event from m_mods, so holding or releasing it during a drag takes effect on the
// next tick.
bool PageCanvas::GuidesOn() const
{
    return m_ctx.settings.bSmartGuides && !(m_mods & Qt::AltModifier);
}

// Recomputes the selection's place from the pointer and the grab offsets rather than from the
// grid-rounded place MoveSelected just set. So a guide within kGuideReach of the unrounded edge
// can win over the grid.
void PageCanvas::SnapMovedToGuides()
{
    // Cleared first so a tick without a match draws no guide left over from an earlier tick.
    m_guideX.reset();
    m_guideY.reset();
    if (!GuidesOn())
        return;
    // The selection as it was when the drag began, moved by the pointer.
    const int dx = oCurrPoint.x() - oDownPoint.x(), dy = oCurrPoint.y() - oDownPoint.y();
    // The bounding box of all selected movable objects, held in 64 bits while it is summed for the
    // centre.
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const auto &p : Page().CollObjects) {
        const clsObjInfo &o = *p;
        if (!o.bSelected || !o.bMove)
            continue;
        const qint64 l = qint64(oDownPoint.x()) - o.iIncLeft + dx, t = qint64(oDownPoint.y()) - o.iIncTop + dy;
        const qint64 r = l + (o.lRight - o.lLeft), b = t + (o.lBottom - o.lTop);
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    if (!any)
        return;
    // Tries the box's left, centre and right (or top, middle and bottom). The centre uses integer
    // division: left 10 and right 31 give 20.
    const auto x = m_guides.SnapX({int(left), int((left + right) / 2), int(right)}, kGuideReach);
    const auto y = m_guides.SnapY({int(top), int((top + bottom) / 2), int(bottom)}, kGuideReach);
    if (!x && !y)
        return;
    // The axis on a guide leaves the grid; the other keeps its grid place.
    for (const auto &p : Page().CollObjects) {
        clsObjInfo &o = *p;
        if (!o.bSelected || !o.bMove)
            continue;
        // Only the axis that matched is rewritten, from the unrounded place plus the match's
        // delta. The other axis keeps what MoveSelected gave it.
        if (x) {
            const int w = o.lRight - o.lLeft;
            o.lLeft = oDownPoint.x() - o.iIncLeft + dx + x->delta;
            o.lRight = o.lLeft + w;
        }
        if (y) {
            const int h = o.lBottom - o.lTop;
            o.lTop = oDownPoint.y() - o.iIncTop + dy + y->delta;
            o.lBottom = o.lTop + h;
        }
    }
    // The match's `at` is stored for DrawGuides to draw.
    if (x)
        m_guideX = x->at;
    if (y)
        m_guideY = y->at;
}

// Only the first selected object is used, and the function returns after it. Its moving edge is
// found from the pointer and the grab offsets. The pointer is then shifted by the match's delta,
// so ResizeSelected moves every selected object by that same pointer.
void PageCanvas::SnapPointerToGuides(int &x, int &y)
{
    m_guideX.reset();
    m_guideY.reset();
    m_guideHeld = false;
    if (!GuidesOn())
        return;
    // The edges that the handle moves, of the first selected object.
    for (const auto &p : Page().CollObjects) {
        const clsObjInfo &o = *p;
        if (!o.bSelected)
            continue;
        const int code = iHitCode;
        std::optional<SmartGuides::Match> mx, my;
        // Left handles (1, 3, 5) move the left edge at x - iIncLeft; right handles (2, 4, 6) move
        // the right edge at x + iIncRight. Example: handle 6, pointer 300, iIncRight 2 tests edge
        // 302.
        if (o.bResizeX && (code == 1 || code == 3 || code == 5))
            mx = m_guides.SnapX({x - o.iIncLeft}, kGuideReach);
        else if (o.bResizeX && (code == 2 || code == 4 || code == 6))
            mx = m_guides.SnapX({x + o.iIncRight}, kGuideReach);
        // No vertical guide is tried for an object with bProportion set.
        if (!o.bProportion) {
            if (o.bResizeY && (code == 1 || code == 2 || code == 7))
                my = m_guides.SnapY({y - o.iIncTop}, kGuideReach);
            else if (o.bResizeY && (code == 3 || code == 4 || code == 8))
                my = m_guides.SnapY({y + o.iIncBottom}, kGuideReach);
        }
        if (mx) {
            x += mx->delta;
            m_guideX = mx->at;
        }
        if (my) {
            y += my->delta;
            m_guideY = my->at;
        }
        // Tells ResizeObject to skip the grid for this tick.
        m_guideHeld = mx || my;
        return;
    }
}

// Draws each stored guide as a 1-pixel line across the whole canvas. Page coordinates are turned
// into canvas ones by subtracting the view origin.
void PageCanvas::DrawGuides()
{
    constexpr qint32 kGuideColour = 0xFF00FF; // magenta, seen on most pages
    if (m_guideX) {
        const int x = *m_guideX - lDeskStartX;
        DrawRect(m_canvas, x, 0, x + 1, m_canvas.height(), kGuideColour, true);
    }
    if (m_guideY) {
        const int y = *m_guideY - lDeskStartY;
        DrawRect(m_canvas, 0, y, m_canvas.width(), y + 1, kGuideColour, true);
    }
}

// Applies the same pointer and handle code to every selected object and labels each changed one
// with its new size near its bottom-right corner.
bool PageCanvas::ResizeSelected(int x, int y)
{
    const QPoint desk(lDeskStartX, lDeskStartY);
    bool changed = false;
    for (const auto &p : Page().CollObjects) {
        clsObjInfo &o = *p;
        if (!o.bSelected || !ResizeObject(o, x, y))
            continue;
        changed = true;
        DrawFeedbackText(m_canvas, m_textCache, SizeText(o.lLeft, o.lTop, o.lRight, o.lBottom), o.lRight - 5, o.lBottom - 5, desk,
                         TextAlign::kRight | TextAlign::kBottom);
    }
    return changed;
}

bool PageCanvas::KeyResizeSelected(int step, bool horizontal)
{
    bool changed = false;
    // KeyResize comes first in the `||` so it runs for every selected object. With `changed ||`
    // first, it would stop being called after the first change.
    for (const auto &p : Page().CollObjects)
        if (p->bSelected)
            changed = KeyResize(*p, step, horizontal) || changed;
    return changed;
}

// ---- events ------------------------------------------------------------------------

bool PageCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // Only picWork's events are handled here. Mouse events are consumed, and a key press returns
    // KeyDown's result so unhandled keys travel on.
    if (watched != m_picWork)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Modifiers are stored before each handler runs, because HitTestObjects, GuidesOn and
        // KeyDown read m_mods rather than the event.
        m_mods = e->modifiers();
        MouseDown(e);
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mods = e->modifiers();
        MouseMove(e);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mods = e->modifiers();
        MouseUp(e);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mods = e->modifiers();
        // Only the left button's double click acts; other buttons' double clicks are consumed
        // without effect.
        if (e->button() == Qt::LeftButton)
            DoubleClick();
        return true;
    }
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        m_mods = e->modifiers();
        return KeyDown(e);
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Converts the widget point to a page point by adding the view origin.
void PageCanvas::MouseDown(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint() + QPoint(lDeskStartX, lDeskStartY);
    // Other buttons do nothing on press; the right button acts on release in MouseUp.
    if (event->button() != Qt::LeftButton)
        return;
    // Focus on picWork lets its key presses reach eventFilter.
    m_picWork->setFocus();
    // Clears any drag state left over before this press.
    EndDrag();
    bButtonDown = true;
    oDownPoint = oCurrPoint = p;
    clsPage &page = Page();
    // With a drawing tool chosen, the selection is cleared and a new object's outline is dragged
    // out.
    if (m_ctx.iCurrentTool != 0) {
        SelectAll(page, false);
        bDrawing = true;
    } else {
        const int hit = HitTestObjects(p.x(), p.y());
        // A press on empty space clears the selection and starts a rubber band, or an insertion
        // point if the mouse is released without a drag.
        if (hit < 0) {
            SelectAll(page, false);
            bBanding = true;
        } else {
            clsObjInfo &object = *page.CollObjects[std::size_t(hit)];
            // Shift toggles the object's selection and starts no drag.
            if (m_mods & Qt::ShiftModifier) {
                object.bSelected = !object.bSelected;
                Settle();
                return;
            }
            // A press on an unselected object selects only it. Without on-the-fly selection the
            // press ends here, and a second press is needed to drag.
            if (!object.bSelected) {
                SelectAll(page, false);
                object.bSelected = true;
                Settle();
                if (!m_ctx.settings.bOnFlySelection)
                    return;
            }
            // Grab offsets from the press point to all four edges of every selected object.
            // MoveSelected and both guide snaps depend on them for the whole drag.
            for (const auto &o : page.CollObjects) {
                if (!o->bSelected)
                    continue;
                o->iIncLeft = p.x() - o->lLeft;
                o->iIncTop = p.y() - o->lTop;
                o->iIncRight = o->lRight - p.x();
                o->iIncBottom = o->lBottom - p.y();
            }
            // The handle is taken from the pressed object only. A code of 0 starts no move or
            // resize.
            iHitCode = HitCode(object, p.x(), p.y());
            if (iHitCode == kHitMove)
                bMoving = true;
            else if (iHitCode >= 1 && iHitCode <= 8)
                bResizing = true;
        }
    }
    m_guideX.reset();
    m_guideY.reset();
    // Guides are built once per drag from the page as it stands at the press, and only when the
    // setting is on; Alt is checked per tick.
    if ((bMoving || bResizing) && m_ctx.settings.bSmartGuides)
        m_guides.Build(page);
    else
        m_guides.Clear();
    // The canvas is brought up to date and copied to picWorkBak, so every feedback frame starts
    // from a clean canvas. The scroll timer handles auto-scroll at the edges.
    if (bDrawing || bBanding || bMoving || bResizing) {
        EnsureDrawn();
        m_bak.image() = m_canvas.image().copy();
        m_timerScroll->start();
    }
}

// Every move reports the page coordinate. Without a button it only sets the hover cursor. With the
// left button it records oCurrPoint and leaves drawing to FeedbackTick on TimerMMove.
void PageCanvas::MouseMove(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint() + QPoint(lDeskStartX, lDeskStartY);
    bButtonDown = event->buttons() != Qt::NoButton;
    oCurrPoint = p;
    m_frame.SetCoordText(QStringLiteral("(") + QString::number(p.x()) + QStringLiteral(", ") + QString::number(p.y())
                         + QLatin1Char(')'));
    // Hover shows handles only on a selected object; an unselected one under the pointer gets the
    // arrow.
    if (!bButtonDown) {
        if (m_ctx.iCurrentTool != 0) {
            iHitCode = kHitTool;
        } else {
            const int hit = HitTestObjects(p.x(), p.y());
            const clsObjInfo *object = hit >= 0 ? Page().CollObjects[std::size_t(hit)].get() : nullptr;
            iHitCode = object && object->bSelected ? HitCode(*object, p.x(), p.y()) : kHitNone;
        }
        m_picWork->setCursor(CursorOfHitCode(iHitCode));
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && !m_timerMove->isActive())
        m_timerMove->start();
}

void PageCanvas::DrawMoveFrames()
{
    const QPoint desk(lDeskStartX, lDeskStartY);
    // Only selected objects overlapping the visible page range get a frame.
    for (const auto &o : Page().CollObjects)
        if (o->bSelected && o->lRight >= lDeskStartX && o->lLeft <= lDeskStopX && o->lBottom >= lDeskStartY
            && o->lTop <= lDeskStopY)
            DrawDoubleFrame(m_canvas, o->lLeft, o->lTop, o->lRight, o->lBottom, desk);
}

// Draws one frame of the active drag. Each branch first restores the canvas from picWorkBak,
// erasing the previous frame, then draws the new outline, labels and guides.
void PageCanvas::FeedbackTick()
{
    const QPoint desk(lDeskStartX, lDeskStartY);
    // The restore is skipped when the canvas size no longer matches the copy.
    auto restore = [this] {
        if (m_bak.size() == m_canvas.size())
            m_canvas.image() = m_bak.image().copy();
    };
    if (bDrawing) {
        restore();
        DrawDoubleFrame(m_canvas, oDownPoint.x(), oDownPoint.y(), oCurrPoint.x(), oCurrPoint.y(), desk);
        clsObjInfo probe;
        // A probe object shows the size that SetObjectRect and the grid will give the new object.
        // MouseUp passes the same corners through CreateObjectOfTool, so the label matches the
        // result.
        SetObjectRect(probe, std::min(oDownPoint.x(), oCurrPoint.x()), std::min(oDownPoint.y(), oCurrPoint.y()),
                      std::max(oDownPoint.x(), oCurrPoint.x()), std::max(oDownPoint.y(), oCurrPoint.y()), Grid());
        DrawFeedbackText(m_canvas, m_textCache, SizeText(probe.lLeft, probe.lTop, probe.lRight, probe.lBottom),
                         oCurrPoint.x() - 5, oCurrPoint.y() - 5, desk, TextAlign::kRight | TextAlign::kBottom);
        bCreated = true;
    } else if (bBanding) {
        restore();
        DrawHatchedFrame(m_canvas, oDownPoint.x(), oDownPoint.y(), oCurrPoint.x(), oCurrPoint.y(), 0x000000, desk);
        bBandDrawn = true;
    } else if (bMoving) {
        restore();
        // No move until the pointer leaves the press point, so a click on a selected object does
        // not round it to the grid.
        if (oCurrPoint != oDownPoint) {
            const int x = oCurrPoint.x(), y = oCurrPoint.y();
            bMoved = MoveSelected(&x, &y, nullptr, nullptr);
            // Runs after MoveSelected so a matching guide overrides that axis's grid place.
            SnapMovedToGuides();
        }
        DrawMoveFrames();
        DrawGuides();
    } else if (bResizing) {
        restore();
        // Once a tick has resized, the drag has: a later tick without
        // movement changes nothing and must not clear it.
        int x = oCurrPoint.x(), y = oCurrPoint.y();
        // The pointer is snapped before the resize, so the moved edge lands on the guide.
        SnapPointerToGuides(x, y);
        if (oCurrPoint != oDownPoint && ResizeSelected(x, y))
            bResized = true;
        DrawMoveFrames();
        DrawGuides();
    } else {
        return;
    }
    // Only schedules a repaint of picWork; the new frame is already in the canvas image.
    m_picWork->update();
}

// Auto-scroll while a drag is held: over the horizontal scroll bar the view moves down, over the
// vertical bar right, over HRule up and over vRule left, each by kSmallStep. Elsewhere it does
// nothing. Without a held button or an active drag the timer stops.
void PageCanvas::ScrollTick()
{
    // bButtonDown also counts, covering a press that QApplication no longer reports.
    const bool held = QApplication::mouseButtons() != Qt::NoButton || bButtonDown;
    if (!held || !(bDrawing || bBanding || bMoving || bResizing)) {
        m_timerScroll->stop();
        return;
    }
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    int x = lDeskStartX, y = lDeskStartY;
    if (under == m_hScroll || (under && m_hScroll->isAncestorOf(under)))
        y += kSmallStep;
    else if (under == m_vScroll || (under && m_vScroll->isAncestorOf(under)))
        x += kSmallStep;
    else if (under == m_hRule)
        y -= kSmallStep;
    else if (under == m_vRule)
        x -= kSmallStep;
    else
        return;
    // Clamped to 0..32000, the scroll bars' range. At a limit the view stays and nothing is
    // redrawn.
    x = std::clamp(x, 0, int(kScrollMax));
    y = std::clamp(y, 0, int(kScrollMax));
    if (x == lDeskStartX && y == lDeskStartY)
        return;
    SetView(x, y);
    // SetView redrew the canvas, so the backup is retaken; otherwise the next feedback frame would
    // restore the old view.
    m_bak.image() = m_canvas.image().copy();
}

// Ends a press. Right release opens the Edit menu at the pointer; left release finishes a draw,
// band, move, resize or insertion-point click.
void PageCanvas::MouseUp(QMouseEvent *event)
{
    bButtonDown = false;
    oUpPoint = event->position().toPoint() + QPoint(lDeskStartX, lDeskStartY);
    m_timerScroll->stop();
    if (event->button() == Qt::RightButton) {
        if (QMenu *menu = EditMenu())
            menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The pointer moved since the last feedback frame (or before the first
    // one came): that frame is due now, so a quick drag is not lost.
    const bool framePending = m_timerMove->isActive() || oUpPoint != oCurrPoint;
    m_timerMove->stop();
    // A last frame is drawn at the release point unless the pointer came back to the press point.
    if (framePending && oUpPoint != oDownPoint) {
        oCurrPoint = oUpPoint;
        FeedbackTick();
    }
    // a and b are the top-left and bottom-right of the press-to-release rectangle, in either drag
    // direction.
    const QPoint a(std::min(oDownPoint.x(), oUpPoint.x()), std::min(oDownPoint.y(), oUpPoint.y()));
    const QPoint b(std::max(oDownPoint.x(), oUpPoint.x()), std::max(oDownPoint.y(), oUpPoint.y()));
    clsPage &page = Page();
    bool drewObject = false;
    bool changed = false;
    // With the picture tool, the pictures go at the rectangle's top-left with their own sizes; any
    // other tool makes an object of the rectangle.
    if (bDrawing) {
        bDrawing = false;
        bCreated = true;
        drewObject = true;
        if (m_ctx.iCurrentTool == kTypePicture)
            changed = InsertPictures(a.x(), a.y());
        else {
            CreateObjectOfTool(m_ctx.iCurrentTool, QRect(a, b));
            changed = true;
        }
        // The tool goes back to the pointer in both the toolbox and the context, even when no
        // picture was chosen.
        m_frame.SelectToolBoxObject(0);
        m_ctx.iCurrentTool = 0;
    } else if (!bMoving && !bResizing && bBandDrawn) {
        // The band adds every object lying wholly inside it. Objects hidden for the editor are
        // added only while Ctrl is held. The selection was already cleared at the press.
        const bool ctrl = m_mods & Qt::ControlModifier;
        for (const auto &o : page.CollObjects)
            if (o->lLeft >= a.x() && o->lRight <= b.x() && o->lTop >= a.y() && o->lBottom <= b.y()
                && (o->iVisibleForEditor == 0 || ctrl))
                o->bSelected = true;
    }
    // A click on empty space without a band drag sets the insertion point, rounded down to the
    // grid: (137, 64) with grid 10 gives (130, 60).
    if (bBanding && !bBandDrawn) {
        QPoint insert = oUpPoint;
        if (m_ctx.settings.bGridAlign) {
            const int g = std::max(1, m_ctx.settings.lGridWidth);
            insert = QPoint(insert.x() - insert.x() % g, insert.y() - insert.y() % g);
        }
        m_doc.SetInsertPoint(insert);
    }
    // The document is marked changed only when an object was made, moved or resized. Settle runs
    // in every case so a selection-only change is still counted and redrawn.
    if (changed || bMoved || bResized)
        m_doc.MarkChanged();
    Settle();
    const Settings &settings = m_ctx.settings;
    // After a move, resize or band the unpinned panel is dismissed. After a new object it is shown
    // when bShowPropAfterDraw asks for it.
    if (bMoved || bResized || bBandDrawn) {
        if (!settings.bProperties)
            emit propertiesDismissed();
    } else if (drewObject && changed) {
        if (!settings.bProperties && settings.bShowPropAfterDraw)
            emit propertiesRequested();
    }
    // Runs last because the branches above read the drag flags.
    EndDrag();
}

// Resets the handle code and all drag flags; points and timers are left as they are.
void PageCanvas::EndDrag()
{
    iHitCode = 0;
    bDrawing = bMoving = bResizing = bBanding = false;
    bCreated = bMoved = bResized = bBandDrawn = false;
}

// Returns the editor menu named "mnuEdit", or null, in which case MouseUp shows no menu.
QMenu *PageCanvas::EditMenu() const
{
    for (QMenu *menu : m_editor.Menus())
        if (menu->objectName() == QLatin1String("mnuEdit"))
            return menu;
    return nullptr;
}

void PageCanvas::CreateObjectOfTool(int tool, QRect rect)
{
    auto object = std::make_unique<clsObjInfo>();
    // A tool that CreateType rejects with QobError adds nothing.
    try {
        object->CreateType(tool);
    } catch (const QobError &) {
        return;
    }
    clsPage &page = Page();
    object->AssignNewWidgetID(page);
    // QRect(a, b) is inclusive, so left + width - 1 is b.x: a=(10,20), b=(60,50) gives width 51
    // and right 60.
    SetObjectRect(*object, rect.left(), rect.top(), rect.left() + rect.width() - 1, rect.top() + rect.height() - 1, Grid());
    object->bSelected = true;
    ApplyNewObjectDefaults(*object, m_ctx.settings.lDefForeColor, m_ctx.settings.lDefBackColor);
    // Appended at the end of the list, where HitTestObjects looks first.
    page.CollObjects.push_back(std::move(object));
}

// The picture list comes from choosePictures when set, otherwise from the open dialog with the
// picture filters and the recent-images folder.
bool PageCanvas::InsertPictures(int x, int y)
{
    QStringList paths;
    if (choosePictures) {
        paths = choosePictures();
    } else {
        QList<FileFilter> filter;
        for (const auto &pair : PictureFileFilterPairs())
            filter << FileFilter{pair.first, pair.second};
        const QString result = ShowOpenDialog(&m_editor, filter, TranslateMessage(QStringLiteral("0022"), QStringLiteral("Open Picture...")),
                                              DialogFlags::ExistingFiles, m_ctx.settings.sRecentImages);
        paths = SplitOpenDialogResult(result);
    }
    // Empty entries are dropped, so a cancelled choice becomes an empty list and returns false.
    paths.removeAll(QString());
    if (paths.isEmpty())
        return false;
    // The folder of the first path becomes the starting folder for the next choice.
    m_ctx.settings.sRecentImages = FolderOf(paths.first(), false);
    clsPage &page = Page();
    SelectAll(page, false);
    for (int k = 0; k < paths.size(); ++k) {
        auto object = std::make_unique<clsObjInfo>();
        object->CreateType(kTypePicture);
        object->AssignNewWidgetID(page);
        // Each later picture goes 10 pixels further down and right: three pictures at (100, 50)
        // start at (100, 50), (110, 60) and (120, 70).
        const int at = 10 * k;
        object->lLeft = object->lRight = x + at;
        object->lTop = object->lBottom = y + at;
        LoadPictureFile(paths[k], *object, m_ctx.Temp());
        const clsSpecPicture &picture = *object->Picture();
        // The size comes from the loaded picture, so the rectangle is set only after
        // LoadPictureFile.
        object->lRight = object->lLeft + picture.lWidth;
        object->lBottom = object->lTop + picture.lHeight;
        object->bProportion = true;
        object->bSelected = true;
        page.CollObjects.push_back(std::move(object));
    }
    return true;
}

// ---- double click -----------------------------------------------------------------

void PageCanvas::DoubleClick()
{
    // Counts the selected objects and keeps the index of the last one; with one selected that is
    // the only one.
    const auto &objects = Page().CollObjects;
    int count = 0;
    int only = -1;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->bSelected) {
            ++count;
            only = int(i);
        }
    // With more than one object selected a double click does nothing.
    if (count > 1)
        return;
    // Without bDblCustom every double click on zero or one selected object opens the properties
    // panel.
    if (!m_ctx.settings.bDblCustom) {
        emit propertiesRequested();
        return;
    }
    // With nothing selected the page's own editor is asked for.
    if (count == 0) {
        emit editObjectRequested(-1);
        return;
    }
    // Only labels, pictures and HTML objects have a specialised editor; other types get the
    // properties panel.
    switch (objects[std::size_t(only)]->iObjectType()) {
    case kTypeLabel:
    case kTypePicture:
    case kTypeHTML: emit editObjectRequested(only); break;
    default: emit propertiesRequested(); break;
    }
}

// ---- keys ------------------------------------------------------------------------------

void PageCanvas::SelectOnly(int index)
{
    clsPage &page = Page();
    SelectAll(page, false);
    clsObjInfo &object = *page.CollObjects[std::size_t(index)];
    object.bSelected = true;
    // Scrolls before Settle so the redraw already shows the object in view.
    ScrollToObject(object);
    Settle();
}

// Opens or closes vertical space at the insertion point. Movable objects whose top is strictly
// below its y move by `step`, and the point moves with them, so repeated Enter keeps pushing.
// Example: point y=200, step 10: a top of 250 becomes 260 and the point goes to 210; a top of
// exactly 200 stays.
void PageCanvas::ShiftBelow(int step)
{
    bool moved = false;
    for (const auto &o : Page().CollObjects)
        if (o->lTop > m_doc.InsertPoint().y() && o->bMove) {
            o->lTop += step;
            o->lBottom += step;
            moved = true;
        }
    m_doc.SetInsertPoint(m_doc.InsertPoint() + QPoint(0, step));
    if (moved)
        m_doc.MarkChanged();
    Settle();
}

// Arrows move the selection, and Shift+arrows resize it, by 1 pixel, or by the grid width with
// Ctrl. Home, PageUp and PageDown scroll. Enter and Backspace shift space below the insertion
// point. "+", "-" and "*" change the selection. Returns false only for keys it does not handle.
bool PageCanvas::KeyDown(QKeyEvent *event)
{
    const bool shift = m_mods & Qt::ShiftModifier;
    const bool ctrl = m_mods & Qt::ControlModifier;
    const int g = std::max(1, m_ctx.settings.lGridWidth);
    // g is at least 1, so Ctrl+arrow always moves by a positive step.
    const int step = ctrl ? g : 1;
    bool changed = false;
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Down: if (shift) changed = KeyResizeSelected(step, false); else dy = step; break;
    case Qt::Key_Up: if (shift) changed = KeyResizeSelected(-step, false); else dy = -step; break;
    case Qt::Key_Left: if (shift) changed = KeyResizeSelected(-step, true); else dx = -step; break;
    case Qt::Key_Right: if (shift) changed = KeyResizeSelected(step, true); else dx = step; break;
    // PageUp at the top is clamped by SetView, so the view stays at 0.
    case Qt::Key_Home: SetView(0, 0); return true;
    case Qt::Key_PageDown: SetView(lDeskStartX, lDeskStartY + kLargeStep); return true;
    case Qt::Key_PageUp: SetView(lDeskStartX, lDeskStartY - kLargeStep); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The shift is one grid width when alignment is on, otherwise 1 pixel.
        ShiftBelow(m_ctx.settings.bGridAlign ? g : 1);
        return true;
    case Qt::Key_Backspace:
        ShiftBelow(m_ctx.settings.bGridAlign ? -g : -1);
        return true;
    default: {
        const QString text = event->text();
        const int count = int(Page().CollObjects.size());
        const int first = m_doc.FirstSelected();
        // "+" selects the object after the first selected one in list order, or the first object
        // when none is selected. On the last object it does nothing.
        if (text == QLatin1String("+")) {
            const int next = first < 0 ? 0 : first + 1;
            if (next < count)
                SelectOnly(next);
            return true;
        }
        if (text == QLatin1String("-")) {
            // "-" goes backwards; with nothing selected it picks the last object, and on an empty
            // page it picks none.
            const int previous = first < 0 ? count - 1 : first - 1;
            if (previous >= 0 && previous < count)
                SelectOnly(previous);
            return true;
        }
        if (text == QLatin1String("*")) {
            const auto &objects = Page().CollObjects;
            // When all objects are selected, "*" clears them; otherwise it selects all. On an
            // empty page all_of is true, so it clears.
            const bool all = std::all_of(objects.begin(), objects.end(), [](const auto &o) { return o->bSelected; });
            SelectAll(Page(), !all);
            Settle();
            return true;
        }
        // Unhandled keys return false so eventFilter lets them go on.
        return false;
    }
    }
    if (dx != 0 || dy != 0)
        changed = MoveSelected(nullptr, nullptr, dx ? &dx : nullptr, dy ? &dy : nullptr);
    // Nothing is recorded when no selected object could move or resize, yet the key still counts
    // as handled.
    if (changed) {
        m_doc.MarkChanged();
        Settle();
    }
    return true;
}

} // namespace qob
