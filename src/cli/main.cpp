// qob: the command-line tool.
//   qob dump FILE.qob                 the page of a project file as JSON
//   qob save IN.qob OUT.qob           IN written again in the current version
//   qob effects IN OUT EFFECTS ...    a picture with an effects list
//   qob export IN.qob OUT [options]   the page exported as HTML or XML
#include "cli/cmd_effects.h"
#include "cli/cmd_export.h"
#include "cli/cmd_project.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int Usage()
{
    QTextStream(stderr) << "usage: qob dump FILE.qob\n"
                           "       qob save IN.qob OUT.qob\n"
                           "       qob effects IN OUT EFFECTS [options]\n"
                           "       qob export IN.qob OUT [options]\n";
    return 2;
}

// Scripts read the tool's standard error: it carries the tool's own
// messages only. Qt's notices (a missing XDG_RUNTIME_DIR when run as root,
// font substitutions) are dropped; its critical and fatal messages, which
// mean a failure, are still shown.
QtMessageHandler qtDefaultHandler = nullptr;

void QtMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtDefaultHandler)
        qtDefaultHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    qtDefaultHandler = qInstallMessageHandler(QtMessages);
    // The export makes an application object of its own.
    if (argc > 1 && qstrcmp(argv[1], "export") == 0)
        return qob::RunExportCommand(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("dump") && args.size() == 2)
        return qob::RunDumpCommand(args[1]);
    if (command == QLatin1String("save") && args.size() == 3)
        return qob::RunSaveCommand(args[1], args[2]);
    if (command == QLatin1String("effects"))
        return qob::RunEffectsCommand(args.mid(1));
    return Usage();
}
