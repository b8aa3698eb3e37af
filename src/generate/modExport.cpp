#include "generate/modExport.h"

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

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace qob {

namespace {

const QString kSpacer = QStringLiteral("blank.gif");

void CopySpacerImage(const QString &filesDir, ExportEnvironment &env)
{
    const QString target = filesDir + kSpacer;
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
}

// A label's shadowed text is derived from its formatted text; a page built
// without it (not read from a file) gets it here, so that the style sheet
// and the shadow layer agree.
void CompleteShadowedTexts(clsPage &page, std::vector<const clsPage *> &path)
{
    if (std::find(path.begin(), path.end(), &page) != path.end())
        return;
    path.push_back(&page);
    for (const auto &object : page.CollObjects) {
        if (clsSpecLabel *label = object->Label()) {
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

// The HTML branch. Throws QobError.
void GenerateHTMLFile(clsPage &page, const ExportPaths &paths, const clsExport &options, ExportEnvironment &env)
{
    HtmlGenerator generator(page, env);
    CreateExportDirs(paths);
    CopySpacerImage(paths.filesDir, env);
    const bool dynamic = options.bDyn;
    generator.GeneratePageHTML(page, paths.pageFileName, paths.filesDir, paths.filesUrl, dynamic,
                               dynamic && options.bDynAllDep, dynamic ? options.bDynMainPage : true,
                               options.bCSSFile, options.iPageType, options.bJSFile);
    WriteTextFileIfChanged(paths.outputPath, generator.Output());
}

} // namespace

void ExportEnvironment::PollStop() const
{
    if (stopRequested && stopRequested())
        throw QobError(kErrReported, TranslateMessage(QStringLiteral("0302"), QStringLiteral("Generation will now stop.")));
}

bool IsXmlFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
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
    if (!env.temp) {
        ownDir = std::make_unique<QTemporaryDir>();
        ownTemp = std::make_unique<TempFolder>(ownDir->path());
        if (ownDir->isValid() && ownTemp->CreateTempFolder())
            env.temp = ownTemp.get();
    }
    try {
        // The XML description is always written to the main file.
        const ExportPaths paths = ResolveExportDirs(options.sExportedFile, options.sExportedOtherFilesDir,
                                                    options.sExportedIncludeFile, options.bDyn && !xml,
                                                    options.bDynMainPage);
        CheckExportPaths(paths);
        std::unique_ptr<clsPage> sorted;
        clsPage *target = &page;
        if (options.bSorting) {
            sorted = SortedPageCopy(page, [&env](clsObjInfo &background) { EnsurePictureLoaded(background, env.ui); });
            target = sorted.get();
        }
        std::vector<const clsPage *> path;
        CompleteShadowedTexts(*target, path);
        if (xml)
            GenerateXMLFile(*target, paths, env);
        else
            GenerateHTMLFile(*target, paths, options, env);
    } catch (const QobError &e) {
        errorText = xml ? e.description() : UnexpectedErrorText(e.code(), e.description());
    } catch (const std::exception &e) {
        errorText = UnexpectedErrorText(kErrReported, QString::fromLocal8Bit(e.what()));
    }
    env.temp = givenTemp;
    env.ui.ShowProgress(0);
    env.ui.SetStatusText(QString());
    return errorText;
}

} // namespace qob
