#include "editor/ExportCommand.h"

#include "document/PageDocument.h"
#include "editor/frmEditor.h"
#include "editor/frmPublishCheck.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "properties/frmExport.h"
#include "services/Paths.h"
#include "services/ui/AppContext.h"

namespace qob {
namespace {

// The dynamic property of a PageDocument that holds the targets the user
// confirmed for it (ExportTargetsText): in memory, for this session only.
constexpr char kConfirmedTargets[] = "qobConfirmedExportTargets";

// Runs the dialog (shown or not) and records a changed setting as an undo
// step; the targets of an export that the dialog made count as confirmed.
template <class Run>
void RunExportDialog(AppContext &context, frmEditor &editor, Run run)
{
    PageDocument &doc = editor.Document();
    clsPage &page = doc.Page();
    const clsExport before = *page.oExport;
    ExportEnvironment env = EditorExportEnvironment(context, page);
    bool exported = false;
    {
        frmExport dialog(page, context.settings, env, editor.window());
        run(dialog);
        exported = dialog.Exported();
    }
    if (exported)
        doc.setProperty(kConfirmedTargets, ExportTargetsText(*page.oExport));
    // The page format and language are not saved with the page: a change of
    // them alone leaves the page unchanged.
    if (SameStoredSettings(*page.oExport, before))
        return;
    doc.MarkChanged();
    editor.RedrawPage();
}

} // namespace

bool ExportTargetsConfirmed(const PageDocument &doc, const clsExport &options)
{
    if (doc.property(kConfirmedTargets).toString() == ExportTargetsText(options))
        return true;
    return !doc.IsNeverSaved() && ExportStaysInside(options, FolderOf(doc.FileName(), false));
}

ExportEnvironment EditorExportEnvironment(AppContext &context, clsPage &page)
{
    ExportEnvironment env(context.UI());
    env.editorPage = &page;
    env.temp = &context.Temp();
    env.gridWidth = context.settings.lGridWidth;
    env.shareFolder = context.ProgramFolder();
    return env;
}

void ExportWithDialog(AppContext &context, frmEditor &editor)
{
    if (context.settings.bCheckBeforeExport && !PublishCheckAllowsExport(editor))
        return;
    RunExportDialog(context, editor, [](frmExport &dialog) { dialog.exec(); });
}

void ExportFast(AppContext &context, frmEditor &editor)
{
    if (context.settings.bCheckBeforeExport && !PublishCheckAllowsExport(editor))
        return;
    const PageDocument &doc = editor.Document();
    RunExportDialog(context, editor, [&doc](frmExport &dialog) {
        // Settings that fail the dialog's checks write nothing: their
        // messages are shown as the dialog's "Export" shows them.
        if (dialog.ValidationMessages().isEmpty() && !ExportTargetsConfirmed(doc, dialog.ControlValues())) {
            dialog.exec();
            return;
        }
        dialog.Export();
        dialog.StoreSettings();
    });
}

} // namespace qob
