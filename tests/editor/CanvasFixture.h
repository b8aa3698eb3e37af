// An editor window on a shown frame, with helpers that drive the canvas
// with real mouse and key events and read its pixels.
#pragma once
#include "EditorFixture.h"

#include "editor/PageCanvas.h"
#include "model/PageGeometry.h"
#include "editor/frmEditor.h"
#include "model/clsPage.h"
#include "model/clsSpecRect.h"
#include "pictures/CanvasDrawing.h"

#include <QLabel>
#include <QMdiSubWindow>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

struct CanvasFixture : EditorFixture {
    CanvasFixture()
    {
        frame->Load(QString());
        frame->show();
        // Pixel-exact pages: no grid dots, no snapping unless a test asks.
        context->settings.bGridShow = false;
        context->settings.bGridAlign = false;
        editor = frame->NewEditorWindow();
        canvas = editor->Canvas();
        QTest::qWait(1);
        canvas->RefreshPage();
    }

    qob::clsPage &Page() { return editor->Page(); }
    QWidget *Work() { return canvas->picWork(); }
    QRgb Pixel(int x, int y) { return canvas->CanvasSurface().image().pixel(x, y) & 0xFFFFFF; }

    // A rectangle object appended to the page (not marked changed).
    qob::clsObjInfo &AddRect(int l, int t, int r, int b, qint32 back = 0xC0C0C0, int border = 0)
    {
        auto object = std::make_unique<qob::clsObjInfo>();
        object->CreateType(qob::kTypeRect);
        object->AssignNewWidgetID(Page());
        object->lLeft = l;
        object->lTop = t;
        object->lRight = r;
        object->lBottom = b;
        object->Rect()->lBackColor = back;
        object->Rect()->iBorderWidth = qint16(border);
        Page().CollObjects.push_back(std::move(object));
        return *Page().CollObjects.back();
    }

    // Canvas point of a page point.
    QPoint At(int x, int y) { return QPoint(x - canvas->lDeskStartX, y - canvas->lDeskStartY); }

    void Move(QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(Work()->mapToGlobal(to)), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(Work(), &move);
    }

    // Left-button drag between two canvas points with feedback ticks on the
    // way (the model changes in the 50 ms ticks, not on the moves).
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(Work(), Qt::LeftButton, mods, from);
        Move((from + to) / 2, Qt::LeftButton, mods);
        WaitForFeedbackTick();
        Move(to, Qt::LeftButton, mods);
        WaitForFeedbackTick();
        QTest::mouseRelease(Work(), Qt::LeftButton, mods, to);
    }

    // Waits for the next feedback tick of a drag (however long a busy
    // machine makes it).
    void WaitForFeedbackTick()
    {
        QSignalSpy tick(canvas->TimerMMove(), &QTimer::timeout);
        if (!tick.wait(10000))
            qWarning("no drag feedback tick");
    }

    // Press, release, double click, release: what a double click delivers.
    void DoubleClick(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(Work(), Qt::LeftButton, mods, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(Work()->mapToGlobal(at)), Qt::LeftButton,
                        Qt::LeftButton, mods);
        QApplication::sendEvent(Work(), &dbl);
        QTest::mouseRelease(Work(), Qt::LeftButton, mods, at);
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(Work(), &press);
    }

    qob::frmEditor *editor = nullptr;
    qob::PageCanvas *canvas = nullptr;
};
