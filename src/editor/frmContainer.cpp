#include "editor/frmContainer.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlProgress3DFade.h"
#include "controls/ctlStatusButtons.h"
#include "document/PageDocument.h"
#include "editor/AppContext.h"
#include "editor/EditorCommands.h"
#include "editor/EditorIcons.h"
#include "editor/EditorRecovery.h"
#include "editor/Preview.h"
#include "editor/SingleInstance.h"
#include "editor/frmAbout.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "generate/modText.h"
#include "editor/PageCanvas.h"
#include "pictures/FreeImageBinding.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmLabel.h"
#include "properties/frmPageProp.h"
#include "properties/frmPicture.h"
#include "properties/frmProperties.h"
#include "project/ProjectReader.h"
#include "services/QobError.h"
#include "services/ui/DialogInteraction.h"
#include "services/ui/Dialogs.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"
#include "services/ui/frmSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace qob {
namespace {

constexpr int kTopHeight = 25;
constexpr int kLeftWidth = 25;
constexpr int kBottomHeight = 20;
constexpr int kButtonSize = 23;
constexpr int kEditorWidth = 533;
constexpr int kEditorHeight = 333;

const QColor kBarColour(0xEC, 0xEC, 0xEC);
const QColor kBarLine(0xB8, 0xB8, 0xB8);
const QColor kFrameBackground(0x80, 0x80, 0x80);
const char *const kClosedProperty = "qobClosed";

// A picture box: a plain widget that shows one picture, centred, on its
// background, with an optional sunken frame.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget *parent, bool sunken = false) : QWidget(parent), m_sunken(sunken) {}
    void SetPicture(const QPixmap &picture)
    {
        m_picture = picture;
        update();
    }
    const QPixmap &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (m_sunken) {
            p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawLine(0, 0, width() - 1, 0);
            p.drawLine(0, 0, 0, height() - 1);
            p.setPen(Qt::white);
            p.drawLine(1, height() - 1, width() - 1, height() - 1);
            p.drawLine(width() - 1, 1, width() - 1, height() - 1);
        }
        if (!m_picture.isNull())
            p.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
    }

private:
    QPixmap m_picture;
    bool m_sunken;
};

// A bar of the frame: flat grey with a line on the side that faces the MDI area.
class Bar : public QWidget {
public:
    Bar(QWidget *parent, Qt::Edge lineEdge) : QWidget(parent), m_edge(lineEdge) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kBarColour);
        p.setPen(kBarLine);
        switch (m_edge) {
        case Qt::BottomEdge:
            p.drawLine(0, height() - 1, width() - 1, height() - 1);
            break;
        case Qt::TopEdge:
            p.drawLine(0, 0, width() - 1, 0);
            break;
        case Qt::RightEdge:
            p.drawLine(width() - 1, 0, width() - 1, height() - 1);
            break;
        case Qt::LeftEdge:
            p.drawLine(0, 0, 0, height() - 1);
            break;
        }
    }

private:
    Qt::Edge m_edge;
};

// The thin etched separator of the tool bar and the tool box.
class Separator : public QWidget {
public:
    Separator(QWidget *parent, bool vertical) : QWidget(parent), m_vertical(vertical) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_vertical) {
            const int x = width() / 2 - 1;
            p.setPen(QColor(0xA8, 0xA8, 0xA8));
            p.drawLine(x, 0, x, height() - 1);
            p.setPen(Qt::white);
            p.drawLine(x + 1, 0, x + 1, height() - 1);
        } else {
            const int y = height() / 2 - 1;
            p.setPen(QColor(0xA8, 0xA8, 0xA8));
            p.drawLine(0, y, width() - 1, y);
            p.setPen(Qt::white);
            p.drawLine(0, y + 1, width() - 1, y + 1);
        }
    }

private:
    bool m_vertical;
};

struct ToolbarSpec {
    frmContainer::ToolbarButton button;
    const char *name;
    const char *tip;
    EditorIcon icon;
    bool separatorAfter;
};

