/*
 * Implements dump, save and check, each through WithDocument. WithDocument reads the project file
 * into a page and a read state inside a temporary folder made for this run, then hands both to the
 * command's callback. The callback's return value becomes the exit code; a failed read prints on
 * stderr and gives 1.
 */
#include "cli/cmd_project.h"

#include "cli/CliInteraction.h"
#include "cli/DumpJson.h"
#include "generate/PublishCheck.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "project/ProjectWriter.h"
#include "services/TempFolder.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace qob {
namespace {

int Fail(const QString &text)
{
    QTextStream(stderr) << text << '\n';
    return 1;
}

// Reads `path` as the editor opens a document, then runs `then` on the page.
// Pictures read from the file go to a folder of this run only, never to the
// editor's temporary folder, and are gone when the command ends.
int WithDocument(const QString &path, const std::function<int(const clsPage &, const ProjectReadState &)> &then)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return Fail(QStringLiteral("Cannot create a temporary folder: ") + dir.errorString());
    TempFolder temp(dir.path());
    if (!temp.CreateTempFolder())
        return Fail(QStringLiteral("Cannot use the temporary folder ") + dir.path());

    CliInteraction ui;
    // The read state carries the interaction and the temporary folder into the read. Afterwards it
    // gives the document's version and the unloaded imports that dump prints, and the ui that save
    // uses.
    ProjectReadState state(ui, temp);
    clsPage page;
    const QString error = OpenProjectDocument(path, page, state);
    if (!error.isEmpty())
        return Fail(error);
    // The callback runs while dir still exists, so pictures read into it can still be reached.
    // They are removed when WithDocument returns.
    return then(page, state);
}

} // namespace

int RunDumpCommand(const QString &path)
{
    return WithDocument(path, [](const clsPage &page, const ProjectReadState &state) {
        const QJsonObject json = DocumentToJson(state.documentVersion(), page, state.unloadedImports);
        const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        // A failed flush, such as a closed pipe, gives 1 even though the JSON was built.
        return std::fflush(stdout) == 0 ? 0 : 1;
    });
}

int RunSaveCommand(const QString &in, const QString &out)
{
    return WithDocument(in, [&out](const clsPage &page, const ProjectReadState &state) {
        const QString error = SaveProjectFile(out, page, false, state.ui());
        return error.isEmpty() ? 0 : Fail(error);
    });
}

int RunCheckCommand(const QString &path)
{
    return WithDocument(path, [](const clsPage &page, const ProjectReadState &) {
        const std::vector<PublishFinding> findings = CheckBeforePublishing(page);
        QTextStream out(stdout);
        for (const PublishFinding &finding : findings)
            out << QString(finding.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        out.flush();
        // Any finding makes the exit code 1, and so does a failed flush.
        return findings.empty() && std::fflush(stdout) == 0 ? 0 : 1;
    });
}

} // namespace qob
