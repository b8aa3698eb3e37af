/*
 * Serializes a page into the project file layout. SaveProjectFile protects the target with a
 * backup and a save file, then WriteProject writes the header and one record per object.
 * WriteObjectRecord writes the shared fields and shadow, then the type's own fields, recursing
 * through a picture's previous object. A picture's image is stored as a 32-bit length plus the raw
 * bytes of its temporary file. Errors are thrown as QobError until SaveProjectFile turns them into
 * the returned text.
 */
#include "project/ProjectWriter.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectMessages.h"
#include "project/ProjectPaths.h"
#include "project/ProjectStream.h"
#include "project/ProjectVersions.h"
#include "services/Interaction.h"
#include "services/Paths.h"
#include "services/QobError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>
#include <unistd.h>

namespace qob {
namespace {

constexpr char kMagic[] = "PLOVA HTML Editor";
// Embedded files are copied in pieces of at most 1 MiB, so a large picture never needs its whole
// size in memory at once.
constexpr qint64 kCopyChunk = 1024 * 1024;

// The four shadow values, each as a long, in the order the reader expects them.
void WriteShadow(ProjectOutput &out, const clsShadow &s)
{
    out.WriteLong(s.iShadowWidth);
    out.WriteLong(s.iShadowGrade);
    out.WriteLong(s.lShadowColor);
    out.WriteLong(s.iShadowType);
}

void WritePicture(ProjectOutput &out, const clsSpecPicture &s, const QString &projectPath)
{
    // A picture without a temporary picture file has no image data (its
    // image could not be loaded, or it was reset): it is stored as type 0
    // with empty data, which reads back as the same picture without an image.
    const bool hasData = !s.sTmpFileName.isEmpty();
    out.WriteText(s.sOrigFileName);
    out.WriteText(s.sALinkTo);
    out.WriteText(s.sATarget);
    out.WriteText(s.sAName);
    out.WriteBool(s.bTile);
    out.WriteText(s.sAltText);
    out.WriteText(s.sEvents);
    out.WriteLong(s.iExportType);
    // Type 0 pairs with the zero-length data written below, so a picture without data reads back
    // as the same empty picture.
    out.WriteLong(hasData ? s.iTmpType : 0);
    out.WriteText(s.sExportName);
    out.WriteLong(s.iJPEGQuality);
    out.WriteText(s.sRollOverImage);
    out.WriteText(s.sRollClickImage);
    out.WriteText(s.sEffects);
    out.WriteLong(s.iBorderWidth);
    out.WriteLong(s.lBorderColor);
    // A flag, then, when it is set, the previous object's whole record, written by this same
    // function.
    out.WriteBool(s.oOldObject != nullptr);
    if (s.oOldObject)
        WriteObjectRecord(out, *s.oOldObject, projectPath);
    // With data, the length and bytes of the temporary file; without data, a length of 0 and no
    // bytes.
    if (hasData)
        WriteEmbeddedFile(out, s.sTmpFileName);
    else
        out.WriteLong(0);
}

// A text input or a button, in its stored order: the text input's iMaxLen
// (`maxLen`, null for a button) stands between the font name and iType.
void WriteFormControl(ProjectOutput &out, const clsSpecFormControl &s, const qint16 *maxLen)
{
    out.WriteLong(s.lBackColor);
    out.WriteLong(s.lForeColor);
    out.WriteLong(s.iBorderWidth);
    out.WriteLong(s.lBorderColor);
    out.WriteText(s.sText);
    out.WriteLong(s.iFontSize);
    out.WriteBool(s.bFontBold);
    out.WriteBool(s.bFontItalic);
    out.WriteBool(s.bFontUnderline);
    out.WriteBool(s.bFontStrikeout);
    out.WriteText(s.sFontName);
    // Only text inputs pass maxLen, so a button's record has no such field.
    if (maxLen)
        out.WriteLong(*maxLen);
    out.WriteLong(s.iType);
    out.WriteBool(s.bDisabled);
    out.WriteText(s.sEvents);
}

QString FileError(const QString &path, const QString &why) { return path + QLatin1Char(' ') + why; }

// "<path>.bak" becomes the file now at the path. A hard link costs nothing
// and survives the new file being moved over the path; a copy is the
// fallback where links are not possible.
void MakeBackup(const QString &path, const QString &backup)
{
    // An existing backup is removed first, since link() fails when its target already exists.
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        throw QobError(FileError(backup, QStringLiteral("cannot be deleted")));
    // A link to a symbolic link would follow the new file; copy those.
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(backup);
    // If linking fails for any reason, the copy below is tried instead.
    if (!QFileInfo(path).isSymLink() && ::link(from.constData(), to.constData()) == 0)
        return;
    QFile source(path);
    if (!source.copy(backup))
        throw QobError(FileError(backup, source.errorString()));
}

} // namespace

bool BackgroundIsStored(const clsPage &page)
{
    const clsSpecPicture *bg = page.oPicBackGround.Picture();
    // A non-null getHDC() means a decoded bitmap exists; otherwise a temporary file that has not
    // been decoded yet still counts.
    return bg && (bg->getHDC() != nullptr || !bg->sTmpFileName.isEmpty());
}

void WriteEmbeddedFile(ProjectOutput &out, const QString &path)
{
    const QString failure = MsgErrorSavingImage(path);
    // An empty path has no file to read, so it fails with the same message.
    if (path.isEmpty())
        throw QobError(kErrReported, failure);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw QobError(kErrReported, failure);
    const qint64 size = file.size();
    // The length is stored as a signed 32-bit value, so files over 2147483647 bytes cannot be
    // embedded.
    if (size < 0 || size > std::numeric_limits<qint32>::max())
        throw QobError(kErrReported, failure);
    out.WriteLong(static_cast<qint32>(size));
    // The buffer holds min(1 MiB, size) bytes, and at least 1. A 300-byte file gets a 300-byte
    // buffer and one read; a 5 MiB file reuses a 1 MiB buffer five times.
    QByteArray chunk(static_cast<qsizetype>(std::min(kCopyChunk, std::max<qint64>(size, 1))), Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 got = file.read(chunk.data(), std::min<qint64>(left, chunk.size()));
        // A read that returns 0 or an error, such as for a file that shrank after it was measured,
        // ends the copy instead of looping forever.
        if (got <= 0)
            throw QobError(kErrReported, failure);
        out.WriteRaw(chunk.constData(), got);
        left -= got;
    }
}

void WriteObjectRecord(ProjectOutput &out, const clsObjInfo &o, const QString &projectPath)
{
    // The type comes first so the reader knows which type-specific fields follow the shared ones.
    out.WriteLong(o.iObjectType());
    out.WriteText(o.sId);
    out.WriteLong(o.lLeft);
    out.WriteLong(o.lTop);
    out.WriteLong(o.lRight);
    out.WriteLong(o.lBottom);
    out.WriteBool(o.bSelected);
    out.WriteBool(o.bProportion);
    // dProp is widened to double for the stored field.
    out.WriteDouble(static_cast<double>(o.dProp));
    out.WriteLong(o.iVisibleForEditor);
    out.WriteBool(o.bVisibleForHTML);
    out.WriteBool(o.bResizeX);
    out.WriteBool(o.bResizeY);
    out.WriteBool(o.bMove);
    WriteShadow(out, o.oShadow);

    // Types without a case here write only the shared fields and the shadow.
    switch (o.iObjectType()) {
    case kTypeLabel: {
        const clsSpecLabel &s = *o.Label();
        out.WriteText(s.sFormattedText);
        out.WriteText(s.sText);
        out.WriteLong(s.iTextAlign);
        out.WriteLong(s.iExportType);
        break;
    }
    case kTypeRect: {
        const clsSpecRect &s = *o.Rect();
        out.WriteLong(s.iBorderWidth);
        out.WriteLong(s.lBorderColor);
        out.WriteBool(s.bTransparent);
        out.WriteLong(s.lBackColor);
        break;
    }
    case kTypePicture:
        WritePicture(out, *o.Picture(), projectPath);
        break;
    case kTypeText:
        WriteFormControl(out, *o.Text(), &o.Text()->iMaxLen);
        break;
    case kTypeHTML: {
        const clsSpecHTML &s = *o.HTML();
        out.WriteText(s.sText);
        out.WriteLong(s.iOverflow);
        break;
    }
    case kTypeButton:
        WriteFormControl(out, *o.Button(), nullptr);
        break;
    case kTypeQOBFile: {
        const clsSpecQOBFile &s = *o.QOBFile();
        out.WriteText(s.sAbsolutePath);
        // Both the absolute path and its form relative to projectPath are stored.
        out.WriteText(StoredRelativePath(s.sAbsolutePath, projectPath));
        break;
    }
    default:
        break;
    }
}

void WritePageHeader(ProjectOutput &out, const clsPage &page)
{
    // The magic is written as its 17 characters, without the terminating null.
    out.WriteRaw(kMagic, 17);
    // The header always claims the current version, whatever version the page was read from,
    // because every field of the current layout follows.
    out.WriteText(QString::fromLatin1(kVersionCurrent));
    out.WriteText(page.sPageTitle);
    out.WriteLong(page.lPageBackColor);
    out.WriteLong(page.lPageForeColor);
    out.WriteLong(page.lPageLinkColor);
    out.WriteLong(page.lPageVLinkColor);
    out.WriteLong(page.lPageALinkColor);
    out.WriteText(page.sPageDescription);
    out.WriteText(page.sPageKeywords);
    out.WriteText(page.sPageHTMLHead);
    out.WriteText(page.sPageHTMLEnd);
    out.WriteText(page.sPageTopCode);
    out.WriteText(page.sPageBottomCode);
    out.WriteText(page.sEvents);
    out.WriteBool(page.bInherits);
    out.WriteText(page.sPageAuthor);
    out.WriteText(page.sPageCopyright);
    const bool background = BackgroundIsStored(page);
    out.WriteBool(background);
    if (background)
        WriteObjectRecord(out, page.oPicBackGround, QString());
    const clsExport &ex = *page.oExport;
    out.WriteText(ex.sExportedFile);
    out.WriteText(ex.sExportedOtherFilesDir);
    out.WriteText(ex.sExportedIncludeFile);
    out.WriteBool(ex.bDyn);
    out.WriteBool(ex.bDynAllDep);
    out.WriteBool(ex.bDynMainPage);
    out.WriteBool(ex.bCSSFile);
    out.WriteLong(ex.iPageType);
    out.WriteBool(ex.bSorting);
    out.WriteBool(ex.bJSFile);
    out.WriteText(page.sPrefix);
    // The count is checked before it is written, so an oversized page fails before any object
    // record is written.
    if (page.CollObjects.size() > size_t(std::numeric_limits<qint32>::max()))
        throw QobError(kErrReported, ValueOutOfRangeText());
    out.WriteLong(static_cast<qint32>(page.CollObjects.size()));
}

void WriteProject(QIODevice &device, const QString &name, const clsPage &page, const QString &projectPath)
{
    ProjectOutput out(device, name);
    WritePageHeader(out, page);
    for (const auto &object : page.CollObjects)
        WriteObjectRecord(out, *object, projectPath);
    out.Flush();
}

QString SaveProjectFile(const QString &path, const clsPage &page, bool keepBackup, Interaction &ui)
{
    const QString backup = path + QStringLiteral(".bak");
    try {
        // Like the file it replaces, the backup is made first: after a
        // failed save both the path and the ".bak" hold the previous file.
        if (QFileInfo::exists(path))
            MakeBackup(path, backup);
        // Unbuffered: a write that fails (a full disk) fails at once with its
        // reason; a buffered one would only fail in commit(), whose error text
        // has been reset by then ("Unknown error").
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw QobError(kErrReported, FileError(path, file.errorString()));
        // The target path is also the projectPath, so imported page files are stored relative to
        // the saved file.
        WriteProject(file, path, page, path);
        // commit() moves the finished file over the path. If anything throws earlier, the
        // QSaveFile is destroyed without committing and the path keeps its old content.
        if (!file.commit())
            throw QobError(kErrReported, FileError(path, file.errorString()));
        // The backup is removed only after the commit has succeeded, so a failed save still leaves
        // it in place.
        if (!keepBackup && QFileInfo::exists(backup) && !QFile::remove(backup))
            throw QobError(kErrReported, FileError(backup, QStringLiteral("cannot be deleted")));
    } catch (const QobError &e) {
        // Every QobError becomes the returned text; the status line is set only on success.
        return UnexpectedErrorText(e.code(), e.description());
    }
    ui.SetStatusText(MsgSaved(FileNameOf(path)));
    return {};
}

} // namespace qob
