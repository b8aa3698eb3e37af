#pragma once
// Type 6: a text input field.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>

namespace qob {

class clsSpecText : public clsSpec {
public:
    qint32 lBackColor = 0xFFFFFF;
    qint32 lForeColor = 0x000000;
    qint16 iBorderWidth = 1;
    qint32 lBorderColor = 0x000000;
    // Initial value of the field.
    QString sText;
    // Points.
    qint16 iFontSize = 10;
    bool bFontBold = false;
    bool bFontItalic = false;
    bool bFontUnderline = false;
    bool bFontStrikeout = false;
    QString sFontName = QStringLiteral("Verdana");
    // Maximum number of characters.
    qint16 iMaxLen = 255;
    bool bDisabled = false;
    // 0 "Normal", 1 "Hidden", 2 "Password".
    qint32 iType = 0;
    // Client-side events.
    QString sEvents;
};

} // namespace qob
