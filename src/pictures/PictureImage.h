#pragma once
// Pictures whose image the program draws itself or takes from the clipboard
// (labels and rectangles turned into pictures, pasted pictures, the support
// buttons): they have no original file, and their temporary picture file
// holds PNG data.
#include "model/Surface.h"

namespace qob {

class clsObjInfo;
class TempFolder;

// Gives a picture object (type 4) `image` as its new image: the full bitmap
// becomes a copy of it, sOrigFileName "", lWidth x lHeight its size, dProp
// width / height; the object-sized bitmap is dropped (the next draw builds
// it); a new temporary picture file in `temp` holds the image as PNG data
// (iTmpType 7). False, with the object unchanged, when the object is not a
// picture, the image is empty, or the temporary picture file cannot be
// written (a picture without it would be lost on saving).
bool SetPictureImage(clsObjInfo &picture, const Surface &image, TempFolder &temp);

} // namespace qob
