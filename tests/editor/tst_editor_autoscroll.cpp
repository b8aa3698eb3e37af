// Scrolling while a drag is held over the rulers or the scroll bars: the
// 100 ms scroll timer moves the view by the small step per tick, down over
// the horizontal bar, right over the vertical one, up and left over the
// rulers, never past 0 or the end, and stops with the button.
//
// The ticks are sent by hand (the timer is started with a long interval so
// that it cannot add ticks of its own under load); one case lets the real
// timer run.
#include "CanvasFixture.h"

#include <QCursor>
#include <QScreen>
#include <QTimer>

using qob::PageCanvas;

namespace {

// A point inside `widget`, in the work area's coordinates: where a drag that
// started on the work area is when the pointer is over that widget.
QPoint WorkPointOver(CanvasFixture &f, QWidget *widget)
{
    return f.Work()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
}

// The pointer is looked up on the screen, so the whole canvas has to be on
// it (the fixture's frame is wider than the offscreen screen).
struct ScreenFixture : CanvasFixture {
    ScreenFixture()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        frame->move(screen.topLeft());
        frame->resize(screen.width() * 9 / 10, screen.height() * 9 / 10);
        QTest::qWait(1);
        QCoreApplication::processEvents();
        const QRect canvasOnScreen(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
        if (!screen.contains(canvasOnScreen))
            qWarning() << "canvas" << canvasOnScreen << "is not inside the screen" << screen;
    }
};

QWidget *Target(CanvasFixture &f, const QString &name)
{
    if (name == QLatin1String("HScroll"))
        return f.canvas->HScroll();
    if (name == QLatin1String("VScroll"))
        return f.canvas->VScroll();
    if (name == QLatin1String("HRule"))
        return f.canvas->HRule();
    if (name == QLatin1String("vRule"))
        return f.canvas->vRule();
    return f.Work();
}

void Tick(PageCanvas &canvas)
{
    QVERIFY(QMetaObject::invokeMethod(canvas.TimerScroll(), "timeout", Qt::DirectConnection));
}

enum Drag { kDrawing, kBanding, kMoving };

// Moves the view to `view`, then presses the left button on the work area
// 150 and 130 pixels right of and below the view's corner, starting a drag
// of the given kind there (a moving drag on a selected rectangle put there).
void StartDrag(CanvasFixture &f, Drag kind, QPoint view)
{
    f.canvas->SetView(view.x(), view.y());
    QCOMPARE(QPoint(f.canvas->lDeskStartX, f.canvas->lDeskStartY), view);
    if (kind == kMoving) {
        f.AddRect(view.x() + 100, view.y() + 100, view.x() + 220, view.y() + 180).bSelected = true;
        f.editor->RedrawPage();
    }
    if (kind == kDrawing)
        f.context->iCurrentTool = 1;
    // Ticks only when sent by the test (start() keeps the interval).
    f.canvas->TimerScroll()->setInterval(3600 * 1000);
    QTest::mousePress(f.Work(), Qt::LeftButton, Qt::NoModifier, f.At(view.x() + 150, view.y() + 130));
    QVERIFY(f.canvas->TimerScroll()->isActive());
    QCOMPARE(f.canvas->bDrawing, kind == kDrawing);
    QCOMPARE(f.canvas->bBanding, kind == kBanding);
    QCOMPARE(f.canvas->bMoving, kind == kMoving);
}

// Moves the pointer over `widget`, as the work area (which has the mouse
// grab while a button is held) and the pointer position both see it.
void HoldOver(CanvasFixture &f, QWidget *widget, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPoint at = WorkPointOver(f, widget);
    QCursor::setPos(f.Work()->mapToGlobal(at));
    f.Move(at, buttons);
}

} // namespace

class TestEditorAutoScroll : public QObject {
    Q_OBJECT
private slots:
    void pointerIsFoundOverEachControl();
    void ticksScrollByTheSmallStep_data();
    void ticksScrollByTheSmallStep();
    void releaseStopsTheTicks();
    void noDragNoScroll();
    void realTimerScrolls();
};

// What the tick relies on: the pointer position names the control under it.
void TestEditorAutoScroll::pointerIsFoundOverEachControl()
{
    ScreenFixture f;
    for (const char *name : {"HScroll", "VScroll", "HRule", "vRule", "picWork"}) {
        QWidget *target = Target(f, QString::fromLatin1(name));
        QCursor::setPos(target->mapToGlobal(target->rect().center()));
        QWidget *under = QApplication::widgetAt(QCursor::pos());
        QVERIFY2(under == target || (under && target->isAncestorOf(under)), name);
    }
}

