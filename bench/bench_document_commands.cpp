// The editing commands on large pages with every object selected: Cut,
// Paste (into the page the objects came from, so every copy gets a fresh
// id), Delete, the four stacking commands, and the Arrange menu's align,
// distribute and same size (alone, and with the undo step recorded). Each
// should grow linearly with the number of objects (distribute: n log n).
#include "document/AlignCommands.h"
#include "document/EditCommands.h"
#include "document/PageDocument.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"

#include <benchmark/benchmark.h>

using namespace qob;

namespace {

void Fill(PageDocument &doc, int count)
{
    clsPage &page = doc.Page();
    for (int i = 0; i < count; ++i) {
        auto object = std::make_unique<clsObjInfo>();
        object->CreateType(i % 2 ? kTypeRect : kTypeLabel);
        // The ids a page drawn object by object would have.
        object->sId = ObjectTypeName(object->iObjectType()) + QString::number(i / 2 + 1);
        object->lLeft = i % 800;
        object->lTop = i / 800 * 10;
        object->lRight = object->lLeft + 20;
        object->lBottom = object->lTop + 8;
        object->bSelected = true;
        page.CollObjects.push_back(std::move(object));
    }
}

// A fresh page of N selected objects per iteration, made (and the last
// one dropped) while the timer is paused.
template <typename Run>
void OnFreshPage(benchmark::State &state, Run run)
{
    std::unique_ptr<PageDocument> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = std::make_unique<PageDocument>(QStringLiteral("NewFile1"));
        Fill(*doc, int(state.range(0)));
        state.ResumeTiming();
        run(*doc);
    }
}

void BM_Cut(benchmark::State &state)
{
    ObjectClipboard clipboard;
    OnFreshPage(state, [&](PageDocument &doc) { CutSelection(doc, clipboard); });
}

void BM_Paste(benchmark::State &state)
{
    PageDocument source(QStringLiteral("NewFile0"));
    Fill(source, int(state.range(0)));
    ObjectClipboard clipboard;
    CopySelection(source, clipboard);
    OnFreshPage(state, [&](PageDocument &doc) { PasteObjects(doc, clipboard, std::nullopt); });
}

void BM_Delete(benchmark::State &state)
{
    OnFreshPage(state, [](PageDocument &doc) { DeleteSelection(doc); });
}

void BM_Stack(benchmark::State &state)
{
    PageDocument doc(QStringLiteral("NewFile1"));
    Fill(doc, int(state.range(0)));
    const auto move = StackMove(state.range(1));
    for (auto _ : state) {
        StackSelection(doc, move);
        benchmark::DoNotOptimize(doc.Page().CollObjects.front().get());
    }
}

// Second argument: 0-5 the align edges, 6-7 distribute across and down,
// 8 same size. Third: 1 to record the undo step as the editor does.
void BM_Arrange(benchmark::State &state)
{
    const int command = int(state.range(1));
    const bool step = state.range(2) != 0;
    OnFreshPage(state, [&](PageDocument &doc) {
        if (command < 6)
            AlignSelection(doc, AlignEdge(command));
        else if (command < 8)
            DistributeSelection(doc, command == 6 ? DistributeAxis::Horizontal : DistributeAxis::Vertical);
        else
            MakeSameSize(doc, SameSizeOf::Both);
        if (step)
            doc.TakePendingSnapshot();
    });
}

} // namespace

BENCHMARK(BM_Arrange)->ArgsProduct({{20000}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cut)->Arg(20000)->Arg(40000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste)->Arg(20000)->Arg(40000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Arg(20000)->Arg(40000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stack)->ArgsProduct({{20000, 40000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
