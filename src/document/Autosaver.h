#pragma once
// Autosave: every watched document with changes not yet saved is written to
// the recovery store, at most once per interval after a change.
//
// A change of a document (its `changed` signal while it differs from its
// saved state) starts that document's timer unless it runs already; when it
// fires, a snapshot of the page is taken on this thread (WritableSnapshot,
// the only time the interface waits) and written on a worker thread. A
// change during the write is written one interval after it ends. A state
// already written, or one equal to the saved file, is not written again.
//
// A write that fails is reported once (writeFailed) and tried again one
// interval later; editing is never held up. Reports start again after a
// write succeeds.
//
// The copy of a document goes when it is saved (Discard) or closed
// (Unwatch), and at a clean exit (DiscardAll); a write still running then
// is waited for or its copy removed when it lands. Nothing else removes a
// copy.
#include "document/RecoveryStore.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qob {

class PageDocument;

class Autosaver : public QObject {
    Q_OBJECT
public:
    // `store` must outlive the autosaver and be prepared.
    explicit Autosaver(RecoveryStore &store, QObject *parent = nullptr);
    // Waits for the writes still running; copies stay.
    ~Autosaver() override;

    // The time from a change to its write; zero turns autosave off (timers
    // stop, nothing is written). Default: two minutes.
    void SetInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds Interval() const { return m_interval; }
    // Named in every record: the owning instance's session token and the
    // name its listener answers on.
    void SetInstance(const QString &token, const QString &server);

    // Starts watching the document (it must outlive the watch or be
    // unwatched first). `caption` gives the window caption for the record.
    // With `adopt` the document takes over that copy (a recovered page): its
    // record is rewritten for this instance at once, and the copy counts as
    // holding the document's present state. Returns "" or what failed in
    // that rewrite.
    QString Watch(PageDocument &doc, std::function<QString()> caption, const RecoveryEntry *adopt = nullptr);
    // The document was saved: its copy goes; watching goes on.
    void Discard(PageDocument &doc);
    // The document's window closes: its copy goes and watching ends.
    void Unwatch(PageDocument &doc);
    // Clean exit: waits for the writes still running and removes every copy
    // of the watched documents; watching ends.
    void DiscardAll();

    // Writes the document now when it has a state not yet written (what the
    // timer does). True when a write was started.
    bool WriteNow(PageDocument &doc);
    // Blocks until no write runs and their results are taken in.
    void WaitForWrites();

    bool IsWatching(const PageDocument &doc) const;
    // The id of the document's copy ("" when not watched).
    QString CopyId(const PageDocument &doc) const;
    // Whether the document's copy is in the store (written and not removed).
    bool HasCopy(const PageDocument &doc) const;
    // Whether the document's timer runs.
    bool IsScheduled(const PageDocument &doc) const;

signals:
    // A copy of the document landed in the store.
    void copyWritten(qob::PageDocument *doc);
    // A write failed: the first failure after a success (or since the start).
    void writeFailed(const QString &error);

private:
    struct Watched;
    Watched *Find(const PageDocument &doc) const;
    void OnChanged(Watched &w);
    void Schedule(Watched &w);
    void StartWrite(Watched &w);
    void FinishWrite(Watched &w);
    void Erase(Watched &w);

    RecoveryStore &m_store;
    std::chrono::milliseconds m_interval;
    QString m_instance;
    QString m_server;
    bool m_failureReported = false;
    std::vector<std::unique_ptr<Watched>> m_watched;
};

} // namespace qob
