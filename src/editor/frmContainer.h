#pragma once
// frmContainer: the frame window. Holds one editor window (frmEditor) per
// open page in its MDI area, the tool bar (picTop) with the window bar, the
// tool box (picLeft) with the object tools and the default colours, the
// right-hand strip (picRight) for the properties panel and the status bar
// (picBottom) with the pointer position, the status text and the progress
// bar. Its own menu bar shows while no editor window is open; otherwise the
// active editor window's menus are shown.
//
// Load runs the start sequence; closing the frame closes every editor
// window (a window that refuses keeps the frame open), then writes the
// settings, stops the picture library and deletes the temporary files.
// When the session ends (EndWithoutQuestions) nothing is asked: the changed
// pages are left as recovery copies instead.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace qob {

class AppContext;
class EditorRecovery;
class InstanceListener;
class ctlButtonImage;
class ctlProgress3DFade;
class ctlStatusButtons;
class frmEditor;
class frmProperties;

class frmContainer : public QMainWindow {
    Q_OBJECT
public:
    explicit frmContainer(AppContext &context, QWidget *parent = nullptr);
    ~frmContainer() override;

    // The start sequence: settings (the frame is to open maximised when
    // settings.bMax), language and captions, temporary folder, the hand-over
    // listener and "session.tmp", tools and colours, recent files, the
    // properties strip, the file association, the command line's file and,
    // on the first start of this version, the welcome page. The single
    // instance test has been made before (main). False when the program
    // must end (no temporary folder); the error has been shown.
    bool Load(const QString &commandLine);

    // The end of the session (a log-out's SIGTERM): asks nothing; every page
    // with changes not saved leaves a recovery copy that the next start
    // offers, then the settings are written and the temporary files deleted
    // as at Exit. The editor windows stay until the frame goes. Call it only
    // when no event loop runs (after the program's loop has returned), so
    // that no open dialog still uses a window. Nothing happens once the
    // frame has closed.
    void EndWithoutQuestions();

    // ---- editor windows ----------------------------------------------------
    // "&New": a new page in a new, shown editor window.
    frmEditor *NewEditorWindow();
    // Opens one file in a new editor window; null (and the window gone) on failure.
    frmEditor *OpenProjectWindow(const QString &path);
    // A new editor window whose page `load` fills (it shows its own errors);
    // shown when load succeeds, gone (null returned) when it fails.
    frmEditor *OpenWindowWith(const std::function<bool(frmEditor &)> &load);
    // The open dialog, then OpenProjectWindow for each chosen file.
    void OpenProjectDialog();
    // Whether an editor window shows this file (its caption, without a
    // trailing "*", compared without regard to case).
    bool IsFileOpen(const QString &path) const;
    // The editor windows in the frame's order of windows.
    QList<frmEditor *> EditorWindows() const;
    int CountEditorWindows() const;
    // RefreshPage of every editor window.
    void RefreshAllEditors();
    // Closes every editor window in turn; one that refuses stays open.
    void CloseAllEditors();

    // Called by editor windows.
    void EditorActivated(frmEditor *editor);
    void EditorClosing(frmEditor *editor);
    // Gives the tool bar buttons the state of the editor's menu entries.
    void TakeToolbarStateFrom(const frmEditor &editor);

    // ---- recent files ----------------------------------------------------------
    void OpenRecentFile(const QString &path);
    void AddRecentFile(const QString &path);
    void RemoveRecentFile(const QString &path);
    // Updates "Recent files" of the frame and of every editor window.
    void RefreshRecentMenus();
    // Builds a "Recent files" submenu ("Recent List" title, a separator and
    // mnuRecent(1..4)) at the end of `parentMenu`; the entries are children of `owner`.
    static QMenu *BuildRecentMenu(QMenu *parentMenu, QObject *owner, std::array<QAction *, 4> &entries);
    static void ShowRecentFiles(QMenu *menu, const std::array<QAction *, 4> &entries, const QStringList &files);

    // ---- tools, tool bar, status --------------------------------------------------
    // Sets the current tool and shows its picture in picObjSelected.
    void SelectToolBoxObject(int ObjSelect);
    // Enables or disables the seven tool buttons.
    void EnableTools(bool bEnable);
    // The tool bar with no document: all but "New Window" and "Open file..." disabled.
    void SetContainerToolbar();
    // Puts the text into lblState (only when it differs) and paints it at once.
    void SetStatusText(const QString &text);
    // The progress bar: shown at 1 to 100, hidden for any other value.
    void ShowProgress(int percent);
    // The pointer position shown at the right of the status bar.
    void SetCoordText(const QString &text);

    // ---- window commands and others -------------------------------------------------
    void TileHorizontally();
    void TileVertically();
    void Cascade();
    void ArrangeIcons();
    // "&Options...": the options dialog; with refreshEditors every editor redraws.
    void ShowOptions(bool refreshEditors);
    void ShowHelp();
    void ShowSamples();
    void ShowAbout();
    // A click on a default colour button (fore: picDefForeColor).
    void PickDefaultColour(bool fore);

    // How a colour button's colour is picked: the chosen colour, or none
    // when the picker was closed without a choice. Tests replace it.
    std::function<std::optional<std::int32_t>(ctlButtonImage *)> pickColour;
    // How "&Insert QOB File Object..." (and the panel's file button) picks a
    // project file: its path, or "" when cancelled. Tests replace it.
    std::function<QString()> chooseQOBFile;

