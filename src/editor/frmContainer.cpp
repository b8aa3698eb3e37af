/*
 * Frame window: a central widget holding four bars around an MDI area, placed by hand in
 * LayoutRegions whenever the window, the central widget or the properties strip width changes.
 * Load runs the start sequence; m_loaded is set only once the temporary folder and the listener
 * exist, and Unload does its work only then, and only once. Editor windows are made by
 * CreateEditorWindow and shown by ShowEditorWindow. EditorClosing marks each one with
 * kClosedProperty, so EditorWindows, the counts and activation skip it before it is destroyed.
 * m_ctx.oActiveEditor follows MDI activation, window bar clicks and SyncActiveEditor, which is
 * queued after each subwindow is destroyed; EditorActivated swaps the menu bar to that editor's
 * menus and binds the properties panel to its document.
 */
#include "editor/frmContainer.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlProgress3DFade.h"
#include "controls/ctlStatusButtons.h"
#include "document/PageDocument.h"
#include "editor/EditorCommands.h"
#include "editor/EditorRecovery.h"
#include "editor/FrameWidgets.h"
#include "editor/PageCanvas.h"
#include "editor/Preview.h"
#include "editor/SingleInstance.h"
#include "editor/frmAbout.h"
#include "editor/frmContainer_Shared.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "model/clsPage.h"
#include "pictures/FreeImageBinding.h"
#include "properties/PropertyEditors.h"
#include "properties/frmProperties.h"
#include "services/QobError.h"
#include "services/ui/AppContext.h"
#include "services/ui/DialogInteraction.h"
#include "services/ui/Dialogs.h"
#include "services/ui/EditorIcons.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"
#include "services/ui/frmSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace qob {
namespace {

// Pixel heights of the tool bar and the status bar; LayoutRegions gives the rest of the height to
// the middle row.
constexpr int kTopHeight = 25;
constexpr int kBottomHeight = 20;

const QColor kFrameBackground(0x80, 0x80, 0x80);

} // namespace

// ---- construction ----------------------------------------------------------

frmContainer::frmContainer(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("frmContainer"));
    setWindowTitle(QStringLiteral("QOB Editor"));
    setWindowIcon(ProgramIcon());
    pickColour = ChooseColour;
    // A single-file open dialog; value(0) gives an empty string when the dialog was cancelled and
    // the list is empty.
    chooseQOBFile = [this] { return ShowProjectOpenDialog(this, m_ctx.settings, false).value(0); };
    m_recovery = new EditorRecovery(m_ctx, *this);
    BuildFrame();
    BuildMenus();
    // No editor exists yet, so the frame's own menus go on the bar.
    ShowMenusOf(nullptr);
    resize(800, 600);
}

frmContainer::~frmContainer()
{
    // The editor windows go before the frame's members they refer to.
    const auto windows = m_mdi->subWindowList();
    for (QMdiSubWindow *window : windows)
        delete window;
    // Clears the context's pointer to the active editor so it does not outlive the frame.
    if (m_ctx.oActiveEditor)
        m_ctx.oActiveEditor = nullptr;
}

