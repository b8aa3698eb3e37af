/*
 * Checks for and writes the ".qob" file association in the user's XDG data folder.
 * HasFileAssociation scans the compiled globs2 file and the package sources of the user's and the
 * system's data folders for a matching pattern. RegisterFileAssociation builds an id from the type
 * name, writes the MIME package and the desktop entry only where their text differs, and can start
 * the cache tools. EnsureProjectFileAssociation calls HasFileAssociation first, then
 * RegisterProjectFileType, which skips installed programs.
 */
#include "services/ui/FileAssociation.h"

#include "services/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace qob {
namespace {

const QString kProjectTypeName = QStringLiteral("QOB Editor");
const QString kProjectExtension = QStringLiteral(".qob");
constexpr qint64 kMaxReadBytes = 8 * 1024 * 1024;

QString DottedExtension(const QString &extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
}

bool HasControlCharacters(const QString &text)
{
    // Any C0 control character or DEL counts; a newline in a value would otherwise start a new
    // line in the written desktop entry.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

QByteArray ReadSmallFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened or is over 8 MiB yields an empty array, and every caller treats
    // that as holding no pattern.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxReadBytes)
        return {};
    return f.read(kMaxReadBytes);
}

bool PatternMatches(const QString &pattern, const QString &dotted)
{
    // Example: pattern " *.QOB " matches dotted ".qob", because the pattern is trimmed and
    // compared case-insensitively with "*.qob"; "*.qob.bak" does not match.
    return pattern.trimmed().compare(QLatin1Char('*') + dotted, Qt::CaseInsensitive) == 0;
}

// A compiled "globs2" file: "weight:type:pattern[:flags]" lines.
bool GlobsFileHas(const QString &path, const QString &dotted)
{
    const QList<QByteArray> lines = ReadSmallFile(path).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith('#'))
            continue;
        // In "50:application/x-qob-editor:*.qob" the third field is the pattern; lines with fewer
        // than three fields, including the empty last line, are skipped.
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() >= 3 && PatternMatches(QString::fromUtf8(fields.at(2)), dotted))
            return true;
    }
    return false;
}

// A source package: <glob pattern="..."/> inside a <mime-type>.
bool PackageHas(const QString &path, const QString &dotted)
{
    QXmlStreamReader xml(ReadSmallFile(path));
    // Any glob element anywhere in the document counts; a parse error ends the loop, since atEnd
    // is then true.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("glob")
            && PatternMatches(xml.attributes().value(QLatin1String("pattern")).toString(), dotted))
            return true;
    }
    return false;
}

bool MimeFolderHas(const QString &dataDir, const QString &dotted)
{
    if (dataDir.isEmpty())
        return false;
    const QString mime = dataDir + QStringLiteral("/mime");
    // The compiled globs2 file is checked first, and the package sources are read only when it has
    // no match, which also finds packages not yet compiled.
    if (GlobsFileHas(mime + QStringLiteral("/globs2"), dotted))
        return true;
    const QDir packages(mime + QStringLiteral("/packages"));
    for (const QString &name : packages.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (PackageHas(packages.filePath(name), dotted))
            return true;
    }
    return false;
}

// Writes UTF-8 text unless the file already holds exactly that.
AssociationResult WriteIfChanged(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(path);
    // The size check avoids reading a file that cannot match; when the existing file cannot be
    // opened, the new text is written anyway.
    if (existing.exists() && existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size()
        && existing.readAll() == bytes)
        return AssociationResult::Unchanged;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return AssociationResult::Failed;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return AssociationResult::Failed;
    return AssociationResult::Written;
}

void StartTool(const QString &tool, const QString &folder)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (!exe.isEmpty())
        QProcess::startDetached(exe, {folder});
}

QString XmlEscaped(const QString &text)
{
    // Escapes <, >, & and double quotes, so a quote in a value cannot end the type or pattern
    // attribute early.
    return text.toHtmlEscaped();
}

} // namespace

XdgFolders CurrentXdgFolders()
{
    XdgFolders f;
    f.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (f.dataHome.isEmpty() || !QDir::isAbsolutePath(f.dataHome))
        f.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    for (const QString &d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d))
            f.dataDirs << d;
    }
    // The defaults apply when the variable is unset or when every entry in it was relative.
    if (f.dataDirs.isEmpty())
        f.dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return f;
}

