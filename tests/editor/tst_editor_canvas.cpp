// The page canvas: layout, grid buffer, every kind of object, selection
// marks, the view test, scrolling and the full redraw's bookkeeping.
#include "CanvasFixture.h"

#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecText.h"
#include "pictures/modPicture.h"

#include <QLabel>

using qob::clsObjInfo;

namespace {

// The expected pixel values are plain RGB with the alpha byte masked off, so they can be compared
// directly with f.Pixel results, unlike the model colours that go through Rgb.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;

// Model colours are BGR, as the data comments say: red sits in the low byte. Rgb(0x0000FF) is
// therefore red, which is why the red half of the test picture reads as Rgb(0x0000FF) below.
QRgb Rgb(qint32 bgr)
{
    // The mask drops the alpha byte so the result compares equal to a masked pixel, whatever alpha
    // RgbFromColor sets.
    return qob::RgbFromColor(bgr) & 0xFFFFFF;
}

// A 4 x 2 PNG: left half red, right half blue.
QString WritePicture(const QString &path)
{
    // Columns 0 and 1 become red and columns 2 and 3 stay blue. When the picture is tiled, each
    // colour repeats every 4 pixels, as the pictures test relies on.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    // The path is returned so the file can be written and passed on in one expression.
    image.save(path);
    return path;
}

// Builds a typed object with a widget id taken from the page and appends it to page.CollObjects.
// The returned reference points into the owned object, not the vector slot, so it stays valid when
// later pushes reallocate the vector.
clsObjInfo &AddObject(qob::clsPage &page, qint32 type, int l, int t, int r, int b)
{
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(type);
    object->AssignNewWidgetID(page);
    object->lLeft = l;
    object->lTop = t;
    object->lRight = r;
    object->lBottom = b;
    page.CollObjects.push_back(std::move(object));
    return *page.CollObjects.back();
}

// Pixels of a canvas region whose colour is within `tolerance` of `color`
// on every channel (text edges may be smoothed).
int CountColour(const QImage &image, QRect area, QRgb color, int tolerance = 0)
{
    // Both loop bounds are inclusive because QRect::bottom() and right() are the last row and
    // column. QRect(46, 6, 28, 28) scans x 46..73 and y 6..33.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each pixel adds the bool as 0 or 1, and only when all three channels are within
            // tolerance.
            n += std::abs(qRed(p) - qRed(color)) <= tolerance && std::abs(qGreen(p) - qGreen(color)) <= tolerance
                 && std::abs(qBlue(p) - qBlue(color)) <= tolerance;
        }
    return n;
}

// This per-channel tolerance lets smoothed text edges, which are not pure black, still count as
// text pixels.
constexpr int kText = 70;

} // namespace

class TestEditorCanvas : public QObject {
    Q_OBJECT
private slots:
    void layoutOfTheWorkArea();
    void gridBufferStaysOnScreen();
    void rectangles_data();
    void rectangles();
    void transparentRectangles();
    void shadowsAndMarks();
    void textInputsAndButtons();
    void htmlBlocks();
    void labels();
    void pictures();
    void importedPage();
    void viewTest();
    void redrawBookkeeping();
    void changeOutsideAStepIsDrawn();
    void scrollToObjectAndKeys();
    void rulers();
};

