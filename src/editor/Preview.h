#pragma once
// The preview: the page exported into the temporary folder's "preview"
// folder as "preview.htm" (a static main page, no additional-files folder,
// no include file, no external style sheet or script, not sorted) in the
// page's format and language, or the options' defaults for a page that has
// none (WithFormatDefaults), and opened in the user's default browser, or in
// the alternative browser of the settings (started with the file as its one
// argument, never through a shell).
#include <QString>

class QWidget;

namespace qob {

class AppContext;
class clsPage;

// The preview file of a temporary folder: <folder>/preview/preview.htm.
QString PreviewFileName(const AppContext &context);

// Opens a local file in the user's default browser. When no browser can be
// started the error box says so, and the result is false.
bool OpenInBrowser(AppContext &context, const QString &file);

// Exports and opens the page. Errors go to the context's error box. Returns
// true when the page was exported and handed to a browser.
bool RunPreview(AppContext &context, clsPage &page, QWidget *owner);

} // namespace qob
