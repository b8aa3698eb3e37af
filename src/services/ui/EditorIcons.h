#pragma once
// The pictures of the frame's tool bar and tool box buttons, the program's
// icon and the splash picture, drawn in one flat style (16 x 16 for the
// buttons). A disabled picture is the same drawing faded to light grey.
#include <QIcon>
#include <QPixmap>

namespace qob {

enum class EditorIcon {
    New, Open, Save, Cut, Copy, Paste, Undo, Redo, Properties,
    BringToFront, BringForward, SendBackward, SendToBack, Preview,
    ToolSelect, ToolRect, ToolLabel, ToolPicture, ToolHTML, ToolText, ToolButton,
};

QPixmap EditorPicture(EditorIcon icon, bool disabled = false);

// The program's own icon (window and desktop entry), at `size` pixels.
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

} // namespace qob
