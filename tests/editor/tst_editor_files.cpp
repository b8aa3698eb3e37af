// Opening and saving projects from the editor: save, save as and its ".qob"
// rule, save all, the backup copy, a failed save, the question about unsaved
// changes on Close, Close All and Exit, the recent list and its menus, and a
// file opened twice.
#include "EditorFixture.h"
#include "FileDialogTyping.h"
#include "TestSupport.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlStatusButtons.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"
#include "services/TempFolder.h"
#include "services/ui/AppContext.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace qob;
using Answer = Interaction::Answer;

Q_DECLARE_METATYPE(qob::Interaction::Answer)

namespace {

// What the next save dialog gets: a name typed into `folder` with filter
// `filter` (1-based), or a cancel when `name` is empty.
void AnswerNextSaveDialog(const QString &folder, const QString &name, int filter = 1)
{
    // The lambda is queued with a zero delay because the dialog runs its own modal loop once the
    // action is triggered, so the caller must arm it before the trigger. It then finds the open
    // dialog as the active modal widget. A failed QVERIFY or QCOMPARE in here only leaves the
    // lambda and records the failure.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save File..."));
        // An empty name cancels, and this is checked before the filter count. That way the cancel
        // calls, which pass an empty folder, do not depend on the dialog's filters.
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // The filter is counted from 1, so filter 2 selects nameFilters().at(1). Exactly two
        // filters are expected, matching the two cases in saveAsNamesTheFile_data.
        QCOMPARE(dialog->nameFilters().size(), 2);
        dialog->selectNameFilter(dialog->nameFilters().at(filter - 1));
        dialog->setDirectory(folder);
        dialog->selectFile(name);
        static_cast<QDialog *>(dialog)->accept();
    });
}

// Writes a page that has only a title, without any editor. It returns the error text from
// SaveProjectFile, which the tests compare with an empty string to mean success.
QString WritePage(const QString &path, const QString &title = QString())
{
    clsPage page;
    page.sPageTitle = title;
    SilentInteraction silent;
    return SaveProjectFile(path, page, false, silent);
}

// Reads a saved page back and returns its title. On a load error it returns the text "<error> "
// followed by the message, so a failed QCOMPARE shows why instead of an empty title.
QString TitleInFile(const QString &path, TempFolder &temp)
{
    clsPage page;
    SilentInteraction silent;
    const QString error = LoadProjectFile(path, page, silent, temp);
    return error.isEmpty() ? page.sPageTitle : QStringLiteral("<error> ") + error;
}

// Returns an empty array if the file cannot be opened. The tests use it to compare a file byte for
// byte before and after a save.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Changes the page as an edit would: the change, the pending flag, the redraw.
void Edit(AppContext &, frmEditor &editor, const QString &title)
{
    editor.Page().sPageTitle = title;
    // MarkChanged sets the pending flag and the redraw shows it: after this the window caption
    // ends in "*" and UnsavedData() is true, as the tests check.
    editor.Document().MarkChanged();
    editor.RedrawPage();
}

// Window bar buttons are numbered from 1 and matched by their key against the editor's WindowKey.
// "<no button>" makes a missing button show up plainly in a comparison.
QString ButtonCaptionOf(const frmContainer &frame, const frmEditor &editor)
{
    const ctlStatusButtons *bar = frame.windowManager();
    for (int i = 1; i <= bar->ButtonCount(); ++i)
        if (bar->Button(i).sKey == editor.WindowKey())
            return bar->Button(i).sCaption;
    return QStringLiteral("<no button>");
}

// Reads the four recent-file slots of one menu, top to bottom, and returns the paths stored in the
// data of the visible ones. The entry callback lets the same check read the frame's menu or any
// editor's menu.
QStringList ShownRecent(const std::function<QAction *(int)> &entry)
{
    QStringList shown;
    for (int i = 1; i <= 4; ++i)
        if (entry(i)->isVisible())
            shown << entry(i)->data().toString();
    return shown;
}

} // namespace

