// Label text: the page style sheet of a large page, simple label HTML, and
// the layout of a long label (fixed metrics, so no fonts are involved).
#include "generate/FixedTextSurface.h"
#include "generate/modGenHTM_Label.h"
#include "generate/modText.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecLabel.h"

#include <benchmark/benchmark.h>

using namespace qob;

namespace {

// n labels, each of three runs; about 60 distinct classes in all.
std::vector<std::unique_ptr<clsObjInfo>> MakeLabels(int n)
{
    std::vector<std::unique_ptr<clsObjInfo>> objects;
    objects.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        FormattedTextWriter w;
        TextFormat f;
        f.iSize = 8 + i % 6;
        w.Append(f, u"Label text ");
        f.bBold = true;
        f.lColor = (i % 10) * 0x111111;
        w.Append(f, u"in bold ");
        f.sHref = QStringLiteral("page%1.htm").arg(i);
        w.Append(f, u"with a link");
        auto o = std::make_unique<clsObjInfo>();
        o->CreateType(kTypeLabel);
        o->Label()->sFormattedText = w.Text();
        o->oShadow.iShadowWidth = qint16(i % 2);
        o->Label()->sShadowedText = BuildShadowedText(w.Text(), o->oShadow);
        objects.push_back(std::move(o));
    }
    return objects;
}

void BM_PageStyleSheet(benchmark::State &state)
{
    const auto objects = MakeLabels(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPageStyleSheet(objects, true));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageStyleSheet)->Arg(2000)->Arg(20000)->Complexity();

void BM_LabelHTMLSimple(benchmark::State &state)
{
    const auto objects = MakeLabels(int(state.range(0)));
    for (auto _ : state)
        for (const auto &o : objects)
            benchmark::DoNotOptimize(LabelHTMLSimple(*o, o->Label()->sFormattedText));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LabelHTMLSimple)->Arg(2000)->Arg(20000)->Complexity();

// A long label without codes: layout must not search back through the whole
// text for the format at every word.
void BM_LongLabelLayout(benchmark::State &state)
{
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("lorem ipsum (dolor) sit amet\r\n");
    FixedTextSurface surface;
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureLabelLines(surface, text, 200));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongLabelLayout)->Arg(6500)->Arg(65000)->Complexity();

} // namespace

BENCHMARK_MAIN();
