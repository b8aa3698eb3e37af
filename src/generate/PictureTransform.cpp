/*
 * Renders a label or a rectangle into a picture object's image, hands the image to SetPictureImage
 * and, on success, stores a copy of the source object in the picture's oOldObject. Both transforms
 * check the object types, copy the source before changing anything, build the bitmap with BlankBox
 * in the default background colour, and change the source only after SetPictureImage succeeds, so
 * a false return leaves both objects as they were. A QobError thrown inside becomes false; other
 * exceptions pass on. The label transform measures its text through the same TextSurfaceMaker that
 * draws it.
 */
#include "generate/PictureTransform.h"

#include "generate/TextSurface.h"
#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "pictures/CanvasDrawing.h"
#include "pictures/PictureImage.h"
#include "services/QobError.h"
#include "services/Settings.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace qob {

namespace {

// Bitmaps are made only for sizes that fit an int with room to spare.
constexpr qint64 kMaxSide = std::numeric_limits<qint32>::max() / 4;

bool IsPicture(const clsObjInfo &object)
{
    // A picture object must also carry its picture spec.
    return object.iObjectType() == kTypePicture && object.Picture();
}

// The size (lRight - lLeft) x (lBottom - lTop) filled in `back`; an empty
// surface when a side is not positive or too large.
Surface BlankBox(qint64 width, qint64 height, qint32 back)
{
    // Checked in qint64 before the casts, so a negative or huge difference of coordinates never
    // reaches the Surface constructor.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return {};
    Surface box(static_cast<int>(width), static_cast<int>(height));
    // When the surface cannot be made, the null surface is returned and the callers treat it as
    // failure.
    if (!box.isNull())
        box.image().fill(RgbFromColor(back));
    return box;
}

// The bottom of the last line of `text` laid out in `width` from (0, 0); 0
// for a text without lines.
int MeasuredTextHeight(const QString &text, int width, int alignment, const TextSurfaceMaker &makeText)
{
    // A 1 x 1 scratch image gives the painter the text surface needs; the text is laid out with a
    // bottom of 0 only to read lLastLineBottom.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    const std::unique_ptr<TextSurface> surface = makeText(painter);
    return DrawFormattedText(*surface, text, 0, 0, width, 0, false, false, alignment).lLastLineBottom;
}

// The picture's state after a successful transform, common to both kinds.
void KeepOriginal(clsObjInfo &picture, std::shared_ptr<clsObjInfo> original, bool proportion)
{
    // The copy moves into the picture, so the picture holds the label or rectangle as it was
    // before the transform.
    picture.Picture()->oOldObject = std::move(original);
    picture.bProportion = proportion;
}

} // namespace

bool TransformLabelToPicture(clsObjInfo &label, clsObjInfo &picture, const Settings &settings,
                             TempFolder &temp, TextMetricsCache *fonts)
{
    // The default overload draws with QtTextSurface, passing the caller's metrics cache, or null.
    return TransformLabelToPicture(label, picture, settings, temp, [fonts](QPainter &painter) {
        return std::make_unique<QtTextSurface>(painter, -1, fonts);
    });
}

