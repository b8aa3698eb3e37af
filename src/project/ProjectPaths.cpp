/*
 * Turns project-file paths into storage and lookup forms and creates the reader's temporary
 * picture files. Stored paths go through PortablePath before use, so backslash paths read from
 * files work here.
 */
#include "project/ProjectPaths.h"

#include "services/Paths.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qob {

QString StoredRelativePath(const QString &absolutePath, const QString &projectPath)
{
    QString rel = RelativePath(FolderOf(absolutePath, false), projectPath);
    // An empty relative folder means the same folder, so the bare file name is returned. Otherwise
    // a single separator joins the folder and the name.
    if (!rel.isEmpty() && !rel.endsWith(QLatin1Char('/')))
        rel += QLatin1Char('/');
    return rel + FileNameOf(absolutePath);
}

QString ImportedPageCandidate(const QString &relativePath, const QString &projectPath)
{
    if (relativePath.isEmpty() || projectPath.isEmpty())
        return {};
    const QString rel = PortablePath(relativePath);
    // A full path was stored because the two files shared no folder when it
    // was written; it names the file itself.
    if (IsDrivePath(rel) || rel.startsWith(QLatin1Char('/')))
        return rel;
    return FolderOf(projectPath, true) + rel;
}

bool ProjectFileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(PortablePath(path));
    return info.exists() && info.isFile();
}

QString ReadFileKey(const QString &path)
{
    const QFileInfo info(PortablePath(path));
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is
    // the key in that case.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool CreateTempPictureFile(TempFolder &folder, QFile &file)
{
    for (int tries = 0; tries < 10000; ++tries) {
        const QString name = folder.NewTempPictureName();
        if (QFileInfo::exists(name))
            continue;
        file.setFileName(name);
        // NewOnly makes the open fail if the name appeared after the check, so a file created by
        // someone else in between is not taken over.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo::exists(name))
            return false; // the folder itself is not usable
    }
    return false;
}

} // namespace qob
