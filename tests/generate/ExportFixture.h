/*
 * Pages are built in code by adding objects of a given type and box, pictures filled with one
 * colour, and imported page files that share an inner page. `ExportFixture` maps `ExportOptions`
 * onto a `clsExport`, with file names placed inside its own temporary folder, and exports with a
 * fixed text-measuring surface. The written files are then read back as ANSI text, trimmed to the
 * body with `BodyOf`, and checked against a golden file with `CompareGolden`.
 */
#pragma once
// Pages built in code and exported into a temporary folder.
#include "TestSupport.h"
#include "generate/FixedTextSurface.h"
#include "generate/modExport.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "services/Codec.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

namespace qobtest {

// Width and height become the right and bottom edges: left 10, width 100 gives `lRight` 110. The
// returned reference is to the object the page now owns; being heap-held, it stays put when more
// objects are added.
inline qob::clsObjInfo &AddObject(qob::clsPage &page, qint32 type, const QString &id, int left, int top, int width,
                                  int height)
{
    auto o = std::make_unique<qob::clsObjInfo>();
    o->CreateType(type);
    o->sId = id;
    o->lLeft = left;
    o->lTop = top;
    o->lRight = left + width;
    o->lBottom = top + height;
    page.CollObjects.push_back(std::move(o));
    return *page.CollObjects.back();
}

// A picture object holding a plain image of its own size.
inline qob::clsObjInfo &AddPicture(qob::clsPage &page, const QString &id, int left, int top, int width, int height,
                                   QRgb color = qRgb(200, 30, 30))
{
    qob::clsObjInfo &o = AddObject(page, qob::kTypePicture, id, left, top, width, height);
    // The image has the object's own size, and `lWidth`/`lHeight` are set to match it.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    qob::clsSpecPicture *p = o.Picture();
    p->setHDC(std::make_unique<qob::Surface>(image));
    p->lWidth = width;
    p->lHeight = height;
    return o;
}

// An imported page file object holding `inner`.
inline qob::clsObjInfo &AddImport(qob::clsPage &page, const QString &id, int left, int top,
                                  std::shared_ptr<qob::clsPage> inner, int minX = 0, int minY = 0)
{
    // The import's own box is always 10 by 10. `inner` is a shared page, so one inner page can
    // back several imports.
    qob::clsObjInfo &o = AddObject(page, qob::kTypeQOBFile, id, left, top, 10, 10);
    o.QOBFile()->oPage = std::move(inner);
    o.QOBFile()->lMinX = minX;
    o.QOBFile()->lMinY = minY;
    return o;
}

inline QString ReadAnsi(const QString &path)
{
    QFile f(path);
    // A missing file yields a "<missing path>" text instead of failing, so a comparison shows
    // which file was absent.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return qob::FromAnsi(f.readAll());
}

// An empty `otherDir` or `includedFile` means none; other names are resolved inside the fixture's
// temporary folder.
struct ExportOptions {
    QString otherDir;
    QString includedFile;
    bool dynamic = false;
    bool regenerate = false;
    bool mainPage = true;
    bool css = false;
    int pageType = 0;
    bool sorting = false;
    bool js = false;
    bool modern = false;
    QString language;
};

class ExportFixture {
public:
    // Members are built in declaration order, so `ui` and `surface` exist before `env` is built
    // from them.
    ExportFixture() : env(ui) { env.measureSurface = &surface; }

    // Exports into the temporary folder; returns the error text.
    QString Export(qob::clsPage &page, const QString &name, const ExportOptions &o = {})
    {
        qob::clsExport options;
        options.sExportedFile = Path(name);
        // Empty option names stay empty rather than becoming the folder path itself.
        options.sExportedOtherFilesDir = o.otherDir.isEmpty() ? QString() : Path(o.otherDir);
        options.sExportedIncludeFile = o.includedFile.isEmpty() ? QString() : Path(o.includedFile);
        options.bDyn = o.dynamic;
        options.bDynAllDep = o.regenerate;
        options.bDynMainPage = o.mainPage;
        options.bCSSFile = o.css;
        options.iPageType = o.pageType;
        options.bSorting = o.sorting;
        options.bJSFile = o.js;
        options.iPageFormat = o.modern ? qob::clsExport::kFormatModern : qob::clsExport::kFormatClassic;
        options.sLanguage = o.language;
        // Returns `ExportPage`'s error text, empty on success.
        return qob::ExportPage(page, options, env);
    }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString Read(const QString &name) const { return ReadAnsi(Path(name)); }

    QTemporaryDir dir;
    RecordingInteraction ui;
    qob::FixedTextSurface surface;
    qob::ExportEnvironment env;
};

// The body of an exported static page: the lines between the placeholder
// line and "</body>".
inline QString BodyOf(const QString &html)
{
    // Expects CRLF line ends: the body starts after the line holding "<body " and after the
    // placeholder line that follows it, and ends just before "</body>".
    const qsizetype start = html.indexOf(QStringLiteral("<body "));
    const qsizetype afterTag = html.indexOf(QStringLiteral("\r\n"), start) + 2;
    const qsizetype afterPlaceholder = html.indexOf(QStringLiteral("\r\n"), afterTag) + 2;
    const qsizetype end = html.indexOf(QStringLiteral("</body>"));
    return html.mid(afterPlaceholder, end - afterPlaceholder);
}

// Compares with a golden file under tests/data/generate.
inline QString CompareGolden(const QString &actual, const QString &name)
{
    const QString path = DataPath(QStringLiteral("generate/") + name);
    const QString expected = ReadAnsi(path);
    if (actual == expected)
        return QString();
    // On a mismatch the actual text is written, in ANSI, to the system temporary folder as the
    // golden name plus ".actual". The returned message names both files; an empty return means a
    // match.
    const QString out = QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".actual");
    QFile f(out);
    if (f.open(QIODevice::WriteOnly))
        f.write(qob::ToAnsi(actual));
    return QStringLiteral("differs from %1 (actual saved as %2)").arg(path, out);
}

} // namespace qobtest
