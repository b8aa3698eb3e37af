#pragma once
// The small pictures of the properties panel's own buttons, drawn in the
// flat style of the frame's buttons.
#include <QPixmap>

namespace qob {

// The pin of btnTop: lying (released) or pushed in (pressed).
QPixmap PinPicture(bool pressed);
// The cross of btnHideProp.
QPixmap HidePicture();
// "Copy From ID": the letters ID with an arrow.
QPixmap CopyFromIdPicture();

} // namespace qob
