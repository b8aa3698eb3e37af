#pragma once
// Type 9: an imported page file, another project shown inside this one.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace qob {

class clsPage;

class clsSpecQOBFile : public clsSpec {
public:
    // Creates the empty imported page.
    clsSpecQOBFile();
    ~clsSpecQOBFile() override;
    clsSpecQOBFile(const clsSpecQOBFile &) = default;
    clsSpecQOBFile &operator=(const clsSpecQOBFile &) = default;

    // Full path of the imported project file.
    QString sAbsolutePath;
    // The same path relative to the host project file; made on save.
    QString sRelativePath;
    // The imported page. Copies of the object share it. Never null after
    // construction; code reading pages from elsewhere should still test it.
    std::shared_ptr<clsPage> oPage;
    // Smallest lLeft and lTop of the imported page's objects: the page is
    // shown shifted by (lLeft - lMinX, lTop - lMinY) of the importing object.
    qint32 lMinX = 0;
    qint32 lMinY = 0;
};

} // namespace qob
