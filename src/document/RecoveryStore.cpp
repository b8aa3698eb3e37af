#include "document/RecoveryStore.h"

#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "project/ProjectMessages.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Language.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace qob {
namespace {

const QString kCopySuffix = QStringLiteral(".qob");
const QString kRecordSuffix = QStringLiteral(".rec");
const QString kFormat = QStringLiteral("QOB Editor recovery");
constexpr int kFormatVersion = 1;
// A record is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 kMaxRecordBytes = 64 * 1024;

QString FileError(const QString &path, const QString &why)
{
    return path + QLatin1Char(' ') + why;
}

// Makes the renames in the folder survive a power cut.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// What lstat tells of one file in the folder.
enum class FileState { Absent, Own, Refused, Foreign };

// A file the store may read is a plain file of this user with one name
// (never a symbolic link, nor a hard link to a file elsewhere). Another
// user's file is neither offered nor removed; a refused one of this user
// can only be discarded.
FileState StateOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return FileState::Absent;
    if (st.st_uid != ::geteuid())
        return FileState::Foreign;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        return FileState::Refused;
    return FileState::Own;
}

QByteArray RecordBytes(const RecoveryRecord &record)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormat);
    o.insert(QStringLiteral("version"), kFormatVersion);
    o.insert(QStringLiteral("original"), record.sOriginalPath);
    o.insert(QStringLiteral("caption"), record.sCaption);
    o.insert(QStringLiteral("saved"), record.dtSaved.toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("instance"), record.sInstance);
    o.insert(QStringLiteral("server"), record.sServer);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// The record at `path`; an error text when it is not one of ours.
QString ReadRecord(const QString &path, RecoveryRecord &record)
{
    const QString unreadable = TranslateMessageWith(QStringLiteral("0603"),
                                                    QStringLiteral("The record '%1' cannot be read."), path);
    QFile file(path);
    if (StateOf(path) != FileState::Own || !file.open(QIODevice::ReadOnly))
        return unreadable;
    if (file.size() > kMaxRecordBytes)
        return unreadable;
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(kMaxRecordBytes), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return unreadable;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != kFormat
        || o.value(QStringLiteral("version")).toInt(-1) != kFormatVersion)
        return TranslateMessageWith(QStringLiteral("0604"),
                                    QStringLiteral("'%1' is not a recovery record of this program."), path);
    for (const char *key : {"original", "caption", "saved", "instance", "server"})
        if (!o.value(QLatin1String(key)).isString())
            return unreadable;
    record.sOriginalPath = o.value(QStringLiteral("original")).toString();
    record.sCaption = o.value(QStringLiteral("caption")).toString();
    record.dtSaved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    record.sInstance = o.value(QStringLiteral("instance")).toString();
    record.sServer = o.value(QStringLiteral("server")).toString();
    if (!record.dtSaved.isValid())
        return unreadable;
    return {};
}

// Copies what `object` shares with its source (see WritableSnapshot), along
// the chain of previous objects.
void DetachShared(clsObjInfo &object)
{
    std::set<const clsObjInfo *> seen;
    for (clsObjInfo *o = &object; o;) {
        if (clsSpecQOBFile *imported = o->QOBFile())
            imported->oPage.reset();
        clsSpecPicture *picture = o->Picture();
        if (!picture || !picture->oOldObject)
            break;
        if (!seen.insert(picture->oOldObject.get()).second)
            throw QobError(kErrReported, QStringLiteral("The previous objects of '%1' form a loop.").arg(object.sId));
        auto old = std::make_shared<clsObjInfo>();
        CopyObject(*picture->oOldObject, *old);
        picture->oOldObject = old;
        o = old.get();
    }
}

} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder))
{
    while (m_folder.size() > 1 && m_folder.endsWith(u'/'))
        m_folder.chop(1);
}

QString RecoveryStore::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/QOB Editor/recovery");
}

QString RecoveryStore::NewId()
{
    // 128 random bits (generate() fills each element with 32 bits only).
    const quint64 words[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    return QStringLiteral("%1%2").arg(words[0], 16, 16, QLatin1Char('0')).arg(words[1], 16, 16, QLatin1Char('0'));
}

bool RecoveryStore::IsValidId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(id).hasMatch();
}

QString RecoveryStore::CopyPath(const QString &id) const
{
    return m_folder + u'/' + id + kCopySuffix;
}

QString RecoveryStore::RecordPath(const QString &id) const
{
    return m_folder + u'/' + id + kRecordSuffix;
}