// Each slot builds its own EditorFixture, so each test starts with a fresh frame, settings and
// temporary folder. The fixture's ui records errors, questions and status texts, and answers
// questions from its answers list in order.
class TestEditorFiles : public QObject {
    Q_OBJECT
private slots:
    void saveAsNamesTheFile_data();
    void saveAsNamesTheFile();
    void saveAsCancelledOrRefused();
    void saveAsTakesAPatternAsFilter();
    void saveWritesTheNamedFile();
    void backupCopy_data();
    void backupCopy();
    void failedSaveKeepsThePreviousFile();
    void saveAllVisitsEveryWindow();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void closeAllKeepsOnlyCancelled();
    void exitStopsAtCancel();
    void recentListOrderAndLimit();
    void recentMenusFollowTheList();
    void fileOpenTwiceActivatesItsWindow();
};

// With the first filter, ".qob" is added unless the name already ends in it, in any letter case:
// "notes.txt" becomes "notes.txt.qob" and "PAGE.QOB" stays as it is. The second filter writes the
// name exactly as typed.
void TestEditorFiles::saveAsNamesTheFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("first filter, no extension") << "page" << 1 << "page.qob";
    QTest::newRow("first filter, capital .QOB kept") << "PAGE.QOB" << 1 << "PAGE.QOB";
    QTest::newRow("first filter, other extension") << "notes.txt" << 1 << "notes.txt.qob";
    QTest::newRow("second filter, as typed") << "plain" << 2 << "plain";
    QTest::newRow("second filter, .qob kept") << "other.qob" << 2 << "other.qob";
}

void TestEditorFiles::saveAsNamesTheFile()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    EditorFixture f;
    // Load with an empty command line starts the frame with no page. It returns false only when
    // the start fails, as in temporaryFolderFailureEndsStart.
    QVERIFY(f.frame->Load(QString()));
    frmEditor *editor = f.frame->NewEditorWindow();
    Edit(*f.context, *editor, QStringLiteral("saved as"));
    QVERIFY(editor->windowTitle().endsWith(QLatin1Char('*')));

    const QString folder = f.Path(QStringLiteral("pages"));
    // The folder must exist before the dialog is pointed at it with setDirectory.
    QVERIFY(QDir().mkpath(folder));
    AnswerNextSaveDialog(folder, typed, filter);
    editor->Action(frmEditor::Command::SaveAs)->trigger();

    const QString path = folder + QLatin1Char('/') + written;
    QCOMPARE(f.ui->errors, QStringList());
    QVERIFY(IsProjectFile(path));
    QCOMPARE(TitleInFile(path, f.context->Temp()), QStringLiteral("saved as"));
    // Exactly one file is in the folder, so the extension is added once and no temporary or backup
    // file is left next to it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
    QCOMPARE(editor->Document().FileName(), path);
    QCOMPARE(editor->windowTitle(), path);
    QCOMPARE(ButtonCaptionOf(*f.frame, *editor), path);
    QVERIFY(!editor->UnsavedData());
    // A successful Save As puts the path first in the recent list and in slot 1 of both the
    // frame's and the editor's recent menus. It also remembers the folder alone in sRecentSave for
    // the next dialog.
    QCOMPARE(f.context->settings.sRecentFiles.value(0), path);
    QCOMPARE(f.frame->mnuRecent(1)->data().toString(), path);
    QCOMPARE(editor->mnuRecent(1)->data().toString(), path);
    QCOMPARE(f.context->settings.sRecentSave, folder);
}

