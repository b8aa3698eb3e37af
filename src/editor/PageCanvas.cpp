/*
 * Shows a page in the editor as a work area, two rulers and two scroll bars, each painted from an
 * image buffer. A redraw copies the grid buffer (page colour, background picture, grid dots) into
 * the canvas image. It then draws, through one CanvasPen, the objects that overlap the visible
 * desk rectangle, followed by the selection handles and the insert cross. The SurfaceView widgets
 * only copy images to the screen. The scroll bars set lDeskStartX/Y, which are page coordinates,
 * and redraw the rulers and objects. Document signals redraw either at once or through a
 * zero-interval timer that merges several changes. The grid is rebuilt only when the page colour,
 * the background picture or the grid settings it was built from have changed.
 */
#include "editor/PageCanvas.h"

#include "document/PageDocument.h"

#include "controls/ctlStatusButtons.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "generate/TextSurface.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "pictures/CanvasDrawing.h"
#include "pictures/modPicture.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace qob {
namespace {

// kCanvasIdle fills canvas pixels that no grid pixel covers, and the placeholder buffers made
// before the first Layout.
constexpr qint32 kCanvasIdle = 0xE0E0E0;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kRed = 0x0000FF;
// Imported pages may import pages in turn; deeper nesting than this is not
// drawn, so a page that ends up inside itself cannot recurse forever.
constexpr int kMaxImportDepth = 16;

// A null surface is left as it is, so callers need not check first.
void FillSurface(Surface &surface, qint32 color)
{
    if (!surface.isNull())
        surface.image().fill(RgbFromColor(color));
}

Surface SurfaceOfSize(QSize size, qint32 color)
{
    // Each side is at least one pixel, so a widget with no area still gets an image: a size of (0,
    // 19) gives a 1 x 19 surface.
    Surface s(std::max(1, size.width()), std::max(1, size.height()));
    FillSurface(s, color);
    return s;
}

SurfaceFont FontOf(const QString &face, int size, qint32 color, bool bold = false, bool italic = false,
                   bool underline = false, bool strike = false)
{
    SurfaceFont font;
    font.sFace = face;
    font.iSize = size;
    font.lColor = color;
    font.bBold = bold;
    font.bItalic = italic;
    font.bUnderline = underline;
    font.bStrike = strike;
    return font;
}

// The face, size, colour and styles of a text input's or button's text.
SurfaceFont FontOfControl(const clsSpecFormControl &control)
{
    return FontOf(control.sFontName, control.iFontSize, control.lForeColor, control.bFontBold, control.bFontItalic,
                  control.bFontUnderline, control.bFontStrikeout);
}

// The nesting depth of imported pages being drawn at this moment. It is shared by every canvas and
// raised only around the recursive draw of a kTypeQOBFile object.
int g_importDepth = 0;

// The grid buffer into the canvas, row by row (one block when the rows are
// laid out alike). The grid is kept at least as large as the work area
// (Layout), so it covers every pixel; the idle colour is only for a grid
// that does not. Both images are Format_RGB32.
void CopyGrid(const QImage &grid, QImage &canvas)
{
    if (canvas.isNull())
        return;
    // The idle fill is needed only when the grid is smaller; otherwise every canvas pixel is
    // overwritten below.
    if (grid.width() < canvas.width() || grid.height() < canvas.height())
        canvas.fill(RgbFromColor(kCanvasIdle));
    if (grid.isNull())
        return;
    // Only the overlap of the two images is copied.
    const int w = std::min(grid.width(), canvas.width());
    const int h = std::min(grid.height(), canvas.height());
    const qsizetype from = grid.bytesPerLine();
    const qsizetype to = canvas.bytesPerLine();
    const uchar *src = grid.constBits();
    uchar *dst = canvas.bits();
    const std::size_t rowBytes = std::size_t(w) * sizeof(QRgb);
    // With equal strides and full-width rows, the images are laid out alike, so one copy does it.
    // The copy runs to the end of the last row's pixels, not its padding: h - 1 whole strides plus
    // one row.
    if (from == to && w == canvas.width()) {
        std::memcpy(dst, src, std::size_t(to) * std::size_t(h - 1) + rowBytes);
        return;
    }
    // Otherwise each row is copied on its own, stepping by each image's own stride.
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + qsizetype(y) * to, src + qsizetype(y) * from, rowBytes);
}

} // namespace

