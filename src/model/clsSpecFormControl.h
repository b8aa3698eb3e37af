#pragma once
// The fields that a text input (clsSpecText, type 6) and a form button
// (clsSpecButton, type 8) share: everything but the text input's iMaxLen.
// Code that treats the two alike takes this part (clsObjInfo::FormControl());
// the project file still stores each with its own field order.
#include "model/clsSpec.h"

#include <QString>
#include <QtGlobal>

namespace qob {

class clsSpecFormControl : public clsSpec {
public:
    qint32 lBackColor = 0xFFFFFF;
    qint32 lForeColor = 0x000000;
    qint16 iBorderWidth = 1;
    qint32 lBorderColor = 0x000000;
    // The text input's initial value; the button's caption.
    QString sText;
    // Points.
    qint16 iFontSize = 10;
    bool bFontBold = false;
    bool bFontItalic = false;
    bool bFontUnderline = false;
    bool bFontStrikeout = false;
    QString sFontName = QStringLiteral("Verdana");
    bool bDisabled = false;
    // Text input: 0 "Normal", 1 "Hidden", 2 "Password".
    // Button: 0 "Button", 1 "Submit", 2 "Reset".
    qint32 iType = 0;
    // Client-side events.
    QString sEvents;

protected:
    clsSpecFormControl() = default;
    // Copied only as a whole text input or button, never through this part.
    clsSpecFormControl(const clsSpecFormControl &) = default;
    clsSpecFormControl &operator=(const clsSpecFormControl &) = default;
};

} // namespace qob
