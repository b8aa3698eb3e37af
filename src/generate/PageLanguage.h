#pragma once
// The language of a modern page, as its <html lang> names it.
#include <QString>

namespace qob {

// Whether the text is a language tag as pages use them: letters, digits and
// "-" in parts of 1 to 8, the first part 2 to 3 letters ("en", "pt-BR",
// "zh-Hant-TW").
bool IsLanguageTag(const QString &text);

// The user's locale as a language tag; "en" where the locale names none
// (the "C" locale).
QString DefaultPageLanguage();

// `language` when it is a language tag, else DefaultPageLanguage().
QString PageLanguageOr(const QString &language);

} // namespace qob
