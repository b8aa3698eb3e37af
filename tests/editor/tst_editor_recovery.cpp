// Autosave of the editor windows and recovery at start, in one process: the
// recovery dialog, the copy going with Save, Save As, Close and Exit,
// copies offered at start (not those of a running instance), a recovered
// page under its original name, and a recovery folder that cannot be
// written.
#include "Activation.h"
#include "EditorFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"
#include "../project/ProjectFixtures.h"

#include "controls/ctlButton.h"
#include "document/PageDocument.h"
#include "editor/EditorRecovery.h"
#include "editor/PageCanvas.h"
#include "editor/SingleInstance.h"
#include "editor/frmEditor.h"
#include "editor/frmRecovery.h"
#include "editor/modLoadSave.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "ModalWatch.h"

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qob;
using qobtest::ReadFile;
using qobtest::WriteFile;
using namespace std::chrono_literals;
using Answer = Interaction::Answer;

// Tests autosave of editor windows and the recovery offered at start, each test in a fresh
// EditorFixture whose frame owns the recovery store, the autosaver and the listener that names
// this instance. Tests plant copies straight into a RecoveryStore on the fixture's recovery path,
// replace chooseRecovery with a lambda that answers for the dialog, then call frame->Load, which
// runs recovery before any window opens. Autosave tests shorten the interval to 20 ms and use
// QSignalSpy or WaitForWrites to wait for the background writes before checking files. Declaring
// RecoveryAction as a metatype lets it serve as a QTest data column in recoveryAtStart_data.
Q_DECLARE_METATYPE(qob::RecoveryAction)

namespace {

// Sets the title and marks the document changed, so the window shows unsaved data and the
// autosaver has something to copy; RedrawPage keeps the canvas in step with the page.
void Edit(frmEditor &editor, const QString &title)
{
    editor.Page().sPageTitle = title;
    editor.Document().MarkChanged();
    editor.RedrawPage();
}

// Writes a project holding only a title, with a silent interaction so no prompt can block; the
// result is an error text, and an empty string means success, which is what callers compare
// against.
QString SavePage(const QString &path, const QString &title)
{
    clsPage page;
    page.sPageTitle = title;
    SilentInteraction silent;
    return SaveProjectFile(path, page, false, silent);
}

// Builds an entry in memory only, for the dialog tests: Entry("a", true) gets caption "a*" and
// original "/pages/a.qob", which dialogDecides reads back from column 1.
RecoveryEntry Entry(const QString &id, bool readable)
{
    RecoveryEntry e;
    e.sId = id;
    e.record.sCaption = id + QLatin1Char('*');
    e.record.sOriginalPath = QStringLiteral("/pages/") + id + QStringLiteral(".qob");
    e.record.dtSaved = QDateTime::currentDateTimeUtc();
    // An error text is what makes the entry unreadable; the dialog shows it in place of the
    // caption and will not recover that row.
    if (!readable)
        e.sError = QStringLiteral("The copy is missing.");
    return e;
}

// Selects the rows whose first column starts with one of the texts.
void SelectRows(frmRecovery &dialog, const QStringList &texts)
{
    QTreeWidget *list = dialog.lstCopies();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // startsWith lets a bare id match its caption, so "c" selects the row captioned "c*";
        // every other row is deselected, not left as it was.
        bool wanted = false;
        for (const QString &text : texts)
            wanted = wanted || item->text(0).startsWith(text);
        item->setSelected(wanted);
    }
}

// The next save dialog gets `name` in `folder`.
void AnswerNextSaveDialog(const QString &folder, const QString &name)
{
    // The zero timer fires only once the event loop runs again, which happens inside the modal
    // exec of the file dialog, so this must be called before the action that opens it; a failed
    // QVERIFY here leaves only the lambda.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(folder);
        dialog->selectFile(name);
        static_cast<QDialog *>(dialog)->accept();
    });
}

// A recovery copy of a small page titled `title` whose record names
// `original`, written by an instance that is gone.
QString PlantCopy(RecoveryStore &store, const QString &original, const QString &title,
                  const QString &server = QStringLiteral("/nonexistent/qob.sock"))
{
    // The instance "GONE" and a server path inside a folder that does not exist make the copy look
    // left by a process that no longer runs; recoverManyOpensABoundedNumber counts copies still
    // carrying "GONE" to find those not taken over.
    clsPage page;
    page.sPageTitle = title;
    RecoveryRecord record;
    record.sOriginalPath = original;
    record.sCaption = original + QLatin1Char('*');
    record.dtSaved = QDateTime::currentDateTimeUtc();
    record.sInstance = QStringLiteral("GONE");
    record.sServer = server;
    const QString id = RecoveryStore::NewId();
    // Write returns an error text; the id is returned only when it is empty, so an empty result
    // tells the caller the copy was not written.
    return store.Write(id, record, page).isEmpty() ? id : QString();
}