void TestEditorAutoScroll::ticksScrollByTheSmallStep_data()
{
    QTest::addColumn<int>("drag");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("view");
    // The view after each of three ticks.
    QTest::addColumn<QList<QPoint>>("after");
    const int s = PageCanvas::kSmallStep;
    const int m = PageCanvas::kScrollMax;
    QTest::newRow("band over the horizontal bar: down")
        << int(kBanding) << "HScroll" << QPoint(60, 60)
        << QList<QPoint>{{60, 60 + s}, {60, 60 + 2 * s}, {60, 60 + 3 * s}};
    QTest::newRow("band over the vertical bar: right")
        << int(kBanding) << "VScroll" << QPoint(60, 60)
        << QList<QPoint>{{60 + s, 60}, {60 + 2 * s, 60}, {60 + 3 * s, 60}};
    QTest::newRow("band over the top ruler: up, stops at 0")
        << int(kBanding) << "HRule" << QPoint(60, 60) << QList<QPoint>{{60, 60 - s}, {60, 0}, {60, 0}};
    QTest::newRow("band over the left ruler: left, stops at 0")
        << int(kBanding) << "vRule" << QPoint(60, 60) << QList<QPoint>{{60 - s, 60}, {0, 60}, {0, 60}};
    QTest::newRow("drawing over the horizontal bar")
        << int(kDrawing) << "HScroll" << QPoint(0, 0) << QList<QPoint>{{0, s}, {0, 2 * s}, {0, 3 * s}};
    QTest::newRow("drawing over the left ruler at 0: stays")
        << int(kDrawing) << "vRule" << QPoint(0, 0) << QList<QPoint>{{0, 0}, {0, 0}, {0, 0}};
    QTest::newRow("moving over the vertical bar")
        << int(kMoving) << "VScroll" << QPoint(200, 100)
        << QList<QPoint>{{200 + s, 100}, {200 + 2 * s, 100}, {200 + 3 * s, 100}};
    QTest::newRow("moving over the top ruler")
        << int(kMoving) << "HRule" << QPoint(200, 100) << QList<QPoint>{{200, 100 - s}, {200, 0}, {200, 0}};
    QTest::newRow("band over the horizontal bar near the end: stops at the end")
        << int(kBanding) << "HScroll" << QPoint(0, m - s - 10) << QList<QPoint>{{0, m - 10}, {0, m}, {0, m}};
    QTest::newRow("band over the work area: no scrolling")
        << int(kBanding) << "picWork" << QPoint(60, 60) << QList<QPoint>{{60, 60}, {60, 60}, {60, 60}};
}

void TestEditorAutoScroll::ticksScrollByTheSmallStep()
{
    QFETCH(int, drag);
    QFETCH(QString, over);
    QFETCH(QPoint, view);
    QFETCH(QList<QPoint>, after);
    ScreenFixture f;
    StartDrag(f, Drag(drag), view);
    if (QTest::currentTestFailed())
        return;
    HoldOver(f, Target(f, over));
    for (const QPoint expected : after) {
        Tick(*f.canvas);
        QCOMPARE(QPoint(f.canvas->lDeskStartX, f.canvas->lDeskStartY), expected);
        // The scroll bars and rulers follow the view.
        QCOMPARE(f.canvas->HScroll()->value(), expected.x());
        QCOMPARE(f.canvas->VScroll()->value(), expected.y());
    }
    QVERIFY(f.canvas->TimerScroll()->isActive());
    QTest::mouseRelease(f.Work(), Qt::LeftButton, Qt::NoModifier, WorkPointOver(f, Target(f, over)));
    QVERIFY(!f.canvas->TimerScroll()->isActive());
}

// After the release a late tick (one already queued) neither scrolls nor
// keeps the timer going, whatever the pointer is over.
void TestEditorAutoScroll::releaseStopsTheTicks()
{
    for (const Drag kind : {kDrawing, kBanding, kMoving}) {
        ScreenFixture f;
        StartDrag(f, kind, QPoint(100, 100));
        if (QTest::currentTestFailed())
            return;
        HoldOver(f, f.canvas->HScroll());
        Tick(*f.canvas);
        QCOMPARE(f.canvas->lDeskStartY, 100 + PageCanvas::kSmallStep);
        QTest::mouseRelease(f.Work(), Qt::LeftButton, Qt::NoModifier, WorkPointOver(f, f.canvas->HScroll()));
        QVERIFY(!f.canvas->TimerScroll()->isActive());
        f.canvas->TimerScroll()->start(); // as if it had not been stopped yet
        Tick(*f.canvas);
        QCOMPARE(f.canvas->lDeskStartY, 100 + PageCanvas::kSmallStep);
        QCOMPARE(f.canvas->lDeskStartX, 100);
        QVERIFY(!f.canvas->TimerScroll()->isActive());
    }
}

// A pointer over a scroll bar scrolls nothing unless a drag that began on
// the work area holds it there: neither with no button held, nor with a
// button that was pressed elsewhere.
void TestEditorAutoScroll::noDragNoScroll()
{
    for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::LeftButton)}) {
        ScreenFixture f;
        f.canvas->SetView(60, 60);
        HoldOver(f, f.canvas->HScroll(), buttons);
        QVERIFY(!f.canvas->TimerScroll()->isActive());
        f.canvas->TimerScroll()->start();
        Tick(*f.canvas);
        QCOMPARE(QPoint(f.canvas->lDeskStartX, f.canvas->lDeskStartY), QPoint(60, 60));
        QVERIFY(!f.canvas->TimerScroll()->isActive());
    }
}

// The timer itself: 100 ms, started by the press, scrolling on its own.
void TestEditorAutoScroll::realTimerScrolls()
{
    ScreenFixture f;
    QCOMPARE(f.canvas->TimerScroll()->interval(), 100);
    f.canvas->SetView(0, 0);
    QTest::mousePress(f.Work(), Qt::LeftButton, Qt::NoModifier, f.At(150, 130));
    QVERIFY(f.canvas->bBanding);
    HoldOver(f, f.canvas->HScroll());
    QTRY_VERIFY_WITH_TIMEOUT(f.canvas->lDeskStartY >= 2 * PageCanvas::kSmallStep, 10000);
    QCOMPARE(f.canvas->lDeskStartY % PageCanvas::kSmallStep, 0);
    QCOMPARE(f.canvas->lDeskStartX, 0);
    QTest::mouseRelease(f.Work(), Qt::LeftButton, Qt::NoModifier, WorkPointOver(f, f.canvas->HScroll()));
    const int stopped = f.canvas->lDeskStartY;
    QTest::qWait(350);
    QCOMPARE(f.canvas->lDeskStartY, stopped);
}

QTEST_MAIN(TestEditorAutoScroll)
#include "tst_editor_autoscroll.moc"