// One painter and one text surface for all the objects of a redraw: opening a
// painter and building its fonts for every object was most of a redraw's time.
// Solid fills (rectangles, shadows, corner marks, frames) are written into the
// image directly while the painter stays open (wide ones go through it): the
// raster engine paints straight into the image's memory, keeps nothing of it
// aside, and an opaque colour on whole pixels is what it writes too; a
// QPainter::fillRect per tick of a corner mark cost more than the pixels. The helpers of
// CanvasDrawing get the surface through Direct(), which ends the painter
// first; the next painter use begins it again.
class CanvasPen {
public:
    // The pen keeps references only: the surface and the font cache must outlive it.
    CanvasPen(Surface &surface, TextMetricsCache &fonts) : m_surface(surface), m_fonts(fonts) {}
    // Ends any open painter, so the image is free for its owner once the pen goes.
    ~CanvasPen() { Direct(); }
    CanvasPen(const CanvasPen &) = delete;
    CanvasPen &operator=(const CanvasPen &) = delete;

    bool isNull() const { return m_surface.isNull(); }

    QPainter &Painter()
    {
        // The painter is begun lazily: after Direct() ended it, the next call begins it again on
        // the same image.
        if (!m_painter.isActive())
            m_painter.begin(&m_surface.image());
        return m_painter;
    }

    QtTextSurface &Text()
    {
        // The painter is made active first, because the text surface is built on it. The text
        // surface is built once per pen and kept across Direct() and Painter() cycles, since it
        // holds the painter object and not one session of it.
        Painter();
        if (!m_text)
            m_text = std::make_unique<QtTextSurface>(m_painter, -1, &m_fonts);
        return *m_text;
    }

    Surface &Direct()
    {
        // Ending the painter before handing out the surface lets the CanvasDrawing helpers open
        // their own painters or write pixels.
        if (m_painter.isActive())
            m_painter.end();
        return m_surface;
    }

    // Orders the corners so that l <= r and t <= b; false when there is no
    // image to draw on.
    bool Normalise(int &l, int &t, int &r, int &b) const
    {
        if (m_surface.isNull())
            return false;
        // For example, l = 10 and r = 4 become l = 4 and r = 10.
        if (r < l)
            std::swap(l, r);
        if (b < t)
            std::swap(t, b);
        return true;
    }

    // The rectangle (l, t)-(r, b), right and bottom excluded, normalised
    // first, filled in `color`.
    void Fill(int l, int t, int r, int b, qint32 color)
    {
        // Fill(10, 10, 4, 20) fills columns 4 to 9, rows 10 to 19.
        if (!Normalise(l, t, r, b))
            return;
        Solid(l, t, r, b, RgbFromColor(color));
    }

    // What Fill(l, t, r, b, border) and then Fill(l + bw, t + bw, r - bw,
    // b - bw, back) draw (back alone when bw <= 0), with each pixel written
    // once: the border colour only where the inner rectangle does not cover.
    void Bordered(int l, int t, int r, int b, int bw, qint32 border, qint32 back)
    {
        if (m_surface.isNull())
            return;
        if (bw <= 0) {
            Fill(l, t, r, b, back);
            return;
        }
        // The inner corners are taken from the corners as given, before the outer ones are
        // normalised.
        int il = l + bw, it = t + bw, ir = r - bw, ib = b - bw;
        Normalise(l, t, r, b);
        Normalise(il, it, ir, ib);
        const QRgb edge = RgbFromColor(border);
        // The border is drawn as a top band, a bottom band and two side bands between them. For
        // (0, 0)-(10, 8) with bw 2: rows 0-1 and 6-7 across, columns 0-1 and 8-9 on rows 2-5, and
        // the back colour on columns 2-7, rows 2-5.
        Solid(l, t, r, std::min(b, it), edge);
        Solid(l, std::max(t, ib), r, b, edge);
        const int midTop = std::max(t, it);
        const int midBottom = std::min(b, ib);
        Solid(l, midTop, std::min(r, il), midBottom, edge);
        Solid(std::max(l, ir), midTop, r, midBottom, edge);
        // A border wider than half the rectangle swaps the inner corners. For l = 0, r = 3, bw =
        // 2, the inner columns become 1 to 2, so the back colour fills column 1 and the border
        // keeps columns 0 and 2.
        Solid(il, it, ir, ib, RgbFromColor(back));
    }