// A local socket that is listened on but never accepts, its queue full: a
// connect to it is neither taken nor refused.
struct BusyListener {
    // Binds a stream socket at the path, listens with a backlog of 0, then opens non-blocking
    // clients that are never accepted until a connect fails; full is set only when that failure is
    // EAGAIN, that is, the queue will take no more, and stays false if bind or listen fails.
    explicit BusyListener(const QString &path)
    {
        const QByteArray native = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The zeroed address keeps the path terminated when it is shorter than sun_path.
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 0) != 0)
            return;
        // At most 64 clients are tried; if all connect, full stays false and
        // busyListenerMeansRunning fails at its check.
        for (int i = 0; i < 64; ++i) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                full = errno == EAGAIN;
                ::close(client);
                break;
            }
            // Clients stay open so the queue stays full for as long as the object lives; the
            // destructor closes them and then the listener.
            clients.push_back(client);
        }
    }
    ~BusyListener()
    {
        for (int fd : clients)
            ::close(fd);
        ::close(listener);
    }
    int listener = -1;
    std::vector<int> clients;
    bool full = false;
};

// The copies in the fixture's recovery folder.
std::vector<RecoveryEntry> Copies(EditorFixture &f)
{
    return f.frame->Recovery().Store().List();
}

} // namespace

// QtTest runs each private slot once, and each slot with a _data partner once per row of that
// table.
class TestEditorRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Clears any interval override from the environment so autosave timing comes from settings
        // and the SetInterval calls below.
        qunsetenv("QOB_AUTOSAVE_INTERVAL_MS");
        // Registers the pointer type so QSignalSpy can record signal arguments of that type.
        qRegisterMetaType<PageDocument *>();
    }

    void dialogDecides();
    void copyGoesWith_data();
    void copyGoesWith();
    void recoveryAtStart_data();
    void recoveryAtStart();
    void recoveredNewPage();
    void unwritableFolder_data();
    void unwritableFolder();
    void intervalFromSettings_data();
    void intervalFromSettings();
    void othersCopiesNotOffered();
    void saveDoesNotWriteOverOtherFiles_data();
    void saveDoesNotWriteOverOtherFiles();
    void captionsShowHiddenCharacters();
    void busyListenerMeansRunning();
    void dialogListsInBatches();
    void recoverManyOpensABoundedNumber();
    void refusedFolderToldOnce_data();
    void refusedFolderToldOnce();
};

void TestEditorRecovery::dialogDecides()
{
    // Three rows, the middle one unreadable, used by all three dialog cases below.
    const std::vector<RecoveryEntry> entries{Entry(QStringLiteral("a"), true), Entry(QStringLiteral("b"), false),
                                             Entry(QStringLiteral("c"), true)};
    {
        frmRecovery dialog(entries);
        QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 3);
        QCOMPARE(dialog.lstCopies()->topLevelItem(0)->text(1), QStringLiteral("/pages/a.qob"));
        QCOMPARE(dialog.lstCopies()->topLevelItem(1)->text(0), QStringLiteral("The copy is missing."));
        // Everything is selected: Recover takes the readable rows only.
        QVERIFY(dialog.btnRecover()->isEnabled());
        // With all rows selected, Recover takes a and c and leaves only b, whose copy cannot be
        // read, so the button turns off.
        QTest::mouseClick(dialog.btnRecover(), Qt::LeftButton);
        QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 1);
        QVERIFY(!dialog.btnRecover()->isEnabled());
        // Not decided yet: the dialog stays.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Discard on the last row empties the list, which closes the dialog as accepted.
        QTest::mouseClick(dialog.btnDiscard(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Actions come in entry order, not in the order rows were decided.
        QCOMPARE(dialog.Actions(), (std::vector<RecoveryAction>{RecoveryAction::Recover, RecoveryAction::Discard,
                                                                RecoveryAction::Recover}));
    }
    {
        // One row discarded, then Later keeps the others.
        frmRecovery dialog(entries);
        SelectRows(dialog, {QStringLiteral("c")});
        // Called directly it acts on the selected rows, as the button does.
        dialog.Discard();
        QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 2);
        QTest::mouseClick(dialog.btnLater(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Later gives every undecided row Later, while c keeps its Discard, and the dialog ends
        // rejected.
        QCOMPARE(dialog.Actions(), (std::vector<RecoveryAction>{RecoveryAction::Later, RecoveryAction::Later,
                                                                RecoveryAction::Discard}));
    }
    {
        // Escape is Later for all.
        frmRecovery dialog(entries);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape rejects the dialog, which counts as Later for rows not yet decided.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Actions(), std::vector<RecoveryAction>(3, RecoveryAction::Later));
    }
}

