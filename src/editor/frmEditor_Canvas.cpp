// The editor window's canvas and undo history.
#include "editor/PageCanvas.h"
#include "editor/frmEditor.h"

#include "document/PageDocument.h"
#include "model/clsPage.h"

#include <QAction>
#include <QLayout>

namespace qob {

// Makes the canvas a child of the work area and adds it to the work area's layout, so that layout
// must exist before this runs.
void frmEditor::AttachCanvas()
{
    m_canvas = new PageCanvas(m_ctx, *this, m_frame, m_workArea);
    m_workArea->layout()->addWidget(m_canvas);
}

void frmEditor::RefreshObjects()
{
    m_canvas->RefreshObjects();
}

void frmEditor::ScrollToObject(const clsObjInfo &object)
{
    m_canvas->ScrollToObject(object);
}

void frmEditor::Undo()
{
    // Redraws only when the document took a step. RefreshPage also rebuilds the grid buffer,
    // because the restored page may bring its own look.
    if (m_doc->Undo())
        RefreshPage();
}

void frmEditor::Redo()
{
    if (m_doc->Redo())
        RefreshPage();
}

void frmEditor::PageLoaded()
{
    // The page is marked first, so the redraw already sees the loaded page as the saved state.
    m_doc->MarkLoaded();
    RefreshPage();
}

void frmEditor::PageSaved()
{
    // Only the document's saved mark changes here. This method redraws nothing itself.
    m_doc->MarkSaved();
}

bool frmEditor::UnsavedData() const
{
    return m_doc->UnsavedData();
}

} // namespace qob