    // Black ticks two pixels outside and three inside each corner, the four
    // corner pixels white.
    void CornerMarks(int l, int t, int r, int b)
    {
        if (!Normalise(l, t, r, b))
            return;
        const QRgb black = RgbFromColor(0x000000);
        const QRgb white = RgbFromColor(kWhite);
        // Each corner gets a horizontal and a vertical tick, five pixels long, crossing at the
        // corner. Solid clips them, so marks at the image edge only lose pixels.
        Solid(l - 2, t, l + 3, t + 1, black);
        Solid(l, t - 2, l + 1, t + 3, black);
        Solid(r - 3, t, r + 2, t + 1, black);
        Solid(r - 1, t - 2, r, t + 3, black);
        Solid(l - 2, b - 1, l + 3, b, black);
        Solid(l, b - 3, l + 1, b + 2, black);
        Solid(r - 3, b - 1, r + 2, b, black);
        Solid(r - 1, b - 3, r, b + 2, black);
        // The white corner pixels are written last, over the point where the ticks cross.
        Solid(l, t, l + 1, t + 1, white);
        Solid(r - 1, t, r, t + 1, white);
        Solid(l, b - 1, l + 1, b, white);
        Solid(r - 1, b - 1, r, b, white);
    }

    // The ring of pixels just inside (l, t)-(r, b), normalised first: the
    // outline DrawRect draws without filling.
    void Frame(int l, int t, int r, int b, qint32 color)
    {
        if (!Normalise(l, t, r, b))
            return;
        if (r <= l || b <= t)
            return;
        const QRgb c = RgbFromColor(color);
        // The top row is always drawn. The bottom row needs a height of at least 2, and the sides
        // need a height above 2. A rectangle one pixel wide and five high gets its top and bottom
        // rows and a left column on the three rows between, with no right column.
        Solid(l, t, r, t + 1, c);
        if (b - 1 > t)
            Solid(l, b - 1, r, b, c);
        if (b - t > 2) {
            Solid(l, t + 1, l + 1, b - 1, c);
            if (r - 1 > l)
                Solid(r - 1, t + 1, r, b - 1, c);
        }
    }

    // The rectangle filled in the shadow colour, moved by the shadow offset.
    void ShadowRect(const clsShadow &shadow, int l, int t, int r, int b)
    {
        // The shadow is offset by the same ShadowOffset that DrawObject applies to the shadows of
        // rectangles and labels.
        const QPoint d = ShadowOffset(shadow.iShadowWidth, shadow.iShadowGrade);
        Fill(l + d.x(), t + d.y(), r + d.x(), b + d.y(), shadow.lShadowColor);
    }

    // Text inside (l, t)-(r, b).
    void TextInRect(const QString &text, int l, int t, int r, int b, const SurfaceFont &font, unsigned flags)
    {
        // Empty text returns before Text(), so it opens neither the painter nor the text surface.
        if (text.isEmpty() || m_surface.isNull())
            return;
        DrawTextInRect(Text(), text, l, t, r, b, font, flags);
    }

private:
    // [l, r) x [t, b) clipped to the image, in `px` (opaque). Short rows are
    // written here; long ones are left to the painter, whose row fill is
    // vectorised.
    void Solid(int l, int t, int r, int b, QRgb px)
    {
        QImage &image = m_surface.image();
        // Clipping to the image lets callers pass corners outside it, such as corner marks next to
        // the edge.
        l = std::max(l, 0);
        t = std::max(t, 0);
        r = std::min(r, image.width());
        b = std::min(b, image.height());
        if (r <= l || b <= t)
            return;
        // A 5-pixel corner tick is written directly into the image; a 200-pixel-wide rectangle
        // goes through the painter.
        if (r - l >= kPainterRow) {
            Painter().fillRect(QRect(l, t, r - l, b - t), QColor(px));
            return;
        }
        uchar *bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = t; y < b; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride);
            std::fill(line + l, line + r, px);
        }
    }

    static constexpr int kPainterRow = 16;

    Surface &m_surface;
    QPainter m_painter;
    TextMetricsCache &m_fonts;
    // Built on the first text drawn; it refers to m_painter and is declared after it, so it is
    // destroyed first.
    std::unique_ptr<QtTextSurface> m_text;
};

// ---- SurfaceView -------------------------------------------------------------

SurfaceView::SurfaceView(const Surface &surface, QWidget *parent) : QWidget(parent), m_surface(surface)
{
    // Qt does not clear the widget before paintEvent; the image is drawn over the damaged area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the damaged rectangle is copied, at the same coordinates, so widget and image pixels
    // match one to one.
    if (!m_surface.isNull())
        painter.drawImage(event->rect().topLeft(), m_surface.image(), event->rect());
}

// ---- construction and layout ----------------------------------------------------

