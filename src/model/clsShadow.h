#pragma once
// The drop shadow of an object. See ShadowOffset (ObjectOperations.h) for the
// offset that width and grade give.
#include <QtGlobal>

namespace qob {

class clsShadow {
public:
    // Shadow distance in pixels; 0 means no shadow.
    qint16 iShadowWidth = 0;
    // Direction in degrees: 0, 45, ... 315, counter-clockwise from the right.
    qint16 iShadowGrade = 315;
    // Colour 0x00BBGGRR.
    qint32 lShadowColor = 0x999999;
    // Kept, copied and saved; nothing else reads it.
    qint16 iShadowType = 0;
};

} // namespace qob
