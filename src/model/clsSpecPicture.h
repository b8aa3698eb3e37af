#pragma once
// Type 4: a picture; also the page's background object.
//
// Bitmaps: the picture owns two surfaces (Surface.h), the full bitmap (the
// image at its natural size) and the object-sized bitmap (tiled or stretched
// to the object, effects and border applied). Each Surface holds its bitmap,
// so the bitmap handles lHBMP / lHBMPSmall of the original design are the
// images of getHDC() / getHDCSmall(). A picture holds an image in memory
// exactly when getHDC() is not null. Copies of the object never copy the
// surfaces: they reload from the shared temporary picture file sTmpFileName.
#include "model/Surface.h"
#include "model/clsSpec.h"
#include "services/FileUtils.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace qob {

class clsObjInfo;

// Values of clsSpecPicture::iExportType. The properties panel lists "Auto",
// "JPEG", "PNG"; the third stores 7 (the PNG picture type code), not 2.
inline constexpr qint32 kPictureExportAuto = 0;
inline constexpr qint32 kPictureExportJPEG = 1;
inline constexpr qint32 kPictureExportPNG = 7;

// The iExportType stored for entry `choice` (0, 1, 2) of that list; other
// entries give kPictureExportAuto.
qint32 PictureExportTypeOfChoice(int choice) noexcept;
// The list entry showing an iExportType; -1 for a value the list has not.
int PictureExportChoiceOf(qint32 exportType) noexcept;

// What the last picture export wrote for a picture, kept in memory only. An
// export that would make the same file from the same source, into a file that
// is still as that export left it, has nothing to write.
struct PictureExportStamp {
    QString destination;
    // The source and format the file was made from (see modPicExport.cpp).
    QByteArray source;
    // The destination file just after the export.
    FileStamp file;
};

class clsSpecPicture : public clsSpec {
public:
    clsSpecPicture();
    ~clsSpecPicture() override;

    // File the picture was loaded from; "" for pasted or generated pictures.
    QString sOrigFileName;
    // The picture's working copy in the program's temporary folder.
    QString sTmpFileName;
    // Picture type code of the working copy (0 none, 1 JPEG, 2 GIF, 7 PNG ...).
    qint32 iTmpType = 0;
    // (lHBMP: the image of getHDC().)
    // Size of the full bitmap.
    qint32 lWidth = 0;
    qint32 lHeight = 0;
    // (lHBMPSmall: the image of getHDCSmall().)
    // Size of the object-sized bitmap.
    qint32 lWidthSmall = 0;
    qint32 lHeightSmall = 0;
    QString sALinkTo;
    QString sATarget;
    QString sAName;
    QString sAltText;
    // Repeat the image instead of stretching it.
    bool bTile = false;
    // Export format: 0 "Auto", 1 "JPEG", 7 "PNG".
    qint32 iExportType = 0;
    // Client-side events.
    QString sEvents;
    // File name to export under; "" means a name made from the id.
    QString sExportName;
    // 0 "Normal", 1 "Good", 2 "Superb".
    qint32 iJPEGQuality = 1;
    // Qualified ids of the roll-over and roll-click pictures; "" for none.
    QString sRollOverImage;
    QString sRollClickImage;
    // Comma-separated effects list.
    QString sEffects;
    // Border drawn into the object-sized bitmap.
    qint16 iBorderWidth = 0;
    qint32 lBorderColor = 0x000000;
    // The label or rectangle this picture was made from ("Transform to
    // picture"); shared by copies of the object. Null for none.
    std::shared_ptr<clsObjInfo> oOldObject;
    // Not saved and not copied with the object.
    PictureExportStamp oLastExport;

    // The surface of the full bitmap; null when no image is loaded.
    Surface *getHDC() const noexcept { return m_hdc.get(); }
    // The surface of the object-sized bitmap; null when there is none.
    Surface *getHDCSmall() const noexcept { return m_hdcSmall.get(); }

    // Takes ownership of newHDC and holds it as the full bitmap. A different
    // surface held before is released first; handing back the surface already
    // held releases nothing. A null or empty surface releases the image:
    // getHDC() becomes null.
    void setHDC(std::unique_ptr<Surface> newHDC);
    // The same for the object-sized bitmap.
    void setHDCSmall(std::unique_ptr<Surface> newHDC);

private:
    static void Store(std::unique_ptr<Surface> &slot, std::unique_ptr<Surface> newHDC);

    std::unique_ptr<Surface> m_hdc;
    std::unique_ptr<Surface> m_hdcSmall;
};

} // namespace qob
