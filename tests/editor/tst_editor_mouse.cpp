// Mouse and keyboard editing on the canvas, with real events: drawing
// tools, selection, moving, resizing, snapping, the insertion point, keys,
// the right-click menu and the double click.
#include "CanvasFixture.h"

#include "model/clsSpecHTML.h"
#include "properties/PropertyEditors.h"
#include "properties/frmProperties.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecText.h"

#include <QMenu>
#include <QTimer>

using qob::clsObjInfo;

namespace {

// Builds a QRect from the object's four edge fields with the two-point constructor, so right() and
// bottom() equal lRight and lBottom exactly; every expected rectangle below is written the same
// way, so only the edges are compared.
QRect RectOf(const clsObjInfo &o)
{
    return QRect(QPoint(o.lLeft, o.lTop), QPoint(o.lRight, o.lBottom));
}

} // namespace

// Qt Test runs each private slot as a test function; a slot whose name ends in _data fills the
// rows that the slot of the same name then reads with QFETCH, once per row.
class TestEditorMouse : public QObject {
    Q_OBJECT
private slots:
    void snappingRule_data();
    void snappingRule();
    void hitCodes_data();
    void hitCodes();
    void drawingTools_data();
    void drawingTools();
    void pictureToolCascades();
    void clickSelection();
    void onTheFlySelection();
    void rubberBand();
    void moveWithGrid();
    void smartGuides_data();
    void smartGuides();
    void resizeEdges();
    void proportionalResize();
    void mouseResizeIsAChange();
    void resizeKeepsOnePixel_data();
    void resizeKeepsOnePixel();
    void insertionPointAndEnter();
    void arrowKeys_data();
    void arrowKeys();
    void stepThroughObjects();
    void rightClickMenu();
    void doubleClick();
    void pointerShapes();
};

void TestEditorMouse::snappingRule_data()
{
    QTest::addColumn<QRect>("in");   // left, top, right, bottom as QRect(QPoint, QPoint)
    QTest::addColumn<QRect>("out");
    // The rows encode the grid rule for a grid of 5: left and top go down to a multiple of 5,
    // while right and bottom go down to a multiple of 5 and then gain 1. Here 12 becomes 10, 7
    // becomes 5, 31 becomes 30 + 1 = 31 and 18 becomes 15 + 1 = 16.
    QTest::newRow("dragged") << QRect(QPoint(12, 7), QPoint(31, 18)) << QRect(QPoint(10, 5), QPoint(31, 16));
    // Already on the grid, right and bottom still gain one: 30 becomes 31 and 15 becomes 16.
    QTest::newRow("on grid") << QRect(QPoint(10, 5), QPoint(30, 15)) << QRect(QPoint(10, 5), QPoint(31, 16));
    // The division goes toward zero, not toward minus infinity: -7 gives -5, -3 gives 0, and both
    // -1 values give 0 + 1 = 1.
    QTest::newRow("negative truncates to zero") << QRect(QPoint(-7, -3), QPoint(-1, -1))
                                                << QRect(QPoint(-5, 0), QPoint(1, 1));
}

void TestEditorMouse::snappingRule()
{
    QFETCH(QRect, in);
    QFETCH(QRect, out);
    CanvasFixture f;
    f.context->settings.bGridAlign = true;
    f.context->settings.lGridWidth = 5;
    clsObjInfo o;
    // The grid is taken from the canvas after both settings are made, so snapping is on with width
    // 5 when SetObjectRect runs.
    qob::SetObjectRect(o, in.left(), in.top(), in.right(), in.bottom(), f.canvas->Grid());
    QCOMPARE(RectOf(o), out);
}

void TestEditorMouse::hitCodes_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("resizeX");
    QTest::addColumn<bool>("resizeY");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("code");
    // Object (10, 10)-(30, 30).
    QTest::newRow("top-left") << 11 << 12 << true << true << true << 1;
    QTest::newRow("top-right") << 28 << 10 << true << true << true << 2;
    QTest::newRow("bottom-left") << 10 << 30 << true << true << true << 3;
    QTest::newRow("bottom-right") << 30 << 28 << true << true << true << 4;
    QTest::newRow("left") << 12 << 20 << true << true << true << 5;
    QTest::newRow("right") << 28 << 20 << true << true << true << 6;
    QTest::newRow("top") << 20 << 10 << true << true << true << 7;
    QTest::newRow("bottom") << 20 << 30 << true << true << true << 8;
    QTest::newRow("inside") << 13 << 13 << true << true << true << 9;
    // At a corner, a missing vertical resize turns the grab into a move (9), not a corner resize.
    QTest::newRow("corner without resizeY moves") << 10 << 10 << true << false << true << 9;
    // Without horizontal resize the left edge can't be dragged, and with moving off as well
    // nothing is left, so the code is 0.
    QTest::newRow("edge without resizeX, fixed") << 10 << 20 << false << true << false << 0;
    QTest::newRow("inside, fixed") << 20 << 20 << true << true << false << 0;
}

