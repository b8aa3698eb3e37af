#pragma once
// The binding to the FreeImage library: start and stop, the library's
// message text, the glue between our 32-bit bitmaps (QImage Format_RGB32)
// and FreeImage bitmaps, loading through FreeImage and writing PNG and JPEG.
// FreeImage's own header stays inside src/pictures; other code sees only the
// opaque FIBITMAP and the owning pointer below.
#include <QImage>
#include <QString>
#include <memory>

struct FIBITMAP;

namespace qob {

struct FreeImageDeleter {
    void operator()(FIBITMAP *image) const noexcept;
};
// Owns one FreeImage bitmap; released with FreeImage_Unload.
using FreeImagePtr = std::unique_ptr<FIBITMAP, FreeImageDeleter>;

// FreeImage_Initialise(0) and the message handler; FreeImage_DeInitialise.
// Calls nest: the library stops with the last StopPictureLibrary.
void StartPictureLibrary();
void StopPictureLibrary();

// The last message of the library or of our glue ("[Function] reason").
// A glue call clears it when it starts; the first message of a call stays.
QString FreeImageLastMessage();
void ClearFreeImageLastMessage();
// Puts the reason of a failed read that did not go through FreeImage (a
// metafile) into the same text.
void SetFreeImageLastMessage(const QString &text);

// Copies the pixels of a 32-bit bitmap into a new 32-bit FreeImage bitmap.
// Any bitmap already in `image` is released first. False (and a message)
// for an empty bitmap or when the library cannot allocate.
bool FreeImage_DIB_From_BMP(const QImage &bitmap, FreeImagePtr &image);

// Draws a FreeImage bitmap into `dc` at (x, y); a width or height <= 0 means
// the image's own, other sizes stretch without blending. Transparent pixels
// are laid over white. False for a missing image or an empty target.
bool FreeImage_RenderDIB(FIBITMAP *image, QImage &dc, int x, int y, int w, int h);

// Converts a FreeImage bitmap of any type into a new Format_RGB32 image
// (null on failure). Transparent pixels are laid over white.
QImage ImageFromFreeImage(FIBITMAP *image);

// Loads a file with FreeImage's loader for picture type code `code` (7 to 13)
// and the flags that code uses. Null image for a missing, unreadable,
// truncated or unknown file, and for the other codes.
QImage LoadWithFreeImage(const QString &path, int code);

// The FreeImage JPEG flags of a JPEG quality class (iJPEGQuality):
// 0 -> 512 (normal), 1 -> 256 (good), anything else -> 128 (superb).
int JpegQualityFlags(int quality);

// Why a picture file was not written: no bitmap to write, not enough memory
// for the library's copies of it, or the file itself failed.
enum class SaveFailure { None, NoBitmap, Memory, File };

// Write `bitmap` as a 24-bit PNG / JPEG file. True exactly when the library
// wrote the file; otherwise `why`, when given, tells the reason.
bool SavePictureAsPNG(const QImage &bitmap, const QString &path, SaveFailure *why = nullptr);
bool SavePictureAsJPEG(const QImage &bitmap, const QString &path, int quality, SaveFailure *why = nullptr);

} // namespace qob
