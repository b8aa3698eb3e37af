// New object ids on large pages: AssignNewWidgetID while objects are added
// one by one, as the tools and the paste command do.
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"

#include <benchmark/benchmark.h>

using namespace qob;

namespace {

void FillPage(clsPage &page, int count)
{
    for (int i = 0; i < count; ++i) {
        auto object = std::make_unique<clsObjInfo>();
        object->CreateType(kTypeLabel);
        object->AssignNewWidgetID(page);
        page.CollObjects.push_back(std::move(object));
    }
}

// Adding N labels one by one, each with a new id.
void BM_AddLabelsOneByOne(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        clsPage page(QSize(1024, 768));
        FillPage(page, count);
        benchmark::DoNotOptimize(page.CollObjects.back()->sId);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddLabelsOneByOne)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same with an imported page of N/4 labels searched on every call.
void BM_AddLabelsWithImportedPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        clsPage page(QSize(1024, 768));
        auto import = std::make_unique<clsObjInfo>();
        import->CreateType(kTypeQOBFile);
        import->AssignNewWidgetID(page);
        FillPage(*import->QOBFile()->oPage, count / 4);
        page.CollObjects.push_back(std::move(import));
        FillPage(page, count);
        benchmark::DoNotOptimize(page.CollObjects.back()->sId);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddLabelsWithImportedPage)->Arg(20000)->Unit(benchmark::kMillisecond);

// One new id on a page of N labels after an object in the middle was renamed:
// the index is rebuilt once.
void BM_NewIdAfterRename(benchmark::State &state)
{
    clsPage page(QSize(1024, 768));
    FillPage(page, int(state.range(0)));
    int flip = 0;
    for (auto _ : state) {
        page.CollObjects[page.CollObjects.size() / 2]->sId = (flip++ % 2) ? QStringLiteral("x") : QStringLiteral("y");
        clsObjInfo object;
        object.CreateType(kTypeLabel);
        object.AssignNewWidgetID(page);
        benchmark::DoNotOptimize(object.sId);
    }
}
BENCHMARK(BM_NewIdAfterRename)->Arg(20000)->Unit(benchmark::kMillisecond);

// One new id on an unchanged page of N labels: the cost of checking the index.
void BM_NewIdUnchanged(benchmark::State &state)
{
    clsPage page(QSize(1024, 768));
    FillPage(page, int(state.range(0)));
    for (auto _ : state) {
        clsObjInfo object;
        object.CreateType(kTypeLabel);
        object.AssignNewWidgetID(page);
        benchmark::DoNotOptimize(object.sId);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewIdUnchanged)->Arg(20000);

// The literal rule (a full lookup per candidate) for comparison, on a small page.
void BM_LiteralRule(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        clsPage page(QSize(1024, 768));
        for (int i = 0; i < count; ++i) {
            auto object = std::make_unique<clsObjInfo>();
            object->CreateType(kTypeLabel);
            for (int n = 1;; ++n) {
                const QString candidate = QStringLiteral("Label") + QString::number(n);
                if (!ObjectIdExists(candidate, page)) {
                    object->sId = candidate;
                    break;
                }
            }
            page.CollObjects.push_back(std::move(object));
        }
        benchmark::DoNotOptimize(page.CollObjects.back()->sId);
    }
}
BENCHMARK(BM_LiteralRule)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