// The work area starts at (22, 20). That leaves the 21-pixel-wide vertical ruler and the
// 19-pixel-tall horizontal ruler each one spare pixel. Both scroll bars end 2 pixels inside the
// client area, and the work area ends on the pixel just before them. The desk's width and height
// equal the work area's, and the back buffer and drawing surface match its size.
void TestEditorCanvas::layoutOfTheWorkArea()
{
    CanvasFixture f;
    qob::PageCanvas &c = *f.canvas;
    const QSize client = c.size();
    QCOMPARE(c.picWork()->geometry().topLeft(), QPoint(22, 20));
    QCOMPARE(c.HRule()->geometry(), QRect(22, 0, c.picWork()->width(), 19));
    QCOMPARE(c.vRule()->geometry(), QRect(0, 20, 21, c.picWork()->height()));
    QCOMPARE(c.VScroll()->geometry().right(), client.width() - 2);
    QCOMPARE(c.HScroll()->geometry().bottom(), client.height() - 2);
    QCOMPARE(c.picWork()->geometry().right() + 1, c.VScroll()->x());
    QCOMPARE(c.picWork()->geometry().bottom() + 1, c.HScroll()->y());
    QCOMPARE(int(c.iDeskWidth), c.picWork()->width());
    QCOMPARE(int(c.iDeskHeight), c.picWork()->height());
    QCOMPARE(c.lDeskStopX, c.lDeskStartX + c.iDeskWidth);
    QCOMPARE(c.picWorkBak().size(), c.picWork()->size());
    QCOMPARE(c.CanvasSurface().size(), c.picWork()->size());
    // The scroll range tops out at 32000. ScrollToObject and PageDown clamp to this same limit in
    // scrollToObjectAndKeys.
    QCOMPARE(c.HScroll()->maximum(), 32000);
    QCOMPARE(c.HScroll()->pageStep(), 200);
    QCOMPARE(c.VScroll()->singleStep(), 50);
}

// With a grid width of 7, dots stand where both canvas coordinates are multiples of 7. (7, 7) and
// (14, 21) are dots, while (14, 20) and (8, 7) miss by one coordinate and show the page colour.
void TestEditorCanvas::gridBufferStaysOnScreen()
{
    CanvasFixture f;
    f.context->settings.bGridShow = true;
    f.context->settings.lGridWidth = 7;
    f.context->settings.lGridColor = 0x112233;
    f.Page().lPageBackColor = 0x405060;
    f.canvas->RefreshPage();
    QCOMPARE(f.Pixel(7, 7), Rgb(0x112233));
    QCOMPARE(f.Pixel(14, 21), Rgb(0x112233));
    QCOMPARE(f.Pixel(14, 20), Rgb(0x405060));
    QCOMPARE(f.Pixel(8, 7), Rgb(0x405060));

    // Scrolling moves the objects, never the dots.
    f.AddRect(100, 100, 110, 110, 0x0000FF);
    // The view moves 3 pixels right. The rectangle at page x 100 now shows at canvas x 97, but the
    // dot at (14, 21) stays put because dots follow canvas coordinates, not page ones.
    f.canvas->SetView(3, 0);
    QCOMPARE(f.Pixel(14, 21), Rgb(0x112233));
    QCOMPARE(f.Pixel(97, 100), Rgb(0x0000FF));
    // The rectangle's right edge, page x 110, is excluded and now lands at canvas x 107, so page
    // colour shows there.
    QCOMPARE(f.Pixel(107, 100), Rgb(0x405060));

    // No dots: page colour only.
    f.context->settings.bGridShow = false;
    f.canvas->RefreshPage();
    // The same dot position now reads the page colour, so turning the grid off needs only a
    // RefreshPage.
    QCOMPARE(f.Pixel(14, 21), Rgb(0x405060));
}