void TestEditorFiles::saveAsCancelledOrRefused()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    frmEditor *editor = f.frame->NewEditorWindow();
    // Until its first save, a page's FileName equals this untitled name (for example "NewFile1").
    // The checks below use it to show that nothing was renamed.
    const QString initial = editor->Document().InitialName();
    Edit(*f.context, *editor, QStringLiteral("new"));

    // "&Save" of a page never saved shows the save dialog; cancelling it
    // changes nothing.
    AnswerNextSaveDialog(QString(), QString());
    editor->Action(frmEditor::Command::Save)->trigger();
    QCOMPARE(editor->Document().FileName(), initial);
    QVERIFY(editor->Document().IsNeverSaved());
    QVERIFY(editor->UnsavedData());
    QVERIFY(f.context->settings.sRecentFiles.isEmpty());

    // The dialog asked about "taken", not about the "taken.qob" the first
    // filter makes of it: that replacement is asked about, and No keeps it.
    const QString taken = f.Path(QStringLiteral("taken.qob"));
    // Before this save the editor was never saved, so the dialog below opens at f.dir and "taken"
    // with the first filter becomes exactly this file.
    QCOMPARE(WritePage(taken, QStringLiteral("keep me")), QString());
    const QByteArray before = Bytes(taken);
    f.ui->answers = {Answer::No};
    AnswerNextSaveDialog(f.dir.path(), QStringLiteral("taken"));
    // Answering No to the overwrite question makes SaveEditorAs return false. The file keeps its
    // bytes and the editor keeps its untitled name. The question names the full path with ".qob",
    // not the typed name.
    QVERIFY(!SaveEditorAs(*f.context, *f.frame, *editor));
    QCOMPARE(f.ui->questions.size(), 1);
    QVERIFY(f.ui->questions.last().contains(taken));
    QCOMPARE(Bytes(taken), before);
    QCOMPARE(editor->Document().FileName(), initial);

    // The same route answered Yes overwrites the file and the editor takes its name.
    f.ui->answers = {Answer::Yes};
    AnswerNextSaveDialog(f.dir.path(), QStringLiteral("taken"));
    QVERIFY(SaveEditorAs(*f.context, *f.frame, *editor));
    QCOMPARE(TitleInFile(taken, f.context->Temp()), QStringLiteral("new"));
    QCOMPARE(editor->Document().FileName(), taken);
}

void TestEditorFiles::saveAsTakesAPatternAsFilter()
{
    // "*" and Return in the Save As dialog lists files; it saves nothing
    // and the page keeps its name. The name typed next is the one saved.
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // Pointing sRecentSave at f.dir makes the dialog open there, which is where page.qob is then
    // expected.
    f.context->settings.sRecentSave = f.dir.path();
    frmEditor *editor = f.frame->NewEditorWindow();
    Edit(*f.context, *editor, QStringLiteral("typed"));
    bool stayedOpen = false;
    // stayedOpen is read after SaveEditorAs returns. It records that typing "*" left the dialog
    // open, meaning it was taken as a filter and not as a file name. The reject runs only if
    // "page" did not close the dialog, so a failure cannot leave the test stuck in the modal loop.
    QTimer::singleShot(0, [&stayedOpen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(qobtest::TypeFileName(*dialog, QStringLiteral("*")));
        stayedOpen = dialog->isVisible();
        QVERIFY(qobtest::TypeFileName(*dialog, QStringLiteral("page")));
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(SaveEditorAs(*f.context, *f.frame, *editor));
    QVERIFY(stayedOpen);
    // No file literally named "*.qob" or "*" was created by the pattern.
    QVERIFY(!QFileInfo::exists(f.Path(QStringLiteral("*.qob"))));
    QVERIFY(!QFileInfo::exists(f.Path(QStringLiteral("*"))));
    QCOMPARE(editor->Document().FileName(), f.Path(QStringLiteral("page.qob")));
    QCOMPARE(TitleInFile(f.Path(QStringLiteral("page.qob")), f.context->Temp()), QStringLiteral("typed"));
}

void TestEditorFiles::saveWritesTheNamedFile()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString path = f.Path(QStringLiteral("Named.qob"));
    QCOMPARE(WritePage(path, QStringLiteral("first")), QString());
    // OpenProjectWindow returns the new editor, or null when the file cannot be opened.
    frmEditor *editor = f.frame->OpenProjectWindow(path);
    QVERIFY(editor);
    Edit(*f.context, *editor, QStringLiteral("second"));
    QCOMPARE(editor->windowTitle(), path + QLatin1Char('*'));

    // The frame's Save button acts on the active editor, without a dialog.
    QCOMPARE(f.context->oActiveEditor.data(), editor);
    // The signal is emitted directly instead of clicking, so the frame does not need to be shown.
    // The button acts on whatever oActiveEditor points to.
    emit f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Save)->Click();
    QCOMPARE(f.ui->errors, QStringList());
    QCOMPARE(TitleInFile(path, f.context->Temp()), QStringLiteral("second"));
    QCOMPARE(editor->windowTitle(), path);
    QCOMPARE(ButtonCaptionOf(*f.frame, *editor), path);
    QVERIFY(!editor->UnsavedData());
    // The status message names the file without its folder.
    QVERIFY(f.ui->statuses.contains(QStringLiteral("File Named.qob Saved...")));
}

