#pragma once
// The program's temporary folder: temporary picture files, the export
// temporary file, the preview output and the single-instance hand-over files.
//
// The default folder is QDir::tempPath() + "/QOB_Editor-" + the user's numeric
// id. The system's temporary folder is shared by every user of the machine, so
// the folder is created owner-only (0700) and refused when it is anything but
// a real folder owned by this user (another user could otherwise plant or
// read "open.tmp", "session.tmp" or picture files through it).
//
// One TempFolder lives in the application context for the whole run; it owns
// the temporary picture counter of that run. Tests and tools that must not
// share the editor's files construct one on a folder of their own.
#include <QString>

namespace qob {

class TempFolder {
public:
    // A folder at `path` (not created yet: see CreateTempFolder).
    explicit TempFolder(QString path = DefaultPath());

    // QDir::tempPath() + "/QOB_Editor-" + the effective user id.
    static QString DefaultPath();
    static unsigned CurrentUserId();

    // The folder's path, without a final "/".
    const QString &ProgramTempFolder() const { return m_path; }
    const QString &Path() const { return m_path; }

    // True when the folder exists or was created, is a real
    // folder (not a symbolic link) and belongs to `owner`; group and other
    // permissions are then removed. False otherwise, and the folder is not
    // used: DeleteTempFiles does nothing.
    bool CreateTempFolder(unsigned owner = CurrentUserId());
    bool IsReady() const { return m_ready; }

    // Path + "/qob_tempfile_" + counter + ".tmp"; the counter starts at 0 and
    // grows by 1 with every call. The file is neither created nor deleted.
    QString NewTempPictureName();

    // Path + "/" + name, for the fixed entries: "qobexp.tmp", "open.tmp",
    // "session.tmp".
    QString FilePath(const QString &name) const;
    QString ExportTempFile() const { return FilePath(QStringLiteral("qobexp.tmp")); }
    // Path + "/preview": the preview output folder (created by the preview).
    QString PreviewFolder() const { return FilePath(QStringLiteral("preview")); }

    // Deletes every "*.tmp" file of the folder and every file of "preview";
    // errors are ignored. Only after a successful CreateTempFolder.
    void DeleteTempFiles() const;

private:
    QString m_path;
    long long m_counter = 0;
    bool m_ready = false;
};

} // namespace qob