PageCanvas::PageCanvas(AppContext &context, frmEditor &editor, frmContainer &frame, QWidget *parent)
    : QWidget(parent), m_ctx(context), m_editor(editor), m_frame(frame), m_doc(editor.Document())
{
    setObjectName(QStringLiteral("PageCanvas"));
    // 1 x 1 placeholders are used until the first Layout gives the work area its size.
    m_canvas = SurfaceOfSize({1, 1}, kCanvasIdle);
    m_bak = SurfaceOfSize({1, 1}, kCanvasIdle);
    m_hRuleImage = SurfaceOfSize({1, 19}, kWhite);
    m_vRuleImage = SurfaceOfSize({21, 1}, kWhite);

    // The work area takes the keyboard focus and mouse moves, and its events go through this
    // canvas's event filter.
    m_picWork = new SurfaceView(m_canvas, this);
    m_picWork->setObjectName(QStringLiteral("picWork"));
    m_picWork->setFocusPolicy(Qt::StrongFocus);
    m_picWork->setMouseTracking(true);
    m_picWork->installEventFilter(this);
    m_hRule = new SurfaceView(m_hRuleImage, this);
    m_hRule->setObjectName(QStringLiteral("HRule"));
    m_vRule = new SurfaceView(m_vRuleImage, this);
    m_vRule->setObjectName(QStringLiteral("vRule"));

    // A bar's value becomes the desk start in OnScroll, so it is the page coordinate of the view's
    // left or top edge.
    auto makeBar = [this](Qt::Orientation orientation, const char *name) {
        auto *bar = new QScrollBar(orientation, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(0, kScrollMax);
        bar->setPageStep(kLargeStep);
        bar->setSingleStep(kSmallStep);
        bar->setValue(0);
        // The bars never take the focus, so keys keep going to the work area.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { OnScroll(); });
        return bar;
    };
    m_hScroll = makeBar(Qt::Horizontal, "HScroll");
    m_vScroll = makeBar(Qt::Vertical, "VScroll");

    m_timerMove = new QTimer(this);
    m_timerMove->setObjectName(QStringLiteral("TimerMMove"));
    m_timerMove->setInterval(50);
    connect(m_timerMove, &QTimer::timeout, this, [this] { FeedbackTick(); });
    m_timerScroll = new QTimer(this);
    m_timerScroll->setObjectName(QStringLiteral("TimerScroll"));
    m_timerScroll->setInterval(100);
    connect(m_timerScroll, &QTimer::timeout, this, [this] { ScrollTick(); });
    // Widths measured with fonts that are no longer installed would be wrong.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { m_textCache.Clear(); });
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // A zero-interval single shot merges any number of ScheduleRefresh calls into one redraw, made
    // when control returns to the event loop.
    m_refreshTimer->setInterval(0);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { RefreshObjects(); });
    // An editing step that ended draws at once; several changes made
    // outside one (edits in the properties panel, a replaced page) make
    // one drawing.
    connect(&m_doc, &PageDocument::selectionChanged, this, [this] { RedrawPage(); });
    connect(&m_doc, &PageDocument::changed, this, &PageCanvas::ScheduleRefresh);
    connect(&m_doc, &PageDocument::pageReplaced, this, &PageCanvas::ScheduleRefresh);

    // Built here before any Layout, so the grid starts at the screen's size; the canvas is still 1
    // x 1.
    BuildGrid();
}

PageCanvas::~PageCanvas() = default;

clsPage &PageCanvas::Page() const
{
    return m_doc.Page();
}

void PageCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize while the window is minimised leaves the layout and the buffers as they were.
    if (window() && window()->isMinimized())
        return;
    Layout();
}

void PageCanvas::Layout()
{
    const int w = width();
    const int h = height();
    // The scroll bars run along the right and bottom edges and the rulers along the top and left;
    // the work area fills what lies between them.
    const int vScrollX = w - 1 - kBarThickness;
    const int hScrollY = h - 1 - kBarThickness;
    const int workW = std::max(1, vScrollX - kRuleLeft);
    const int workH = std::max(1, hScrollY - kRuleTop);
    m_picWork->setGeometry(kRuleLeft, kRuleTop, workW, workH);
    m_hRule->setGeometry(kRuleLeft, 0, workW, kBarThickness);
    m_vRule->setGeometry(0, kRuleTop, kRuleLeft - 1, workH);
    m_vScroll->setGeometry(vScrollX, kRuleTop, kBarThickness, workH);
    m_hScroll->setGeometry(kRuleLeft, hScrollY, workW, kBarThickness);

    // The canvas and m_bak are reallocated only when the work area's size changes, and new ones
    // start in the idle colour.
    if (m_canvas.size() != QSize(workW, workH)) {
        m_canvas = SurfaceOfSize({workW, workH}, kCanvasIdle);
        m_bak = SurfaceOfSize({workW, workH}, kCanvasIdle);
    }
    // Sizes above 32767 are recorded as 32767 so they fit the 16-bit fields.
    iDeskWidth = qint16(std::min(workW, 32767));
    iDeskHeight = qint16(std::min(workH, 32767));
    // The desk rectangle is the part of the page the work area shows, in page coordinates.
    lDeskStopX = lDeskStartX + iDeskWidth;
    lDeskStopY = lDeskStartY + iDeskHeight;
    // A window larger than the screen it was made on (a second monitor)
    // still gets its page colour everywhere.
    if (m_grid.width() < workW || m_grid.height() < workH)
        BuildGrid();
    DrawRulers();
    m_doc.TakePendingSnapshot();
    RefreshObjects();
}

