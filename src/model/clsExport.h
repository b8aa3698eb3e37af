#pragma once
// Export settings of a page (clsPage::oExport). Page copies share one
// clsExport, so it is held through std::shared_ptr.
#include <QString>
#include <QtGlobal>

namespace qob {

class clsExport {
public:
    // Path of the main exported file.
    QString sExportedFile;
    // Folder for pictures and the other files; empty: next to the page.
    QString sExportedOtherFilesDir;
    // Path written when the page is exported as an included page.
    QString sExportedIncludeFile;
    // "Create external stylesheet file".
    bool bCSSFile = true;
    // Dynamically loaded (server-side) page instead of a "Static Page".
    bool bDyn = false;
    // "Regenerate all imported qob files".
    bool bDynAllDep = true;
    // "This is the main page" (false: "This is an included page").
    bool bDynMainPage = true;
    // Server-side page type: index in the export dialog's list.
    qint32 iPageType = 0;
    // "Sort objects (this may change a little the resulting page)".
    bool bSorting = true;
    // "Create external qob.js file".
    bool bJSFile = true;

    // Kept for the session only: the project file has no place for these,
    // and files saved by this version must still open in earlier ones.
    // The page format: kFormatClassic (HTML 4 layers) or kFormatModern
    // (HTML5); kFormatUnset until the user chooses, which exports as the
    // caller's default.
    static constexpr qint32 kFormatUnset = -1;
    static constexpr qint32 kFormatClassic = 0;
    static constexpr qint32 kFormatModern = 1;
    qint32 iPageFormat = kFormatUnset;
    // The language of a modern page (a BCP 47 tag such as "en" or "pt-BR");
    // empty: the user's locale.
    QString sLanguage;

    bool operator==(const clsExport &) const = default;
};

} // namespace qob