void TestEditorRecovery::copyGoesWith_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Save") << "save" << false;
    QTest::newRow("Save As") << "saveas" << false;
    QTest::newRow("Close answered No") << "close-no" << false;
    QTest::newRow("Close answered Yes") << "close-yes" << false;
    QTest::newRow("Close answered Cancel") << "close-cancel" << true;
    QTest::newRow("Exit answered No") << "exit" << false;
}

void TestEditorRecovery::copyGoesWith()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    Autosaver &saver = f.frame->Recovery().Saver();
    // A short interval makes the copies appear within the QTRY timeout.
    saver.SetInterval(20ms);
    QSignalSpy written(&saver, &Autosaver::copyWritten);
    const QString path = f.Path(QStringLiteral("page.qob"));
    QCOMPARE(SavePage(path, QStringLiteral("on disk")), QString());
    frmEditor *editor = f.frame->OpenProjectWindow(path);
    QVERIFY(editor);
    // Another window's copy stays whatever happens to the first, but at Exit.
    frmEditor *other = f.frame->NewEditorWindow();
    Edit(*other, QStringLiteral("other"));
    Edit(*editor, QStringLiteral("edited"));
    // One copy per edited window.
    QTRY_COMPARE(written.size(), 2);

    const auto copies = Copies(f);
    QCOMPARE(copies.size(), std::size_t(2));
    // CopyId maps a document to its copy's id in the store.
    const QString id = saver.CopyId(editor->Document());
    const auto mine = std::find_if(copies.begin(), copies.end(), [&](const RecoveryEntry &e) { return e.sId == id; });
    QVERIFY(mine != copies.end());
    QCOMPARE(mine->record.sOriginalPath, path);
    QCOMPARE(mine->record.sCaption, path + QLatin1Char('*'));
    // The token of this process's listener is what tells at start that a copy belongs to a running
    // instance.
    QCOMPARE(mine->record.sInstance, f.frame->Listener()->Token());

    if (how == QLatin1String("save")) {
        editor->Action(frmEditor::Command::Save)->trigger();
    } else if (how == QLatin1String("saveas")) {
        // Must be set before the trigger, which opens the modal save dialog.
        AnswerNextSaveDialog(f.dir.path(), QStringLiteral("renamed.qob"));
        editor->Action(frmEditor::Command::SaveAs)->trigger();
        QCOMPARE(editor->Document().FileName(), f.Path(QStringLiteral("renamed.qob")));
    } else if (how.startsWith(QLatin1String("close"))) {
        // The one answer is for the unsaved-changes prompt: No drops the edit, Yes saves it,
        // Cancel keeps the window open.
        f.ui->answers = {how == QLatin1String("close-no")    ? Answer::No
                         : how == QLatin1String("close-yes") ? Answer::Yes
                                                             : Answer::Cancel};
        editor->Action(frmEditor::Command::Close)->trigger();
    } else {
        // Exit asks once for each of the two edited windows.
        f.ui->answers = {Answer::No, Answer::No};
        QVERIFY(f.frame->close());
    }
    // Lets pending writes and removals end before the files are checked.
    saver.WaitForWrites();
    QCOMPARE(QFileInfo::exists(f.frame->Recovery().Store().CopyPath(id)), kept);
    QCOMPARE(QFileInfo::exists(f.frame->Recovery().Store().RecordPath(id)), kept);
    // Exit removes both copies; Cancel keeps both; every other way leaves only the other window's
    // copy.
    QCOMPARE(Copies(f).size(), std::size_t(how == QLatin1String("exit") ? 0 : kept ? 2 : 1));
    // The original file changed only when the page was saved there.
    const bool savedThere = how == QLatin1String("save") || how == QLatin1String("close-yes");
    clsPage onDisk;
    SilentInteraction silent;
    QCOMPARE(LoadProjectFile(path, onDisk, silent, f.context->Temp()), QString());
    QCOMPARE(onDisk.sPageTitle, savedThere ? QStringLiteral("edited") : QStringLiteral("on disk"));
}

void TestEditorRecovery::recoveryAtStart_data()
{
    QTest::addColumn<RecoveryAction>("action");
    QTest::newRow("Recover") << RecoveryAction::Recover;
    QTest::newRow("Later") << RecoveryAction::Later;
    QTest::newRow("Discard") << RecoveryAction::Discard;
}

