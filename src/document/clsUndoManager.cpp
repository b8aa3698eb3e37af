/*
 * Keeps whole-page snapshots in a list with a 1-based current position. SaveUndoInfo copies the
 * page in after the current position, the Restore methods move the position and hand out new
 * copies, and SaveCurr and UnsavedData mark the saved snapshot and compare against it.
 */
#include "document/clsUndoManager.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"

namespace qob {

clsUndoInfo::clsUndoInfo() : oPage(std::make_unique<clsPage>()) {}
clsUndoInfo::~clsUndoInfo() = default;

clsUndoManager::clsUndoManager() = default;
clsUndoManager::~clsUndoManager() = default;

void clsUndoManager::SaveUndoInfo(const clsPage &oPage)
{
    auto info = std::make_unique<clsUndoInfo>();
    CopyPage(oPage, *info->oPage, true);
    while (RedoExist())
        m_list.pop_back();
    m_list.push_back(std::move(info));
    // With 15 snapshots kept and a 16th added, the oldest is erased and the position becomes 15,
    // the new one.
    if (Count() > kMaxSnapshots)
        m_list.erase(m_list.begin());
    m_current = Count();
}

std::unique_ptr<clsPage> clsUndoManager::CopyOf(int position) const
{
    auto page = std::make_unique<clsPage>();
    CopyPage(*At(position).oPage, *page, true);
    return page;
}

bool clsUndoManager::RestoreUndoInfo(std::unique_ptr<clsPage> &oPageOut)
{
    if (!UndoExist())
        return false;
    // The copy is made before m_current moves, so if copying throws the position stays where it
    // was.
    auto page = CopyOf(m_current - 1);
    m_current -= 1;
    oPageOut = std::move(page);
    return true;
}

bool clsUndoManager::RestoreRedoInfo(std::unique_ptr<clsPage> &oPageOut)
{
    if (!RedoExist())
        return false;
    auto page = CopyOf(m_current + 1);
    m_current += 1;
    oPageOut = std::move(page);
    return true;
}

bool clsUndoManager::UnsavedData() const
{
    // One snapshot (a new or just loaded page) never counts as unsaved; an empty history also
    // returns here before At(0) is read.
    if (!UndoExist() && !RedoExist())
        return false;
    return !At(m_current).bSaved;
}

void clsUndoManager::SaveCurr()
{
    // Only the snapshot at the current position keeps the mark; all the others lose it.
    for (int i = 1; i <= Count(); ++i)
        m_list[std::size_t(i - 1)]->bSaved = (i == m_current);
}

void clsUndoManager::Clear()
{
    m_list.clear();
    m_current = 0;
}

} // namespace qob
