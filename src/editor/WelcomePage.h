#pragma once
// The pages shipped beside the program, made with its own model and
// project writer. The welcome page "welcomee.qob" that the first start of a version opens:
// a page made with the program's own model and saved with its project
// writer. The shipped file is written by WriteWelcomePage; a test checks
// that it still matches what BuildWelcomePage makes.
#include <QString>

namespace qob {

class clsPage;

// Fills an empty page with the welcome content.
void BuildWelcomePage(clsPage &page);

// Builds the page and saves it at `path`; "" on success, else the error text.
QString WriteWelcomePage(const QString &path);

// The page of the samples folder ("samples/lighthouse.qob"): a small product
// page with a heading, text, a text input and buttons.
void BuildSamplePage(clsPage &page);
QString WriteSamplePage(const QString &path);

} // namespace qob
