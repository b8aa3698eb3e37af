#pragma once
// The command table of the editor: every menu entry of the frame and of the
// editor windows, with its menu, object name, caption, shortcut, tool bar
// button, enabling rule and handler. The menus, the tool bar buttons and
// GestioneMenu are built or set from it; adding a command touches one row.
//
// Handlers are thin: they call the command bodies over the page document
// (document/EditCommands.h) and redraw. RunCommand turns a failure inside a
// command into the error box.
#include <QList>

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace qob {

class AppContext;
class frmContainer;
class frmEditor;

// The commands: every entry of the frame's and the editor windows' menus,
// in menu order ("Recent files" is the submenu; its action is the
// submenu's entry).
enum class Command {
    // "&File"
    New, Open, Save, SaveAs, SaveAll, Close, CloseAll, Preview, Export, ExportFast, RecentFiles, Exit,
    // "&Edit"
    Undo, Redo, Cut, Copy, Paste, PasteHere, Delete, CopySpecial, PasteSpecial, Clear,
    TransformToPicture, ReturnToPrevious, SelectAll, SelectNone, BringToFront, BringForward,
    SendBackward, SendToBack, Properties,
    // "&Arrange"
    AlignLeft, AlignCenter, AlignRight, AlignTop, AlignMiddle, AlignBottom, DistributeHorizontally,
    DistributeVertically, SameWidth, SameHeight, SameSize,
    // "&Tools"
    Options, InsertQOBFile, SupportButton1, SupportButton2, SortObjects, PublishCheck,
    // "&Window"
    TileHorizontally, TileVertically, Cascade, ArrangeIcons,
    // "&Help"
    Help, Samples, About,
};
inline constexpr int kCommandCount = int(Command::About) + 1;

// What a command acts on: the frame, and the editor window whose menu or
// shortcut ran it (null for the frame's own menus).
struct CommandScope {
    AppContext &ctx;
    frmContainer &frame;
    frmEditor *editor;
};

// The menus built for one window.
struct CommandMenus {
    QList<QMenu *> menus;
    std::array<QAction *, kCommandCount> actions{};
    QMenu *recentMenu = nullptr;
    std::array<QAction *, 4> recent{};
};

// Builds the menus (children of owner) and connects each entry to
// RunCommand with the scope. frameMenus: the frame's own, shorter menus.
CommandMenus BuildCommandMenus(QWidget *owner, bool frameMenus, const CommandScope &scope);

// Runs the command's handler; a failure is shown in the error box.
void RunCommand(Command command, const CommandScope &scope);

// The enabling rule of the command for the editor window's state (its
// selection summary, page, history and the clipboards); "Return To Previous
// Label/Rect" is shown rather than enabled.
bool CommandEnabled(Command command, const frmEditor &editor);
bool CommandVisible(Command command, const frmEditor &editor);

// The tool bar button (frmContainer::ToolbarButton) that runs the command,
// or -1; and the reverse.
int ToolbarButtonOfCommand(Command command);
int CommandOfToolbarButton(int button);

} // namespace qob