void TestEditorFiles::backupCopy_data()
{
    QTest::addColumn<bool>("useBackup");
    QTest::newRow("USEBACKUP on") << true;
    QTest::newRow("USEBACKUP off") << false;
}

void TestEditorFiles::backupCopy()
{
    QFETCH(bool, useBackup);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // Set after Load, so it overrides the value the fixture's settings file gave.
    f.context->settings.bUseBackup = useBackup;
    const QString path = f.Path(QStringLiteral("page.qob"));
    QCOMPARE(WritePage(path, QStringLiteral("previous")), QString());
    const QByteArray previous = Bytes(path);
    frmEditor *editor = f.frame->OpenProjectWindow(path);
    QVERIFY(editor);
    Edit(*f.context, *editor, QStringLiteral("current"));
    QVERIFY(SaveEditor(*f.context, *f.frame, *editor));

    QCOMPARE(TitleInFile(path, f.context->Temp()), QStringLiteral("current"));
    // The backup name is the full file name with ".bak" added, here "page.qob.bak", and it holds
    // the bytes from before the save.
    QCOMPARE(QFileInfo::exists(path + QStringLiteral(".bak")), useBackup);
    if (useBackup)
        QCOMPARE(Bytes(path + QStringLiteral(".bak")), previous);
}

void TestEditorFiles::failedSaveKeepsThePreviousFile()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString path = f.Path(QStringLiteral("page.qob"));
    QCOMPARE(WritePage(path, QStringLiteral("on disk")), QString());
    const QByteArray before = Bytes(path);
    frmEditor *editor = f.frame->OpenProjectWindow(path);
    QVERIFY(editor);

    // A picture whose temporary picture file vanishes after it was drawn
    // cannot be written.
    const QString gone = f.context->Temp().FilePath(QStringLiteral("qob_tempfile_gone.tmp"));
    // A 4 by 3 image, matching lRight and lBottom below, saved as PNG so the object can draw it.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(gone, "PNG"));
    auto picture = std::make_unique<clsObjInfo>();
    picture->CreateType(kTypePicture);
    picture->AssignNewWidgetID(editor->Page());
    picture->lRight = 4;
    picture->lBottom = 3;
    picture->Picture()->sTmpFileName = gone;
    picture->Picture()->iTmpType = 7;
    editor->Page().CollObjects.push_back(std::move(picture));
    editor->Page().sPageTitle = QStringLiteral("in memory");
    editor->Document().MarkChanged();
    editor->RedrawPage();
    // After the redraw the picture has a drawn surface in memory. Only the file behind it is
    // removed next, so drawing already worked but writing the page must fail.
    QVERIFY(editor->Page().CollObjects.back()->Picture()->getHDC());
    QVERIFY(QFile::remove(gone));
    // Errors from opening the page are dropped, so the counts below refer to the saves alone.
    f.ui->errors.clear();

    QVERIFY(!SaveEditor(*f.context, *f.frame, *editor));
    QCOMPARE(f.ui->errors.size(), 1);
    // The exact message, including its code and the path of the missing picture file.
    QCOMPARE(f.ui->errors.last(), QStringLiteral("(80040001) Error saving image '%1'.").arg(gone));
    // After the failed save the file on disk is unchanged byte for byte. The editor keeps its
    // name, its "*" and its pending flag.
    QCOMPARE(Bytes(path), before);
    QCOMPARE(editor->Document().FileName(), path);
    QCOMPARE(editor->windowTitle(), path + QLatin1Char('*'));
    QVERIFY(editor->UnsavedData());
    // Nothing half written is left beside it; a ".bak" made for the save
    // holds the previous file as well.
    const QStringList left = QDir(f.dir.path()).entryList({QStringLiteral("page*")}, QDir::Files);
    // QVERIFY2 prints the files actually found when neither allowed set matches.
    QVERIFY2(left == QStringList{QStringLiteral("page.qob")}
                 || left == (QStringList{QStringLiteral("page.qob"), QStringLiteral("page.qob.bak")}),
             qPrintable(left.join(QLatin1Char(' '))));
    if (left.size() == 2)
        QCOMPARE(Bytes(path + QStringLiteral(".bak")), before);

    // Save As to a new name fails the same way and keeps the old name.
    AnswerNextSaveDialog(f.dir.path(), QStringLiteral("other"));
    // The second failure adds exactly one error. The new name is not created and the editor is not
    // renamed.
    QVERIFY(!SaveEditorAs(*f.context, *f.frame, *editor));
    QCOMPARE(f.ui->errors.size(), 2);
    QVERIFY(!QFileInfo::exists(f.Path(QStringLiteral("other.qob"))));
    QCOMPARE(editor->Document().FileName(), path);

    // Closing with Yes: the save fails again, so the window stays open.
    f.ui->answers = {Answer::Yes};
    // CloseWindow returns false because the save it tried failed, so the window stays open and the
    // file keeps its old bytes.
    QVERIFY(!editor->CloseWindow());
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    QCOMPARE(Bytes(path), before);
}

