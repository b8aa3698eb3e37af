/*
 * Builds the frame's top tool bar from kToolbar and its left tool box from kTools, placing each
 * button at fixed pixel positions, and routes their clicks. Tool bar clicks other than New and
 * Open trigger the matching action of the active editor; TakeToolbarStateFrom copies those
 * actions' enabled states onto the buttons, and SetContainerToolbar leaves only New and Open
 * enabled. A tool click stores the tool's code as the current tool and shows its picture in
 * picObjSelected. The two default colour swatches write the chosen colour to the settings and to
 * the current editor's selection.
 */
#include "editor/frmContainer.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlStatusButtons.h"
#include "editor/EditorCommands.h"
#include "editor/FrameWidgets.h"
#include "editor/frmContainer_Shared.h"
#include "editor/frmEditor.h"
#include "services/ui/AppContext.h"
#include "services/ui/EditorIcons.h"

#include <QAction>
#include <QMdiArea>

namespace qob {
namespace {

constexpr int kButtonSize = 23;

// One row per tool bar button; separatorAfter adds a separator and an 8-pixel gap after the
// button.
struct ToolbarSpec {
    frmContainer::ToolbarButton button;
    const char *name;
    const char *tip;
    EditorIcon icon;
    bool separatorAfter;
};

// Table order sets the left-to-right order on screen, while m_toolbar is indexed by the enum
// value.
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

// code is the value stored as the current tool and matched by ToolButtonOf; the codes are not
// consecutive.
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

} // namespace

// ---- tool bar and tools ---------------------------------------------------------------

void frmContainer::BuildToolbar()
{
    auto *selected = new PictureBox(m_picTop, true);
    selected->setObjectName(QStringLiteral("picObjSelected"));
    selected->setToolTip(QStringLiteral("Selected object"));
    selected->setGeometry(3, 2, 20, 20);
    m_picObjSelected = selected;

    // The first button starts past the 20-pixel picture at x 3 plus a 6-pixel gap, at x 29.
    int x = 3 + 20 + 6;
    for (const ToolbarSpec &spec : kToolbar) {
        auto *button = new ctlButtonImage(m_picTop);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromLatin1(spec.tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->SetPicture(EditorPicture(spec.icon));
        button->SetPictureDis(EditorPicture(spec.icon, true));
        // Each button is 23 wide and 22 high; traced, New sits at 29, Open at 52 and Save at 75,
        // then the separator at 99 and Cut at 106.
        button->setGeometry(x, 1, kButtonSize, kButtonSize - 1);
        const ToolbarButton which = spec.button;
        // The enum value is captured by copy, so each lambda reports its own button.
        connect(button, &ctlButtonImage::Click, this, [this, which] { OnToolbarClick(which); });
        m_toolbar[std::size_t(spec.button)] = button;
        x += kButtonSize;
        if (spec.separatorAfter) {
            auto *separator = new FrameSeparator(m_picTop, true);
            separator->setGeometry(x + 1, 3, 6, 18);
            m_toolbarSeparators << separator;
            x += 8;
        }
    }

    // The window bar follows the last button with a 4-pixel gap and a fixed width of 200.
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
        // Tool buttons are 22 wide and 23 high, stacked downwards from y 3.
        button->setGeometry(1, y, kButtonSize - 1, kButtonSize);
        // This property is what ToolButtonOf matches a tool code against.
        button->setProperty("toolCode", spec.code);
        const int code = spec.code;
        connect(button, &ctlButtonImage::Click, this, [this, code] { SelectToolBoxObject(code); });
        m_tools << button;
        y += kButtonSize;
        // The test is on the code, so the separator follows the row whose code is 7 wherever that
        // row sits in the table.
        if (spec.code == 7) {
            auto *separator = new FrameSeparator(m_picLeft, false);
            separator->setGeometry(3, y + 1, kLeftWidth - 7, 6);
            y += 8;
        }
    }
    // A closing separator below the last tool; the extra 10 pixels leave room before the colour
    // swatches.
    auto *separator = new FrameSeparator(m_picLeft, false);
    separator->setGeometry(3, y + 1, kLeftWidth - 7, 6);
    y += 10;

    m_picDefBackColor = new ctlButtonImage(m_picLeft);
    m_picDefBackColor->setObjectName(QStringLiteral("picDefBackColor"));
    m_picDefBackColor->setToolTip(QStringLiteral("Default BackColor"));
    m_picDefBackColor->setFocusPolicy(Qt::NoFocus);
    // The back swatch sits 6 pixels right of and below the fore swatch, so the two 15-pixel
    // squares overlap; raise() keeps the fore swatch on top.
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
    // A negative command means the button has no editor command; with no active editor the click
    // also does nothing.
    const int command = CommandOfToolbarButton(int(button));
    if (!editor || command < 0)
        return;
    QAction *action = editor->Action(frmEditor::Command(command));
    // Only an enabled action is triggered, so the editor's own state decides even if the button
    // looks enabled.
    if (action->isEnabled())
        action->trigger();
}

void frmContainer::TakeToolbarStateFrom(const frmEditor &editor)
{
    // Commands with no tool bar button are skipped, and buttons with no command (New, Open) are
    // left as they are.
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
        // Every other button is disabled, since no editor supplies their commands.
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
    // Null when no tool has the code; SelectToolBoxObject then still sets the current tool but
    // keeps the old picture.
    return nullptr;
}

void frmContainer::SelectToolBoxObject(int ObjSelect)
{
    // Stored before the lookup, so even a code without a button becomes the current tool.
    m_ctx.iCurrentTool = ObjSelect;
    if (ctlButtonImage *tool = ToolButtonOf(ObjSelect))
        static_cast<PictureBox *>(m_picObjSelected)->SetPicture(tool->Picture());
}

void frmContainer::PickDefaultColour(bool fore)
{
    ctlButtonImage *button = fore ? m_picDefForeColor : m_picDefBackColor;
    // An empty result means the choice was cancelled, and nothing changes.
    const std::optional<std::int32_t> chosen = pickColour(button);
    if (!chosen)
        return;
    button->SetBackColor(*chosen);
    (fore ? m_ctx.settings.lDefForeColor : m_ctx.settings.lDefBackColor) = *chosen;
    // The current sub-window may be null or may not hold an editor; then only the swatch and the
    // setting change.
    if (frmEditor *editor = EditorOf(m_mdi->currentSubWindow())) {
        if (fore)
            editor->ChangeForeColorSelected(*chosen);
        else
            editor->ChangeBackColorSelected(*chosen);
    }
}

} // namespace qob
