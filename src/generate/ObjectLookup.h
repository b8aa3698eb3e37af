#pragma once
// Finding objects by qualified id many times over one unchanging page.
//
// FindObjectByQualifiedId walks the page for every look-up; the generator
// looks up an object for every event entry and roll-over field, so on a large
// page it indexes the page once instead. The index finds exactly what
// FindObjectByQualifiedId finds: the first object in walk order (imported
// pages searched where they stand, a page on the current import chain not
// searched again).
#include <QHash>
#include <QString>

namespace qob {

class clsObjInfo;
class clsPage;

class QualifiedIdIndex {
public:
    // Indexes the page as it is now; the page must not change while the
    // index is used.
    explicit QualifiedIdIndex(const clsPage &page);

    // The object FindObjectByQualifiedId(text, page) would find; null for none.
    clsObjInfo *Find(const QString &text) const;

private:
    QHash<QString, clsObjInfo *> m_objects;
};

} // namespace qob
