#pragma once
// The recovery folder: autosaved copies of pages with changes not yet saved,
// kept where a crash, a killed program or a power cut cannot take them
// (the user's data folder, not the temporary folder that a restart may
// empty).
//
// Each copy is a complete project file "<id>.qob" with a small record
// "<id>.rec" beside it (JSON): the page's original path ("" for a page never
// saved), the window caption, when the copy was written and the program
// instance that owns it (its session token and the name its single-instance
// listener answers on, which tells whether it still runs).
//
// Every file is written to a temporary name and moved into place, so a
// crash during a write leaves the previous copy and record whole. The copy
// is written before its record and removed before it: a crash between the
// two steps leaves a whole copy without a record (offered as a page never
// saved) or a record without a copy (cleared when the folder is listed),
// never a record that promises a page it does not have.
//
// The folder is created owner-only (0700) and refused when it is a symbolic
// link or belongs to another user: the copies hold the user's pages. Only
// plain files of this user are read; a file of another user (left from the
// time the folder was open to others) is neither offered nor removed.
//
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace qob {

class clsPage;

struct RecoveryRecord {
    // The page's file, or "" for a page never saved.
    QString sOriginalPath;
    // The window caption when the copy was written.
    QString sCaption;
    // When the copy was written (UTC).
    QDateTime dtSaved;
    // The owning instance: its session token and its listener's name.
    QString sInstance;
    QString sServer;
};

// One copy found in the folder. A copy that cannot be offered (record
// unreadable or of another format, copy not a plain project file of this
// user) has its reason in sError; it can only be discarded.
struct RecoveryEntry {
    QString sId;
    RecoveryRecord record;
    QString sCopyPath;
    QString sRecordPath;
    QString sError;
    bool IsReadable() const { return sError.isEmpty(); }
};

class RecoveryStore {
public:
    // A store on `folder` (not created yet: see Prepare).
    explicit RecoveryStore(QString folder = DefaultFolder());

    // The user's data folder + "/QOB Editor/recovery".
    static QString DefaultFolder();
    // A new copy id: 128 random bits as 32 lower-case hexadecimal digits.
    static QString NewId();
    // Whether a text is an id as NewId makes them (the only names the store
    // reads or removes).
    static bool IsValidId(const QString &id);

    const QString &Folder() const { return m_folder; }
    QString CopyPath(const QString &id) const;
    QString RecordPath(const QString &id) const;

    // Creates the folder (and its parents) owner-only; true when it exists,
    // is a real folder of this user and has no group or other permissions.
    // `why` gets the reason of a failure.
    bool Prepare(QString *why = nullptr);
    bool IsReady() const { return m_ready; }

    // Writes the copy of `page` and its record under `id`. `page` must not
    // change during the call and must share nothing that others change: see
    // WritableSnapshot. Safe to call from any thread for different ids.
    // Returns "" on success, otherwise what failed.
    QString Write(const QString &id, const RecoveryRecord &record, const clsPage &page) const;
    // Rewrites the record alone (a copy taken over by another instance).
    QString WriteRecord(const QString &id, const RecoveryRecord &record) const;
    // Every copy in the folder, oldest first; files whose names are not ids
    // are left alone, records whose copy is gone are removed, and files of
    // another user are skipped. Linear in the number of files.
    std::vector<RecoveryEntry> List() const;
    // Removes the copy, then its record; true when neither remains.
    bool Remove(const QString &id) const;

private:
    QString m_folder;
    bool m_ready = false;
};

// A copy of the page that shares nothing another thread could change: the
// export settings, pictures' previous objects and imported pages, which
// page copies normally share, are copied or left out (the writer reads only
// an imported page's path). Pictures' image data stays in their temporary
// picture files, which are never changed after they are made. Throws
// QobError when an object cannot be copied.
std::unique_ptr<clsPage> WritableSnapshot(const clsPage &page);

} // namespace qob
