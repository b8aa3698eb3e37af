/*
 * Loads a file into a standalone picture object, sizes it, copies the tile, effect and border
 * options onto it and returns the object-sized bitmap that MakeObjectSmallBitmap renders. Every
 * failure returns through fail, which sets error when given.
 */
#include "EffectsPicture.h"

#include "FreeImageBinding.h"
#include "modPicture.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "services/QobError.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace qob {

QImage BuildEffectsPicture(const QString &path, const EffectsPictureOptions &options, Interaction &ui,
                           QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1: no such file").arg(path));
    clsObjInfo object;
    object.CreateType(kTypePicture);
    ClearFreeImageLastMessage();
    if (!LoadPictureFile(path, object)) {
        const QString detail = FreeImageLastMessage();
        return fail(QStringLiteral("%1: the picture cannot be read").arg(path)
                    + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail.trimmed() + u')'));
    }
    clsSpecPicture &pic = *object.Picture();
    // With no size given, a 640 x 480 file gives the object (0, 0)-(640, 480).
    const QSize size = options.size.isEmpty() ? QSize(pic.lWidth, pic.lHeight) : options.size;
    object.lLeft = 0;
    object.lTop = 0;
    object.lRight = size.width();
    object.lBottom = size.height();
    pic.bTile = options.tile;
    pic.sEffects = options.effects;
    // Negative widths become 0 and widths above 32767 become 32767 before narrowing to qint16.
    pic.iBorderWidth = static_cast<qint16>(
        std::clamp(options.borderWidth, 0, int(std::numeric_limits<qint16>::max())));
    pic.lBorderColor = options.borderColor;
    try {
        MakeObjectSmallBitmap(object, ui);
    } catch (const QobError &e) {
        return fail(e.description());
    }
    if (!pic.getHDCSmall())
        return fail(QStringLiteral("A %1 x %2 bitmap cannot be made").arg(size.width()).arg(size.height()));
    // QImage is implicitly shared, so the result stays valid after the object and its surface are
    // destroyed.
    return pic.getHDCSmall()->image();
}

} // namespace qob
