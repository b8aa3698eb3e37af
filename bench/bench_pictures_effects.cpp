// The effects engine on a large picture: a typical effects list, and each
// effect alone, on a 4000 x 3000 object-sized bitmap. Two plain passes over
// the same bitmap give the yardsticks the effects are compared with in one
// run: a block copy and one read-modify-write pass.
#include "BenchPictures.h"
#include "pictures/modPicEffect.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const QImage &Source()
{
    static const QImage image = qobbench::Photo(4000, 3000);
    return image;
}

void Run(benchmark::State &state, const QString &list)
{
    const QImage &source = Source();
    for (auto _ : state) {
        state.PauseTiming();
        QImage img = source.copy();
        state.ResumeTiming();
        qob::ApplyEffectsList(img, list, 0, 0, img.width(), img.height());
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(source.width()) * source.height());
}

// One block copy of the bitmap into a second bitmap of the same size.
void BM_Memcpy(benchmark::State &state)
{
    const QImage &source = Source();
    QImage target(source.size(), source.format());
    const auto bytes = static_cast<size_t>(source.sizeInBytes());
    // Touch every page of the target first: the copy, not the first use of
    // fresh memory, is what is timed.
    std::memset(target.bits(), 0, bytes);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), bytes);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// One read-modify-write pass: every pixel read, changed and written back in
// place, on a fresh copy like the effects.
void BM_ReadModifyWrite(benchmark::State &state)
{
    const QImage &source = Source();
    for (auto _ : state) {
        state.PauseTiming();
        QImage img = source.copy();
        state.ResumeTiming();
        auto *p = reinterpret_cast<quint32 *>(img.bits());
        const qsizetype n = qsizetype(img.width()) * img.height();
        for (qsizetype i = 0; i < n; ++i)
            p[i] ^= 0x00FFFFFFu;
        benchmark::DoNotOptimize(img.constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(source.width()) * source.height());
}
BENCHMARK(BM_ReadModifyWrite)->Unit(benchmark::kMillisecond);

// What a picture of a product page typically carries.
void BM_TypicalList(benchmark::State &state)
{
    Run(state, QStringLiteral("Blur,Brighten/Darken(20),Contrast(30),Top C.Slide(50)(FFFFFF),"));
}
BENCHMARK(BM_TypicalList)->Unit(benchmark::kMillisecond);

void BM_HeavyList(benchmark::State &state)
{
    Run(state, qobbench::kHeavyEffects);
}
BENCHMARK(BM_HeavyList)->Unit(benchmark::kMillisecond);

void BM_Effect(benchmark::State &state, const char *entry)
{
    Run(state, QString::fromLatin1(entry));
}

#define QOB_EFFECT_BENCH(label, entry) BENCHMARK_CAPTURE(BM_Effect, label, entry)->Unit(benchmark::kMillisecond)
QOB_EFFECT_BENCH(Antialiasing, "Antialiasing");
QOB_EFFECT_BENCH(Soften, "Soften");
QOB_EFFECT_BENCH(Blur, "Blur");
QOB_EFFECT_BENCH(Sharpen, "Sharpen");
QOB_EFFECT_BENCH(SharpenMore, "SharpenMore");
QOB_EFFECT_BENCH(FlipH, "FlipH");
QOB_EFFECT_BENCH(FlipV, "FlipV");
QOB_EFFECT_BENCH(BrightenDarken, "Brighten/Darken(20)");
QOB_EFFECT_BENCH(Contrast, "Contrast(30)");
QOB_EFFECT_BENCH(Grayed, "Grayed");
QOB_EFFECT_BENCH(Negative, "Negative");
QOB_EFFECT_BENCH(NegativeBlue, "Negative Blue");
QOB_EFFECT_BENCH(LeftSlide, "Left C.Slide(50)(FFFFFF)");
QOB_EFFECT_BENCH(RightSlide, "Right C.Slide(50)(FFFFFF)");
QOB_EFFECT_BENCH(TopSlide, "Top C.Slide(50)(FFFFFF)");
QOB_EFFECT_BENCH(BottomSlide, "Bottom C.Slide(50)(FFFFFF)");
QOB_EFFECT_BENCH(Contour, "Contour(C0C0C0)");
QOB_EFFECT_BENCH(Emboss, "Emboss(C0C0C0)");
QOB_EFFECT_BENCH(Relief, "Relief");
QOB_EFFECT_BENCH(Engrave, "Engrave(C0C0C0)");
QOB_EFFECT_BENCH(EdgeEnhance, "Edge Enhance(90)");
QOB_EFFECT_BENCH(Aqua, "Aqua");
QOB_EFFECT_BENCH(Blow, "Blow(20)");
QOB_EFFECT_BENCH(ChangeColor, "Change Color(FFFFFF)(FF)");
QOB_EFFECT_BENCH(Charcoal, "Charcoal");
QOB_EFFECT_BENCH(Diffuse, "Diffuse(50)");
QOB_EFFECT_BENCH(Dilate, "Dilate");
QOB_EFFECT_BENCH(Erode, "Erode(20)");
QOB_EFFECT_BENCH(Noise, "Noise(20)");
QOB_EFFECT_BENCH(Flame, "Flame");
QOB_EFFECT_BENCH(Freeze, "Freeze(20)");
QOB_EFFECT_BENCH(Pixelize2, "Pixelize(2)");
QOB_EFFECT_BENCH(Pixelize100, "Pixelize(100)");
QOB_EFFECT_BENCH(PurpleRain, "PurpleRain");
QOB_EFFECT_BENCH(Spooky, "Spooky");

} // namespace

BENCHMARK_MAIN();
