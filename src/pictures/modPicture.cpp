#include "modPicture.h"

#include "FreeImageBinding.h"
#include "Metafiles.h"
#include "modPicEffect.h"
#include "PictureDecoding.h"
#include "PictureTypes.h"
#include "PlatformPictureLoader.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "services/FileUtils.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Numbers.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace qob {

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Reads picture data of type `code` into a new image (null on failure).
QImage DecodePicture(const QString &path, int code)
{
    if (code >= kPicJPEG && code <= kPicRLE) {
        // The platform picture loader: whatever of its formats the bytes hold.
        const QByteArray data = ReadAll(path);
        if (data.isEmpty())
            return {};
        if (LooksLikeEmf(data) || LooksLikeWmf(data)) {
            QString why;
            const QImage image = LooksLikeEmf(data) ? RenderEmf(data, &why) : RenderWmf(data, &why);
            if (image.isNull())
                SetFreeImageLastMessage(QStringLiteral("[Metafile] ") + why);
            return image;
        }
        return LoadWithPlatformLoader(data, path);
    }
    if (code >= kPicPNG && code <= kPicPSD)
        return LoadWithFreeImage(path, code);
    return {};
}

bool ReadPictureFileAs(const QString &path, int code, std::unique_ptr<Surface> &dc, int &width,
                       int &height)
{
    return TakeMemoryBitmap(DecodePicture(path, code), dc, width, height);
}

bool TakeLoadedImage(const QString &path, int code, clsObjInfo &object)
{
    clsSpecPicture *pic = object.Picture();
    std::unique_ptr<Surface> dc;
    int w = 0, h = 0;
    if (!ReadPictureFileAs(path, code, dc, w, h))
        return false;
    pic->sOrigFileName = path;
    pic->setHDC(std::move(dc));
    pic->lWidth = w;
    pic->lHeight = h;
    object.dProp = static_cast<float>(w) / static_cast<float>(h);
    return true;
}

// Copies a file to a destination that must not exist yet.
bool CopyFileTo(const QString &from, const QString &to)
{
    return QFile::copy(from, to);
}