// Each row checks one canvas pixel of the rectangle (10, 10)-(20, 16) drawn with the given border
// width. Right and bottom coordinates are exclusive, so the fill covers columns 10..19 and rows
// 10..15.
void TestEditorCanvas::rectangles_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");
    // Rectangle (10, 10)-(20, 16): border 0x00FF00 (BGR), fill 0xFF0000 (BGR).
    QTest::newRow("no border: fill at corner") << 0 << 10 << 10 << 0xFF0000;
    QTest::newRow("no border: right edge excluded") << 0 << 20 << 12 << 0xFFFFFF;
    QTest::newRow("no border: bottom edge excluded") << 0 << 12 << 16 << 0xFFFFFF;
    // A 2-pixel border paints two rings, columns 10, 11, 18 and 19 and matching rows. That is why
    // (11, 13) and (19, 12) are border while (12, 12) is the first fill pixel.
    QTest::newRow("border 2: outer") << 2 << 10 << 10 << 0x00FF00;
    QTest::newRow("border 2: second ring") << 2 << 11 << 13 << 0x00FF00;
    QTest::newRow("border 2: fill") << 2 << 12 << 12 << 0xFF0000;
    QTest::newRow("border 2: last column") << 2 << 19 << 12 << 0x00FF00;
    // A negative width draws like no border at all: the corner pixel is fill.
    QTest::newRow("negative border: fill") << -3 << 10 << 10 << 0xFF0000;
}

void TestEditorCanvas::rectangles()
{
    QFETCH(int, border);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expected);
    CanvasFixture f;
    // The sixth argument is the border width from the data row. The border colour is set
    // afterwards, before the single redraw.
    clsObjInfo &o = f.AddRect(10, 10, 20, 16, 0xFF0000, border);
    o.Rect()->lBorderColor = 0x00FF00;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(x, y), Rgb(expected));
}

void TestEditorCanvas::transparentRectangles()
{
    CanvasFixture f;
    // Two nested black frames, whatever the border colour; the page shows through.
    clsObjInfo &framed = f.AddRect(10, 10, 30, 30, 0x00FF00, 2);
    framed.Rect()->bTransparent = true;
    framed.Rect()->lBorderColor = 0x0000FF;
    // Without border: only the corner marks.
    clsObjInfo &bare = f.AddRect(50, 10, 70, 30, 0x00FF00, 0);
    bare.Rect()->bTransparent = true;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(10, 20), kBlack);
    QCOMPARE(f.Pixel(11, 20), kBlack);
    QCOMPARE(f.Pixel(12, 20), kWhite);
    QCOMPARE(f.Pixel(20, 20), kWhite);
    QCOMPARE(f.Pixel(28, 20), kBlack);
    QCOMPARE(f.Pixel(60, 20), kWhite);
    QCOMPARE(f.Pixel(60, 10), kWhite);
    // The bare transparent rectangle shows some black, from its corner marks, in the area around
    // it, but none of its green fill.
    QVERIFY(CountColour(f.canvas->CanvasSurface().image(), QRect(46, 6, 28, 28), kBlack) > 0);
    QCOMPARE(CountColour(f.canvas->CanvasSurface().image(), QRect(46, 6, 28, 28), Rgb(0x00FF00)), 0);

    // With a shadow the shadow rings come first, then the black ones.
    framed.oShadow.iShadowWidth = 3;
    framed.oShadow.iShadowGrade = 315;
    framed.oShadow.lShadowColor = 0x808000;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(31, 20), Rgb(0x808000)); // r - 1 + 3 - 1 ring at x = 31
    QCOMPARE(f.Pixel(28, 20), kBlack);
}

