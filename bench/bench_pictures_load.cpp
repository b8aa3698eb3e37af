// Picture loading and the object-sized bitmap: decoding a 1600 x 1200 file
// of each common kind, stretching and tiling it to an object, and writing
// the export's PNG and JPEG files.
#include "BenchPictures.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/FreeImageBinding.h"
#include "pictures/modPicture.h"
#include "services/Interaction.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared fixture: a temporary folder holding one 1600 x 1200 photo written as PNG, JPEG and BMP.
// Members are built in declaration order, so dir and photo exist before the constructor body
// writes the three files.
struct Files {
    QTemporaryDir dir;
    QString png, jpg, bmp;
    QImage photo = qobbench::Photo(1600, 1200);
    Files()
    {
        png = dir.filePath("photo.png");
        jpg = dir.filePath("photo.jpg");
        bmp = dir.filePath("photo.bmp");
        qob::SavePictureAsPNG(photo, png);
        qob::SavePictureAsJPEG(photo, jpg, 1);
        photo.save(bmp, "BMP");
    }
};

// The function-local static builds the files once, on the first call. Each benchmark calls this
// before its timed loop, so writing the files is never timed.
Files &Data()
{
    static Files files;
    return files;
}

// The member pointer picks which of the three paths to load, so one function serves all three
// captures.
void BM_LoadPictureFile(benchmark::State &state, const QString Files::*file)
{
    const QString path = Data().*file;
    for (auto _ : state) {
        // A fresh picture object each pass, so every iteration decodes into an empty object.
        qob::clsObjInfo o;
        o.CreateType(qob::kTypePicture);
        if (!qob::LoadPictureFile(path, o))
            state.SkipWithError("load failed");
        // Keeps the load from being optimised away. After SkipWithError the loop ends at its next
        // check.
        benchmark::DoNotOptimize(o.Picture()->getHDC());
    }
}
// All three captures decode the same pixels, so their times differ only by file kind.
BENCHMARK_CAPTURE(BM_LoadPictureFile, png_1600x1200, &Files::png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPictureFile, jpeg_1600x1200, &Files::jpg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPictureFile, bmp_1600x1200, &Files::bmp)->Unit(benchmark::kMillisecond);

// The object-sized bitmap of a 1600 x 1200 image on an 800 x 600 object
// (stretched) and on a 1920 x 1080 background object (tiled), no effects.
void BM_MakeObjectSmallBitmap(benchmark::State &state)
{
    qob::clsObjInfo o;
    o.CreateType(qob::kTypePicture);
    auto *pic = o.Picture();
    pic->setHDC(std::make_unique<qob::Surface>(Data().photo));
    pic->lWidth = 1600;
    pic->lHeight = 1200;
    // Argument 1 tiles the picture on a 1920 x 1080 object; 0 stretches it to 800 x 600.
    pic->bTile = state.range(0) != 0;
    o.lRight = pic->bTile ? 1920 : 800;
    o.lBottom = pic->bTile ? 1080 : 600;
    qob::SilentInteraction ui;
    for (auto _ : state) {
        // Each pass rebuilds the object-sized bitmap from the same loaded surface.
        qob::MakeObjectSmallBitmap(o, ui);
        benchmark::DoNotOptimize(pic->getHDCSmall());
    }
}
BENCHMARK(BM_MakeObjectSmallBitmap)->Arg(0)->Arg(1)->ArgName("tile")->Unit(benchmark::kMillisecond);

void BM_SavePicture(benchmark::State &state)
{
    // An 800 x 600 crop, the size of the stretched object above. Argument 1 saves it as JPEG and 0
    // as PNG, overwriting the same file each pass.
    const QImage object = Data().photo.copy(0, 0, 800, 600);
    const QString path = Data().dir.filePath(state.range(0) ? "out.jpg" : "out.png");
    for (auto _ : state) {
        const bool ok = state.range(0) ? qob::SavePictureAsJPEG(object, path, 1) : qob::SavePictureAsPNG(object, path);
        if (!ok)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SavePicture)->Arg(0)->Arg(1)->ArgName("jpeg")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
