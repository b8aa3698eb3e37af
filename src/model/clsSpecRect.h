#pragma once
// Type 3: a rectangle.
#include "model/clsSpec.h"

#include <QtGlobal>

namespace qob {

class clsSpecRect : public clsSpec {
public:
    // Fill colour 0x00BBGGRR (silver).
    qint32 lBackColor = 0xC0C0C0;
    // Border width in pixels; 0 means no border.
    qint16 iBorderWidth = 1;
    qint32 lBorderColor = 0x000000;
    // No fill: only the border (and its shadow) is drawn.
    bool bTransparent = false;
};

} // namespace qob
