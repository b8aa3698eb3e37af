#pragma once
// qob export IN.qob OUT [options]: exports the page of a project file.
#include <QString>

namespace qob {

// Runs the "export" command; argv[1] is "export". Call it before any Qt
// application object exists: it makes its own (a GUI application on the
// off-screen platform unless another is chosen, so that labels are measured
// with the editor's fonts). Returns the exit code: 0 exported, 1 failed (the
// error text on stderr), 2 bad arguments (usage on stderr).
int RunExportCommand(int argc, char **argv);

// The command's usage and options ("qob export --help").
QString ExportUsageText();

} // namespace qob
