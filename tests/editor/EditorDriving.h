#pragma once
// Driving a shown frame's editor windows as a user does: clicks on controls,
// keys on the active editor's work area, and reading back written files.
#include "Activation.h"
#include "CanvasFixture.h"
#include "FileDialogTyping.h"
#include "ModalWatch.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlFlatCombo.h"

#include <QFile>
#include <QListWidget>

namespace qobtest {

// The whole file, empty when it cannot be read.
inline QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A click at the middle of a control, as the mouse gives it.
inline void Click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// A key pressed in the active editor window's work area.
inline void Press(CanvasFixture &f, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (!qobtest::MakeActive(f.frame.get()))
        qWarning("the frame did not become active");
    f.Work()->setFocus();
    QTest::keyClick(f.Work(), Qt::Key(key), mods);
}

// The fixture's view follows the editor window that is active now.
inline void FollowActiveEditor(CanvasFixture &f)
{
    f.editor = f.context->oActiveEditor.data();
    f.canvas = f.editor ? f.editor->Canvas() : nullptr;
}

// A new page (Ctrl+N), followed as the active editor window.
inline void NewPage(CanvasFixture &f)
{
    Press(f, Qt::Key_N, Qt::ControlModifier);
    FollowActiveEditor(f);
}

// Ctrl+S with `name` typed into the save dialog; false when the dialog did
// not open or was left open.
inline bool SaveWithDialog(CanvasFixture &f, const QString &name)
{
    ModalWatch<QFileDialog> save([&name](QFileDialog &d) { QVERIFY(TypeFileName(d, name)); });
    Press(f, Qt::Key_S, Qt::ControlModifier);
    return save.opened && !save.leftOpen;
}

// Opens `name` (in the folder the open dialog starts in) with the tool bar's
// Open, and follows the editor window it opens in; false when the dialog
// did not open, was left open, or no editor window is active after it.
inline bool OpenFromToolbar(CanvasFixture &f, const QString &name)
{
    ModalWatch<QFileDialog> open([&name](QFileDialog &d) { QVERIFY(TypeFileName(d, name)); });
    Click(f.frame->ToolbarButtonOf(qob::frmContainer::ToolbarButton::Open));
    FollowActiveEditor(f);
    return open.opened && !open.leftOpen && f.editor;
}

// Opens the list of a flat combo with its arrow and clicks the first item
// that starts with `text`; false when the list did not open or has no such
// item.
inline bool ChooseFromList(qob::ctlFlatCombo *combo, const QString &text)
{
    QWidget *arrow = combo->childAt(combo->width() - 8, combo->height() - 8);
    if (!arrow)
        return false;
    QTest::mouseClick(arrow, Qt::LeftButton);
    auto *list = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    if (!list)
        return false;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(text)) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            return !combo->ListOpen();
        }
    }
    list->hide();
    return false;
}

} // namespace qobtest
