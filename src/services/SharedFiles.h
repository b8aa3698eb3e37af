#pragma once
// Where the program finds its shared files (blank.gif, the welcome page,
// "samples", "lang", "help"), looked up at run time from the folder of the
// running program:
//   1. <prefix>/share/qob-editor when the program lies in <prefix>/bin
//      (installed, e.g. /usr/bin/qob and /usr/share/qob-editor);
//   2. "share" beside the program (a folder carried along with it);
//   3. the share folder of the source tree it was built from (a program
//      run from its build folder).
// A folder counts only when it holds blank.gif.
#include <QString>

namespace qob {

// The folder name below <prefix>/share, and the installed desktop entry's
// name below <prefix>/share/applications.
inline constexpr const char *kSharedFolderName = "qob-editor";
inline constexpr const char *kInstalledDesktopEntry = "org.example.qobeditor.desktop";

// The lookup above for a program in `programDir`, with `builtIn` as the
// last resort.
QString SharedFilesFolderFor(const QString &programDir, const QString &builtIn);

// The lookup for the running program (the application's folder), falling
// back to the source tree's share folder when there is no application.
QString SharedFilesFolder();

// The prefix when `programPath` is an installed program: it lies in
// <prefix>/bin and <prefix>/share/qob-editor holds blank.gif; else "".
QString InstalledPrefix(const QString &programPath);

// True when `programPath` is an installed program whose installation
// brings its own desktop entry (<prefix>/share/applications).
bool InstalledWithDesktopEntry(const QString &programPath);

} // namespace qob