void TestEditorMouse::hitCodes()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, resizeX);
    QFETCH(bool, resizeY);
    QFETCH(bool, move);
    QFETCH(int, code);
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(10, 10, 30, 30);
    o.bResizeX = resizeX;
    o.bResizeY = resizeY;
    o.bMove = move;
    // HitCode reads the flags straight from the object; no redraw or selection is needed for it.
    QCOMPARE(f.canvas->HitCode(o, x, y), code);
}

void TestEditorMouse::drawingTools_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("label") << int(qob::kTypeLabel);
    QTest::newRow("rectangle") << int(qob::kTypeRect);
    QTest::newRow("text input") << int(qob::kTypeText);
    QTest::newRow("html") << int(qob::kTypeHTML);
    QTest::newRow("button") << int(qob::kTypeButton);
}

void TestEditorMouse::drawingTools()
{
    QFETCH(int, tool);
    CanvasFixture f;
    f.context->settings.lDefBackColor = 0x123456;
    f.context->settings.lDefForeColor = 0x654321;
    // A selected object is present before drawing so the test can check that the new object takes
    // the selection away from it.
    f.AddRect(0, 0, 5, 5).bSelected = true;
    // The tool is chosen both in the frame's tool box and in the shared context before the drag.
    f.frame->SelectToolBoxObject(tool);
    f.context->iCurrentTool = tool;
    // Dragging from bottom-right to top-left checks that the new rectangle comes out normalized as
    // (20, 30)-(60, 50), whatever the drag direction.
    f.Drag(QPoint(60, 50), QPoint(20, 30)); // drawn up and to the left
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    const clsObjInfo &o = *f.Page().CollObjects.back();
    QCOMPARE(o.iObjectType(), tool);
    QCOMPARE(RectOf(o), QRect(QPoint(20, 30), QPoint(60, 50)));
    QVERIFY(o.bSelected);
    QVERIFY(!f.Page().CollObjects.front()->bSelected);
    QVERIFY(!o.sId.isEmpty());
    // A new label starts with its id as both its plain and formatted text; a new text input starts
    // with the id as its text and the default foreground colour; a rectangle starts with the
    // default background colour.
    if (tool == qob::kTypeLabel) {
        QCOMPARE(o.Label()->sFormattedText, o.sId);
        QCOMPARE(o.Label()->sText, o.sId);
    }
    if (tool == qob::kTypeRect)
        QCOMPARE(o.Rect()->lBackColor, 0x123456);
    if (tool == qob::kTypeText) {
        QCOMPARE(o.Text()->sText, o.sId);
        QCOMPARE(o.Text()->lForeColor, 0x654321);
    }
    // After one object is drawn the tool drops back to 0, which is why each click below sets the
    // tool again.
    QCOMPARE(f.context->iCurrentTool, 0);
    // The window title gains a trailing asterisk once the document has changed, and the drawing
    // leaves a step to undo.
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName() + QStringLiteral("*"));
    QVERIFY(f.editor->Document().History().UndoExist());

    // A click with a tool: 0 x 0 without snapping, 1 x 1 with it.
    f.context->iCurrentTool = tool;
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(RectOf(*f.Page().CollObjects.back()), QRect(QPoint(100, 100), QPoint(100, 100)));
    f.context->settings.bGridAlign = true;
    f.context->iCurrentTool = tool;
    // With snapping on, (102, 103) gives (100, 100) for the top-left corner and 100 + 1 = 101 for
    // right and bottom, the same rule as in snappingRule.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(102, 103));
    QCOMPARE(RectOf(*f.Page().CollObjects.back()), QRect(QPoint(100, 100), QPoint(101, 101)));
}

void TestEditorMouse::pictureToolCascades()
{
    CanvasFixture f;
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString a = f.Path(QStringLiteral("a.png"));
    const QString b = f.Path(QStringLiteral("b.png"));
    image.save(a);
    image.save(b);
    QStringList chosen{a, b};
    // The picture dialog is replaced by a callback returning the list. The list is captured by
    // reference, so clearing it later makes the next call return nothing, as a cancelled dialog
    // would.
    f.canvas->choosePictures = [&chosen] { return chosen; };
    f.context->iCurrentTool = qob::kTypePicture;
    // The pictures don't take the dragged size. Each keeps the 6 x 3 image size: the first sits at
    // the drag's start point (40 + 6 = 46, 30 + 3 = 33), and each further one is offset by 10 in
    // both directions.
    f.Drag(QPoint(40, 30), QPoint(80, 90));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    const clsObjInfo &first = *f.Page().CollObjects[0];
    const clsObjInfo &second = *f.Page().CollObjects[1];
    QCOMPARE(RectOf(first), QRect(QPoint(40, 30), QPoint(46, 33)));
    QCOMPARE(RectOf(second), QRect(QPoint(50, 40), QPoint(56, 43)));
    QVERIFY(first.bProportion && first.bSelected && second.bSelected);
    // The picture object holds a temporary file name, and the folder of the chosen files is
    // remembered as the recent image folder.
    QVERIFY(!first.Picture()->sTmpFileName.isEmpty());
    QCOMPARE(f.context->settings.sRecentImages, f.dir.path());
    QCOMPARE(f.context->iCurrentTool, 0);

    // Cancelled: nothing added, nothing to undo.
    chosen.clear();
    // The history count is taken before the cancelled drag, so the check after it proves that no
    // step was recorded.
    const int steps = f.editor->Document().History().Count();
    f.context->iCurrentTool = qob::kTypePicture;
    f.Drag(QPoint(40, 30), QPoint(80, 90));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    QCOMPARE(f.editor->Document().History().Count(), steps);
}

