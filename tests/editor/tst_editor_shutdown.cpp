// The end of a session: SIGTERM (what a log-out sends) while a question, a
// property dialog, a file dialog or another dialog is open. The program
// cancels what is open, asks nothing, keeps every changed page as a recovery
// copy that the next start offers, writes its settings and ends with code 0.
//
// The runs are real processes of the program's own run (RunProgram): this
// test starts itself with "--driver", which plays the user (changes two
// pages, opens the dialog of the row and says so); the test then sends the
// signal.
#include "PageBuilder.h"
#include "DrivenProgram.h"
#include "TestSupport.h"
#include "../project/ProjectFixtures.h"

#include "document/RecoveryStore.h"
#include "editor/EditorRecovery.h"
#include "editor/PageCanvas.h"
#include "editor/ProgramStart.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace qob;
using qobtest::ReadFile;

namespace {

// ---- the driver: the program with a scripted user ----------------------------

void Say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A saved page with a rectangle and a picture, exported before into its own
// folder, so that "Export Fast" asks whether to write over that export.
QString WritePage(const QDir &folder)
{
    QImage noise(40, 30, QImage::Format_RGB32);
    QRandomGenerator(9).fillRange(reinterpret_cast<quint32 *>(noise.bits()), noise.sizeInBytes() / 4);
    const QString pictureFile = folder.filePath(QStringLiteral("picture.png"));
    if (!noise.save(pictureFile, "PNG"))
        return QStringLiteral("picture not written");
    clsPage page;
    page.sPageTitle = QStringLiteral("before the log-out");
    page.oExport->sExportedFile = folder.filePath(QStringLiteral("page.htm"));
    page.oExport->sExportedOtherFilesDir = folder.filePath(QStringLiteral("files"));
    qobtest::AddObject(page, kTypeRect, QStringLiteral("Rect1"), 20, 20, 120, 80);
    clsObjInfo &picture = qobtest::AddObject(page, kTypePicture, QStringLiteral("Picture1"), 150, 20, 190, 50);
    picture.Picture()->sTmpFileName = pictureFile;
    picture.Picture()->iTmpType = 7;
    if (!qobtest::WriteFile(page.oExport->sExportedFile, "<html></html>"))
        return QStringLiteral("export not written");
    SilentInteraction silent;
    return SaveProjectFile(folder.filePath(QStringLiteral("page.qob")), page, false, silent);
}

// Opens the row's dialog; it runs its own event loop until it is closed.
void OpenDialog(const QString &what, frmContainer &frame, frmEditor &editor)
{
    using Command = frmEditor::Command;
    const auto run = [&editor](Command command) { editor.Action(command)->trigger(); };
    if (what == QLatin1String("close-question") || what == QLatin1String("save-dialog-under-close"))
        run(Command::Close);
    else if (what == QLatin1String("export-question"))
        run(Command::ExportFast);
    else if (what == QLatin1String("export-dialog"))
        run(Command::Export);
    else if (what == QLatin1String("open-dialog"))
        run(Command::Open);
    else if (what == QLatin1String("options"))
        run(Command::Options);
    else if (what == QLatin1String("page-properties"))
        emit editor.Canvas()->editObjectRequested(-1);
    else if (what == QLatin1String("picture-properties"))
        emit editor.Canvas()->editObjectRequested(int(editor.Page().CollObjects.size()) - 1);
    else if (what == QLatin1String("exit-question"))
        frame.close();
    else if (what == QLatin1String("error-box"))
        frame.OpenRecentFile(QDir::current().filePath(QStringLiteral("gone.qob")));
    else if (what == QLatin1String("context-menu"))
        QTest::mouseClick(editor.Canvas()->picWork(), Qt::RightButton, {}, QPoint(50, 50));
}

// "run <row> FILE": opens FILE (command line), moves everything on it, writes
// that page to $QOB_DRIVER_OUT, adds a changed new page, opens the row's
// dialog (answering Yes to the question before it where the row has one)
// and prints "MODAL <class> <title>" once it shows. "list": prints "OFFERED n" for
// the copies offered at start and ends. "page FOLDER": writes the page of
// the test (page.qob with its export page.htm) into FOLDER, for a run by hand.
int RunDriver(QApplication &app, const QStringList &args)
{
    const QString mode = args.value(0);
    const QString row = args.value(1);
    ProgramHooks hooks;
    hooks.beforeLoad = [](frmContainer &frame) {
        frame.Recovery().chooseRecovery = [](const std::vector<RecoveryEntry> &entries) {
            Say(QStringLiteral("OFFERED %1").arg(entries.size()));
            return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Later);
        };
    };
    if (mode == QLatin1String("page")) {
        const QString error = WritePage(QDir(row));
        Say(error.isEmpty() ? QStringLiteral("WRITTEN") : QStringLiteral("ERROR ") + error);
        return error.isEmpty() ? 0 : 1;
    }
    if (mode == QLatin1String("list")) {
        hooks.afterShow = [](frmContainer &frame) { QTimer::singleShot(0, &frame, [&frame] { frame.close(); }); };
        return RunProgram(app, QString(), hooks);
    }
    hooks.afterShow = [row](frmContainer &frame) {
        frmEditor *file = frame.EditorWindows().value(0);
        if (!file) {
            Say(QStringLiteral("ERROR no window"));
            return;
        }
        file->Action(frmEditor::Command::SelectAll)->trigger();
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(file->Canvas()->picWork(), &press);
        }
        SilentInteraction silent;
        const QString error = SaveProjectFile(qEnvironmentVariable("QOB_DRIVER_OUT"), file->Page(), false, silent);
        if (!error.isEmpty())
            Say(QStringLiteral("ERROR ") + error);

