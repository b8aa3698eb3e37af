#pragma once
// One laid-out line of a formatted text. Positions count from 1 and include
// the format codes of the text.
#include <QtGlobal>

namespace qob {

class clsTextEditInfo {
public:
    // Position of the line's first and last character; iLen = iStop - iStart + 1.
    qint32 iStart = 0;
    qint32 iStop = 0;
    qint32 iLen = 0;
    // Line height in pixels.
    qint32 iHeight = 0;
    // The line ends with CR LF (which is not part of it).
    bool bCrLf = false;
    // Line width in pixels.
    qint32 wRealDim = 0;
    // Descent of the tallest part of the line.
    qint32 iDescent = 0;
};

} // namespace qob
