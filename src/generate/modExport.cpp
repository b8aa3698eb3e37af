/*
 * Exports a page as an HTML page or, when the file name ends in .xml, as an XML description.
 * ExportPage resolves the paths from the options and checks every name that the export would
 * refuse before anything is written. It can then sort a copy of the page, fills in missing
 * shadowed texts and runs the generator. Files written are counted on ExportEnvironment, which the
 * generators also use to write and to poll for a stop. Any error is returned as text rather than
 * thrown. The folder helpers check whether the export targets stay within a given folder.
 */
#include "generate/modExport.h"

#include "generate/PageLanguage.h"
#include "generate/PictureFiles.h"
#include "generate/modGenHTM.h"
#include "generate/modGenXML.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecQOBFile.h"
#include "generate/modText.h"
#include "pictures/modPicture.h"
#include "services/ExportNames.h"
#include "services/FileUtils.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Paths.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace qob {

namespace {

const QString kSpacer = QStringLiteral("blank.gif");

// The stop that the user asked for (ExportEnvironment::stopRequested).
class ExportStopped : public QobError {
public:
    // ExportStopped derives from QobError, so ExportPage must catch it before the general QobError
    // handler, or a stop would be reported as an unexpected error.
    ExportStopped()
        : QobError(kErrReported, TranslateMessage(QStringLiteral("0302"), QStringLiteral("Generation will now stop.")))
    {
    }
};

ExportPaths PathsOf(const clsExport &options)
{
    // The XML description is always written to the main file.
    const bool xml = IsXmlFileName(options.sExportedFile);
    // A dynamic export applies only to HTML; an XML export with bDyn set still resolves its paths
    // as static.
    return ResolveExportDirs(options.sExportedFile, options.sExportedOtherFilesDir, options.sExportedIncludeFile,
                             options.bDyn && !xml, options.bDynMainPage);
}

void CopySpacerImage(const QString &filesDir, ExportEnvironment &env)
{
    const QString target = filesDir + kSpacer;
    // A spacer already in place is left alone and not counted as written. A missing source only
    // warns, so the export goes on. A failed copy ends the export.
    if (FileExists(target))
        return;
    const QString source = PortablePath(env.shareFolder) + QLatin1Char('/') + kSpacer;
    if (!FileExists(source)) {
        env.ui.ShowError(TranslateMessageWith(
            QStringLiteral("0306"),
            QStringLiteral("Spacer Image ('%1') not found in current dir![CR]This may cause possible errors on "
                           "destination page!"),
            kSpacer));
        return;
    }
    QFile file(source);
    if (!file.copy(target))
        throw QobError(kErrReported, target + QLatin1Char(' ') + file.errorString());
    env.CountWritten(true);
}

// A label's shadowed text is derived from its formatted text; a page built
// without it (not read from a file) gets it here, so that the style sheet
// and the shadow layer agree.
void CompleteShadowedTexts(clsPage &page, std::vector<const clsPage *> &path)
{
    // path holds only the pages on the current chain of imports, so a page that imports itself,
    // directly or through other pages, is not entered again. pop_back lets the same page be
    // reached again through another branch.
    if (std::find(path.begin(), path.end(), &page) != path.end())
        return;
    path.push_back(&page);
    for (const auto &object : page.CollObjects) {
        if (clsSpecLabel *label = object->Label()) {
            // Only labels that have a shadow, no shadowed text yet and some formatted text are
            // filled in; a shadowed text already present is kept.
            if (object->oShadow.iShadowWidth > 0 && label->sShadowedText.isEmpty() && !label->sFormattedText.isEmpty())
                label->sShadowedText = BuildShadowedText(label->sFormattedText, object->oShadow);
        } else if (clsSpecQOBFile *spec = object->QOBFile(); spec && spec->oPage) {
            CompleteShadowedTexts(*spec->oPage, path);
        }
    }
    path.pop_back();
}

// Names that reach the page or its include lines: the name of the file
// written and the folder of the other files as the page refers to it.
void CheckExportPaths(const ExportPaths &paths)
{
    CheckExportName(paths.pageFileName);
    CheckExportName(paths.filesUrl);
}

// The pages whose names were checked: each is checked once.
using CheckedPages = std::unordered_set<const clsPage *>;

void CheckPictureNames(const clsPage &page, bool background)
{
    // Only the page passed with background set has its background picture checked; the pictures of
    // all its objects are checked either way.
    if (background)
        CheckPictureExportName(page.oPicBackGround);
    for (const auto &object : page.CollObjects)
        CheckPictureExportName(*object);
}

// A static page holds the objects of every imported page, pictures included.
void CheckStaticNames(const clsPage &page, bool top, CheckedPages &seen)
{
    // Unlike path in CompleteShadowedTexts, seen covers the whole walk, so each page is checked
    // once even when several objects import it. This also ends cycles.
    if (!seen.insert(&page).second)
        return;
    CheckPictureNames(page, top);
    for (const auto &object : page.CollObjects)
        if (const clsSpecQOBFile *spec = object->QOBFile(); spec && spec->oPage)
            CheckStaticNames(*spec->oPage, false, seen);
}

// A dynamic page includes each imported page under its include file name,
// and with `regenerate` writes those pages too, with their own includes.
void CheckDynamicNames(const clsPage &page, bool mainPage, bool regenerate, CheckedPages &seen)
{
    if (!seen.insert(&page).second)
        return;
    CheckPictureNames(page, mainPage);
    for (const auto &object : page.CollObjects) {
        const clsSpecQOBFile *spec = object->QOBFile();
        if (!spec || !spec->oPage)
            continue;
        // The include file name is checked for every importing object, even when its page has
        // already been seen. The imported page itself is entered only when it will be regenerated.
        CheckExportFileName(IncludedPageFileName(*spec));
        if (regenerate)
            CheckDynamicNames(*spec->oPage, false, true, seen);
    }
}

// Every name that the export would refuse on its way, checked before it
// writes anything, so that a refused export leaves no file behind.
void CheckNamesBeforeWriting(const clsPage &page, const ExportPaths &paths, const clsExport &options, bool xml)
{
    CheckExportPaths(paths);
    CheckedPages seen;
    // An XML export checks only the top page's background and object pictures, without entering
    // imported pages.
    if (xml)
        CheckPictureNames(page, true);
    else if (options.bDyn)
        CheckDynamicNames(page, options.bDynMainPage, options.bDynAllDep, seen);
    else
        CheckStaticNames(page, true, seen);
}

// The HTML branch. Throws QobError.
void GenerateHTMLFile(clsPage &page, const ExportPaths &paths, const clsExport &options, ExportEnvironment &env)
{
    HtmlGenerator generator(page, env);
    const bool modern = options.iPageFormat == clsExport::kFormatModern;
    if (modern)
        generator.SetModern(PageLanguageOr(options.sLanguage));
    // The folders must exist before the spacer is copied into the files folder and before the page
    // is written.
    CreateExportDirs(paths);
    // A modern page draws its frames and fills with CSS: no spacer image.
    if (!modern)
        CopySpacerImage(paths.filesDir, env);
    const bool dynamic = options.bDyn;
    // The all-dependencies flag is passed only for a dynamic page, and a static page is always
    // passed as the main page.
    generator.GeneratePageHTML(page, paths.pageFileName, paths.filesDir, paths.filesUrl, dynamic,
                               dynamic && options.bDynAllDep, dynamic ? options.bDynMainPage : true,
                               options.bCSSFile, options.iPageType, options.bJSFile);
    // A modern page is written as UTF-8 and the other formats as ANSI.
    env.WriteTextFile(paths.outputPath, generator.Output(), modern ? TextEncoding::Utf8 : TextEncoding::Ansi);
}

} // namespace