void TestEditorMouse::clickSelection()
{
    CanvasFixture f;
    clsObjInfo &back = f.AddRect(10, 10, 60, 60);
    clsObjInfo &front = f.AddRect(30, 30, 80, 80);
    clsObjInfo &hidden = f.AddRect(100, 10, 150, 60);
    // iVisibleForEditor = 1 is what this test treats as hidden: a plain click does not select it.
    hidden.iVisibleForEditor = 1;
    // The objects are added to the page directly, so a redraw is needed before the mouse can find
    // them.
    f.editor->RedrawPage();

    // Both rectangles cover (40, 40); the one added later lies in front and gets the click.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(front.bSelected && !back.bSelected);
    // The selected object keeps the click although another lies in front.
    back.bSelected = true;
    front.bSelected = false;
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(back.bSelected && !front.bSelected);
    // Shift toggles, starts no drag.
    const QRect before = RectOf(front);
    // The Shift press selects front in addition to back, and the rest of the drag doesn't move it,
    // as the unchanged rectangle shows.
    f.Drag(QPoint(70, 70), QPoint(120, 120), Qt::ShiftModifier);
    QVERIFY(front.bSelected && back.bSelected);
    QCOMPARE(RectOf(front), before);
    QTest::mouseClick(f.Work(), Qt::LeftButton, Qt::ShiftModifier, QPoint(70, 70));
    QVERIFY(!front.bSelected);
    // Hidden objects need Ctrl.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(120, 30));
    QVERIFY(!hidden.bSelected);
    QCOMPARE(f.editor->Document().SelectedCount(), 0);
    QTest::mouseClick(f.Work(), Qt::LeftButton, Qt::ControlModifier, QPoint(120, 30));
    QVERIFY(hidden.bSelected);
}

void TestEditorMouse::onTheFlySelection()
{
    for (bool onFly : {false, true}) {
        CanvasFixture f;
        f.context->settings.bOnFlySelection = onFly;
        clsObjInfo &o = f.AddRect(10, 10, 60, 60);
        f.editor->RedrawPage();
        // The drag starts on an unselected object. With on-the-fly selection the object is
        // selected and moved at once by the pointer's (20, 15), from (10, 10) to (30, 25); without
        // it the press only selects.
        f.Drag(QPoint(30, 30), QPoint(50, 45));
        QVERIFY(o.bSelected);
        QCOMPARE(RectOf(o), onFly ? QRect(QPoint(30, 25), QPoint(80, 75)) : QRect(QPoint(10, 10), QPoint(60, 60)));
    }
}

void TestEditorMouse::rubberBand()
{
    CanvasFixture f;
    clsObjInfo &inside = f.AddRect(20, 20, 40, 40);
    clsObjInfo &across = f.AddRect(90, 20, 130, 40);
    clsObjInfo &hidden = f.AddRect(50, 50, 60, 60);
    // iVisibleForEditor = 2 keeps the object out of a plain band; Ctrl brings it in, as the second
    // band shows.
    hidden.iVisibleForEditor = 2;
    f.editor->RedrawPage();
    // The band is drawn from the bottom-right and must work the same as one drawn from the
    // top-left. Only objects fully inside the band are selected: across reaches x = 130, past the
    // band's 100.
    f.Drag(QPoint(100, 100), QPoint(10, 10));
    QVERIFY(inside.bSelected);
    QVERIFY(!across.bSelected);
    QVERIFY(!hidden.bSelected);
    QCOMPARE(f.editor->Document().InsertPoint(), QPoint(-1, -1)); // a band is no click
    f.Drag(QPoint(10, 10), QPoint(100, 100), Qt::ControlModifier);
    QVERIFY(hidden.bSelected && inside.bSelected);
}