void TestEditorRecovery::recoveryAtStart()
{
    QFETCH(RecoveryAction, action);
    EditorFixture f;
    const QString path = f.Path(QStringLiteral("site/page.qob"));
    QVERIFY(QDir().mkpath(f.Path(QStringLiteral("site"))));
    QCOMPARE(SavePage(path, QStringLiteral("on disk")), QString());
    const QByteArray original = ReadFile(path);

    // Copies left behind: one by an instance that is gone, one by an
    // instance that still runs, and one that cannot be read.
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    // A real listener makes the "ALIVE" record's server answer, so its copy counts as held by a
    // running instance.
    QLocalServer running;
    QVERIFY(running.listen(f.Path(QStringLiteral("running.sock"))));
    clsPage edited;
    edited.sPageTitle = QStringLiteral("unsaved edit");
    qobtest::AddObject(edited, kTypeRect, QStringLiteral("Rect1"), 10, 10, 50, 50);
    RecoveryRecord record;
    record.sOriginalPath = path;
    record.sCaption = path + QLatin1Char('*');
    record.dtSaved = QDateTime::currentDateTimeUtc();
    record.sInstance = QStringLiteral("DEAD");
    // Nothing listens at dead.sock, so this copy counts as left behind.
    record.sServer = f.Path(QStringLiteral("dead.sock"));
    const QString dead = RecoveryStore::NewId();
    QCOMPARE(store.Write(dead, record, edited), QString());
    // Kept to show below that taking the copy over leaves its bytes alone.
    const QByteArray copy = ReadFile(store.CopyPath(dead));
    record.sInstance = QStringLiteral("ALIVE");
    record.sServer = running.fullServerName();
    record.sOriginalPath = f.Path(QStringLiteral("elsewhere.qob"));
    const QString alive = RecoveryStore::NewId();
    QCOMPARE(store.Write(alive, record, edited), QString());
    // A record that cannot be parsed, with a copy beside it; it is offered but unreadable.
    const QString corrupt = RecoveryStore::NewId();
    QVERIFY(WriteFile(store.RecordPath(corrupt), "{ not json"));
    QVERIFY(WriteFile(store.CopyPath(corrupt), "PLOVA"));

    std::vector<RecoveryEntry> offered;
    // Stands in for the dialog: every offered entry gets the row's action.
    f.frame->Recovery().chooseRecovery = [&](const std::vector<RecoveryEntry> &entries) {
        offered = entries;
        return std::vector<RecoveryAction>(entries.size(), action);
    };
    // The command line names the original: after a recovery it is open already.
    QVERIFY(f.frame->Load(path));

    QStringList ids;
    for (const RecoveryEntry &e : offered)
        ids << e.sId;
    ids.sort();
    QStringList expected{dead, corrupt};
    expected.sort();
    // Only the left-behind copies are offered; the running instance's is not.
    QCOMPARE(ids, expected);
    for (const RecoveryEntry &e : offered)
        QCOMPARE(e.IsReadable(), e.sId == dead);

    // Whatever the action, a single window holds the original: either the recovered page or the
    // file as read from disk.
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    frmEditor *editor = f.frame->EditorWindows().front();
    QCOMPARE(editor->Document().FileName(), path);
    QCOMPARE(ReadFile(path), original);
    QVERIFY(QFileInfo::exists(store.CopyPath(alive)));
    // A copy that cannot be read is never recovered: it stays unless discarded.
    QCOMPARE(QFileInfo::exists(store.RecordPath(corrupt)), action != RecoveryAction::Discard);
    if (action != RecoveryAction::Recover) {
        QCOMPARE(editor->Page().sPageTitle, QStringLiteral("on disk"));
        QVERIFY(!editor->UnsavedData());
        // Discard removes the dead copy, Later keeps it for the next start.
        QCOMPARE(QFileInfo::exists(store.CopyPath(dead)), action == RecoveryAction::Later);
        QVERIFY(f.ui->errors.isEmpty());
        return;
    }

    // Recovered: changed, under the original's name; the copy is this
    // instance's now and equals what it was.
    QCOMPARE(f.ui->errors, QStringList{QStringLiteral("The file '%1' is already open.").arg(path)});
    QCOMPARE(editor->Page().sPageTitle, QStringLiteral("unsaved edit"));
    QCOMPARE(qobtest::IdsOf(editor->Page()), QStringList{QStringLiteral("Rect1")});
    QVERIFY(editor->UnsavedData());
    QCOMPARE(editor->windowTitle(), path + QLatin1Char('*'));
    // The copy now belongs to this instance, with its token and server in the record, but its
    // content is unchanged.
    QCOMPARE(ReadFile(store.CopyPath(dead)), copy);
    const auto now = store.List();
    const auto adopted = std::find_if(now.begin(), now.end(), [&](const RecoveryEntry &e) { return e.sId == dead; });
    QVERIFY(adopted != now.end());
    QCOMPARE(adopted->record.sInstance, f.frame->Listener()->Token());
    QCOMPARE(adopted->record.sServer, f.frame->Listener()->ServerName());

    // Undo does not make it count as saved.
    editor->Document().Undo();
    QVERIFY(editor->UnsavedData());

    // Save writes the original and the copy goes.
    editor->Action(frmEditor::Command::Save)->trigger();
    QVERIFY(!editor->UnsavedData());
    QVERIFY(ReadFile(path) != original);
    // Save removes the recovered copy and its record; the running instance's copy is not touched.
    QVERIFY(!QFileInfo::exists(store.CopyPath(dead)));
    QVERIFY(!QFileInfo::exists(store.RecordPath(dead)));
    QVERIFY(QFileInfo::exists(store.CopyPath(alive)));
}

