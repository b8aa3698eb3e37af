/*
 * Maps a face named by a page to an installed font family and caches each answer per face name
 * behind a mutex. ResolvedFontFamily checks the cache and otherwise runs ResolveFace. ResolveFace
 * tries the face itself, then a substitute with the same metrics, then the standard face of the
 * face's generic family, and finally takes what Qt matches through fontconfig. GenericFontFamily
 * classifies a face by substrings of its lower-case name, and ApplyFace uses both to set a QFont's
 * families and style hint.
 */
#include "generate/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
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

// The installed families, lower case, read once.
const QSet<QString> &InstalledFamilies()
{
    // Built on the first call and never refreshed, so families installed later are not seen; C++
    // makes this static initialisation thread-safe.
    static const QSet<QString> families = [] {
        QSet<QString> out;
        for (const QString &family : QFontDatabase::families())
            out.insert(family.toLower());
        return out;
    }();
    return families;
}

// Fonts drawn with the metrics of a common face, which the browser takes in
// its place.
QStringList MetricCompatible(const QString &lowerFace)
{
    if (lowerFace == QLatin1String("arial") || lowerFace == QLatin1String("helvetica"))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    if (lowerFace == QLatin1String("times new roman") || lowerFace == QLatin1String("times"))
        return {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")};
    if (lowerFace == QLatin1String("courier new") || lowerFace == QLatin1String("courier"))
        return {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")};
    return {};
}

// The face itself or a font with its metrics; empty when neither is here.
QString InstalledFace(const QString &face)
{
    const QString lower = face.trimmed().toLower();
    if (lower.isEmpty())
        return QString();
    // Returns the trimmed face as written, not the lower-case key, so the page's capitalisation is
    // kept.
    if (InstalledFamilies().contains(lower))
        return face.trimmed();
    // Substitutes are tried in list order, so "Liberation Sans" wins over "Arimo" when both are
    // installed.
    for (const QString &compatible : MetricCompatible(lower))
        if (InstalledFamilies().contains(compatible.toLower()))
            return compatible;
    return QString();
}

// What fontconfig draws a name with.
QString FontconfigChoice(const QString &name)
{
    QFont font(name);
    return QFontInfo(font).family();
}

QString ResolveFace(const QString &face)
{
    if (QString installed = InstalledFace(face); !installed.isEmpty())
        return installed;
    const QString generic = GenericFontFamily(face);
    // A monospace face goes straight to fontconfig's "monospace" choice without trying a standard
    // face.
    if (generic == QLatin1String("monospace"))
        return FontconfigChoice(QStringLiteral("monospace"));
    // Every other face falls back to Arial or Times New Roman, again through their substitutes:
    // "Georgia", when not installed, is serif, so Times New Roman, then Liberation Serif or Tinos.
    const QString standard = generic == QLatin1String("serif") ? QStringLiteral("Times New Roman")
                                                                : QStringLiteral("Arial");
    if (QString installed = InstalledFace(standard); !installed.isEmpty())
        return installed;
    return FontconfigChoice(standard);
}

} // namespace

QString ResolvedFontFamily(const QString &face)
{
    static QMutex mutex;
    static QHash<QString, QString> resolved;
    const QMutexLocker lock(&mutex);
    // The key is the untrimmed string as given, so " Arial" and "Arial" are resolved and stored
    // separately; an empty result is cached too.
    if (const auto it = resolved.constFind(face); it != resolved.cend())
        return *it;
    const QString family = ResolveFace(face);
    resolved.insert(face, family);
    return family;
}

void ApplyFace(QFont &font, const QString &face)
{
    const QString generic = GenericFontFamily(face);
    font.setStyleHint(generic == QLatin1String("monospace") ? QFont::Monospace
                      : generic == QLatin1String("serif")   ? QFont::Serif
                                                            : QFont::SansSerif);
    const QString family = ResolvedFontFamily(face);
    // When resolution yields nothing, the face itself is set and Qt chooses.
    font.setFamilies({family.isEmpty() ? face : family});
}

QString GenericFontFamily(const QString &face)
{
    const QString name = face.trimmed().toLower();
    static const QStringList monospace = {QStringLiteral("courier"), QStringLiteral("mono"),
                                          QStringLiteral("consol"), QStringLiteral("fixedsys"),
                                          QStringLiteral("terminal"), QStringLiteral("typewriter"),
                                          QStringLiteral("code")};
    // Monospace words are checked first, so "Roman Mono" is monospace although "roman" is a serif
    // word.
    if (NameHasAny(name, monospace))
        return QStringLiteral("monospace");
    static const QStringList sans = {QStringLiteral("sans")};
    static const QStringList serif = {QStringLiteral("times"), QStringLiteral("serif"), QStringLiteral("roman"),
                                      QStringLiteral("georgia"), QStringLiteral("garamond"),
                                      QStringLiteral("palatino"), QStringLiteral("bookman"),
                                      QStringLiteral("book antiqua"), QStringLiteral("schoolbook"),
                                      QStringLiteral("cambria"), QStringLiteral("constantia"),
                                      QStringLiteral("baskerville"), QStringLiteral("didot")};
    // Any "sans" overrides the serif words: "Sans Serif" is sans-serif. Names matching nothing
    // default to sans-serif.
    if (!NameHasAny(name, sans) && NameHasAny(name, serif))
        return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}

} // namespace qob