void TestEditorMouse::moveWithGrid()
{
    CanvasFixture f;
    f.context->settings.bGridAlign = true;
    f.context->settings.lGridWidth = 5;
    clsObjInfo &a = f.AddRect(11, 12, 31, 29);
    clsObjInfo &b = f.AddRect(100, 100, 110, 110);
    clsObjInfo &fixed = f.AddRect(200, 100, 210, 110);
    fixed.bMove = false;
    a.bSelected = b.bSelected = fixed.bSelected = true;
    f.editor->RedrawPage();
    // The pointer moves by (24, 7). a goes to left 35 (on the grid) and top 19, which snaps down
    // to 15; b goes to 124, 107, which snap to 120, 105. The size is kept, so a's right is 35 + 20
    // = 55 and its bottom 15 + 17 = 32. fixed has bMove off and stays put although it is selected.
    f.Drag(QPoint(20, 20), QPoint(44, 27));
    // Each keeps its size; left and top land on the grid.
    QCOMPARE(RectOf(a), QRect(QPoint(35, 15), QPoint(55, 32)));
    QCOMPARE(RectOf(b), QRect(QPoint(120, 105), QPoint(130, 115)));
    QCOMPARE(RectOf(fixed), QRect(QPoint(200, 100), QPoint(210, 110)));
    QVERIFY(f.editor->Document().History().UndoExist());
    // Arrow keys never snap.
    f.Key(Qt::Key_Right);
    QCOMPARE(a.lLeft, 36);
    f.Key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(a.lTop, 20);
}

// A moved or resized object snaps its edges and centre to those of the
// others within 4 pixels; Alt held, or the option off, leaves the grid.
void TestEditorMouse::smartGuides_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<int>("to");      // the pointer's x at the end of the drag
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QRect>("after");
    // The object: (300, 300)-(320, 310), grabbed at (305, 305) to move it
    // (left edge = pointer - 5, top = 257 on the grid of 5: 255) or at
    // (319, 305) for its right edge (= pointer + 1).
    QTest::newRow("left edge to an object's right edge") << false << 153 << false << true
                                                         << QRect(QPoint(150, 255), QPoint(170, 265));
    // The left edge would be 119 - 5 = 114 and the centre 124, within 4 of the guide 125, so the
    // centre lands on 125 and the left edge on 115.
    QTest::newRow("centre to an object's centre") << false << 119 << false << true
                                                  << QRect(QPoint(115, 255), QPoint(135, 265));
    // The left edge would be 160, and the nearest guide, 150, is 10 away, so the grid keeps 160.
    QTest::newRow("no guide near: the grid") << false << 165 << false << true
                                             << QRect(QPoint(160, 255), QPoint(180, 265));
    QTest::newRow("Alt held: the grid") << false << 153 << true << true << QRect(QPoint(145, 255), QPoint(165, 265));
    QTest::newRow("option off: the grid") << false << 153 << false << false
                                          << QRect(QPoint(145, 255), QPoint(165, 265));
    QTest::newRow("right edge resized to an object's left edge") << true << 397 << false << true
                                                                 << QRect(QPoint(300, 300), QPoint(400, 310));
    QTest::newRow("right edge resized, Alt held") << true << 397 << true << true
                                                  << QRect(QPoint(300, 300), QPoint(396, 310));
}

void TestEditorMouse::smartGuides()
{
    QFETCH(bool, resize);
    QFETCH(int, to);
    QFETCH(bool, alt);
    QFETCH(bool, option);
    QFETCH(QRect, after);
    CanvasFixture f;
    f.context->settings.bGridAlign = true;
    f.context->settings.lGridWidth = 5;
    f.context->settings.bSmartGuides = option;
    // This rectangle supplies the guides for the move rows (right edge 150, centre 125); the next
    // one supplies 400 for the resize rows.
    f.AddRect(100, 100, 150, 140); // x guides 100, 125, 150
    f.AddRect(400, 100, 450, 140); // x guides 400, 425, 450
    clsObjInfo &o = f.AddRect(300, 300, 320, 310);
    o.bSelected = true;
    f.editor->RedrawPage();
    const Qt::KeyboardModifiers mods = alt ? Qt::AltModifier : Qt::NoModifier;
    // For the first row the left edge would be 153 - 5 = 148, within 4 of 150, so it snaps to 150;
    // with Alt or the option off, 148 falls to the grid, 145. For the resize rows the right edge
    // would be 397 + 1 = 398: the guide pulls it to 400, and with Alt the grid rule gives 395 + 1
    // = 396.
    if (resize)
        f.Drag(f.At(319, 305), f.At(to, 305), mods);
    else
        f.Drag(f.At(305, 305), f.At(to, 262), mods);
    QCOMPARE(RectOf(o), after);
}

