// qob: the command-line tool.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "usage: qob dump FILE.qob | save IN.qob OUT.qob\n";
    return 2;
}