bool RecoveryStore::Prepare(QString *why)
{
    const QString parent = QFileInfo(m_folder).path();
    m_ready = QDir().mkpath(parent) && TempFolder(m_folder).CreateTempFolder();
    if (!m_ready && why)
        *why = TranslateMessageWith(QStringLiteral("0605"),
                                    QStringLiteral("The recovery folder '%1' cannot be created or is not yours."),
                                    m_folder);
    return m_ready;
}

QString RecoveryStore::WriteRecord(const QString &id, const RecoveryRecord &record) const
{
    const QString path = RecordPath(id);
    // Unbuffered, as the project writer does: on a full disk a buffered
    // QSaveFile can commit a cut file.
    QSaveFile file(path);
    const QByteArray bytes = RecordBytes(record);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        return FileError(path, file.errorString());
    return {};
}

QString RecoveryStore::Write(const QString &id, const RecoveryRecord &record, const clsPage &page) const
{
    // The copy lands whole before its record names it.
    const QString path = CopyPath(id);
    QSaveFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw QobError(kErrReported, FileError(path, file.errorString()));
        WriteProject(file, path, page, record.sOriginalPath);
        if (!file.commit())
            throw QobError(kErrReported, FileError(path, file.errorString()));
    } catch (const QobError &e) {
        return e.description();
    }
    SyncFolder(m_folder);
    if (QString error = WriteRecord(id, record); !error.isEmpty())
        return error;
    SyncFolder(m_folder);
    return {};
}

std::vector<RecoveryEntry> RecoveryStore::List() const
{
    const QDir dir(m_folder);
    const QStringList names = dir.entryList({QLatin1Char('*') + kCopySuffix, QLatin1Char('*') + kRecordSuffix},
                                            QDir::Files | QDir::System, QDir::Name);
    QMap<QString, RecoveryEntry> byId;
    for (const QString &name : names) {
        const QString id = name.left(name.lastIndexOf(QLatin1Char('.')));
        if (!IsValidId(id))
            continue;
        RecoveryEntry &entry = byId[id];
        entry.sId = id;
        entry.sCopyPath = CopyPath(id);
        entry.sRecordPath = RecordPath(id);
    }

    std::vector<RecoveryEntry> entries;
    entries.reserve(std::size_t(byId.size()));
    for (RecoveryEntry &entry : byId) {
        const FileState copy = StateOf(entry.sCopyPath);
        const FileState record = StateOf(entry.sRecordPath);
        // Another user's files are not offered, whatever they hold.
        if (copy == FileState::Foreign || record == FileState::Foreign)
            continue;
        if (copy == FileState::Absent) {
            // A record without its copy holds no page (a copy removed, its
            // record not yet): it goes.
            QFile::remove(entry.sRecordPath);
            continue;
        }
        if (copy == FileState::Refused || !IsProjectFile(entry.sCopyPath)) {
            entry.sError = MsgNotValidOrUnknownVersion(entry.sCopyPath);
        } else if (record == FileState::Absent) {
            // The copy is whole (it lands before its record), but where it
            // came from is not known: it is recovered as a new page.
            entry.record.sCaption =
                TranslateMessage(QStringLiteral("0601"), QStringLiteral("The record of this copy is missing."));
        } else {
            entry.sError = ReadRecord(entry.sRecordPath, entry.record);
        }
        if (!entry.record.dtSaved.isValid())
            entry.record.dtSaved = QFileInfo(entry.sCopyPath).lastModified().toUTC();
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const RecoveryEntry &a, const RecoveryEntry &b) {
        return a.record.dtSaved < b.record.dtSaved;
    });
    return entries;
}

bool RecoveryStore::Remove(const QString &id) const
{
    if (!IsValidId(id))
        return false;
    const QString copy = CopyPath(id);
    const QString record = RecordPath(id);
    // lstat-based tests: a symbolic link is removed itself, never followed.
    auto gone = [](const QString &path) {
        return !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
    };
    if (!gone(copy))
        QFile::remove(copy);
    if (gone(copy) && !gone(record))
        QFile::remove(record);
    return gone(copy) && gone(record);
}

std::unique_ptr<clsPage> WritableSnapshot(const clsPage &page)
{
    auto copy = std::make_unique<clsPage>(QSize(1, 1));
    CopyPage(page, *copy, true);
    copy->oExport = std::make_shared<clsExport>(*page.oExport);
    DetachShared(copy->oPicBackGround);
    for (const auto &object : copy->CollObjects)
        DetachShared(*object);
    return copy;
}

} // namespace qob
