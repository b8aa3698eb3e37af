// The page canvas.
//
// RedrawPage: a full redraw of a page of 2,000 objects of every kind (200
// labels of formatted text, 100 pictures whose object-sized bitmaps are
// already built), all lying in a work area of at least 1600 x 1000.
// SaveUndoInfo: the snapshot of a 10,000-object page; the heap memory of
// 15 such snapshots is reported as a counter (bytes).
// MoveTick: one 50 ms feedback frame while 500 selected objects are dragged.
//
// With QOB_CANVAS_DUMP=<prefix> set, RedrawPage also saves the canvas as
// <prefix>_plain.png and, after giving every label mixed formats, fonts,
// alignments and backgrounds, as <prefix>_formatted.png: two builds whose
// dumps are the same file draw the same pixels.
#include "BenchMain.h"
// Built from the same source against the code before the page document
// owned its views (docs/PERFORMANCE.md compares the two).
#if __has_include("services/ui/AppContext.h")
#include "services/ui/AppContext.h"
#else
#include "editor/AppContext.h"
#define QOB_BENCH_BEFORE_DOCUMENT_VIEWS 1
#endif
#include "document/clsUndoManager.h"
#include "editor/PageCanvas.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "generate/modText.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "pictures/modPicture.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <malloc.h>
#include <memory>

namespace {

// A full main window with one editor, its canvas and a scratch folder for settings and temporary
// files. Each benchmark builds its own, outside the timed loop, and the destructor closes the
// window before releasing it.
struct Editor {
    QTemporaryDir dir;
    std::unique_ptr<qob::AppContext> context;
    std::unique_ptr<qob::frmContainer> frame;
    qob::frmEditor *editor = nullptr;
    qob::PageCanvas *canvas = nullptr;

    Editor()
    {
        // Written and flushed before the context is built, so the store the context opens reads
        // this value from disk.
        qob::SettingsStore store(dir.path() + QStringLiteral("/settings.ini"));
        store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
        store.Flush();
        context = std::make_unique<qob::AppContext>(
            std::make_unique<qob::SettingsStore>(dir.path() + QStringLiteral("/settings.ini")),
            std::make_unique<qob::TempFolder>(dir.path() + QStringLiteral("/tmp")), QStringLiteral(QOB_SHARE_DIR),
            std::make_unique<qob::SilentInteraction>());
        // Points the data folders into the scratch folder, so the run does not use the user's own
        // folders.
        context->xdgFolders = {dir.path() + QStringLiteral("/data"), {dir.path() + QStringLiteral("/none")}};
        frame = std::make_unique<qob::frmContainer>(*context);
        frame->Load(QString());
        // The window size gives a work area of at least 1600 x 1000, which RedrawPage reports as
        // work_w and work_h.
        frame->resize(1900, 1300);
        frame->show();
        editor = frame->NewEditorWindow();
        canvas = editor->Canvas();
        // Lets the show and layout events be handled before anything is timed.
        QApplication::processEvents();
    }
    ~Editor()
    {
        frame->close();
        frame.reset();
    }
};

// Positions wrap so objects stay near the first 1500 x 920 of the page. For example, i = 50 gives
// left 1850 % 1500 = 350 and top 2650 % 920 = 810. Every seventh object gets a 2-pixel shadow.
std::unique_ptr<qob::clsObjInfo> Make(qob::clsPage &page, qint32 type, int i, int w, int h)
{
    auto o = std::make_unique<qob::clsObjInfo>();
    o->CreateType(type);
    o->AssignNewWidgetID(page);
    o->lLeft = (i * 37) % 1500;
    o->lTop = (i * 53) % 920;
    o->lRight = o->lLeft + w;
    o->lBottom = o->lTop + h;
    if (i % 7 == 0)
        o->oShadow.iShadowWidth = 2;
    return o;
}

// The branches are tested in order, so i % 20 == 11 and most i % 10 == 5 fall through to
// rectangles. For 2000 objects this gives 200 labels, 100 pictures, 200 text boxes, 200 HTML boxes
// (half with a table), 200 buttons, 20 nested pages and 1080 rectangles.
void FillPage(qob::clsPage &page, const QString &picturePath, qob::TempFolder &temp, int count)
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog ");
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<qob::clsObjInfo> o;
        if (i % 10 == 0) {
            o = Make(page, qob::kTypeLabel, i, 160, 60);
            o->Label()->sFormattedText = words + words + QString::number(i);
        } else if (i % 20 == 1) {
            o = Make(page, qob::kTypePicture, i, 60, 40);
            // With an empty path the picture objects carry no image, as in SaveUndoInfo.
            if (!picturePath.isEmpty()) {
                qob::LoadPictureFile(picturePath, *o, temp);
                o->Picture()->sEffects = QStringLiteral("Grayscale");
            }
        } else if (i % 10 == 2) {
            o = Make(page, qob::kTypeText, i, 120, 22);
            o->Text()->sText = QStringLiteral("input");
        } else if (i % 10 == 3) {
            o = Make(page, qob::kTypeHTML, i, 100, 50);
            if (i % 20 == 3)
                o->HTML()->sText = QStringLiteral("<table><tr><td>cell</td></tr></table>");
        } else if (i % 10 == 4) {
            o = Make(page, qob::kTypeButton, i, 80, 24);
            o->Button()->sText = QStringLiteral("Send");
        } else if (i % 100 == 5) {
            o = Make(page, qob::kTypeQOBFile, i, 100, 100);
            // Each nested page holds three small rectangles, placed by Make with k = 0, 1, 2.
            for (int k = 0; k < 3; ++k)
                o->QOBFile()->oPage->CollObjects.push_back(Make(*o->QOBFile()->oPage, qob::kTypeRect, k, 20, 20));
        } else {
            o = Make(page, qob::kTypeRect, i, 50, 30);
            o->Rect()->bTransparent = (i % 3 == 0);
        }
        page.CollObjects.push_back(std::move(o));
    }
}

