#include "editor/modLoadSave.h"

#include "document/PageDocument.h"
#include "editor/EditorRecovery.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Language.h"
#include "services/ui/AppContext.h"
#include "services/ui/Dialogs.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qob {
namespace {

// A change of this window's page not yet taken into its history is taken
// now, so that "saved" and "unsaved" speak of the page as it is.
void TakePendingChange(frmEditor &editor)
{
    if (editor.Document().TakePendingSnapshot())
        editor.RedrawPage();
}

// Save writes over the page's file only while it is a project file (or
// gone): a recovered page's record may name any file, and a file can be
// replaced while its page is open.
bool MayWriteOver(const QString &path)
{
    // lstat-based: a dangling symbolic link counts as a file that is there.
    const QFileInfo file(path);
    return (!file.exists() && !file.isSymLink()) || IsProjectFile(path);
}

} // namespace

QString ProjectSaveAsName(const QString &chosen, int filterIndex)
{
    if (filterIndex == 1 && !chosen.endsWith(QStringLiteral(".qob"), Qt::CaseInsensitive))
        return chosen + QStringLiteral(".qob");
    return chosen;
}

bool SaveEditorTo(AppContext &context, frmContainer &frame, frmEditor &editor, const QString &path)
{
    TakePendingChange(editor);
    const QString error = SaveProjectFile(path, editor.Page(), context.settings.bUseBackup, context.UI());
    if (!error.isEmpty()) {
        context.UI().ShowError(error);
        return false;
    }
    editor.Document().SetFileName(path);
    frame.Recovery().EditorSaved(editor);
    frame.AddRecentFile(path);
    frame.RefreshRecentMenus();
    // Marks the state saved and shows the caption, in the window and on its
    // window bar button.
    editor.PageSaved();
    return true;
}

bool SaveEditor(AppContext &context, frmContainer &frame, frmEditor &editor)
{
    if (editor.Document().IsNeverSaved() || !MayWriteOver(editor.Document().FileName()))
        return SaveEditorAs(context, frame, editor);
    return SaveEditorTo(context, frame, editor, editor.Document().FileName());
}

bool SaveEditorAs(AppContext &context, frmContainer &frame, frmEditor &editor)
{
    int filterIndex = 0;
    const QString chosen = ShowSaveDialog(&editor, ProjectSaveFilter(),
                                          TranslateMessage(QStringLiteral("0024"), QStringLiteral("Save File...")),
                                          DialogFlags::OverwritePrompt | DialogFlags::PathMustExist,
                                          context.settings.sRecentSave, QString(), filterIndex);
    if (chosen.isEmpty())
        return false;
    const QString name = ProjectSaveAsName(chosen, filterIndex);
    context.settings.sRecentSave = RememberedFolderOf(name);
    // The dialog asked about the name as typed; a file under the lengthened
    // name has not been asked about yet.
    if (name != chosen && QFileInfo::exists(name)
        && context.UI().Ask(QStringLiteral("The file '%1' already exists. Do you want to replace it?").arg(name))
               != Interaction::Answer::Yes)
        return false;
    return SaveEditorTo(context, frame, editor, name);
}

void SaveAllEditors(AppContext &context, frmContainer &frame)
{
    for (frmEditor *editor : frame.EditorWindows())
        SaveEditor(context, frame, *editor);
}

bool ConfirmCloseEditor(AppContext &context, frmContainer &frame, frmEditor &editor)
{
    TakePendingChange(editor);
    if (!editor.UnsavedData())
        return true;
    const QString question =
        TranslateMessageWith(QStringLiteral("0003"), QStringLiteral("Save changes on '%1'?"), editor.Document().FileName());
    switch (context.UI().Ask(question, true)) {
    case Interaction::Answer::Cancel:
        return false;
    case Interaction::Answer::No:
        return true;
    case Interaction::Answer::Yes:
        break;
    }
    return SaveEditor(context, frame, editor) && !editor.UnsavedData();
}

frmEditor *FindOpenEditor(const frmContainer &frame, const QString &path)
{
    for (frmEditor *editor : frame.EditorWindows())
        if (editor->Document().FileName().compare(path, Qt::CaseInsensitive) == 0)
            return editor;
    return nullptr;
}

void ActivateEditor(frmContainer &frame, frmEditor &editor)
{
    if (QMdiSubWindow *window = editor.SubWindow())
        frame.MdiArea()->setActiveSubWindow(window);
    // Offscreen, or before the frame is shown, there is no activation event.
    frame.EditorActivated(&editor);
}

} // namespace qob
