#pragma once
// Names that become files or lines of a generated page: the export and
// included file names, the additional files folder as the page names it, the
// names of included pages and pictures. Such a name lands inside quoted
// attribute values, script strings and server include directives, so it may
// not hold quotes (" or '), "<", ">", control characters or line breaks.
#include <QString>

namespace qob {

// True when the name holds none of the characters above.
bool IsSafeExportName(const QString &name);

// Throws QobError (message 0312, naming the name) when IsSafeExportName is false.
void CheckExportName(const QString &name);

// The name as a message shows it: control characters and line breaks as "?",
// so that a name read from a file can neither break the line nor drive a
// terminal.
QString PrintableName(const QString &name);

// A file name written into a folder: a safe name that is not empty, "." or
// "..". Throws QobError (message 0312) otherwise.
void CheckExportFileName(const QString &fileName);

} // namespace qob