void frmContainer::BuildFrame()
{
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("picClient"));
    setCentralWidget(m_central);
    // Lets eventFilter relayout the regions when the central widget changes size.
    m_central->installEventFilter(this);

    m_mdi = new QMdiArea(m_central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(kFrameBackground);
    m_mdi->setFrameShape(QFrame::NoFrame);
    // Next and previous window moves follow the order in which windows were last used.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmContainer::OnSubWindowActivated);

    m_picTop = new FrameBar(m_central, Qt::BottomEdge);
    m_picTop->setObjectName(QStringLiteral("picTop"));
    m_picLeft = new FrameBar(m_central, Qt::RightEdge);
    m_picLeft->setObjectName(QStringLiteral("picLeft"));
    m_picRight = new FrameBar(m_central, Qt::LeftEdge);
    m_picRight->setObjectName(QStringLiteral("picRight"));
    m_picBottom = new FrameBar(m_central, Qt::TopEdge);
    m_picBottom->setObjectName(QStringLiteral("picBottom"));
    for (QWidget *bar : {m_picTop, m_picLeft, m_picRight, m_picBottom}) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, kBarColour);
        bar->setPalette(pal);
    }

    // Pictures of the support buttons, kept hidden on the properties strip.
    m_picSupp1 = new PictureBox(m_picRight);
    m_picSupp1->setObjectName(QStringLiteral("picSupp1"));
    m_picSupp1->hide();
    m_picSupp2 = new PictureBox(m_picRight);
    m_picSupp2->setObjectName(QStringLiteral("picSupp2"));
    m_picSupp2->hide();

    BuildToolbar();
    BuildToolbox();
    BuildStatusBar();
    m_properties = new frmProperties(m_ctx, m_picRight);
    // The lambdas call the frame's members at the time of the call, so a test that replaces
    // pickColour or chooseQOBFile later also reaches the panel.
    m_properties->pickColour = [this](ctlButtonImage *swatch) { return pickColour(swatch); };
    m_properties->chooseQOBFile = [this] { return chooseQOBFile(); };
    connect(m_properties, &frmProperties::stripWidthWanted, this, &frmContainer::SetPropertiesStripWidth);
    connect(m_properties, &frmProperties::objectChosen, this, [this](int index) {
        // Scrolls only when the panel shows the active editor's document; index is a position in
        // that page's CollObjects.
        if (frmEditor *editor = m_ctx.oActiveEditor)
            if (PageDocument *doc = m_properties->BoundDocument(); doc == &editor->Document())
                editor->ScrollToObject(*doc->Page().CollObjects[std::size_t(index)]);
    });
    // The strip starts at width 0, which hides it, until the panel asks for a width through
    // stripWidthWanted.
    SetPropertiesStripWidth(0);
}

void frmContainer::BuildMenus()
{
    // The frame's command menus, built with no editor in the scope; the exit action is picked out
    // by its Command index.
    CommandMenus built = BuildCommandMenus(this, true, CommandScope{m_ctx, *this, nullptr});
    m_frameMenus = built.menus;
    m_recentMenu = built.recentMenu;
    m_recent = built.recent;
    m_mnuExit = built.actions[std::size_t(Command::Exit)];
}

// ---- layout -------------------------------------------------------------------

void frmContainer::LayoutRegions()
{
    const int w = m_central->width();
    const int h = m_central->height();
    // qMax keeps the middle row at 0 rather than negative when the window is less than 45 pixels
    // high; with h = 600 it is 555.
    const int middle = qMax(0, h - kTopHeight - kBottomHeight);
    m_picTop->setGeometry(0, 0, w, kTopHeight);
    m_picBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    m_picLeft->setGeometry(0, kTopHeight, kLeftWidth, middle);
    m_picRight->setGeometry(w - m_rightWidth, kTopHeight, m_rightWidth, middle);
    // The strip is hidden at width 0; the MDI area then reaches the right edge: w - kLeftWidth
    // wide.
    m_picRight->setVisible(m_rightWidth > 0);
    m_mdi->setGeometry(kLeftWidth, kTopHeight, qMax(0, w - kLeftWidth - m_rightWidth), middle);

    // The window bar reaches 3 pixels short of the right edge.
    const int barWidth = w - 3 - m_windowManager->x();
    if (barWidth > 0)
        m_windowManager->resize(barWidth, m_windowManager->height());

    // Status bar: the text, the progress bar, the pointer position at the right.
    const int coordWidth = 130;
    // Example with w = 800: pointer position at x 664 (130 wide), progress bar at x 508 (150
    // wide), status text from x 6, 490 wide, ending 12 pixels before the progress bar.
    m_lblCoord->setGeometry(w - coordWidth - 6, 2, coordWidth, kBottomHeight - 3);
    const int progressWidth = 150;
    m_picProgress->setGeometry(w - coordWidth - 12 - progressWidth, 3, progressWidth, kBottomHeight - 5);
    m_lblState->setGeometry(6, 2, qMax(0, w - coordWidth - progressWidth - 30), kBottomHeight - 3);
}