void TestEditorMouse::resizeEdges()
{
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(50, 50, 60, 80);
    o.bSelected = true;
    f.editor->RedrawPage();
    // The right edge dragged past the left edge: 1 pixel wide.
    f.Drag(QPoint(59, 65), QPoint(20, 65));
    QCOMPARE(RectOf(o), QRect(QPoint(50, 50), QPoint(51, 80)));
    // Bottom edge down by 15.
    f.Drag(QPoint(50, 79), QPoint(50, 94));
    QCOMPARE(RectOf(o), QRect(QPoint(50, 50), QPoint(51, 95)));

    // Corner of an object that may not change its height: moved instead.
    clsObjInfo &flat = f.AddRect(100, 100, 140, 120);
    flat.bResizeY = false;
    // SelectAll with false clears o's selection, so only flat takes part in the drag.
    qob::SelectAll(f.Page(), false);
    flat.bSelected = true;
    f.editor->RedrawPage();
    // Grabbing the bottom-right corner with bResizeY off moves the object by the pointer's (10,
    // 10), keeping its 40 x 20 size.
    f.Drag(QPoint(139, 119), QPoint(149, 129));
    QCOMPARE(RectOf(flat), QRect(QPoint(110, 110), QPoint(150, 130)));
}

void TestEditorMouse::proportionalResize()
{
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(100, 100, 140, 120); // 40 x 20
    o.bProportion = true;
    // dProp is width over height here: 40 / 20 = 2.
    o.dProp = 2.0f;
    o.bSelected = true;
    f.editor->RedrawPage();
    // The top handle follows x: left moves, top keeps the ratio, bottom-right fixed.
    f.Drag(QPoint(120, 100), QPoint(110, 60));
    QCOMPARE(RectOf(o), QRect(QPoint(90, 95), QPoint(140, 120)));
    // Bottom-right: width from x, height follows (25 / 2 = 12.5 -> 12, halves to even).
    o.lLeft = 100; o.lTop = 100; o.lRight = 140; o.lBottom = 120;
    f.editor->RedrawPage();
    // The width from x is 125 - 100 = 25, which gives a height of 12 rather than 13.
    f.Drag(QPoint(140, 120), QPoint(125, 300));
    QCOMPARE(RectOf(o), QRect(QPoint(100, 100), QPoint(125, 112)));
    // Keyboard: Shift+Right widens, the height follows.
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(RectOf(o), QRect(QPoint(100, 100), QPoint(126, 113)));
    // Without both resize flags a proportional object stays as it is.
    o.bResizeY = false;
    f.Key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(RectOf(o), QRect(QPoint(100, 100), QPoint(126, 113)));
}

void TestEditorMouse::mouseResizeIsAChange()
{
    // The drag ends with a feedback frame in which nothing moves any more:
    // the resize of the frames before it still counts.
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(50, 50, 60, 80);
    o.bSelected = true;
    // The page with the object is the saved state.
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    f.editor->PageSaved();
    const QString name = f.editor->Document().FileName();
    QCOMPARE(f.editor->windowTitle(), name);
    // The right edge is grabbed at 59 and dragged 30 pixels; the new right edge is 89 + 1 = 90.
    f.Drag(QPoint(59, 65), QPoint(89, 65));
    QCOMPARE(RectOf(o), QRect(QPoint(50, 50), QPoint(90, 80)));
    QCOMPARE(f.editor->windowTitle(), name + QLatin1Char('*'));
    QVERIFY(f.editor->Document().History().UndoExist());
    // Closing asks; Cancel keeps the window.
    f.ui->answers = {qob::Interaction::Answer::Cancel};
    QVERIFY(!f.editor->CloseWindow());
    QCOMPARE(f.ui->questions.size(), 1);
    // Undo takes the page back to its width before the drag.
    QVERIFY(f.editor->Document().Undo());
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QCOMPARE(RectOf(*f.Page().CollObjects.back()), QRect(QPoint(50, 50), QPoint(60, 80)));
}

