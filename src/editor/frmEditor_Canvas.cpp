// The editor window's canvas and undo history.
#include "editor/PageCanvas.h"
#include "editor/frmEditor.h"

#include "model/clsPage.h"

#include <QAction>
#include <QLayout>

namespace qob {

void frmEditor::AttachCanvas()
{
    m_canvas = new PageCanvas(m_ctx, *this, m_frame, m_workArea);
    m_workArea->layout()->addWidget(m_canvas);
    // A new window: one snapshot, saved, nothing to undo.
    m_canvas->UndoManager().SaveUndoInfo(*oPage);
    m_canvas->UndoManager().SaveCurr();
    connect(Action(Command::Undo), &QAction::triggered, this, [this] { m_canvas->Undo(); });
    connect(Action(Command::Redo), &QAction::triggered, this, [this] { m_canvas->Redo(); });
}

void frmEditor::RefreshObjects()
{
    m_canvas->RefreshObjects();
}

void frmEditor::ScrollToObject(const clsObjInfo &object)
{
    m_canvas->ScrollToObject(object);
}

void frmEditor::PageLoaded()
{
    m_canvas->UndoManager().SaveUndoInfo(*oPage);
    m_canvas->UndoManager().SaveCurr();
    m_canvas->RefreshPage();
}

void frmEditor::PageSaved()
{
    m_canvas->UndoManager().SaveCurr();
    m_canvas->RefreshObjects();
}

bool frmEditor::UnsavedData() const
{
    return m_canvas->UndoManager().UnsavedData();
}

} // namespace qob
