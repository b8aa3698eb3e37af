#include "editor/ExportCommand.h"

#include "document/PageDocument.h"
#include "editor/AppContext.h"
#include "editor/frmEditor.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "properties/frmExport.h"

namespace qob {
namespace {

// Runs the dialog (shown or not) and records a changed setting as an undo step.
template <class Run>
void RunExportDialog(AppContext &context, frmEditor &editor, Run run)
{
    PageDocument &doc = editor.Document();
    clsPage &page = doc.Page();
    const clsExport before = *page.oExport;
    ExportEnvironment env = EditorExportEnvironment(context, page);
    {
        frmExport dialog(page, context.settings, env, editor.window());
        run(dialog);
    }
    if (*page.oExport == before)
        return;
    doc.MarkChanged();
    editor.RedrawPage();
}

} // namespace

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
    RunExportDialog(context, editor, [](frmExport &dialog) { dialog.exec(); });
}

void ExportFast(AppContext &context, frmEditor &editor)
{
    RunExportDialog(context, editor, [](frmExport &dialog) {
        dialog.Export();
        dialog.StoreSettings();
    });
}

} // namespace qob
