#pragma once
// Pictures and the system clipboard: "Paste special" makes a picture from
// the clipboard's image, "Copy special" puts a picture's object-sized bitmap
// on it.
//
// The clipboard is read through its QMimeData, so any source of one (the
// system clipboard, a drop, a test) will do. A picture is whatever
// QMimeData::hasImage() offers, otherwise the first "image/..." format whose
// bytes are a Windows metafile (WMF or EMF) or an image that Qt can decode
// (PNG, BMP, JPEG, GIF ...). Transparent pixels are laid over white.
#include "model/Surface.h"

#include <memory>

class QClipboard;
class QMimeData;

namespace qob {

class Interaction;
class TempFolder;
class clsObjInfo;

// True when `data` (may be null) holds a picture ReadClipboardPicture can
// read; "Paste special" is enabled by it (with text).
bool ClipboardHoldsPicture(const QMimeData *data);

// Reads the picture of `data` (may be null) into a new surface at its
// natural size. False, and no surface, when there is none or it cannot be
// decoded.
bool ReadClipboardPicture(const QMimeData *data, std::unique_ptr<Surface> &dc, int &width,
                          int &height);

// Type 4 only (false, nothing changed, otherwise). On a successful read the
// picture of `data` becomes the object's image (SetPictureImage: no original
// file, lWidth, lHeight, dProp, a new temporary picture file of PNG data).
// When there is no readable picture the object keeps its previous image and
// still gets a new temporary picture file of it (MakeTemporaryCopy); an
// object without an image then keeps a name without a file, and its next
// reload shows message 0010 and resets it. The caller sizes the object to
// lWidth x lHeight.
bool PastePictureFromClipboard(clsObjInfo &object, const QMimeData *data, TempFolder &temp);
// The same with the system clipboard (needs a QGuiApplication).
bool PastePictureFromClipboard(clsObjInfo &object, TempFolder &temp);

// Type 4 only (false, clipboard untouched, otherwise). Empties the clipboard
// and puts a copy of the object-sized bitmap on it as an image: the picture
// as the canvas shows it, with tiling or stretching, effects and border. The
// bitmaps are loaded or rebuilt first when they are missing or the object's
// size changed. When the clipboard then offers no image (no picture, a
// picture that cannot be loaded, an object of no area) message 0012 goes to
// an error box and the result is false.
bool CopyPictureToClipboard(clsObjInfo &object, QClipboard &clipboard, Interaction &ui);
// The same with the system clipboard (needs a QGuiApplication).
bool CopyPictureToClipboard(clsObjInfo &object, Interaction &ui);

} // namespace qob
