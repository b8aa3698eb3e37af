// libFuzzer target: the project file reader on arbitrary bytes. The input is
// written to a file and read as the editor opens a document; imported page
// files named inside it are looked up as usual. Any crash, sanitizer report,
// hang or oversized allocation is a failure.
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Harness {
    QTemporaryDir dir{qEnvironmentVariable("QOB_FUZZ_WORKDIR", QDir::tempPath()) + QStringLiteral("/qobfuzz-XXXXXX")};
    std::unique_ptr<qob::TempFolder> temp;
    QString input;

    Harness()
    {
        temp = std::make_unique<qob::TempFolder>(dir.filePath(QStringLiteral("pictures")));
        temp->CreateTempFolder();
        input = dir.filePath(QStringLiteral("input.qob"));
    }
};

Harness &Get()
{
    static Harness h;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Harness &h = Get();
    {
        QFile f(h.input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qob::SilentInteraction ui;
    qob::ProjectReadState state(ui, *h.temp);
    // Decoding the embedded images is left out: this target covers the layout.
    state.decodeImages = false;
    qob::clsPage page;
    QString error;
    qob::LoadProjectFile(h.input, error, page, true, state);
    h.temp->DeleteTempFiles();
    return 0;
}