void frmContainer::SetPropertiesStripWidth(int width)
{
    // A negative width counts as 0 and so hides the strip.
    m_rightWidth = qMax(0, width);
    LayoutRegions();
}

void frmContainer::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LayoutRegions();
}

bool frmContainer::eventFilter(QObject *watched, QEvent *event)
{
    // LayoutRegions reads m_central's size, so a resize of that widget itself also relayouts.
    if (watched == m_central && event->type() == QEvent::Resize)
        LayoutRegions();
    return QMainWindow::eventFilter(watched, event);
}

// ---- start -----------------------------------------------------------------------

bool frmContainer::Load(const QString &commandLine)
{
    // A dialog-based interaction is installed only when none was set before. Its status text and
    // progress go to this frame's status bar.
    if (!m_ctx.HasOwnInteraction()) {
        auto ui = std::make_unique<DialogInteraction>(this);
        ui->SetStatusTextHandler([this](const QString &text) { SetStatusText(text); });
        ui->SetProgressHandler([this](int percent) { ShowProgress(percent); });
        m_ctx.SetInteraction(std::move(ui));
    }

    // 1. Settings.
    m_ctx.settings = LoadSettings(m_ctx.Store(), UserDocumentsFolder());

    // 2. Language and captions.
    m_ctx.language.LoadLanguageFile(LanguageFolder(), m_ctx.settings.sLanguage, m_ctx.UI());
    // Made active before the frame's captions and the later messages are translated.
    SetActiveLanguage(&m_ctx.language);
    TranslateForm(this, m_ctx.language);

    // 3. (The single instance test has been made before the frame was made.)
    const QString command = commandLine.trimmed();

    // 5. The temporary folder.
    if (!m_ctx.Temp().IsReady() && !m_ctx.Temp().CreateTempFolder()) {
        m_ctx.UI().ShowError(TranslateMessage(QStringLiteral("0007"),
                                              QStringLiteral("Could not create temporaly directory![CR]I need a temporaly directory!")));
        return false;
    }

    // 6. "session.tmp" and the listener for later starts.
    m_listener = new InstanceListener(m_ctx.Temp(), this);
    m_listener->setObjectName(QStringLiteral("picInstanceComm"));
    // Queued, so a hand-over is handled from the event loop and not inside the listener's own
    // signal.
    connect(m_listener, &InstanceListener::HandOverArrived, this, &frmContainer::OnHandOver, Qt::QueuedConnection);
    m_listener->Start();
    m_recovery->Start(m_listener->Token(), m_listener->ServerName());

    // 7. Tools, custom colours, picture library.
    SelectToolBoxObject(0);
    ResetCustomColours();
    StartPictureLibrary();
    // From here on Unload saves the settings and cleans up.
    m_loaded = true;

    // 8. Default colours.
    m_picDefForeColor->SetBackColor(m_ctx.settings.lDefForeColor);
    m_picDefBackColor->SetBackColor(m_ctx.settings.lDefBackColor);

    // 9. Recent files, counter, tool bar and tools.
    RefreshRecentMenus();
    m_ctx.iNewPageCounter = 0;
    SetContainerToolbar();
    // The tools stay disabled until an editor window is activated; EditorActivated enables them.
    EnableTools(false);

    // 10. The properties panel in its strip: shown when it is pinned.
    m_properties->Dock(m_ctx.settings.bProperties);

    // 11. The file association.
    EnsureProjectFileAssociation(m_ctx.xdgFolders);

    // Pages left by a run that did not end normally, before the command
    // line's file: a recovered page takes its original's name.
    m_recovery->OfferRecovery();

    // 12. The command line's file.
    frmEditor *asked = command.isEmpty() ? nullptr : OpenProjectWindow(command);

    // 13. First start of this version: association and welcome page. The
    // file the user asked for stays in front of it.
    if (IsFirstStartOfVersion(m_ctx.Store())) {
        RegisterProjectFileType(m_ctx.xdgFolders);
        MarkFirstStartDone(m_ctx.Store());
        OpenProjectWindow(m_ctx.ProgramFolder() + QStringLiteral("/welcomee.qob"));
        // The welcome page became active when it was shown; the file asked for is brought back to
        // the front.
        if (asked && m_ctx.oActiveEditor != asked)
            ActivateEditor(*this, *asked);
    }
    return true;
}

