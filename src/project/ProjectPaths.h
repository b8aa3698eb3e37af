#pragma once
// Paths stored in project files. Files written on Windows hold "\" paths,
// such as "..\parts\head.qob" or "C:\site\head.qob"; they are read as "/"
// paths. Relative paths are written with "/".
#include <QString>

class QFile;

namespace qob {

class TempFolder;

// The relative path stored for an imported page file at `absolutePath`
// inside the project file `projectPath`: the bare file name in the same
// folder or when `projectPath` is "", "../parts/head.qob" style below a
// shared folder, and the full path when the two share no folder.
QString StoredRelativePath(const QString &absolutePath, const QString &projectPath);

// Where to look first for an imported page file stored with `relativePath`
// inside the project file `projectPath`: a relative path is taken from the
// project file's folder, a full path as it is. "" when either is "".
QString ImportedPageCandidate(const QString &relativePath, const QString &projectPath);

// True when a regular file exists at the path ("\" read as "/").
bool ProjectFileExists(const QString &path);

// The key under which a read file is remembered for one top-level read, so
// that "a/../b.qob", a symbolic link and "b.qob" count as one file.
QString ReadFileKey(const QString &path);

// Creates a new temporary picture file in `folder` and leaves it open for
// writing in `file`. A name that is already taken is skipped, never reused
// or deleted: another instance of the program may own it. False when no file
// could be made.
bool CreateTempPictureFile(TempFolder &folder, QFile &file);

} // namespace qob
