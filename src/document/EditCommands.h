#pragma once
// The bodies of the editing commands: functions over a page document that
// need no window. Each one that changes the page marks the document changed;
// the caller redraws. Commands that need a selection of some kind do
// nothing without it.
//
// The object clipboard is shared by every window of the program; callers
// pass the one list. It holds copies in page order and is replaced as a
// whole by every Copy or Cut that has a selection.
#include "model/ObjectOperations.h"
#include "model/PageGeometry.h"

#include <QPoint>
#include <QString>

#include <optional>

class QClipboard;
class QMimeData;

namespace qob {

class Interaction;
class PageDocument;
class TempFolder;
class TextMetricsCache;
struct Settings;

using ObjectClipboard = ObjectList;

// ---- clipboard -------------------------------------------------------------
// "Copy": the clipboard becomes copies of the selected objects, in page
// order. False (clipboard untouched) without a selection.
bool CopySelection(const PageDocument &doc, ObjectClipboard &clipboard);
// "Cut": the selected objects themselves move to the clipboard, in page order.
bool CutSelection(PageDocument &doc, ObjectClipboard &clipboard);
// "Paste" (here empty) and "Paste Here" (here = the view's top-left corner,
// where the pasted group's top-left corner goes). Pastes copies of the
// clipboard entries at the front of the stacking order, selected, every
// other object deselected; a copy whose id is taken on the page gets a
// fresh one (and a picture copy loses its export name). The index of the
// first pasted object, or -1 when the clipboard is empty.
int PasteObjects(PageDocument &doc, const ObjectClipboard &clipboard, std::optional<QPoint> here);
// "Delete": removes the selected objects.
bool DeleteSelection(PageDocument &doc);
// "Clear": a new page replaces the page (properties, background and export
// settings included).
void ClearPage(PageDocument &doc);

// ---- stacking ------------------------------------------------------------------
enum class StackMove { BringToFront, BringForward, SendBackward, SendToBack };
// Moves the selected objects one by one as the walk of each command meets
// them (so several selected objects change their relative order, as a
// user of the command knows it): linear in the number of objects.
void StackSelection(PageDocument &doc, StackMove move);

// ---- whole page --------------------------------------------------------------
// "Sort Objects...": asks first; on Yes the page is replaced by its sorted
// copy. True when sorted.
bool SortPageObjects(PageDocument &doc, Interaction &ui);

// ---- default colours ---------------------------------------------------------
// The tool box colour buttons: rectangles take the fore colour as border,
// text inputs and buttons as text colour; rectangles, text inputs and
// buttons take the back colour as fill. The page counts as changed whenever
// anything is selected. True when marked changed.
bool ChangeForeColorSelected(PageDocument &doc, qint32 lColor);
bool ChangeBackColorSelected(PageDocument &doc, qint32 lColor);

// ---- transformed pictures ------------------------------------------------------
// "Transform to picture": the one selected label or rectangle is rendered
// into a new picture with its id, movability, resizability and visibility,
// at its top-left corner and of the rendered size, which takes its place in
// the stacking order, selected. False (page unchanged) when the selection
// is not one label or rectangle or the rendering failed. Labels are drawn
// with `fonts` when given.
bool TransformToPicture(PageDocument &doc, const Settings &settings, TempFolder &temp,
                        TextMetricsCache *fonts = nullptr);
// "Return To Previous Label/Rect": the one selected picture made from a
// label or rectangle gives way to that object, which takes the picture's id
// and rectangle (through the grid rule) and its place in the stacking
// order, selected. False when the selection is not such a picture.
bool ReturnToPreviousObject(PageDocument &doc, const GridRule &grid);

// ---- ready-made objects and the system clipboard ----------------------------
// "Insert Support Button 1" / "2" (button 1 or 2): a picture button at the
// view's top-left corner, selected alone. False when it could not be made.
bool InsertSupportButton(PageDocument &doc, int button, QPoint viewOrigin, const GridRule &grid, TempFolder &temp);
// "Copy special": a selected label's text, or a selected picture's
// object-sized bitmap, goes to the system clipboard.
bool CopySpecial(PageDocument &doc, QClipboard &clipboard, Interaction &ui);
// "Paste special": text on the clipboard becomes a new label (tabs as four
// blanks), a picture a new picture sized to it, each placed 10 pixels into
// the view and selected alone (so with both, the picture stays selected).
// True when anything was added.
bool PasteSpecial(PageDocument &doc, const QMimeData *data, QPoint viewOrigin, const GridRule &grid,
                  TempFolder &temp);
// Whether "Paste special" has something to take.
bool PasteSpecialAvailable(const QMimeData *data);

// ---- imported page files -----------------------------------------------------
// "&Insert QOB File Object...": reads the file into a new imported page
// file object, places it at the imported objects' own position with a fresh
// id and appends it; the page is marked changed. Null (nothing added) when
// the file cannot be read; a read error has been shown.
clsObjInfo *InsertImportedPage(PageDocument &doc, const QString &path, Interaction &ui, TempFolder &temp);
// The panel's "..." button: the object shows another file. On failure the
// object keeps its former page and path. Runs the page's id check on
// success. True when the object changed.
bool ChooseImportedFile(PageDocument &doc, clsObjInfo &object, const QString &path, Interaction &ui, TempFolder &temp);
// The panel's "Locked": a locked object cannot be moved and goes back to
// the imported objects' own position. True when the object changed.
bool SetImportedPageLocked(PageDocument &doc, clsObjInfo &object, bool locked);
// The panel's "Refresh": reads the file again (relative to the document's
// file) and asks whether to move the object back to the imported objects'
// position. Runs the id check. False when the file could not be read.
bool RefreshImportedPage(PageDocument &doc, clsObjInfo &object, Interaction &ui, TempFolder &temp);

// ---- selection -------------------------------------------------------------------
// The first selected object (FirstSelected) when exactly one object is
// selected; null otherwise.
clsObjInfo *SingleSelected(PageDocument &doc);

} // namespace qob