void TestEditorRecovery::recoveredNewPage()
{
    EditorFixture f;
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    clsPage page;
    page.sPageTitle = QStringLiteral("never saved");
    RecoveryRecord record;
    // No original path is set, so the recovered page has no file name and counts as never saved.
    record.sCaption = QStringLiteral("NewFile3*");
    record.dtSaved = QDateTime::currentDateTimeUtc();
    const QString id = RecoveryStore::NewId();
    QCOMPARE(store.Write(id, record, page), QString());
    f.frame->Recovery().chooseRecovery = [](const std::vector<RecoveryEntry> &entries) {
        return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Recover);
    };
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    frmEditor *editor = f.frame->EditorWindows().front();
    QVERIFY(editor->Document().IsNeverSaved());
    QCOMPARE(editor->Page().sPageTitle, QStringLiteral("never saved"));
    QVERIFY(editor->UnsavedData());

    // Save asks for a name; the copy goes once it is written.
    AnswerNextSaveDialog(f.dir.path(), QStringLiteral("named.qob"));
    editor->Action(frmEditor::Command::Save)->trigger();
    QCOMPARE(editor->Document().FileName(), f.Path(QStringLiteral("named.qob")));
    // The copy is removed once the page is written under its new name.
    QVERIFY(store.List().empty());
}

void TestEditorRecovery::unwritableFolder_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("read-only") << false;
    QTest::newRow("disk full") << true;
}

// The folder cannot take the copies: one report in the status bar, no error
// box, and editing goes on.
void TestEditorRecovery::unwritableFolder()
{
    QFETCH(bool, full);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QByteArray folder = QFile::encodeName(f.RecoveryPath());
    bool mounted = false;
    // Permission bits do not stop the superuser, so it mounts a tmpfs over the folder: 16 KiB and
    // writable for disk full, or read-only.
    if (::geteuid() == 0) {
        // The superuser writes through permissions: a small file system of
        // its own, full or read-only.
        const char *options = full ? "size=16k,mode=0700" : "mode=0700";
        if (::mount("tmpfs", folder.constData(), "tmpfs", full ? 0 : MS_RDONLY, options) != 0)
            QSKIP("no permission to mount a small file system");
        mounted = true;
    } else if (full) {
        QSKIP("a full file system needs a mount");
    } else {
        // Read and search but no write for the owner, so copies cannot be created.
        QVERIFY(::chmod(folder.constData(), 0500) == 0);
    }
    // Restores the folder on any exit, so the fixture can remove it afterwards.
    auto cleanup = qScopeGuard([&] {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
        else
            ::chmod(folder.constData(), 0700);
    });

    Autosaver &saver = f.frame->Recovery().Saver();
    saver.SetInterval(20ms);
    QSignalSpy failed(&saver, &Autosaver::writeFailed);
    // A picture large enough to fill the small file system: noise does not
    // compress.
    QImage noise(160, 160, QImage::Format_RGB32);
    // A fixed seed keeps the noise the same on every run; the count is in 32-bit words: 160 × 160
    // × 4 bytes / 4 = 25600.
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(noise.bits()), noise.sizeInBytes() / 4);
    const QString picture = f.context->Temp().NewTempPictureName();
    QVERIFY(noise.save(picture, "PNG"));
    // Over 32 KiB, twice the 16 KiB tmpfs, so writing the copy cannot fit.
    QVERIFY(QFileInfo(picture).size() > 32 * 1024);
    frmEditor *a = f.frame->NewEditorWindow();
    frmEditor *b = f.frame->NewEditorWindow();
    for (frmEditor *editor : {a, b}) {
        clsObjInfo &object = qobtest::AddObject(editor->Page(), kTypePicture, QString(), 0, 0, 20, 20);
        object.Picture()->sTmpFileName = picture;
        object.Picture()->iTmpType = 7;
        Edit(*editor, QStringLiteral("first"));
    }
    // Waits for the first failure report.
    QVERIFY(failed.wait(3000));
    const QString report = f.frame->lblState()->text();
    QVERIFY2(report.startsWith(QStringLiteral("Autosave failed: ")), qPrintable(report));
    // The system's reason is told.
    if (mounted)
        QVERIFY2(report.contains(full ? QStringLiteral("No space left") : QStringLiteral("Read-only")), qPrintable(report));
    // Five more rounds of edits over several intervals must not bring a second report.
    for (int i = 0; i < 5; ++i) {
        Edit(*a, QStringLiteral("edit %1").arg(i));
        Edit(*b, QStringLiteral("edit %1").arg(i));
        QTest::qWait(40);
    }
    saver.WaitForWrites();
    QCOMPARE(failed.size(), 1);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(a->Page().sPageTitle, QStringLiteral("edit 4"));
    QVERIFY(a->UnsavedData() && b->UnsavedData());
    // After the failure the document has no copy in the store.
    QVERIFY(!saver.HasCopy(a->Document()));
}

