#include "editor/ProgramStart.h"

#include "editor/SingleInstance.h"
#include "editor/frmContainer.h"
#include "editor/frmSplash.h"
#include "services/Settings.h"
#include "services/TempFolder.h"
#include "services/ui/AppContext.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace qob {
namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// Pop-up menus close and every dialog and message box closes as cancelled.
// Their event loops end once the handler that runs now returns.
void CancelOpenWindows()
{
    for (int guard = 0; guard < 32; ++guard) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    QList<QPointer<QDialog>> dialogs;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialogs << dialog;
    for (const QPointer<QDialog> &dialog : std::as_const(dialogs))
        if (dialog && dialog->isVisible())
            dialog->reject();
}

// SIGTERM (a log-out), SIGINT and SIGHUP end the session without a question.
// The signal may come while a dialog or a question runs its own event loop
// inside a command that still uses the page and its window: nothing is
// closed or deleted here. Every event loop is told to end (a dialog opened
// from now on returns at once) and the open dialogs are cancelled; once the
// commands under them have returned and the program's loop has ended, the
// frame leaves recovery copies of the changed pages and ends
// (EndWithoutQuestions).
void EndOnTermination(frmContainer &frame)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &frame);
    QObject::connect(notifier, &QSocketNotifier::activated, &frame, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        // Not quit(): that closes the windows first, and closing asks.
        QCoreApplication::exit(0);
        CancelOpenWindows();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int RunProgram(QApplication &app, const QString &commandLine, const ProgramHooks &hooks)
{
    auto temp = std::make_unique<TempFolder>();
    std::unique_ptr<InstanceLock> lock;
    if (temp->CreateTempFolder()) {
        lock = std::make_unique<InstanceLock>(*temp);
        if (!lock->TryLock()) {
            HandOverToRunningInstance(*temp, commandLine);
            return 0;
        }
    }
    // Without a temporary folder the frame's start reports it and ends.

    AppContext context(std::make_unique<SettingsStore>(), std::move(temp));
    frmSplash splash;
    splash.ShowNow();
    frmContainer frame(context);
    if (hooks.beforeLoad)
        hooks.beforeLoad(frame);
    const bool run = frame.Load(commandLine);
    splash.close();
    if (!run)
        return 1;
    if (context.settings.bMax)
        frame.showMaximized();
    else
        frame.show();
    EndOnTermination(frame);
    if (hooks.afterShow)
        hooks.afterShow(frame);
    const int code = app.exec();
    // After "Exit" the frame has closed already; after a signal it ends here.
    frame.EndWithoutQuestions();
    return code;
}

} // namespace qob
