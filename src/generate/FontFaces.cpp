#include "generate/FontFaces.h"

#include <QStringList>

namespace qob {

namespace {

bool NameHasAny(const QString &name, const QStringList &words)
{
    for (const QString &word : words)
        if (name.contains(word))
            return true;
    return false;
}

} // namespace

QString GenericFontFamily(const QString &face)
{
    const QString name = face.trimmed().toLower();
    static const QStringList monospace = {QStringLiteral("courier"), QStringLiteral("mono"),
                                          QStringLiteral("consol"), QStringLiteral("fixedsys"),
                                          QStringLiteral("terminal"), QStringLiteral("typewriter"),
                                          QStringLiteral("code")};
    if (NameHasAny(name, monospace))
        return QStringLiteral("monospace");
    static const QStringList sans = {QStringLiteral("sans")};
    static const QStringList serif = {QStringLiteral("times"), QStringLiteral("serif"), QStringLiteral("roman"),
                                      QStringLiteral("georgia"), QStringLiteral("garamond"),
                                      QStringLiteral("palatino"), QStringLiteral("bookman"),
                                      QStringLiteral("book antiqua"), QStringLiteral("schoolbook"),
                                      QStringLiteral("cambria"), QStringLiteral("constantia"),
                                      QStringLiteral("baskerville"), QStringLiteral("didot")};
    if (!NameHasAny(name, sans) && NameHasAny(name, serif))
        return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}

} // namespace qob
