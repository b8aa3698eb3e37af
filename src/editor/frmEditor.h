#pragma once
// frmEditor: the editor window of one page inside the frame's MDI area.
//
// Owns its page document (the page, its history and its name, "NewFile" + n
// until it is saved), its menus and its work area. The canvas is placed
// into the work area (picWorkArea); until one is, the window shows an empty
// grey work area.
//
// Menus: an editor window brings its own, fuller menu bar; the frame shows
// it while the window is active. Every entry is a QAction reachable by
// Command; entries whose command is not built yet stay disabled. The
// frame's tool bar buttons trigger the same actions. The entries, the
// caption and Undo and Redo follow the document's signals.
//
// Lifetime: made by the frame (NewEditorWindow, OpenProjectWindow), wrapped
// in a QMdiSubWindow that deletes it when it closes. Closing asks AskToClose
// first; a refusal keeps the window open.
#include "document/PageDocument.h"
#include "editor/EditorCommands.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QMdiSubWindow;
class QMenu;

namespace qob {

class AppContext;
class clsObjInfo;
class clsPage;
class frmContainer;
class PageCanvas;

class frmEditor : public QWidget {
    Q_OBJECT
public:
    // The command table's entries (EditorCommands.h).
    using Command = qob::Command;
    static constexpr int kCommandCount = qob::kCommandCount;

    // Creation: translates the captions, fills "Recent files", makes a new
    // page and takes "NewFile" + the next counter value as name and caption.
    frmEditor(AppContext &context, frmContainer &frame, QWidget *parent = nullptr);
    ~frmEditor() override;

    // ---- the document ----------------------------------------------------
    // The page, its history, its name, insertion point and selection
    // summary. Lives as long as the window.
    PageDocument &Document() const { return *m_doc; }
    // The document's page (replaced by undo, redo, "Clear" and sorting:
    // never keep it across those).
    clsPage &Page() const;

    // Loads a project file into the page: window bar button, the
    // already-open and file checks, the read, the recent list, name and
    // caption, redraw and the id check. Errors are shown; false on failure.
    // A file of the program's own folder (the welcome page, a sample) makes
    // an untitled page: it keeps its "NewFile" name and stays out of the
    // recent list, so saving it asks for a name.
    bool LoadFileEditor(const QString &path);

    // ---- the window ------------------------------------------------------
    AppContext &Context() const { return m_ctx; }
    // The key of this window's window bar button: unique for the run.
    const QString &WindowKey() const { return m_key; }
    // The frame window that holds it (null before it is added).
    QMdiSubWindow *SubWindow() const;
    // Where the canvas goes; it has a layout of its own (no margins).
    QWidget *picWorkArea() const { return m_workArea; }
    // Closes the window as the user would; false when it stayed open.
    bool CloseWindow();
    // Whether the window may close now: asks about unsaved changes
    // (ConfirmCloseEditor); false keeps the window open.
    bool AskToClose();

    // ---- menus -------------------------------------------------------------
    QAction *Action(Command command) const { return m_actions[std::size_t(command)]; }
    // The menus of the window's menu bar, in order.
    const QList<QMenu *> &Menus() const { return m_menus; }
    QMenu *mnuRecentFiles() const { return m_recentMenu; }
    // mnuRecent(1..4).
    QAction *mnuRecent(int index) const { return m_recent[std::size_t(index - 1)]; }
    // Shows the recent files in mnuRecent(1..4).
    void RefreshRecentMenu(const QStringList &files);
    // Sets every menu entry as the command table says for the document's
    // selection summary and gives the frame's tool bar buttons the state of
    // their entries. Runs whenever the document counts its selection.
    void GestioneMenu();

    // ---- drawing -----------------------------------------------------------
    // The full redraw: the document ends the editing step (a pending change
    // becomes a history step, the selection is counted) and the canvas, the
    // menus, the caption and the properties panel follow it.
    void RedrawPage();
    // The same after the page's look changed (grid, page properties,
    // options): the grid buffer is built again first.
    void RefreshPage();
    // ---- canvas, editing and undo (frmEditor_Canvas.cpp) ----------------------
    // The canvas with rulers, scroll bars, editing and the undo history.
    PageCanvas *Canvas() const { return m_canvas; }
    // Draws the canvas again, nothing else.
    void RefreshObjects();
    // Scrolls so that the object's bottom-right corner is in view.
    void ScrollToObject(const clsObjInfo &object);
    // "Undo" / "Redo": a step through the history; the restored page is
    // drawn with its own colour and background.
    void Undo();
    void Redo();
    // The page was replaced by a loaded file: snapshot it as the saved state.
    void PageLoaded();
    // The page was saved: its state becomes the saved one.
    void PageSaved();
    // Whether the page differs from its saved state.
    bool UnsavedData() const;

    // ---- commands the frame calls -------------------------------------------
    // The default colours: rectangles take the fore colour as border, text
    // inputs and buttons as text colour; rectangles, text inputs and buttons
    // take the back colour as fill. The page counts as changed when anything
    // is selected.
    void ChangeForeColorSelected(qint32 lColor);
    void ChangeBackColorSelected(qint32 lColor);
    // "&Preview": exports the page into the temporary folder and opens it.
    void Preview();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    // The caption: the file name, "*" while unsaved; the window bar button
    // shows it too.
    void ShowCaption();
    // Undo, Redo, the tool bar and the caption as the document stands.
    void ShowDocumentState();
    void AttachCanvas();

    AppContext &m_ctx;
    frmContainer &m_frame;
    QString m_key;
    PageDocument *m_doc = nullptr;
    QWidget *m_workArea = nullptr;
    PageCanvas *m_canvas = nullptr;
    std::array<QAction *, kCommandCount> m_actions{};
    std::array<QAction *, 4> m_recent{};
    QList<QMenu *> m_menus;
    QMenu *m_recentMenu = nullptr;
};

} // namespace qob
