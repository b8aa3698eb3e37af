#pragma once
// Type 6: a text input field.
#include "model/clsSpecFormControl.h"

namespace qob {

class clsSpecText : public clsSpecFormControl {
public:
    // Maximum number of characters.
    qint16 iMaxLen = 255;
};

} // namespace qob