// A 64 x 48 gradient. The channel values peak at 252, 235 and 220, so all stay within 0..255.
QString WritePicture(const QString &folder)
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const QString path = folder + QStringLiteral("/bench.png");
    image.save(path);
    return path;
}

void BM_RedrawPage(benchmark::State &state)
{
    Editor e;
    FillPage(e.editor->Page(), WritePicture(e.dir.path()), e.context->Temp(), 2000);
    // Done before the loop, so the timed redraws find the bitmaps already built.
    e.canvas->RefreshPage(); // builds every picture's object-sized bitmap
    for (auto _ : state) {
        e.editor->RedrawPage(); // the full redraw: the canvas, the menus, the caption
        benchmark::DoNotOptimize(e.canvas->CanvasSurface().image().constBits());
    }
    state.counters["work_w"] = e.canvas->iDeskWidth;
    state.counters["work_h"] = e.canvas->iDeskHeight;
    // Runs after the timed loop, so the dumps never add to the measured time.
    if (const QByteArray dump = qgetenv("QOB_CANVAS_DUMP"); !dump.isEmpty()) {
        e.canvas->CanvasSurface().image().save(QString::fromLocal8Bit(dump) + QStringLiteral("_plain.png"));
        // k counts labels only, so formats follow the label index. For example, k = 4 gives size
        // 11, colour 0x4080C0, no transparency, Verdana and alignment 1.
        int k = 0;
        for (auto &o : e.editor->Page().CollObjects) {
            if (!o->Label())
                continue;
            qob::TextFormat f;
            f.bBold = k % 2;
            f.bItalic = k % 3 == 0;
            f.bUnderline = k % 4 == 1;
            f.bStrike = k % 5 == 2;
            f.iSize = 7 + k % 9;
            f.lColor = 0x102030 * (k % 7);
            f.bTransparent = k % 3 != 1;
            f.lBackColor = 0x00FFCC;
            f.sFace = k % 4 == 3 ? QStringLiteral("Arial") : QStringLiteral("Verdana");
            o->Label()->sFormattedText = QStringLiteral("Lorem (ipsum) dolor ") + qob::FormatCode(f)
                + QStringLiteral("sit [amet] consectetur\r\n\r\nadipiscing elit ") + qob::FormatCode(qob::TextFormat())
                + QStringLiteral("sed do eiusmod tempor");
            o->Label()->sShadowedText.clear();
            o->Label()->iTextAlign = k % 3;
            ++k;
        }
        // Only the canvas is redrawn for the second dump; the timed loop used the editor's full
        // redraw.
        e.canvas->RedrawPage();
        e.canvas->CanvasSurface().image().save(QString::fromLocal8Bit(dump) + QStringLiteral("_formatted.png"));
    }
}
BENCHMARK(BM_RedrawPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Needs no window: the page is filled without a picture file, so its picture objects hold no
// images.
void BM_SaveUndoInfo(benchmark::State &state)
{
    QTemporaryDir dir;
    qob::TempFolder temp(dir.path() + QStringLiteral("/tmp"));
    qob::clsPage page;
    FillPage(page, QString(), temp, 10000);
    for (auto _ : state) {
        // A fresh manager each pass, so every iteration times one snapshot of the full page.
        qob::clsUndoManager manager;
        manager.SaveUndoInfo(page);
        benchmark::DoNotOptimize(manager.Count());
    }
    // mallinfo2 is glibc's heap report, and uordblks counts bytes in use. The difference is read
    // before the manager is destroyed, so it covers all kMaxSnapshots snapshots.
    const auto before = mallinfo2().uordblks;
    {
        auto manager = std::make_unique<qob::clsUndoManager>();
        for (int i = 0; i < qob::clsUndoManager::kMaxSnapshots; ++i)
            manager->SaveUndoInfo(page);
        state.counters["bytes_15_snapshots"] = double(mallinfo2().uordblks - before);
    }
}
BENCHMARK(BM_SaveUndoInfo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MoveTick(benchmark::State &state)
{
    Editor e;
    qob::clsPage &page = e.editor->Page();
    FillPage(page, WritePicture(e.dir.path()), e.context->Temp(), 2000);
    // Every fourth of the 2000 objects, including object 0.
    for (std::size_t i = 0; i < page.CollObjects.size(); i += 4)
        page.CollObjects[i]->bSelected = true; // 500
    e.canvas->RefreshPage();
    QWidget *work = e.canvas->picWork();
    const QPoint down(700, 400);
    int hit = e.canvas->HitTestObjects(down.x(), down.y());
    QPoint start = down;
    // If the point at (700, 400) misses a selected object, the drag starts inside object 0
    // instead. That object is a 160 x 60 label at (0, 0) and selected, so the start is (10, 10).
    if (hit < 0 || !page.CollObjects[std::size_t(hit)]->bSelected) {
        const auto &o = *page.CollObjects[0];
        start = QPoint(o.lLeft + 10, o.lTop + 10);
    }
    // Builds a mouse event with local and global positions and delivers it synchronously to the
    // work area.
    auto send = [work](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(work->mapToGlobal(at)), button, held, {});
        QApplication::sendEvent(work, &event);
    };
    // The press happens before the loop, so each iteration is one move and one feedback frame.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // The offsets cycle through 1..40 and 1..25 and never return to zero, so each move lands
        // away from the press point. For example, step 39 gives (+40, +15).
        const QPoint to = start + QPoint(1 + step % 40, 1 + step % 25);
        ++step;
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // Called directly, so the frame is drawn inside the iteration instead of waiting for the
        // 50 ms period.
        e.canvas->FeedbackTick();
    }
    // 1 shows the drag was still in progress when the loop ended, so the ticks measured real
    // moves.
    state.counters["moving"] = e.canvas->bMoving ? 1 : 0;
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_MoveTick)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One object dragged over a page of 20,000 with smart guides on (1) or off
// (0): a feedback tick, the guides looked up in the index made when the
// drag began (the mouse-down with the index is timed apart).
void BM_GuideTick(benchmark::State &state)
{
    Editor e;
    // Set before the page is filled and the press is sent, so the drag starts with the chosen
    // guide setting.
    e.context->settings.bSmartGuides = state.range(0) != 0;
    qob::clsPage &page = e.editor->Page();
    FillPage(page, WritePicture(e.dir.path()), e.context->Temp(), 20000);
    qob::clsObjInfo &moved = *page.CollObjects[0];
    moved.bSelected = true;
    e.canvas->RefreshPage();
    QWidget *work = e.canvas->picWork();
    // Converts the page position to work-area coordinates by subtracting the desk's start, five
    // pixels inside the object's corner.
    const QPoint start(moved.lLeft + 5 - e.canvas->lDeskStartX, moved.lTop + 5 - e.canvas->lDeskStartY);
    auto send = [work](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(work->mapToGlobal(at)), button, held, {});
        QApplication::sendEvent(work, &event);
    };
    QElapsedTimer down;
    down.start();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Timed with its own clock outside the benchmark's timer, so the press appears only as this
    // counter.
    state.counters["down_ms"] = double(down.nsecsElapsed()) / 1e6;
    int step = 0;
    for (auto _ : state) {
        // A wider cycle than MoveTick, up to 300 x 170 pixels, so the dragged object passes over
        // more of the page.
        const QPoint to = start + QPoint(1 + step % 300, 1 + step % 170);
        ++step;
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        e.canvas->FeedbackTick();
    }
    state.counters["moving"] = e.canvas->bMoving ? 1 : 0;
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_GuideTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // The windows built here need a QApplication, which is passed to RunWithApplication as its
    // type.
    return qobbench::RunWithApplication<QApplication>(argc, argv);
}
