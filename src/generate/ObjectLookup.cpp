/*
 * Builds a hash from qualified id to object by walking a page and, depth first, every page its
 * QOB-file objects import, so that each later look-up is one hash find rather than a walk.
 */
#include "generate/ObjectLookup.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecQOBFile.h"

#include <algorithm>
#include <vector>

namespace qob {

namespace {

void IndexPage(const clsPage &page, std::vector<const clsPage *> &path,
               QHash<QString, clsObjInfo *> &objects)
{
    // path holds the pages on the current import chain; an inner page already on it is skipped,
    // which ends cycles, while a page reached through another chain is walked again.
    path.push_back(&page);
    for (const auto &object : page.CollObjects) {
        // The first object of the walk wins, as in a search that stops there.
        const QString key = QualifiedId(page.sPrefix, object->sId);
        if (!objects.contains(key))
            objects.insert(key, object.get());
        if (object->iObjectType() != kTypeQOBFile)
            continue;
        const clsSpecQOBFile *spec = object->QOBFile();
        const clsPage *inner = spec ? spec->oPage.get() : nullptr;
        if (inner && std::find(path.begin(), path.end(), inner) == path.end())
            IndexPage(*inner, path, objects);
    }
    path.pop_back();
}

} // namespace

QualifiedIdIndex::QualifiedIdIndex(const clsPage &page)
{
    std::vector<const clsPage *> path;
    IndexPage(page, path, m_objects);
}

clsObjInfo *QualifiedIdIndex::Find(const QString &text) const
{
    // An id not in the hash gives null.
    return m_objects.value(text, nullptr);
}

} // namespace qob