        frmEditor *fresh = frame.NewEditorWindow();
        qobtest::AddObject(fresh->Page(), kTypeRect, QStringLiteral("Fresh1"), 10, 10, 60, 40);
        fresh->Document().MarkChanged();
        fresh->RedrawPage();

        frmEditor *target = row == QLatin1String("save-dialog-under-close") ? fresh : file;
        ActivateEditor(frame, *target);
        int yesToGive = row == QLatin1String("save-dialog-under-close") ? 1 : 0;
        if (row == QLatin1String("idle")) {
            Say(QStringLiteral("MODAL none"));
            return;
        }
        auto *watch = new QTimer(&frame);
        QObject::connect(watch, &QTimer::timeout, &frame, [watch, yesToGive]() mutable {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                modal = QApplication::activePopupWidget();
            if (!modal || !modal->isVisible())
                return;
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (yesToGive > 0 && box && box->button(QMessageBox::Yes)) {
                --yesToGive;
                box->button(QMessageBox::Yes)->click();
                return;
            }
            if (yesToGive > 0)
                return;
            watch->stop();
            Say(QStringLiteral("MODAL ") + QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                + modal->windowTitle());
        });
        watch->start(20);
        QTimer::singleShot(0, &frame, [row, &frame, target] { OpenDialog(row, frame, *target); });
    };
    return RunProgram(app, args.value(2), hooks);
}

// ---- the test -------------------------------------------------------------------

// This test program started as the driver; no autosave before the signal:
// the copies are the end's own.
struct Session : qobtest::ProgramSession {
    Session() : ProgramSession(3600000) {}
    void Start(QProcess &process, const QStringList &arguments) const
    {
        ProgramSession::Start(process, QCoreApplication::applicationFilePath(),
                              QStringList{QStringLiteral("--driver")} + arguments,
                              Path(QStringLiteral("out/expected.qob")));
    }
};

using Output = qobtest::ProcessOutput;

} // namespace

class TestEditorShutdown : public QObject {
    Q_OBJECT
private slots:
    void terminationKeepsChangedPages_data();
    void terminationKeepsChangedPages();
};