void TestEditorFiles::saveAllVisitsEveryWindow()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString path = f.Path(QStringLiteral("a.qob"));
    QCOMPARE(WritePage(path, QStringLiteral("old")), QString());
    frmEditor *named = f.frame->OpenProjectWindow(path);
    QVERIFY(named);
    frmEditor *fresh = f.frame->NewEditorWindow();
    Edit(*f.context, *named, QStringLiteral("new a"));
    Edit(*f.context, *fresh, QStringLiteral("new b"));

    // The page never saved shows its dialog; cancelling it leaves it unsaved
    // and the other page is still saved.
    AnswerNextSaveDialog(QString(), QString());
    // Save All is triggered from the untitled window, but the named page is saved as well. Only
    // one dialog answer is armed, for the untitled page, and it cancels.
    fresh->Action(frmEditor::Command::SaveAll)->trigger();
    QCOMPARE(TitleInFile(path, f.context->Temp()), QStringLiteral("new a"));
    QVERIFY(!named->UnsavedData());
    QVERIFY(fresh->UnsavedData());
    QVERIFY(fresh->Document().IsNeverSaved());
}

// dialogName is only used for a never-saved page answered Yes; the other rows never open the save
// dialog. staysOpen and written are the expected outcomes.
void TestEditorFiles::closeAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("dialogName"); // "" cancels the save dialog
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("unchanged: no question") << true << false << Answer::Cancel << "" << false << false;
    QTest::newRow("Cancel keeps the window") << true << true << Answer::Cancel << "" << true << false;
    QTest::newRow("No closes without saving") << true << true << Answer::No << "" << false << false;
    QTest::newRow("Yes saves and closes") << true << true << Answer::Yes << "" << false << true;
    QTest::newRow("Yes, never saved, dialog cancelled") << false << true << Answer::Yes << "" << true << false;
    QTest::newRow("Yes, never saved, named") << false << true << Answer::Yes << "fresh" << false << true;
}

