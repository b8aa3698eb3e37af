#pragma once
// Type 2: a label of formatted text.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>

namespace qob {

class clsSpecLabel : public clsSpec {
public:
    // Plain text (what "Copy special" puts on the clipboard).
    QString sText;
    // Text with its embedded format codes.
    QString sFormattedText;
    // sFormattedText recoloured for the shadow; derived, never saved.
    QString sShadowedText;
    // 0 "Left", 1 "Center", 2 "Right".
    qint32 iTextAlign = 0;
    // Working field of the label text editor; not saved, copied or exported.
    QString sEvents;
    // 0 "ExactCopy", 1 "Simple".
    qint32 iExportType = 1;
};

} // namespace qob
