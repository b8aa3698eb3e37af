/*
 * Creates and checks the per-user temporary folder and hands out paths inside it. CreateTempFolder
 * must succeed before DeleteTempFiles does anything, because it sets the ready flag that cleanup
 * checks. NewTempPictureName and FilePath only build paths; they create no files.
 */
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qob {
namespace {

void DeleteMatching(const QString &folder, const QStringList &patterns)
{
    QDir dir(folder);
    const auto names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}

} // namespace

TempFolder::TempFolder(QString path) : m_path(std::move(path))
{
    // Size above 1 keeps a lone "/" intact; "/tmp/x//" becomes "/tmp/x".
    while (m_path.size() > 1 && m_path.endsWith(u'/'))
        m_path.chop(1);
}

QString TempFolder::DefaultPath()
{
    // With effective user id 1000 the name ends in "QOB_Editor-1000", one folder per user.
    return QDir::tempPath() + QStringLiteral("/QOB_Editor-") + QString::number(CurrentUserId());
}

unsigned TempFolder::CurrentUserId()
{
    return static_cast<unsigned>(::geteuid());
}

bool TempFolder::CreateTempFolder(unsigned owner)
{
    // Cleared first so a failed retry leaves cleanup switched off.
    m_ready = false;
    const QByteArray native = QFile::encodeName(m_path);
    if (native.isEmpty())
        return false;
    // EEXIST is accepted: an existing entry then goes through the same checks as a new folder.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    // lstat: a symbolic link planted under our name is refused, not followed.
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return false;
    // The owner check uses lstat's result, so the entry is judged as it is, not what a link points
    // to.
    if (!S_ISDIR(st.st_mode) || st.st_uid != owner)
        return false;
    // chmod runs only when group or other bits are set; a failing chmod refuses the folder.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), S_IRWXU) != 0)
        return false;
    m_ready = true;
    return true;
}

QString TempFolder::NewTempPictureName()
{
    // Post-increment: the first call gives "qob_tempfile_0.tmp", the next "qob_tempfile_1.tmp".
    return FilePath(QStringLiteral("qob_tempfile_") + QString::number(m_counter++) + QStringLiteral(".tmp"));
}

QString TempFolder::FilePath(const QString &name) const
{
    return m_path + u'/' + name;
}

void TempFolder::DeleteTempFiles() const
{
    if (!m_ready)
        return;
    // Only "*.tmp" files at the top level; other files stay.
    DeleteMatching(m_path, {QStringLiteral("*.tmp")});
    const QString preview = PreviewFolder();
    // An empty pattern list matches every file; a symbolic link named "preview" is skipped, and
    // subfolders stay because only files are listed.
    if (QFileInfo(preview).isDir() && !QFileInfo(preview).isSymLink())
        DeleteMatching(preview, {});
}

} // namespace qob