void TestEditorCanvas::shadowsAndMarks()
{
    CanvasFixture f;
    // A shadow of width 4 at grade 315 covers (14, 14) through (23, 23). (23, 23) is shadow, while
    // (19, 19), the last fill pixel, shows the fill drawn on top.
    clsObjInfo &o = f.AddRect(10, 10, 20, 20, 0xFF0000, 0);
    o.oShadow.iShadowWidth = 4;
    o.oShadow.iShadowGrade = 315; // (4, 4)
    o.oShadow.lShadowColor = 0x00FFFF;
    clsObjInfo &hidden = f.AddRect(40, 10, 60, 20, 0xFF0000, 0);
    // iVisibleForEditor 1 draws only a frame: the edge pixel at 40 is black, the next one is
    // white, and the inside shows the page rather than the fill.
    hidden.iVisibleForEditor = 1;
    clsObjInfo &ghost = f.AddRect(70, 10, 90, 20, 0xFF0000, 0);
    ghost.iVisibleForEditor = 2;
    clsObjInfo &notInHtml = f.AddRect(100, 10, 120, 20, 0xFF0000, 0);
    // bVisibleForHTML false keeps the fill but lays a white hatched frame over its edges. Both the
    // left edge (100, 15) and the top edge (110, 10) turn white, while the inside stays red.
    notInHtml.bVisibleForHTML = false;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(23, 23), Rgb(0x00FFFF));
    QCOMPARE(f.Pixel(19, 19), Rgb(0xFF0000));
    // "Hidden": a black-and-white frame only.
    QCOMPARE(f.Pixel(40, 15), kBlack);
    QCOMPARE(f.Pixel(41, 15), kWhite);
    QCOMPARE(f.Pixel(50, 15), kWhite);
    // "Shadow" draws normally.
    QCOMPARE(f.Pixel(80, 15), Rgb(0xFF0000));
    // Not in the page: white hatched frame over the drawing.
    QCOMPARE(f.Pixel(100, 15), kWhite);
    QCOMPARE(f.Pixel(110, 10), kWhite);
    QCOMPARE(f.Pixel(110, 15), Rgb(0xFF0000));

    // Selection marks: hatched frame and corner handles.
    o.bSelected = true;
    f.editor->RedrawPage();
    // The test checks only that the selected corner no longer shows the fill, not which mark
    // colour replaces it.
    QVERIFY(f.Pixel(10, 10) != Rgb(0xFF0000));
}

void TestEditorCanvas::textInputsAndButtons()
{
    CanvasFixture f;
    clsObjInfo &password = AddObject(f.Page(), qob::kTypeText, 10, 10, 110, 30);
    // The test's own comment calls this text type "Password". Its drawing is compared pixel for
    // pixel with an ordinary field whose text is "***", so both fields must be the same 100 x 20
    // size.
    password.Text()->iType = 2;
    password.Text()->sText = QStringLiteral("secret");
    clsObjInfo &stars = AddObject(f.Page(), qob::kTypeText, 10, 40, 110, 60);
    stars.Text()->sText = QStringLiteral("***");
    clsObjInfo &hidden = AddObject(f.Page(), qob::kTypeText, 10, 70, 110, 90);
    hidden.Text()->iType = 1;
    hidden.Text()->lBackColor = 0x00FF00;
    hidden.Text()->iBorderWidth = 0;
    clsObjInfo &disabled = AddObject(f.Page(), qob::kTypeText, 120, 10, 160, 30);
    disabled.Text()->bDisabled = true;
    // With an empty text, only the grey fill and black border can appear, so the sampled pixels
    // cannot be text.
    disabled.Text()->sText.clear();
    f.editor->RedrawPage();
    const QImage &image = f.canvas->CanvasSurface().image();
    // "Password" shows "***" whatever the text.
    QCOMPARE(image.copy(10, 10, 100, 20), image.copy(10, 40, 100, 20));
    QVERIFY(CountColour(image, QRect(12, 12, 90, 16), kBlack, kText) > 0);
    // Hidden: white hatched frame on its fill.
    QCOMPARE(f.Pixel(60, 70), kWhite);
    QCOMPARE(f.Pixel(60, 80), Rgb(0x00FF00));
    // Disabled: grey fill inside its black border.
    QCOMPARE(f.Pixel(120, 20), kBlack);
    QCOMPARE(f.Pixel(140, 20), Rgb(0xC0C0C0));

    clsObjInfo &button = AddObject(f.Page(), qob::kTypeButton, 10, 100, 110, 130);
    button.Button()->sText = QStringLiteral("Go");
    button.Button()->lBackColor = 0x00FF00;
    // A 3-pixel border covers columns 10..12, so (12, 115) is the last border column and (14, 115)
    // is fill.
    button.Button()->iBorderWidth = 3;
    button.Button()->lBorderColor = 0xFF0000;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(12, 115), Rgb(0xFF0000));
    QCOMPARE(f.Pixel(14, 115), Rgb(0x00FF00));
    // The caption stands in the middle, not at the left.
    QCOMPARE(CountColour(f.canvas->CanvasSurface().image(), QRect(13, 103, 30, 24), kBlack, kText), 0);
    QVERIFY(CountColour(f.canvas->CanvasSurface().image(), QRect(45, 103, 30, 24), kBlack, kText) > 0);
}

