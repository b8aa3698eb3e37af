#pragma once
// The undo history of one editor window: whole-page snapshots, oldest first,
// at most kMaxSnapshots of them, and the position of the snapshot that
// equals the window's page. The same history tells whether the page differs
// from its last saved (or loaded) state.
//
// Snapshots are never handed out: restoring gives a fresh copy, so later
// edits of the window's page cannot change the history. Copies share the
// page's export settings, imported pages and pictures' previous objects with
// their source (CopyPage); picture bitmaps are not copied and reload from
// their temporary files when drawn.
#include <QtGlobal>

#include <memory>
#include <vector>

namespace qob {

class clsPage;

class clsUndoInfo {
public:
    clsUndoInfo();
    ~clsUndoInfo();
    // The snapshot: a copy of the page with all its objects.
    std::unique_ptr<clsPage> oPage;
    // This is the state last saved or loaded.
    bool bSaved = false;
};

class clsUndoManager {
public:
    static constexpr int kMaxSnapshots = 15;

    clsUndoManager();
    ~clsUndoManager();
    clsUndoManager(const clsUndoManager &) = delete;
    clsUndoManager &operator=(const clsUndoManager &) = delete;

    // Adds a snapshot of oPage after the current position; the redo states
    // are dropped, and the oldest snapshot when there are more than 15.
    void SaveUndoInfo(const clsPage &oPage);
    // Steps back (forward) and gives oPageOut a new copy of the snapshot at
    // the new position. Nothing changes when there is no step to take; the
    // result tells whether a step was taken.
    bool RestoreUndoInfo(std::unique_ptr<clsPage> &oPageOut);
    bool RestoreRedoInfo(std::unique_ptr<clsPage> &oPageOut);

    bool UndoExist() const { return m_current > 1; }
    bool RedoExist() const { return m_current < Count(); }
    // False with a single snapshot; otherwise whether the current snapshot
    // is not the saved one.
    bool UnsavedData() const;
    // The current snapshot becomes the saved one.
    void SaveCurr();
    // Drops every snapshot: an empty history, nothing saved.
    void Clear();

    int Count() const { return int(m_list.size()); }
    // 1-based position of the snapshot equal to the page; 0 while empty.
    int CurrentPosition() const { return m_current; }
    // The snapshot at a 1-based position (for tests and measurements).
    const clsUndoInfo &At(int position) const { return *m_list[std::size_t(position - 1)]; }

private:
    std::unique_ptr<clsPage> CopyOf(int position) const;

    std::vector<std::unique_ptr<clsUndoInfo>> m_list;
    int m_current = 0;
};

} // namespace qob
