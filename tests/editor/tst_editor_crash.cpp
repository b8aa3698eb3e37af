// A crash between two runs of the program: the first run edits a saved page,
// autosaves it and is killed with SIGKILL; the next run offers the copy,
// recovers the changed page under its original name with the original file
// untouched, and the copy goes when the page is saved. Meanwhile a start
// beside the running first one does not offer its copy.
//
// The runs are real processes of the program's own run (RunProgram) with a
// scripted user (qob_recovery_driver), with their own settings, temporary
// and data folders.
#include "PageBuilder.h"
#include "DrivenProgram.h"
#include "TestSupport.h"
#include "../project/ProjectFixtures.h"

#include "document/RecoveryStore.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace qob;
using qobtest::ReadFile;
using qobtest::WriteFile;

namespace {

QString DriverProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/qob_recovery_driver");
}

// The driver's folders; its autosave writes soon after a change.
struct Session : qobtest::ProgramSession {
    Session() : ProgramSession(300) {}
    // Starts the driver; `out` is where it writes the page it sees.
    void Start(QProcess &process, const QStringList &arguments, const QString &out,
               const QString &tmp = QStringLiteral("tmp")) const
    {
        ProgramSession::Start(process, DriverProgram(), arguments, out, tmp);
    }
};

using Output = qobtest::ProcessOutput;

// A saved page with objects to move and a picture embedded.
QString WriteSavedPage(const QString &path, const QString &pictureFile)
{
    QImage noise(64, 48, QImage::Format_RGB32);
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(noise.bits()), noise.sizeInBytes() / 4);
    if (!noise.save(pictureFile, "PNG"))
        return QStringLiteral("picture not written");
    clsPage page;
    page.sPageTitle = QStringLiteral("before the crash");
    qobtest::AddObject(page, kTypeRect, QStringLiteral("Rect1"), 20, 20, 120, 80);
    clsObjInfo &picture = qobtest::AddObject(page, kTypePicture, QStringLiteral("Picture1"), 150, 20, 214, 68);
    picture.Picture()->sTmpFileName = pictureFile;
    picture.Picture()->iTmpType = 7;
    SilentInteraction silent;
    return SaveProjectFile(path, page, false, silent);
}

} // namespace

class TestEditorCrash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(DriverProgram()).isExecutable(), qPrintable(DriverProgram()));
    }
    void killedRunIsRecovered();
};

void TestEditorCrash::killedRunIsRecovered()
{
    Session s;
    const QString page = s.Path(QStringLiteral("page.qob"));
    QCOMPARE(WriteSavedPage(page, s.Path(QStringLiteral("picture.png"))), QString());
    const QByteArray before = ReadFile(page);
    const QString expected = s.Path(QStringLiteral("expected.qob"));
    RecoveryStore store(s.RecoveryFolder());

    // The first run changes the page and autosaves it.
    QProcess first;
    Output firstOut{first, {}};
    s.Start(first, {QStringLiteral("edit"), page}, expected);
    QVERIFY2(firstOut.WaitForLine(QStringLiteral("EDITED")), qPrintable(firstOut.lines.join(QLatin1Char('|'))));
    QVERIFY(ReadFile(expected) != before);
    // The copy lands first, then the record that names its original.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const auto listed = store.List();
                     return listed.size() == 1 && listed.front().IsReadable()
                         && !listed.front().record.sInstance.isEmpty();
                 },
                 20000),
             "no autosaved copy");
    const RecoveryEntry copy = store.List().front();
    QCOMPARE(copy.record.sOriginalPath, page);
    // The copy is the changed page as a save would write it.
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(copy.sCopyPath) == ReadFile(expected); }, 20000));

    // A start beside it (its own temporary folder, so not handed over) does
    // not offer the copy of a run that is still going.
    {
        QProcess beside;
        Output besideOut{beside, {}};
        s.Start(beside, {QStringLiteral("list")}, QString(), QStringLiteral("tmp2"));
        QVERIFY(beside.state() == QProcess::NotRunning || beside.waitForFinished(20000));
        besideOut.Read();
        QCOMPARE(beside.exitCode(), 0);
        QCOMPARE(besideOut.Line(QStringLiteral("OFFERED")), QString());
    }

    // Killed: no chance to clean up.
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.state() == QProcess::NotRunning || first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(ReadFile(page), before);
    QCOMPARE(store.List().size(), std::size_t(1));

    // The next run offers the copy and recovers the changed page under its
    // original name; the original file stays as it was.
    const QString recovered = s.Path(QStringLiteral("recovered.qob"));
    QProcess next;
    Output nextOut{next, {}};
    s.Start(next, {QStringLiteral("recover")}, recovered);
    QVERIFY2(nextOut.WaitForLine(QStringLiteral("RECOVERED")), qPrintable(nextOut.lines.join(QLatin1Char('|'))));
    QCOMPARE(nextOut.Line(QStringLiteral("OFFERED")), QStringLiteral("OFFERED 1"));
    QCOMPARE(nextOut.Line(QStringLiteral("COPY")), QStringLiteral("COPY ") + page);
    QCOMPARE(nextOut.Line(QStringLiteral("RECOVERED")), QStringLiteral("RECOVERED %1 1").arg(page));
    QCOMPARE(ReadFile(recovered), ReadFile(expected));
    QCOMPARE(ReadFile(page), before);
    QCOMPARE(store.List().size(), std::size_t(1));

    // Saved: the page is in its file and the copy is gone.
    next.write("save\n");
    QVERIFY2(nextOut.WaitForLine(QStringLiteral("SAVED")), qPrintable(nextOut.lines.join(QLatin1Char('|'))));
    QVERIFY(next.state() == QProcess::NotRunning || next.waitForFinished(20000));
    QCOMPARE(next.exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(ReadFile(page), ReadFile(expected));
    QVERIFY(store.List().empty());
}

QTEST_GUILESS_MAIN(TestEditorCrash)
#include "tst_editor_crash.moc"
