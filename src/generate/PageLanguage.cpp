/*
 * Picks the page language: the given text when it matches the tag pattern, else the system
 * locale's BCP 47 name, else "en".
 */
#include "generate/PageLanguage.h"

#include <QLocale>
#include <QRegularExpression>

namespace qob {

bool IsLanguageTag(const QString &text)
{
    // "en_US" fails for its underscore, and "english" fails because a first part has at most 3
    // letters.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
    return tag.match(text).hasMatch();
}

QString DefaultPageLanguage()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString tag = system.bcp47Name();
    return IsLanguageTag(tag) ? tag : QStringLiteral("en");
}

QString PageLanguageOr(const QString &language)
{
    return IsLanguageTag(language) ? language : DefaultPageLanguage();
}

} // namespace qob
