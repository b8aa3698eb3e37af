#pragma once
// The output lines of a program a test runs, read as they come.
#include <QProcess>
#include <QStringList>
#include <QtTest>

namespace qobtest {

struct ProcessOutput {
    QProcess &process;
    QStringList lines;

    void Read()
    {
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    // Waits until a line starting with `prefix` has come; false when none
    // came within `ms` or before the program ended.
    bool WaitForLine(const QString &prefix, int ms = 30000)
    {
        return QTest::qWaitFor(
                   [&] {
                       Read();
                       return !Line(prefix).isNull() || process.state() == QProcess::NotRunning;
                   },
                   ms)
               && !Line(prefix).isNull();
    }
    // The first line that starts with `prefix`; null when none has.
    QString Line(const QString &prefix) const
    {
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                return line;
        return {};
    }
};

} // namespace qobtest