void TestEditorCanvas::htmlBlocks()
{
    CanvasFixture f;
    // The grid colour is set so the HTML block's source text can be told apart from the black
    // drawn for an empty block.
    f.context->settings.lGridColor = 0x0000FF;
    clsObjInfo &empty = AddObject(f.Page(), qob::kTypeHTML, 10, 10, 110, 40);
    clsObjInfo &source = AddObject(f.Page(), qob::kTypeHTML, 10, 50, 110, 80);
    source.HTML()->sText = QStringLiteral("<b>hello</b>");
    f.editor->RedrawPage();
    const QImage &image = f.canvas->CanvasSurface().image();
    Q_UNUSED(empty);
    // More than 10 near-black pixels in the empty block show that some black text is drawn there.
    // The block holding source shows its text in the grid colour instead, with no black at all.
    QVERIFY(CountColour(image, QRect(12, 12, 90, 20), kBlack, kText) > 10);
    QVERIFY(CountColour(image, QRect(12, 52, 90, 20), Rgb(0x0000FF), kText) > 10);
    QCOMPARE(CountColour(image, QRect(12, 52, 90, 20), kBlack, kText), 0);
}

void TestEditorCanvas::labels()
{
    CanvasFixture f;
    clsObjInfo &empty = AddObject(f.Page(), qob::kTypeLabel, 10, 10, 60, 40);
    Q_UNUSED(empty);
    clsObjInfo &text = AddObject(f.Page(), qob::kTypeLabel, 10, 50, 200, 80);
    text.Label()->sFormattedText = QStringLiteral("Hello");
    clsObjInfo &broken = AddObject(f.Page(), qob::kTypeLabel, 10, 90, 200, 120);
    // A label whose formatted text starts with a NUL has no assertion of its own. The redraw must
    // simply complete with it on the page.
    broken.Label()->sFormattedText = QString(QChar(0)) + QStringLiteral("junk");
    f.editor->RedrawPage();
    const QImage &image = f.canvas->CanvasSurface().image();
    // Empty: corner marks only.
    QCOMPARE(CountColour(image, QRect(14, 14, 42, 22), kBlack, kText), 0);
    QVERIFY(CountColour(image, QRect(10, 50, 100, 25), kBlack, kText) > 10);

    // A shadow draws the shadowed text first.
    text.oShadow.iShadowWidth = 2;
    // Only a shadow width is set, so any green inside the text label's area can only come from its
    // shadowed text.
    text.oShadow.lShadowColor = 0x00FF00;
    f.editor->RedrawPage();
    QVERIFY(CountColour(f.canvas->CanvasSurface().image(), QRect(10, 50, 100, 28), Rgb(0x00FF00), kText) > 0);
}

