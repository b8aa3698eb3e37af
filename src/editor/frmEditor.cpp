#include "editor/frmEditor.h"

#include "controls/ctlStatusButtons.h"
#include "editor/AppContext.h"
#include "editor/Preview.h"
#include "editor/modLoadSave.h"
#include "editor/PageCanvas.h"
#include "editor/frmContainer.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectReader.h"
#include "services/Language.h"
#include "services/ui/TranslateForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

namespace qob {
namespace {

// Keys of the window bar: one per window of the run, never reused.
QString NextWindowKey()
{
    static quint64 next = 0x10000;
    return QString::number(++next, 16).toUpper();
}

QAction *Separator(QMenu *menu)
{
    return menu->addSeparator();
}

} // namespace

frmEditor::frmEditor(AppContext &context, frmContainer &frame, QWidget *parent)
    : QWidget(parent), m_ctx(context), m_frame(frame), m_key(NextWindowKey())
{
    setObjectName(QStringLiteral("frmEditor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(120, 60);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_workArea = new QWidget(this);
    m_workArea->setObjectName(QStringLiteral("picWorkArea"));
    m_workArea->setAutoFillBackground(true);
    QPalette pal = m_workArea->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    m_workArea->setPalette(pal);
    auto *workLayout = new QVBoxLayout(m_workArea);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    layout->addWidget(m_workArea);

    BuildMenus();
    WireCommands();
    TranslateForm(this, m_ctx.language);
    RefreshRecentMenu(m_ctx.settings.sRecentFiles);

    oPage = std::make_unique<clsPage>();
    m_ctx.iNewPageCounter += 1;
    sInitialName = QStringLiteral("NewFile") + QString::number(m_ctx.iNewPageCounter);
    sCurrFileName = sInitialName;
    SetCaption(sCurrFileName);
    AttachCanvas();
    GestioneMenu(0, -1);
}

frmEditor::~frmEditor() = default;

// ---- menus -----------------------------------------------------------------

QAction *frmEditor::AddEntry(QMenu *menu, Command command, const char *name, const QString &caption,
                             const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    m_actions[std::size_t(command)] = action;
    return action;
}

void frmEditor::BuildMenus()
{
    auto newMenu = [this](const char *name, const QString &title) {
        auto *menu = new QMenu(title, this);
        menu->setObjectName(QString::fromLatin1(name));
        m_menus << menu;
        return menu;
    };

    QMenu *file = newMenu("mnuFile", QStringLiteral("&File"));
    AddEntry(file, Command::New, "mnuNew", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    AddEntry(file, Command::Open, "mnuOpen", QStringLiteral("&Open"));
    AddEntry(file, Command::Save, "mnuSave", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    AddEntry(file, Command::SaveAs, "mnuSaveAs", QStringLiteral("Save &As..."));
    AddEntry(file, Command::SaveAll, "mnuSaveAll", QStringLiteral("Save All"));
    AddEntry(file, Command::Close, "mnuClose", QStringLiteral("Close"));
    AddEntry(file, Command::CloseAll, "mnuCloseAll", QStringLiteral("Close All"));
    Separator(file);
    AddEntry(file, Command::Preview, "mnuPreview", QStringLiteral("&Preview"), QKeySequence(Qt::Key_F11));
    AddEntry(file, Command::Export, "mnuExport", QStringLiteral("&Export"), QKeySequence(Qt::Key_F12));
    AddEntry(file, Command::ExportFast, "mnuExportFast", QStringLiteral("Export &Fast"),
             QKeySequence(Qt::SHIFT | Qt::Key_F12));
    Separator(file);
    m_recentMenu = frmContainer::BuildRecentMenu(file, this, m_recent);
    Separator(file);
    AddEntry(file, Command::Exit, "mnuExit", QStringLiteral("E&xit"));

    QMenu *edit = newMenu("mnuEdit", QStringLiteral("&Edit"));
    AddEntry(edit, Command::Undo, "mnuUndo", QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    AddEntry(edit, Command::Redo, "mnuRedo", QStringLiteral("Redo"));
    Separator(edit);
    AddEntry(edit, Command::Cut, "mnuCut", QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")));
    AddEntry(edit, Command::Copy, "mnuCopy", QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    AddEntry(edit, Command::Paste, "mnuPaste", QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+P")));
    AddEntry(edit, Command::PasteHere, "mnuPasteHere", QStringLiteral("Paste Here"),
             QKeySequence(QStringLiteral("Ctrl+V")));
    AddEntry(edit, Command::Delete, "mnuDelete", QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete));
    Separator(edit);
    AddEntry(edit, Command::CopySpecial, "mnuCopySpecial", QStringLiteral("Copy special"),
             QKeySequence(QStringLiteral("Ctrl+B")));
    AddEntry(edit, Command::PasteSpecial, "mnuPasteSpecial", QStringLiteral("Paste special"),
             QKeySequence(QStringLiteral("Ctrl+W")));
    Separator(edit);
    AddEntry(edit, Command::Clear, "mnuClear", QStringLiteral("Clear"));
    Separator(edit);
    AddEntry(edit, Command::TransformToPicture, "mnuTransformToPicture", QStringLiteral("Transform to picture"));
    AddEntry(edit, Command::ReturnToPrevious, "mnuReturnToPrevious", QStringLiteral("Return To Previous Label/Rect"));
    Separator(edit);
    AddEntry(edit, Command::SelectAll, "mnuSelectAll", QStringLiteral("Select All"),
             QKeySequence(QStringLiteral("Ctrl+A")));
    AddEntry(edit, Command::SelectNone, "mnuSelectNone", QStringLiteral("Select None"));
    Separator(edit);
    AddEntry(edit, Command::BringToFront, "mnuBringToFront", QStringLiteral("Bring to Front"));
    AddEntry(edit, Command::BringForward, "mnuBringForward", QStringLiteral("Bring Forward"));
    AddEntry(edit, Command::SendBackward, "mnuSendBackward", QStringLiteral("Send Backward"));
    AddEntry(edit, Command::SendToBack, "mnuSendToBack", QStringLiteral("Send to Back"));
    Separator(edit);
    AddEntry(edit, Command::Properties, "mnuProperties", QStringLiteral("Properties..."), QKeySequence(Qt::Key_F4));

    QMenu *tools = newMenu("mnuTools", QStringLiteral("&Tools"));
    AddEntry(tools, Command::Options, "mnuOptions", QStringLiteral("&Options..."));
    Separator(tools);
    AddEntry(tools, Command::InsertQOBFile, "mnuInsertQOBFile", QStringLiteral("&Insert QOB File Object..."));
    Separator(tools);
    AddEntry(tools, Command::SupportButton1, "mnuSupportButton1", QStringLiteral("Insert Support Button 1"));
    AddEntry(tools, Command::SupportButton2, "mnuSupportButton2", QStringLiteral("Insert Support Button 2"));
    Separator(tools);
    AddEntry(tools, Command::SortObjects, "mnuSortObjects", QStringLiteral("&Sort Objects..."));

    QMenu *window = newMenu("mnuWindow", QStringLiteral("&Window"));
    AddEntry(window, Command::TileHorizontally, "mnuTileHorizontally", QStringLiteral("Tile &Horizontally"));
    AddEntry(window, Command::TileVertically, "mnuTileVertically", QStringLiteral("Tile &Vertically"));
    AddEntry(window, Command::Cascade, "mnuCascade", QStringLiteral("&Cascade"));
    AddEntry(window, Command::ArrangeIcons, "mnuArrangeIcons", QStringLiteral("&Arrange Icons"));

    QMenu *help = newMenu("mnuHelp", QStringLiteral("&Help"));
    AddEntry(help, Command::Help, "mnuHelpContents", QStringLiteral("Help..."));
    AddEntry(help, Command::Samples, "mnuSamples", QStringLiteral("Samples..."));
    Separator(help);
    AddEntry(help, Command::About, "mnuAbout", QStringLiteral("&About QOB Editor..."));
}

void frmEditor::WireCommands()
{
    auto on = [this](Command command, auto &&handler) {
        connect(Action(command), &QAction::triggered, this, std::forward<decltype(handler)>(handler));
    };
    on(Command::New, [this] { m_frame.NewEditorWindow(); });
    on(Command::Open, [this] { m_frame.OpenProjectDialog(); });
    on(Command::Save, [this] { SaveEditor(m_ctx, m_frame, *this); });
    on(Command::SaveAs, [this] { SaveEditorAs(m_ctx, m_frame, *this); });
    on(Command::SaveAll, [this] { SaveAllEditors(m_ctx, m_frame); });
    on(Command::Close, [this] { CloseWindow(); });
    on(Command::CloseAll, [this] { m_frame.CloseAllEditors(); });
    on(Command::Preview, [this] { Preview(); });
    on(Command::Exit, [this] { m_frame.close(); });
    on(Command::Options, [this] { m_frame.ShowOptions(true); });
    on(Command::TileHorizontally, [this] { m_frame.TileHorizontally(); });
    on(Command::TileVertically, [this] { m_frame.TileVertically(); });
    on(Command::Cascade, [this] { m_frame.Cascade(); });
    on(Command::ArrangeIcons, [this] { m_frame.ArrangeIcons(); });
    on(Command::Help, [this] { m_frame.ShowHelp(); });
    on(Command::Samples, [this] { m_frame.ShowSamples(); });
    on(Command::About, [this] { m_frame.ShowAbout(); });
    for (int i = 0; i < 4; ++i)
        connect(m_recent[std::size_t(i)], &QAction::triggered, this,
                [this, i] { m_frame.OpenRecentFile(m_recent[std::size_t(i)]->data().toString()); });

    // Commands still to come stay disabled until they are connected.
    for (Command command : {Command::Export,
                            Command::ExportFast, Command::Undo, Command::Redo, Command::Cut, Command::Copy,
                            Command::Paste, Command::PasteHere, Command::Delete, Command::CopySpecial,
                            Command::PasteSpecial, Command::Clear, Command::TransformToPicture,
                            Command::ReturnToPrevious, Command::SelectAll, Command::SelectNone,
                            Command::BringToFront, Command::BringForward, Command::SendBackward,
                            Command::SendToBack, Command::Properties, Command::InsertQOBFile,
                            Command::SupportButton1, Command::SupportButton2, Command::SortObjects})
        Action(command)->setEnabled(false);
    // Shown only for a picture made from a label or a rectangle.
    Action(Command::ReturnToPrevious)->setVisible(false);
}

void frmEditor::RefreshRecentMenu(const QStringList &files)
{
    frmContainer::ShowRecentFiles(m_recentMenu, m_recent, files);
}

void frmEditor::GestioneMenu(int nSel, int iFirstSel)
{
    nSelected = nSel;
    iFirstSelected = iFirstSel;
    if (m_ctx.oActiveEditor == this)
        m_frame.TakeToolbarStateFrom(*this);
}

// ---- document --------------------------------------------------------------

void frmEditor::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

bool frmEditor::LoadFileEditor(const QString &path)
{
    m_frame.windowManager()->AddButtonKey(path, m_key);
    if (m_frame.IsFileOpen(path)) {
        m_ctx.UI().ShowError(TranslateMessageWith(QStringLiteral("0005"), QStringLiteral("The file '%1' is already open."), path));
        if (frmEditor *shown = FindOpenEditor(m_frame, path))
            ActivateEditor(m_frame, *shown);
        return false;
    }
    const QString error = OpenProjectDocument(path, *oPage, m_ctx.UI(), m_ctx.Temp());
    if (!error.isEmpty()) {
        m_ctx.UI().ShowError(error);
        return false;
    }
    m_frame.AddRecentFile(path);
    m_frame.RefreshRecentMenus();
    sCurrFileName = path;
    SetCaption(path);
    PageLoaded();
    CheckPageIds(*oPage, m_ctx.UI());
    return true;
}

// ---- window ----------------------------------------------------------------

QMdiSubWindow *frmEditor::SubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool frmEditor::CloseWindow()
{
    if (QMdiSubWindow *sub = SubWindow())
        return sub->close();
    return close();
}

bool frmEditor::AskToClose()
{
    return ConfirmCloseEditor(m_ctx, m_frame, *this);
}

void frmEditor::closeEvent(QCloseEvent *event)
{
    if (!AskToClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_frame.EditorClosing(this);
}

// ---- drawing ---------------------------------------------------------------

void frmEditor::RedrawPage()
{
    m_canvas->RedrawPage();
}

void frmEditor::RefreshPage()
{
    m_canvas->RefreshPage();
}

// ---- commands --------------------------------------------------------------

// Gives every selected rectangle, text input and button the colour in the
// field named for its kind; true when anything was selected.
static bool ColourSelected(clsPage &page, qint32 lColor, qint32 clsSpecRect::*rectField,
                           qint32 clsSpecText::*textField, qint32 clsSpecButton::*buttonField)
{
    bool anySelected = false;
    for (const auto &object : page.CollObjects) {
        if (!object->bSelected)
            continue;
        anySelected = true;
        if (clsSpecRect *rect = object->Rect())
            rect->*rectField = lColor;
        else if (clsSpecText *text = object->Text())
            text->*textField = lColor;
        else if (clsSpecButton *button = object->Button())
            button->*buttonField = lColor;
    }
    return anySelected;
}

void frmEditor::ChangeForeColorSelected(qint32 lColor)
{
    if (ColourSelected(*oPage, lColor, &clsSpecRect::lBorderColor, &clsSpecText::lForeColor,
                       &clsSpecButton::lForeColor))
        m_ctx.bUndoPending = true;
    RedrawPage();
}

void frmEditor::ChangeBackColorSelected(qint32 lColor)
{
    if (ColourSelected(*oPage, lColor, &clsSpecRect::lBackColor, &clsSpecText::lBackColor,
                       &clsSpecButton::lBackColor))
        m_ctx.bUndoPending = true;
    RedrawPage();
}

void frmEditor::Preview()
{
    RunPreview(m_ctx, *oPage, this);
}

} // namespace qob
