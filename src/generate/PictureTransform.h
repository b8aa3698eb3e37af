#pragma once
// "Transform to picture": a label or a rectangle rendered into the image of
// a new picture object, which keeps the original as its oOldObject so that
// "Return To Previous Label/Rect" can bring it back. The label text is laid
// out and drawn by the label renderer (modText), hence this lives with it.
#include <QtGlobal>
#include <functional>
#include <memory>

class QPainter;

namespace qob {

struct Settings;
class TempFolder;
class TextMetricsCache;
class TextSurface;
class clsObjInfo;

// Makes the text surface that draws on `painter` (active on the image being
// drawn) and measures for it.
using TextSurfaceMaker = std::function<std::unique_ptr<TextSurface>(QPainter &painter)>;

// Renders a label (type 2) into `picture` (type 4, normally new, placed at
// the label's top-left corner by the caller). The label's formatted text is
// measured in the label's width; when it needs more height than the label
// has (plus iShadowWidth for a shadow at a grade other than 0 and 180), the
// label's lBottom grows to fit and, with settings.bGridAlign, onto the grid
// line after it plus 1 (lBottom + GRIDWIDTH - lBottom mod GRIDWIDTH + 1).
// On settings.lDefBackColor the shadow text (when iShadowWidth > 0) and the
// text are drawn at the label's size, moved apart by the shadow offset.
//
// On success the picture gets the image (SetPictureImage: no original file,
// lWidth x lHeight the label's width x new height, dProp, a PNG temporary
// picture file), bProportion set and oOldObject a full copy of the label as
// it was; the label keeps its grown lBottom. The caller then sizes the
// picture to lWidth x lHeight and puts it in the label's place.
// False, with label and picture unchanged, when an object is of the wrong
// type, the label has no width, its text cannot be drawn (a damaged format
// code) or the image cannot be made or kept.
// Labels are drawn with Qt's fonts (QtTextSurface, `fonts` or a cache of its
// own); the overload with `makeText` draws through the surfaces it makes.
bool TransformLabelToPicture(clsObjInfo &label, clsObjInfo &picture, const Settings &settings,
                             TempFolder &temp, TextMetricsCache *fonts = nullptr);
bool TransformLabelToPicture(clsObjInfo &label, clsObjInfo &picture, const Settings &settings,
                             TempFolder &temp, const TextSurfaceMaker &makeText);

// Renders a rectangle (type 3) into `picture` (type 4): the image is the
// rectangle's fill in lBackColor over its whole size (settings.lDefBackColor
// for a transparent rectangle), without border or shadow. The rectangle's
// shadow moves to the picture (the rectangle keeps a shadow of width 0) and
// its border becomes the picture's own (iBorderWidth, lBorderColor; the
// rectangle's iBorderWidth becomes 0); bProportion is cleared and oOldObject
// is a full copy of the rectangle as it was. The image as for labels.
// False, with both objects unchanged, for the wrong types, a rectangle of no
// area or when the image cannot be made or kept.
bool TransformRectToPicture(clsObjInfo &rect, clsObjInfo &picture, const Settings &settings,
                            TempFolder &temp);

} // namespace qob
