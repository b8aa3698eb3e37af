#pragma once
// PageDocument: one open page and what belongs to it alone - the page object,
// its undo history, its file name, the insertion point and the selection
// summary. It has no widgets; the editor window, its canvas and the
// properties panel bind to it and follow its signals:
// - changed: the page, its history or its saved state changed;
// - selectionChanged: an editing step ended (Settle) and the selection
//   summary was counted again; the selected objects may have changed;
// - fileNameChanged: the page's file name changed;
// - pageAboutToBeReplaced / pageReplaced: the page object is replaced.
//
// Change tracking belongs to the document: MarkChanged raises this
// document's pending flag, and only this document's TakePendingSnapshot
// turns it into a step of this document's history. A change can never land
// in another window's history, nor be lost when another window redraws.
//
// The page object is replaced as a whole by Undo, Redo and ReplacePage
// ("Clear", "Sort Objects..."). Views that keep a pointer to the page or to
// one of its objects must look it up again after pageReplaced.
#include "document/clsUndoManager.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

namespace qob {

class clsPage;

class PageDocument : public QObject {
    Q_OBJECT
public:
    // A new, empty page named initialName ("NewFile" + n): one snapshot,
    // saved, nothing to undo.
    explicit PageDocument(const QString &initialName, QObject *parent = nullptr);
    ~PageDocument() override;

    // The page; never null. Valid until the page is replaced.
    clsPage &Page() { return *m_page; }
    const clsPage &Page() const { return *m_page; }
    clsUndoManager &History() { return m_history; }
    const clsUndoManager &History() const { return m_history; }

    // The page's file, or its initial name while it was never saved.
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &path);
    // "NewFile" + n, given at creation.
    const QString &InitialName() const { return m_initialName; }
    bool IsNeverSaved() const { return m_fileName == m_initialName; }
    // Set by a click on empty canvas; (-1, -1) while unset. Shown with the
    // next drawing of the page.
    QPoint InsertPoint() const { return m_insertPoint; }
    void SetInsertPoint(QPoint point) { m_insertPoint = point; }

    // ---- selection summary -----------------------------------------------
    // The selected objects when the last editing step ended: how many, and
    // the index of the first in the page's list (-1 for none). Commands and
    // their enabling rules work on it.
    int SelectedCount() const { return m_selectedCount; }
    int FirstSelected() const { return m_firstSelected; }
    // Counts the selection again and announces it (selectionChanged).
    void CountSelection();
    // The end of an editing step: a pending change becomes a step of the
    // history, then the selection is counted again.
    void Settle();

    // ---- changes and history ---------------------------------------------
    // The page changed: the next TakePendingSnapshot records it.
    void MarkChanged();
    // A change not yet recorded in the history.
    bool bUndoPending() const { return m_pending; }
    // When a change is pending: records the page as one history step and
    // clears the flag. True when a step was recorded.
    bool TakePendingSnapshot();
    // Steps back (forward) in the history, replacing the page. False (and
    // nothing replaced) when there is no step to take.
    bool Undo();
    bool Redo();
    // Replaces the page by another (a new page for "Clear", a sorted copy);
    // the change is marked.
    void ReplacePage(std::unique_ptr<clsPage> page);
    // The page now holds what a file holds: the history starts again with it
    // as its only state, saved; nothing to undo.
    void MarkLoaded();
    // The page holds what no file holds (a recovered copy): the history
    // starts again with it as its only state (nothing to undo), and the page
    // counts as changed, in every state of its history, until it is saved.
    void MarkRecovered();
    // The page was saved as it is now (a pending change is recorded first).
    void MarkSaved();
    // Whether the page differs from its saved state; a pending change counts.
    bool UnsavedData() const { return m_pending || m_recovered || m_history.UnsavedData(); }

signals:
    void pageAboutToBeReplaced();
    void pageReplaced();
    // The page, its history or its saved state changed.
    void changed();
    // The selection summary was counted again.
    void selectionChanged();
    void fileNameChanged();

private:
    void SwapPage(std::unique_ptr<clsPage> page);

    QString m_fileName;
    QString m_initialName;
    QPoint m_insertPoint{-1, -1};
    int m_selectedCount = 0;
    int m_firstSelected = -1;
    std::unique_ptr<clsPage> m_page;
    clsUndoManager m_history;
    bool m_pending = false;
    // Recovered and not saved since: no state of the history is the file's.
    bool m_recovered = false;
};

} // namespace qob
