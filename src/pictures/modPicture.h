#pragma once
// Image loading and the bitmaps of picture objects.
//
// A picture object (type 4) holds its image three ways: the temporary
// picture file (sTmpFileName, JPEG, GIF or PNG data named by iTmpType) that
// copies of the object, undo snapshots and the project writer share; the full
// bitmap (getHDC(), the image at its natural size, lWidth x lHeight); and the
// object-sized bitmap (getHDCSmall(), lWidthSmall x lHeightSmall) with
// tiling or stretching, effects and border, which the canvas draws and the
// export writes. Bitmaps are made lazily from the temporary file.
//
// All bitmaps are Surfaces (Format_RGB32). Nothing here shows a message box
// directly: messages go through the Interaction passed in.
#include "model/Surface.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace qob {

class clsObjInfo;
class Interaction;
class TempFolder;

// Draws a picture file into the work picture `picLoad` at its natural size
// and sizes `picLoad` to it. The extension picks the reader: codes 1 to 6
// use the platform picture loader (BMP with its RLE variants, GIF, JPEG, WMF,
// EMF, told apart by content), 7 to 13 FreeImage's loader of the code.
// False (picLoad untouched) for an unknown extension or unreadable data.
bool RenderPictureFile(const QString &path, QImage &picLoad);

// Reads a picture file into a new surface; false and no surface on failure.
bool ReadPictureFile(const QString &path, std::unique_ptr<Surface> &dc, int &width, int &height);

// A new surface holding a copy of a decoded picture, with its size; false
// and no surface when the picture is null or no bitmap can be made.
bool TakeMemoryBitmap(const QImage &picture, std::unique_ptr<Surface> &dc, int &width,
                      int &height);

// A new dstW x dstH surface holding the top-left srcW x srcH part of the
// source stretched to it, colour on colour: every pixel is a copy of one
// source pixel (dropped or repeated, never blended). An empty surface when a
// size is not positive.
std::unique_ptr<Surface> CopyToMemoryBitmap(const Surface &source, int srcW, int srcH, int dstW,
                                            int dstH);

// A new dstW x dstH surface holding the source repeated from the top-left
// corner when it is smaller in either direction, otherwise its top-left
// dstW x dstH part (cropped, never scaled). A source of zero width or
// height draws nothing (the surface stays black).
std::unique_ptr<Surface> TileToMemoryBitmap(const Surface &source, int srcW, int srcH, int dstW,
                                            int dstH);

// Type 4 only (false otherwise). On a successful read the object gets the
// image as its full bitmap: sOrigFileName := path, lWidth, lHeight, dProp.
// A failed read leaves the previous image. The overload with a TempFolder
// then gives the object a new temporary picture file whether or not the
// read succeeded: MakeTemporaryCopy after a successful read; after a failed
// one a copy of the picture's own temporary file when it has one (so the
// previous image is kept, whatever became of its original file), else
// MakeTemporaryCopy.
bool LoadPictureFile(const QString &path, clsObjInfo &object);
bool LoadPictureFile(const QString &path, clsObjInfo &object, TempFolder &temp);

// Gives the object a new temporary picture file in `temp`: a copy of the
// original file when sOrigFileName is a JPEG, GIF or PNG file (iTmpType 1, 2
// or 7), otherwise the full bitmap written as PNG (iTmpType 7). A name that
// is already taken is never reused. When no image can be written the name is
// kept without a file, and the next reload resets the picture.
void MakeTemporaryCopy(clsObjInfo &object, TempFolder &temp);

// Rebuilds the full bitmap from the temporary picture file (of kind
// iTmpType; 0 is read as GIF). An empty file gives true and no image. On
// failure message 0010 goes to an error box, the picture is reset to empty
// when its temporary file no longer exists, and the result is false.
// sOrigFileName is left as it is: the reload does not change which file the
// picture came from.
bool LoadImageFromTemporary(clsObjInfo &object, Interaction &ui);

// Reloads the full bitmap when it is missing and there is a temporary file,
// then builds the object-sized bitmap when it is missing. The result is that
// of the reload (false when none was needed); any failure gives false.
bool EnsurePictureLoaded(clsObjInfo &object, Interaction &ui);

// The size of the object's object-sized bitmap: lRight - lLeft by
// lBottom - lTop, formed in 64 bits; a negative side gives an empty bitmap
// (0). Throws QobError(kErrReported) naming the object and the size when the
// bitmap would have more than kMaxPicturePixels pixels, the limit of decoded
// pictures.
QSize ObjectBitmapSize(const clsObjInfo &object);

// Builds the object-sized bitmap at the object's current size: tiled or
// stretched full bitmap, then the effects list, then iBorderWidth one-pixel
// rings in lBorderColor. Type 4 only. Throws QobError(kErrReported,
// "MakeObjectSmallBitmap:HDC not set!") when there is no full bitmap, and
// QobError(kErrReported) when the bitmap is too large (ObjectBitmapSize) or
// memory runs out; the previous object-sized bitmap is then kept.
void MakeObjectSmallBitmap(clsObjInfo &object, Interaction &ui);

// Draws the full bitmap into `box` on `backColor` (0x00BBGGRR): unscaled and
// centred when it fits, else shrunk to fit (colour on colour) and centred;
// then the effects list on the drawn rectangle. No tiling, no border.
void ShowPicturePreview(const clsObjInfo &object, Surface &box, qint32 backColor, Interaction &ui);

// Loads a file into a scratch picture object (no temporary copy) and, on
// success, previews it into `box`. Result: the load's success.
bool PreviewPictureFile(const QString &path, Surface &box, qint32 backColor, Interaction &ui);

// The frame's progress bar: shown at 1 to 100, hidden for any other value.
void ShowProgress(Interaction &ui, int percent);

} // namespace qob