void TestEditorRecovery::intervalFromSettings_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("env");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("default") << 2 << "" << qint64(120000);
    QTest::newRow("off") << 0 << "" << qint64(0);
    QTest::newRow("test override") << 2 << "250" << qint64(250);
    // An override counts only when it is a positive number; otherwise the minutes apply: 5 × 60000
    // = 300000 ms.
    QTest::newRow("override of 0 ignored") << 5 << "0" << qint64(300000);
    QTest::newRow("override not a number") << 5 << "soon" << qint64(300000);
    QTest::newRow("negative override ignored") << 5 << "-3" << qint64(300000);
}

void TestEditorRecovery::intervalFromSettings()
{
    QFETCH(int, minutes);
    QFETCH(QString, env);
    QFETCH(qint64, ms);
    QCOMPARE(AutosaveInterval(minutes, env).count(), ms);
    // The rows with an override test only the function, not the running frame.
    if (!env.isEmpty())
        return;
    // The options dialog's value takes effect at once.
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // The minutes setting is read again only when ApplySettings is called.
    f.context->settings.lAutosave = minutes;
    f.frame->Recovery().ApplySettings();
    QCOMPARE(qint64(f.frame->Recovery().Saver().Interval().count()), ms);
}

// A folder that was open to everyone holds a copy and a record of another
// user naming the user's text file: nothing is offered, nothing touched.
void TestEditorRecovery::othersCopiesNotOffered()
{
    if (::geteuid() != 0)
        QSKIP("files of another user need the superuser");
    EditorFixture f;
    const QString notes = f.Path(QStringLiteral("notes.txt"));
    QVERIFY(WriteFile(notes, "my notes\n"));
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    // Planted while the folder is still the user's; ownership and mode are changed after.
    const QString id = PlantCopy(store, notes, QStringLiteral("planted"));
    QVERIFY(!id.isEmpty());
    const QByteArray folder = QFile::encodeName(f.RecoveryPath());
    QVERIFY(::chmod(folder.constData(), 0777) == 0);
    for (const QString &path : {store.CopyPath(id), store.RecordPath(id)})
        QVERIFY(::chown(QFile::encodeName(path).constData(), 12345, 12345) == 0);

    bool asked = false;
    f.frame->Recovery().chooseRecovery = [&](const std::vector<RecoveryEntry> &entries) {
        asked = true;
        return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Recover);
    };
    QVERIFY(f.frame->Load(QString()));
    QVERIFY(!asked);
    QCOMPARE(f.frame->CountEditorWindows(), 0);
    QCOMPARE(ReadFile(notes), QByteArray("my notes\n"));
    // The folder is the user's alone again; the stranger's files stay.
    struct stat st {};
    QVERIFY(::lstat(folder.constData(), &st) == 0);
    // Only the permission bits are compared; Load has set the folder back to owner-only.
    QCOMPARE(st.st_mode & 0777, 0700u);
    // Files of another user are neither offered nor removed.
    QVERIFY(QFileInfo::exists(store.CopyPath(id)));
}

void TestEditorRecovery::saveDoesNotWriteOverOtherFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("link to a text file") << "link";
}

