/*
 * Writes a page object's picture or a page background to an export folder, either by encoding a
 * bitmap as JPEG or PNG or by copying the picture's temporary original file. The export functions
 * make sure the picture is loaded, pick the source and extension with ChooseObjectFile or
 * ChooseBackgroundFile, build a lower-case file name and hand over to WriteChosenFile.
 * WriteChosenFile compares a description of the source (SourceOf) with the stamp kept in
 * oLastExport and skips encoding when nothing has changed; otherwise it writes the export
 * temporary file and moves it into place. Any exception on the way is rethrown by
 * RethrowAsExportError as a QobError carrying message 0308 with the object id.
 */
#include "modPicExport.h"

#include "FreeImageBinding.h"
#include "PictureTypes.h"
#include "modPicture.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/FileUtils.h"
#include "services/Language.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include <cstdlib>
#include <exception>
#include <new>

namespace qob {

namespace {

// Used by ExtensionBySize: both sides must exceed it, so 301 x 301 gives ".jpg" but 400 x 300
// gives ".png".
constexpr int kJpegThreshold = 300;

enum class Source { ObjectBitmap, FullBitmap, Original };

struct Choice {
    Source source = Source::ObjectBitmap;
    QString extension; // ".jpg", ".png", ".gif"
};

// Both kinds of slash become "_", so an export name cannot put the file into a subfolder.
QString SafeBaseName(QString base)
{
    base.replace(u'/', u'_');
    base.replace(u'\\', u'_');
    return base.toLower();
}

// An empty folder gives the bare name.
QString JoinFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

// For example iTmpType kPicJPEG gives ".jpg".
QString OriginalExtension(const clsSpecPicture &pic)
{
    return u'.' + ExtensionFromPictureType(pic.iTmpType).toLower();
}

// Only JPEG, GIF or PNG originals whose temporary file still exists may be copied as they are.
bool OriginalUsable(const clsSpecPicture &pic)
{
    return IsWebPictureType(pic.iTmpType) && !pic.sTmpFileName.isEmpty()
           && QFileInfo(pic.sTmpFileName).isFile();
}

Choice ChooseObjectFile(const clsSpecPicture &pic, int gridWidth)
{
    switch (pic.iExportType) {
    case kPicJPEG: return {Source::ObjectBitmap, QStringLiteral(".jpg")};
    case kPicPNG: return {Source::ObjectBitmap, QStringLiteral(".png")};
    default: break;
    }
    const Choice bySize{Source::ObjectBitmap, ExtensionBySize(pic.lWidthSmall, pic.lHeightSmall)};
    if (!pic.bTile)
        return bySize;
    // A tile only stands for the object when it is about the object's size:
    // the page shows the file at the object's size, so a small tile copied
    // as it is would appear stretched instead of repeated.
    const int slack = 2 * gridWidth;
    // For example with gridWidth 5 the slack is 10: a 100 x 100 tile on a 108 x 95 object counts
    // as close in size.
    const bool closeInSize = std::abs(pic.lWidth - pic.lWidthSmall) <= slack
                             && std::abs(pic.lHeight - pic.lHeightSmall) <= slack;
    // A border or effects would be lost if the original file were copied.
    const bool plain = pic.iBorderWidth <= 0 && pic.sEffects.trimmed().isEmpty();
    if (closeInSize && plain && OriginalUsable(pic))
        return {Source::Original, OriginalExtension(pic)};
    return bySize;
}

Choice ChooseBackgroundFile(const clsSpecPicture &pic)
{
    switch (pic.iExportType) {
    case kPicJPEG: return {Source::FullBitmap, QStringLiteral(".jpg")};
    case kPicPNG: return {Source::FullBitmap, QStringLiteral(".png")};
    default: break;
    }
    // A background takes a usable original before its bitmap, with no size or effects test.
    if (OriginalUsable(pic))
        return {Source::Original, OriginalExtension(pic)};
    return {Source::FullBitmap, ExtensionBySize(pic.lWidth, pic.lHeight)};
}

// What decides the bytes of the file: the format and, for a bitmap, its
// quality, size and a hash of its pixels; for a copied original, the
// temporary picture file as it is now. Encoding is deterministic, so equal
// sources give equal files.
QByteArray SourceOf(const clsSpecPicture &pic, const Choice &choice, const Surface *surface)
{
    // The extension comes first, so the same pixels saved as ".jpg" and as ".png" give different
    // sources.
    QByteArray source = choice.extension.toLatin1();
    if (choice.source == Source::Original) {
        // An original is described by its path, size and time; its bytes are not hashed.
        const FileStamp original = FileStampOf(pic.sTmpFileName);
        source += " original " + pic.sTmpFileName.toUtf8() + ' ' + QByteArray::number(original.size) + ' '
                  + QByteArray::number(original.time);
        return source;
    }
    // An empty source turns off both the skip test and the recording of the stamp.
    if (!surface || surface->isNull())
        return {};
    const QImage &image = surface->image();
    if (choice.extension == u".jpg")
        source += " quality " + QByteArray::number(pic.iJPEGQuality);
    source += ' ' + QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + ' '
              + QByteArray::number(int(image.format())) + ' '
              + QByteArray::number(quint64(qHashBits(image.constBits(), size_t(image.sizeInBytes()), 0)));
    return source;
}

// Steps 4 and 5: write to the export temporary file, then move it into
// place unless the destination already holds the same bytes. When the last
// export of this picture made the destination from the same source and the
// file has not changed since, it already holds those bytes: nothing is
// encoded. True when the destination was created or changed.
bool WriteChosenFile(clsSpecPicture &pic, const Choice &choice, const QString &destination, TempFolder &temp)
{
    // A copied original reads no bitmap, so its surface is null.
    const Surface *surface = choice.source == Source::FullBitmap ? pic.getHDC()
                             : choice.source == Source::ObjectBitmap ? pic.getHDCSmall()
                                                                     : nullptr;
    const QByteArray source = SourceOf(pic, choice, surface);
    PictureExportStamp &last = pic.oLastExport;
    if (!source.isEmpty() && last.destination == destination && last.source == source) {
        const FileStamp now = FileStampOf(destination);
        // The destination must still exist (size 0 or more) and match the stamp of the last export
        // in size and time.
        if (now.size >= 0 && now == last.file)
            return false;
    }
    // Cleared before writing, so a failure below leaves no stamp and the next export writes again.
    last = PictureExportStamp();

    const QString fresh = temp.ExportTempFile();
    // Removes a leftover temporary file first, because QFile::copy does not overwrite an existing
    // file.
    DeleteFile(fresh, true);
    bool written = false;
    SaveFailure why = SaveFailure::File;
    if (choice.source == Source::Original) {
        written = QFile::copy(pic.sTmpFileName, fresh);
    } else {
        // A missing surface gives a null image; the save then reports why it failed through `why`.
        const QImage image = surface ? surface->image() : QImage();
        written = choice.extension == u".jpg" ? SavePictureAsJPEG(image, fresh, pic.iJPEGQuality, &why)
                                              : SavePictureAsPNG(image, fresh, &why);
    }
    if (!written) {
        DeleteFile(fresh, true);
        // The sizes only go into the error message, taken from the bitmap that was being written.
        const int w = choice.source == Source::FullBitmap ? pic.lWidth : pic.lWidthSmall;
        const int h = choice.source == Source::FullBitmap ? pic.lHeight : pic.lHeightSmall;
        switch (why) {
        case SaveFailure::NoBitmap:
            throw QobError(kErrReported, QStringLiteral("The picture has no pixels to write: %1 x %2").arg(w).arg(h));
        case SaveFailure::Memory:
            throw QobError(kErrReported,
                           QStringLiteral("Not enough memory to write the %1 x %2 pixel picture").arg(w).arg(h));
        default:
            throw QobError(kErrReported, QStringLiteral("%1 cannot be written").arg(fresh));
        }
    }
    bool moved = false;
    try {
        // If the move throws, the temporary file is removed before the exception goes on.
        moved = MoveIfChanged(fresh, destination);
    } catch (...) {
        DeleteFile(fresh, true);
        throw;
    }
    const FileStamp now = FileStampOf(destination);
    // The stamp is recorded even when the move was skipped because the destination already held
    // the same bytes.
    if (!source.isEmpty() && now.size >= 0) {
        last.destination = destination;
        last.source = source;
        last.file = now;
    }
    return moved;
}

// Must be called inside a catch block: the bare throw rethrows the exception being handled.
// QobError keeps its code; memory and standard errors become kErrReported; any other exception
// type passes on unchanged.
[[noreturn]] void RethrowAsExportError(const QString &id)
{
    const QString english = QStringLiteral("Error exporting image '%1'.[CR]%2.");
    try {
        throw;
    } catch (const QobError &e) {
        throw QobError(e.code(), TranslateMessageWith(QStringLiteral("0308"), english, id, e.description()));
    } catch (const std::bad_alloc &) {
        throw QobError(kErrReported, TranslateMessageWith(QStringLiteral("0308"), english, id,
                                                          QStringLiteral("Not enough memory")));
    } catch (const std::exception &e) {
        throw QobError(kErrReported,
                       TranslateMessageWith(QStringLiteral("0308"), english, id, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace

QString ExtensionBySize(int width, int height)
{
    return width > kJpegThreshold && height > kJpegThreshold ? QStringLiteral(".jpg") : QStringLiteral(".png");
}

QString ExportObjectPicture(clsObjInfo &object, const QString &folder, const QString &pagePrefix,
                            const QString &namePrefix, TempFolder &temp, int gridWidth, Interaction &ui,
                            bool *written)
{
    clsSpecPicture *pic = object.Picture();
    if (!pic)
        return {};
    try {
        EnsurePictureLoaded(object, ui);
        // Without a full bitmap nothing is written and the name is empty.
        if (!pic->getHDC())
            return {};
        // The file must show the object as it is now, also when it was resized
        // since its object-sized bitmap was built.
        const QSize size = ObjectBitmapSize(object);
        if (!pic->getHDCSmall() || pic->lWidthSmall != size.width() || pic->lHeightSmall != size.height())
            MakeObjectSmallBitmap(object, ui);
        // The default name is namePrefix, then pagePrefix, then the object id; an export name
        // replaces all three.
        const QString base = pic->sExportName.isEmpty() ? namePrefix + pagePrefix + object.sId : pic->sExportName;
        const Choice choice = ChooseObjectFile(*pic, gridWidth);
        const QString name = SafeBaseName(base) + choice.extension;
        const bool changed = WriteChosenFile(*pic, choice, JoinFolder(folder, name), temp);
        // `written` is set only on success; a thrown error leaves it as it was.
        if (written)
            *written = changed;
        return name;
    } catch (...) {
        RethrowAsExportError(object.sId);
    }
}

QString ExportBackgroundPicture(const QString &folder, clsPage &page, const QString &namePrefix,
                                TempFolder &temp, Interaction &ui, bool *written)
{
    clsObjInfo &object = page.oPicBackGround;
    clsSpecPicture *pic = object.Picture();
    if (!pic)
        return {};
    try {
        EnsurePictureLoaded(object, ui);
        if (!pic->getHDC())
            return {};
        // A background's default name has no page prefix.
        const QString base = pic->sExportName.isEmpty() ? namePrefix + object.sId : pic->sExportName;
        const Choice choice = ChooseBackgroundFile(*pic);
        const QString name = SafeBaseName(base) + choice.extension;
        const bool changed = WriteChosenFile(*pic, choice, JoinFolder(folder, name), temp);
        if (written)
            *written = changed;
        return name;
    } catch (...) {
        RethrowAsExportError(object.sId);
    }
}

} // namespace qob