QString AssociationId(const QString &typeName)
{
    QString id;
    bool dash = false;
    // Example: "QOB Editor" lower-cases to "qob editor"; the space sets dash, and the next letter
    // adds one "-", giving "qob-editor". A leading or trailing run adds nothing, because a dash is
    // written only between kept characters, so " C++ " gives "c".
    for (const QChar c : typeName.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            if (dash && !id.isEmpty())
                id += QLatin1Char('-');
            id += c;
            dash = false;
        } else {
            dash = true;
        }
    }
    // A name with no letters or digits falls back to this fixed id.
    return id.isEmpty() ? QStringLiteral("file-type") : id;
}

QString AssociationMimeType(const QString &typeName)
{
    return QStringLiteral("application/x-") + AssociationId(typeName);
}

bool HasFileAssociation(const QString &extension, const XdgFolders &folders)
{
    const QString dotted = DottedExtension(extension);
    // The user's folder is checked before the system ones; the first match wins, whatever type it
    // names.
    if (MimeFolderHas(folders.dataHome, dotted))
        return true;
    for (const QString &dir : folders.dataDirs) {
        if (MimeFolderHas(dir, dotted))
            return true;
    }
    return false;
}

QString DesktopExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString arg;
    if (quote) {
        arg += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                arg += QLatin1Char('\\');
            arg += c;
        }
        arg += QLatin1Char('"');
    } else {
        arg = argument;
    }
    // Field codes start with "%"; a literal one is written twice.
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The key's value is a string: its own escaping of "\" comes on top.
    arg.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Example: a\b is quoted and becomes "a\\b", then its backslashes are doubled again to
    // "a\\\\b"; 50% needs no quotes and becomes 50%%.
    return arg;
}

QString MimePackageText(const QString &typeName, const QString &extension)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"*%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(XmlEscaped(AssociationMimeType(typeName)), XmlEscaped(typeName),
             XmlEscaped(DottedExtension(extension)));
}

QString DesktopEntryText(const QString &programPath, const QString &typeName)
{
    // %f after the program is the field code for the opened file; MimeType is a list, hence the
    // closing ";".
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "Categories=Development;WebDevelopment;\n")
        .arg(typeName, DesktopExecArgument(programPath), AssociationMimeType(typeName));
}

AssociationResult RegisterFileAssociation(const QString &programPath, const QString &typeName,
                                          const QString &extension, const XdgFolders &folders, bool refreshCaches)
{
    // Control characters in the path, the type name or the extension, or an empty data folder,
    // fail before anything is written.
    if (programPath.isEmpty() || HasControlCharacters(programPath) || HasControlCharacters(typeName)
        || HasControlCharacters(extension) || folders.dataHome.isEmpty())
        return AssociationResult::Failed;
    const QString id = AssociationId(typeName);
    const QString mimeFolder = folders.dataHome + QStringLiteral("/mime");
    const QString appsFolder = folders.dataHome + QStringLiteral("/applications");
    // Both files are tried even when the first one fails, so the two results can differ.
    const AssociationResult mime = WriteIfChanged(mimeFolder + QStringLiteral("/packages/") + id + QStringLiteral(".xml"),
                                                  MimePackageText(typeName, extension));
    const AssociationResult desktop = WriteIfChanged(appsFolder + QLatin1Char('/') + id + QStringLiteral(".desktop"),
                                                     DesktopEntryText(programPath, typeName));
    // Each cache tool runs only for its own folder, and only when that folder's file was
    // rewritten.
    if (refreshCaches) {
        if (mime == AssociationResult::Written)
            StartTool(QStringLiteral("update-mime-database"), mimeFolder);
        if (desktop == AssociationResult::Written)
            StartTool(QStringLiteral("update-desktop-database"), appsFolder);
    }
    // Failed outranks Written, which outranks Unchanged.
    if (mime == AssociationResult::Failed || desktop == AssociationResult::Failed)
        return AssociationResult::Failed;
    if (mime == AssociationResult::Written || desktop == AssociationResult::Written)
        return AssociationResult::Written;
    return AssociationResult::Unchanged;
}

AssociationResult RegisterProjectFileType(const XdgFolders &folders, const QString &programPath, bool refreshCaches)
{
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    // An installation brings its own desktop entry, type and icons.
    if (InstalledWithDesktopEntry(program))
        return AssociationResult::Unchanged;
    return RegisterFileAssociation(program, kProjectTypeName, kProjectExtension, folders, refreshCaches);
}

AssociationResult EnsureProjectFileAssociation(const XdgFolders &folders, const QString &programPath,
                                               bool refreshCaches)
{
    // Any type for ".qob", even one that belongs to another program, means nothing is written.
    if (HasFileAssociation(kProjectExtension, folders))
        return AssociationResult::Unchanged;
    return RegisterProjectFileType(folders, programPath, refreshCaches);
}

} // namespace qob
