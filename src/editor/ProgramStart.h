#pragma once
// The run of the desktop program: the single-instance test (a later start
// hands its file over and ends), the context, the splash, the frame's start
// sequence, showing the frame, the event loop, and the end of the session on
// SIGTERM, SIGINT and SIGHUP: open dialogs are cancelled, nothing is asked,
// the changed pages stay as recovery copies for the next start, and the
// settings and temporary files are dealt with as at "Exit".
#include <QString>

#include <functional>

class QApplication;

namespace qob {

class frmContainer;

struct ProgramHooks {
    // Called with the frame before its start sequence.
    std::function<void(frmContainer &)> beforeLoad;
    // Called once the frame is shown, before the event loop runs.
    std::function<void(frmContainer &)> afterShow;
};

// Runs the program with `commandLine` (one project file to open, or "");
// returns its exit code. Test drivers pass hooks; the program passes none.
int RunProgram(QApplication &app, const QString &commandLine, const ProgramHooks &hooks = {});

} // namespace qob
