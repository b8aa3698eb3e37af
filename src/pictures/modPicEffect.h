#pragma once
// The picture effects engine: applies a picture's effects list (sEffects) to
// a rectangle of a bitmap.
//
// An effects list is text: entries separated by ",", each a name alone or a
// name followed by one or two parameters in parentheses, with nothing between
// the name and "(":  "Blur,Brighten/Darken(20),Top C.Slide(100)(CCCC00),".
// Names are compared exactly, case included; empty entries, unknown names and
// entries whose parameters cannot be read are skipped, as are entries whose
// parameters would divide by zero or push channels out of 0..255 ("Pixelize"
// with block size 0, "Blow" and the slides with 0, "Erode" whose value
// 8 * round(p / 10) falls outside 0..255, "Edge Enhance" from 102 to 104, whose
// divisor is 0): each such entry leaves the picture as it was.
// Numeric parameters are decimal; colours are 0x00BBGGRR in hexadecimal.
// The effects, their names and parameters are listed in PicEffectTable.h.
//
// The effects change only the red, green and blue bytes of pixels inside
// the rectangle; the fourth byte of every pixel is left as it is. "Noise" and
// "Diffuse" draw from EffectsRandom(), so each application gives a new pattern
// and a fresh program repeats the same sequence of patterns.
#include "pictures/PicEffectParams.h"

#include <QImage>
#include <QString>

namespace qob {

class Surface;
class clsObjInfo;
class Interaction;

// Applies `effects` to the rectangle x0 <= x < x1, y0 <= y < y1 of `image`.
// The rectangle is clipped to the image; an empty one changes nothing. An
// image that is not 32 bits per pixel (RGB32, ARGB32 or premultiplied
// ARGB32) is converted to Format_RGB32 first when the list is not blank.
void ApplyEffectsList(QImage &image, const QString &effects, int x0, int y0, int x1, int y1);
void ApplyEffectsList(Surface &surface, const QString &effects, int x0, int y0, int x1, int y1);

// Applies the object's effects list to the rectangle of the surface's bitmap.
// Objects other than pictures (type 4), a blank list and an empty surface
// change nothing. When the list is not blank, message 0025 "Applying effect
// to <sId> ..." in the active language goes to `interaction`'s status text
// (when given) before the work starts, and stays there.
void ApplyPictureEffects(const clsObjInfo &object, Surface &surface, int x0, int y0, int x1, int y1,
                         Interaction *interaction = nullptr);

// Message 0025 in the active language for the object id.
QString ApplyingEffectMessage(const QString &objectId);

} // namespace qob
