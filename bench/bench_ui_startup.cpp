// Start-up of the editor.
//
// In process (any platform plugin): from an empty context to the frame shown
// with an empty editor window, and to the frame shown with the welcome page
// open (a first start).
//
// Whole program (needs an X server, e.g. under xvfb-run, and xwininfo):
// from starting qobeditor to its frame mapped on the screen, with an empty
// page named on the command line, and on a first start (welcome page).
// The program is QOB_EDITOR_PROGRAM or <build>/src/qobeditor.
// Built from the same source against the code before the page document
// owned its views (docs/PERFORMANCE.md compares the two).
#if __has_include("services/ui/AppContext.h")
#include "services/ui/AppContext.h"
#else
#include "editor/AppContext.h"
// Defined only on the branch that finds editor/AppContext.h.
#define QOB_BENCH_BEFORE_DOCUMENT_VIEWS 1
#endif
#include "editor/WelcomePage.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "model/clsPage.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QThread>

#include <memory>
#include <unistd.h>

namespace {

// One fresh editor setup per measured start, with settings, temp folder and data folders all
// inside dir. Members are destroyed in reverse order, so frame goes before context and context
// before dir.
struct Run {
    QTemporaryDir dir;
    std::unique_ptr<qob::AppContext> context;
    std::unique_ptr<qob::frmContainer> frame;

    explicit Run(bool firstStart)
    {
        if (!firstStart) {
            // Only a start that is not a first start writes this key with "0". The store is
            // flushed and closed at the end of the block, before the context opens the same
            // settings.ini.
            qob::SettingsStore store(dir.path() + QStringLiteral("/settings.ini"));
            store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
            store.Flush();
        }
        context = std::make_unique<qob::AppContext>(
            std::make_unique<qob::SettingsStore>(dir.path() + QStringLiteral("/settings.ini")),
            std::make_unique<qob::TempFolder>(dir.path() + QStringLiteral("/tmp")), QStringLiteral(QOB_SHARE_DIR),
            std::make_unique<qob::SilentInteraction>());
        context->xdgFolders = {dir.path() + QStringLiteral("/data"), {dir.path() + QStringLiteral("/none")}};
    }
    ~Run()
    {
        // The frame is closed and freed while the context it was built from still exists.
        if (frame)
            frame->close();
        frame.reset();
    }

    void Start(bool newWindow)
    {
        frame = std::make_unique<qob::frmContainer>(*context);
        frame->Load(QString());
        // An editor window is added only for newWindow. On a first start, the one window counted
        // later is one the frame opened itself.
        if (newWindow)
            frame->NewEditorWindow();
        frame->resize(1024, 700);
        frame->show();
        (void)QTest::qWaitForWindowExposed(frame.get(), 5000);
        QCoreApplication::processEvents();
    }
};

void BM_FrameWithEmptyEditor(benchmark::State &state)
{
    for (auto _ : state) {
        // Building and destroying Run fall outside the timed part. Each of the seven one-iteration
        // repetitions times only Start on a fresh context and frame.
        state.PauseTiming();
        auto run = std::make_unique<Run>(false);
        state.ResumeTiming();
        run->Start(true);
        state.PauseTiming();
        // Checked with timing paused. A count other than 1 marks the benchmark with an error, but
        // the loop still ends normally.
        if (run->frame->CountEditorWindows() != 1)
            state.SkipWithError("no editor window");
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithEmptyEditor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_FrameWithWelcomePage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>(true);
        state.ResumeTiming();
        run->Start(false);
        state.PauseTiming();
        if (run->frame->CountEditorWindows() != 1)
            state.SkipWithError("welcome page not opened");
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithWelcomePage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// ---- whole program ----------------------------------------------------------

QString EditorProgram()
{
    // QOB_EDITOR_PROGRAM wins when it is set and not empty. Otherwise a benchmark at /b/bench/x
    // gives /b/src/qobeditor.
    const QString fromEnv = qEnvironmentVariable("QOB_EDITOR_PROGRAM");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../src")).absoluteFilePath(QStringLiteral("qobeditor"));
}

QByteArray RunXwininfo(const QProcessEnvironment &env, const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral("xwininfo"), arguments);
    // A probe that fails to start or runs past 2000 ms yields an empty array, which callers read
    // as no window.
    return probe.waitForFinished(2000) ? probe.readAllStandardOutput() : QByteArray();
}

// The frame's title begins with "QOB Editor" (a maximised page adds its name).
bool FrameMapped(const QProcessEnvironment &env)
{
    // xwininfo -root -tree prints one line per window, with the id first and the quoted name
    // after.
    const QList<QByteArray> lines = RunXwininfo(env, {QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.contains(" \"QOB Editor"))
            continue;
        const QString id = QString::fromLatin1(trimmed.left(trimmed.indexOf(' ')));
        // A second probe per matching window reports its map state. Only a viewable one counts, so
        // a window created but not yet mapped is passed over.
        if (RunXwininfo(env, {QStringLiteral("-id"), id}).contains("IsViewable"))
            return true;
    }
    return false;
}

// Starts the program and returns the seconds until its frame is mapped.
double TimeProgramStart(bool firstStart, benchmark::State &state)
{
    QTemporaryDir dir;
    for (const char *folder : {"tmp", "config", "data"})
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    // The child's temp, settings and data folders all point into this directory, so each start
    // sees none of the user's stored settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.path() + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.path() + QStringLiteral("/none"));
    QStringList arguments;
    if (!firstStart) {
        // Written under the new XDG_CONFIG_HOME. A saved empty page is also named on the command
        // line.
        qob::SettingsStore store(dir.path() + QStringLiteral("/config/QOB Editor/QOB Editor.ini"));
        store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
        store.Flush();
        const QString empty = dir.path() + QStringLiteral("/empty.qob");
        qob::clsPage page;
        qob::SilentInteraction ui;
        qob::SaveProjectFile(empty, page, false, ui);
        arguments << empty;
    }
    QProcess editor;
    editor.setProcessEnvironment(env);
    QElapsedTimer timer;
    // The clock starts before the launch, so process start-up is part of the time.
    timer.start();
    editor.start(EditorProgram(), arguments);
    double seconds = -1;
    // Polls without a pause, spawning xwininfo each time, for up to 10 s. It stops early if the
    // program has ended, which leaves seconds at -1.
    while (timer.elapsed() < 10000) {
        if (FrameMapped(env)) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
        if (editor.state() == QProcess::NotRunning)
            break;
    }
    // The program is ended whatever the outcome, with up to 5 s to exit, before the directory is
    // removed.
    editor.terminate();
    editor.waitForFinished(5000);
    if (seconds < 0)
        state.SkipWithError("the frame never showed (no X server or no xwininfo?)");
    return seconds;
}

void BM_ProgramStartEmptyPage(benchmark::State &state)
{
    // With UseManualTime the reported time is the value passed to SetIterationTime, not the loop's
    // own clock.
    for (auto _ : state)
        state.SetIterationTime(TimeProgramStart(false, state));
}
BENCHMARK(BM_ProgramStartEmptyPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

void BM_ProgramStartWelcomePage(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(TimeProgramStart(true, state));
}
BENCHMARK(BM_ProgramStartWelcomePage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char **argv)
{
    // QApplication removes Qt's own arguments from argc and argv before the benchmark library
    // checks the rest. The in-process benchmarks also need it to build widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument that neither Qt nor the benchmark library knows ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