// ---- grid buffer ---------------------------------------------------------------

void PageCanvas::BuildGrid()
{
    // The size is the primary screen's, or 1024 x 768 when there is none, grown to cover the
    // canvas. A 1920 x 1080 screen and a 2500 x 900 canvas give 2500 x 1080.
    QSize size(1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    size = size.expandedTo(m_canvas.size());
    // A grid of the right size is repainted in place.
    if (m_grid.size() != size)
        m_grid = Surface(size.width(), size.height());
    clsPage &page = Page();
    FillSurface(m_grid, page.lPageBackColor);

    clsObjInfo &background = page.oPicBackGround;
    // A background that fails to load is left out, and the grid keeps only the page colour and the
    // dots.
    try {
        EnsurePictureLoaded(background, m_ctx.UI());
    } catch (const QobError &) {
    }
    if (clsSpecPicture *picture = background.Picture()) {
        if (Surface *small = picture->getHDCSmall(); small && !small->isNull()) {
            QPainter painter(&m_grid.image());
            // Source mode makes the picture's pixels, alpha included, replace the page colour
            // instead of blending with it.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, small->image());
        }
    }

    const Settings &settings = m_ctx.settings;
    // The dots are laid every g pixels from the grid's origin: g = 10 gives dots at 0, 10, 20 and
    // so on. CopyGrid copies the grid at the canvas's origin whatever the scroll position, so the
    // dots and background stay fixed to the work area.
    if (settings.bGridShow && settings.lGridWidth > 0) {
        const QRgb dot = RgbFromColor(settings.lGridColor);
        QImage &image = m_grid.image();
        const int g = settings.lGridWidth;
        for (int y = 0; y < image.height(); y += g) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); x += g)
                line[x] = dot;
        }
    }
    // The key records what this buffer was built from, for EnsureGrid to compare.
    m_gridKey = GridKeyOfPage();
}

PageCanvas::GridKey PageCanvas::GridKeyOfPage() const
{
    const clsPage &page = Page();
    GridKey key;
    key.pageColour = page.lPageBackColor;
    if (const clsSpecPicture *picture = page.oPicBackGround.Picture()) {
        // Both the small bitmap's address and the temporary file name go into the key, so a new
        // background picture or a rebuilt small bitmap counts as a change.
        key.background = picture->getHDCSmall();
        key.backgroundFile = picture->sTmpFileName;
    }
    const Settings &settings = m_ctx.settings;
    key.show = settings.bGridShow;
    key.width = settings.lGridWidth;
    key.colour = settings.lGridColor;
    return key;
}

void PageCanvas::EnsureGrid()
{
    // Rebuilds only on a changed key; RefreshPage rebuilds whatever the key.
    if (GridKeyOfPage() != m_gridKey)
        BuildGrid();
}

// ---- redraws ---------------------------------------------------------------------

void PageCanvas::RefreshPage()
{
    BuildGrid();
    RedrawPage();
}

void PageCanvas::DrawCanvasObjects()
{
    // Any scheduled refresh is dropped, since this drawing includes it.
    m_refreshTimer->stop();
    EnsureGrid();
    CopyGrid(m_grid.image(), m_canvas.image());

    clsPage &page = Page();
    CanvasPen pen(m_canvas, m_textCache);
    // An object is drawn when it overlaps the desk rectangle, edges included. Objects are drawn in
    // collection order, later ones over earlier ones.
    for (const auto &object : page.CollObjects)
        if (object->lRight >= lDeskStartX && object->lLeft <= lDeskStopX && object->lBottom >= lDeskStartY
            && object->lTop <= lDeskStopY)
            DrawObject(*object, 0, 0, pen, true);
    // The painter is ended before the selection handles and the cross, which are drawn on the
    // surface itself.
    pen.Direct();
    const QPoint desk(lDeskStartX, lDeskStartY);
    for (const auto &object : page.CollObjects)
        if (object->bSelected)
            DrawSelectionHandles(*object, m_canvas, desk);
    DrawCrossMarker(m_canvas, m_doc.InsertPoint().x(), m_doc.InsertPoint().y(), desk);
    m_picWork->update();
}

