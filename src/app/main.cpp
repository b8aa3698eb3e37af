// qobeditor: the desktop program.
//
// The whole command line, trimmed, is one project file to open. A start
// while another instance of this user runs hands that file over to it and
// ends without showing anything. "--version" and "--help" alone print
// their text and end without a window (a file of that name is opened as
// "./--version").
#include "editor/ProgramStart.h"
#include "generate/ProgramVersion.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

int Print(const QString &text)
{
    QTextStream(stdout) << text;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return Print(QStringLiteral("QOB Editor ") + qob::ProgramVersionText() + QLatin1Char('\n'));
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return Print(QStringLiteral("usage: qobeditor [FILE.qob]\n"
                                    "       qobeditor --version | --help\n"
                                    "Starts the editor of web pages, with FILE.qob open; a start while the editor\n"
                                    "runs hands FILE.qob over to it.\n"));
    QApplication app(argc, argv);
    // The desktop matches the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.qobeditor"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return qob::RunProgram(app, app.arguments().mid(1).join(QLatin1Char(' ')).trimmed());
}