// A recovered page whose record names a file that is not a project: Ctrl+S
// goes through the save dialog; cancelled, the file stays as it was.
void TestEditorRecovery::saveDoesNotWriteOverOtherFiles()
{
    QFETCH(QString, kind);
    EditorFixture f;
    const QString notes = f.Path(QStringLiteral("notes.txt"));
    const QByteArray text = kind == QLatin1String("empty") ? QByteArray() : QByteArray("my notes\n");
    QVERIFY(WriteFile(notes, text));
    QString original = notes;
    if (kind == QLatin1String("link")) {
        original = f.Path(QStringLiteral("page.qob"));
        // The recorded original is a link named like a project, pointing at the text file.
        QVERIFY(QFile::link(notes, original));
    }
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    const QString id = PlantCopy(store, original, QStringLiteral("recovered"));
    QVERIFY(!id.isEmpty());
    f.frame->Recovery().chooseRecovery = [](const std::vector<RecoveryEntry> &entries) {
        return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Recover);
    };
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    frmEditor *editor = f.frame->EditorWindows().front();
    QCOMPARE(editor->Document().FileName(), original);

    // The frame is shown and made active so the Ctrl+S key press reaches the editor's shortcut.
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    ActivateEditor(*f.frame, *editor);
    // Rejects the save dialog as soon as it opens, which is the cancel this test checks.
    qobtest::ModalWatch<QFileDialog> dialog([](QFileDialog &d) { d.reject(); });
    editor->Canvas()->picWork()->setFocus();
    QTest::keyClick(editor->Canvas()->picWork(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(dialog.opened);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The text file, reached straight or through the link, is unchanged, and the edit and its copy
    // remain.
    QCOMPARE(ReadFile(notes), text);
    QVERIFY(editor->UnsavedData());
    QVERIFY(QFileInfo::exists(store.CopyPath(id)));
}

// Names with control and direction characters show them as codes, in the
// recovery dialog and in the recovered page's caption; the file is still
// known as open.
void TestEditorRecovery::captionsShowHiddenCharacters()
{
    EditorFixture f;
    QVERIFY(QDir().mkpath(f.Path(QStringLiteral("site"))));
    // The file name holds the U+202E direction character itself.
    const QString original = f.Path(QStringLiteral("site/notes\u202Eboq.txt"));
    QCOMPARE(SavePage(original, QStringLiteral("on disk")), QString());
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    QVERIFY(!PlantCopy(store, original, QStringLiteral("recovered")).isEmpty());
    // The same name as shown: the character spelled out as its escape code with a real backslash.
    const QString shown = f.Path(QStringLiteral("site/notes\\u202Eboq.txt"));

    auto entries = store.List();
    QCOMPARE(entries.size(), std::size_t(1));
    entries.front().record.sCaption = QStringLiteral("line\none\u200F\U000E0001");
    {
        frmRecovery dialog(entries);
        QCOMPARE(dialog.lstCopies()->topLevelItem(0)->text(0), QStringLiteral("line\\u000Aone\\u200F\\U000E0001"));
        QCOMPARE(dialog.lstCopies()->topLevelItem(0)->text(1), shown);
    }
    f.frame->Recovery().chooseRecovery = [](const std::vector<RecoveryEntry> &offered) {
        return std::vector<RecoveryAction>(offered.size(), RecoveryAction::Recover);
    };
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    frmEditor *editor = f.frame->EditorWindows().front();
    QCOMPARE(editor->windowTitle(), shown + QLatin1Char('*'));
    // The escaping is for display only: the window is found under the real name.
    QVERIFY(f.frame->IsFileOpen(original));
    QCOMPARE(FindOpenEditor(*f.frame, original), editor);
}

// A listener that is there but never takes a connection belongs to a
// process that holds it: its copies are not offered, and nobody waits for
// it. A listener that is gone offers its copy.
void TestEditorRecovery::busyListenerMeansRunning()
{
    EditorFixture f;
    const QString socket = f.Path(QStringLiteral("busy.sock"));
    BusyListener busy(socket);
    // The test needs the listener's queue really full; see BusyListener.
    QVERIFY(busy.full);
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    for (int i = 0; i < 50; ++i)
        QVERIFY(!PlantCopy(store, QString(), QStringLiteral("busy"), socket).isEmpty());
    const QString gone = PlantCopy(store, QString(), QStringLiteral("gone"), f.Path(QStringLiteral("gone.sock")));
    QVERIFY(!gone.isEmpty());

    QStringList offered;
    f.frame->Recovery().chooseRecovery = [&](const std::vector<RecoveryEntry> &entries) {
        for (const RecoveryEntry &e : entries)
            offered << e.sId;
        return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Later);
    };
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(offered, QStringList{gone});
    // Later leaves all 51 copies in the store.
    QCOMPARE(store.List().size(), std::size_t(51));
}

