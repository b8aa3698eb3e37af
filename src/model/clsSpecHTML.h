#pragma once
// Type 7: a block of raw HTML.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>

namespace qob {

class clsSpecHTML : public clsSpec {
public:
    // The HTML written into the object's layer.
    QString sText;
    // 0 "Visible", 1 "Hidden", 2 "Scroll", 3 "Auto".
    qint32 iOverflow = 0;
};

} // namespace qob
