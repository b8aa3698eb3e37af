// Autosave of a page with 200 embedded pictures of 1 MB each:
//   BM_AutosaveInterfaceWait  what the interface thread waits for: the
//                             snapshot of the page and the start of the
//                             write (Autosaver::WriteNow); the write itself
//                             runs on a worker and is waited for untimed
//   BM_AutosaveWrite          the worker's part: copy and record written to
//                             temporary names, synced and moved into place
//   BM_PlainCopySynced        the 200 picture files copied into one file with
//                             plain 1 MB reads and writes, synced and renamed
//                             into place: the same bytes, made as durable
//   BM_PlainCopy              the same copy without the sync (reference)
//   BM_AutosaveUnchanged      a write asked for a page with nothing new
// Compare BM_AutosaveWrite with BM_PlainCopySynced.
#include "BenchPictures.h"
#include "document/Autosaver.h"
#include "document/PageDocument.h"
#include "document/RecoveryStore.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace qob;

namespace {

constexpr int kPictures = 200;
constexpr qint64 kPictureBytes = 1024 * 1024;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TempFolder> pictures;
    std::unique_ptr<RecoveryStore> store;
    PageDocument doc{QStringLiteral("NewFile1")};
    QStringList files;

    Fixture()
    {
        pictures = std::make_unique<TempFolder>(dir.filePath(QStringLiteral("pictures")));
        pictures->CreateTempFolder();
        store = std::make_unique<RecoveryStore>(dir.filePath(QStringLiteral("recovery")));
        store->Prepare();
        files = qobbench::AddRandomPictures(doc.Page(), *pictures, kPictures, kPictureBytes);
        doc.MarkLoaded();
    }
    QString Path(const QString &n) const { return dir.filePath(n); }
};

Fixture &Get()
{
    static Fixture f;
    return f;
}

void BM_AutosaveInterfaceWait(benchmark::State &state)
{
    Fixture &f = Get();
    Autosaver saver(*f.store);
    saver.SetInterval(std::chrono::milliseconds(0));
    saver.Watch(f.doc, {});
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.Page().CollObjects.front()->lLeft += 1;
        f.doc.MarkChanged();
        state.ResumeTiming();
        if (!saver.WriteNow(f.doc)) {
            state.SkipWithError("nothing written");
            break;
        }
        state.PauseTiming();
        saver.WaitForWrites();
        state.ResumeTiming();
    }
    saver.Unwatch(f.doc);
}

void BM_AutosaveWrite(benchmark::State &state)
{
    Fixture &f = Get();
    const auto snapshot = WritableSnapshot(f.doc.Page());
    const QString id = RecoveryStore::NewId();
    RecoveryRecord record;
    record.sCaption = QStringLiteral("NewFile1*");
    record.dtSaved = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        if (!f.store->Write(id, record, *snapshot).isEmpty()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    f.store->Remove(id);
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes);
}

void PlainCopy(benchmark::State &state, bool sync)
{
    Fixture &f = Get();
    const QString joined = f.Path(QStringLiteral("joined.bin"));
    const QString fresh = joined + QStringLiteral(".new");
    QByteArray buffer(kPictureBytes, Qt::Uninitialized);
    for (auto _ : state) {
        QFile out(fresh);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString &name : f.files) {
            QFile in(name);
            in.open(QIODevice::ReadOnly);
            qint64 n;
            while ((n = in.read(buffer.data(), buffer.size())) > 0)
                out.write(buffer.constData(), n);
        }
        out.flush();
        if (sync)
            ::fdatasync(out.handle());
        out.close();
        std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(joined).constData());
    }
    state.SetBytesProcessed(state.iterations() * kPictures * kPictureBytes);
}

void BM_PlainCopySynced(benchmark::State &state)
{
    PlainCopy(state, true);
}

void BM_PlainCopy(benchmark::State &state)
{
    PlainCopy(state, false);
}

void BM_AutosaveUnchanged(benchmark::State &state)
{
    Fixture &f = Get();
    Autosaver saver(*f.store);
    saver.SetInterval(std::chrono::milliseconds(0));
    saver.Watch(f.doc, {});
    f.doc.MarkChanged();
    saver.WriteNow(f.doc);
    saver.WaitForWrites();
    std::int64_t writes = 0;
    for (auto _ : state)
        writes += saver.WriteNow(f.doc) ? 1 : 0;
    if (writes != 0)
        state.SkipWithError("an unchanged page was written again");
    saver.Unwatch(f.doc);
}

} // namespace

// Each write moves 200 MB to the disk: a few iterations, fixed.
BENCHMARK(BM_AutosaveInterfaceWait)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_AutosaveWrite)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_PlainCopySynced)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_AutosaveUnchanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