void frmContainer::OnHandOver()
{
    try {
        // The file name left by a later start; an empty text means there is nothing to open.
        const QString text = InstanceListener::TakeOpenFile(m_ctx.Temp());
        if (!text.isEmpty()) {
            // The frame comes up first: a message about the file shows over it.
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
            OpenProjectWindow(text);
        }
    } catch (const QobError &e) {
        m_ctx.UI().ShowError(UnexpectedErrorText(e.code(), e.description()));
    } catch (const std::exception &e) {
        m_ctx.UI().ShowError(UnexpectedErrorText(kErrReported, QString::fromLocal8Bit(e.what())));
    }
}

// ---- end ----------------------------------------------------------------------------

void frmContainer::closeEvent(QCloseEvent *event)
{
    // Once Unload has run, any further close is accepted at once.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Close the active window again and again; one that stays open stops the exit.
    while (CountEditorWindows() > 0) {
        // Picks the active editor, then the MDI area's current window, then the first open window;
        // an editor marked closed is passed over at each step. The loop only runs with an open
        // window, so the last choice is never null.
        frmEditor *editor = m_ctx.oActiveEditor;
        if (!editor || editor->property(kClosedProperty).toBool())
            editor = EditorOf(m_mdi->currentSubWindow());
        if (!editor || editor->property(kClosedProperty).toBool())
            editor = EditorWindows().value(0);
        // Only a window with unsaved changes is brought to the front before its question.
        if (editor->UnsavedData())
            ShowBeforeAsking(*editor);
        // QPointer turns null if CloseWindow deletes the editor, so the check after the call never
        // reads a deleted window.
        const QPointer<frmEditor> closing(editor);
        // A window that reports closed but stays (a close of it already
        // under way) stops the exit too, rather than being tried forever.
        if (!editor->CloseWindow() || (closing && !closing->property(kClosedProperty).toBool())) {
            event->ignore();
            return;
        }
    }
    // Reached only when every editor window has closed.
    Unload();
    event->accept();
}

void frmContainer::ShowBeforeAsking(frmEditor &editor)
{
    // A question over a minimised frame or about a page out of sight would
    // wait unseen (a window manager hides a minimised window's boxes).
    if (isMinimized()) {
        showNormal();
        raise();
        activateWindow();
    }
    QMdiSubWindow *window = editor.SubWindow();
    if (window && window->isMinimized())
        window->showNormal();
    // Activates it only when it is not already both the active editor and the active subwindow.
    if (m_ctx.oActiveEditor != &editor || (window && m_mdi->activeSubWindow() != window))
        ActivateEditor(*this, editor);
}

void frmContainer::EndWithoutQuestions()
{
    // Nothing is done once the frame has closed.
    if (m_unloaded)
        return;
    // The copies are written first; Unload(true) then leaves them in place for the next start, and
    // the frame is only hidden.
    KeepRecoveryCopies();
    Unload(true);
    hide();
}

void frmContainer::KeepRecoveryCopies()
{
    // Nothing to keep when Load did not finish or the recovery store is not ready.
    if (!m_loaded || !m_recovery->Store().IsReady())
        return;
    Autosaver &saver = m_recovery->Saver();
    // Writes already under way finish first. The second wait makes every copy complete before
    // Unload deletes the temporary files.
    saver.WaitForWrites();
    for (frmEditor *editor : EditorWindows()) {
        PageDocument &doc = editor->Document();
        // A page back at its saved state needs no copy; an older one goes.
        if (doc.UnsavedData())
            saver.WriteNow(doc);
        else
            saver.Unwatch(doc);
    }
    saver.WaitForWrites();
}

