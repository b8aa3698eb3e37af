#pragma once
// Running the program in a child process from a test: a folder of its own
// for its settings, temporary files and recovery copies, and its output
// lines read as they come.
#include "services/Settings.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace qobtest {

// A user's folders (temporary, configuration, data, home) inside one
// temporary directory; the first start of this version already behind.
class ProgramSession {
public:
    // `autosaveMs`: the autosave interval of the started programs.
    explicit ProgramSession(int autosaveMs)
    {
        for (const char *folder : {"tmp", "tmp2", "config", "data", "home", "out"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), Path(QStringLiteral("none")));
        env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        env.insert(QStringLiteral("QOB_AUTOSAVE_INTERVAL_MS"), QString::number(autosaveMs));
        qob::SettingsStore store(IniPath());
        store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
        store.Flush();
    }

    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString IniPath() const { return Path(QStringLiteral("config/QOB Editor/QOB Editor.ini")); }
    QString RecoveryFolder() const { return Path(QStringLiteral("data/QOB Editor/recovery")); }
    // The program's temporary folder under the temporary folder `tmp`.
    QString TempFolder(const QString &tmp = QStringLiteral("tmp")) const
    {
        return Path(tmp + QStringLiteral("/QOB_Editor-")) + QString::number(::geteuid());
    }

    // Starts `program` with `arguments`; QOB_DRIVER_OUT names `out`, and
    // `tmp` (a folder of the session) is its temporary folder.
    void Start(QProcess &process, const QString &program, const QStringList &arguments, const QString &out,
               const QString &tmp = QStringLiteral("tmp")) const
    {
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("QOB_DRIVER_OUT"), out);
        e.insert(QStringLiteral("TMPDIR"), Path(tmp));
        process.setProcessEnvironment(e);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardOutput);
        process.start(program, arguments);
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
};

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
