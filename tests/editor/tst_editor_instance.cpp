// Two starts of the program: the second hands its file name to the first
// and ends. Runs the real qobeditor with its own settings, temporary and
// data folders.
#include "TestSupport.h"

#include "editor/WelcomePage.h"
#include "services/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Beside the test binaries: <build>/tests/<test> and <build>/src/qobeditor.
QString EditorProgram()
{
    const QString fromEnv = qEnvironmentVariable("QOB_EDITOR_PROGRAM");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../src")).absoluteFilePath(QStringLiteral("qobeditor"));
}

class Session {
public:
    Session()
    {
        for (const char *folder : {"tmp", "config", "data", "home"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), dir.path() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.path() + QStringLiteral("/none"));
        env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
        // Not a first start: no welcome page.
        qob::SettingsStore store(IniPath());
        store.WriteText(QStringLiteral("FIRST_1_6_0_90_ENH"), QStringLiteral("0"));
        store.Flush();
    }

    QString IniPath() const { return dir.path() + QStringLiteral("/config/QOB Editor/QOB Editor.ini"); }
    QString TempFolder() const
    {
        return dir.path() + QStringLiteral("/tmp/QOB_Editor-") + QString::number(::geteuid());
    }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    void Start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(EditorProgram(), arguments);
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
};

bool WaitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(25);
    }
    return true;
}

} // namespace

class TestEditorInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartHandsOver();
};

void TestEditorInstance::initTestCase()
{
    QVERIFY2(QFileInfo(EditorProgram()).isExecutable(),
             qPrintable(QStringLiteral("qobeditor not built at ") + EditorProgram()));
}

void TestEditorInstance::secondStartHandsOver()
{
    Session s;
    QCOMPARE(qob::WriteWelcomePage(s.Path(QStringLiteral("first page.qob"))), QString());
    QCOMPARE(qob::WriteWelcomePage(s.Path(QStringLiteral("never.qob"))), QString());
    const QString session = s.TempFolder() + QStringLiteral("/session.tmp");
    const QString open = s.TempFolder() + QStringLiteral("/open.tmp");

    QProcess first;
    s.Start(first, {});
    QVERIFY(first.waitForStarted());
    QVERIFY2(WaitFor([&] { return QFileInfo(session).isFile(); }), "the first instance wrote no session.tmp");
    QCOMPARE(QFileInfo(s.TempFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A second start with a file name (relative to its own working folder)
    // ends at once; the first instance opens the file.
    QProcess second;
    s.Start(second, {QStringLiteral("first page.qob")});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(WaitFor([&] { return !QFileInfo::exists(open); }), "the first instance did not take open.tmp");

    // A second start without a file name just ends.
    QProcess third;
    s.Start(third, {});
    QVERIFY(third.waitForFinished(15000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(open));

    // Without "session.tmp" nothing is handed over.
    QVERIFY(QFile::remove(session));
    QProcess fourth;
    s.Start(fourth, {s.Path(QStringLiteral("never.qob"))});
    QVERIFY(fourth.waitForFinished(15000));
    QCOMPARE(fourth.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(open));
    QCOMPARE(first.state(), QProcess::Running);

    // The first instance ends as "Exit" does: settings written, temporary
    // files gone. Its recent list shows what it opened.
    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    QCOMPARE(first.exitCode(), 0);
    qob::SettingsStore store(s.IniPath());
    QCOMPARE(store.ReadText(QStringLiteral("RECENT1"), QString()), s.Path(QStringLiteral("first page.qob")));
    QCOMPARE(store.ReadText(QStringLiteral("RECENT2"), QStringLiteral("?")), QString());
    QCOMPARE(QDir(s.TempFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

    // The next start is a first instance again (the lock went with the process).
    QProcess again;
    s.Start(again, {});
    QVERIFY(again.waitForStarted());
    QVERIFY(WaitFor([&] { return QFileInfo(s.TempFolder() + QStringLiteral("/session.tmp")).isFile(); }));
    again.terminate();
    QVERIFY(again.waitForFinished(15000));
}

QTEST_MAIN(TestEditorInstance)
#include "tst_editor_instance.moc"