const ToolbarSpec kToolbar[] = {
    {frmContainer::ToolbarButton::New, "btnNew", "New Window", EditorIcon::New, false},
    {frmContainer::ToolbarButton::Open, "btnOpen", "Open file...", EditorIcon::Open, false},
    {frmContainer::ToolbarButton::Save, "btnSave", "Save", EditorIcon::Save, true},
    {frmContainer::ToolbarButton::Cut, "btnCut", "Cut", EditorIcon::Cut, false},
    {frmContainer::ToolbarButton::Copy, "btnCopy", "Copy", EditorIcon::Copy, false},
    {frmContainer::ToolbarButton::Paste, "btnPaste", "Paste", EditorIcon::Paste, true},
    {frmContainer::ToolbarButton::Undo, "btnUndo", "Undo", EditorIcon::Undo, false},
    {frmContainer::ToolbarButton::Redo, "btnRedo", "Redo", EditorIcon::Redo, true},
    {frmContainer::ToolbarButton::Properties, "btnProperties", "Properties...", EditorIcon::Properties, true},
    {frmContainer::ToolbarButton::BringToFront, "btnBringToFront", "Bring to Front", EditorIcon::BringToFront, false},
    {frmContainer::ToolbarButton::BringForward, "btnBringForward", "Bring Forward", EditorIcon::BringForward, false},
    {frmContainer::ToolbarButton::SendBackward, "btnSendBackward", "Send Backward", EditorIcon::SendBackward, false},
    {frmContainer::ToolbarButton::SendToBack, "btnSendToBack", "Send to Back", EditorIcon::SendToBack, true},
    {frmContainer::ToolbarButton::Preview, "btnPreview", "Preview", EditorIcon::Preview, false},
};

struct ToolSpec {
    int code;
    const char *name;
    const char *tip;
    EditorIcon icon;
};

// Top to bottom; a separator stands after objHTML.
const ToolSpec kTools[] = {
    {0, "objNull", "Selection Tool", EditorIcon::ToolSelect},
    {3, "objRect", "Rectangle Tool", EditorIcon::ToolRect},
    {2, "objLabel", "Label Tool", EditorIcon::ToolLabel},
    {4, "objPicture", "Picture Tool", EditorIcon::ToolPicture},
    {7, "objHTML", "HTML Tool", EditorIcon::ToolHTML},
    {6, "objText", "Text Tool", EditorIcon::ToolText},
    {8, "objButton", "Button Tool", EditorIcon::ToolButton},
};

QFont StatusFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11); // 8.25 points at 96 dots per inch
    return font;
}

std::optional<std::int32_t> PickWithPicker(ctlButtonImage *button)
{
    frmColors picker(button->BackColor(), button->window());
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = button->screen();
    picker.adjustSize();
    if (screen)
        picker.move(PickerPosition(topLeft, picker.size(), screen->availableGeometry()));
    picker.exec();
    if (!picker.Picked())
        return std::nullopt;
    return picker.Colour();
}

QString ShadowedText(const QString &text, const clsShadow &shadow)
{
    return BuildShadowedText(text, shadow);
}

} // namespace

// ---- construction ----------------------------------------------------------

frmContainer::frmContainer(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("frmContainer"));
    setWindowTitle(QStringLiteral("QOB Editor"));
    setWindowIcon(ProgramIcon());
    pickColour = PickWithPicker;
    chooseQOBFile = [this] { return ShowProjectOpenDialog(this, m_ctx.settings, false).value(0); };
    m_recovery = new EditorRecovery(m_ctx, *this);
    BuildFrame();
    BuildMenus();
    ShowMenusOf(nullptr);
    resize(800, 600);
}

frmContainer::~frmContainer()
{
    // The editor windows go before the frame's members they refer to.
    const auto windows = m_mdi->subWindowList();
    for (QMdiSubWindow *window : windows)
        delete window;
    if (m_ctx.oActiveEditor)
        m_ctx.oActiveEditor = nullptr;
}

