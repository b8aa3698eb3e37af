/*
 * Exports the page into the temporary folder's preview file and hands that file to a browser.
 * RunPreview takes only the format and language from the page's own export options, after
 * WithFormatDefaults has filled them in. It forces an inline style sheet and script with no
 * sorting, and runs ExportPage while an ExportGuard is held. It then opens the file with the
 * default browser through the context, or with the alternative browser from the settings. Every
 * failure, including a thrown QobError or std::exception, ends as an error box and a false result.
 */
#include "editor/Preview.h"

#include "editor/ExportCommand.h"
#include "generate/modExport.h"
#include "model/clsPage.h"
#include "properties/frmExport.h"
#include "services/FileUtils.h"
#include "services/Language.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"
#include "services/ui/ExportGuard.h"

#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace qob {

QString PreviewFileName(const AppContext &context)
{
    // The name is fixed, so every preview, of any page, targets the same file in the preview
    // folder.
    return context.Temp().PreviewFolder() + QStringLiteral("/preview.htm");
}

bool OpenInBrowser(AppContext &context, const QString &file)
{
    if (context.openUrl(QUrl::fromLocalFile(file)))
        return true;
    context.UI().ShowError(QStringLiteral("No browser could be started to show '%1'.").arg(file));
    return false;
}

bool RunPreview(AppContext &context, clsPage &page, QWidget *owner)
{
    Q_UNUSED(owner);
    Interaction &ui = context.UI();
    try {
        const QString output = PreviewFileName(context);
        ExportEnvironment env = EditorExportEnvironment(context, page);
        // Static, inline style sheet and script, unsorted, everything beside
        // the page; in the format and language the page exports with.
        const clsExport own = WithFormatDefaults(*page.oExport, context.settings);
        // A fresh clsExport rather than a copy of the page's own, so only the fields set below
        // carry into the preview.
        clsExport options;
        options.iPageFormat = own.iPageFormat;
        options.sLanguage = own.sLanguage;
        options.sExportedFile = output;
        options.bCSSFile = false;
        options.bSorting = false;
        options.bJSFile = false;
        QString error;
        {
            // The guard lives only for the export call; its scope closes before any browser is
            // started.
            ExportGuard guard(env);
            error = ExportPage(page, options, env);
        }
        if (!error.isEmpty()) {
            ui.ShowError(error);
            return false;
        }

        const Settings &s = context.settings;
        // The default browser is used when the alternative is switched off or its path is empty:
        // bUseAltBrowser true with an empty sAltBrowser still goes here.
        if (!s.bUseAltBrowser || s.sAltBrowser.isEmpty())
            return OpenInBrowser(context, output);
        // A path that is not an existing file, such as a folder or a missing file, is never
        // started and leads to message "0014" below.
        if (QFileInfo(s.sAltBrowser).isFile()) {
            if (context.startProgram(s.sAltBrowser, {output}))
                return true;
            ui.ShowError(QStringLiteral("The browser '%1' could not be started.").arg(s.sAltBrowser));
            return false;
        }
        ui.ShowError(TranslateMessageWith(QStringLiteral("0014"), QStringLiteral("File '%1' does not exist."),
                                          s.sAltBrowser));
        return false;
    } catch (const QobError &e) {
        ui.ShowError(UnexpectedErrorText(e.code(), e.description()));
    } catch (const std::exception &e) {
        ui.ShowError(UnexpectedErrorText(kErrReported, QString::fromLocal8Bit(e.what())));
    }
    // Reached only after one of the catch blocks.
    return false;
}

} // namespace qob