void TestEditorMouse::resizeKeepsOnePixel_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<float>("prop"); // 0: not proportional
    QTest::addColumn<int>("key");    // 0: the mouse drags from `from` to `to`
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("changed");
    // Modifiers are stored as ints in the table and turned back into Qt::KeyboardModifiers when
    // the keys are sent.
    const int shift = int(Qt::ShiftModifier);
    const int shiftCtrl = int(Qt::ShiftModifier | Qt::ControlModifier);
    const QRect one(QPoint(10, 10), QPoint(11, 11));
    const QPoint none;
    // A 1 x 1 object can't shrink: three presses leave it unchanged, and since changed is false
    // the title gets no asterisk.
    QTest::newRow("1 x 1, Shift+Left three times") << one << 0.0f << int(Qt::Key_Left) << shift << 3 << none << none
                                                   << one << false;
    QTest::newRow("1 x 1, Shift+Up three times") << one << 0.0f << int(Qt::Key_Up) << shift << 3 << none << none
                                                 << one << false;
    // Shift+Ctrl+Left shrinks by the grid width, 5, but 13 - 5 = 8 would lie left of 10 + 1, so
    // the right edge stops at 11.
    QTest::newRow("3 wide, Shift+Ctrl+Left") << QRect(QPoint(10, 10), QPoint(13, 20)) << 0.0f << int(Qt::Key_Left)
                                             << shiftCtrl << 1 << none << none
                                             << QRect(QPoint(10, 10), QPoint(11, 20)) << true;
    QTest::newRow("3 high, Shift+Ctrl+Up") << QRect(QPoint(10, 10), QPoint(20, 13)) << 0.0f << int(Qt::Key_Up)
                                           << shiftCtrl << 1 << none << none
                                           << QRect(QPoint(10, 10), QPoint(20, 11)) << true;
    // Width 1, and the height that width gives (1 / 0.5 = 2).
    QTest::newRow("proportional, Shift+Ctrl+Left") << QRect(QPoint(10, 10), QPoint(14, 18)) << 0.5f
                                                   << int(Qt::Key_Left) << shiftCtrl << 2 << none << none
                                                   << QRect(QPoint(10, 10), QPoint(11, 12)) << true;
    // The bottom edge dragged to 20, above the top, leaves the top at 50 and puts the bottom at
    // 51.
    QTest::newRow("bottom edge dragged above the top") << QRect(QPoint(50, 50), QPoint(60, 80)) << 0.0f << 0 << 0 << 0
                                                       << QPoint(55, 79) << QPoint(55, 20)
                                                       << QRect(QPoint(50, 50), QPoint(60, 51)) << true;
    // The left edge dragged to 100, past the right edge at 60, ends with the left edge at the
    // pointer and the right edge at 101; in resizeEdges, by contrast, the left edge stays when the
    // right one is dragged past it.
    QTest::newRow("left edge dragged past the right") << QRect(QPoint(50, 50), QPoint(60, 80)) << 0.0f << 0 << 0 << 0
                                                      << QPoint(50, 65) << QPoint(100, 65)
                                                      << QRect(QPoint(100, 50), QPoint(101, 80)) << true;
    // Width 1 would give a height of 1 / 2 = 0.5, and the height is still kept at 1 pixel.
    QTest::newRow("proportional corner dragged past the left")
        << QRect(QPoint(50, 50), QPoint(90, 70)) << 2.0f << 0 << 0 << 0 << QPoint(89, 69) << QPoint(10, 30)
        << QRect(QPoint(50, 50), QPoint(51, 51)) << true;
}

void TestEditorMouse::resizeKeepsOnePixel()
{
    QFETCH(QRect, start);
    QFETCH(float, prop);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, presses);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    QFETCH(bool, changed);
    CanvasFixture f;
    // The grid width is set for the Ctrl steps only; grid alignment stays off, so drags aren't
    // snapped.
    f.context->settings.lGridWidth = 5;
    clsObjInfo &o = f.AddRect(start.left(), start.top(), start.right(), start.bottom());
    o.bProportion = prop != 0.0f;
    o.dProp = prop;
    o.bSelected = true;
    f.editor->RedrawPage();
    // Rows with key 0 drag instead; in those rows presses is 0, so the loop below sends nothing.
    if (key == 0)
        f.Drag(from, to);
    for (int i = 0; i < presses; ++i)
        f.Key(key, Qt::KeyboardModifiers(mods));
    QCOMPARE(RectOf(o), expected);
    // Whatever the row, at least one pixel remains in each direction.
    QVERIFY(o.lRight >= o.lLeft + 1 && o.lBottom >= o.lTop + 1);
    QCOMPARE(f.editor->windowTitle().endsWith(QLatin1Char('*')), changed);
}

void TestEditorMouse::insertionPointAndEnter()
{
    CanvasFixture f;
    f.context->settings.bGridAlign = true;
    f.context->settings.lGridWidth = 5;
    clsObjInfo &at = f.AddRect(10, 100, 20, 110);
    clsObjInfo &below = f.AddRect(10, 101, 20, 111);
    clsObjInfo &fixed = f.AddRect(30, 150, 40, 160);
    fixed.bMove = false;
    f.editor->RedrawPage();
    // Unset insertion point: every movable object at y >= 0 moves.
    f.Key(Qt::Key_Return);
    QCOMPARE(at.lTop, 105);
    QCOMPARE(below.lTop, 106);
    QCOMPARE(fixed.lTop, 150);
    // The two objects are reset so the second Return starts from the same layout.
    at.lTop = 100; at.lBottom = 110; below.lTop = 101; below.lBottom = 111;
    // A click on empty canvas sets the insertion point, snapped.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(203, 102));
    QCOMPARE(f.editor->Document().InsertPoint(), QPoint(200, 100));
    // Only objects whose top lies below the insertion point's y of 100 move: at, with top 100,
    // stays, while below goes from 101 to 106 and keeps its height. The insertion point itself
    // moves down by 5.
    f.Key(Qt::Key_Return);
    QCOMPARE(at.lTop, 100);
    QCOMPARE(below.lTop, 106);
    QCOMPARE(below.lBottom, 116);
    QCOMPARE(f.editor->Document().InsertPoint(), QPoint(200, 105));
    // Backspace reverses the step: below returns to 101 and the insertion point to y 100.
    f.Key(Qt::Key_Backspace);
    QCOMPARE(below.lTop, 101);
    QCOMPARE(f.editor->Document().InsertPoint(), QPoint(200, 100));
}