void frmContainer::BuildFrame()
{
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("picClient"));
    setCentralWidget(m_central);
    m_central->installEventFilter(this);

    m_mdi = new QMdiArea(m_central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(kFrameBackground);
    m_mdi->setFrameShape(QFrame::NoFrame);
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmContainer::OnSubWindowActivated);

    m_picTop = new Bar(m_central, Qt::BottomEdge);
    m_picTop->setObjectName(QStringLiteral("picTop"));
    m_picLeft = new Bar(m_central, Qt::RightEdge);
    m_picLeft->setObjectName(QStringLiteral("picLeft"));
    m_picRight = new Bar(m_central, Qt::LeftEdge);
    m_picRight->setObjectName(QStringLiteral("picRight"));
    m_picBottom = new Bar(m_central, Qt::TopEdge);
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
    m_properties = new frmProperties(m_ctx, *this, m_picRight);
    SetPropertiesStripWidth(0);
}

void frmContainer::BuildToolbar()
{
    auto *selected = new PictureBox(m_picTop, true);
    selected->setObjectName(QStringLiteral("picObjSelected"));
    selected->setToolTip(QStringLiteral("Selected object"));
    selected->setGeometry(3, 2, 20, 20);
    m_picObjSelected = selected;

    int x = 3 + 20 + 6;
    for (const ToolbarSpec &spec : kToolbar) {
        auto *button = new ctlButtonImage(m_picTop);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromLatin1(spec.tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->SetPicture(EditorPicture(spec.icon));
        button->SetPictureDis(EditorPicture(spec.icon, true));
        button->setGeometry(x, 1, kButtonSize, kButtonSize - 1);
        const ToolbarButton which = spec.button;
        connect(button, &ctlButtonImage::Click, this, [this, which] { OnToolbarClick(which); });
        m_toolbar[std::size_t(spec.button)] = button;
        x += kButtonSize;
        if (spec.separatorAfter) {
            auto *separator = new Separator(m_picTop, true);
            separator->setGeometry(x + 1, 3, 6, 18);
            m_toolbarSeparators << separator;
            x += 8;
        }
    }

    m_windowManager = new ctlStatusButtons(m_picTop);
    m_windowManager->setObjectName(QStringLiteral("windowManager"));
    m_windowManager->setGeometry(x + 4, 2, 200, 21);
    connect(m_windowManager, &ctlStatusButtons::ButtonClick, this, &frmContainer::OnWindowBarClick);
}

void frmContainer::BuildToolbox()
{
    int y = 3;
    for (const ToolSpec &spec : kTools) {
        auto *button = new ctlButtonImage(m_picLeft);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromLatin1(spec.tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->SetPicture(EditorPicture(spec.icon));
        button->SetPictureDis(EditorPicture(spec.icon, true));
        button->setGeometry(1, y, kButtonSize - 1, kButtonSize);
        button->setProperty("toolCode", spec.code);
        const int code = spec.code;
        connect(button, &ctlButtonImage::Click, this, [this, code] { SelectToolBoxObject(code); });
        m_tools << button;
        y += kButtonSize;
        if (spec.code == 7) {
            auto *separator = new Separator(m_picLeft, false);
            separator->setGeometry(3, y + 1, kLeftWidth - 7, 6);
            y += 8;
        }
    }
    auto *separator = new Separator(m_picLeft, false);
    separator->setGeometry(3, y + 1, kLeftWidth - 7, 6);
    y += 10;

    m_picDefBackColor = new ctlButtonImage(m_picLeft);
    m_picDefBackColor->setObjectName(QStringLiteral("picDefBackColor"));
    m_picDefBackColor->setToolTip(QStringLiteral("Default BackColor"));
    m_picDefBackColor->setFocusPolicy(Qt::NoFocus);
    m_picDefBackColor->setGeometry(8, y + 6, 15, 15);
    m_picDefForeColor = new ctlButtonImage(m_picLeft);
    m_picDefForeColor->setObjectName(QStringLiteral("picDefForeColor"));
    m_picDefForeColor->setToolTip(QStringLiteral("Default ForeColor"));
    m_picDefForeColor->setFocusPolicy(Qt::NoFocus);
    m_picDefForeColor->setGeometry(2, y, 15, 15);
    m_picDefForeColor->raise();
    connect(m_picDefForeColor, &ctlButtonImage::Click, this, [this] { PickDefaultColour(true); });
    connect(m_picDefBackColor, &ctlButtonImage::Click, this, [this] { PickDefaultColour(false); });
}

void frmContainer::BuildStatusBar()
{
    m_lblState = new QLabel(m_picBottom);
    m_lblState->setObjectName(QStringLiteral("lblState"));
    m_lblState->setFont(StatusFont());
    m_lblState->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_lblState->setTextFormat(Qt::PlainText);

    m_lblCoord = new QLabel(m_picBottom);
    m_lblCoord->setObjectName(QStringLiteral("lblCoord"));
    m_lblCoord->setFont(StatusFont());
    m_lblCoord->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    m_lblCoord->setTextFormat(Qt::PlainText);

    m_picProgress = new ctlProgress3DFade(m_picBottom);
    m_picProgress->setObjectName(QStringLiteral("picProgress"));
    m_picProgress->SetBackColor(14737632);
    m_picProgress->SetBarDXColor(16777215);
    m_picProgress->SetForeColorDX(10485760);
    m_picProgress->hide();

    m_picLoad = new PictureBox(m_picBottom);
    m_picLoad->setObjectName(QStringLiteral("picLoad"));
    m_picLoad->hide();
}

QMenu *frmContainer::BuildRecentMenu(QMenu *parentMenu, QObject *owner, std::array<QAction *, 4> &entries)
{
    auto *menu = new QMenu(QStringLiteral("Recent files"), parentMenu);
    menu->setObjectName(QStringLiteral("mnuRecentFiles"));
    auto *title = new QAction(QStringLiteral("Recent List"), owner);
    title->setObjectName(QStringLiteral("mnuRecentList"));
    title->setEnabled(false);
    menu->addAction(title);
    menu->addSeparator();
    for (int i = 0; i < 4; ++i) {
        auto *entry = new QAction(owner);
        entry->setObjectName(QStringLiteral("mnuRecent"));
        SetControlIndex(entry, i + 1);
        entry->setVisible(false);
        menu->addAction(entry);
        entries[std::size_t(i)] = entry;
    }
    parentMenu->addMenu(menu);
    menu->setEnabled(false);
    return menu;
}

void frmContainer::ShowRecentFiles(QMenu *menu, const std::array<QAction *, 4> &entries, const QStringList &files)
{
    for (int i = 0; i < 4; ++i) {
        const QString file = files.value(i);
        QAction *entry = entries[std::size_t(i)];
        // The entry's text is the path itself: no "&" access keys.
        entry->setText(QString(file).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setData(file);
        entry->setVisible(!file.isEmpty());
    }
    bool any = false;
    for (const QString &file : files)
        any = any || !file.isEmpty();
    menu->setEnabled(any);
}

void frmContainer::BuildMenus()
{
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
    const int middle = qMax(0, h - kTopHeight - kBottomHeight);
    m_picTop->setGeometry(0, 0, w, kTopHeight);
    m_picBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    m_picLeft->setGeometry(0, kTopHeight, kLeftWidth, middle);
    m_picRight->setGeometry(w - m_rightWidth, kTopHeight, m_rightWidth, middle);
    m_picRight->setVisible(m_rightWidth > 0);
    m_mdi->setGeometry(kLeftWidth, kTopHeight, qMax(0, w - kLeftWidth - m_rightWidth), middle);

    // The window bar reaches 3 pixels short of the right edge.
    const int barWidth = w - 3 - m_windowManager->x();
    if (barWidth > 0)
        m_windowManager->resize(barWidth, m_windowManager->height());

    // Status bar: the text, the progress bar, the pointer position at the right.
    const int coordWidth = 130;
    m_lblCoord->setGeometry(w - coordWidth - 6, 2, coordWidth, kBottomHeight - 3);
    const int progressWidth = 150;
    m_picProgress->setGeometry(w - coordWidth - 12 - progressWidth, 3, progressWidth, kBottomHeight - 5);
    m_lblState->setGeometry(6, 2, qMax(0, w - coordWidth - progressWidth - 30), kBottomHeight - 3);
}

void frmContainer::SetPropertiesStripWidth(int width)
{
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
    if (watched == m_central && event->type() == QEvent::Resize)
        LayoutRegions();
    return QMainWindow::eventFilter(watched, event);
}

// ---- start -----------------------------------------------------------------------

bool frmContainer::Load(const QString &commandLine)
{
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
    connect(m_listener, &InstanceListener::HandOverArrived, this, &frmContainer::OnHandOver, Qt::QueuedConnection);
    m_listener->Start();
    m_recovery->Start(m_listener->Token(), m_listener->ServerName());

    // 7. Tools, custom colours, picture library.
    SelectToolBoxObject(0);
    ResetCustomColours();
    StartPictureLibrary();
    SetShadowedTextBuilder(ShadowedText);
    m_loaded = true;

    // 8. Default colours.
    m_picDefForeColor->SetBackColor(m_ctx.settings.lDefForeColor);
    m_picDefBackColor->SetBackColor(m_ctx.settings.lDefBackColor);

    // 9. Recent files, counter, tool bar and tools.
    RefreshRecentMenus();
    m_ctx.iNewPageCounter = 0;
    SetContainerToolbar();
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
        if (asked && m_ctx.oActiveEditor != asked)
            ActivateEditor(*this, *asked);
    }
    return true;
}

void frmContainer::OnHandOver()
{
    try {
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
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Close the active window again and again; one that stays open stops the exit.
    while (CountEditorWindows() > 0) {
        frmEditor *editor = m_ctx.oActiveEditor;
        if (!editor || editor->property(kClosedProperty).toBool())
            editor = EditorOf(m_mdi->currentSubWindow());
        if (!editor || editor->property(kClosedProperty).toBool())
            editor = EditorWindows().value(0);
        if (editor->UnsavedData())
            ShowBeforeAsking(*editor);
        const QPointer<frmEditor> closing(editor);
        // A window that reports closed but stays (a close of it already
        // under way) stops the exit too, rather than being tried forever.
        if (!editor->CloseWindow() || (closing && !closing->property(kClosedProperty).toBool())) {
            event->ignore();
            return;
        }
    }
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
    if (m_ctx.oActiveEditor != &editor || (window && m_mdi->activeSubWindow() != window))
        ActivateEditor(*this, editor);
}

void frmContainer::EndWithoutQuestions()
{
    if (m_unloaded)
        return;
    KeepRecoveryCopies();
    Unload(true);
    hide();
}

void frmContainer::KeepRecoveryCopies()
{
    if (!m_loaded || !m_recovery->Store().IsReady())
        return;
    Autosaver &saver = m_recovery->Saver();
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
    m_unloaded = true;
    if (!m_loaded)
        return;
    m_ctx.settings.bMax = isMaximized();
    m_properties->SaveWidth();
    SaveSettings(m_ctx.Store(), m_ctx.settings);
    m_ctx.Store().Flush();
    // Before the temporary picture files go: a write under way reads them.
    if (keepRecoveryCopies)
        m_recovery->Saver().WaitForWrites();
    else
        m_recovery->Exit();
    StopPictureLibrary();
    delete m_listener;
    m_listener = nullptr;
    m_ctx.Temp().DeleteTempFiles();
}

// ---- editor windows ---------------------------------------------------------------

frmEditor *frmContainer::EditorOf(QMdiSubWindow *window) const
{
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
    // The properties panel follows the full redraws of the active editor
    // window; "Properties..." and the editing on the canvas show or hide it.
    PageCanvas &canvas = *editor->Canvas();
    canvas.propertiesVisible = [this] { return m_properties->IsShown(); };
    canvas.loadProp = [this, editor](clsPage &, int nSel, int iFirstSel) {
        if (m_ctx.oActiveEditor == editor)
            m_properties->LoadProp(*editor, nSel, iFirstSel);
    };
    canvas.showProperties = [this, editor] {
        m_properties->ShowProperties();
        m_properties->LoadProp(*editor, editor->Document().nSelected, editor->Document().iFirstSelected);
    };
    canvas.hideProperties = [this] { m_properties->HideProperties(); };
    // The double-click editors; the canvas marks the page changed and repaints.
    canvas.editLabel = [this, editor](clsObjInfo &label) {
        return EditLabelProperties(label, editor->Document().Page(), m_ctx.settings, m_ctx.Store(), m_ctx.UI(),
                                   this);
    };
    canvas.editPicture = [this, editor](clsObjInfo &picture) {
        return EditPictureProperties(picture, editor->Document().Page(), m_ctx.settings, m_ctx.Temp(), m_ctx.UI(),
                                     this);
    };
    canvas.editHTML = [this](QString &text) {
        bool accepted = false;
        text = EditHTMLText(text, this, &accepted);
        return accepted;
    };
    canvas.editPage = [this](clsPage &page) {
        return EditPageProperties(page, m_ctx.settings, m_ctx.Temp(), m_ctx.UI(), this);
    };
    return editor;
}

void frmContainer::ShowEditorWindow(frmEditor *editor)
{
    QMdiSubWindow *window = m_mdi->addSubWindow(editor);
    editor->RefreshRecentMenu(m_ctx.settings.sRecentFiles);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(ProgramIcon());
    window->resize(kEditorWidth, kEditorHeight);
    // The window's own menu would take keys that are editor commands here
    // (Ctrl+W is "Paste special"): the editor's menus own the shortcuts.
    if (QMenu *system = window->systemMenu())
        for (QAction *action : system->actions())
            action->setShortcut(QKeySequence());
    connect(window, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, &frmContainer::SyncActiveEditor, Qt::QueuedConnection);
    });
    m_recovery->EditorShown(*editor);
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
    m_windowManager->AddButtonKey(editor->Document().sCurrFileName, editor->WindowKey());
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
    if (editor && !editor->property(kClosedProperty).toBool())
        EditorActivated(editor);
}

void frmContainer::EditorActivated(frmEditor *editor)
{
    m_ctx.oActiveEditor = editor;
    // A change of its page still pending becomes a step of its history.
    if (editor->Document().TakePendingSnapshot())
        editor->RefreshObjects();
    ShowMenusOf(editor);
    editor->GestioneMenu(editor->Document().nSelected, editor->Document().iFirstSelected);
    ToolbarButtonOf(ToolbarButton::Preview)->setEnabled(true);
    ToolbarButtonOf(ToolbarButton::Properties)->setEnabled(true);
    EnableTools(true);
    m_windowManager->SetButtonByKey(editor->WindowKey());
    m_properties->LoadProp(*editor, editor->Document().nSelected, editor->Document().iFirstSelected);
}

void frmContainer::EditorClosing(frmEditor *editor)
{
    editor->setProperty(kClosedProperty, true);
    SetContainerToolbar();
    EnableTools(false);
    m_windowManager->RemoveButtonKey(editor->WindowKey());
    m_properties->EditorClosing(editor);
    m_recovery->EditorClosed(*editor);
    m_ctx.oActiveEditor = nullptr;
    if (CountEditorWindows() == 0)
        ShowMenusOf(nullptr);
}

void frmContainer::SyncActiveEditor()
{
    frmEditor *current = EditorOf(m_mdi->currentSubWindow());
    if (current && current->property(kClosedProperty).toBool())
        current = nullptr;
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
    for (frmEditor *editor : EditorWindows()) {
        if (editor->WindowKey() == key) {
            m_mdi->setActiveSubWindow(editor->SubWindow());
            if (m_ctx.oActiveEditor != editor)
                EditorActivated(editor);
            return;
        }
    }
}

// ---- tool bar and tools ---------------------------------------------------------------

void frmContainer::OnToolbarClick(ToolbarButton button)
{
    if (button == ToolbarButton::New) {
        NewEditorWindow();
        return;
    }
    if (button == ToolbarButton::Open) {
        OpenProjectDialog();
        return;
    }
    frmEditor *editor = m_ctx.oActiveEditor;
    const int command = CommandOfToolbarButton(int(button));
    if (!editor || command < 0)
        return;
    QAction *action = editor->Action(frmEditor::Command(command));
    if (action->isEnabled())
        action->trigger();
}

void frmContainer::TakeToolbarStateFrom(const frmEditor &editor)
{
    for (int i = 0; i < frmEditor::kCommandCount; ++i) {
        const int button = ToolbarButtonOfCommand(Command(i));
        if (button >= 0)
            ToolbarButtonOf(ToolbarButton(button))->setEnabled(editor.Action(Command(i))->isEnabled());
    }
}

void frmContainer::SetContainerToolbar()
{
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const auto button = ToolbarButton(i);
        m_toolbar[std::size_t(i)]->setEnabled(button == ToolbarButton::New || button == ToolbarButton::Open);
    }
}

