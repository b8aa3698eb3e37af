#pragma once
// The ".qob" file association: a shared-mime-info type that gives "*.qob"
// files their type, and a desktop entry that opens that type with the
// program, both written into the user's data folder ($XDG_DATA_HOME,
// default ~/.local/share):
//   mime/packages/<id>.xml        the type and its file name pattern
//   applications/<id>.desktop     the program, with Exec = program path + %f
// where <id> is made from the type name ("QOB Editor" -> "qob-editor") and
// the MIME type is "application/x-" + <id>. These are for a program run
// where it was built; an installed one has them in the system's folders.
#include <QString>
#include <QStringList>

namespace qob {

struct XdgFolders {
    QString dataHome;      // $XDG_DATA_HOME, or ~/.local/share
    QStringList dataDirs;  // $XDG_DATA_DIRS, or /usr/local/share and /usr/share
};
XdgFolders CurrentXdgFolders();

enum class AssociationResult {
    Unchanged, // everything was already in place
    Written,   // a file was written
    Failed,    // a file could not be written, or the input cannot be written safely
};

// "QOB Editor" -> "qob-editor": lower-case letters and digits, other runs
// of characters become one "-".
QString AssociationId(const QString &typeName);
QString AssociationMimeType(const QString &typeName);

// True when a MIME type of the user's or the system's data folders gives
// files with this extension (a "." is put in front when missing) a type,
// whichever type it is.
bool HasFileAssociation(const QString &extension, const XdgFolders &folders = CurrentXdgFolders());

// One argument of a desktop entry's Exec key, quoted as desktop entries
// require (the key's value escaping included).
QString DesktopExecArgument(const QString &argument);

// The texts of the two files.
QString MimePackageText(const QString &typeName, const QString &extension);
QString DesktopEntryText(const QString &programPath, const QString &typeName);

// Writes both files for `programPath` when their content differs from what
// is on disk. A program path or type name holding control characters is
// refused (Failed) rather than written. With refreshCaches the system's
// update-mime-database and update-desktop-database are started on the
// user's folders after a change (when installed).
AssociationResult RegisterFileAssociation(const QString &programPath, const QString &typeName,
                                          const QString &extension, const XdgFolders &folders,
                                          bool refreshCaches = true);

// The program's own association: this program, type "QOB Editor", ".qob".
// An installed program whose installation has its own desktop entry
// (InstalledWithDesktopEntry) writes nothing into the user's folders.
AssociationResult RegisterProjectFileType(const XdgFolders &folders = CurrentXdgFolders(),
                                          const QString &programPath = QString(), bool refreshCaches = true);

// At start: RegisterProjectFileType only when no type is known for ".qob".
AssociationResult EnsureProjectFileAssociation(const XdgFolders &folders = CurrentXdgFolders(),
                                               const QString &programPath = QString(), bool refreshCaches = true);

} // namespace qob
