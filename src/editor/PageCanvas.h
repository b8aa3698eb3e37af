#pragma once
// PageCanvas: the canvas of an editor window. Shows a part of the window's
// page one screen pixel per page pixel in the work area picWork, with the
// rulers HRule (above) and vRule (left) and the scroll bars HScroll and
// VScroll; draws the page and its objects; does the mouse and keyboard
// editing on picWork, ending each editing step through the document.
//
// Coordinates: a page point (x, y) is drawn at canvas point
// (x - lDeskStartX, y - lDeskStartY). The view origin runs from 0 to 32000
// and always equals the scroll bars' values.
//
// Surfaces: picWorkGrid (screen-sized; page colour, background picture and
// grid dots, fixed on screen), the canvas image shown by picWork and
// picWorkBak (the canvas kept between two frames of drag feedback).
//
// The canvas lives inside its frmEditor and works on the window's page
// document: its page, selection summary and insertion point. It draws in
// answer to the document's signals.
#include "generate/TextSurface.h"
#include "model/PageGeometry.h"
#include "model/SmartGuides.h"
#include "model/Surface.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;
class QTimer;
class QMenu;

namespace qob {

class AppContext;
class clsObjInfo;
class clsPage;
class frmContainer;
class frmEditor;
class CanvasPen;
class PageDocument;

// A widget showing a Surface's image at its top-left corner.
class SurfaceView : public QWidget {
    Q_OBJECT
public:
    SurfaceView(const Surface &surface, QWidget *parent);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    const Surface &m_surface;
};

class PageCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollMax = 32000;
    static constexpr int kLargeStep = 200;
    static constexpr int kSmallStep = 50;
    static constexpr int kRuleLeft = 22;  // picWork's left / vRule's width + 1
    static constexpr int kRuleTop = 20;   // picWork's top / HRule's height + 1
    static constexpr int kBarThickness = 19;

    // Handle codes of HitCode; kHitTool is the pointer of a drawing tool.
    enum HitCodes { kHitNone = 0, kHitMove = 9, kHitTool = 10 };

    PageCanvas(AppContext &context, frmEditor &editor, frmContainer &frame, QWidget *parent);
    ~PageCanvas() override;

    // ---- controls ------------------------------------------------------------
    QWidget *picWork() const { return m_picWork; }
    QWidget *HRule() const { return m_hRule; }
    QWidget *vRule() const { return m_vRule; }
    QScrollBar *HScroll() const { return m_hScroll; }
    QScrollBar *VScroll() const { return m_vScroll; }
    // The canvas image, drawn first when a change is waiting to be drawn.
    const Surface &CanvasSurface();
    const Surface &picWorkGrid() const { return m_grid; }
    const Surface &picWorkBak() const { return m_bak; }

    // ---- view state ------------------------------------------------------------
    qint16 iDeskWidth = 0;
    qint16 iDeskHeight = 0;
    qint32 lDeskStartX = 0;
    qint32 lDeskStartY = 0;
    qint32 lDeskStopX = 0;
    qint32 lDeskStopY = 0;

    // ---- drawing -----------------------------------------------------------------
    // The canvas follows its document: it redraws at once when an editing
    // step ends (selectionChanged) and, for changes made outside an editing
    // step (the properties panel), once the events in hand are handled.
    //
    // Rebuilds the grid buffer, then RedrawPage.
    void RefreshPage();
    // Draws the page: the objects in view, the selection marks and the
    // insertion point; shows the "Render: " time.
    void RedrawPage();
    // The same drawing, without the time.
    void RefreshObjects();
    // Rebuilds picWorkGrid from the page and the grid settings.
    void BuildGrid();
    // Draws one object (and an imported page's objects) onto `surface`,
    // moved by (offsetX - lDeskStartX, offsetY - lDeskStartY). `marks`
    // false leaves out the corner marks of transparent rectangles.
    void DrawObject(clsObjInfo &object, int offsetX, int offsetY, Surface &surface, bool marks = true);
    // The same, drawing through `pen`, which a whole redraw shares.
    void DrawObject(clsObjInfo &object, int offsetX, int offsetY, CanvasPen &pen, bool marks);
    // Scrolls so that the object's bottom-right corner is in view.
    void ScrollToObject(const clsObjInfo &object);
    // Moves the view; values are limited to 0..32000. Redraws.
    void SetView(int x, int y);
    // Redraws both rulers.
    void DrawRulers();
    // Seconds the last RedrawPage took.
    double LastRenderSeconds() const { return m_lastRender; }