void frmContainer::Unload(bool keepRecoveryCopies)
{
    if (m_unloaded)
        return;
    // Set before the m_loaded test, so a later call returns at once even when Load never finished.
    m_unloaded = true;
    if (!m_loaded)
        return;
    // Remembers whether the frame was maximised, for the next start.
    m_ctx.settings.bMax = isMaximized();
    m_properties->SaveWidth();
    SaveSettings(m_ctx.Store(), m_ctx.settings);
    m_ctx.Store().Flush();
    // Before the temporary picture files go: a write under way reads them.
    if (keepRecoveryCopies)
        m_recovery->Saver().WaitForWrites();
    else
        m_recovery->Exit();
    // The picture library stops, the listener goes, and only then are the temporary files deleted.
    StopPictureLibrary();
    delete m_listener;
    m_listener = nullptr;
    m_ctx.Temp().DeleteTempFiles();
}

// ---- editor windows ---------------------------------------------------------------

frmEditor *frmContainer::EditorOf(QMdiSubWindow *window) const
{
    // qobject_cast gives null for a subwindow whose widget is not an editor window.
    return window ? qobject_cast<frmEditor *>(window->widget()) : nullptr;
}

QMdiSubWindow *frmContainer::SubWindowOf(const frmEditor *editor) const
{
    return editor ? editor->SubWindow() : nullptr;
}

QList<frmEditor *> frmContainer::EditorWindows() const
{
    QList<frmEditor *> editors;
    const auto windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        frmEditor *editor = EditorOf(window);
        // Windows marked closed are left out, so a window in the middle of closing is neither
        // counted nor chosen.
        if (editor && !editor->property(kClosedProperty).toBool())
            editors << editor;
    }
    return editors;
}

int frmContainer::CountEditorWindows() const
{
    return int(EditorWindows().size());
}

frmEditor *frmContainer::CreateEditorWindow()
{
    auto *editor = new frmEditor(m_ctx, *this);
    // The canvas asks for the properties panel and for the specialised
    // editors; the panel follows the active window's document itself.
    PageCanvas &canvas = *editor->Canvas();
    connect(&canvas, &PageCanvas::propertiesRequested, this, [this, editor] { ShowPropertiesOf(*editor); });
    connect(&canvas, &PageCanvas::propertiesDismissed, m_properties, &frmProperties::HideProperties);
    connect(&canvas, &PageCanvas::editObjectRequested, this, [this, editor](int index) {
        // After the object editor, a negative index refreshes the whole page; an object's index
        // only redraws it.
        RunObjectEditor(m_properties->Editors(), editor->Document(), index);
        if (index < 0)
            editor->RefreshPage();
        else
            editor->RedrawPage();
    });
    return editor;
}

void frmContainer::ShowEditorWindow(frmEditor *editor)
{
    QMdiSubWindow *window = m_mdi->addSubWindow(editor);
    editor->RefreshRecentMenu(m_ctx.settings.sRecentFiles);
    // Closing the subwindow deletes it together with its editor; destroyed then queues
    // SyncActiveEditor.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(ProgramIcon());
    window->resize(kEditorWidth, kEditorHeight);
    // The window's own menu would take keys that are editor commands here
    // (Ctrl+W is "Paste special"): the editor's menus own the shortcuts.
    if (QMenu *system = window->systemMenu())
        for (QAction *action : system->actions())
            action->setShortcut(QKeySequence());
    connect(window, &QObject::destroyed, this, [this] {
        // Queued, so the sync runs after the deletion has finished and the area has chosen its
        // next window.
        QMetaObject::invokeMethod(this, &frmContainer::SyncActiveEditor, Qt::QueuedConnection);
    });
    m_recovery->EditorShown(*editor);
    // The only window opens maximised; later ones open at kEditorWidth by kEditorHeight.
    if (CountEditorWindows() == 1)
        window->showMaximized();
    else
        window->show();
    m_mdi->setActiveSubWindow(window);
    // Offscreen and before the frame is shown there is no activation: do its work.
    if (m_ctx.oActiveEditor != editor)
        EditorActivated(editor);
}

