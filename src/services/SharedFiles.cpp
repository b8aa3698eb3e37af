/*
 * Finds the folder of the program's shared files by testing candidate folders in turn until one
 * holds blank.gif: the installed folder below the prefix of a program in a "bin" folder, then
 * "share" beside the program, then the built-in path, which is not tested. InstalledPrefix and
 * InstalledWithDesktopEntry apply the same prefix and blank.gif tests to a program path, so a
 * program counts as installed exactly when the first candidate would be chosen for it.
 */
#include "services/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qob {
namespace {

bool HoldsSharedFiles(const QString &folder)
{
    // The empty check comes first because an empty folder would otherwise test the root path
    // "/blank.gif".
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/blank.gif")).isFile();
}

QString InstalledFolder(const QString &prefix)
{
    return prefix + QStringLiteral("/share/") + QLatin1String(kSharedFolderName);
}

// <prefix> when `programDir` is <prefix>/bin, else "".
QString PrefixOfBin(const QString &programDir)
{
    // cleanPath drops a final "/" and "." or ".." parts, so "/usr/bin/" and "/usr/local/../bin"
    // still end in "bin".
    const QString dir = QDir::cleanPath(QDir(programDir).absolutePath());
    if (QFileInfo(dir).fileName() != QLatin1String("bin"))
        return QString();
    // The parent of the bin folder: "/opt/qob/bin" gives the prefix "/opt/qob".
    return QFileInfo(dir).path();
}

} // namespace

QString SharedFilesFolderFor(const QString &programDir, const QString &builtIn)
{
    if (!programDir.isEmpty()) {
        const QString prefix = PrefixOfBin(programDir);
        if (!prefix.isEmpty() && HoldsSharedFiles(InstalledFolder(prefix)))
            return InstalledFolder(prefix);
        const QString beside = QDir::cleanPath(programDir + QStringLiteral("/share"));
        if (HoldsSharedFiles(beside))
            return beside;
    }
    // Also reached when no program folder is known.
    return builtIn;
}

QString SharedFilesFolder()
{
    // Without a QCoreApplication, applicationDirPath is not called, and the empty folder leads
    // straight to the built-in path.
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return SharedFilesFolderFor(programDir, QStringLiteral(QOB_SHARE_DIR));
}

QString InstalledPrefix(const QString &programPath)
{
    if (programPath.isEmpty())
        return QString();
    // absolutePath of a program file is its folder, so "/usr/bin/qob" is tested as "/usr/bin".
    const QString prefix = PrefixOfBin(QFileInfo(programPath).absolutePath());
    return !prefix.isEmpty() && HoldsSharedFiles(InstalledFolder(prefix)) ? prefix : QString();
}

bool InstalledWithDesktopEntry(const QString &programPath)
{
    const QString prefix = InstalledPrefix(programPath);
    return !prefix.isEmpty()
           && QFileInfo(prefix + QStringLiteral("/share/applications/") + QLatin1String(kInstalledDesktopEntry)).isFile();
}

} // namespace qob
