// The label editor's text model with real fonts: a key typed into a long
// label (insert, layout, drawing of a 400 x 300 work area) and the opening of
// a label (records built and measured, then laid out).
#include "BenchMain.h"
#include "document/LabelTextBuffer.h"
#include "generate/TextSurface.h"
#include "generate/modText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace qob;

namespace {

constexpr int kAreaWidth = 400;
constexpr int kAreaHeight = 300;

// About `length` visible characters of prose in a few formats, with links
// and a line break now and then.
QString MakeLabelText(int length)
{
    TextFormat plain;
    TextFormat bold;
    bold.bBold = true;
    TextFormat link;
    link.sHref = QStringLiteral("page.htm");
    link.lColor = 0xFF0000;
    link.bUnderline = true;
    TextFormat big;
    big.sFace = QStringLiteral("Arial");
    big.iSize = 14;
    const TextFormat *formats[] = {&plain, &bold, &plain, &link, &plain, &big};
    FormattedTextWriter writer;
    int written = 0;
    for (int i = 0; written < length; ++i) {
        QString run = QStringLiteral("The quick brown fox jumps over the lazy dog %1. ").arg(i);
        if (i % 7 == 6)
            run += QStringLiteral("\r\n");
        writer.Append(*formats[i % 6], run);
        written += int(run.size());
    }
    return writer.Text();
}

void BM_TypeCharacter(benchmark::State &state)
{
    TextMetricsCache cache;
    QtTextSurface measure(&cache);
    LabelTextBuffer buffer(measure);
    buffer.SetMaxWidth(kAreaWidth - 5);
    buffer.Load(MakeLabelText(int(state.range(0))));
    // Near the top: everything below the key is laid out again.
    buffer.SetCaret(2, 10);
    buffer.SetAnchor(buffer.CaretPos());

    QImage area(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    QPainter painter(&area);
    QtTextSurface surface(painter, kAreaHeight, &cache);
    LabelDrawOptions options;
    options.iAreaWidth = kAreaWidth;
    options.iAreaHeight = kAreaHeight;
    options.bWithCaret = true;
    TextFormat format;
    for (auto _ : state) {
        buffer.TypeCharacter(QLatin1Char('x'), format);
        area.fill(Qt::white);
        benchmark::DoNotOptimize(DrawLabelText(surface, buffer, options));
        state.PauseTiming();
        buffer.Backspace();
        state.ResumeTiming();
    }
    state.counters["chars"] = buffer.Count();
}
BENCHMARK(BM_TypeCharacter)->Arg(5000)->Unit(benchmark::kMillisecond);

// Opening with nothing measured before: the fonts and the widths of the
// characters are new to the surface.
void BM_LoadLabel(benchmark::State &state)
{
    const QString text = MakeLabelText(int(state.range(0)));
    for (auto _ : state) {
        TextMetricsCache cache;
        QtTextSurface measure(&cache);
        LabelTextBuffer buffer(measure);
        buffer.SetMaxWidth(kAreaWidth - 5);
        buffer.Load(text);
        benchmark::DoNotOptimize(buffer.Lines().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLabel)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return qobbench::RunWithApplication<QGuiApplication>(argc, argv);
}