frmEditor *frmContainer::NewEditorWindow()
{
    frmEditor *editor = CreateEditorWindow();
    // The window bar button is added, under the editor's key, with the page's file name.
    m_windowManager->AddButtonKey(editor->Document().FileName(), editor->WindowKey());
    ShowEditorWindow(editor);
    return editor;
}

frmEditor *frmContainer::OpenProjectWindow(const QString &path)
{
    // A file shown already: its window comes to the front and the message
    // says so; no second window (nor its window bar button) appears meanwhile.
    if (frmEditor *shown = FindOpenEditor(*this, path)) {
        ActivateEditor(*this, *shown);
        m_ctx.UI().ShowError(
            TranslateMessageWith(QStringLiteral("0005"), QStringLiteral("The file '%1' is already open."), path));
        return nullptr;
    }
    return OpenWindowWith([&path](frmEditor &editor) { return editor.LoadFileEditor(path); });
}

frmEditor *frmContainer::OpenWindowWith(const std::function<bool(frmEditor &)> &load)
{
    frmEditor *editor = CreateEditorWindow();
    if (!load(*editor)) {
        // A failed load: the button under its key is removed and the editor is deleted before it
        // was ever added to the MDI area. The window bar then marks the active editor's button
        // again.
        m_windowManager->RemoveButtonKey(editor->WindowKey());
        delete editor;
        if (m_ctx.oActiveEditor)
            m_windowManager->SetButtonByKey(m_ctx.oActiveEditor->WindowKey());
        return nullptr;
    }
    ShowEditorWindow(editor);
    return editor;
}

void frmContainer::OpenProjectDialog()
{
    // Several files may be chosen; each goes through the already-open check of OpenProjectWindow.
    const QStringList files = ShowProjectOpenDialog(this, m_ctx.settings, true);
    for (const QString &file : files)
        OpenProjectWindow(file);
}

bool frmContainer::IsFileOpen(const QString &path) const
{
    return FindOpenEditor(*this, path) != nullptr;
}

void frmContainer::RefreshAllEditors()
{
    for (frmEditor *editor : EditorWindows())
        editor->RefreshPage();
}

void frmContainer::CloseAllEditors()
{
    for (frmEditor *editor : EditorWindows())
        editor->CloseWindow();
}

void frmContainer::OnSubWindowActivated(QMdiSubWindow *window)
{
    frmEditor *editor = EditorOf(window);
    // Activation of a window already marked closed is ignored.
    if (editor && !editor->property(kClosedProperty).toBool())
        EditorActivated(editor);
}

void frmContainer::EditorActivated(frmEditor *editor)
{
    m_ctx.oActiveEditor = editor;
    // A change of its page still pending becomes a step of its history.
    editor->Document().TakePendingSnapshot();
    ShowMenusOf(editor);
    editor->GestioneMenu();
    ToolbarButtonOf(ToolbarButton::Preview)->setEnabled(true);
    ToolbarButtonOf(ToolbarButton::Properties)->setEnabled(true);
    EnableTools(true);
    // The window bar, the menus and the properties panel all follow the newly active editor.
    m_windowManager->SetButtonByKey(editor->WindowKey());
    m_properties->SetDocument(&editor->Document());
}

void frmContainer::ShowPropertiesOf(frmEditor &editor)
{
    m_properties->ShowProperties();
    m_properties->SetDocument(&editor.Document());
}

void frmContainer::ApplyPanelBox()
{
    m_properties->ApplyFocusedBox();
}

