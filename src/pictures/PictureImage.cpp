/*
 * Replaces a picture object's image with a given surface. The new temporary file is first written
 * for a scratch object, so any failure returns false with the target untouched.
 */
#include "PictureImage.h"

#include "modPicture.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "services/QobError.h"

#include <QFile>
#include <QFileInfo>

namespace qob {

bool SetPictureImage(clsObjInfo &picture, const Surface &image, TempFolder &temp)
{
    clsSpecPicture *pic = picture.Picture();
    if (picture.iObjectType() != kTypePicture || !pic || image.isNull())
        return false;
    const int w = image.width();
    const int h = image.height();
    // The full bitmap becomes a memory copy at the image's own size.
    std::unique_ptr<Surface> full = CopyToMemoryBitmap(image, w, h, w, h);
    if (!full || full->isNull())
        return false;

    // The temporary file is made for a scratch object first, so that a
    // failure leaves the picture as it was.
    clsObjInfo scratch;
    scratch.CreateType(kTypePicture);
    clsSpecPicture &made = *scratch.Picture();
    made.setHDC(std::make_unique<Surface>(full->image()));
    try {
        MakeTemporaryCopy(scratch, temp);
    } catch (const QobError &) {
        return false;
    }
    // A temporary file that is missing or empty counts as a failure and is removed.
    if (!QFileInfo(made.sTmpFileName).isFile() || QFileInfo(made.sTmpFileName).size() <= 0) {
        QFile::remove(made.sTmpFileName);
        return false;
    }

    pic->sOrigFileName.clear();
    pic->setHDC(std::move(full));
    // With the small bitmap dropped, the next draw rebuilds it at the object's size.
    pic->setHDCSmall(nullptr);
    pic->lWidth = w;
    pic->lHeight = h;
    // For example, a 640 x 480 image gives dProp 1.3333.
    picture.dProp = static_cast<float>(w) / static_cast<float>(h);
    pic->sTmpFileName = made.sTmpFileName;
    pic->iTmpType = made.iTmpType;
    return true;
}

} // namespace qob
