// Save then load of a project with 200 embedded pictures of 1 MB each,
// against moving the same bytes with plain file copies in the same run:
//   BM_SaveThenLoad   SaveProjectFile, then a read that copies every image
//                     out to its own temporary picture file (no decoding)
//   BM_PlainCopy      the 200 picture files copied into one file, then that
//                     file copied back out into 200 files, plain reads and
//                     writes of 1 MB blocks
//   BM_PlainCopyOnce  one QFile::copy of the saved project file
// Compare BM_SaveThenLoad with BM_PlainCopy (the same bytes read and written).
#include "BenchPictures.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qob;

namespace {

constexpr int kPictures = 200;
constexpr qint64 kPictureBytes = 1024 * 1024;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TempFolder> pictures;
    std::unique_ptr<TempFolder> readBack;
    clsPage page;
    QStringList files;

    Fixture()
    {
        pictures = std::make_unique<TempFolder>(dir.filePath(QStringLiteral("pictures")));
        readBack = std::make_unique<TempFolder>(dir.filePath(QStringLiteral("read")));
        pictures->CreateTempFolder();
        readBack->CreateTempFolder();
        files = qobbench::AddRandomPictures(page, *pictures, kPictures, kPictureBytes);
    }
    QString Path(const QString &n) const { return dir.filePath(n); }
};

Fixture &Get()
{
    static Fixture f;
    return f;
}

void BM_SaveThenLoad(benchmark::State &state)
{
    Fixture &f = Get();
    SilentInteraction ui;
    const QString path = f.Path(QStringLiteral("project.qob"));
    for (auto _ : state) {
        if (!SaveProjectFile(path, f.page, false, ui).isEmpty()) {
            state.SkipWithError("save failed");
            break;
        }
        clsPage back;
        ProjectReadState read(ui, *f.readBack);
        read.decodeImages = false;
        QString error;
        if (!LoadProjectFile(path, error, back, true, read) || back.CollObjects.size() != size_t(kPictures)) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        f.readBack->DeleteTempFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes * 2);
}

void BM_PlainCopy(benchmark::State &state)
{
    Fixture &f = Get();
    const QString joined = f.Path(QStringLiteral("joined.bin"));
    QByteArray buffer(kPictureBytes, Qt::Uninitialized);
    for (auto _ : state) {
        {
            QFile out(joined);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            for (const QString &name : f.files) {
                QFile in(name);
                in.open(QIODevice::ReadOnly);
                qint64 n;
                while ((n = in.read(buffer.data(), buffer.size())) > 0)
                    out.write(buffer.constData(), n);
            }
        }
        QFile in(joined);
        in.open(QIODevice::ReadOnly);
        for (int i = 0; i < kPictures; ++i) {
            QFile out(f.Path(QStringLiteral("copy%1.bin").arg(i)));
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            const qint64 n = in.read(buffer.data(), buffer.size());
            out.write(buffer.constData(), n);
        }
    }
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes * 2);
}

void BM_PlainCopyOnce(benchmark::State &state)
{
    Fixture &f = Get();
    SilentInteraction ui;
    const QString path = f.Path(QStringLiteral("project.qob"));
    SaveProjectFile(path, f.page, false, ui);
    const QString copy = f.Path(QStringLiteral("copy.qob"));
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_SaveThenLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainCopyOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
