#include "editor/ProgramStart.h"

#include "editor/AppContext.h"
#include "editor/SingleInstance.h"
#include "editor/frmContainer.h"
#include "editor/frmSplash.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QApplication>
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

// SIGTERM, SIGINT and SIGHUP close the frame as "Exit" does, so the settings
// are written and the temporary files deleted.
void CloseOnTermination(frmContainer &frame)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &frame);
    QObject::connect(notifier, &QSocketNotifier::activated, &frame, [&frame] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        frame.close();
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
    CloseOnTermination(frame);
    if (hooks.afterShow)
        hooks.afterShow(frame);
    return app.exec();
}

} // namespace qob
