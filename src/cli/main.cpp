// qob: the command-line tool.
//   qob dump FILE.qob                 the page of a project file as JSON
//   qob save IN.qob OUT.qob           IN written again in the current version
//   qob effects IN OUT EFFECTS ...    a picture with an effects list
//   qob export IN.qob OUT [options]   the page exported as HTML or XML
//   qob check FILE.qob                the findings of the check before publishing
//   qob --version, qob --help, qob COMMAND --help
// Exit codes: 0 done, 1 failed (the reason on stderr), 2 bad command line
// (the usage on stderr).
#include "cli/cmd_effects.h"
#include "cli/cmd_export.h"
#include "cli/cmd_project.h"
#include "generate/ProgramVersion.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char kUsage[] = "usage: qob dump FILE.qob\n"
                      "       qob save IN.qob OUT.qob\n"
                      "       qob effects IN OUT EFFECTS [options]\n"
                      "       qob export IN.qob OUT [options]\n"
                      "       qob check FILE.qob\n"
                      "       qob COMMAND --help | qob --help | qob --version\n";

int Usage()
{
    QTextStream(stderr) << kUsage;
    return 2;
}

int UnknownCommand(const char *command)
{
    QTextStream(stderr) << "qob: unknown command '" << QString::fromLocal8Bit(command) << "'\n";
    return Usage();
}

// Help goes to standard output and is no error.
int Print(const QString &text)
{
    QTextStream(stdout) << text;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool IsHelp(const char *argument)
{
    return qstrcmp(argument, "--help") == 0 || qstrcmp(argument, "-h") == 0;
}

// The usage of one command, or "" when there is no such command.
QString CommandUsage(const char *command)
{
    if (qstrcmp(command, "dump") == 0)
        return QStringLiteral("usage: qob dump FILE.qob\n"
                              "Prints the page of the project file as one JSON object.\n");
    if (qstrcmp(command, "save") == 0)
        return QStringLiteral("usage: qob save IN.qob OUT.qob\n"
                              "Reads IN as the editor opens it and writes it to OUT in the current version.\n");
    if (qstrcmp(command, "check") == 0)
        return QStringLiteral("usage: qob check FILE.qob\n"
                              "Checks the page before publishing: pictures without alternative text, events acting\n"
                              "on objects that are not there, pictures stored far larger than shown, objects off\n"
                              "the page's left or top edge, names that export refuses, inputs and buttons over\n"
                              "each other, text in the colour of its background. Prints one finding a line;\n"
                              "exits 0 without findings, 1 with findings or when the file cannot be read.\n");
    if (qstrcmp(command, "effects") == 0)
        return qob::EffectsUsageText();
    if (qstrcmp(command, "export") == 0)
        return qob::ExportUsageText();
    return QString();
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
    if (argc < 2)
        return Usage();
    const char *command = argv[1];
    if (qstrcmp(command, "--version") == 0)
        return Print(QStringLiteral("qob (QOB Editor) ") + qob::ProgramVersionText() + QLatin1Char('\n'));
    if (IsHelp(command) || qstrcmp(command, "help") == 0) {
        if (qstrcmp(command, "help") == 0 && argc > 2) {
            const QString usage = CommandUsage(argv[2]);
            return usage.isEmpty() ? UnknownCommand(argv[2]) : Print(usage);
        }
        return Print(QString::fromLatin1(kUsage));
    }
    const QString usage = CommandUsage(command);
    if (usage.isEmpty())
        return UnknownCommand(command);
    for (int i = 2; i < argc; ++i) {
        if (IsHelp(argv[i]))
            return Print(usage);
    }
    // The export makes an application object of its own.
    if (qstrcmp(command, "export") == 0)
        return qob::RunExportCommand(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (qstrcmp(command, "dump") == 0 && args.size() == 2)
        return qob::RunDumpCommand(args[1]);
    if (qstrcmp(command, "save") == 0 && args.size() == 3)
        return qob::RunSaveCommand(args[1], args[2]);
    if (qstrcmp(command, "check") == 0 && args.size() == 2)
        return qob::RunCheckCommand(args[1]);
    if (qstrcmp(command, "effects") == 0)
        return qob::RunEffectsCommand(args.mid(1));
    QTextStream(stderr) << usage;
    return 2;
}
