/*
 * Maps between picture export list entries and stored iExportType values, and keeps a picture's
 * two surfaces under one ownership rule that setHDC and setHDCSmall share through Store.
 */
#include "model/clsSpecPicture.h"

#include "model/clsObjInfo.h"

namespace qob {

qint32 PictureExportTypeOfChoice(int choice) noexcept
{
    switch (choice) {
    case 1: return kPictureExportJPEG;
    case 2: return kPictureExportPNG;
    default: return kPictureExportAuto;
    }
}

int PictureExportChoiceOf(qint32 exportType) noexcept
{
    // A stored 7 shows as entry 2, but a stored 2 is not a list value and gives -1.
    switch (exportType) {
    case kPictureExportAuto: return 0;
    case kPictureExportJPEG: return 1;
    case kPictureExportPNG: return 2;
    default: return -1;
    }
}

clsSpecPicture::clsSpecPicture() = default;
clsSpecPicture::~clsSpecPicture() = default;

void clsSpecPicture::Store(std::unique_ptr<Surface> &slot, std::unique_ptr<Surface> newHDC)
{
    // Releasing newHDC keeps the held surface from being owned, and later deleted, by both
    // pointers.
    if (newHDC && newHDC.get() == slot.get()) {
        // The surface already held: the slot keeps owning it.
        (void)newHDC.release();
        if (slot->isNull())
            slot.reset();
        return;
    }
    slot.reset();
    if (newHDC && !newHDC->isNull())
        slot = std::move(newHDC);
}

void clsSpecPicture::setHDC(std::unique_ptr<Surface> newHDC)
{
    Store(m_hdc, std::move(newHDC));
}

void clsSpecPicture::setHDCSmall(std::unique_ptr<Surface> newHDC)
{
    Store(m_hdcSmall, std::move(newHDC));
}

} // namespace qob
