// Writes the two large pages that bench/web_pages.sh exports and loads in a
// browser: rects.qob (n rectangles with a frame, each its own fill colour)
// and labels.qob (n labels of one text run each), laid out on a grid.
//   bench_web_pages OUTDIR [N]
#include "model/LabelTextFormat.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecRect.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

using namespace qob;

namespace {

clsObjInfo &Add(clsPage &page, qint32 type, const QString &id, int left, int top, int width, int height)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = id;
    o->lLeft = left;
    o->lTop = top;
    o->lRight = left + width;
    o->lBottom = top + height;
    page.CollObjects.push_back(std::move(o));
    return *page.CollObjects.back();
}

void Describe(clsPage &page, const QString &title, const QString &description)
{
    page.sPageTitle = title;
    page.sPageDescription = description;
    page.lPageBackColor = 0xFFFFFF;
    page.lPageForeColor = 0x000000;
}

// 100 columns of 20 x 14 pixel cells; rectangles of 18 x 12 with a frame of
// one pixel.
std::unique_ptr<clsPage> Rectangles(int n)
{
    auto pageOwner = std::make_unique<clsPage>();
    clsPage &page = *pageOwner;
    Describe(page, QStringLiteral("Rectangles"), QStringLiteral("A page of %1 framed rectangles.").arg(n));
    for (int i = 0; i < n; ++i) {
        clsObjInfo &o = Add(page, kTypeRect, QStringLiteral("Rect%1").arg(i + 1), (i % 100) * 20, (i / 100) * 14, 18, 12);
        o.Rect()->iBorderWidth = 1;
        o.Rect()->lBorderColor = 0x404040;
        o.Rect()->lBackColor = qint32((i * 2654435761u) & 0xFFFFFF);
    }
    return pageOwner;
}

// 20 columns of 100 x 20 pixel cells; each label one run of Verdana 10 in
// one of eight dark colours, every third one bold.
std::unique_ptr<clsPage> Labels(int n)
{
    auto pageOwner = std::make_unique<clsPage>();
    clsPage &page = *pageOwner;
    Describe(page, QStringLiteral("Labels"), QStringLiteral("A page of %1 labels of one line each.").arg(n));
    static const qint32 colours[] = {0x000000, 0x202020, 0x400000, 0x004000, 0x000040, 0x303000, 0x300030, 0x003030};
    for (int i = 0; i < n; ++i) {
        clsObjInfo &o = Add(page, kTypeLabel, QStringLiteral("Label%1").arg(i + 1), (i % 20) * 100, (i / 20) * 20, 96, 18);
        TextFormat f;
        f.iSize = 10;
        f.lColor = colours[i % 8];
        f.bBold = i % 3 == 0;
        FormattedTextWriter w;
        const QString text = QStringLiteral("Label %1").arg(i + 1);
        w.Append(f, text);
        o.Label()->sFormattedText = w.Text();
        o.Label()->sText = text;
        o.Label()->iExportType = 1;
    }
    return pageOwner;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: bench_web_pages OUTDIR [N]\n";
        return 2;
    }
    bool ok = true;
    const int n = args.size() == 3 ? args.at(2).toInt(&ok) : 10000;
    if (!ok || n < 1 || n > 1000000) {
        QTextStream(stderr) << "N must be a whole number from 1 to 1000000\n";
        return 2;
    }
    const QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "Cannot create " << args.at(1) << '\n';
        return 1;
    }
    SilentInteraction ui;
    for (const QString name : {QStringLiteral("rects.qob"), QStringLiteral("labels.qob")}) {
        const auto page = name.startsWith(u'r') ? Rectangles(n) : Labels(n);
        const QString error = SaveProjectFile(dir.filePath(name), *page, false, ui);
        if (!error.isEmpty()) {
            QTextStream(stderr) << dir.filePath(name) << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
