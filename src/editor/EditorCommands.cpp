/*
 * Drives every menu command of the editor and frame windows from one table, where each row gives a
 * command's menu, captions, shortcut, toolbar button, enabling rule and handler. BuildCommandMenus
 * turns the rows into QMenus and QActions, and each triggered action goes through RunCommand,
 * which applies the properties panel's typed value, runs the handler and reports any QobError.
 * CommandEnabled and CommandVisible judge each row's rule against the document's selection
 * summary, its history and the clipboards. Most handlers call a document operation and redraw only
 * when it reports a change.
 */
#include "editor/EditorCommands.h"

#include "document/AlignCommands.h"
#include "document/EditCommands.h"
#include "document/PageDocument.h"
#include "editor/ExportCommand.h"
#include "editor/frmPublishCheck.h"
#include "editor/PageCanvas.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <optional>

namespace qob {
namespace {

using TB = frmContainer::ToolbarButton;

// When a command may run.
enum class Rule {
    // Each row has one rule; CommandEnabled and CommandVisible are the only code that reads it.
    Always,
    Selection,        // something selected
    TwoSelected,      // two objects or more selected
    ThreeSelected,    // three objects or more selected
    Clipboard,        // the object clipboard holds objects
    HasObjects,       // the page has at least one object
    OneLabelOrPicture,
    OneLabelOrRect,
    SystemClipboard,  // text or a picture on the system clipboard
    UndoExist,
    RedoExist,
    PictureWithOld,   // shown only: one picture made from a label or rectangle
    NotBuilt,         // its dialog comes later: disabled
};

// A row with a null run (Recent files) does nothing in RunCommand; it gets its own submenu from
// BuildCommandMenus instead.
struct CommandRow {
    Command command;
    const char *menu;         // object name of its menu
    const char *name;         // object name of the entry
    const char *caption;      // in the editor windows' menus
    const char *frameCaption; // in the frame's own menus; null: not there
    const char *shortcut;     // portable key text; null: none
    int toolbar;              // frmContainer::ToolbarButton, or -1
    bool separatorBefore;
    Rule rule;
    void (*run)(const CommandScope &);
};

// ---- handlers ------------------------------------------------------------------

PageDocument &Doc(const CommandScope &s)
{
    // s.editor is dereferenced without a test; Options is the only row that checks it for null, so
    // handlers reaching Doc need a scope with an editor.
    return s.editor->Document();
}

void Redraw(const CommandScope &s)
{
    s.editor->RedrawPage();
}

// Where the canvas's desk view begins; Paste Here, Paste special and the support buttons pass it
// as the place for new objects.
QPoint ViewOrigin(const CommandScope &s)
{
    const PageCanvas &canvas = *s.editor->Canvas();
    return {canvas.lDeskStartX, canvas.lDeskStartY};
}

// Every window's pending change is recorded before the windows move: the
// arrangement redraws them.
void Arrange(const CommandScope &s, void (frmContainer::*arrange)())
{
    for (frmEditor *editor : s.frame.EditorWindows())
        editor->Document().TakePendingSnapshot();
    (s.frame.*arrange)();
}

void Cut(const CommandScope &s)
{
    // Redraws only when CutSelection returns true, so cutting nothing leaves the canvas as drawn.
    if (CutSelection(Doc(s), s.ctx.ObjectClipboard))
        Redraw(s);
}

void Copy(const CommandScope &s)
{
    // The page is untouched, so there is no redraw; GestioneMenu is called once the object
    // clipboard has been filled, which is the state Paste's Clipboard rule reads.
    if (CopySelection(Doc(s), s.ctx.ObjectClipboard))
        s.editor->GestioneMenu();
}

void Paste(const CommandScope &s, bool here)
{
    // Paste Here gives the view origin as where the objects go and leaves the view still. Plain
    // Paste gives no origin and scrolls to the first pasted object, whose index PasteObjects
    // returns (negative when nothing was pasted).
    std::optional<QPoint> origin;
    if (here)
        origin = ViewOrigin(s);
    const int first = PasteObjects(Doc(s), s.ctx.ObjectClipboard, origin);
    if (first < 0)
        return;
    if (!here)
        s.editor->ScrollToObject(*Doc(s).Page().CollObjects[std::size_t(first)]);
    Redraw(s);
}

void Stack(const CommandScope &s, StackMove move)
{
    // StackSelection's result is not used, so the page is always redrawn.
    StackSelection(Doc(s), move);
    Redraw(s);
}

// Align, Distribute and SameSizeCommand redraw only when their operation returns true;
// Distribute's ThreeSelected rule and SameSize's TwoSelected rule keep them disabled below three
// or two selected objects.
void Align(const CommandScope &s, AlignEdge edge)
{
    if (AlignSelection(Doc(s), edge))
        Redraw(s);
}

void Distribute(const CommandScope &s, DistributeAxis axis)
{
    if (DistributeSelection(Doc(s), axis))
        Redraw(s);
}

void SameSizeCommand(const CommandScope &s, SameSizeOf what)
{
    if (MakeSameSize(Doc(s), what))
        Redraw(s);
}

void SelectEvery(const CommandScope &s, bool flag)
{
    SelectAll(Doc(s).Page(), flag);
    Redraw(s);
}

void Clear(const CommandScope &s)
{
    ClearPage(Doc(s));
    // A new page: the grid buffer shows its colour again.
    s.editor->RefreshPage();
}

void Sort(const CommandScope &s)
{
    if (SortPageObjects(Doc(s), s.ctx.UI()))
        Redraw(s);
}

GridRule Grid(const CommandScope &s)
{
    // Read from the settings on each call, so a changed grid option applies to the next command
    // without any rebuilding.
    return {s.ctx.settings.bGridAlign, s.ctx.settings.lGridWidth};
}

void ReturnToPrevious(const CommandScope &s)
{
    if (ReturnToPreviousObject(Doc(s), Grid(s)))
        Redraw(s);
}

void Transform(const CommandScope &s)
{
    if (TransformToPicture(Doc(s), s.ctx.settings, s.ctx.Temp()))
        Redraw(s);
}

void SupportButton(const CommandScope &s, int button)
{
    if (InsertSupportButton(Doc(s), button, ViewOrigin(s), Grid(s), s.ctx.Temp()))
        Redraw(s);
}

void CopyToSystem(const CommandScope &s)
{
    CopySpecial(Doc(s), *QGuiApplication::clipboard(), s.ctx.UI());
}

void PasteFromSystem(const CommandScope &s)
{
    // The system clipboard's mime data is read when the command runs, not when the menu was built.
    if (PasteSpecial(Doc(s), QGuiApplication::clipboard()->mimeData(), ViewOrigin(s), Grid(s), s.ctx.Temp()))
        Redraw(s);
}

void InsertQOBFile(const CommandScope &s)
{
    // An empty path ends the command with nothing inserted.
    const QString path = s.frame.chooseQOBFile();
    if (path.isEmpty())
        return;
    clsObjInfo *object = InsertImportedPage(Doc(s), path, s.ctx.UI(), s.ctx.Temp());
    // A null object ends the command with the view unmoved.
    if (!object)
        return;
    s.editor->ScrollToObject(*object);
    Redraw(s);
    // The page's ids are checked only after the inserted object is scrolled to and drawn.
    CheckPageIds(Doc(s).Page(), s.ctx.UI());
}

// Shows the properties panel and loads it with the window's selection.
void ShowProperties(const CommandScope &s)
{
    s.frame.ShowPropertiesOf(*s.editor);
}

// The table, in menu order. Captions and names are the program's own; the
// language file translates them by name.
const CommandRow kCommands[] = {
    // "&File"
    {Command::New, "mnuFile", "mnuNew", "&New", "&New", "Ctrl+N", -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.NewEditorWindow(); }},
    {Command::Open, "mnuFile", "mnuOpen", "&Open", "&Open", nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.OpenProjectDialog(); }},
    {Command::Save, "mnuFile", "mnuSave", "&Save", nullptr, "Ctrl+S", int(TB::Save), false, Rule::Always,
     [](const CommandScope &s) { SaveEditor(s.ctx, s.frame, *s.editor); }},
    {Command::SaveAs, "mnuFile", "mnuSaveAs", "Save &As...", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { SaveEditorAs(s.ctx, s.frame, *s.editor); }},
    {Command::SaveAll, "mnuFile", "mnuSaveAll", "Save All", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { SaveAllEditors(s.ctx, s.frame); }},
    {Command::Close, "mnuFile", "mnuClose", "Close", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.editor->CloseWindow(); }},
    {Command::CloseAll, "mnuFile", "mnuCloseAll", "Close All", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.CloseAllEditors(); }},
    {Command::Preview, "mnuFile", "mnuPreview", "&Preview", nullptr, "F11", int(TB::Preview), true, Rule::Always,
     [](const CommandScope &s) { s.editor->Preview(); }},
    {Command::Export, "mnuFile", "mnuExport", "&Export", nullptr, "F12", -1, false, Rule::Always,
     [](const CommandScope &s) { ExportWithDialog(s.ctx, *s.editor); }},
    {Command::ExportFast, "mnuFile", "mnuExportFast", "Export &Fast", nullptr, "Shift+F12", -1, false, Rule::Always,
     [](const CommandScope &s) { ExportFast(s.ctx, *s.editor); }},
    {Command::RecentFiles, "mnuFile", "mnuRecentFiles", "Recent files", "Recent files", nullptr, -1, true, Rule::Always,
     nullptr},
    {Command::Exit, "mnuFile", "mnuExit", "E&xit", "Exit", nullptr, -1, true, Rule::Always,
     [](const CommandScope &s) { s.frame.close(); }},
    // "&Edit"
    {Command::Undo, "mnuEdit", "mnuUndo", "Undo", nullptr, "Ctrl+Z", int(TB::Undo), false, Rule::UndoExist,
     [](const CommandScope &s) { s.editor->Undo(); }},
    {Command::Redo, "mnuEdit", "mnuRedo", "Redo", nullptr, nullptr, int(TB::Redo), false, Rule::RedoExist,
     [](const CommandScope &s) { s.editor->Redo(); }},
    {Command::Cut, "mnuEdit", "mnuCut", "Cut", nullptr, "Ctrl+X", int(TB::Cut), true, Rule::Selection, Cut},
    {Command::Copy, "mnuEdit", "mnuCopy", "Copy", nullptr, "Ctrl+C", int(TB::Copy), false, Rule::Selection, Copy},
    {Command::Paste, "mnuEdit", "mnuPaste", "Paste", nullptr, "Ctrl+P", int(TB::Paste), false, Rule::Clipboard,
     [](const CommandScope &s) { Paste(s, false); }},
    {Command::PasteHere, "mnuEdit", "mnuPasteHere", "Paste Here", nullptr, "Ctrl+V", -1, false, Rule::Clipboard,
     [](const CommandScope &s) { Paste(s, true); }},
    {Command::Delete, "mnuEdit", "mnuDelete", "Delete", nullptr, "Del", -1, false, Rule::Selection,
     [](const CommandScope &s) {
         // Redraws whatever DeleteSelection removed; the Selection rule enables Delete only when
         // the summary counts a selected object.
         DeleteSelection(Doc(s));
         Redraw(s);
     }},
    {Command::CopySpecial, "mnuEdit", "mnuCopySpecial", "Copy special", nullptr, "Ctrl+B", -1, true,
     Rule::OneLabelOrPicture, CopyToSystem},
    {Command::PasteSpecial, "mnuEdit", "mnuPasteSpecial", "Paste special", nullptr, "Ctrl+W", -1, false,
     Rule::SystemClipboard, PasteFromSystem},
    {Command::Clear, "mnuEdit", "mnuClear", "Clear", nullptr, nullptr, -1, true, Rule::HasObjects, Clear},
    {Command::TransformToPicture, "mnuEdit", "mnuTransformToPicture", "Transform to picture", nullptr, nullptr, -1, true,
     Rule::OneLabelOrRect, Transform},
    {Command::ReturnToPrevious, "mnuEdit", "mnuReturnToPrevious", "Return To Previous Label/Rect", nullptr, nullptr, -1,
     false, Rule::PictureWithOld, ReturnToPrevious},
    {Command::SelectAll, "mnuEdit", "mnuSelectAll", "Select All", nullptr, "Ctrl+A", -1, true, Rule::HasObjects,
     [](const CommandScope &s) { SelectEvery(s, true); }},
    {Command::SelectNone, "mnuEdit", "mnuSelectNone", "Select None", nullptr, nullptr, -1, false, Rule::Selection,
     [](const CommandScope &s) { SelectEvery(s, false); }},
    {Command::BringToFront, "mnuEdit", "mnuBringToFront", "Bring to Front", nullptr, nullptr, int(TB::BringToFront),
     true, Rule::Selection, [](const CommandScope &s) { Stack(s, StackMove::BringToFront); }},
    {Command::BringForward, "mnuEdit", "mnuBringForward", "Bring Forward", nullptr, nullptr, int(TB::BringForward),
     false, Rule::Selection, [](const CommandScope &s) { Stack(s, StackMove::BringForward); }},
    {Command::SendBackward, "mnuEdit", "mnuSendBackward", "Send Backward", nullptr, nullptr, int(TB::SendBackward),
     false, Rule::Selection, [](const CommandScope &s) { Stack(s, StackMove::SendBackward); }},
    {Command::SendToBack, "mnuEdit", "mnuSendToBack", "Send to Back", nullptr, nullptr, int(TB::SendToBack), false,
     Rule::Selection, [](const CommandScope &s) { Stack(s, StackMove::SendToBack); }},
    {Command::Properties, "mnuEdit", "mnuProperties", "Properties...", nullptr, "F4", int(TB::Properties), true,
     Rule::Always, ShowProperties},
    // "&Arrange"
    {Command::AlignLeft, "mnuArrange", "mnuAlignLeft", "Align &Left", nullptr, nullptr, -1, false, Rule::Selection,
     [](const CommandScope &s) { Align(s, AlignEdge::Left); }},
    {Command::AlignCenter, "mnuArrange", "mnuAlignCenter", "Align &Center", nullptr, nullptr, -1, false,
     Rule::Selection, [](const CommandScope &s) { Align(s, AlignEdge::Center); }},
    {Command::AlignRight, "mnuArrange", "mnuAlignRight", "Align &Right", nullptr, nullptr, -1, false, Rule::Selection,
     [](const CommandScope &s) { Align(s, AlignEdge::Right); }},
    {Command::AlignTop, "mnuArrange", "mnuAlignTop", "Align &Top", nullptr, nullptr, -1, true, Rule::Selection,
     [](const CommandScope &s) { Align(s, AlignEdge::Top); }},
    {Command::AlignMiddle, "mnuArrange", "mnuAlignMiddle", "Align &Middle", nullptr, nullptr, -1, false,
     Rule::Selection, [](const CommandScope &s) { Align(s, AlignEdge::Middle); }},
    {Command::AlignBottom, "mnuArrange", "mnuAlignBottom", "Align &Bottom", nullptr, nullptr, -1, false,
     Rule::Selection, [](const CommandScope &s) { Align(s, AlignEdge::Bottom); }},
    {Command::DistributeHorizontally, "mnuArrange", "mnuDistributeHorizontally", "Distribute &Horizontally", nullptr,
     nullptr, -1, true, Rule::ThreeSelected,
     [](const CommandScope &s) { Distribute(s, DistributeAxis::Horizontal); }},
    {Command::DistributeVertically, "mnuArrange", "mnuDistributeVertically", "Distribute &Vertically", nullptr,
     nullptr, -1, false, Rule::ThreeSelected, [](const CommandScope &s) { Distribute(s, DistributeAxis::Vertical); }},
    {Command::SameWidth, "mnuArrange", "mnuSameWidth", "Same &Width", nullptr, nullptr, -1, true, Rule::TwoSelected,
     [](const CommandScope &s) { SameSizeCommand(s, SameSizeOf::Width); }},
    {Command::SameHeight, "mnuArrange", "mnuSameHeight", "Same H&eight", nullptr, nullptr, -1, false,
     Rule::TwoSelected, [](const CommandScope &s) { SameSizeCommand(s, SameSizeOf::Height); }},
    {Command::SameSize, "mnuArrange", "mnuSameSize", "Same &Size", nullptr, nullptr, -1, false, Rule::TwoSelected,
     [](const CommandScope &s) { SameSizeCommand(s, SameSizeOf::Both); }},
    // "&Tools"
    {Command::Options, "mnuTools", "mnuOptions", "&Options...", "&Options...", nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.ShowOptions(s.editor != nullptr); }},
    {Command::InsertQOBFile, "mnuTools", "mnuInsertQOBFile", "&Insert QOB File Object...", nullptr, nullptr, -1, true,
     Rule::Always, InsertQOBFile},
    {Command::SupportButton1, "mnuTools", "mnuSupportButton1", "Insert Support Button 1", nullptr, nullptr, -1, true,
     Rule::Always, [](const CommandScope &s) { SupportButton(s, 1); }},
    {Command::SupportButton2, "mnuTools", "mnuSupportButton2", "Insert Support Button 2", nullptr, nullptr, -1, false,
     Rule::Always, [](const CommandScope &s) { SupportButton(s, 2); }},
    {Command::SortObjects, "mnuTools", "mnuSortObjects", "&Sort Objects...", nullptr, nullptr, -1, true, Rule::Always,
     Sort},
    {Command::PublishCheck, "mnuTools", "mnuPublishCheck", "&Check Before Publishing...", nullptr, nullptr, -1, false,
     Rule::Always, [](const CommandScope &s) { ShowPublishCheck(*s.editor); }},
    // "&Window"
    {Command::TileHorizontally, "mnuWindow", "mnuTileHorizontally", "Tile &Horizontally", nullptr, nullptr, -1, false,
     Rule::Always, [](const CommandScope &s) { Arrange(s, &frmContainer::TileHorizontally); }},
    {Command::TileVertically, "mnuWindow", "mnuTileVertically", "Tile &Vertically", nullptr, nullptr, -1, false,
     Rule::Always, [](const CommandScope &s) { Arrange(s, &frmContainer::TileVertically); }},
    {Command::Cascade, "mnuWindow", "mnuCascade", "&Cascade", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { Arrange(s, &frmContainer::Cascade); }},
    {Command::ArrangeIcons, "mnuWindow", "mnuArrangeIcons", "&Arrange Icons", nullptr, nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { Arrange(s, &frmContainer::ArrangeIcons); }},
    // "&Help"
    {Command::Help, "mnuHelp", "mnuHelpContents", "Help...", "Help...", nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.ShowHelp(); }},
    {Command::Samples, "mnuHelp", "mnuSamples", "Samples...", "Samples...", nullptr, -1, false, Rule::Always,
     [](const CommandScope &s) { s.frame.ShowSamples(); }},
    {Command::About, "mnuHelp", "mnuAbout", "&About QOB Editor...", "&About QOB Editor...", nullptr, -1, true,
     Rule::Always, [](const CommandScope &s) { s.frame.ShowAbout(); }},
};

