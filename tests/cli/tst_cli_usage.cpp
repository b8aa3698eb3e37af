// The tool's version, help and exit codes: help and the version go to
// standard output with 0; a wrong command line prints the usage on standard
// error with 2; a command that fails ends with 1.
#include "TestSupport.h"
#include "generate/ProgramVersion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the built tool as a child process for each data row and checks the exit code, both output
// streams and that the working directory stays empty.
class TestCliUsage : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data();
    void exitCodes();
};

void TestCliUsage::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // standard output begins with it ("" = empty)
    QTest::addColumn<QString>("err"); // standard error holds it ("" = empty)
    // The row is built from ProgramVersionText, so it follows whatever version the build reports.
    // The trailing newline makes startsWith require the line to end right after the version.
    const QString version = QStringLiteral("qob (QOB Editor) ") + qob::ProgramVersionText() + QLatin1Char('\n');
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "usage: qob dump FILE.qob\n" << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "usage: qob dump FILE.qob\n" << "";
    QTest::newRow("help export") << QStringList{"help", "export"} << 0 << "usage: qob export IN.qob OUT" << "";
    QTest::newRow("export help") << QStringList{"export", "--help"} << 0 << "usage: qob export IN.qob OUT" << "";
    // Help wins even when it comes after the file names. No export of a.qob is tried, so the last
    // check in exitCodes still finds the working directory empty.
    QTest::newRow("export help after files") << QStringList{"export", "a.qob", "b.htm", "--help"} << 0
                                             << "usage: qob export IN.qob OUT" << "";
    QTest::newRow("dump help") << QStringList{"dump", "--help"} << 0 << "usage: qob dump FILE.qob\n" << "";
    QTest::newRow("save help") << QStringList{"save", "-h"} << 0 << "usage: qob save IN.qob OUT.qob\n" << "";
    QTest::newRow("effects help") << QStringList{"effects", "--help"} << 0 << "usage: qob effects IN OUT" << "";
    QTest::newRow("check help") << QStringList{"check", "--help"} << 0 << "usage: qob check FILE.qob\n" << "";
    QTest::newRow("check without a file") << QStringList{"check"} << 2 << "" << "usage: qob check FILE.qob\n";
    QTest::newRow("no command") << QStringList{} << 2 << "" << "usage: qob dump FILE.qob\n";
    // Standard error must hold the error line followed directly by the usage text, matched as one
    // piece.
    QTest::newRow("unknown command") << QStringList{"draw", "a.qob"} << 2 << ""
                                     << "qob: unknown command 'draw'\nusage: qob dump";
    QTest::newRow("help of an unknown command") << QStringList{"help", "draw"} << 2 << ""
                                                << "qob: unknown command 'draw'";
    // An option in the place of the command is reported as an unknown command, not as an unknown
    // option.
    QTest::newRow("unknown option first") << QStringList{"--verbose"} << 2 << "" << "unknown command '--verbose'";
    QTest::newRow("dump without a file") << QStringList{"dump"} << 2 << "" << "usage: qob dump FILE.qob\n";
    QTest::newRow("save with one file") << QStringList{"save", "a.qob"} << 2 << "" << "usage: qob save IN.qob";
    QTest::newRow("export unknown option") << QStringList{"export", "a.qob", "b.htm", "--fast"} << 2 << ""
                                           << "usage: qob export IN.qob OUT";
    QTest::newRow("effects without effects") << QStringList{"effects", "a.png"} << 2 << ""
                                             << "usage: qob effects IN OUT";
    // A failing command exits with 1, leaves standard output empty and names the file on standard
    // error. The absolute path keeps it out of the temporary working directory.
    QTest::newRow("dump of a missing file") << QStringList{"dump", "/nonexistent/missing.qob"} << 1 << "" << "missing.qob";
}

void TestCliUsage::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A fresh, empty directory as the working directory lets the last check catch any file the
    // tool creates by a relative path, such as b.htm.
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The path of the tool comes from the environment. If it cannot be started, waitForFinished
    // returns false and the row fails with the message below.
    p.start(qEnvironmentVariable("QOB_QOB_TOOL"), args);
    QVERIFY2(p.waitForFinished(60000), "qob did not finish");
    // A crash gives CrashExit. Checking this before the exit code keeps a crash from being
    // reported as a wrong code.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Both streams are read only after the process has finished, so each buffer holds its whole
    // output.
    const QString gotOut = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString gotErr = QString::fromLocal8Bit(p.readAllStandardError());
    // The exit code is compared before the texts, so a wrong code is the first failure a row
    // reports.
    QCOMPARE(p.exitCode(), code);
    if (out.isEmpty())
        QCOMPARE(gotOut, QString());
    else
        QVERIFY2(gotOut.startsWith(out), qPrintable(gotOut));
    if (err.isEmpty())
        QCOMPARE(gotErr, QString());
    else
        QVERIFY2(gotErr.contains(err), qPrintable(gotErr));
    // Nothing is written where the tool ran.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

QTEST_MAIN(TestCliUsage)
#include "tst_cli_usage.moc"