void frmContainer::EditorClosing(frmEditor *editor)
{
    // The mark takes effect at once, before the window is destroyed.
    editor->setProperty(kClosedProperty, true);
    SetContainerToolbar();
    EnableTools(false);
    m_windowManager->RemoveButtonKey(editor->WindowKey());
    // The panel is unbound only when it shows this editor's document.
    if (m_properties->BoundDocument() == &editor->Document())
        m_properties->SetDocument(nullptr);
    m_recovery->EditorClosed(*editor);
    m_ctx.oActiveEditor = nullptr;
    // With the last window gone the frame's own menus come back.
    if (CountEditorWindows() == 0)
        ShowMenusOf(nullptr);
}

void frmContainer::SyncActiveEditor()
{
    frmEditor *current = EditorOf(m_mdi->currentSubWindow());
    // A current window that is closing counts as none.
    if (current && current->property(kClosedProperty).toBool())
        current = nullptr;
    // Only when nothing is current and no editor is active does it search the history.
    if (!current && m_ctx.oActiveEditor.isNull()) {
        // The area has no current window after a close: take the last one used.
        const auto windows = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = windows.rbegin(); it != windows.rend() && !current; ++it) {
            frmEditor *editor = EditorOf(*it);
            if (editor && !editor->property(kClosedProperty).toBool())
                current = editor;
        }
        if (current)
            m_mdi->setActiveSubWindow(current->SubWindow());
    }
    if (current && m_ctx.oActiveEditor != current)
        EditorActivated(current);
    if (CountEditorWindows() == 0)
        ShowMenusOf(nullptr);
}

void frmContainer::ShowMenusOf(frmEditor *editor)
{
    QMenuBar *bar = menuBar();
    // The bar is emptied and filled again, so only one set of menus shows at a time.
    bar->clear();
    const QList<QMenu *> &menus = editor ? editor->Menus() : m_frameMenus;
    for (QMenu *menu : menus)
        bar->addMenu(menu);
}

QList<QMenu *> frmContainer::ShownMenus() const
{
    QList<QMenu *> menus;
    const auto actions = menuBar()->actions();
    for (QAction *action : actions)
        if (QMenu *menu = action->menu())
            menus << menu;
    return menus;
}

void frmContainer::OnWindowBarClick(int, const QString &key)
{
    // The position is not used; a key that matches no open editor does nothing.
    for (frmEditor *editor : EditorWindows()) {
        if (editor->WindowKey() == key) {
            m_mdi->setActiveSubWindow(editor->SubWindow());
            if (m_ctx.oActiveEditor != editor)
                EditorActivated(editor);
            return;
        }
    }
}

// ---- options, help -------------------------------------------------------------------

void frmContainer::ShowOptions(bool refreshEditors)
{
    // The dialog works on m_ctx.settings itself; the recovery settings are applied however the
    // dialog was closed.
    frmSettings dialog(m_ctx.settings, LanguageFolder(), this);
    dialog.exec();
    m_recovery->ApplySettings();
    if (refreshEditors)
        RefreshAllEditors();
}

void frmContainer::ShowHelp()
{
    const QString help = m_ctx.ProgramFolder() + QStringLiteral("/help/qob_help_eng.htm");
    // Nothing happens when the help file is missing.
    if (QFileInfo(help).isFile())
        OpenInBrowser(m_ctx, help);
}

void frmContainer::ShowSamples()
{
    const QString samples = m_ctx.ProgramFolder() + QStringLiteral("/samples");
    // A missing folder does nothing; an error is shown only when the folder exists but could not
    // be opened.
    if (QFileInfo(samples).isDir() && !m_ctx.openUrl(QUrl::fromLocalFile(samples)))
        m_ctx.UI().ShowError(QStringLiteral("No program could be started to show the folder '%1'.").arg(samples));
}

void frmContainer::ShowAbout()
{
    // A modal dialog on the stack; it is destroyed when exec returns.
    frmAbout about(m_ctx, this);
    about.exec();
}

} // namespace qob
