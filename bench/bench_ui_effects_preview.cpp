// The effects dialog's preview, with the heavy list of the effects benchmark
// (bench_pictures_effects.cpp, BM_HeavyList).
//
// PreviewUpdate/1600: one change of the list (an entry moved) until the
// preview box shows the result, on a 1600 x 1200 picture: the work on the
// interface thread, the hand-over, the drawing on the worker and the result
// taken back. Target: under 50 ms.
// PreviewUpdate/4000: the same on a 4000 x 3000 picture.
// Render/1600, Render/4000: the worker's part alone (RenderEffectsPreview).
// UiStall/4000: 20 changes of the list in a row while the previews are
// drawn, the event loop running between them; the counter max_stall_ms is
// the longest time the interface thread went without handling events.
// Target: under 50 ms.
// Open/4000, OpenUnloaded/4000: opening the dialog on a 4000 x 3000 picture
// whose image is in memory, and on one that must first be read from its
// temporary file (read on the worker); max_stall_ms as above until the
// first preview is shown.
#include "BenchMain.h"
#include "BenchPictures.h"
#include "model/ObjectOperations.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicture.h"
#include "properties/PicturePreview.h"
#include "properties/frmPicEffect.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>

namespace {

// A picture object of the given width (4:3) carrying the heavy list, with
// its temporary picture file written once per size.
struct Picture {
    QTemporaryDir dir;
    qob::TempFolder temp{dir.filePath(QStringLiteral("tmp"))};
    qob::SilentInteraction ui;
    qob::clsObjInfo object;

    explicit Picture(int width)
    {
        temp.CreateTempFolder();
        object.CreateType(qob::kTypePicture);
        object.sId = QStringLiteral("pic1");
        const QString file = dir.filePath(QStringLiteral("photo.png"));
        qobbench::Photo(width, width * 3 / 4).save(file);
        qob::LoadPictureFile(file, object, temp);
        object.lRight = width;
        object.lBottom = width * 3 / 4;
        object.Picture()->sEffects = qobbench::kHeavyEffects;
    }
};

Picture &PictureOf(int width)
{
    static std::map<int, std::unique_ptr<Picture>> pictures;
    auto &p = pictures[width];
    if (!p)
        p = std::make_unique<Picture>(width);
    return *p;
}

// Runs the event loop until the dialog shows its latest preview; returns
// the longest gap between two rounds of the loop, in ms.
double WaitForPreview(const qob::frmPicEffect &dialog)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), longest = 0;
    while (dialog.ShownGeneration() == 0 || dialog.ShownGeneration() != dialog.PreviewGeneration()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    return double(longest) / 1e6;
}

// Moves the first entry down and back up, alternately.
void ChangeList(qob::frmPicEffect &dialog, int i)
{
    dialog.lstEffects()->setCurrentRow(i % 2);
    dialog.MoveEffect(i % 2 ? -1 : 1);
}

void BM_PreviewUpdate(benchmark::State &state)
{
    Picture &p = PictureOf(int(state.range(0)));
    qob::frmPicEffect dialog(p.object, p.ui);
    dialog.show();
    WaitForPreview(dialog);
    int i = 0;
    for (auto _ : state) {
        ChangeList(dialog, i++);
        WaitForPreview(dialog);
    }
}
BENCHMARK(BM_PreviewUpdate)->Name("PreviewUpdate")->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render(benchmark::State &state)
{
    Picture &p = PictureOf(int(state.range(0)));
    const qob::clsSpecPicture &pic = *p.object.Picture();
    const qob::EffectsPreviewJob job{pic.getHDC()->image(), pic.lWidth,  pic.lHeight,   p.object.sId,
                                     qobbench::kHeavyEffects,            QSize(260, 195), 0xFFFFFF};
    for (auto _ : state)
        benchmark::DoNotOptimize(qob::RenderEffectsPreview(job).image().constBits());
}
BENCHMARK(BM_Render)->Name("Render")->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_UiStall(benchmark::State &state)
{
    Picture &p = PictureOf(int(state.range(0)));
    qob::frmPicEffect dialog(p.object, p.ui);
    dialog.show();
    WaitForPreview(dialog);
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        for (int i = 0; i < 20; ++i) {
            ChangeList(dialog, i);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 now = clock.nsecsElapsed();
            stall = std::max(stall, double(now - last) / 1e6);
            last = now;
        }
        stall = std::max(stall, WaitForPreview(dialog));
    }
    state.counters["max_stall_ms"] = stall;
}
BENCHMARK(BM_UiStall)->Name("UiStall")->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void Open(benchmark::State &state, bool unloaded)
{
    Picture &p = PictureOf(int(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qob::clsObjInfo picture;
        qob::CopyObject(p.object, picture);
        if (!unloaded)
            picture.Picture()->setHDC(std::make_unique<qob::Surface>(p.object.Picture()->getHDC()->image()));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        qob::frmPicEffect dialog(picture, p.ui);
        dialog.show();
        stall = std::max(stall, double(clock.nsecsElapsed()) / 1e6);
        stall = std::max(stall, WaitForPreview(dialog));
    }
    state.counters["max_stall_ms"] = stall;
}

void BM_Open(benchmark::State &state)
{
    Open(state, false);
}
BENCHMARK(BM_Open)->Name("Open")->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenUnloaded(benchmark::State &state)
{
    Open(state, true);
}
BENCHMARK(BM_OpenUnloaded)->Name("OpenUnloaded")->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return qobbench::RunWithApplication<QApplication>(argc, argv);
}