void ExportEnvironment::PollStop() const
{
    // Without a stopRequested callback the export is never stopped.
    if (stopRequested && stopRequested())
        throw ExportStopped();
}

void ExportEnvironment::WriteTextFile(const QString &path, const QString &text, TextEncoding encoding)
{
    // The result of WriteTextFileIfChanged goes straight to CountWritten, in the same way that
    // CopySpacerImage passes true after a copy.
    CountWritten(WriteTextFileIfChanged(path, text, encoding));
}

QString StoppedExportText(int filesWritten)
{
    return TranslateMessageWith(QStringLiteral("0313"),
                                QStringLiteral("The export was stopped by the user.[CR]Files written before the "
                                               "stop: %1."),
                                QString::number(filesWritten));
}

bool LiesInsideFolder(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(PortablePath(path));
    const QString f = QDir::cleanPath(PortablePath(folder));
    // Both paths must start with '/' after PortablePath and cleanPath, or the answer is false. The
    // folder is compared with a trailing '/', so with folder /a/b, the path /a/b/c lies inside and
    // /a/bc does not. A folder of "/" is compared as it is.
    if (!p.startsWith(QLatin1Char('/')) || !f.startsWith(QLatin1Char('/')))
        return false;
    if (p == f)
        return true;
    return p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

std::optional<QString> StoredFolderInside(const QString &stored, const QString &baseFolder)
{
    // An empty or blank stored folder gives an empty string, which is not nullopt, so it is
    // accepted.
    if (stored.trimmed().isEmpty())
        return QString();
    const QString portable = PortablePath(stored);
    // Absolute and drive paths are refused. A relative path is joined to the base folder and
    // cleaned before the check: with base /site, "img" gives /site/img, and "../x" gives /x, which
    // is refused.
    if (portable.startsWith(QLatin1Char('/')) || IsDrivePath(portable))
        return std::nullopt;
    const QString folder = QDir::cleanPath(PortablePath(baseFolder) + QLatin1Char('/') + portable);
    if (!LiesInsideFolder(folder, baseFolder))
        return std::nullopt;
    return folder;
}

bool ExportStaysInside(const clsExport &options, const QString &folder)
{
    const ExportPaths paths = PathsOf(options);
    // The page file, the destination folder and the files folder must all lie within the folder.
    return LiesInsideFolder(paths.outputPath, folder) && LiesInsideFolder(paths.destinationDir, folder) &&
           LiesInsideFolder(paths.filesDir, folder);
}

QString ExportTargetsText(const clsExport &options)
{
    const ExportPaths paths = PathsOf(options);
    return QDir::cleanPath(paths.outputPath) + QLatin1Char('\n') + QDir::cleanPath(paths.destinationDir) +
           QLatin1Char('\n') + QDir::cleanPath(paths.filesDir);
}

bool IsXmlFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, ignoring case: "a.XML" is XML, while "a.xml.bak"
    // and "xml" without a dot are not.
    return dot >= 0 && fileName.mid(dot + 1).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

QString ExportPage(clsPage &page, const clsExport &options, ExportEnvironment &env)
{
    QString errorText;
    const bool xml = IsXmlFileName(options.sExportedFile);
    // Without the program's temporary folder the export uses one of its own.
    std::unique_ptr<QTemporaryDir> ownDir;
    std::unique_ptr<TempFolder> ownTemp;
    TempFolder *const givenTemp = env.temp;
    // The count is reset before the work starts, so a stop reports only the files of this export.
    env.filesWritten = 0;
    if (!env.temp) {
        ownDir = std::make_unique<QTemporaryDir>();
        ownTemp = std::make_unique<TempFolder>(ownDir->path());
        // If the own folder cannot be made, env.temp stays null and the export goes on without a
        // temporary folder.
        if (ownDir->isValid() && ownTemp->CreateTempFolder())
            env.temp = ownTemp.get();
    }
    try {
        const ExportPaths paths = PathsOf(options);
        CheckNamesBeforeWriting(page, paths, options, xml);
        std::unique_ptr<clsPage> sorted;
        clsPage *target = &page;
        if (options.bSorting) {
            // Sorting works on a copy, so the caller's page keeps its order. The callback loads
            // the copy's background picture.
            sorted = SortedPageCopy(page, [&env](clsObjInfo &background) { EnsurePictureLoaded(background, env.ui); });
            target = sorted.get();
        }
        std::vector<const clsPage *> path;
        CompleteShadowedTexts(*target, path);
        if (xml)
            GenerateXMLFile(*target, paths, env);
        else
            GenerateHTMLFile(*target, paths, options, env);
    } catch (const ExportStopped &) {
        errorText = StoppedExportText(env.filesWritten);
    } catch (const QobError &e) {
        // XML errors show only their description, while HTML errors and other exceptions are
        // wrapped as unexpected errors. An empty result means the export succeeded.
        errorText = xml ? e.description() : UnexpectedErrorText(e.code(), e.description());
    } catch (const std::exception &e) {
        errorText = UnexpectedErrorText(kErrReported, QString::fromLocal8Bit(e.what()));
    }
    // env.temp is put back before ownTemp and ownDir are destroyed on return, so that the
    // environment does not keep a pointer to them.
    env.temp = givenTemp;
    env.ui.ShowProgress(0);
    env.ui.SetStatusText(QString());
    return errorText;
}

} // namespace qob
