#pragma once
// The page format and the page language as the options dialog and the
// export dialog offer them: the format list, and the check of a typed
// language.
#include <QString>
#include <QStringList>

namespace qob {

// The format list in index order, which is clsExport's kFormatClassic and
// kFormatModern: "Classic (HTML 4)" (message 0314), "Modern (HTML5)" (0315).
QStringList PageFormatNames();

// What a typed page language is refused for: "" when, once trimmed, it is
// empty (the user's locale) or a language tag; otherwise message 0316 naming
// it.
QString PageLanguageError(const QString &typed);

// What an empty page language box shows in grey: the tag of the user's locale.
QString PageLanguagePlaceholder();

} // namespace qob