void TestEditorCanvas::pictures()
{
    CanvasFixture f;
    const QString path = WritePicture(f.Path(QStringLiteral("two.png")));
    // The object is 8 x 2 and the picture is 4 x 2. Tiling repeats the picture once: columns
    // 10..11 are red, 12..13 blue and 14..15 red again. The object-sized bitmap is 8 pixels wide.
    clsObjInfo &picture = AddObject(f.Page(), qob::kTypePicture, 10, 10, 18, 12);
    QVERIFY(qob::LoadPictureFile(path, picture, f.context->Temp()));
    picture.Picture()->bTile = true;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(10, 10), Rgb(0x0000FF));
    QCOMPARE(f.Pixel(12, 11), Rgb(0xFF0000));
    QCOMPARE(f.Pixel(14, 11), Rgb(0x0000FF));
    QCOMPARE(picture.Picture()->lWidthSmall, 8);

    // A size change rebuilds the object-sized bitmap.
    picture.lRight = 14;
    f.editor->RedrawPage();
    QCOMPARE(picture.Picture()->lWidthSmall, 4);
    QCOMPARE(f.Pixel(15, 11), kWhite);

    // Bitmaps dropped (as after undo): reloaded from the temporary file.
    picture.Picture()->setHDC(nullptr);
    picture.Picture()->setHDCSmall(nullptr);
    f.editor->RedrawPage();
    QVERIFY(picture.Picture()->getHDC());
    QCOMPARE(f.Pixel(10, 10), Rgb(0x0000FF));

    // An image that cannot be loaded: only the shadow.
    clsObjInfo &lost = AddObject(f.Page(), qob::kTypePicture, 30, 10, 40, 20);
    lost.oShadow.iShadowWidth = 2;
    lost.oShadow.lShadowColor = 0x00FF00;
    lost.bSelected = false;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(41, 21), Rgb(0x00FF00));
    QCOMPARE(f.Pixel(35, 15), Rgb(0x00FF00));
    QCOMPARE(f.Pixel(31, 11), kWhite);

    // No area: nothing drawn, no bitmap built.
    clsObjInfo &flat = AddObject(f.Page(), qob::kTypePicture, 50, 10, 50, 20);
    QVERIFY(qob::LoadPictureFile(path, flat, f.context->Temp()));
    f.editor->RedrawPage();
    QVERIFY(!flat.Picture()->getHDCSmall() || flat.Picture()->getHDCSmall()->isNull());
}

void TestEditorCanvas::importedPage()
{
    CanvasFixture f;
    clsObjInfo &import = AddObject(f.Page(), qob::kTypeQOBFile, 40, 40, 80, 80);
    // Inner objects are placed in the imported page's own coordinates. The minima below make the
    // inner point (100, 200) map to the import object's corner (40, 40), so the inner rectangle
    // shows at (45, 45).
    auto &inner = *import.QOBFile()->oPage;
    clsObjInfo &innerRect = AddObject(inner, qob::kTypeRect, 100, 200, 110, 210);
    innerRect.Rect()->lBackColor = 0x00FF00;
    innerRect.Rect()->iBorderWidth = 0;
    import.QOBFile()->lMinX = 100;
    import.QOBFile()->lMinY = 200;
    // The imported page imports itself: drawn to a bounded depth, no hang.
    auto &self = AddObject(inner, qob::kTypeQOBFile, 0, 0, 5, 5);
    // Sharing the page pointer makes the inner page contain an object whose page is that same
    // page. The redraw has to stop the cycle itself.
    self.QOBFile()->oPage = import.QOBFile()->oPage;
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(45, 45), Rgb(0x00FF00));
    QCOMPARE(f.Pixel(48, 40), Rgb(0x0000FF)); // (x - y) mod 8 = 0: hatched red
}

void TestEditorCanvas::viewTest()
{
    CanvasFixture f;
    const QString path = WritePicture(f.Path(QStringLiteral("two.png")));
    // The view starts at page x 100. lDeskStopX is read after SetView because it depends on the
    // new start.
    f.canvas->SetView(100, 0);
    const int stop = f.canvas->lDeskStopX;
    // One object ends exactly at the view's start, one begins exactly at its stop, and one begins
    // a pixel past the stop. The first two count as in view and the third does not.
    clsObjInfo &touching = AddObject(f.Page(), qob::kTypePicture, 90, 10, 100, 20);
    clsObjInfo &atStop = AddObject(f.Page(), qob::kTypePicture, stop, 10, stop + 10, 20);
    clsObjInfo &beyond = AddObject(f.Page(), qob::kTypePicture, stop + 1, 10, stop + 10, 20);
    for (clsObjInfo *o : {&touching, &atStop, &beyond})
        QVERIFY(qob::LoadPictureFile(path, *o, f.context->Temp()));
    f.editor->RedrawPage();
    // Only drawn objects build their object-sized bitmaps.
    QVERIFY(touching.Picture()->getHDCSmall());
    QVERIFY(atStop.Picture()->getHDCSmall());
    QVERIFY(!beyond.Picture()->getHDCSmall());
}

