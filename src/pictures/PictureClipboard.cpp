/*
 * Moves pictures between picture objects and a QMimeData source. Pasting takes the image that
 * hasImage() offers, or else each "image/..." format in the order the data lists them. It decodes
 * metafile bytes with RenderEmf or RenderWmf and any other bytes with Qt, lays transparent pixels
 * over white, and hands the result to SetPictureImage. Copying rebuilds the object-sized bitmap
 * when it is missing or stale and puts a copy on the clipboard. It then reads the clipboard back
 * and shows message 0012 when no image is there. The overloads without a QMimeData or QClipboard
 * use the application clipboard and need qGuiApp.
 */
#include "PictureClipboard.h"

#include "Metafiles.h"
#include "PictureImage.h"
#include "modPicture.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/QobError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace qob {

namespace {

// The image on white, as a Format_RGB32 image.
QImage Opaque(const QImage &image)
{
    // Null images and images without alpha need no compositing, only a format conversion.
    if (image.isNull() || !image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    // When allocating `out` fails, the null image is returned as it is, so callers see no picture.
    if (out.isNull())
        return out;
    // Filling with white before drawing makes each pixel the source composited over white, because
    // QPainter's default mode is source-over.
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// An "image/..." format that a picture can be read from: what Qt's image
// readers know, and the Windows metafiles.
bool IsPictureFormat(const QString &format)
{
    if (!format.startsWith(QLatin1String("image/")))
        return false;
    // The reader list is built on the first call and kept from then on.
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    // mid(6) drops the "image/" prefix. Any subtype ending in wmf or emf, such as "image/x-wmf",
    // counts even when Qt has no reader for it.
    const QString kind = format.mid(6).toLower();
    return kind.endsWith(QLatin1String("wmf")) || kind.endsWith(QLatin1String("emf")) ||
           readable.contains(format.toLatin1().toLower());
}

QImage DecodeImageBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // EMF is tested before WMF, and both before Qt's decoders, so metafile bytes never reach
    // QImage::fromData.
    if (LooksLikeEmf(bytes))
        return RenderEmf(bytes);
    if (LooksLikeWmf(bytes))
        return RenderWmf(bytes);
    return QImage::fromData(bytes);
}

QImage ClipboardImage(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // An offered image that converts to a null QImage falls through to the byte formats.
        if (!image.isNull())
            return image;
    }
    // The first format that decodes wins. Formats that are not pictures, and bytes that do not
    // decode, are skipped.
    for (const QString &format : data->formats()) {
        if (!IsPictureFormat(format))
            continue;
        const QImage image = DecodeImageBytes(data->data(format));
        if (!image.isNull())
            return image;
    }
    return {};
}

// The object-sized bitmap as the canvas would draw it now; null when there
// is none.
QImage ObjectSizedBitmap(clsObjInfo &object, Interaction &ui)
{
    clsSpecPicture *pic = object.Picture();
    // Loading comes before the checks, so a picture whose full bitmap was not loaded yet still
    // counts. lLeft to lBottom give the drawn size.
    EnsurePictureLoaded(object, ui);
    const int w = object.lRight - object.lLeft;
    const int h = object.lBottom - object.lTop;
    if (!pic->getHDC() || w < 1 || h < 1)
        return {};
    // The small bitmap is rebuilt when it is absent or was built for another size, for example
    // after a resize from 100 x 50 to 120 x 50. A failed build means no bitmap.
    if (!pic->getHDCSmall() || pic->lWidthSmall != w || pic->lHeightSmall != h) {
        try {
            MakeObjectSmallBitmap(object, ui);
        } catch (const QobError &) {
            return {};
        }
    }
    const Surface *small = pic->getHDCSmall();
    // copy() gives the clipboard its own pixels, apart from the surface.
    return small ? small->image().copy() : QImage();
}

void ShowCopyFailed(Interaction &ui)
{
    ui.ShowError(TranslateMessage(QStringLiteral("0012"),
                                  QStringLiteral("Error while pasting the bitmap to the clipboard!")));
}

bool OffersImage(const QClipboard &clipboard)
{
    const QMimeData *data = clipboard.mimeData();
    // Reads back what the clipboard holds instead of relying on setImage having worked.
    return data && data->hasImage() && !qvariant_cast<QImage>(data->imageData()).isNull();
}

} // namespace

bool ClipboardHoldsPicture(const QMimeData *data)
{
    if (!data)
        return false;
    // hasImage alone answers yes here, even for an image that later proves null;
    // ReadClipboardPicture then returns false.
    if (data->hasImage())
        return true;
    const QStringList formats = data->formats();
    return std::any_of(formats.begin(), formats.end(), IsPictureFormat);
}

bool ReadClipboardPicture(const QMimeData *data, std::unique_ptr<Surface> &dc, int &width,
                          int &height)
{
    return TakeMemoryBitmap(Opaque(ClipboardImage(data)), dc, width, height);
}

bool PastePictureFromClipboard(clsObjInfo &object, const QMimeData *data, TempFolder &temp)
{
    if (object.iObjectType() != kTypePicture || !object.Picture())
        return false;
    std::unique_ptr<Surface> dc;
    int w = 0, h = 0;
    if (ReadClipboardPicture(data, dc, w, h) && SetPictureImage(object, *dc, temp))
        return true;
    // After a failed read or SetPictureImage, the current image still gets a fresh temporary file.
    // An error there is swallowed and the result stays false.
    try {
        MakeTemporaryCopy(object, temp);
    } catch (const QobError &) {
    }
    return false;
}

bool PastePictureFromClipboard(clsObjInfo &object, TempFolder &temp)
{
    // Without a QGuiApplication the paste sees null data, which counts as a clipboard with no
    // picture.
    const QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    return PastePictureFromClipboard(object, clipboard ? clipboard->mimeData() : nullptr, temp);
}

bool CopyPictureToClipboard(clsObjInfo &object, QClipboard &clipboard, Interaction &ui)
{
    if (object.iObjectType() != kTypePicture || !object.Picture())
        return false;
    const QImage bitmap = ObjectSizedBitmap(object, ui);
    // Clearing happens even when no bitmap was built, so an earlier image does not stay behind as
    // if it had been copied.
    clipboard.clear();
    if (!bitmap.isNull())
        clipboard.setImage(bitmap);
    if (OffersImage(clipboard))
        return true;
    ShowCopyFailed(ui);
    return false;
}

bool CopyPictureToClipboard(clsObjInfo &object, Interaction &ui)
{
    QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (clipboard)
        return CopyPictureToClipboard(object, *clipboard, ui);
    // Only picture objects report the failure. This matches the other overload, which returns
    // false silently for other types.
    if (object.iObjectType() == kTypePicture && object.Picture())
        ShowCopyFailed(ui);
    return false;
}

} // namespace qob