// RowOf indexes the table by the Command value, so the rows must stay in the enum's order; this
// assertion checks only that the counts match.
static_assert(std::size(kCommands) == std::size_t(kCommandCount), "one row per command");

const CommandRow &RowOf(Command command)
{
    // Row int(command) of the table, with no search.
    return kCommands[std::size_t(command)];
}

struct MenuTitle {
    const char *name;
    const char *title;
};
// Menu order and titles. A menu is made only when one of its rows has a caption for the kind being
// built: the frame's menus get File (New, Open, Recent files, Exit), Tools (Options) and Help,
// while Edit, Arrange and Window, whose rows have no frame caption, are left out.
const MenuTitle kMenus[] = {
    {"mnuFile", "&File"},   {"mnuEdit", "&Edit"}, {"mnuArrange", "&Arrange"},
    {"mnuTools", "&Tools"}, {"mnuWindow", "&Window"}, {"mnuHelp", "&Help"},
};

bool SystemClipboardHasContent()
{
    return PasteSpecialAvailable(QGuiApplication::clipboard()->mimeData());
}

} // namespace

CommandMenus BuildCommandMenus(QWidget *owner, bool frameMenus, const CommandScope &scope)
{
    CommandMenus built;
    // Each menu walks the whole table, so entries keep table order within their menu.
    for (const MenuTitle &title : kMenus) {
        QMenu *menu = nullptr;
        for (const CommandRow &row : kCommands) {
            if (qstrcmp(row.menu, title.name) != 0)
                continue;
            const char *caption = frameMenus ? row.frameCaption : row.caption;
            if (!caption)
                continue;
            if (!menu) {
                menu = new QMenu(QString::fromLatin1(title.title), owner);
                menu->setObjectName(QString::fromLatin1(title.name));
                built.menus << menu;
            }
            // Never starts a menu with a separator, whatever the row asks.
            if (row.separatorBefore && !menu->isEmpty())
                menu->addSeparator();
            // Recent files becomes a submenu built by frmContainer. Its menu action fills the
            // command's slot in the actions table, and each entry opens the path held in its data
            // directly, without RunCommand.
            if (row.command == Command::RecentFiles) {
                built.recentMenu = frmContainer::BuildRecentMenu(menu, owner, built.recent);
                built.actions[std::size_t(row.command)] = built.recentMenu->menuAction();
                for (QAction *entry : built.recent)
                    QObject::connect(entry, &QAction::triggered, owner,
                                     [frame = &scope.frame, entry] { frame->OpenRecentFile(entry->data().toString()); });
                continue;
            }
            auto *action = new QAction(QString::fromLatin1(caption), owner);
            action->setObjectName(QString::fromLatin1(row.name));
            // QKeySequence's string constructor reads the shortcut as portable text.
            if (row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            menu->addAction(action);
            built.actions[std::size_t(row.command)] = action;
            const Command command = row.command;
            // The scope is copied into the lambda, so the action works after the caller's scope
            // object is gone; the connection ends when owner is destroyed.
            QObject::connect(action, &QAction::triggered, owner, [scope, command] { RunCommand(command, scope); });
        }
    }
    return built;
}

void RunCommand(Command command, const CommandScope &scope)
{
    const CommandRow &row = RowOf(command);
    // Rows without a handler, Recent files among them, do nothing here.
    if (!row.run)
        return;
    // A value typed into the panel is part of the page the command acts on;
    // Undo and Redo drop it instead (the panel shows the restored page).
    if (command != Command::Undo && command != Command::Redo)
        scope.frame.ApplyPanelBox();
    // A QobError from any handler ends in one error message: kErrReported shows its own text, and
    // any other code is wrapped by UnexpectedErrorText with that code. Other exception types are
    // not caught here.
    try {
        row.run(scope);
    } catch (const QobError &error) {
        scope.ctx.UI().ShowError(error.code() == kErrReported ? error.description()
                                                              : UnexpectedErrorText(error.code(), error.description()));
    }
}

bool CommandEnabled(Command command, const frmEditor &editor)
{
    const PageDocument &doc = editor.Document();
    const auto &objects = doc.Page().CollObjects;
    const clsObjInfo *single = nullptr;
    // The summary dates from the last Settle, so its index is used only when exactly one object is
    // selected and the index still lies inside the object list.
    if (doc.SelectedCount() == 1 && doc.FirstSelected() >= 0 && std::size_t(doc.FirstSelected()) < objects.size())
        single = objects[std::size_t(doc.FirstSelected())].get();
    // Type 0 stands for no single selection in the one-object rules below.
    const qint32 type = single ? single->iObjectType() : 0;
    switch (RowOf(command).rule) {
    case Rule::Always: return true;
    case Rule::Selection: return doc.SelectedCount() > 0;
    case Rule::TwoSelected: return doc.SelectedCount() >= 2;
    case Rule::ThreeSelected: return doc.SelectedCount() >= 3;
    case Rule::Clipboard: return !editor.Context().ObjectClipboard.empty();
    case Rule::HasObjects: return !objects.empty();
    case Rule::OneLabelOrPicture: return type == kTypeLabel || type == kTypePicture;
    case Rule::OneLabelOrRect: return type == kTypeLabel || type == kTypeRect;
    case Rule::SystemClipboard: return SystemClipboardHasContent();
    // A change not yet recorded is a step to undo, and it drops the redo
    // states.
    case Rule::UndoExist: return doc.History().UndoExist() || doc.bUndoPending();
    // Example: after an edit and before Settle, Redo stays disabled even though redo states
    // remain, just as Redo itself returns false once TakePendingSnapshot records that edit.
    case Rule::RedoExist: return doc.History().RedoExist() && !doc.bUndoPending();
    // Always enabled when shown; CommandVisible does the picture test.
    case Rule::PictureWithOld: return true;
    case Rule::NotBuilt: return false;
    }
    // Reached only for a Rule value outside the enumerators.
    return false;
}

bool CommandVisible(Command command, const frmEditor &editor)
{
    // Only ReturnToPrevious's rule can hide its entry; every other row stays visible.
    if (RowOf(command).rule != Rule::PictureWithOld)
        return true;
    const PageDocument &doc = editor.Document();
    const auto &objects = doc.Page().CollObjects;
    if (doc.SelectedCount() != 1 || doc.FirstSelected() < 0 || std::size_t(doc.FirstSelected()) >= objects.size())
        return false;
    const clsSpecPicture *picture = objects[std::size_t(doc.FirstSelected())]->Picture();
    // Shown only for a single selected picture that still holds the object it was made from.
    return picture && picture->oOldObject;
}

int ToolbarButtonOfCommand(Command command)
{
    // -1 when the command has no toolbar button.
    return RowOf(command).toolbar;
}

int CommandOfToolbarButton(int button)
{
    // Linear over the table; the first row with that button wins, and -1 means no command has it.
    for (const CommandRow &row : kCommands)
        if (row.toolbar == button)
            return int(row.command);
    return -1;
}

} // namespace qob
