#include "generate/modExport.h"

#include "generate/modGenHTM.h"
#include "generate/modGenXML.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecQOBFile.h"
#include "generate/modText.h"
#include "pictures/modPicture.h"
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

// The HTML branch. Throws QobError.
void GenerateHTMLFile(clsPage &page, const QString &fileName, const QString &otherFilesDir,
                      const QString &includedFileName, bool dynamicPage, bool regenerate, bool mainPage,
                      bool cssFile, int pageType, bool jsFile, ExportEnvironment &env)
{
    HtmlGenerator generator(page, env);
    const ExportPaths paths = ResolveExportDirs(fileName, otherFilesDir, includedFileName, dynamicPage, mainPage);
    CreateExportDirs(paths);
    CopySpacerImage(paths.filesDir, env);
    generator.GeneratePageHTML(page, paths.pageFileName, paths.filesDir, paths.filesUrl, dynamicPage,
                               dynamicPage && regenerate, dynamicPage ? mainPage : true, cssFile, pageType, jsFile);
    WriteTextFileIfChanged(paths.outputPath, generator.Output());
}

} // namespace

bool IsXmlFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

void ExportPage(clsPage &page, const QString &fileName, const QString &otherFilesDir,
                const QString &includedFileName, bool dynamicPage, bool regenerate, bool mainPage,
                bool cssFile, int pageType, QString &errorText, bool sorting, bool jsFile,
                ExportEnvironment &env)
{
    errorText.clear();
    const bool xml = IsXmlFileName(fileName);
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
        std::unique_ptr<clsPage> sorted;
        clsPage *target = &page;
        if (sorting) {
            sorted = SortedPageCopy(page, [&env](clsObjInfo &background) { EnsurePictureLoaded(background, env.ui); });
            target = sorted.get();
        }
        std::vector<const clsPage *> path;
        CompleteShadowedTexts(*target, path);
        if (xml)
            GenerateXMLFile(*target, fileName, otherFilesDir, env);
        else
            GenerateHTMLFile(*target, fileName, otherFilesDir, includedFileName, dynamicPage, regenerate, mainPage,
                             cssFile, pageType, jsFile, env);
    } catch (const QobError &e) {
        errorText = xml ? e.description() : UnexpectedErrorText(e.code(), e.description());
    } catch (const std::exception &e) {
        errorText = UnexpectedErrorText(kErrReported, QString::fromLocal8Bit(e.what()));
    }
    env.temp = givenTemp;
    env.ui.ShowProgress(0);
    env.ui.SetStatusText(QString());
}

QString ExportPageWithSettings(clsPage &page, ExportEnvironment &env)
{
    const clsExport settings = page.oExport ? *page.oExport : clsExport();
    QString error;
    ExportPage(page, settings.sExportedFile, settings.sExportedOtherFilesDir, settings.sExportedIncludeFile,
               settings.bDyn, settings.bDynAllDep, settings.bDynMainPage, settings.bCSSFile, settings.iPageType, error,
               settings.bSorting, settings.bJSFile, env);
    return error;
}

} // namespace qob