void frmContainer::EnableTools(bool bEnable)
{
    for (ctlButtonImage *tool : m_tools)
        tool->setEnabled(bEnable);
}

ctlButtonImage *frmContainer::ToolButtonOf(int code) const
{
    for (ctlButtonImage *tool : m_tools)
        if (tool->property("toolCode").toInt() == code)
            return tool;
    return nullptr;
}

void frmContainer::SelectToolBoxObject(int ObjSelect)
{
    m_ctx.iCurrentTool = ObjSelect;
    if (ctlButtonImage *tool = ToolButtonOf(ObjSelect))
        static_cast<PictureBox *>(m_picObjSelected)->SetPicture(tool->Picture());
}

void frmContainer::SetStatusText(const QString &text)
{
    if (m_lblState->text() == text)
        return;
    m_lblState->setText(text);
    m_lblState->repaint();
}

void frmContainer::ShowProgress(int percent)
{
    if (percent >= 1 && percent <= 100) {
        // An export reports the progress for every object; a value already
        // shown is not drawn again.
        if (!m_picProgress->isHidden() && m_picProgress->Percent() == percent)
            return;
        m_picProgress->SetPercent(percent);
        m_picProgress->show();
        m_picProgress->repaint();
    } else {
        m_picProgress->hide();
    }
}