void TestEditorFiles::closeAsksAboutUnsavedChanges()
{
    QFETCH(bool, named);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(QString, dialogName);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // For a named page the file holds "old" before the test. For a never-saved page, fresh.qob is
    // the file the dialog would create from "fresh" with the first filter.
    QString path = f.Path(QStringLiteral("page.qob"));
    frmEditor *editor = nullptr;
    if (named) {
        QCOMPARE(WritePage(path, QStringLiteral("old")), QString());
        editor = f.frame->OpenProjectWindow(path);
    } else {
        editor = f.frame->NewEditorWindow();
        path = f.Path(QStringLiteral("fresh.qob"));
    }
    QVERIFY(editor);
    // Taken before closing. For a never-saved page this is the untitled name, and the question
    // names the page by it.
    const QString name = editor->Document().FileName();
    if (edited)
        Edit(*f.context, *editor, QStringLiteral("new"));

    f.ui->answers = {answer};
    // The dialog is armed only on the route that opens it. In the "dialog cancelled" row
    // dialogName is empty, so the dialog is rejected and the close is dropped.
    if (!named && answer == Answer::Yes)
        AnswerNextSaveDialog(f.dir.path(), dialogName);
    editor->Action(frmEditor::Command::Close)->trigger();

    // Exactly one question, worded as shown, and only when the page has unsaved changes; an
    // unchanged page closes without asking.
    QCOMPARE(f.ui->questions,
             edited ? QStringList{QStringLiteral("Save changes on '%1'?").arg(name)} : QStringList());
    QCOMPARE(f.frame->CountEditorWindows(), staysOpen ? 1 : 0);
    // The window bar's buttons follow the windows: a closed window also loses its button. After a
    // close there is no active editor left.
    QCOMPARE(f.frame->windowManager()->ButtonCount(), staysOpen ? 1 : 0);
    if (!staysOpen)
        QVERIFY(f.context->oActiveEditor.isNull());
    // A file that exists must hold "new" if the close saved it and "old" otherwise. For a
    // never-saved page that was not saved, fresh.qob must not exist at all.
    if (written || named)
        QCOMPARE(TitleInFile(path, f.context->Temp()), written ? QStringLiteral("new") : QStringLiteral("old"));
    else
        QVERIFY(!QFileInfo::exists(path));
}

void TestEditorFiles::closeAllKeepsOnlyCancelled()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    frmEditor *untouched = f.frame->NewEditorWindow();
    frmEditor *kept = f.frame->NewEditorWindow();
    frmEditor *dropped = f.frame->NewEditorWindow();
    Edit(*f.context, *kept, QStringLiteral("kept"));
    Edit(*f.context, *dropped, QStringLiteral("dropped"));
    // The questions come in window creation order. The untouched window has no changes, so it is
    // not asked about.
    const QStringList asked{QStringLiteral("Save changes on '%1'?").arg(kept->Document().FileName()),
                            QStringLiteral("Save changes on '%1'?").arg(dropped->Document().FileName())};
    Q_UNUSED(untouched);

    // Answers are used in order: Cancel for "kept" and No for "dropped". Cancelling one window
    // does not stop Close All from going on to the rest, and only the cancelled window survives.
    f.ui->answers = {Answer::Cancel, Answer::No};
    kept->Action(frmEditor::Command::CloseAll)->trigger();
    QCOMPARE(f.ui->questions, asked);
    QCOMPARE(f.frame->EditorWindows(), QList<frmEditor *>{kept});
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 1);
}