// A change that ends no editing step (an edit in the properties panel) is
// drawn once the events in hand are handled, or at once when the canvas is
// read; undo draws the restored page.
void TestEditorCanvas::changeOutsideAStepIsDrawn()
{
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(10, 10, 40, 40, 0x0000FF);
    // MarkChanged raises the flag without an editing step. The first RedrawPage fixes blue as the
    // drawn state that undo later returns to.
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    QCOMPARE(f.Pixel(20, 20), Rgb(0x0000FF));
    o.Rect()->lBackColor = 0x00FF00;
    f.editor->Document().MarkChanged();
    // No redraw call comes before this read; reading the pixel must draw the change first.
    QCOMPARE(f.Pixel(20, 20), Rgb(0x00FF00));
    o.Rect()->lBackColor = 0xFF0000;
    f.editor->Document().MarkChanged();
    // The widget is grabbed instead of reading the surface, so nothing forces a draw. QTRY_COMPARE
    // keeps processing events until the deferred redraw shows red.
    QTRY_COMPARE(qob::RgbFromColor(0xFF0000) & 0xFFFFFF,
                 f.canvas->picWork()->grab().toImage().pixel(f.At(20, 20)) & 0xFFFFFF);
    f.editor->Undo();
    QCOMPARE(f.Pixel(20, 20), Rgb(0x0000FF));
}

void TestEditorCanvas::redrawBookkeeping()
{
    CanvasFixture f;
    f.AddRect(10, 10, 20, 20);
    f.AddRect(30, 10, 40, 20).bSelected = true;
    f.AddRect(50, 10, 60, 20).bSelected = true;
    f.editor->RedrawPage(); // the document counts, the canvas draws
    QCOMPARE(f.editor->Document().SelectedCount(), 2);
    // The selection is counted from 0: the first selected object is the second rectangle, index 1.
    QCOMPARE(f.editor->Document().FirstSelected(), 1);
    QVERIFY(f.frame->lblState()->text().contains(QRegularExpression(QStringLiteral("^Render: \\d+\\.\\d{3}$"))));
    qob::SelectAll(f.Page(), false);
    // RefreshObjects only draws and keeps the old summary. Only RedrawPage recounts, which is why
    // the count stays 2 here and drops to 0 after the next RedrawPage.
    f.canvas->RefreshObjects(); // leaves the summary
    QCOMPARE(f.editor->Document().SelectedCount(), 2);
    f.editor->RedrawPage(); // the document counts, the canvas draws
    QCOMPARE(f.editor->Document().SelectedCount(), 0);
    QCOMPARE(f.editor->Document().FirstSelected(), -1);

    // Caption: "*" after a change, gone after saving.
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName());
    f.Page().CollObjects.front()->lLeft = 0;
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage(); // the document counts, the canvas draws
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName() + QStringLiteral("*"));
    // PageSaved clears the changed mark, so the title loses its "*" without a redraw.
    f.editor->PageSaved();
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName());

    // The insertion point is drawn even while unset: its white arms at
    // (x + 1, y + 1) reach into the canvas.
    f.Page().lPageBackColor = 0x00FF00;
    f.canvas->RefreshPage();
    // The arms cover canvas pixels 0..4 on the top row and on the left column. Pixel 5 already
    // shows the page colour.
    QCOMPARE(f.Pixel(0, 0), kWhite);
    QCOMPARE(f.Pixel(4, 0), kWhite);
    QCOMPARE(f.Pixel(5, 0), Rgb(0x00FF00));
    QCOMPARE(f.Pixel(0, 4), kWhite);
}

