/*
 * Writes recovery copies of watched documents in the background, with one Watched record per
 * document held in m_watched. A document's changed signal raises its change count and arms its
 * single-shot timer. The timer calls WriteNow, which takes a page snapshot on this thread and runs
 * the store write through QtConcurrent::run. FinishWrite takes the result back on this thread,
 * advances the written count, applies a removal asked for during the write and schedules again
 * when newer changes wait. A record whose document is gone stays only until its running write
 * lands; then Erase drops it.
 */
#include "document/Autosaver.h"

#include "document/PageDocument.h"
#include "model/clsPage.h"
#include "services/QobError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace qob {

using namespace std::chrono_literals;

// Each record is heap-allocated and owned through unique_ptr, so its address stays fixed as
// m_watched grows or shrinks; the lambdas that capture &w depend on that.
struct Autosaver::Watched {
    // Null once the document is no longer watched and only its last write
    // is awaited.
    PageDocument *doc = nullptr;
    QString id;
    std::function<QString()> caption;
    QTimer timer;
    // Counts the document's changes; `written` is the count whose state is
    // in the store (or on its way there), `writing` the one being written.
    quint64 changes = 0;
    quint64 written = 0;
    quint64 writing = 0;
    bool hasCopy = false;
    bool removeWhenDone = false;
    // Non-null exactly while a background write runs; FinishWrite clears it and hands the watcher
    // to deleteLater.
    QFutureWatcher<QString> *write = nullptr;
    // The changed and destroyed connections to the document, cut when watching ends; the timer's
    // own connection goes with the timer.
    QList<QMetaObject::Connection> connections;
};

