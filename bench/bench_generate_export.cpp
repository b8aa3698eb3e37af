// The export of a large page: n objects of every type (a tenth of them labels
// with several formats, many events naming other objects, roll-over
// pictures, imported pages). Exporting twice as many objects must take about
// twice as long; an unchanged page exported again writes no file and is
// faster than the first export. Each export runs in the classic and in the
// modern page format.
#include "BenchMain.h"
#include "generate/modExport.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qob;

namespace {

// E ends each entry of an events string and F separates the fields inside an entry, as Events and
// LabelText build them.
const QChar E{5};
const QChar F{6};

// Scatters objects by their index: left is i*37 mod 1000, top is i*13 mod 5000, width runs from 40
// to 99, height from 20 to 49, and shadow width from 0 to 2. For example, i = 30 gives left 110,
// top 390, right 180, bottom 410 and shadow 0.
clsObjInfo &Add(clsPage &page, qint32 type, const QString &id, int i)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = id;
    o->lLeft = (i * 37) % 1000;
    o->lTop = (i * 13) % 5000;
    o->lRight = o->lLeft + 40 + i % 60;
    o->lBottom = o->lTop + 20 + i % 30;
    o->oShadow.iShadowWidth = qint16(i % 3);
    page.CollObjects.push_back(std::move(o));
    return *page.CollObjects.back();
}

// Builds three entries. Two name object a and one names object b, and the Move entry carries two
// more fields, 10 and 20. The multipliers spread the targets across the page; for i = 3 and n =
// 10000, a is o3757 and b is o4187.
QString Events(int i, int n)
{
    // Entries naming objects all over the page.
    const QString a = QStringLiteral("o%1").arg((i * 7919) % n);
    const QString b = QStringLiteral("o%1").arg((i * 104729) % n);
    return QStringLiteral("onClick") + F + QStringLiteral("Show") + F + a + E + QStringLiteral("onClick") + F +
           QStringLiteral("Hide") + F + b + E + QStringLiteral("onMouseOver") + F + QStringLiteral("Move") + F + a + F +
           QStringLiteral("10") + F + QStringLiteral("20") + E;
}

// Builds four runs that share one format. The third run therefore stays bold and coloured and adds
// a link and an event on object i/2. The format is reset before the fourth run, which is italic
// only for odd i. Size runs from 8 to 12.
QString LabelText(int i)
{
    FormattedTextWriter w;
    TextFormat f;
    f.iSize = 8 + i % 5;
    w.Append(f, u"Some label text that wraps ");
    f.bBold = true;
    f.lColor = (i % 7) * 0x102030;
    w.Append(f, u"in bold and colour ");
    f.sHref = QStringLiteral("page%1.htm").arg(i % 50);
    f.sEvents = QStringLiteral("onClick") + F + QStringLiteral("Show") + F + QStringLiteral("o%1").arg(i / 2) + E;
    w.Append(f, u"with a link");
    f = TextFormat();
    f.bItalic = i % 2;
    w.Append(f, u"\r\nand a second line.");
    return w.Text();
}

// Without pictures the picture slots hold text inputs instead.
std::unique_ptr<clsPage> MakePage(int n, bool pictures = true)
{
    // Picks the type by i % 10. Slot 0 gives a label, 1–2 rectangles, 3–4 pictures or text inputs,
    // 5 a text input, 6 a button and 7–8 HTML. Slot 9 gives an imported page when i % 100 == 9 and
    // an HTML rule otherwise.
    auto page = std::make_unique<clsPage>();
    page->sEvents = Events(1, n);
    // Refilled before each picture with red i % 256, green (i/256) % 256 and blue 99, so
    // neighbouring pictures differ.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("o%1").arg(i);
        switch (i % 10) {
        case 0: {
            clsObjInfo &o = Add(*page, kTypeLabel, id, i);
            o.Label()->sFormattedText = LabelText(i);
            // Alternates every ten objects: labels at i = 0, 20, 40… get 0, and those at i = 10,
            // 30… get 1.
            o.Label()->iExportType = (i / 10) % 2;
            // Built from the formatted text and the shadow width that Add set.
            o.Label()->sShadowedText = BuildShadowedText(o.Label()->sFormattedText, o.oShadow);
            break;
        }
        case 1:
        case 2: {
            clsObjInfo &o = Add(*page, kTypeRect, id, i);
            o.Rect()->iBorderWidth = qint16(i % 3);
            o.Rect()->bTransparent = i % 4 == 0;
            break;
        }
        case 3:
        case 4: {
            if (!pictures) {
                Add(*page, kTypeText, id, i).Text()->sEvents = Events(i, n);
                break;
            }
            clsObjInfo &o = Add(*page, kTypePicture, id, i);
            image.fill(QColor::fromRgb(i % 256, (i / 256) % 256, 99));
            o.Picture()->setHDC(std::make_unique<Surface>(image));
            o.Picture()->lWidth = o.Picture()->lHeight = 16;
            o.Picture()->sEvents = Events(i, n);
            // Names objects 10 and 20 ahead, wrapping modulo n. When n is a multiple of ten, as in
            // Sizes, those objects share this residue and so are pictures as well.
            o.Picture()->sRollOverImage = QStringLiteral("o%1").arg((i + 10) % n);
            o.Picture()->sRollClickImage = QStringLiteral("o%1").arg((i + 20) % n);
            o.Picture()->sAltText = QStringLiteral("Picture %1").arg(i);
            break;
        }
        case 5: {
            clsObjInfo &o = Add(*page, kTypeText, id, i);
            o.Text()->sText = QStringLiteral("value %1").arg(i);
            o.Text()->sEvents = Events(i, n);
            break;
        }
        case 6: {
            clsObjInfo &o = Add(*page, kTypeButton, id, i);
            o.Button()->sText = QStringLiteral("Button %1").arg(i);
            o.Button()->sEvents = Events(i, n);
            break;
        }
        case 7:
        case 8: {
            clsObjInfo &o = Add(*page, kTypeHTML, id, i);
            o.HTML()->sText = QStringLiteral("<p>Block %1 with <b>markup</b></p>").arg(i);
            break;
        }
        default: {
            if (i % 100 == 9) {
                // Each imported page holds rectangles r0–r4 laid out by Add with k as the index.
                // Only the prefix "i<i>" differs between imported pages.
                auto inner = std::make_shared<clsPage>();
                inner->sPrefix = QStringLiteral("i%1").arg(i);
                for (int k = 0; k < 5; ++k) {
                    clsObjInfo &r = Add(*inner, kTypeRect, QStringLiteral("r%1").arg(k), k);
                    r.Rect()->iBorderWidth = 1;
                }
                clsObjInfo &o = Add(*page, kTypeQOBFile, id, i);
                o.QOBFile()->oPage = std::move(inner);
            } else {
                Add(*page, kTypeHTML, id, i).HTML()->sText = QStringLiteral("<hr>");
            }
            break;
        }
        }
    }
    return page;
}