void TestEditorShutdown::terminationKeepsChangedPages_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("dialog");
    const QString box = QStringLiteral("QMessageBox Attention");
    QTest::newRow("nothing open") << QStringLiteral("idle") << QStringLiteral("none");
    QTest::newRow("save changes question") << QStringLiteral("close-question") << box;
    QTest::newRow("error box") << QStringLiteral("error-box") << box;
    QTest::newRow("exit asking about changes") << QStringLiteral("exit-question") << box;
    QTest::newRow("save dialog under the close question")
        << QStringLiteral("save-dialog-under-close") << QStringLiteral("QFileDialog Save File...");
    QTest::newRow("export target exists question") << QStringLiteral("export-question") << box;
    QTest::newRow("export dialog") << QStringLiteral("export-dialog") << QStringLiteral("qob::frmExport Export");
    QTest::newRow("open dialog") << QStringLiteral("open-dialog") << QStringLiteral("QFileDialog Open File...");
    QTest::newRow("options dialog") << QStringLiteral("options") << QStringLiteral("qob::frmSettings Options & Settings");
    QTest::newRow("page properties") << QStringLiteral("page-properties") << QStringLiteral("qob::frmPageProp Main Page settings");
    QTest::newRow("edit menu") << QStringLiteral("context-menu") << QStringLiteral("QMenu");
    QTest::newRow("picture properties") << QStringLiteral("picture-properties") << QStringLiteral("qob::frmPicture Picture Properties");
}

void TestEditorShutdown::terminationKeepsChangedPages()
{
    QFETCH(QString, row);
    QFETCH(QString, dialog);
    Session s;
    QCOMPARE(WritePage(QDir(s.dir.path())), QString());
    const QString page = s.Path(QStringLiteral("page.qob"));
    const QByteArray saved = ReadFile(page);
    RecoveryStore store(s.RecoveryFolder());

    QProcess run;
    const auto stop = qScopeGuard([&run] {
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished();
        }
    });
    Output out{run, {}};
    s.Start(run, {QStringLiteral("run"), row, page});
    QVERIFY2(out.WaitForLine(QStringLiteral("MODAL")), qPrintable(out.lines.join(QLatin1Char('|'))));
    QCOMPARE(out.Line(QStringLiteral("MODAL")), QStringLiteral("MODAL ") + dialog);
    QCOMPARE(out.Line(QStringLiteral("ERROR")), QString());
    QVERIFY(store.List().empty());

    ::kill(pid_t(run.processId()), SIGTERM);
    const bool ended = run.waitForFinished(30000);
    if (!ended)
        run.kill();
    QVERIFY2(ended, "the program did not end on SIGTERM");
    const QByteArray errors = run.readAllStandardError();
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 0, errors.constData());

    // Nothing was saved or exported; both changed pages left a copy.
    QCOMPARE(ReadFile(page), saved);
    QCOMPARE(ReadFile(s.Path(QStringLiteral("page.htm"))), QByteArray("<html></html>"));
    const std::vector<RecoveryEntry> copies = store.List();
    QCOMPARE(copies.size(), std::size_t(2));
    QStringList originals;
    for (const RecoveryEntry &copy : copies) {
        QVERIFY2(copy.IsReadable(), qPrintable(copy.sError));
        originals << copy.record.sOriginalPath;
        if (copy.record.sOriginalPath == page)
            QCOMPARE(ReadFile(copy.sCopyPath), ReadFile(s.Path(QStringLiteral("out/expected.qob"))));
    }
    originals.sort();
    QCOMPARE(originals, (QStringList{QString(), page}));

    // As at "Exit": settings written, temporary files gone.
    SettingsStore settings(s.IniPath());
    QCOMPARE(settings.ReadText(QStringLiteral("RECENT1"), QString()), page);
    QCOMPARE(QDir(s.TempFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

    // The next start offers both.
    QProcess next;
    Output nextOut{next, {}};
    s.Start(next, {QStringLiteral("list")});
    QVERIFY(next.waitForFinished(30000));
    nextOut.Read();
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(nextOut.Line(QStringLiteral("OFFERED")), QStringLiteral("OFFERED 2"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--driver") == 0)
        return RunDriver(app, app.arguments().mid(2));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestEditorShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_shutdown.moc"
