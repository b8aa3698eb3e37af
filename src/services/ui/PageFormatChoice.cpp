/*
 * Supplies the translated format names and checks a typed page language for the options and export
 * dialogs.
 */
#include "services/ui/PageFormatChoice.h"

#include "generate/PageLanguage.h"
#include "services/Language.h"

namespace qob {

QStringList PageFormatNames()
{
    // The list's order is the format index, so the entries must stay in this order.
    return {TranslateMessage(QStringLiteral("0314"), QStringLiteral("Classic (HTML 4)")),
            TranslateMessage(QStringLiteral("0315"), QStringLiteral("Modern (HTML5)"))};
}

QString PageLanguageError(const QString &typed)
{
    const QString language = typed.trimmed();
    // Blank input is accepted because it stands for the system's language.
    if (language.isEmpty() || IsLanguageTag(language))
        return QString();
    // The message shows the trimmed text and the same default tag that the placeholder shows.
    return TranslateMessageWith(QStringLiteral("0316"),
                                QStringLiteral("'%1' is not a language tag.[CR]Type a tag such as en, fr or pt-BR, "
                                               "or leave the page language empty for the language of your "
                                               "system (%2)."),
                                language, DefaultPageLanguage());
}

QString PageLanguagePlaceholder()
{
    return DefaultPageLanguage();
}

} // namespace qob
