// The check before publishing on a page of 20,000 objects (a quarter each
// labels, rectangles, pictures and text inputs or buttons, laid out in a
// grid, every picture with an event on another object), alone and as
// `qob check` runs it: the project file read, then checked.
#include "generate/PublishCheck.h"
#include "model/LabelTextFormat.h"
#include "model/Surface.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qob;

namespace {

// Creates an object of the given type with id "o<i>" and places it on a grid of 100 columns, 30
// units apart, and rows 24 apart, each 28 x 20, so neighbours never touch; for example, i = 250
// gives left 1500 and top 48. The returned reference is to the object now owned by the page.
clsObjInfo &Add(clsPage &page, qint32 type, int i)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = QStringLiteral("o%1").arg(i);
    o->lLeft = (i % 100) * 30;
    o->lTop = (i / 100) * 24;
    o->lRight = o->lLeft + 28;
    o->lBottom = o->lTop + 20;
    page.CollObjects.push_back(std::move(o));
    return *page.CollObjects.back();
}

// The type cycles with i % 4. Within each group of eight, i % 8 picks the variant: 0 gives a label
// with white text, 2 gives a picture with no alt text, and 3 gives a text input where the other
// slot gives a button.
void Fill(clsPage &page, int count)
{
    // Every picture gets its own Surface built from this one 4 x 4 image.
    const QImage image(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0: {
            clsObjInfo &o = Add(page, kTypeLabel, i);
            TextFormat f;
            f.lColor = i % 8 == 0 ? 0xFFFFFF : 0;
            FormattedTextWriter w;
            w.Append(f, QStringLiteral("Label %1").arg(i));
            o.Label()->sFormattedText = w.Text();
            break;
        }
        case 1: Add(page, kTypeRect, i).Rect()->lBackColor = 0xEEEEEE; break;
        case 2: {
            clsSpecPicture *p = Add(page, kTypePicture, i).Picture();
            p->setHDC(std::make_unique<Surface>(image));
            p->lWidth = p->lHeight = 4;
            p->sAltText = i % 8 == 2 ? QString() : QStringLiteral("Picture");
            // The single event hides object i - 1, which is always a rectangle because i % 4 == 2
            // here. For i = 2 the string reads onClick, F, Hide, F, o1, E, with characters 6 and 5
            // as separators.
            p->sEvents = QStringLiteral("onClick%1Hide%1o%2%3").arg(QChar(6)).arg(i - 1).arg(QChar(5));
            break;
        }
        default: Add(page, i % 8 == 3 ? kTypeText : kTypeButton, i); break;
        }
    }
}

// The page is built once outside the timed loop. The counter keeps the number of findings from the
// last iteration.
void BM_Check(benchmark::State &state)
{
    clsPage page;
    Fill(page, int(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state)
        findings = CheckBeforePublishing(page).size();
    state.counters["findings"] = double(findings);
}

// The project file is saved once and untimed. Each timed iteration then creates a folder, reads
// the file into a fresh page and checks it.
void BM_ReadAndCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    clsPage page;
    Fill(page, int(state.range(0)));
    SilentInteraction ui;
    const QString file = dir.filePath(QStringLiteral("page.qob"));
    if (!SaveProjectFile(file, page, false, ui).isEmpty()) {
        state.SkipWithError("cannot save the page");
        return;
    }
    for (auto _ : state) {
        // QTemporaryDir removes this folder when it goes out of scope, so each read starts with an
        // empty folder.
        QTemporaryDir pictures; // a folder of this run, as qob check uses
        TempFolder temp(pictures.path());
        if (!temp.CreateTempFolder()) {
            state.SkipWithError("cannot create the temporary folder");
            return;
        }
        clsPage read;
        // A read error becomes the skip message and stops the benchmark.
        if (const QString error = OpenProjectDocument(file, read, ui, temp); !error.isEmpty()) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(CheckBeforePublishing(read).size());
    }
}

} // namespace

BENCHMARK(BM_Check)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCheck)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // This main sets no platform, so the environment's QT_QPA_PLATFORM choice, or Qt's default,
    // applies.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
