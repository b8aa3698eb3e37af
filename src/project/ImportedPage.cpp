/*
 * Reads the project file an imported-page object refers to into a page of its own, and fits the
 * object to that page's contents. LoadImportedPage tries the relative path first, then the
 * absolute one, and reads the file with LoadProjectFile. MeasureImportedPage then sizes the object
 * to the union of the page objects' rectangles. RepositionImportedPage moves the object to that
 * union's top-left corner and keeps its size.
 */
#include "project/ImportedPage.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"
#include "project/ProjectMessages.h"
#include "project/ProjectPaths.h"
#include "project/ProjectReader.h"
#include "project/ProjectVersions.h"
#include "services/Interaction.h"
#include "services/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace qob {

bool LoadImportedPage(clsObjInfo &object, const QString &projectPath, bool topLevel, ProjectReadState &state,
                      QString *why)
{
    clsSpecQOBFile *spec = object.QOBFile();
    if (!spec)
        return false;
    // With no spec or no path at all the result is false and nothing is reported.
    if (spec->sAbsolutePath.isEmpty() && spec->sRelativePath.isEmpty())
        return false;
    const QString relative = ImportedPageCandidate(spec->sRelativePath, projectPath);
    const QString absolute = PortablePath(spec->sAbsolutePath);
    // The relative candidate wins whenever it exists as a project file.
    const QString candidate = ProjectFileExists(relative) ? relative : absolute;
    // When neither path is readable, only the first path where something exists is reported. If
    // nothing exists at either path, the result is false with no message.
    if (!ProjectFileExists(candidate)) {
        // Something stands there, but it is no file to read.
        for (const QString &path : {relative, absolute}) {
            if (path.isEmpty() || !QFileInfo::exists(path))
                continue;
            if (why)
                *why = MsgNotAFile(path);
            else
                state.ui().ShowError(MsgNotAFile(path));
            break;
        }
        return false;
    }

    // These flags are cleared before the read, so they stay cleared even when the read fails.
    object.bResizeX = false;
    object.bResizeY = false;
    object.bMove = false;

    // Any earlier page is replaced here, before the read succeeds.
    spec->oPage = std::make_shared<clsPage>();
    QString error;
    if (!LoadProjectFile(candidate, error, *spec->oPage, topLevel, state)) {
        state.ui().ShowError(error);
        return false;
    }
    // The path that was read is stored as the absolute path, even when it came from the relative
    // candidate.
    spec->sAbsolutePath = candidate;
    MeasureImportedPage(object);
    return true;
}

bool LoadImportedPage(clsObjInfo &object, const QString &projectPath, Interaction &ui, TempFolder &temp)
{
    ProjectReadState state(ui, temp);
    return LoadImportedPage(object, projectPath, true, state);
}

namespace {
struct Box {
    // These defaults (a 10 x 10 box at the origin) are used for a missing or empty page.
    qint32 left = 0, top = 0, right = 10, bottom = 10;
};

Box Bounds(const clsPage *page)
{
    Box b;
    if (!page || page->CollObjects.empty())
        return b;
    const clsObjInfo &first = *page->CollObjects.front();
    b = {first.lLeft, first.lTop, first.lRight, first.lBottom};
    for (const auto &o : page->CollObjects) {
        b.left = std::min(b.left, o->lLeft);
        b.top = std::min(b.top, o->lTop);
        b.right = std::max(b.right, o->lRight);
        b.bottom = std::max(b.bottom, o->lBottom);
    }
    return b;
}

// The model's coordinates are 32-bit; a hostile file can hold any values, so
// sums are formed wide and clamped.
qint32 Clamp(qint64 v)
{
    return static_cast<qint32>(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
} // namespace

void MeasureImportedPage(clsObjInfo &object)
{
    clsSpecQOBFile *spec = object.QOBFile();
    if (!spec)
        return;
    const Box b = Bounds(spec->oPage.get());
    spec->lMinX = b.left;
    spec->lMinY = b.top;
    // Left and top stay put. For example, page objects spanning (5, 8)-(105, 58) turn an object at
    // (20, 30) into (20, 30)-(120, 80).
    object.lRight = Clamp(qint64(object.lLeft) + (qint64(b.right) - b.left));
    object.lBottom = Clamp(qint64(object.lTop) + (qint64(b.bottom) - b.top));
}

void RepositionImportedPage(clsObjInfo &object)
{
    clsSpecQOBFile *spec = object.QOBFile();
    if (object.iObjectType() != kTypeQOBFile || !spec)
        return;
    const clsPage *page = spec->oPage.get();
    Box b = Bounds(page);
    // An empty page puts the object at the origin rather than using the default box.
    if (!page || page->CollObjects.empty())
        b.left = b.top = 0;
    const qint64 width = qint64(object.lRight) - object.lLeft;
    const qint64 height = qint64(object.lBottom) - object.lTop;
    object.lLeft = b.left;
    object.lTop = b.top;
    object.lRight = Clamp(b.left + width);
    object.lBottom = Clamp(b.top + height);
}

} // namespace qob
