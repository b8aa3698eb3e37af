#include "pictures/modPicEffect.h"

#include "model/Surface.h"
#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PicEffectCore.h"
#include "pictures/PicEffectTable.h"
#include "services/Interaction.h"
#include "services/Language.h"

#include <QStringView>
#include <algorithm>

namespace qob {

namespace {

// Formats whose pixels are 32-bit values 0xAARRGGBB: bytes blue, green, red
// and a fourth in memory.
bool IsBgrx(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void ApplyEffectsList(QImage &image, const QString &effects, int x0, int y0, int x1, int y1)
{
    const QString list = effects.trimmed();
    if (list.isEmpty() || image.isNull())
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width());
    y1 = std::min(y1, image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    if (!IsBgrx(image.format())) {
        image.convertTo(QImage::Format_RGB32);
        if (image.isNull() || !IsBgrx(image.format()))
            return;
    }

    // The working buffer is the bitmap's own memory (detached here once).
    uchar *bits = image.bits();
    if (!bits)
        return;
    // No effect needs a copy of the whole picture: those that read old
    // values keep the few rows they still need or read rows before changing
    // them.
    const PicEffectPixels work{bits, image.bytesPerLine(), image.width(), image.height()};
    const PicEffectArea area{x0, y0, x1, y1};
    for (const QStringView piece : QStringView(list).split(QLatin1Char(','))) {
        const QString entry = piece.trimmed().toString();
        if (entry.isEmpty())
            continue;
        // Unknown names and entries whose parameters cannot be read are
        // skipped.
        if (const std::optional<EffectCall> call = ReadEffectEntry(entry))
            call->effect->run(work, area, call->values);
    }
}

void ApplyEffectsList(Surface &surface, const QString &effects, int x0, int y0, int x1, int y1)
{
    if (!surface.isNull())
        ApplyEffectsList(surface.image(), effects, x0, y0, x1, y1);
}

QString ApplyingEffectMessage(const QString &objectId)
{
    return TranslateMessageWith(QStringLiteral("0025"), QStringLiteral("Applying effect to %1 ..."), objectId);
}

void ApplyPictureEffects(const clsObjInfo &object, Surface &surface, int x0, int y0, int x1, int y1,
                         Interaction *interaction)
{
    if (object.iObjectType() != kTypePicture)
        return;
    const clsSpecPicture *picture = object.Picture();
    if (!picture || picture->sEffects.trimmed().isEmpty())
        return;
    if (interaction)
        interaction->SetStatusText(ApplyingEffectMessage(object.sId));
    ApplyEffectsList(surface, picture->sEffects, x0, y0, x1, y1);
}

} // namespace qob