bool TransformLabelToPicture(clsObjInfo &label, clsObjInfo &picture, const Settings &settings,
                             TempFolder &temp, const TextSurfaceMaker &makeText)
{
    const clsSpecLabel *spec = label.Label();
    if (label.iObjectType() != kTypeLabel || !spec || !IsPicture(picture) || !makeText)
        return false;
    // Computed in qint64 so lRight - lLeft cannot overflow; a width of 0 or less, or above
    // kMaxSide, fails here before anything is copied.
    const qint64 width = qint64(label.lRight) - label.lLeft;
    if (width < 1 || width > kMaxSide)
        return false;
    try {
        auto original = std::make_shared<clsObjInfo>();
        // The copy is taken before lBottom may grow, so oOldObject holds the label as it was.
        CopyObject(label, *original);

        const clsShadow &shadow = label.oShadow;
        const bool hasShadow = shadow.iShadowWidth > 0;
        qint64 needed = MeasuredTextHeight(spec->sFormattedText, static_cast<int>(width), spec->iTextAlign, makeText);
        // A shadow at grade 0 or 180 adds no height; at any other grade its width is added to what
        // the text needs.
        if (hasShadow && shadow.iShadowGrade != 0 && shadow.iShadowGrade != 180)
            needed += shadow.iShadowWidth;
        qint64 bottom = label.lBottom;
        // The label only grows, never shrinks: lTop 100, lBottom 130 and 45 needed give 145; with
        // a grid of 10 that becomes 145 + 10 - 5 + 1 = 151, and an exact multiple such as 150
        // becomes 161.
        if (bottom - label.lTop < needed) {
            bottom = label.lTop + needed;
            const qint64 grid = settings.lGridWidth;
            if (settings.bGridAlign && grid > 0)
                bottom = bottom + grid - bottom % grid + 1;
        }
        // A grown bottom beyond the qint32 range could not be stored back into lBottom.
        if (bottom > std::numeric_limits<qint32>::max())
            return false;
        const qint64 height = bottom - label.lTop;
        Surface box = BlankBox(width, height, settings.lDefBackColor);
        if (box.isNull())
            return false;

        // The shadow is drawn at the positive parts of the offset and the text at the negative
        // parts negated: an offset of (3, -2) puts the shadow at (3, 0) and the text at (0, 2).
        const QPoint offset = hasShadow ? ShadowOffset(shadow.iShadowWidth, shadow.iShadowGrade) : QPoint();
        const int w = box.width();
        const int h = box.height();
        {
            QPainter painter(&box.image());
            const std::unique_ptr<TextSurface> text = makeText(painter);
            if (hasShadow) {
                // A stored sShadowedText is used when there is one; otherwise it is built from the
                // formatted text and the shadow.
                const QString shadowed = spec->sShadowedText.isEmpty()
                                             ? BuildShadowedText(spec->sFormattedText, shadow)
                                             : spec->sShadowedText;
                const int x = std::max(offset.x(), 0);
                const int y = std::max(offset.y(), 0);
                DrawFormattedText(*text, shadowed, x, y, x + w, y + h, false, true, spec->iTextAlign);
            }
            const int x = std::max(-offset.x(), 0);
            const int y = std::max(-offset.y(), 0);
            DrawFormattedText(*text, spec->sFormattedText, x, y, x + w, y + h, false, true, spec->iTextAlign);
        }

        // Only after the image is kept does the label take its new lBottom, so a failure leaves it
        // as it was.
        if (!SetPictureImage(picture, box, temp))
            return false;
        label.lBottom = static_cast<qint32>(bottom);
        KeepOriginal(picture, std::move(original), true);
        return true;
    } catch (const QobError &) {
        return false;
    }
}

bool TransformRectToPicture(clsObjInfo &rect, clsObjInfo &picture, const Settings &settings,
                            TempFolder &temp)
{
    clsSpecRect *spec = rect.Rect();
    if (rect.iObjectType() != kTypeRect || !spec || !IsPicture(picture))
        return false;
    try {
        auto original = std::make_shared<clsObjInfo>();
        CopyObject(rect, *original);

        // What the canvas draws for the rectangle once it has neither border
        // nor shadow: its fill, or nothing when it is transparent.
        Surface box = BlankBox(qint64(rect.lRight) - rect.lLeft, qint64(rect.lBottom) - rect.lTop,
                               settings.lDefBackColor);
        // A rectangle of no area, or with a side above kMaxSide, fails here.
        if (box.isNull())
            return false;
        // A transparent rectangle keeps the default background fill from BlankBox.
        if (!spec->bTransparent)
            DrawRect(box, 0, 0, box.width(), box.height(), spec->lBackColor, true);

        if (!SetPictureImage(picture, box, temp))
            return false;
        // The shadow and border move only once the image is kept.
        picture.oShadow = rect.oShadow;
        rect.oShadow = clsShadow();
        rect.oShadow.iShadowWidth = 0;
        spec->iBorderWidth = 0;
        clsSpecPicture &pic = *picture.Picture();
        // The border is read from the copy, since the rectangle's own width was set to 0 just
        // above.
        pic.iBorderWidth = original->Rect()->iBorderWidth;
        pic.lBorderColor = original->Rect()->lBorderColor;
        // Unlike the label transform, bProportion is cleared here.
        KeepOriginal(picture, std::move(original), false);
        return true;
    } catch (const QobError &) {
        return false;
    }
}

} // namespace qob