void frmContainer::SetCoordText(const QString &text)
{
    m_lblCoord->setText(text);
}

void frmContainer::PickDefaultColour(bool fore)
{
    ctlButtonImage *button = fore ? m_picDefForeColor : m_picDefBackColor;
    const std::optional<std::int32_t> chosen = pickColour(button);
    if (!chosen)
        return;
    button->SetBackColor(*chosen);
    (fore ? m_ctx.settings.lDefForeColor : m_ctx.settings.lDefBackColor) = *chosen;
    if (frmEditor *editor = EditorOf(m_mdi->currentSubWindow())) {
        if (fore)
            editor->ChangeForeColorSelected(*chosen);
        else
            editor->ChangeBackColorSelected(*chosen);
    }
}

// ---- recent files ---------------------------------------------------------------------

void frmContainer::OpenRecentFile(const QString &path)
{
    if (QFileInfo(path).isFile()) {
        OpenProjectWindow(path);
        return;
    }
    m_ctx.UI().ShowError(TranslateMessageWith(QStringLiteral("0014"), QStringLiteral("File '%1' does not exist."), path));
    RemoveRecentFile(path);
    RefreshRecentMenus();
}

void frmContainer::AddRecentFile(const QString &path)
{
    QStringList &files = m_ctx.settings.sRecentFiles;
    for (const QString &file : files)
        if (file.compare(path, Qt::CaseInsensitive) == 0)
            return;
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
}