    // The width of the properties strip (0 hides it).
    void SetPropertiesStripWidth(int width);
    // "Properties...": shows the panel with the editor window's selection.
    void ShowPropertiesOf(frmEditor &editor);
    // A box of the panel that has the focus applies its value now
    // (frmProperties::ApplyFocusedBox).
    void ApplyPanelBox();
    // The properties panel of the right-hand strip.
    frmProperties *Properties() const { return m_properties; }

    // ---- controls -------------------------------------------------------------------
    enum class ToolbarButton {
        New, Open, Save, Cut, Copy, Paste, Undo, Redo, Properties,
        BringToFront, BringForward, SendBackward, SendToBack, Preview,
    };
    static constexpr int kToolbarButtonCount = int(ToolbarButton::Preview) + 1;
    ctlButtonImage *ToolbarButtonOf(ToolbarButton button) const { return m_toolbar[std::size_t(button)]; }
    // The tool box buttons by tool code (0, 2, 3, 4, 6, 7, 8); null for other codes.
    ctlButtonImage *ToolButtonOf(int code) const;
    QWidget *picObjSelected() const { return m_picObjSelected; }
    ctlButtonImage *picDefForeColor() const { return m_picDefForeColor; }
    ctlButtonImage *picDefBackColor() const { return m_picDefBackColor; }
    ctlStatusButtons *windowManager() const { return m_windowManager; }
    QWidget *picTop() const { return m_picTop; }
    QWidget *picLeft() const { return m_picLeft; }
    QWidget *picRight() const { return m_picRight; }
    QWidget *picBottom() const { return m_picBottom; }
    QWidget *picSupp1() const { return m_picSupp1; }
    QWidget *picSupp2() const { return m_picSupp2; }
    QWidget *picLoad() const { return m_picLoad; }
    QLabel *lblCoord() const { return m_lblCoord; }
    QLabel *lblState() const { return m_lblState; }
    ctlProgress3DFade *picProgress() const { return m_picProgress; }
    QMdiArea *MdiArea() const { return m_mdi; }
    // The frame's own menus (shown while no editor window is open).
    const QList<QMenu *> &FrameMenus() const { return m_frameMenus; }
    // The menus on the menu bar now.
    QList<QMenu *> ShownMenus() const;
    QAction *mnuRecent(int index) const { return m_recent[std::size_t(index - 1)]; }
    QMenu *mnuRecentFiles() const { return m_recentMenu; }
    InstanceListener *Listener() const { return m_listener; }
    // Autosave of the editor windows and recovery at start.
    EditorRecovery &Recovery() const { return *m_recovery; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFrame();
    void BuildToolbar();
    void BuildToolbox();
    void BuildStatusBar();
    void BuildMenus();
    void ShowMenusOf(frmEditor *editor);
    void LayoutRegions();
    void OnSubWindowActivated(QMdiSubWindow *window);
    void OnWindowBarClick(int position, const QString &key);
    void OnToolbarClick(ToolbarButton button);
    void OnHandOver();
    void SyncActiveEditor();
    // With keepRecoveryCopies the copies of this run stay for the next start.
    void Unload(bool keepRecoveryCopies = false);
    void KeepRecoveryCopies();
    // Before the question about its changes: the frame restored and the
    // editor window shown in front.
    void ShowBeforeAsking(frmEditor &editor);
    frmEditor *CreateEditorWindow();
    void ShowEditorWindow(frmEditor *editor);
    QMdiSubWindow *SubWindowOf(const frmEditor *editor) const;
    frmEditor *EditorOf(QMdiSubWindow *window) const;

    AppContext &m_ctx;
    bool m_loaded = false;
    bool m_unloaded = false;

    QWidget *m_central = nullptr;
    QWidget *m_picTop = nullptr;
    QWidget *m_picLeft = nullptr;
    QWidget *m_picRight = nullptr;
    QWidget *m_picBottom = nullptr;
    QMdiArea *m_mdi = nullptr;
    int m_rightWidth = 0;
    frmProperties *m_properties = nullptr;

    QWidget *m_picObjSelected = nullptr;
    std::array<ctlButtonImage *, kToolbarButtonCount> m_toolbar{};
    QList<QWidget *> m_toolbarSeparators;
    ctlStatusButtons *m_windowManager = nullptr;

    QList<ctlButtonImage *> m_tools; // objNull, objRect, objLabel, objPicture, objHTML, objText, objButton
    ctlButtonImage *m_picDefForeColor = nullptr;
    ctlButtonImage *m_picDefBackColor = nullptr;

    QWidget *m_picSupp1 = nullptr;
    QWidget *m_picSupp2 = nullptr;
    QLabel *m_lblCoord = nullptr;
    QLabel *m_lblState = nullptr;
    ctlProgress3DFade *m_picProgress = nullptr;
    QWidget *m_picLoad = nullptr;
    InstanceListener *m_listener = nullptr;
    EditorRecovery *m_recovery = nullptr;

    QList<QMenu *> m_frameMenus;
    QMenu *m_recentMenu = nullptr;
    std::array<QAction *, 4> m_recent{};
    QAction *m_mnuExit = nullptr;
};

} // namespace qob
