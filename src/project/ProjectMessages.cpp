/*
 * Builds the user-facing messages of the project reader and writer. Each numbered message hands
 * its code and English text, with up to two arguments, to the language service. The object-type
 * and not-a-file texts are built in English directly.
 */
#include "project/ProjectMessages.h"

#include "services/Language.h"

#include <QFileInfo>

namespace qob {
namespace {

// Every numbered message goes through here, so an id always travels with its English text to
// TranslateMessageWith. p1 and p2 default to empty strings.
QString Message(const char *id, const char *english, const QString &p1 = QString(), const QString &p2 = QString())
{
    return TranslateMessageWith(QString::fromLatin1(id), QString::fromLatin1(english), p1, p2);
}

} // namespace

QString MsgAlreadyOpen(const QString &path) { return Message("0005", "The file '%1' is already open.", path); }
QString MsgNotValidOrUnknownVersion(const QString &path)
{
    return Message("0006", "The file '%1' is not valid or version is unknown.", path);
}
QString MsgErrorLoadingObject(const QString &id, const QString &why)
{
    return Message("0011", "Error loading object '%1'.[CR]%2.", id, why.endsWith(u'.') ? why.chopped(1) : why);
}
QString MsgFileNotFound(const QString &path) { return Message("0013", "File '%1' not found.", path); }
QString MsgNotQobFile(const QString &path)
{
    return Message("0015", "The file '%1' is not a valid QOB Editor file.", path);
}
QString MsgVersionUnknown(const QString &path) { return Message("0016", "Version of file '%1' unknown!", path); }
QString MsgLoading(const QString &fileName) { return Message("0017", "Loading %1 ...", fileName); }
QString MsgSaved(const QString &fileName) { return Message("0018", "File %1 Saved...", fileName); }
QString MsgErrorSavingImage(const QString &path) { return Message("0019", "Error saving image '%1'.", path); }
QString MsgErrorCreatingTemp(const QString &id)
{
    return Message("0020", "Error creating temporaly file relative to '%1'.", id);
}
QString MsgObjectTypeUnknown() { return QStringLiteral("Object type unknown!"); }
// The wording is chosen when the message is built, by looking at the path again, so a folder that
// has since gone away gets the second wording.
QString MsgNotAFile(const QString &path)
{
    return QFileInfo(path).isDir() ? QStringLiteral("'%1' is a folder, not a file.").arg(path)
                                   : QStringLiteral("'%1' is not a regular file.").arg(path);
}

} // namespace qob