void TestEditorCanvas::scrollToObjectAndKeys()
{
    CanvasFixture f;
    // Scrolling to a far object puts its right and bottom edges on the view's stop. lDeskStartX =
    // 5100 - iDeskWidth, so lDeskStopX = 5100.
    clsObjInfo &far = f.AddRect(5000, 7000, 5100, 7100);
    f.canvas->ScrollToObject(far);
    QCOMPARE(f.canvas->lDeskStartX, 5100 - f.canvas->iDeskWidth);
    QCOMPARE(f.canvas->lDeskStartY, 7100 - f.canvas->iDeskHeight);
    QCOMPARE(f.canvas->lDeskStopX, 5100);
    clsObjInfo &near = f.AddRect(5, 5, 10, 10);
    f.canvas->ScrollToObject(near);
    // An object near the origin scrolls to 0, not to a negative start.
    QCOMPARE(f.canvas->lDeskStartX, 0);
    QCOMPARE(f.canvas->lDeskStartY, 0);
    clsObjInfo &huge = f.AddRect(40000, 40000, 50000, 50000);
    f.canvas->ScrollToObject(huge);
    // The object's right edge of 50000 minus the desk width would exceed the scroll maximum, so
    // the start is clamped at 32000.
    QCOMPARE(f.canvas->lDeskStartX, 32000);

    f.Key(Qt::Key_Home);
    QCOMPARE(f.canvas->lDeskStartY, 0);
    f.Key(Qt::Key_PageUp);
    QCOMPARE(f.canvas->lDeskStartY, 0);
    // Each PageDown moves by the page step of 200, so two presses reach 400, and the vertical
    // scroll bar follows.
    f.Key(Qt::Key_PageDown);
    f.Key(Qt::Key_PageDown);
    QCOMPARE(f.canvas->lDeskStartY, 400);
    QCOMPARE(f.canvas->VScroll()->value(), 400);
    f.canvas->VScroll()->setValue(31900);
    f.Key(Qt::Key_PageDown);
    // 31900 plus one page step would be 32100, so the start stops at the 32000 maximum.
    QCOMPARE(f.canvas->lDeskStartY, 32000);
}

void TestEditorCanvas::rulers()
{
    CanvasFixture f;
    // With the view at the origin, ruler pixel columns equal page coordinates.
    f.canvas->SetView(0, 0);
    QImage hr = f.canvas->HRule()->grab().toImage();
    // Ticks hang from the bottom edge: 100s from 9, 50s from 14, 5s from 17.
    QCOMPARE(hr.pixel(50, 13) & 0xFFFFFF, kWhite);
    QCOMPARE(hr.pixel(50, 14) & 0xFFFFFF, kBlack);
    QCOMPARE(hr.pixel(5, 16) & 0xFFFFFF, kWhite);
    QCOMPARE(hr.pixel(5, 17) & 0xFFFFFF, kBlack);
    QCOMPARE(hr.pixel(100, 9) & 0xFFFFFF, kBlack);
    // x = 3 is not a multiple of 5, so the bottom row there has no tick.
    QCOMPARE(hr.pixel(3, 18) & 0xFFFFFF, kWhite);
    QImage vr = f.canvas->vRule()->grab().toImage();
    QCOMPARE(vr.width(), 21);
    QCOMPARE(vr.pixel(15, 50) & 0xFFFFFF, kBlack);
    // The vertical ruler's ticks run along its width; at y = 50 the tick starts at column 15.
    QCOMPARE(vr.pixel(14, 50) & 0xFFFFFF, kWhite);
}

QTEST_MAIN(TestEditorCanvas)
#include "tst_editor_canvas.moc"
