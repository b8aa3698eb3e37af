#pragma once
// Autosave and crash recovery for the frame's editor windows.
//
// Every shown editor window's document is watched by the autosaver; its
// copy goes when the page is saved (Save, Save As), when its window closes
// and at a clean exit. At start, the copies whose program instance no
// longer runs are offered (frmRecovery): a recovered page opens in a new
// window, changed, under its original path when it had one, and takes the
// copy over; the original file is not touched before the user saves.
//
// The interval is the AUTOSAVE setting (minutes, 0 off); the environment
// variable QOB_AUTOSAVE_INTERVAL_MS, when it holds a positive number,
// replaces it (tests). The recovery folder is the context's
// recoveryFolder.
#include "document/Autosaver.h"
#include "document/RecoveryStore.h"
#include "editor/frmRecovery.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

namespace qob {

class AppContext;
class frmContainer;
class frmEditor;

class EditorRecovery : public QObject {
    Q_OBJECT
public:
    EditorRecovery(AppContext &context, frmContainer &frame);
    ~EditorRecovery() override;

    // Prepares the recovery folder and names this instance (its session
    // token and listener) in the records. A folder that cannot be made or is
    // refused is told in an error box (once: Start runs once per start);
    // autosave is then off.
    void Start(const QString &token, const QString &server);
    // Takes the AUTOSAVE setting (after the options dialog).
    void ApplySettings();

    // At start: asks about the copies of instances no longer running, then
    // recovers, discards or keeps each as answered. Whether an instance runs
    // is asked of its listener without waiting; at most a bounded number of
    // pages open at once, the other copies chosen stay for the next start.
    void OfferRecovery();
    // Opens the copy in a new editor window; null (error shown, copy kept)
    // when it cannot be read or its original is open already.
    frmEditor *Recover(const RecoveryEntry &entry);

    // Called by the frame and the save commands.
    void EditorShown(frmEditor &editor);
    void EditorSaved(frmEditor &editor);
    void EditorClosed(frmEditor &editor);
    // Clean exit: the writes under way end and every copy of this run goes.
    void Exit();

    // How the copies are offered: one action per entry. The dialog unless a
    // test replaces it.
    std::function<std::vector<RecoveryAction>(const std::vector<RecoveryEntry> &)> chooseRecovery;
    // Whether the instance that wrote a record still runs: its listener is
    // there. Tests may replace it.
    std::function<bool(const RecoveryRecord &)> isInstanceRunning;

    RecoveryStore &Store() { return m_store; }
    Autosaver &Saver() { return m_saver; }

private:
    std::function<QString()> CaptionOf(frmEditor &editor) const;

    AppContext &m_ctx;
    frmContainer &m_frame;
    RecoveryStore m_store;
    Autosaver m_saver;
    QString m_token;
    // Listeners tried during one OfferRecovery.
    std::map<QString, bool> m_probed;
};

// The time from a change to its autosave for `minutes` of the AUTOSAVE
// setting, or the positive number of milliseconds in `overrideMs` (the
// value of QOB_AUTOSAVE_INTERVAL_MS) when there is one.
std::chrono::milliseconds AutosaveInterval(int minutes, const QString &overrideMs);

} // namespace qob
