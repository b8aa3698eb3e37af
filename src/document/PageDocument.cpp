#include "document/PageDocument.h"

#include "model/clsPage.h"

namespace qob {

PageDocument::PageDocument(const QString &initialName, QObject *parent)
    : QObject(parent), m_fileName(initialName), m_initialName(initialName), m_page(std::make_unique<clsPage>())
{
    m_history.SaveUndoInfo(*m_page);
    m_history.SaveCurr();
}

PageDocument::~PageDocument() = default;

void PageDocument::SetFileName(const QString &path)
{
    if (path == m_fileName)
        return;
    m_fileName = path;
    emit fileNameChanged();
}

void PageDocument::CountSelection()
{
    m_selectedCount = 0;
    m_firstSelected = -1;
    const auto &objects = m_page->CollObjects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->bSelected)
            continue;
        if (m_selectedCount++ == 0)
            m_firstSelected = int(i);
    }
    emit selectionChanged();
}

void PageDocument::Settle()
{
    TakePendingSnapshot();
    CountSelection();
}

void PageDocument::MarkChanged()
{
    m_pending = true;
    emit changed();
}

bool PageDocument::TakePendingSnapshot()
{
    if (!m_pending)
        return false;
    m_pending = false;
    m_history.SaveUndoInfo(*m_page);
    return true;
}

void PageDocument::SwapPage(std::unique_ptr<clsPage> page)
{
    emit pageAboutToBeReplaced();
    m_page = std::move(page);
    emit pageReplaced();
}

bool PageDocument::Undo()
{
    // A change made since the last snapshot is a step of its own: undo
    // takes back that change first.
    TakePendingSnapshot();
    std::unique_ptr<clsPage> page;
    if (!m_history.RestoreUndoInfo(page))
        return false;
    SwapPage(std::move(page));
    emit changed();
    return true;
}

bool PageDocument::Redo()
{
    if (TakePendingSnapshot())
        return false; // the change just recorded dropped the redo states
    std::unique_ptr<clsPage> page;
    if (!m_history.RestoreRedoInfo(page))
        return false;
    SwapPage(std::move(page));
    emit changed();
    return true;
}

void PageDocument::ReplacePage(std::unique_ptr<clsPage> page)
{
    SwapPage(std::move(page));
    MarkChanged();
}

void PageDocument::MarkLoaded()
{
    // The page as opened is where its history starts: undo never goes back
    // to the empty page the window had before (saving that would empty the
    // user's file).
    m_pending = false;
    m_recovered = false;
    m_history.Clear();
    m_history.SaveUndoInfo(*m_page);
    m_history.SaveCurr();
    emit changed();
}

void PageDocument::MarkRecovered()
{
    m_pending = false;
    m_recovered = true;
    m_history.Clear();
    m_history.SaveUndoInfo(*m_page);
    emit changed();
}

void PageDocument::MarkSaved()
{
    TakePendingSnapshot();
    m_recovered = false;
    m_history.SaveCurr();
    emit changed();
}

} // namespace qob