// Member order matters here. tempFolder is built from temp's path and env from ui, so temp and ui
// must be declared first. The constructor creates the folder and hands it to env.
struct Run {
    QTemporaryDir temp;
    TempFolder tempFolder{temp.path()};
    SilentInteraction ui;
    ExportEnvironment env{ui};
    Run()
    {
        tempFolder.CreateTempFolder();
        env.temp = &tempFolder;
    }
    // Writes index.htm plus a files subfolder under folder, with sorting off, in the chosen
    // format. Any error aborts the whole run through qFatal.
    void Export(clsPage &page, const QString &folder, qint32 format)
    {
        clsExport options;
        options.iPageFormat = format;
        options.sExportedFile = folder + QStringLiteral("/index.htm");
        options.sExportedOtherFilesDir = folder + QStringLiteral("/files");
        options.bSorting = false;
        const QString error = ExportPage(page, options, env);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
};

// First export into an empty folder: every file is written. Second
// argument 0: a page without pictures (the generator's own files only).
void ExportFirst(benchmark::State &state, qint32 format)
{
    // Built once. The second argument chooses between pictures and text inputs in slots 3–4.
    const auto page = MakePage(int(state.range(0)), state.range(1) != 0);
    Run run;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder name each iteration (out0, out1…). It is removed untimed afterwards, so
        // every timed export writes into an empty folder.
        const QString folder = run.temp.path() + QStringLiteral("/out%1").arg(k++);
        state.ResumeTiming();
        run.Export(*page, folder, format);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The same page exported again into the same folder: nothing is rewritten.
void ExportUnchanged(benchmark::State &state, qint32 format)
{
    // The first export is made untimed, so each timed export finds every file already in place.
    const auto page = MakePage(int(state.range(0)), state.range(1) != 0);
    Run run;
    const QString folder = run.temp.path() + QStringLiteral("/out");
    run.Export(*page, folder, format);
    for (auto _ : state)
        run.Export(*page, folder, format);
    state.SetComplexityN(state.range(0));
}

void BM_ExportFirst(benchmark::State &state)
{
    ExportFirst(state, clsExport::kFormatClassic);
}
void BM_ExportFirstModern(benchmark::State &state)
{
    ExportFirst(state, clsExport::kFormatModern);
}
void BM_ExportUnchanged(benchmark::State &state)
{
    ExportUnchanged(state, clsExport::kFormatClassic);
}
void BM_ExportUnchangedModern(benchmark::State &state)
{
    ExportUnchanged(state, clsExport::kFormatModern);
}

// Registers four cases, 10,000 and 20,000 objects, each with pictures (1) and without (0), at
// three fixed iterations.
void Sizes(benchmark::internal::Benchmark *b)
{
    b->Args({10000, 1})->Args({20000, 1})->Args({10000, 0})->Args({20000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_ExportFirst)->Apply(Sizes);
BENCHMARK(BM_ExportFirstModern)->Apply(Sizes);
BENCHMARK(BM_ExportUnchanged)->Apply(Sizes);
BENCHMARK(BM_ExportUnchangedModern)->Apply(Sizes);

} // namespace

// Runs offscreen unless the environment chooses a platform.
int main(int argc, char **argv)
{
    return qobbench::RunWithApplication<QGuiApplication>(argc, argv);
}