    // ---- editing (page coordinates) ---------------------------------------------
    int HitTestObjects(int x, int y) const;
    int HitCode(const clsObjInfo &object, int x, int y) const;
    // The grid rule of the settings (SetObjectRect and the resizes use it).
    GridRule Grid() const;
    bool MoveSelected(const int *x, const int *y, const int *dx, const int *dy);
    // Resizing by mouse and keys keeps every object at least 1 pixel wide
    // and high; true when an object changed.
    bool ResizeSelected(int x, int y);
    // Smart guides (on in the settings and Alt not held): the moved
    // selection snaps to the guides near its edges and centres; a resize
    // moves the pointer so that the moving edges land on them. The guides
    // that matched are drawn over the drag feedback.
    bool GuidesOn() const;
    void SnapMovedToGuides();
    void SnapPointerToGuides(int &x, int &y);
    void DrawGuides();
    bool ResizeObject(clsObjInfo &object, int x, int y) const;
    bool KeyResizeSelected(int step, bool horizontal);

    // Drag state.
    qint32 iHitCode = 0;
    bool bDrawing = false, bMoving = false, bResizing = false, bBanding = false;
    bool bCreated = false, bMoved = false, bResized = false, bBandDrawn = false;
    bool bButtonDown = false;
    QPoint oDownPoint, oCurrPoint, oUpPoint;
    SmartGuides m_guides;
    std::optional<int> m_guideX, m_guideY; // the guides of the last tick
    bool m_guideHeld = false;              // a resize on a guide: no grid

    QTimer *TimerMMove() const { return m_timerMove; }
    // One frame of drag feedback (what TimerMMove runs every 50 ms).
    void FeedbackTick();
    QTimer *TimerScroll() const { return m_timerScroll; }
    // The pointer shape of a handle code.
    static Qt::CursorShape CursorOfHitCode(int code);

    // Chooses the pictures of the picture tool: full paths, empty when
    // cancelled. Unset: the open dialog.
    std::function<QStringList()> choosePictures;

    // Inserts the pictures chosen with choosePictures at (x, y), each 10
    // pixels further down and right; false when none was chosen.
    bool InsertPictures(int x, int y);
    // The right-click menu (the window's "&Edit" menu).
    QMenu *EditMenu() const;

signals:
    // "Properties...": the panel is to be shown with the selection.
    void propertiesRequested();
    // A move, resize or rubber band ended while the panel is not pinned.
    void propertiesDismissed();
    // A double click asks for the specialised editor of the one selected
    // object (index in the page's list), or of the page when nothing is
    // selected (-1).
    void editObjectRequested(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    clsPage &Page() const;
    void Layout();
    void DrawCanvasObjects();
    // A drawing is due once the events in hand are handled; EnsureDrawn
    // does it at once.
    void ScheduleRefresh();
    void EnsureDrawn();
    // The grid buffer is built again when the page colour, the background
    // picture or the grid settings differ from those it shows.
    void EnsureGrid();
    // The end of an editing step on the canvas: the document records it and
    // counts the selection; the canvas redraws in answer.
    void Settle();
    void OnScroll();
    void DrawRule(Surface &rule, bool horizontal);
    void DrawStatusText(Surface &surface, const QString &text, int x, int y, int align);
    void DrawMoveFrames();

    // Mouse and keys (PageCanvas_Mouse.cpp).
    void MouseDown(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);
    void DoubleClick();
    void ScrollTick();
    bool KeyDown(QKeyEvent *event);
    void CreateObjectOfTool(int tool, QRect rect);
    void SelectOnly(int index);
    void ShiftBelow(int step);
    void EndDrag();

    AppContext &m_ctx;
    frmEditor &m_editor;
    frmContainer &m_frame;
    PageDocument &m_doc;

    Surface m_grid, m_canvas, m_bak, m_hRuleImage, m_vRuleImage;
    // What the grid buffer shows.
    struct GridKey {
        qint32 pageColour = -1;
        const void *background = nullptr;
        QString backgroundFile;
        bool show = false;
        qint32 width = 0;
        qint32 colour = 0;
        bool operator==(const GridKey &) const = default;
    };
    GridKey GridKeyOfPage() const;
    GridKey m_gridKey;
    QTimer *m_refreshTimer = nullptr;
    // Fonts and word widths of this window's text, kept across redraws.
    TextMetricsCache m_textCache;
    SurfaceView *m_picWork = nullptr;
    SurfaceView *m_hRule = nullptr;
    SurfaceView *m_vRule = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QTimer *m_timerMove = nullptr;
    QTimer *m_timerScroll = nullptr;
    double m_lastRender = 0;
    // Shift and Ctrl as the last input event reported them.
    Qt::KeyboardModifiers m_mods;
    bool m_inScrollUpdate = false;
};

} // namespace qob