void TestEditorMouse::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QRect>("expected");
    // Object (10, 10)-(11, 20), grid 5 (not snapping).
    const QRect start(QPoint(10, 10), QPoint(11, 20));
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << start.translated(0, 1);
    QTest::newRow("ctrl up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << start.translated(0, -5);
    QTest::newRow("ctrl left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << start.translated(-5, 0);
    QTest::newRow("shift down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QRect(QPoint(10, 10), QPoint(11, 21));
    // Shift+Ctrl resizes by the grid width: the right edge goes from 11 to 11 + 5 = 16.
    QTest::newRow("shift ctrl right") << int(Qt::Key_Right) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                      << QRect(QPoint(10, 10), QPoint(16, 20));
    // The bottom edge goes from 20 to 20 - 5 = 15.
    QTest::newRow("shift ctrl up") << int(Qt::Key_Up) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                   << QRect(QPoint(10, 10), QPoint(11, 15));
}

void TestEditorMouse::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QRect, expected);
    CanvasFixture f;
    f.context->settings.lGridWidth = 5;
    clsObjInfo &o = f.AddRect(10, 10, 11, 20);
    o.bSelected = true;
    f.AddRect(50, 50, 60, 60); // not selected: stays
    f.editor->RedrawPage();
    // The history count before the key shows that one key press adds exactly one step.
    const int steps = f.editor->Document().History().Count();
    f.Key(key, Qt::KeyboardModifiers(mods));
    QCOMPARE(RectOf(o), expected);
    QCOMPARE(RectOf(*f.Page().CollObjects.back()), QRect(QPoint(50, 50), QPoint(60, 60)));
    QCOMPARE(f.editor->Document().History().Count(), steps + 1);
}

void TestEditorMouse::stepThroughObjects()
{
    CanvasFixture f;
    f.AddRect(10, 10, 20, 20);
    f.AddRect(30, 10, 40, 20);
    // The third object lies far to the right, so stepping to it has to scroll the view.
    f.AddRect(3000, 10, 3040, 20);
    f.editor->RedrawPage();
    auto selected = [&f] {
        QList<int> list;
        for (std::size_t i = 0; i < f.Page().CollObjects.size(); ++i)
            if (f.Page().CollObjects[i]->bSelected)
                list << int(i);
        return list;
    };
    // With nothing selected, "+" selects the first object by index; each further "+" moves the
    // selection on to the next one. The key's text is passed along with the key.
    f.Key(Qt::Key_Plus, {}, QStringLiteral("+"));
    QCOMPARE(selected(), QList<int>{0});
    f.Key(Qt::Key_Plus, {}, QStringLiteral("+"));
    f.Key(Qt::Key_Plus, {}, QStringLiteral("+"));
    QCOMPARE(selected(), QList<int>{2});
    // The view scrolls so that the object's right edge, 3040, sits at the right edge of the
    // visible area.
    QCOMPARE(f.canvas->lDeskStartX, 3040 - f.canvas->iDeskWidth);
    f.Key(Qt::Key_Plus, {}, QStringLiteral("+")); // at the last: nothing
    QCOMPARE(selected(), QList<int>{2});
    f.Key(Qt::Key_Minus, {}, QStringLiteral("-"));
    QCOMPARE(selected(), QList<int>{1});
    // Stepping back to an object that fits at the left scrolls the view back to 0.
    QCOMPARE(f.canvas->lDeskStartX, 0);
    // "*" selects every object, and pressed again it clears the selection.
    f.Key(Qt::Key_Asterisk, {}, QStringLiteral("*"));
    QCOMPARE(selected(), (QList<int>{0, 1, 2}));
    f.Key(Qt::Key_Asterisk, {}, QStringLiteral("*"));
    QCOMPARE(selected(), QList<int>{});
    f.Key(Qt::Key_Minus, {}, QStringLiteral("-")); // nothing selected: the last
    QCOMPARE(selected(), QList<int>{2});
    // Selection changes are no edits.
    QVERIFY(!f.editor->Document().History().UndoExist());
}

void TestEditorMouse::rightClickMenu()
{
    CanvasFixture f;
    // SetView moves the visible area's origin before the click.
    f.canvas->SetView(500, 300);
    QMenu *menu = f.canvas->EditMenu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Edit"));
    QTest::mouseClick(f.Work(), Qt::RightButton, {}, QPoint(40, 50));
    QVERIFY(menu->isVisible());
    // The menu pops up at the click's global position; only x is compared.
    QCOMPARE(menu->pos().x(), f.Work()->mapToGlobal(QPoint(40, 50)).x());
    menu->close();
    // A right click doesn't set an insertion point.
    QCOMPARE(f.editor->Document().InsertPoint(), QPoint(-1, -1));
}

