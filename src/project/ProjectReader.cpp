/*
 * Reads a project file into a page. The file is opened as a regular file and its magic and version
 * are checked. The page fields are read in their stored order, followed by each object record.
 * ProjectReadState carries what one top-level read shares: the version stack that decides which
 * optional fields exist, the set of files already read, the object depth, imports that failed, and
 * the Interaction and temporary folder. LoadProjectFile turns thrown QobErrors into error text.
 */
#include "project/ProjectReader.h"

#include "model/LabelTextFormat.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ImportedPage.h"
#include "project/ProjectMessages.h"
#include "project/ProjectPaths.h"
#include "project/ProjectStream.h"
#include "project/ProjectVersions.h"
#include "pictures/modPicture.h"
#include "services/Interaction.h"
#include "services/Paths.h"
#include "services/QobError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qob {
namespace {

constexpr char kMagic[] = "PLOVA HTML Editor";
constexpr qint64 kMagicSize = 17;
// No accepted version text is longer; anything longer is not looked at.
constexpr qint32 kMaxVersionLength = 64;

QString NestingTooDeepText() { return QStringLiteral("Objects nested too deeply."); }
QString ImportsTooDeepText() { return QStringLiteral("Imported page files nested too deeply."); }

// i / n x 100, rounded to a whole number, halves to even; exact for any n.
int ProgressPercent(qint64 i, qint64 n)
{
    const qint64 num = i * 100;
    qint64 q = num / n;
    // Doubling the remainder compares it with half of n without fractions. For i = 3, n = 8: num =
    // 300, q = 37, twice = 8 equals n and q is odd, so the result is 38. For i = 1, n = 8: q = 12
    // is even and stays 12. n must be above zero.
    const qint64 twice = 2 * (num % n);
    if (twice > n || (twice == n && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

// Opens a regular file for reading; throws message 0013 when nothing is
// there. The file is opened without waiting and checked once open: a pipe
// (also one put in the file's place after the first look) would block until
// something wrote to it. Reads of a regular file never wait anyway.
void OpenForReading(QFile &file, const QString &path)
{
    // This first look by path gives the not-found message. The later fstat checks what was
    // actually opened, which can differ if the path changed in between.
    if (!ProjectFileExists(path))
        throw QobError(MsgFileNotFound(path));
    const QString local = PortablePath(path);
    const int fd = ::open(QFile::encodeName(local).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw QobError(path + QLatin1Char(' ') + qt_error_string(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw QobError(MsgNotAFile(path));
    }
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; before that, each
    // failure closes it here.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw QobError(path + QLatin1Char(' ') + file.errorString());
    }
}

// Magic and version; throws 0015 or 0016.
QString ReadSignature(ProjectInput &in, const QString &path)
{
    // A file shorter than the magic counts as not a project file rather than as a truncated one.
    if (in.Remaining() < kMagicSize || in.ReadBytes(kMagicSize) != QByteArray(kMagic, kMagicSize))
        throw QobError(MsgNotQobFile(path));
    // Checking for four bytes first gives the version message, not the truncated-file text that
    // ReadLong would throw.
    if (in.Remaining() < 4)
        throw QobError(MsgVersionUnknown(path));
    const qint32 n = in.ReadLong();
    // The length is bounded before ReadBytes allocates, so a huge or negative stored length never
    // reaches an allocation.
    if (n < 0 || n > kMaxVersionLength || n > in.Remaining())
        throw QobError(MsgVersionUnknown(path));
    const QByteArray raw = in.ReadBytes(n);
    const QString version = QString::fromLatin1(raw);
    if (!IsKnownVersion(version))
        throw QobError(MsgVersionUnknown(path));
    return version;
}

void ReadShadow(ProjectInput &in, clsShadow &s)
{
    s.iShadowWidth = in.ReadShort();
    s.iShadowGrade = in.ReadShort();
    s.lShadowColor = in.ReadLong();
    s.iShadowType = in.ReadShort();
}

void ReadLabel(ProjectInput &in, clsObjInfo &object)
{
    clsSpecLabel &s = *object.Label();
    s.sFormattedText = in.ReadText();
    s.sText = in.ReadText();
    s.iTextAlign = in.ReadLong();
    s.iExportType = in.ReadLong();
    // The shadowed text is not stored: it is derived from the formatted text.
    if (object.oShadow.iShadowWidth >= 1)
        s.sShadowedText = BuildShadowedText(s.sFormattedText, object.oShadow);
}

void ReadRect(ProjectInput &in, clsSpecRect &s)
{
    s.iBorderWidth = in.ReadShort();
    s.lBorderColor = in.ReadLong();
    s.bTransparent = in.ReadBool();
    s.lBackColor = in.ReadLong();
}

void ReadPicture(ProjectInput &in, clsObjInfo &object, const QString &projectPath, ProjectReadState &state)
{
    clsSpecPicture &s = *object.Picture();
    s.sOrigFileName = in.ReadText();
    s.sALinkTo = in.ReadText();
    s.sATarget = in.ReadText();
    s.sAName = in.ReadText();
    s.bTile = in.ReadBool();
    s.sAltText = in.ReadText();
    s.sEvents = in.ReadText();
    s.iExportType = in.ReadLong();
    s.iTmpType = in.ReadLong();
    s.sExportName = in.ReadText();
    s.iJPEGQuality = in.ReadLong();
    // Versions for which HasPictureExtras is false have none of these fields, including the
    // optional old object record.
    if (state.HasPictureExtras()) {
        s.sRollOverImage = in.ReadText();
        s.sRollClickImage = in.ReadText();
        s.sEffects = in.ReadText();
        s.iBorderWidth = in.ReadShort();
        s.lBorderColor = in.ReadLong();
        // The old object is a full record read recursively under the same nesting count, so a
        // chain of old objects is bounded by kMaxObjectNesting.
        if (in.ReadBool()) {
            auto old = std::make_shared<clsObjInfo>();
            ReadObjectRecord(in, *old, projectPath, state);
            s.oOldObject = std::move(old);
        }
    }
    // The embedded image data follows the type fields of every picture, whether or not it is
    // decoded now.
    ReadEmbeddedPicture(object, in, state.temp());
    if (state.decodeImages)
        DecodeEmbeddedImage(object, state.ui());
}

// A text input or a button, in its stored order: the text input's iMaxLen
// (`maxLen`, null for a button) stands between the font name and iType.
void ReadFormControl(ProjectInput &in, clsSpecFormControl &s, qint16 *maxLen)
{
    s.lBackColor = in.ReadLong();
    s.lForeColor = in.ReadLong();
    s.iBorderWidth = in.ReadShort();
    s.lBorderColor = in.ReadLong();
    s.sText = in.ReadText();
    s.iFontSize = in.ReadShort();
    s.bFontBold = in.ReadBool();
    s.bFontItalic = in.ReadBool();
    s.bFontUnderline = in.ReadBool();
    s.bFontStrikeout = in.ReadBool();
    s.sFontName = in.ReadText();
    if (maxLen)
        *maxLen = in.ReadShort();
    s.iType = in.ReadLong();
    s.bDisabled = in.ReadBool();
    s.sEvents = in.ReadText();
}

void ReadHTML(ProjectInput &in, clsSpecHTML &s)
{
    s.sText = in.ReadText();
    s.iOverflow = in.ReadLong();
}

// Counts one level of object nesting for as long as it lives.
class NestingGuard {
public:
    explicit NestingGuard(int &depth) : m_depth(depth)
    {
        // The depth is raised before the check, so kMaxObjectNesting levels are allowed and the
        // next one throws.
        if (++m_depth > kMaxObjectNesting)
            throw QobError(NestingTooDeepText());
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_depth;
};

void ReadRecordFields(ProjectInput &in, clsObjInfo &object, const QString &projectPath, ProjectReadState &state)
{
    // The guard spans the whole record, type part included, so a picture's old object counts one
    // level deeper.
    NestingGuard guard(state.objectDepth);
    // The type is read first because the switch below picks the type part from it.
    object.CreateType(in.ReadLong());
    object.sId = in.ReadText();
    object.lLeft = in.ReadLong();
    object.lTop = in.ReadLong();
    object.lRight = in.ReadLong();
    object.lBottom = in.ReadLong();
    object.bSelected = in.ReadBool();
    object.bProportion = in.ReadBool();
    object.dProp = static_cast<float>(in.ReadDouble());
    object.iVisibleForEditor = in.ReadLong();
    object.bVisibleForHTML = in.ReadBool();
    object.bResizeX = in.ReadBool();
    object.bResizeY = in.ReadBool();
    object.bMove = in.ReadBool();
    if (state.HasShadow())
        ReadShadow(in, object.oShadow);

    switch (object.iObjectType()) {
    case kTypeLabel:
        ReadLabel(in, object);
        break;
    case kTypeRect:
        ReadRect(in, *object.Rect());
        break;
    case kTypePicture:
        ReadPicture(in, object, projectPath, state);
        break;
    case kTypeText:
        ReadFormControl(in, *object.Text(), &object.Text()->iMaxLen);
        break;
    case kTypeHTML:
        ReadHTML(in, *object.HTML());
        break;
    case kTypeButton:
        ReadFormControl(in, *object.Button(), nullptr);
        break;
    case kTypeQOBFile: {
        clsSpecQOBFile &s = *object.QOBFile();
        s.sAbsolutePath = in.ReadText();
        s.sRelativePath = in.ReadText();
        QString why;
        // An imported page that fails to load does not fail the read. The object keeps its stored
        // paths, is remembered in unloadedImports and its error is shown. Reading then goes on
        // with the next record.
        if (!LoadImportedPage(object, projectPath, false, state, &why)) {
            state.unloadedImports.insert(&object);
            state.ui().ShowError(MsgErrorLoadingObject(object.sId, why));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void DecodeEmbeddedImage(clsObjInfo &picture, Interaction &ui)
{
    clsSpecPicture *pic = picture.Picture();
    if (!pic)
        return;
    // Loading renames the temporary file for the decoder and leaves that
    // name in sOrigFileName; the name the file stored is what the user
    // loaded the picture from, and the next save must write it back.
    const QString stored = pic->sOrigFileName;
    const bool kept = !pic->sTmpFileName.isEmpty();
    LoadImageFromTemporary(picture, ui);
    // Only when a temporary file existed both before and after loading is the stored name put
    // back; otherwise sOrigFileName keeps what loading set.
    if (kept && !pic->sTmpFileName.isEmpty())
        pic->sOrigFileName = stored;
}

void ReadEmbeddedPicture(clsObjInfo &object, ProjectInput &in, TempFolder &temp)
{
    // The length is checked against the remaining bytes before any temporary file is created, so a
    // bad length leaves nothing on disk.
    const qint64 length = in.ReadDataLength();
    QFile file;
    if (!CreateTempPictureFile(temp, file))
        throw QobError(kErrReported, MsgErrorCreatingTemp(object.sId));
    try {
        in.CopyTo(file, length, MsgErrorCreatingTemp(object.sId));
        if (!file.flush())
            throw QobError(kErrReported, MsgErrorCreatingTemp(object.sId));
    } catch (...) {
        // Nothing refers to a partial copy; do not leave it behind.
        file.close();
        file.remove();
        throw;
    }
    file.close();
    if (clsSpecPicture *pic = object.Picture())
        pic->sTmpFileName = file.fileName();
}

void ReadObjectRecord(ProjectInput &in, clsObjInfo &object, const QString &projectPath, ProjectReadState &state)
{
    try {
        ReadRecordFields(in, object, projectPath, state);
    } catch (const QobError &e) {
        // The cause's code is kept and its description is wrapped with this object's id. A failure
        // before sId was read gives an empty id. A bad old object inside a picture yields two
        // nested 0011 messages.
        throw QobError(e.code(), MsgErrorLoadingObject(object.sId, e.description()));
    }
}

void ReadProjectFile(const QString &path, clsPage &page, ProjectReadState &state)
{
    Interaction &ui = state.ui();
    bool pushed = false;
    QFile file;
    // Object nesting counts within one file; imported files count apart.
    const int outerObjectDepth = state.objectDepth;
    state.objectDepth = 0;
    try {
        // The file-depth check comes before opening, so an import chain that is too deep fails
        // without touching the next file.
        if (state.FileDepth() >= kMaxFileNesting)
            throw QobError(ImportsTooDeepText());
        OpenForReading(file, path);
        ProjectInput in(file, file.size(), path);
        state.PushVersion(ReadSignature(in, path));
        // pushed tells the handler whether this call put a version on the stack, so a failure
        // before that point leaves the enclosing file's version in place.
        pushed = true;

        page.sPageTitle = in.ReadText();
        page.lPageBackColor = in.ReadLong();
        page.lPageForeColor = in.ReadLong();
        page.lPageLinkColor = in.ReadLong();
        page.lPageVLinkColor = in.ReadLong();
        page.lPageALinkColor = in.ReadLong();
        page.sPageDescription = in.ReadText();
        page.sPageKeywords = in.ReadText();
        page.sPageHTMLHead = in.ReadText();
        page.sPageHTMLEnd = in.ReadText();
        if (state.HasPageCode()) {
            page.sPageTopCode = in.ReadText();
            page.sPageBottomCode = in.ReadText();
        }
        page.sEvents = in.ReadText();
        page.bInherits = in.ReadBool();
        page.sPageAuthor = in.ReadText();
        page.sPageCopyright = in.ReadText();
        if (in.ReadBool())
            ReadObjectRecord(in, page.oPicBackGround, QString(), state);

        clsExport &ex = *page.oExport;
        ex.sExportedFile = in.ReadText();
        ex.sExportedOtherFilesDir = in.ReadText();
        ex.sExportedIncludeFile = in.ReadText();
        ex.bDyn = in.ReadBool();
        ex.bDynAllDep = in.ReadBool();
        ex.bDynMainPage = in.ReadBool();
        ex.bCSSFile = in.ReadBool();
        ex.iPageType = in.ReadLong();
        if (state.HasSorting())
            ex.bSorting = in.ReadBool();
        if (state.HasJSFileSlot()) {
            // The slot is always read when present, to keep the stream aligned, but its value is
            // kept only where HasJSFile holds.
            const bool js = in.ReadBool();
            if (state.HasJSFile())
                ex.bJSFile = js;
        }
        if (state.HasPrefix())
            page.sPrefix = in.ReadText();

        // A count of zero or below reads no objects. Otherwise i runs from 1, so the last object
        // shows 100 percent and count is never a zero divisor.
        const qint32 count = in.ReadLong();
        const QString loading = MsgLoading(FileNameOf(path));
        for (qint32 i = 1; i <= count; ++i) {
            ui.SetStatusText(loading);
            ui.ShowProgress(ProgressPercent(i, count));
            auto object = std::make_unique<clsObjInfo>();
            ReadObjectRecord(in, *object, path, state);
            // Each object is appended as soon as it is read, so on failure the page keeps every
            // object read before it.
            page.CollObjects.push_back(std::move(object));
        }
    } catch (...) {
        if (pushed)
            state.PopVersion();
        state.objectDepth = outerObjectDepth;
        ui.SetStatusText(QString());
        ui.ShowProgress(0);
        throw;
    }
    state.PopVersion();
    state.objectDepth = outerObjectDepth;
    ui.SetStatusText(QString());
    ui.ShowProgress(0);
}

bool LoadProjectFile(const QString &path, QString &error, clsPage &page, bool topLevel, ProjectReadState &state)
{
    error.clear();
    if (topLevel)
        state.Reset();
    const QString key = ReadFileKey(path);
    if (state.IsRead(key)) {
        error = MsgAlreadyOpen(path);
    } else {
        // The key is added before reading and stays until the next top-level reset. A file that
        // imports itself, directly or through others, gets message 0005, and so does a file
        // imported twice.
        state.AddRead(key);
        try {
            ReadProjectFile(path, page, state);
        } catch (const QobError &e) {
            error = e.description();
        } catch (const std::bad_alloc &) {
            error = MsgErrorLoadingObject(QString(), QStringLiteral("Out of memory"));
        }
    }
    // Resetting again after the read leaves nothing behind for the next top-level read, whether
    // this one succeeded or not.
    if (topLevel)
        state.Reset();
    return error.isEmpty();
}

QString LoadProjectFile(const QString &path, clsPage &page, Interaction &ui, TempFolder &temp)
{
    ProjectReadState state(ui, temp);
    QString error;
    LoadProjectFile(path, error, page, true, state);
    return error;
}

QString OpenProjectDocument(const QString &path, clsPage &page, ProjectReadState &state)
{
    // The signature is checked through a separate open and read, so 0006 covers a missing file, a
    // bad magic and an unknown version alike. The full read then opens the file again.
    if (!IsProjectFile(path))
        return MsgNotValidOrUnknownVersion(path);
    QString error;
    LoadProjectFile(path, error, page, true, state);
    return error;
}

QString OpenProjectDocument(const QString &path, clsPage &page, Interaction &ui, TempFolder &temp)
{
    ProjectReadState state(ui, temp);
    return OpenProjectDocument(path, page, state);
}

QString ProjectFileVersion(const QString &path)
{
    try {
        QFile file;
        OpenForReading(file, path);
        ProjectInput in(file, file.size(), path);
        // Only the magic and version are read. Any exception, not only QobError, gives the empty
        // string.
        return ReadSignature(in, path);
    } catch (...) {
        return {};
    }
}

bool IsProjectFile(const QString &path) { return !ProjectFileVersion(path).isEmpty(); }

} // namespace qob
