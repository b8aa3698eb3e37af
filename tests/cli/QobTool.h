#pragma once
// Runs the qob tool named by QOB_QOB_TOOL (ctest sets it) as a process.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qobtest {

struct QobResult {
    // The exit code; -1 when the tool crashed or did not finish.
    int code = -1;
    QString err;
};

inline QobResult RunQob(const QStringList &args,
                        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(qEnvironmentVariable("QOB_QOB_TOOL"), args);
    QobResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        r.err = QStringLiteral("qob did not finish");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace qobtest