// Hundreds of copies are listed a hundred at a time, with a note of how
// many more wait; each batch follows when the one shown is decided.
void TestEditorRecovery::dialogListsInBatches()
{
    std::vector<RecoveryEntry> entries;
    for (int i = 0; i < 250; ++i)
        entries.push_back(Entry(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')), i != 120));
    frmRecovery dialog(entries);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Only the first 100 rows are shown; the label counts the 150 still waiting.
    QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 100);
    QVERIFY(dialog.lblMore()->isVisible());
    QVERIFY2(dialog.lblMore()->text().startsWith(QStringLiteral("150 more")), qPrintable(dialog.lblMore()->text()));

    // Recovering the whole first batch brings the next one, p100 to p199, with 50 more waiting.
    QTest::mouseClick(dialog.btnRecover(), Qt::LeftButton);
    QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 100);
    QCOMPARE(dialog.lstCopies()->topLevelItem(0)->text(0), QStringLiteral("p100"));
    QVERIFY(dialog.lblMore()->text().startsWith(QStringLiteral("50 more")));

    // The unreadable row stays after Recover; Discard takes it and the rest.
    QTest::mouseClick(dialog.btnRecover(), Qt::LeftButton);
    QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 1);
    QTest::mouseClick(dialog.btnDiscard(), Qt::LeftButton);
    // Discarding p120 completes the batch, so the last 50 rows follow and the label hides as none
    // remain.
    QCOMPARE(dialog.lstCopies()->topLevelItemCount(), 50);
    QVERIFY(!dialog.lblMore()->isVisible());
    // A new batch keeps the dialog open; only a decided last batch ends it.
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.btnDiscard(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Expected: Recover for 0 to 199 except Discard for 120, and Discard for 200 to 249.
    std::vector<RecoveryAction> expected(250, RecoveryAction::Recover);
    expected[120] = RecoveryAction::Discard;
    std::fill(expected.begin() + 200, expected.end(), RecoveryAction::Discard);
    QVERIFY(dialog.Actions() == expected);
}

// Recovering very many copies at once opens a bounded number of pages; the
// other copies stay, still offered, and the user is told.
void TestEditorRecovery::recoverManyOpensABoundedNumber()
{
    EditorFixture f;
    RecoveryStore store(f.RecoveryPath());
    QVERIFY(store.Prepare());
    // All 26 copies count as left by a gone instance, so all are offered.
    for (int i = 0; i < 26; ++i)
        QVERIFY(!PlantCopy(store, QString(), QStringLiteral("page %1").arg(i)).isEmpty());
    f.frame->Recovery().chooseRecovery = [](const std::vector<RecoveryEntry> &entries) {
        return std::vector<RecoveryAction>(entries.size(), RecoveryAction::Recover);
    };
    QVERIFY(f.frame->Load(QString()));
    const int opened = f.frame->CountEditorWindows();
    QVERIFY(opened > 0 && opened < 26);
    QCOMPARE(f.ui->errors.size(), 1);
    // The one error states how many copies were not opened.
    QVERIFY2(f.ui->errors.front().contains(QString::number(26 - opened)), qPrintable(f.ui->errors.front()));
    int offeredAgain = 0;
    for (const RecoveryEntry &e : store.List())
        offeredAgain += e.record.sInstance == QStringLiteral("GONE");
    QCOMPARE(offeredAgain, 26 - opened);
}

void TestEditorRecovery::refusedFolderToldOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("another user's folder") << "foreign";
}

// A recovery folder that is refused is told in an error box, once, and
// autosave is off; the status bar's later texts cannot hide it.
void TestEditorRecovery::refusedFolderToldOnce()
{
    QFETCH(QString, how);
    EditorFixture f;
    const QByteArray folder = QFile::encodeName(f.RecoveryPath());
    if (how == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(f.Path(QStringLiteral("elsewhere"))));
        // The recovery path becomes a symbolic link to a real folder.
        QVERIFY(QFile::link(f.Path(QStringLiteral("elsewhere")), f.RecoveryPath()));
    } else {
        if (::geteuid() != 0)
            QSKIP("a folder of another user needs the superuser");
        QVERIFY(QDir().mkpath(f.RecoveryPath()));
        // A real folder owned by another user.
        QVERIFY(::chown(folder.constData(), 12345, 12345) == 0);
    }
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(f.ui->errors.size(), 1);
    QVERIFY2(f.ui->errors.front().contains(f.RecoveryPath()), qPrintable(f.ui->errors.front()));
    // The report names the folder and says autosave is off, and the interval is 0.
    QVERIFY2(f.ui->errors.front().endsWith(QStringLiteral("Autosave is off.")), qPrintable(f.ui->errors.front()));
    QCOMPARE(f.frame->Recovery().Saver().Interval().count(), 0);
    // Applying settings again must neither turn autosave back on nor report a second time.
    f.frame->Recovery().ApplySettings();
    frmEditor *editor = f.frame->NewEditorWindow();
    Edit(*editor, QStringLiteral("edited"));
    QCOMPARE(f.ui->errors.size(), 1);
    // A new edit is not scheduled for a copy and adds no error.
    QVERIFY(!f.frame->Recovery().Saver().IsScheduled(editor->Document()));
}

// Builds the application object the widget tests need and runs every private slot of the class.
QTEST_MAIN(TestEditorRecovery)
#include "tst_editor_recovery.moc"
