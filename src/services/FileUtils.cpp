/*
 * File operations on paths given in the program's portable form. Each function that touches the
 * disk first maps the path with LocalPath, and an empty result counts as a missing file. Failures
 * throw QobError carrying the path and the system or Qt reason, while checks such as FileExists
 * and FilesEqual return false instead. Writes go through QSaveFile. MoveIfChanged and
 * WriteTextFileIfChanged leave the destination untouched when it already holds the same bytes.
 * Text is stored as Windows-1252 through Codec, and ReadTextFile returns it with CRLF line ends.
 */
#include "services/FileUtils.h"

#include "services/Codec.h"
#include "services/Paths.h"
#include "services/QobError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qob {
namespace {

// The size in bytes of each block read when comparing files.
constexpr qint64 kCompareBlock = 7500;

[[noreturn]] void Fail(const QString &path, const QString &why)
{
    throw QobError(kErrReported, path + QLatin1Char(' ') + why);
}

QString SystemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The native path, or "" for a path that cannot exist here (a drive path).
QString LocalPath(const QString &path)
{
    const QString p = PortablePath(path);
    return IsDrivePath(p) ? QString() : p;
}

bool ExistsAsEntry(const QString &local)
{
    const QFileInfo fi(local);
    // QFileInfo::exists follows links, so a dangling symbolic link is counted only through
    // isSymLink.
    return fi.exists() || fi.isSymLink();
}

bool IsPlainFile(const QString &local)
{
    return !local.isEmpty() && QFileInfo(local).isFile();
}

// Same bytes as `data`; reading errors count as different.
bool FileHolds(const QString &local, const QByteArray &data)
{
    QFile f(local);
    // A size difference settles the comparison without reading the file.
    if (!f.open(QIODevice::ReadOnly) || f.size() != data.size())
        return false;
    qint64 pos = 0;
    while (pos < data.size()) {
        const QByteArray block = f.read(kCompareBlock);
        // Each block read is compared with the same span of data. An empty block means a read
        // error or an early end, and counts as a difference.
        if (block.isEmpty() || QByteArrayView(data).sliced(pos, qMin(block.size(), data.size() - pos)) != QByteArrayView(block))
            return false;
        pos += block.size();
    }
    // Nothing may follow the compared bytes, which catches a file that grew after its size was
    // checked.
    return f.read(1).isEmpty();
}

// The fallback for a rename across file systems. The source is removed only after the copy is
// committed, so any failure before that leaves the source in place.
void CopyAcrossFileSystems(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        Fail(from, in.errorString());
    QSaveFile out(to);
    // Unbuffered: a write the disk cuts short fails here, not in a commit
    // that could report the cut file as written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(to, out.errorString());
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        // An empty block without an error is the end of the file and is written as nothing.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            Fail(from, in.errorString());
        if (out.write(block) != block.size())
            Fail(to, out.errorString());
    }
    if (!out.commit())
        Fail(to, out.errorString());
    in.close();
    if (!in.remove())
        Fail(from, in.errorString());
}

} // namespace

bool FileExists(const QString &path)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        return false;
    const QString name = FileNameOf(local);
    // A name holding '*' or '?' is matched as a wildcard against the files of its folder, e.g.
    // "*.htm". Any other name must be a plain file.
    if (!name.contains(u'*') && !name.contains(u'?'))
        return IsPlainFile(local);
    const QString folder = FolderOf(local, true);
    // A path without a folder is looked up in the current directory.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    return !dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

bool FolderExists(const QString &path)
{
    const QString local = LocalPath(path);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

void DeleteFile(const QString &path, bool onlyWhenExisting)
{
    const QString local = LocalPath(path);
    // A missing entry is ignored when onlyWhenExisting is set. Otherwise it fails with ENOENT.
    if (local.isEmpty() || !ExistsAsEntry(local)) {
        if (onlyWhenExisting)
            return;
        Fail(path, SystemError(ENOENT));
    }
    QFile f(local);
    if (!f.remove())
        Fail(path, f.errorString());
}

void RenameFile(const QString &from, const QString &to, bool replace)
{
    const QString src = LocalPath(from);
    const QString dst = LocalPath(to);
    if (src.isEmpty() || !ExistsAsEntry(src))
        Fail(from, SystemError(ENOENT));
    if (dst.isEmpty())
        Fail(to, SystemError(ENOENT));
    // Without replace, an existing destination is refused with EEXIST, even a dangling link.
    if (!replace && ExistsAsEntry(dst))
        Fail(to, SystemError(EEXIST));
    // rename() replaces the destination atomically.
    if (std::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) == 0)
        return;
    const int err = errno;
    // Only EXDEV, meaning the two paths are on different file systems, falls back to copy and
    // delete. Any other error is reported.
    if (err != EXDEV)
        Fail(from, SystemError(err));
    CopyAcrossFileSystems(src, dst);
}

bool FilesEqual(const QString &a, const QString &b)
{
    const QString la = LocalPath(a);
    const QString lb = LocalPath(b);
    if (la.isEmpty() || lb.isEmpty())
        return false;
    QFile fa(la);
    QFile fb(lb);
    // Files of different sizes, or files that cannot be opened, are unequal.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    for (;;) {
        const QByteArray ba = fa.read(kCompareBlock);
        const QByteArray bb = fb.read(kCompareBlock);
        // The blocks must match one by one. When both reads come back empty together, the files
        // ended together, and they are equal only if neither read failed.
        if (ba != bb)
            return false;
        if (ba.isEmpty())
            return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
    }
}

