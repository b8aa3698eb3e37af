// The properties panel on a page of 20,000 objects.
//
// LoadPropUnchanged: LoadProp for one selected object, the page's objects as
// the chooser lists them (what every full redraw does while the panel is
// shown). Target: under 5 ms.
// LoadPropChanged: the same after one object was renamed, so the chooser's
// list is built again. Target: under 30 ms.
// ChooserSelect: choosing another object in the chooser: the panel filled
// for it, the selection set, the editor scrolled to it and its objects
// repainted. Target: under 5 ms.
// ChooserSelectPanelOnly: the same with a canvas that has no work area to
// draw, to show the panel's own part.
// RedrawPage: the editor's full redraw of the same page (with LoadProp),
// for comparison.
#include "BenchMain.h"
#include "controls/ctlFlatCombo.h"
// Built from the same source against the code before the page document
// owned its views (docs/PERFORMANCE.md compares the two).
#if __has_include("services/ui/AppContext.h")
#include "services/ui/AppContext.h"
#else
#include "editor/AppContext.h"
#define QOB_BENCH_BEFORE_DOCUMENT_VIEWS 1
#endif
#include "editor/PageCanvas.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "properties/frmProperties.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kObjects = 20000;

struct Panel {
    QTemporaryDir dir;
    std::unique_ptr<qob::AppContext> context;
    std::unique_ptr<qob::frmContainer> frame;
    qob::frmEditor *editor = nullptr;
    qob::frmProperties *panel = nullptr;

    explicit Panel(QSize frameSize = QSize(1600, 1000))
    {
        qob::SettingsStore store(dir.path() + QStringLiteral("/settings.ini"));
        store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
        store.WriteFlag(QStringLiteral("PROPERTIES"), true);
        store.Flush();
        context = std::make_unique<qob::AppContext>(
            std::make_unique<qob::SettingsStore>(dir.path() + QStringLiteral("/settings.ini")),
            std::make_unique<qob::TempFolder>(dir.path() + QStringLiteral("/tmp")), QStringLiteral(QOB_SHARE_DIR),
            std::make_unique<qob::SilentInteraction>());
        context->xdgFolders = {dir.path() + QStringLiteral("/data"), {dir.path() + QStringLiteral("/none")}};
        frame = std::make_unique<qob::frmContainer>(*context);
        frame->Load(QString());
        frame->resize(frameSize);
        frame->show();
        editor = frame->NewEditorWindow();
        panel = frame->Properties();
        qob::clsPage &page = editor->Page();
        const qint32 types[] = {qob::kTypeRect, qob::kTypeLabel, qob::kTypeText, qob::kTypeButton, qob::kTypeHTML};
        for (int i = 0; i < kObjects; ++i) {
            auto o = std::make_unique<qob::clsObjInfo>();
            o->CreateType(types[i % 5]);
            o->sId = QStringLiteral("Object") + QString::number(i + 1);
            o->lLeft = (i * 37) % 30000;
            o->lTop = (i * 53) % 30000;
            o->lRight = o->lLeft + 60;
            o->lBottom = o->lTop + 30;
            if (qob::clsSpecLabel *label = o->Label())
                label->sFormattedText = QStringLiteral("Label ") + QString::number(i);
            page.CollObjects.push_back(std::move(o));
        }
        page.CollObjects[100]->bSelected = true;
        editor->RedrawPage();
        QApplication::processEvents();
    }
    ~Panel()
    {
        frame->close();
        frame.reset();
    }
};

// LoadProp with the window's selection (object 100).
void LoadProp(Panel &p)
{
#ifdef QOB_BENCH_BEFORE_DOCUMENT_VIEWS
    p.panel->LoadProp(*p.editor, 1, 100);
#else
    p.panel->LoadProp();
#endif
}

void BM_LoadPropUnchanged(benchmark::State &state)
{
    Panel p;
    for (auto _ : state)
        LoadProp(p);
    state.counters["entries"] = p.panel->cmbObjects()->ListCount();
}
BENCHMARK(BM_LoadPropUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadPropChanged(benchmark::State &state)
{
    Panel p;
    qob::clsObjInfo &renamed = *p.editor->Page().CollObjects[15000];
    int n = 0;
    for (auto _ : state) {
        renamed.sId = QStringLiteral("Renamed") + QString::number(++n);
        LoadProp(p);
    }
}
BENCHMARK(BM_LoadPropChanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Choose(benchmark::State &state, Panel &p)
{
    int k = 0;
    for (auto _ : state) {
        p.panel->cmbObjects()->SetListIndex(k % 2 ? 101 : 19001);
        ++k;
    }
}

void BM_ChooserSelect(benchmark::State &state)
{
    Panel p;
    Choose(state, p);
}
BENCHMARK(BM_ChooserSelect)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChooserSelectPanelOnly(benchmark::State &state)
{
    Panel p(QSize(300, 200));
    p.editor->SubWindow()->showNormal();
    p.editor->SubWindow()->resize(60, 60);
    QApplication::processEvents();
    Choose(state, p);
}
BENCHMARK(BM_ChooserSelectPanelOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RedrawPage(benchmark::State &state)
{
    Panel p;
    for (auto _ : state)
        p.editor->RedrawPage();
}
BENCHMARK(BM_RedrawPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return qobbench::RunWithApplication<QApplication>(argc, argv);
}
