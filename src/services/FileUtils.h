#pragma once
// File helpers (modFileUtils): existence tests, delete, rename, comparison,
// text files and the write-only-when-changed rule that keeps unchanged output
// files (and their time stamps) untouched.
//
// Paths follow Paths.h: "\" counts as "/", and a drive path ("C:/...") names
// nothing on this system (it never exists and cannot be created).
// Text files are Windows-1252; characters without a code there become "?".
// Failures are thrown as QobError(kErrReported, path + " " + the system's
// description of the failure).
#include <QList>
#include <QString>

namespace qob {

// True when the path names an existing file; the file name part may be a
// pattern with "*" and "?" ("/out/*.tmp"). Folders do not count; any error
// gives false.
bool FileExists(const QString &path);

// True when the path names an existing folder.
bool FolderExists(const QString &path);

// Deletes a file (a symbolic link itself, never its target). With
// onlyWhenExisting a missing file is no failure; otherwise it throws.
void DeleteFile(const QString &path, bool onlyWhenExisting);

// Moves a file. With replace an existing destination is replaced (in one
// step, so the destination is never missing); without it an existing
// destination is a failure. Works across file systems.
void RenameFile(const QString &from, const QString &to, bool replace);

// True when both files can be read and hold the same bytes; any error gives false.
bool FilesEqual(const QString &a, const QString &b);

// Puts a freshly written file in place of destination unless the destination
// already holds the same bytes, in which case the fresh file is deleted.
// Returns true when moved.
bool MoveIfChanged(const QString &fresh, const QString &destination);

// A plain file's size and time of last change (nanoseconds since the
// epoch); size -1 when the path names no plain file or cannot be read.
// Equal stamps mean "not changed since" for files this program writes.
struct FileStamp {
    qint64 size = -1;
    qint64 time = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp FileStampOf(const QString &path);

// Creates or replaces the file with the text, exactly as given (no line break
// is added). A failed write leaves an existing file as it was.
void WriteTextFile(const QString &path, const QString &text);
// The same with the bytes as given.
void WriteBytesFile(const QString &path, const QByteArray &data);

// The file's lines, each followed by CR LF (lines may end in CR LF, LF or CR).
QString ReadTextFile(const QString &path);

// How a text file is encoded: Windows-1252 (project files, language files,
// classic pages) or UTF-8 (modern pages).
enum class TextEncoding { Ansi, Utf8 };

// Writes the text only when the file does not exist or holds something else;
// returns true when written. An unchanged file keeps its time stamp.
bool WriteTextFileIfChanged(const QString &path, const QString &text,
                            TextEncoding encoding = TextEncoding::Ansi);

// Creates every missing folder along the path ("/out/a/b" creates a and b
// under /out); true when they all exist afterwards.
bool MakeFolders(const QString &path);

// One entry of a file dialog's filter list.
struct FileFilter {
    QString description;
    QString pattern;
};

// The export dialogs' filter list, in order (HTML first, "All Files" last).
QList<FileFilter> ExportFileFilter();

} // namespace qob
