#pragma once
// "&Export" (F12) and "Export &Fast" (Shift+F12) of an editor window.
//
// "&Export" shows the export dialog over the window's page; "Export &Fast"
// runs the dialog's "Export" action without showing it, with the settings
// stored in the page (with none stored it shows the dialog's messages for a
// missing file name). A project file may come from anywhere, and its stored
// settings may name any place: Export Fast writes without the dialog only
// to targets the user has confirmed (ExportTargetsConfirmed); otherwise it
// shows the dialog, so that the user sees where the files go. Either way,
// when the dialog changed any export setting that the project file keeps
// the page counts as changed: one undo step, recorded by the redraw. (Export
// settings are shared by every copy of the page, so undo never takes them
// back.) The page format and language are kept in the page for the session:
// a page with none takes the options' defaults, and once exported writes
// the same format again.
#include "generate/modExport.h"

namespace qob {

class AppContext;
class PageDocument;
class clsExport;
class clsPage;
class frmEditor;

// The export environment of a page of the editor: the program's temporary
// folder, its grid width and the folder of "blank.gif"; object look-ups in
// the page itself.
ExportEnvironment EditorExportEnvironment(AppContext &context, clsPage &page);

// Whether an export of the document with `options` may write without
// showing the dialog: in this session the user exported the document from
// the dialog, or Export Fast exported it, to these same targets; or the
// document has a file and every target lies in that file's folder or below
// it (ExportStaysInside). A page never saved has no such folder.
bool ExportTargetsConfirmed(const PageDocument &doc, const clsExport &options);

void ExportWithDialog(AppContext &context, frmEditor &editor);
void ExportFast(AppContext &context, frmEditor &editor);

} // namespace qob