// A temporary picture file name that no file uses yet. Names taken by other
// parts of the program (the project reader), or by another running
// instance, are skipped, never overwritten.
QString FreshTempPictureName(TempFolder &temp)
{
    for (int tries = 0; tries < 100000; ++tries) {
        const QString name = temp.NewTempPictureName();
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
    throw QobError(kErrReported, QStringLiteral("No free temporary picture file name in ") + temp.Path());
}

// After a failed load the picture keeps its image: its fresh temporary
// file is a copy of the one it has, not of sOrigFileName, which may have
// changed on disk since the picture was loaded from it. False when the
// picture has no usable temporary file.
bool CopyOwnTemporaryFile(clsObjInfo &object, TempFolder &temp)
{
    clsSpecPicture *pic = object.Picture();
    if (!pic || !IsWebPictureType(pic->iTmpType) || !QFileInfo(pic->sTmpFileName).isFile())
        return false;
    const QString name = FreshTempPictureName(temp);
    if (!CopyFileTo(pic->sTmpFileName, name))
        return false;
    pic->sTmpFileName = name;
    return true;
}

void FrameRing(QImage &img, int l, int t, int r, int b, QRgb px)
{
    for (int x = l; x < r; ++x) {
        reinterpret_cast<QRgb *>(img.scanLine(t))[x] = px;
        reinterpret_cast<QRgb *>(img.scanLine(b - 1))[x] = px;
    }
    for (int y = t; y < b; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        line[l] = px;
        line[r - 1] = px;
    }
}

QRgb PixelOf(qint32 color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Nearest-neighbour stretch of the top-left srcW x srcH of `src` into the
// rectangle (dx, dy, dw, dh) of `dst`, clipped to both images.
void StretchColorOnColor(const QImage &src, int srcW, int srcH, QImage &dst, int dx, int dy, int dw,
                         int dh)
{
    srcW = std::min(srcW, src.width());
    srcH = std::min(srcH, src.height());
    if (srcW <= 0 || srcH <= 0 || dw <= 0 || dh <= 0)
        return;
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> mapX(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        mapX[size_t(x)] = static_cast<int>((2 * qint64(x) + 1) * srcW / (2 * qint64(dw)));
    const int x0 = std::max(0, -dx), x1 = std::min(dw, dst.width() - dx);
    const int y0 = std::max(0, -dy), y1 = std::min(dh, dst.height() - dy);
    for (int y = y0; y < y1; ++y) {
        const int sy = static_cast<int>((2 * qint64(y) + 1) * srcH / (2 * qint64(dh)));
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(dy + y)) + dx;
        if (dw == srcW) {
            std::memcpy(out + x0, in + x0, sizeof(QRgb) * size_t(x1 - x0));
        } else {
            for (int x = x0; x < x1; ++x)
                out[x] = in[mapX[size_t(x)]];
        }
    }
}

// Copies the w x h block at (0, 0) of src to (x, y) of dst, clipped.
void Blit(const QImage &src, QImage &dst, int x, int y, int w, int h)
{
    w = std::min({w, src.width(), dst.width() - x});
    h = std::min({h, src.height(), dst.height() - y});
    if (w <= 0 || h <= 0 || x < 0 || y < 0)
        return;
    for (int row = 0; row < h; ++row)
        std::memcpy(reinterpret_cast<QRgb *>(dst.scanLine(y + row)) + x, src.constScanLine(row),
                    sizeof(QRgb) * size_t(w));
}

} // namespace

bool RenderPictureFile(const QString &path, QImage &picLoad)
{
    const int code = PictureTypeFromExtension(PictureExtensionOf(path));
    if (code == kPicUnknown)
        return false;
    const QImage decoded = DecodePicture(path, code);
    if (decoded.isNull())
        return false;
    picLoad = decoded;
    return true;
}

bool ReadPictureFile(const QString &path, std::unique_ptr<Surface> &dc, int &width, int &height)
{
    const int code = PictureTypeFromExtension(PictureExtensionOf(path));
    if (code == kPicUnknown)
        return false;
    return ReadPictureFileAs(path, code, dc, width, height);
}

bool TakeMemoryBitmap(const QImage &picture, std::unique_ptr<Surface> &dc, int &width,
                      int &height)
{
    if (picture.isNull())
        return false;
    auto copy = CopyToMemoryBitmap(Surface(picture), picture.width(), picture.height(),
                                   picture.width(), picture.height());
    if (!copy || copy->isNull())
        return false;
    width = picture.width();
    height = picture.height();
    dc = std::move(copy);
    return true;
}

std::unique_ptr<Surface> CopyToMemoryBitmap(const Surface &source, int srcW, int srcH, int dstW,
                                            int dstH)
{
    auto out = std::make_unique<Surface>(dstW, dstH);
    if (out->isNull() || source.isNull())
        return out;
    StretchColorOnColor(source.image(), srcW, srcH, out->image(), 0, 0, dstW, dstH);
    return out;
}

std::unique_ptr<Surface> TileToMemoryBitmap(const Surface &source, int srcW, int srcH, int dstW,
                                            int dstH)
{
    auto out = std::make_unique<Surface>(dstW, dstH);
    if (out->isNull() || source.isNull())
        return out;
    srcW = std::min(srcW, source.width());
    srcH = std::min(srcH, source.height());
    if (srcW <= 0 || srcH <= 0)
        return out;
    QImage &dst = out->image();
    if (srcW < dstW || srcH < dstH) {
        for (int y = 0; y <= dstH; y += srcH)
            for (int x = 0; x <= dstW; x += srcW)
                Blit(source.image(), dst, x, y, std::min(srcW, dstW - x), std::min(srcH, dstH - y));
    } else {
        Blit(source.image(), dst, 0, 0, dstW, dstH);
    }
    return out;
}

bool LoadPictureFile(const QString &path, clsObjInfo &object)
{
    if (object.iObjectType() != kTypePicture || !object.Picture())
        return false;
    const int code = PictureTypeFromExtension(PictureExtensionOf(path));
    if (code == kPicUnknown)
        return false;
    return TakeLoadedImage(path, code, object);
}

bool LoadPictureFile(const QString &path, clsObjInfo &object, TempFolder &temp)
{
    if (object.iObjectType() != kTypePicture || !object.Picture())
        return false;
    const bool ok = LoadPictureFile(path, object);
    if (ok || !CopyOwnTemporaryFile(object, temp))
        MakeTemporaryCopy(object, temp);
    return ok;
}

void MakeTemporaryCopy(clsObjInfo &object, TempFolder &temp)
{
    clsSpecPicture *pic = object.Picture();
    if (!pic)
        return;
    const QString name = FreshTempPictureName(temp);
    pic->sTmpFileName = name;
    if (!pic->sOrigFileName.isEmpty()) {
        pic->iTmpType = PictureTypeFromExtension(PictureExtensionOf(pic->sOrigFileName));
        // The original bytes of a web format are kept as they are. When the
        // original is gone (or was a reloaded temporary name) the image in
        // memory is written instead, so the picture is not lost.
        if (IsWebPictureType(pic->iTmpType) && CopyFileTo(pic->sOrigFileName, name))
            return;
    }
    pic->iTmpType = kPicPNG;
    if (pic->getHDC())
        SavePictureAsPNG(pic->getHDC()->image(), name);
}

bool LoadImageFromTemporary(clsObjInfo &object, Interaction &ui)
{
    clsSpecPicture *pic = object.Picture();
    if (!pic)
        return false;
    const QString tmp = pic->sTmpFileName;
    int code = kPicUnknown;
    switch (pic->iTmpType) {
    case 0:
    case kPicGIF: code = kPicGIF; break;
    case kPicJPEG: code = kPicJPEG; break;
    case kPicPNG: code = kPicPNG; break;
    default: break;
    }
    bool ok = false;
    const QFileInfo info(tmp);
    if (code != kPicUnknown && !tmp.isEmpty() && info.isFile()) {
        if (info.size() == 0)
            return true;
        // The file is read in place with the reader of its kind. It is the
        // picture's own copy of its image, so the file the picture was
        // loaded from stays what it was (a copy of the object, an undo step
        // or a reopened project shows and saves the user's file name).
        const QString origin = pic->sOrigFileName;
        ok = TakeLoadedImage(tmp, code, object);
        pic->sOrigFileName = origin;
    }
    if (ok)
        return true;
    ui.ShowError(TranslateMessageWith(QStringLiteral("0010"),
                                      QStringLiteral("Error loading image '%1'.[CR]The image will be reset."),
                                      object.sId));
    if (tmp.isEmpty() || !QFileInfo::exists(tmp)) {
        pic->sOrigFileName.clear();
        pic->sTmpFileName.clear();
        pic->iTmpType = 0;
    }
    return false;
}

bool EnsurePictureLoaded(clsObjInfo &object, Interaction &ui)
{
    clsSpecPicture *pic = object.Picture();
    if (!pic)
        return false;
    bool result = false;
    try {
        if (!pic->getHDC() && !pic->sTmpFileName.isEmpty())
            result = LoadImageFromTemporary(object, ui);
        if (pic->getHDC() && !pic->getHDCSmall())
            MakeObjectSmallBitmap(object, ui);
    } catch (const QobError &) {
        return false;
    }
    return result;
}

QSize ObjectBitmapSize(const clsObjInfo &object)
{
    const qint64 w = std::max<qint64>(0, qint64(object.lRight) - object.lLeft);
    const qint64 h = std::max<qint64>(0, qint64(object.lBottom) - object.lTop);
    if (w > 0 && h > 0 && !PictureSizeAcceptable(w, h))
        throw QobError(kErrReported, QStringLiteral("The picture '%1' is too large: %2 x %3 pixels, at most %4 pixels")
                                         .arg(object.sId).arg(w).arg(h).arg(kMaxPicturePixels));
    // One side of an empty bitmap may be anything; what is kept must fit.
    constexpr qint64 kIntMax = std::numeric_limits<int>::max();
    return {int(std::min(w, kIntMax)), int(std::min(h, kIntMax))};
}

void MakeObjectSmallBitmap(clsObjInfo &object, Interaction &ui)
{
    clsSpecPicture *pic = object.Picture();
    if (object.iObjectType() != kTypePicture || !pic)
        return;
    if (!pic->getHDC())
        throw QobError(kErrReported, QStringLiteral("MakeObjectSmallBitmap:HDC not set!"));
    const QSize size = ObjectBitmapSize(object);
    const int w = size.width(), h = size.height();
    const Surface &full = *pic->getHDC();
    std::unique_ptr<Surface> small =
        pic->bTile ? TileToMemoryBitmap(full, pic->lWidth, pic->lHeight, w, h)
                   : CopyToMemoryBitmap(full, pic->lWidth, pic->lHeight, w, h);
    if (!size.isEmpty() && small->isNull())
        throw QobError(kErrReported, QStringLiteral("Not enough memory for the %1 x %2 pixel bitmap of the picture '%3'")
                                         .arg(w).arg(h).arg(object.sId));
    Surface *target = small.get();
    pic->setHDCSmall(std::move(small));
    pic->lWidthSmall = w;
    pic->lHeightSmall = h;
    // An empty object has an empty bitmap: nothing to draw on.
    if (!pic->getHDCSmall() || pic->getHDCSmall() != target)
        return;
    ApplyPictureEffects(object, *target, 0, 0, w, h, &ui);
    QImage &img = target->image();
    const QRgb border = PixelOf(pic->lBorderColor);
    for (int i = 0; i < pic->iBorderWidth; ++i) {
        if (w - i <= i || h - i <= i)
            break;
        FrameRing(img, i, i, w - i, h - i, border);
    }
}

void ShowPicturePreview(const clsObjInfo &object, Surface &box, qint32 backColor, Interaction &ui)
{
    if (box.isNull())
        return;
    QImage &out = box.image();
    out.fill(PixelOf(backColor));
    const clsSpecPicture *pic = object.Picture();
    if (!pic || !pic->getHDC())
        return;
    const int a = box.width(), b = box.height();
    const int lw = pic->lWidth, lh = pic->lHeight;
    if (lw <= 0 || lh <= 0)
        return;
    int x, y, dw, dh;
    if (a < lw || b < lh) {
        const double r = std::max(double(lw) / a, double(lh) / b);
        dw = RoundHalfEven(lw / r);
        dh = RoundHalfEven(lh / r);
        x = RoundHalfEven((a - dw) / 2.0);
        y = RoundHalfEven((b - dh) / 2.0);
    } else {
        dw = lw;
        dh = lh;
        x = RoundHalfEven((a - lw) / 2.0);
        y = RoundHalfEven((b - lh) / 2.0);
    }
    StretchColorOnColor(pic->getHDC()->image(), lw, lh, out, x, y, dw, dh);
    ApplyPictureEffects(object, box, x, y, x + dw, y + dh, &ui);
}

bool PreviewPictureFile(const QString &path, Surface &box, qint32 backColor, Interaction &ui)
{
    clsObjInfo scratch;
    scratch.CreateType(kTypePicture);
    if (!LoadPictureFile(path, scratch))
        return false;
    ShowPicturePreview(scratch, box, backColor, ui);
    return true;
}

void ShowProgress(Interaction &ui, int percent)
{
    ui.ShowProgress(percent);
}

} // namespace qob