void PageCanvas::RedrawPage()
{
    QElapsedTimer clock;
    clock.start();
    DrawCanvasObjects();
    // Seconds, shown with three decimals: 0.0123 s shows as "Render: 0.012".
    m_lastRender = double(clock.nsecsElapsed()) / 1e9;
    m_frame.SetStatusText(QStringLiteral("Render: ") + QString::number(m_lastRender, 'f', 3));
}

void PageCanvas::RefreshObjects()
{
    DrawCanvasObjects();
}

void PageCanvas::ScheduleRefresh()
{
    m_refreshTimer->start();
}

void PageCanvas::EnsureDrawn()
{
    // Draws now only while a scheduled refresh is pending, so CanvasSurface never returns a canvas
    // older than the last change to the document.
    if (m_refreshTimer->isActive())
        RefreshObjects();
}

const Surface &PageCanvas::CanvasSurface()
{
    EnsureDrawn();
    return m_canvas;
}

void PageCanvas::Settle()
{
    m_doc.Settle();
}

// ---- objects ---------------------------------------------------------------------

void PageCanvas::DrawObject(clsObjInfo &object, int offsetX, int offsetY, Surface &surface, bool marks)
{
    // The pen drawing onto another surface is ended when this returns.
    CanvasPen pen(surface, m_textCache);
    DrawObject(object, offsetX, offsetY, pen, marks);
}

