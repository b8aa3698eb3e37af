#pragma once
// Type 8: a form button. Its fields are the text input's without iMaxLen;
// sText is the caption and iType is 0 "Button", 1 "Submit", 2 "Reset".
#include "model/clsSpecFormControl.h"

namespace qob {

class clsSpecButton : public clsSpecFormControl {};

} // namespace qob
