#include "model/IdIndex.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"

namespace qob::detail {

QString NextFreeId(const clsPage &page, const QString &stem)
{
    for (qint64 n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!ObjectIdExists(QualifiedId(page.sPrefix, candidate), page))
            return candidate;
    }
}

} // namespace qob::detail