void frmContainer::RemoveRecentFile(const QString &path)
{
    m_ctx.settings.sRecentFiles.removeIf(
        [&path](const QString &file) { return file.compare(path, Qt::CaseInsensitive) == 0; });
}

void frmContainer::RefreshRecentMenus()
{
    ShowRecentFiles(m_recentMenu, m_recent, m_ctx.settings.sRecentFiles);
    for (frmEditor *editor : EditorWindows())
        editor->RefreshRecentMenu(m_ctx.settings.sRecentFiles);
}

// ---- window commands, options, help -----------------------------------------------------

// Lays the editor windows that are not minimised side by side across the
// window area, in rows (horizontally) or in columns.
static void TileEditors(const QList<frmEditor *> &editors, const QRect &area, bool horizontally)
{
    QList<QMdiSubWindow *> windows;
    for (frmEditor *editor : editors)
        if (!editor->SubWindow()->isMinimized())
            windows << editor->SubWindow();
    if (windows.isEmpty())
        return;
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (horizontally)
            windows[i]->setGeometry(0, i * (area.height() / n), area.width(), area.height() / n);
        else
            windows[i]->setGeometry(i * (area.width() / n), 0, area.width() / n, area.height());
    }
}

void frmContainer::TileHorizontally()
{
    TileEditors(EditorWindows(), m_mdi->viewport()->rect(), true);
}