void TestEditorFiles::exitStopsAtCancel()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString first = f.Path(QStringLiteral("first.qob"));
    const QString second = f.Path(QStringLiteral("second.qob"));
    QCOMPARE(WritePage(first, QStringLiteral("old")), QString());
    QCOMPARE(WritePage(second, QStringLiteral("old")), QString());
    frmEditor *one = f.frame->OpenProjectWindow(first);
    frmEditor *two = f.frame->OpenProjectWindow(second);
    QVERIFY(one && two);
    Edit(*f.context, *one, QStringLiteral("one"));
    Edit(*f.context, *two, QStringLiteral("two"));
    // An empty file named like the program's temporary files. Whether it survives shows whether
    // the exit reached its cleanup.
    const QString leftover = f.context->Temp().FilePath(QStringLiteral("qob_tempfile_99.tmp"));
    QFile tmp(leftover);
    QVERIFY(tmp.open(QIODevice::WriteOnly));
    tmp.close();

    // The active window goes first: saved and closed; the other answers
    // Cancel, which stops the exit with everything still open as it was.
    QCOMPARE(f.context->oActiveEditor.data(), two);
    f.ui->answers = {Answer::Yes, Answer::Cancel};
    two->Action(frmEditor::Command::Exit)->trigger();
    QCOMPARE(f.ui->questions.size(), 2);
    QVERIFY(f.ui->questions.at(1).contains(first));
    QCOMPARE(TitleInFile(second, f.context->Temp()), QStringLiteral("two"));
    QCOMPARE(TitleInFile(first, f.context->Temp()), QStringLiteral("old"));
    QCOMPARE(f.frame->EditorWindows(), QList<frmEditor *>{one});
    QVERIFY(one->UnsavedData());
    // After Cancel, the temporary files are still there, so the cleanup runs only when the exit
    // goes through.
    QVERIFY(QFileInfo::exists(leftover));

    // Exit again, answered No: the frame closes and the temporary files go.
    f.ui->answers = {Answer::No};
    // close() returns true once every question is answered without Cancel. Answering No leaves
    // first.qob holding "old".
    QVERIFY(f.frame->close());
    QCOMPARE(f.frame->CountEditorWindows(), 0);
    QCOMPARE(TitleInFile(first, f.context->Temp()), QStringLiteral("old"));
    QVERIFY(!QFileInfo::exists(leftover));
    // The settings file is written on exit. It holds the recent list newest first: second.qob was
    // saved last, then first.qob.
    SettingsStore store(f.IniPath());
    QCOMPARE(store.ReadText(QStringLiteral("RECENT1"), QString()), second);
    QCOMPARE(store.ReadText(QStringLiteral("RECENT2"), QString()), first);
}

void TestEditorFiles::recentListOrderAndLimit()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << f.Path(QStringLiteral("p%1.qob").arg(i));
        QCOMPARE(WritePage(paths.last()), QString());
    }
    for (const QString &path : paths)
        QVERIFY(f.frame->OpenProjectWindow(path));
    const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
    // Five files were opened but the list keeps only the four newest, newest first, so p1 has
    // dropped out.
    QCOMPARE(f.context->settings.sRecentFiles, newestFirst);

    // A listed file, even in other letter case, keeps its place.
    f.frame->AddRecentFile(paths[2].toUpper());
    // EditorWindows is in opening order, so index 3 is p4's window. Reopening p4 after closing it
    // leaves the list exactly as it was.
    frmEditor *shown = f.frame->EditorWindows().at(3);
    QVERIFY(shown->CloseWindow());
    QVERIFY(f.frame->OpenProjectWindow(paths[3]));
    QCOMPARE(f.context->settings.sRecentFiles, newestFirst);
    QCOMPARE(f.ui->errors, QStringList());
}

