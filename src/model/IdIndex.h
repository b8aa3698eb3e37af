#pragma once
// Internal to the model: the cache behind clsObjInfo::AssignNewWidgetID.
#include <QString>

namespace qob {

class clsPage;

namespace detail {

// The first of stem + "1", stem + "2", ... whose qualified id (with page's
// prefix) FindObjectByQualifiedId does not find on page.
QString NextFreeId(const clsPage &page, const QString &stem);

class IdIndex {
};

} // namespace detail
} // namespace qob