bool MoveIfChanged(const QString &fresh, const QString &destination)
{
    // The destination must be a plain file with the same bytes. Then the fresh file is deleted and
    // false is returned. Otherwise the fresh file replaces the destination.
    if (IsPlainFile(LocalPath(destination)) && FilesEqual(fresh, destination)) {
        DeleteFile(fresh, false);
        return false;
    }
    RenameFile(fresh, destination, true);
    return true;
}

FileStamp FileStampOf(const QString &path)
{
    FileStamp stamp;
    const QString local = LocalPath(path);
    if (local.isEmpty())
        return stamp;
    std::error_code error;
    // std::filesystem gives the time in nanoseconds. Any error or a non-regular file returns the
    // stamp as default-constructed.
    const std::filesystem::path native(local.toStdU16String());
    if (!std::filesystem::is_regular_file(native, error))
        return stamp;
    const auto size = std::filesystem::file_size(native, error);
    if (error)
        return stamp;
    const auto time = std::filesystem::last_write_time(native, error);
    if (error)
        return stamp;
    stamp.size = qint64(size);
    // The time is counted from the epoch of the file clock, so stamps can only be compared with
    // each other.
    stamp.time = qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    return stamp;
}

void WriteTextFile(const QString &path, const QString &text)
{
    WriteBytesFile(path, ToAnsi(text));
}

void WriteBytesFile(const QString &path, const QByteArray &data)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        Fail(path, SystemError(ENOENT));
    QSaveFile f(local);
    // Where the folder allows no new file but the file itself is writable.
    f.setDirectWriteFallback(true);
    // Unbuffered: a write the disk cuts short fails at once with its reason;
    // a buffered one can lose the failure in commit() and keep a short file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(path, f.errorString());
    // A short write is followed by another, which fails with the reason.
    for (qint64 done = 0; done < data.size();) {
        // Loops until all bytes are written, since one write may take only part of them.
        const qint64 written = f.write(data.constData() + done, data.size() - done);
        if (written <= 0) {
            const QString why = f.errorString();
            // cancelWriting discards the unfinished file so the existing one stays as it was.
            f.cancelWriting();
            Fail(path, why);
        }
        done += written;
    }
    if (!f.commit())
        Fail(path, f.errorString());
}

QString ReadTextFile(const QString &path)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        Fail(path, SystemError(ENOENT));
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        Fail(path, f.errorString());
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        Fail(path, f.errorString());

    // CR, LF and CRLF each end a line, and every line, the last included, gets CRLF. E.g.
    // "a\nb\r\nc" becomes "a\r\nb\r\nc\r\n", "\r\r" gives two empty lines, and empty text stays
    // empty.
    const QString text = FromAnsi(data);
    QString out;
    // Leaves room for about one added CR per 16 characters.
    out.reserve(text.size() + text.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        out += QStringView(text).mid(start, end - start);
        out += QStringLiteral("\r\n");
        if (end < n && text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return out;
}

bool WriteTextFileIfChanged(const QString &path, const QString &text, TextEncoding encoding)
{
    // The comparison uses the encoded bytes, so a file that differs only in encoding is rewritten.
    const QByteArray data = encoding == TextEncoding::Utf8 ? text.toUtf8() : ToAnsi(text);
    const QString local = LocalPath(path);
    if (IsPlainFile(local) && FileHolds(local, data))
        return false;
    WriteBytesFile(path, data);
    return true;
}

bool MakeFolders(const QString &path)
{
    const QString local = LocalPath(path);
    // An empty local path succeeds only when the path itself was empty. A path with no local form
    // fails.
    if (local.isEmpty())
        return path.isEmpty();
    // Each prefix is built in turn and empty parts are skipped. E.g. "/a/b" splits into "", "a",
    // "b" and creates "/a", then "/a/b".
    const QStringList parts = local.split(u'/');
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            prefix += u'/';
        prefix += parts.at(i);
        if (parts.at(i).isEmpty())
            continue;
        if (QFileInfo(prefix).isDir())
            continue;
        // A failed mkdir is accepted when the folder exists anyway, for instance when it was
        // created in the meantime.
        if (!QDir().mkdir(prefix) && !QFileInfo(prefix).isDir())
            return false;
    }
    return true;
}

QList<FileFilter> ExportFileFilter()
{
    return {
        {QStringLiteral("HTML File (*.htm)"), QStringLiteral("*.htm")},
        {QStringLiteral("XML File (*.xml)"), QStringLiteral("*.xml")},
        {QStringLiteral("ASP File (*.asp)"), QStringLiteral("*.asp")},
        {QStringLiteral("PHP File (*.php)"), QStringLiteral("*.php")},
        {QStringLiteral("Cold Fusion File (*.cfm)"), QStringLiteral("*.cfm")},
        {QStringLiteral("Java Server Page File (*.jsp)"), QStringLiteral("*.jsp")},
        {QStringLiteral("Include (*.inc)"), QStringLiteral("*.inc")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
}

} // namespace qob