void TestEditorMouse::doubleClick()
{
    CanvasFixture f;
    int propertiesShown = 0;
    // The frame's handler for properties requests is disconnected and replaced by a counter, so
    // requests are counted without opening the properties window.
    QObject::disconnect(f.canvas, &qob::PageCanvas::propertiesRequested, f.frame.get(), nullptr);
    QObject::connect(f.canvas, &qob::PageCanvas::propertiesRequested, [&propertiesShown] { ++propertiesShown; });
    // The HTML editor adds a line break, the page dialog turns the page green.
    struct Editors : qob::UnavailableEditors {
        Editors() : UnavailableEditors(nullptr) {}
        std::optional<QString> EditHTMLText(const QString &html) override { return html + QStringLiteral("<br>"); }
        bool EditPage(qob::clsPage &page) override
        {
            page.lPageBackColor = 0x00FF00;
            return true;
        }
    };
    // The editors go to the properties object, which takes ownership of them through the
    // unique_ptr.
    f.frame->Properties()->SetEditors(std::make_unique<Editors>());
    // The HTML object is built by hand with CreateType rather than with the drawing tool.
    auto &html = *f.Page().CollObjects.emplace_back(std::make_unique<clsObjInfo>());
    html.CreateType(qob::kTypeHTML);
    html.lLeft = 10; html.lTop = 10; html.lRight = 50; html.lBottom = 50;
    clsObjInfo &rect = f.AddRect(100, 10, 150, 50);
    f.editor->RedrawPage();

    f.context->settings.bDblCustom = true;
    // With bDblCustom on, a double click on the HTML object opens its text editor; the returned
    // text replaces sText, and the edit can be undone.
    f.DoubleClick(QPoint(30, 30));
    QCOMPARE(html.HTML()->sText, QStringLiteral("<br>"));
    QVERIFY(f.editor->Document().History().UndoExist());
    // The rectangle gets no custom editor here, so its double click becomes a properties request.
    f.DoubleClick(QPoint(120, 30));
    QCOMPARE(propertiesShown, 1);
    // Nothing selected: the page properties; the page colour reaches the canvas.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(300, 300));
    f.DoubleClick(QPoint(300, 300));
    QCOMPARE(f.Page().lPageBackColor, 0x00FF00);
    // Pixel is compared with 24 bits only, so the mask drops the top byte of the converted colour.
    QCOMPARE(f.Pixel(300, 200), qob::RgbFromColor(0x00FF00) & 0xFFFFFF);
    // Three history steps exist after these double clicks.
    QCOMPARE(f.editor->Document().History().Count(), 3);
    // Several selected: nothing.
    html.bSelected = rect.bSelected = true;
    f.editor->RedrawPage();
    // A bare double-click event is sent straight to the work widget while both objects are
    // selected; no properties request may follow.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(30, 30), QPointF(f.Work()->mapToGlobal(QPoint(30, 30))),
                    Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.Work(), &dbl);
    QCOMPARE(propertiesShown, 1);
    // DBLCUSTOM off: "Properties...".
    f.context->settings.bDblCustom = false;
    qob::SelectAll(f.Page(), false);
    f.DoubleClick(QPoint(30, 30));
    QCOMPARE(propertiesShown, 2);
}

void TestEditorMouse::pointerShapes()
{
    CanvasFixture f;
    clsObjInfo &o = f.AddRect(10, 10, 50, 50);
    f.editor->RedrawPage();
    // Moving without a button over an unselected object gives hit code 0, while the coordinate
    // label shows the pointer position.
    f.Move(QPoint(30, 30), Qt::NoButton);
    QCOMPARE(f.canvas->iHitCode, 0); // not selected
    QCOMPARE(f.frame->lblCoord()->text(), QStringLiteral("(30, 30)"));
    o.bSelected = true;
    f.Move(QPoint(30, 30), Qt::NoButton);
    QCOMPARE(f.canvas->iHitCode, 9);
    QCOMPARE(f.Work()->cursor().shape(), Qt::SizeAllCursor);
    // Over the bottom-right corner of the selected object the cursor becomes diagonal.
    f.Move(QPoint(50, 50), Qt::NoButton);
    QCOMPARE(f.Work()->cursor().shape(), Qt::SizeFDiagCursor);
    f.context->iCurrentTool = qob::kTypeRect;
    f.Move(QPoint(30, 30), Qt::NoButton);
    // With a drawing tool chosen the hit code is 10 and the cursor a cross, whatever lies below
    // the pointer.
    QCOMPARE(f.canvas->iHitCode, 10);
    QCOMPARE(f.Work()->cursor().shape(), Qt::CrossCursor);
    f.canvas->SetView(100, 50);
    f.Move(QPoint(30, 30), Qt::NoButton);
    // With the view origin at (100, 50) the label shows canvas coordinates: 30 + 100 = 130 and 30
    // + 50 = 80.
    QCOMPARE(f.frame->lblCoord()->text(), QStringLiteral("(130, 80)"));
}

// QTEST_MAIN creates the application object and runs every private slot of the class; the moc
// include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestEditorMouse)
#include "tst_editor_mouse.moc"
