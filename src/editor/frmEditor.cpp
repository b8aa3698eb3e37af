/*
 * An editing window of the frame: it owns a PageDocument named NewFile plus a running number,
 * builds its command menus and keeps their enabled and visible states, its caption and its window
 * bar button in step with the document's signals. While it is the active editor it also pushes its
 * action states to the frame's tool bar. Loading refuses a file already open, reads the project
 * into the page and, unless the file lies in the program's folder, records it as recent and names
 * the document after it. Closing asks for confirmation first and only then tells the frame.
 */
#include "editor/frmEditor.h"

#include "controls/ctlStatusButtons.h"
#include "document/EditCommands.h"
#include "document/PageDocument.h"
#include "editor/EditorCommands.h"
#include "editor/PageCanvas.h"
#include "editor/Preview.h"
#include "editor/VisibleCaption.h"
#include "editor/frmContainer.h"
#include "editor/modLoadSave.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "project/ProjectReader.h"
#include "services/Language.h"
#include "services/ui/AppContext.h"
#include "services/ui/TranslateForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

namespace qob {
namespace {

// Keys of the window bar: one per window of the run, never reused.
QString NextWindowKey()
{
    // One counter for all windows, raised before use, so the first key is "10001" and each later
    // window gets the next hexadecimal number in capitals.
    static quint64 next = 0x10000;
    return QString::number(++next, 16).toUpper();
}

// Whether the file lies in the folder or in one below it.
bool LiesIn(const QString &file, const QString &folder)
{
    // canonicalFilePath() is empty for a path that does not exist, so a missing file or folder
    // counts as not lying inside.
    const QString path = QFileInfo(file).canonicalFilePath();
    QString root = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty() || root.isEmpty())
        return false;
    // The trailing slash keeps a folder "/app" from matching a file under "/apple".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return path.startsWith(root);
}

} // namespace

frmEditor::frmEditor(AppContext &context, frmContainer &frame, QWidget *parent)
    : QWidget(parent), m_ctx(context), m_frame(frame), m_key(NextWindowKey())
{
    setObjectName(QStringLiteral("frmEditor"));
    // Closing the window does not delete it.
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

    // The counter lives in the shared context, so successive windows are named NewFile1, NewFile2
    // and so on.
    m_ctx.iNewPageCounter += 1;
    m_doc = new PageDocument(QStringLiteral("NewFile") + QString::number(m_ctx.iNewPageCounter), this);

    BuildMenus();
    // Translation runs after the menus are built so their texts are translated too.
    TranslateForm(this, m_ctx.language);
    RefreshRecentMenu(m_ctx.settings.sRecentFiles);
    AttachCanvas();
    // The menus and the caption follow the document (after the canvas has
    // drawn).
    connect(m_doc, &PageDocument::selectionChanged, this, [this] {
        GestioneMenu();
        ShowDocumentState();
    });
    connect(m_doc, &PageDocument::changed, this, &frmEditor::ShowDocumentState);
    connect(m_doc, &PageDocument::fileNameChanged, this, &frmEditor::ShowCaption);
    ShowCaption();
    GestioneMenu();
}

frmEditor::~frmEditor() = default;

clsPage &frmEditor::Page() const
{
    return m_doc->Page();
}

// ---- menus -----------------------------------------------------------------

void frmEditor::BuildMenus()
{
    CommandMenus built = BuildCommandMenus(this, false, CommandScope{m_ctx, m_frame, this});
    m_menus = built.menus;
    m_actions = built.actions;
    m_recentMenu = built.recentMenu;
    m_recent = built.recent;
}

void frmEditor::RefreshRecentMenu(const QStringList &files)
{
    frmContainer::ShowRecentFiles(m_recentMenu, m_recent, files);
}

void frmEditor::GestioneMenu()
{
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = Command(i);
        m_actions[std::size_t(i)]->setEnabled(CommandEnabled(command, *this));
        m_actions[std::size_t(i)]->setVisible(CommandVisible(command, *this));
    }
    // Only the active editor updates the tool bar, so a window in the background never overwrites
    // it.
    if (m_ctx.oActiveEditor == this)
        m_frame.TakeToolbarStateFrom(*this);
}

// ---- document --------------------------------------------------------------

void frmEditor::ShowCaption()
{
    QString caption = VisibleCaption(m_doc->FileName());
    // A trailing asterisk marks unsaved changes.
    if (m_doc->UnsavedData())
        caption += QLatin1Char('*');
    setWindowTitle(caption);
    // Skipped while the frame has no window bar.
    if (m_frame.windowManager())
        m_frame.windowManager()->SetButtonCaptionByKey(caption, m_key);
}

void frmEditor::ShowDocumentState()
{
    for (const Command command : {Command::Undo, Command::Redo})
        Action(command)->setEnabled(CommandEnabled(command, *this));
    if (m_ctx.oActiveEditor == this)
        m_frame.TakeToolbarStateFrom(*this);
    ShowCaption();
}

bool frmEditor::LoadFileEditor(const QString &path)
{
    // The program's folder is no place to save to (in an installed program
    // it cannot be written, in a checkout it holds the shipped files).
    const bool shipped = LiesIn(path, m_ctx.ProgramFolder());
    // A file from the program's folder shows the document's own name on its button instead of its
    // path.
    m_frame.windowManager()->AddButtonKey(shipped ? m_doc->FileName() : path, m_key);
    // For a file already open, that window is activated and nothing is loaded.
    if (m_frame.IsFileOpen(path)) {
        m_ctx.UI().ShowError(TranslateMessageWith(QStringLiteral("0005"), QStringLiteral("The file '%1' is already open."), path));
        if (frmEditor *shown = FindOpenEditor(m_frame, path))
            ActivateEditor(m_frame, *shown);
        return false;
    }
    const QString error = OpenProjectDocument(path, Page(), m_ctx.UI(), m_ctx.Temp());
    if (!error.isEmpty()) {
        m_ctx.UI().ShowError(error);
        return false;
    }
    // A file from the program's folder is not added to the recent list and keeps the NewFile name,
    // so a later save does not target that folder.
    if (!shipped) {
        m_frame.AddRecentFile(path);
        m_frame.RefreshRecentMenus();
        m_doc->SetFileName(path);
    }
    // Runs only after the project was read without error.
    PageLoaded();
    CheckPageIds(Page(), m_ctx.UI());
    return true;
}

// ---- window ----------------------------------------------------------------

QMdiSubWindow *frmEditor::SubWindow() const
{
    // Null when the editor is not hosted in a sub-window; CloseWindow then closes the widget
    // itself.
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
    // Ignoring the event keeps the window open.
    if (!AskToClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The frame is told only after the close has been accepted.
    m_frame.EditorClosing(this);
}

// ---- drawing ---------------------------------------------------------------

void frmEditor::RedrawPage()
{
    m_doc->Settle();
}

void frmEditor::RefreshPage()
{
    // Unlike RedrawPage, the grid is rebuilt before the document settles.
    m_canvas->BuildGrid();
    m_doc->Settle();
}

// ---- commands --------------------------------------------------------------

void frmEditor::ChangeForeColorSelected(qint32 lColor)
{
    qob::ChangeForeColorSelected(*m_doc, lColor);
    // The page is redrawn after the change to the selection's colour.
    RedrawPage();
}

void frmEditor::ChangeBackColorSelected(qint32 lColor)
{
    qob::ChangeBackColorSelected(*m_doc, lColor);
    RedrawPage();
}

void frmEditor::Preview()
{
    RunPreview(m_ctx, Page(), this);
}

} // namespace qob
