#pragma once
// frmRecovery: the question at start when autosaved copies of pages were
// left behind by a program that did not end normally (a crash, a kill, a
// power cut). It lists the copies (page, original file, when saved; a copy
// that cannot be recovered shows why) with three buttons that act on the
// selected rows: "Recover", "Discard" and "Later". A decided row leaves the
// list; the dialog closes when the list is empty. "Later", Escape and the
// close box keep every copy not decided for the next start.
//
// At most kMaxListed copies are listed at once, with a note of how many
// more there are; the next ones are listed when those are decided.
#include "document/RecoveryStore.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTreeWidget;

namespace qob {

class ctlButton;

// What becomes of one copy.
enum class RecoveryAction { Later, Recover, Discard };

class frmRecovery : public QDialog {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxListed = 100;

    explicit frmRecovery(const std::vector<RecoveryEntry> &entries, QWidget *parent = nullptr);

    // One action per entry, in the order given; Later for the rows left.
    const std::vector<RecoveryAction> &Actions() const { return m_actions; }

    QTreeWidget *lstCopies() const { return m_list; }
    QLabel *lblMore() const { return m_lblMore; }
    ctlButton *btnRecover() const { return m_btnRecover; }
    ctlButton *btnDiscard() const { return m_btnDiscard; }
    ctlButton *btnLater() const { return m_btnLater; }

    // The buttons' actions on the selected rows.
    void Recover();
    void Discard();

private:
    void Decide(RecoveryAction action);
    void UpdateButtons();
    // Lists the next copies (at most kMaxListed), all selected.
    void ListNext();

    std::vector<RecoveryEntry> m_entries;
    std::vector<RecoveryAction> m_actions;
    // The entries before this one have been listed.
    std::size_t m_listed = 0;
    QTreeWidget *m_list = nullptr;
    QLabel *m_lblMore = nullptr;
    ctlButton *m_btnRecover = nullptr;
    ctlButton *m_btnDiscard = nullptr;
    ctlButton *m_btnLater = nullptr;
};

} // namespace qob