void TestEditorFiles::recentMenusFollowTheList()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    frmEditor *a = f.frame->NewEditorWindow();
    frmEditor *b = f.frame->NewEditorWindow();
    const QString amp = f.Path(QStringLiteral("R&D page.qob"));
    const QString gone = f.Path(QStringLiteral("gone.qob"));
    QCOMPARE(WritePage(amp, QStringLiteral("ampersand")), QString());
    f.frame->AddRecentFile(amp);
    f.frame->AddRecentFile(gone);
    // The menus are read only after this refresh. The list is newest first, so "gone" is slot 1
    // and the "&" file is slot 2.
    f.frame->RefreshRecentMenus();
    const QStringList both{gone, amp};
    for (const frmEditor *editor : {a, b}) {
        QCOMPARE(ShownRecent([editor](int i) { return editor->mnuRecent(i); }), both);
        QVERIFY(editor->mnuRecentFiles()->isEnabled());
    }
    QCOMPARE(ShownRecent([&f](int i) { return f.frame->mnuRecent(i); }), both);

    // An entry whose file is gone: message 0014, then it leaves every menu.
    a->mnuRecent(1)->trigger();
    QCOMPARE(f.ui->errors, QStringList{QStringLiteral("File '%1' does not exist.").arg(gone)});
    QCOMPARE(f.context->settings.sRecentFiles, QStringList{amp});
    // The removal shows in both editors' menus and in the frame's menu.
    for (const frmEditor *editor : {a, b})
        QCOMPARE(ShownRecent([editor](int i) { return editor->mnuRecent(i); }), QStringList{amp});
    QCOMPARE(ShownRecent([&f](int i) { return f.frame->mnuRecent(i); }), QStringList{amp});

    // A path with "&" opens as it is, from an editor's menu and the frame's.
    b->mnuRecent(1)->trigger();
    QCOMPARE(f.frame->CountEditorWindows(), 3);
    QCOMPARE(f.context->oActiveEditor->Document().FileName(), amp);
    // Opening it added no error beyond the one from "gone".
    QCOMPARE(f.ui->errors.size(), 1);

    // An empty list disables every "Recent files" submenu.
    f.frame->RemoveRecentFile(amp.toUpper());
    f.frame->RefreshRecentMenus();
    QVERIFY(!f.frame->mnuRecentFiles()->isEnabled());
    for (const frmEditor *editor : f.frame->EditorWindows())
        QVERIFY(!editor->mnuRecentFiles()->isEnabled());
}

void TestEditorFiles::fileOpenTwiceActivatesItsWindow()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString path = f.Path(QStringLiteral("Page.qob"));
    QCOMPARE(WritePage(path), QString());
    frmEditor *first = f.frame->OpenProjectWindow(path);
    QVERIFY(first);
    Edit(*f.context, *first, QStringLiteral("changed"));
    QVERIFY(first->windowTitle().endsWith(QLatin1Char('*')));
    frmEditor *other = f.frame->NewEditorWindow();
    // A new window became active, so the check below can see the first window being brought
    // forward.
    QCOMPARE(f.context->oActiveEditor.data(), other);

    // Asked for again in other letter case while its caption has the "*":
    // message 0005, no second window, and the window showing it comes forward.
    const QString upper = f.Path(QStringLiteral("PAGE.QOB"));
    // OpenProjectWindow returns null. The message repeats the path as asked for, in upper case,
    // even though the path matched the open file.
    QVERIFY(!f.frame->OpenProjectWindow(upper));
    QCOMPARE(f.ui->errors, QStringList{QStringLiteral("The file '%1' is already open.").arg(upper)});
    QCOMPARE(f.frame->CountEditorWindows(), 2);
    // The open window comes forward in three places: the context's active editor, the MDI area's
    // active subwindow and the window bar's selected button.
    QCOMPARE(f.context->oActiveEditor.data(), first);
    QCOMPARE(f.frame->MdiArea()->activeSubWindow(), first->SubWindow());
    const ctlStatusButtons *bar = f.frame->windowManager();
    QCOMPARE(bar->ButtonCount(), 2);
    QCOMPARE(bar->Button(bar->SelectedPosition()).sKey, first->WindowKey());
    // The changes in memory are kept; the file was not loaded again over them.
    QVERIFY(first->UnsavedData());
}

QTEST_MAIN(TestEditorFiles)
#include "tst_editor_files.moc"
