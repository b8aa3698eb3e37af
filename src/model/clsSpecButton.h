#pragma once
// Type 8: a form button. Same fields as the text input except iMaxLen, and
// iType stands before bDisabled here.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>

namespace qob {

class clsSpecButton : public clsSpec {
public:
    qint32 lBackColor = 0xFFFFFF;
    qint32 lForeColor = 0x000000;
    qint16 iBorderWidth = 1;
    qint32 lBorderColor = 0x000000;
    // Caption.
    QString sText;
    // Points.
    qint16 iFontSize = 10;
    bool bFontBold = false;
    bool bFontItalic = false;
    bool bFontUnderline = false;
    bool bFontStrikeout = false;
    QString sFontName = QStringLiteral("Verdana");
    // 0 "Button", 1 "Submit", 2 "Reset".
    qint32 iType = 0;
    bool bDisabled = false;
    // Client-side events.
    QString sEvents;
};

} // namespace qob