void frmContainer::TileVertically()
{
    TileEditors(EditorWindows(), m_mdi->viewport()->rect(), false);
}

void frmContainer::Cascade()
{
    // In stacking order, the front window last, each one a title bar lower
    // and further right than the one before. All take one size: the area
    // less the steps, but the size of a new window where the area has room
    // for it; where the steps would leave the area they start again.
    QList<QMdiSubWindow *> windows;
    const auto stacked = m_mdi->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow *window : stacked) {
        const frmEditor *editor = EditorOf(window);
        if (editor && !editor->property(kClosedProperty).toBool() && !window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    const int n = int(windows.size());
    const int width = std::max(area.width() - (n - 1) * step, std::min(kEditorWidth, area.width()));
    const int height = std::max(area.height() - (n - 1) * step, std::min(kEditorHeight, area.height()));
    const int places = 1 + std::max(0, std::min(area.width() - width, area.height() - height) / step);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *window = windows[i];
        window->showNormal();
        const int offset = (i % places) * step;
        window->setGeometry(offset, offset, width, height);
        window->raise();
    }
}

void frmContainer::ArrangeIcons()
{
    // Minimised windows in a row along the bottom, left to right.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (frmEditor *editor : EditorWindows()) {
        QMdiSubWindow *window = editor->SubWindow();
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

void frmContainer::ShowOptions(bool refreshEditors)
{
    frmSettings dialog(m_ctx.settings, LanguageFolder(), this);
    dialog.exec();
    m_recovery->ApplySettings();
    if (refreshEditors)
        RefreshAllEditors();
}

void frmContainer::ShowHelp()
{
    const QString help = m_ctx.ProgramFolder() + QStringLiteral("/help/qob_help_eng.htm");
    if (QFileInfo(help).isFile())
        OpenInBrowser(m_ctx, help);
}

void frmContainer::ShowSamples()
{
    const QString samples = m_ctx.ProgramFolder() + QStringLiteral("/samples");
    if (QFileInfo(samples).isDir() && !m_ctx.openUrl(QUrl::fromLocalFile(samples)))
        m_ctx.UI().ShowError(QStringLiteral("No program could be started to show the folder '%1'.").arg(samples));
}

void frmContainer::ShowAbout()
{
    frmAbout about(m_ctx, this);
    about.exec();
}

} // namespace qob