void PageCanvas::DrawObject(clsObjInfo &object, int offsetX, int offsetY, CanvasPen &pen, bool marks)
{
    // Page coordinates become canvas coordinates by subtracting the desk start and adding the
    // offset of an imported page. An object at lLeft 300 with the desk at 250 and no offset is
    // drawn at l = 50.
    const int dxView = offsetX - lDeskStartX;
    const int dyView = offsetY - lDeskStartY;
    const int l = object.lLeft + dxView;
    const int t = object.lTop + dyView;
    const int r = object.lRight + dxView;
    const int b = object.lBottom + dyView;

    // An object hidden in the editor shows only a double frame, plus the hatched frame below if it
    // is also hidden in HTML.
    if (object.iVisibleForEditor == 1) {
        DrawDoubleFrame(pen.Direct(), l, t, r, b);
    } else {
        const clsShadow &shadow = object.oShadow;
        const bool hasShadow = shadow.iShadowWidth > 0;
        const QPoint off = hasShadow ? ShadowOffset(shadow.iShadowWidth, shadow.iShadowGrade) : QPoint();
        const int dx = off.x();
        const int dy = off.y();

        switch (object.iObjectType()) {
        case kTypeRect: {
            const clsSpecRect &rect = *object.Rect();
            const int bw = rect.iBorderWidth;
            // An opaque rectangle gets a shadow fill and then its border and back. A transparent
            // one with a border gets bw nested one-pixel frames, with the shadow frames first so
            // the black ones lie over them; a border of 3 gives frames inset by 0, 1 and 2. A
            // transparent one without a border gets only corner marks, and only when `marks` is
            // set.
            if (!rect.bTransparent) {
                if (hasShadow)
                    pen.Fill(l + dx, t + dy, r + dx, b + dy, shadow.lShadowColor);
                pen.Bordered(l, t, r, b, bw, rect.lBorderColor, rect.lBackColor);
            } else if (bw != 0) {
                if (hasShadow)
                    for (int i = 0; i < bw; ++i)
                        pen.Frame(l + i + dx, t + i + dy, r + dx - i, b + dy - i, shadow.lShadowColor);
                for (int i = 0; i < bw; ++i)
                    pen.Frame(l + i, t + i, r - i, b - i, 0x000000);
            } else if (marks) {
                pen.CornerMarks(l, t, r, b);
            }
            break;
        }
        case kTypeLabel: {
            clsSpecLabel &label = *object.Label();
            if (!label.sFormattedText.isEmpty()) {
                // The shadowed text is built once and kept in the label for later redraws.
                if (hasShadow && label.sShadowedText.isEmpty())
                    label.sShadowedText = BuildShadowedText(label.sFormattedText, shadow);
                QtTextSurface &text = pen.Text();
                try {
                    // The shadow copy is drawn first, moved by the offset, so the text lies over
                    // it.
                    if (hasShadow)
                        DrawFormattedText(text, label.sShadowedText, l + dx, t + dy, r + dx, b + dy, false, true,
                                          label.iTextAlign);
                    DrawFormattedText(text, label.sFormattedText, l, t, r, b, false, true, label.iTextAlign);
                } catch (const QobError &) {
                    // A damaged text shows what was drawn up to the fault.
                }
            }
            // Labels get corner marks whether or not `marks` is set.
            pen.CornerMarks(l, t, r, b);
            break;
        }
        case kTypePicture: {
            clsSpecPicture &picture = *object.Picture();
            try {
                // The bitmap is loaded from the temporary file when there is a name but no bitmap.
                // If loading fails, the object shows only its shadow.
                if (!picture.sTmpFileName.isEmpty() && !picture.getHDC())
                    LoadImageFromTemporary(object, m_ctx.UI());
            } catch (const QobError &) {
            }
            if (hasShadow)
                pen.ShadowRect(shadow, l, t, r, b);
            if (!picture.getHDC())
                break;
            const int w = r - l;
            const int h = b - t;
            // An object of no area has no bitmap to show (and building one
            // would be retried on every redraw).
            if (w < 1 || h < 1)
                break;
            Surface *small = picture.getHDCSmall();
            // The small bitmap is rebuilt when it is missing or its size differs from the
            // object's, so a resized object is rescaled on its next redraw.
            if (!small || picture.lWidthSmall != w || picture.lHeightSmall != h) {
                try {
                    MakeObjectSmallBitmap(object, m_ctx.UI());
                } catch (const QobError &) {
                }
                small = picture.getHDCSmall();
            }
            if (small && !small->isNull()) {
                QPainter &painter = pen.Painter();
                // Source mode copies the bitmap's pixels as they are; the mode is set back because
                // later objects share this painter.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(l, t, small->image());
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            break;
        }
        case kTypeText: {
            const clsSpecText &input = *object.Text();
            if (hasShadow)
                pen.ShadowRect(shadow, l, t, r, b);
            // A disabled input is filled in light grey instead of its back colour.
            const qint32 fill = input.bDisabled ? 0xC0C0C0 : input.lBackColor;
            const int bw = input.iBorderWidth;
            // The text starts one pixel inside the rectangle, or one pixel past the border when
            // there is one.
            int tl = l + 1, tt = t + 1;
            pen.Bordered(l, t, r, b, bw, input.lBorderColor, fill);
            if (bw > 0) {
                tl = l + bw + 1;
                tt = t + bw + 1;
            }
            // Type 2 shows "***" in place of the text; type 1 gets a white hatched frame over it.
            const QString shown = input.iType == 2 ? QStringLiteral("***") : input.sText;
            pen.TextInRect(shown, tl, tt, r, b, FontOfControl(input), DrawFlags::kLeft | DrawFlags::kTop);
            if (input.iType == 1)
                DrawHatchedFrame(pen.Direct(), l, t, r, b, kWhite);
            break;
        }
        case kTypeHTML: {
            const clsSpecHTML &html = *object.HTML();
            if (hasShadow)
                pen.ShadowRect(shadow, l, t, r, b);
            // Up to 1000 characters of the HTML are drawn in the grid colour; with no HTML, a bold
            // black "<HTML>" is drawn instead.
            if (!html.sText.isEmpty())
                pen.TextInRect(html.sText.left(1000), l + 1, t + 1, r, b,
                           FontOf(QStringLiteral("Verdana"), 8, m_ctx.settings.lGridColor), DrawFlags::kWordBreak);
            else
                pen.TextInRect(QStringLiteral("<HTML>"), l + 1, t + 1, r, b,
                           FontOf(QStringLiteral("Verdana"), 8, 0x000000, true), DrawFlags::kWordBreak);
            pen.CornerMarks(l, t, r, b);
            break;
        }
        case kTypeButton: {
            const clsSpecButton &button = *object.Button();
            if (hasShadow)
                pen.ShadowRect(shadow, l, t, r, b);
            const SurfaceFont font = FontOfControl(button);
            const unsigned flags = DrawFlags::kCenter | DrawFlags::kVCenter | DrawFlags::kSingleLine;
            const int bw = button.iBorderWidth;
            pen.Bordered(l, t, r, b, bw, button.lBorderColor, button.lBackColor);
            // The caption is centred in the area inside the border.
            if (bw <= 0)
                pen.TextInRect(button.sText, l, t, r, b, font, flags);
            else
                pen.TextInRect(button.sText, l + bw, t + bw, r - bw, b - bw, font, flags);
            break;
        }
        case kTypeQOBFile: {
            const clsSpecQOBFile &file = *object.QOBFile();
            // The inner objects are drawn without culling, through the same pen, and placed so
            // that the inner page's lMinX/lMinY falls on this object's top-left corner. With lLeft
            // 100 and lMinX 40, ox = 60, so an inner object at x 40 appears at page x 100. Past
            // the depth limit, only the red frame is drawn.
            if (file.oPage && g_importDepth < kMaxImportDepth) {
                ++g_importDepth;
                const int ox = offsetX + object.lLeft - file.lMinX;
                const int oy = offsetY + object.lTop - file.lMinY;
                for (const auto &inner : file.oPage->CollObjects)
                    DrawObject(*inner, ox, oy, pen, marks);
                --g_importDepth;
            }
            // The red hatched frame is drawn over the imported content.
            DrawHatchedFrame(pen.Direct(), l, t, r, b, kRed);
            break;
        }
        default:
            break;
        }
    }
    // An object hidden in HTML gets a white hatched frame over whatever was drawn for it.
    if (!object.bVisibleForHTML)
        DrawHatchedFrame(pen.Direct(), l, t, r, b, kWhite);
}

// ---- view ----------------------------------------------------------------------------

void PageCanvas::ScrollToObject(const clsObjInfo &object)
{
    // Puts the object's bottom-right corner at the work area's bottom-right. An object with lRight
    // 1500 in a view 800 wide gives x = 700; negative values clamp to 0.
    SetView(object.lRight - iDeskWidth, object.lBottom - iDeskHeight);
}

void PageCanvas::SetView(int x, int y)
{
    // Each bar whose value changes emits valueChanged and so runs OnScroll; moving both bars
    // redraws twice.
    m_hScroll->setValue(std::clamp(x, 0, int(kScrollMax)));
    m_vScroll->setValue(std::clamp(y, 0, int(kScrollMax)));
}

void PageCanvas::OnScroll()
{
    lDeskStartX = m_hScroll->value();
    lDeskStartY = m_vScroll->value();
    lDeskStopX = lDeskStartX + iDeskWidth;
    lDeskStopY = lDeskStartY + iDeskHeight;
    DrawRulers();
    m_doc.TakePendingSnapshot();
    RefreshObjects();
}

void PageCanvas::DrawRule(Surface &rule, bool horizontal)
{
    FillSurface(rule, kWhite);
    // `length` runs along the rule and `cross` across it.
    const int length = horizontal ? rule.width() : rule.height();
    const int cross = horizontal ? rule.height() : rule.width();
    const qint32 origin = horizontal ? lDeskStartX : lDeskStartY;
    // A tick starts `from` percent across the rule and runs to its far edge. With a depth of 20, a
    // hundreds tick (50) runs from 10 to 20.
    auto stroke = [&](int p, int from) {
        const int a = cross * from / 100;
        if (horizontal)
            DrawRect(rule, p, a, p + 1, cross, 0x000000, true);
        else
            DrawRect(rule, a, p, cross, p + 1, 0x000000, true);
    };
    QPainter painter(&rule.image());
    QtTextSurface text(painter, -1, &m_textCache);
    const SurfaceFont font = FontOf(QStringLiteral("Arial"), 7, 0x000000);
    for (int p = 0; p <= length; p += 5) {
        if (p % 100 == 0) {
            // The labels give page coordinates (origin + p), while the ticks stay at fixed
            // positions in the view: with the desk at 37, the tick at p = 100 is labelled 137.
            const QString number = QString::number(qint64(p) + origin);
            if (horizontal)
                DrawTextAt(text, number, p + 3, 0, font);
            else
                DrawTextAt(text, number, 0, p, font);
        }
    }
    // The painter is ended before the ticks, which DrawRect draws on the surface itself, over the
    // numbers.
    painter.end();
    for (int p = 0; p <= length; p += 5)
        stroke(p, p % 100 == 0 ? 50 : p % 50 == 0 ? 75 : 90);
}

void PageCanvas::DrawRulers()
{
    // The rule images follow their widgets' lengths, at least one pixel, and are reallocated only
    // when the size changes.
    const QSize h(std::max(1, m_hRule->width()), kBarThickness);
    const QSize v(kRuleLeft - 1, std::max(1, m_vRule->height()));
    if (m_hRuleImage.size() != h)
        m_hRuleImage = Surface(h.width(), h.height());
    if (m_vRuleImage.size() != v)
        m_vRuleImage = Surface(v.width(), v.height());
    DrawRule(m_hRuleImage, true);
    DrawRule(m_vRuleImage, false);
    m_hRule->update();
    m_vRule->update();
}

} // namespace qob