Autosaver::Autosaver(RecoveryStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_interval(2min)
{
}

Autosaver::~Autosaver()
{
    // With signals blocked, the FinishWrite calls made while waiting emit neither copyWritten nor
    // writeFailed during destruction.
    blockSignals(true);
    WaitForWrites();
}

void Autosaver::SetInterval(std::chrono::milliseconds interval)
{
    // A negative interval clamps to zero, which turns autosave off just as zero does.
    m_interval = std::max(interval, 0ms);
    for (const auto &w : m_watched) {
        if (m_interval == 0ms)
            w->timer.stop();
        else if (w->timer.isActive())
            w->timer.start(m_interval);
        else
            Schedule(*w);
    }
}

void Autosaver::SetInstance(const QString &token, const QString &server)
{
    m_instance = token;
    m_server = server;
}

Autosaver::Watched *Autosaver::Find(const PageDocument &doc) const
{
    for (const auto &w : m_watched)
        if (w->doc == &doc)
            return w.get();
    return nullptr;
}

bool Autosaver::IsWatching(const PageDocument &doc) const
{
    return Find(doc) != nullptr;
}

QString Autosaver::CopyId(const PageDocument &doc) const
{
    const Watched *w = Find(doc);
    return w ? w->id : QString();
}

bool Autosaver::HasCopy(const PageDocument &doc) const
{
    const Watched *w = Find(doc);
    return w && w->hasCopy;
}

bool Autosaver::IsScheduled(const PageDocument &doc) const
{
    const Watched *w = Find(doc);
    return w && w->timer.isActive();
}

QString Autosaver::Watch(PageDocument &doc, std::function<QString()> caption, const RecoveryEntry *adopt)
{
    // A document already watched keeps its record; `adopt` is ignored and "" returned.
    if (Find(doc))
        return {};
    auto owned = std::make_unique<Watched>();
    Watched &w = *owned;
    m_watched.push_back(std::move(owned));
    w.doc = &doc;
    w.id = adopt ? adopt->sId : RecoveryStore::NewId();
    w.caption = std::move(caption);
    w.timer.setSingleShot(true);
    connect(&w.timer, &QTimer::timeout, this, [this, &w] {
        if (w.doc)
            WriteNow(*w.doc);
    });
    w.connections << connect(&doc, &PageDocument::changed, this, [this, &w] { OnChanged(w); });
    // A document that goes without Unwatch keeps its copy.
    w.connections << connect(&doc, &QObject::destroyed, this, [this, &w] {
        for (const auto &c : std::as_const(w.connections))
            disconnect(c);
        w.doc = nullptr;
        w.timer.stop();
        if (!w.write)
            Erase(w);
    });

    if (!adopt) {
        // A document already modified when watched counts as one change, so its first write is
        // scheduled without waiting for an edit.
        if (doc.UnsavedData())
            OnChanged(w);
        return {};
    }
    // The copy holds the recovered page as it is now; from here on it is
    // this instance's.
    w.hasCopy = true;
    // Both changes and written are zero here, so nothing is written until the next change.
    RecoveryRecord record = adopt->record;
    record.sOriginalPath = doc.IsNeverSaved() ? QString() : doc.FileName();
    record.sCaption = w.caption ? w.caption() : doc.FileName();
    record.sInstance = m_instance;
    record.sServer = m_server;
    return m_store.WriteRecord(w.id, record);
}

void Autosaver::OnChanged(Watched &w)
{
    // A changed signal while the document equals its saved state is not counted.
    if (!w.doc || !w.doc->UnsavedData())
        return;
    ++w.changes;
    Schedule(w);
}

void Autosaver::Schedule(Watched &w)
{
    // A write under way schedules the next one when it ends.
    if (m_interval == 0ms || !w.doc || w.write || w.timer.isActive() || w.changes == w.written)
        return;
    w.timer.start(m_interval);
}

bool Autosaver::WriteNow(PageDocument &doc)
{
    Watched *w = Find(doc);
    // False for an unwatched document, a write already running, a state already written or a
    // document equal to its saved file.
    if (!w || w->write || w->changes == w->written || !doc.UnsavedData())
        return false;
    StartWrite(*w);
    return w->write != nullptr;
}

void Autosaver::StartWrite(Watched &w)
{
    // Stopping the timer keeps an explicit WriteNow from being followed by the timer writing the
    // same state.
    w.timer.stop();
    std::shared_ptr<const clsPage> snapshot;
    try {
        snapshot = WritableSnapshot(w.doc->Page());
    } catch (const QobError &e) {
        // The page cannot be copied as it is; the next change tries again.
        w.written = w.changes;
        // Only the first failure since the last success is emitted; m_failureReported stays set
        // until a write succeeds.
        if (!std::exchange(m_failureReported, true))
            emit writeFailed(e.description());
        return;
    }
    RecoveryRecord record;
    record.sOriginalPath = w.doc->IsNeverSaved() ? QString() : w.doc->FileName();
    record.sCaption = w.caption ? w.caption() : w.doc->FileName();
    record.dtSaved = QDateTime::currentDateTimeUtc();
    record.sInstance = m_instance;
    record.sServer = m_server;

    // Example: a write started at changes 3 sets writing to 3; two edits during it raise changes
    // to 5, FinishWrite sets written to 3, and Schedule arms the timer for the rest.
    w.writing = w.changes;
    w.write = new QFutureWatcher<QString>(this);
    connect(w.write, &QFutureWatcherBase::finished, this, [this, &w] { FinishWrite(w); });
    // The worker gets the store pointer, id, record and snapshot by value and never touches w; the
    // shared snapshot keeps the page copy alive until the write returns.
    const RecoveryStore *store = &m_store;
    w.write->setFuture(QtConcurrent::run([store, id = w.id, record, snapshot] {
        return store->Write(id, record, *snapshot);
    }));
}

void Autosaver::FinishWrite(Watched &w)
{
    // FinishWrite can be reached both from WaitForWrites and from the finished signal; the first
    // call clears write, so a second returns here.
    if (!w.write)
        return;
    QFutureWatcher<QString> *write = std::exchange(w.write, nullptr);
    write->disconnect(this);
    const QString error = write->result();
    write->deleteLater();

    if (error.isEmpty()) {
        // max keeps written from going back: if Discard set written to 5 during a write of state
        // 3, it stays 5.
        w.written = std::max(w.written, w.writing);
        m_failureReported = false;
    } else if (!std::exchange(m_failureReported, true)) {
        emit writeFailed(error);
    }
    // The copy file's existence decides hasCopy, so a failed write still counts an earlier copy
    // that is in the store.
    w.hasCopy = QFileInfo::exists(m_store.CopyPath(w.id));
    // A Discard, Unwatch or DiscardAll made during the write removes the copy only now that the
    // worker is done with it.
    if (w.removeWhenDone) {
        w.removeWhenDone = false;
        m_store.Remove(w.id);
        w.hasCopy = false;
    }
    // A document gone or unwatched during the write has its record dropped here.
    if (!w.doc) {
        Erase(w);
        return;
    }
    if (error.isEmpty() && w.hasCopy)
        emit copyWritten(w.doc);
    // Retries a failed write, or writes changes made during this one, one interval on.
    Schedule(w);
}

void Autosaver::WaitForWrites()
{
    // Records are collected first because FinishWrite may Erase from m_watched, which would break
    // a loop over it.
    std::vector<Watched *> writing;
    for (const auto &w : m_watched)
        if (w->write)
            writing.push_back(w.get());
    for (Watched *w : writing) {
        w->write->waitForFinished();
        FinishWrite(*w);
    }
}

void Autosaver::Discard(PageDocument &doc)
{
    Watched *w = Find(doc);
    if (!w)
        return;
    w->timer.stop();
    // The present state is the saved file: nothing to write until it changes.
    w->written = w->changes;
    // A running write would put a copy back, so the removal waits for FinishWrite.
    if (w->write) {
        w->removeWhenDone = true;
        return;
    }
    m_store.Remove(w->id);
    w->hasCopy = false;
}

void Autosaver::Unwatch(PageDocument &doc)
{
    Watched *w = Find(doc);
    if (!w)
        return;
    for (const auto &c : std::as_const(w->connections))
        disconnect(c);
    w->doc = nullptr;
    w->timer.stop();
    if (w->write) {
        w->removeWhenDone = true;
        return;
    }
    m_store.Remove(w->id);
    Erase(*w);
}

void Autosaver::DiscardAll()
{
    for (const auto &w : m_watched) {
        for (const auto &c : std::as_const(w->connections))
            disconnect(c);
        // With doc null, each FinishWrite inside WaitForWrites erases its record.
        w->doc = nullptr;
        w->timer.stop();
        w->removeWhenDone = true;
    }
    // Each finished write removes its copy and its entry.
    WaitForWrites();
    // Only records that had no write running are left; their copies are removed here.
    for (const auto &w : m_watched)
        m_store.Remove(w->id);
    m_watched.clear();
}

void Autosaver::Erase(Watched &w)
{
    // Erasing destroys the record together with its timer and the timer's connection.
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(),
                                   [&w](const std::unique_ptr<Watched> &p) { return p.get() == &w; }),
                    m_watched.end());
}

} // namespace qob
