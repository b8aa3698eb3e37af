#pragma once
// Path splitting and relative paths (modFileUtils).
//
// The separator is "/". A path written on Windows and read back from a
// project file ("..\parts\head.qob", "C:\x\a.qob") is interpreted rather
// than rejected: every helper here treats "\" as "/" (so a file whose own
// name contains a backslash is not supported), and a path that starts with
// a drive letter ("C:/...") is an absolute path on a drive this system does
// not have. Results always use "/".
#include <QString>

namespace qob {

// The path with every "\" turned into "/".
QString PortablePath(const QString &path);

// True for "X:/..." (and "X:" alone): a Windows drive path.
bool IsDrivePath(const QString &path);

// The text after the last separator: "index.htm" for "/web/index.htm".
QString FileNameOf(const QString &path);

// FileNameOf without its last extension: "index.page" for "C:/web/index.page.htm";
// the whole name when it has no ".".
QString BaseNameOf(const QString &path);

// The text after the last "." of the file name ("" when it has none). Dots
// in folder names do not count: "/my.site/readme" has no extension.
QString ExtensionOf(const QString &path);

// The text up to the last separator. With withSlash the result ends with
// "/"; without it the final "/" is dropped unless the result is a root
// folder ("/", "C:/"). A path without any separator has no folder: "".
QString FolderOf(const QString &path, bool withSlash);

// targetFolder expressed relative to the folder of baseFile: as many "../"
// as the base folder lies below the deepest folder both share, then the rest
// of the target ("" when they are the same folder). When they share no
// folder at all (another drive, or one of them relative and the other not)
// the target is returned with a final "/". "" when either argument is "".
// Folder names are compared whole ("/ab" and "/abc" differ); drive paths are
// compared without regard to case, as their file system does, other paths
// with it.
QString RelativePath(const QString &targetFolder, const QString &baseFile);

// RelativePath as a URL: an absolute result becomes a file URL, a drive
// letter's ":" written as "|" ("file://D|/out/", "file:///srv/out/").
QString RelativeURL(const QString &targetFolder, const QString &baseFile);

} // namespace qob
