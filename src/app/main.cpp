// qobeditor: the desktop program.
//
// The whole command line, trimmed, is one project file to open. A start
// while another instance of this user runs hands that file over to it and
// ends without showing anything.
#include "editor/AppContext.h"
#include "editor/SingleInstance.h"
#include "editor/frmContainer.h"
#include "editor/frmSplash.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP close the frame as "Exit" does, so the settings
// are written and the temporary files deleted.
void CloseOnTermination(qob::frmContainer &frame)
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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' ')).trimmed();

    auto temp = std::make_unique<qob::TempFolder>();
    std::unique_ptr<qob::InstanceLock> lock;
    if (temp->CreateTempFolder()) {
        lock = std::make_unique<qob::InstanceLock>(*temp);
        if (!lock->TryLock()) {
            qob::HandOverToRunningInstance(*temp, commandLine);
            return 0;
        }
    }
    // Without a temporary folder the frame's start reports it and ends.

    qob::AppContext context(std::make_unique<qob::SettingsStore>(), std::move(temp));
    qob::frmSplash splash;
    splash.ShowNow();
    qob::frmContainer frame(context);
    const bool run = frame.Load(commandLine);
    splash.close();
    if (!run)
        return 1;
    if (context.settings.bMax)
        frame.showMaximized();
    else
        frame.show();
    CloseOnTermination(frame);
    return app.exec();
}
