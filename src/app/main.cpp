// qobeditor: the desktop program.
//
// The whole command line, trimmed, is one project file to open. A start
// while another instance of this user runs hands that file over to it and
// ends without showing anything.
#include "editor/ProgramStart.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return qob::RunProgram(app, app.arguments().mid(1).join(QLatin1Char(' ')).trimmed());
}
