#pragma once
// The document commands of an editor window that write its page: "&Save",
// "Save &As...", "Save All", and the question about unsaved changes that
// decides whether a window may close.
//
// Opening (OpenProjectWindow, OpenProjectDialog, LoadFileEditor) and the
// recent list live in the frame; these functions use them. Every error is
// shown through the context's Interaction; nothing here throws.
#include <QString>

namespace qob {

class AppContext;
class frmContainer;
class frmEditor;

// The name Save As writes to: with the first filter ("*.qob", filterIndex 1)
// ".qob" is appended unless the name already ends in it, in any letter case;
// with any other filter the name stays as typed.
QString ProjectSaveAsName(const QString &chosen, int filterIndex);

// "&Save": a page never saved, or whose file is there but is not a project
// file, goes through Save As; otherwise the page is written to
// the file name. True when the page was written.
bool SaveEditor(AppContext &context, frmContainer &frame, frmEditor &editor);

// "Save &As...": the save dialog (title message 0024, the project save
// filter, an empty name, RECENT_SAVE, asking before replacing a file), the
// ".qob" rule, then the write. The editor takes the new name only when the
// write succeeded. False when cancelled or failed.
bool SaveEditorAs(AppContext &context, frmContainer &frame, frmEditor &editor);

// Writes the page to `path` with the USEBACKUP rule. On success the path
// becomes the editor's name and caption, joins the recent list, and the
// present state counts as saved. On failure the error box shows the
// writer's text and the editor keeps its name and unsaved state.
bool SaveEditorTo(AppContext &context, frmContainer &frame, frmEditor &editor, const QString &path);

// "Save All": Save of every editor window in the frame's order (a page never
// saved shows its Save As dialog; cancelling it goes on with the next).
void SaveAllEditors(AppContext &context, frmContainer &frame);

// Whether the window may close now: with unsaved changes, asks message 0003
// (Yes, No, Cancel). Cancel keeps it open; Yes saves and keeps it open when
// the page is still unsaved afterwards; No closes without saving.
bool ConfirmCloseEditor(AppContext &context, frmContainer &frame, frmEditor &editor);

// The open editor window whose page's file is `path` in any letter case;
// null when none.
frmEditor *FindOpenEditor(const frmContainer &frame, const QString &path);

// Makes the editor window the active one of the frame.
void ActivateEditor(frmContainer &frame, frmEditor &editor);

} // namespace qob
