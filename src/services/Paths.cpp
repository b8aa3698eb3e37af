/*
 * Splits paths and relates them to each other after PortablePath has turned every backslash into a
 * slash. FolderOf keeps the slash of a root folder. RelativePath walks both folders character by
 * character to the last separator they share, climbs out of the rest of the base folder with "../"
 * and then appends the rest of the target.
 */
#include "services/Paths.h"

#include <QStringList>

namespace qob {
namespace {

constexpr QChar kSep = u'/';

// Only the two root forms FolderOf can leave: "/" and a drive root such as "C:/".
bool IsRoot(const QString &folder)
{
    return folder == QStringLiteral("/") || (folder.size() == 3 && IsDrivePath(folder));
}

QString TrimSeparators(QString s)
{
    while (s.startsWith(kSep))
        s.remove(0, 1);
    while (s.endsWith(kSep))
        s.chop(1);
    return s;
}

} // namespace

QString PortablePath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', kSep);
    return p;
}

bool IsDrivePath(const QString &path)
{
    if (path.size() < 2 || path.at(1) != u':')
        return false;
    const QChar d = path.at(0);
    const bool letter = (d >= u'A' && d <= u'Z') || (d >= u'a' && d <= u'z');
    // "C:" and "c:\x" are drive paths; "C:x" and "1:/" are not.
    return letter && (path.size() == 2 || path.at(2) == kSep || path.at(2) == u'\\');
}

QString FileNameOf(const QString &path)
{
    const QString p = PortablePath(path);
    return p.mid(p.lastIndexOf(kSep) + 1);
}

QString BaseNameOf(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExtensionOf(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FolderOf(const QString &path, bool withSlash)
{
    const QString p = PortablePath(path);
    const qsizetype last = p.lastIndexOf(kSep);
    if (last < 0)
        return QString();
    QString folder = p.left(last + 1);
    // "/a.txt" keeps "/" and "C:/a.txt" keeps "C:/"; "/web/a.htm" gives "/web".
    if (!withSlash && !IsRoot(folder))
        folder.chop(1);
    return folder;
}

QString RelativePath(const QString &targetFolder, const QString &baseFile)
{
    if (targetFolder.isEmpty() || baseFile.isEmpty())
        return QString();
    QString t = PortablePath(targetFolder);
    if (!t.endsWith(kSep))
        t += kSep;
    // Example: target "/site/img", base "/site/pages/index.htm": the shared end is the "/" after
    // "site", the base has "pages" left and the result is "../img".
    const QString b = FolderOf(baseFile, true);

    const bool ignoreCase = IsDrivePath(t);
    auto same = [ignoreCase](QChar x, QChar y) {
        return ignoreCase ? x.toCaseFolded() == y.toCaseFolded() : x == y;
    };
    // Position of the last separator both paths hold while they still agree:
    // the end of the deepest folder they share.
    qsizetype common = -1;
    for (qsizetype i = 0; i < b.size() && i < t.size() && same(t.at(i), b.at(i)); ++i)
        if (b.at(i) == kSep)
            common = i;
    // No separator in common, as with the relative target "img" under the base "/site/a.htm",
    // which gives "img/".
    if (common < 0)
        return t;

    const QString restTarget = TrimSeparators(t.mid(common + 1));
    const QString restBase = TrimSeparators(b.mid(common + 1));
    const qsizetype up = restBase.split(kSep, Qt::SkipEmptyParts).size();
    return QStringLiteral("../").repeated(up) + restTarget;
}

QString RelativeURL(const QString &targetFolder, const QString &baseFile)
{
    QString url = RelativePath(targetFolder, baseFile);
    if (IsDrivePath(url)) {
        url[1] = u'|';
        url.prepend(QStringLiteral("file://"));
    } else if (url.startsWith(kSep)) {
        url.prepend(QStringLiteral("file://"));
    }
    return url;
}

} // namespace qob
