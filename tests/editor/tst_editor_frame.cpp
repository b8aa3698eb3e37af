// The frame: start sequence, editor windows and their menus, tool bar and
// tools, the window bar, recent files, preview, help, default colours, exit.
#include "EditorFixture.h"
#include "ModalWatch.h"
#include "PageBuilder.h"

#include "controls/ctlButtonImage.h"
#include "controls/ctlProgress3DFade.h"
#include "controls/ctlStatusButtons.h"
#include "editor/PageCanvas.h"
#include "editor/Preview.h"
#include "editor/SingleInstance.h"
#include "editor/WelcomePage.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "document/PageDocument.h"
#include "services/ui/DialogInteraction.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecRect.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>

using qob::frmContainer;
using qob::frmEditor;
using Button = qob::frmContainer::ToolbarButton;

namespace {

// Flattens a menu into one line such as "&File: &New [Ctrl+N] | --- | Recent files>": separators
// become "---", submenus get ">", and any shortcut follows in brackets as QKeySequence::toString
// gives it.
QString MenuText(const QMenu *menu)
{
    QStringList entries;
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (action->isSeparator())
            entries << QStringLiteral("---");
        else if (action->menu())
            entries << action->text() + QStringLiteral(">");
        else if (action->shortcut().isEmpty())
            entries << action->text();
        else
            entries << action->text() + QStringLiteral(" [") + action->shortcut().toString() + QStringLiteral("]");
    }
    return menu->title() + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
}

// Returns the object names of the enabled tool bar buttons, in the order of the ToolbarButton
// values from 0 to kToolbarButtonCount - 1.
QStringList EnabledToolbarButtons(const frmContainer &frame)
{
    QStringList names;
    for (int i = 0; i < frmContainer::kToolbarButtonCount; ++i) {
        auto *button = frame.ToolbarButtonOf(Button(i));
        if (button->isEnabled())
            names << button->objectName();
    }
    return names;
}

// The codes are the tool box's tools, as paired with their buttons in toolBoxSelectsTool. The
// function returns false at the first tool whose enabled state differs from expected.
bool ToolsEnabled(const frmContainer &frame, bool expected)
{
    for (int code : {0, 2, 3, 4, 6, 7, 8})
        if (frame.ToolButtonOf(code)->isEnabled() != expected)
            return false;
    return true;
}

// Returns the error text of WriteWelcomePage; the tests compare it with an empty string to mean
// success.
QString WriteSamplePage(const QString &path)
{
    return qob::WriteWelcomePage(path);
}

} // namespace

class TestEditorFrame : public QObject {
    Q_OBJECT
private slots:
    void startWithoutDocument();
    void firstStartOpensWelcomePage();
    void commandLineFileIsOpened();
    void temporaryFolderFailureEndsStart();
    void editorWindowsComeAndGo();
    void editorMenusHoldEveryEntry_data();
    void editorMenusHoldEveryEntry();
    void frameMenusHoldTheirEntries();
    void windowBarBringsWindowToTop();
    void openingFailuresLeaveNoWindow();
    void recentFiles();
    void toolBoxSelectsTool();
    void toolbarActsOnActiveEditor();
    void previewChoosesBrowser_data();
    void previewChoosesBrowser();
    void helpAndSamples();
    void browserFailureIsReported_data();
    void browserFailureIsReported();
    void cascadeKeepsAUsefulSize_data();
    void cascadeKeepsAUsefulSize();
    void newUserDialogsStartInDocuments_data();
    void newUserDialogsStartInDocuments();
    void defaultBackColourChangesSelection();
    void statusTextAndProgress();
    void exitWritesSettingsAndCleansUp();
    void handOverOpensFile();
    void openingAnOpenFileShowsItsWindow_data();
    void openingAnOpenFileShowsItsWindow();
    void exitShowsThePageItAsksAbout();
    void boxesDoNotWaitOutOfSight();
    void exitDuringADrag();
};

void TestEditorFrame::startWithoutDocument()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    QCOMPARE(f.frame->CountEditorWindows(), 0);
    // With no editor open, only New and Open are enabled, the tools are disabled and the frame
    // shows its own menus.
    QCOMPARE(EnabledToolbarButtons(*f.frame), (QStringList{QStringLiteral("btnNew"), QStringLiteral("btnOpen")}));
    QVERIFY(ToolsEnabled(*f.frame, false));
    QCOMPARE(f.context->iCurrentTool, 0);
    QCOMPARE(f.context->iNewPageCounter, 0);
    QVERIFY(f.context->oActiveEditor.isNull());
    QCOMPARE(f.frame->ShownMenus(), f.frame->FrameMenus());
    // Default colours from the settings; the properties strip closed (not pinned).
    QCOMPARE(f.frame->picDefForeColor()->BackColor(), 0xFF8080);
    QCOMPARE(f.frame->picDefBackColor()->BackColor(), 0);
    QVERIFY(!f.frame->picRight()->isVisibleTo(f.frame.get()));
    // "session.tmp" names the listener; the association was registered.
    QFile session(f.context->Temp().FilePath(QStringLiteral("session.tmp")));
    QVERIFY(session.open(QIODevice::ReadOnly));
    // The token is trimmed so that trailing line ends in the file do not spoil the comparison with
    // the listener's token.
    const QString token = QString::fromLatin1(session.readAll()).trimmed();
    QVERIFY(qob::IsValidSessionToken(token));
    QCOMPARE(token, f.frame->Listener()->Token());
    QVERIFY(qob::HasFileAssociation(QStringLiteral(".qob"), f.context->xdgFolders));
    QVERIFY(f.ui->errors.isEmpty());
}

void TestEditorFrame::firstStartOpensWelcomePage()
{
    // The welcome page and a sample (here named on the command line, as the
    // desktop does when the user opens it from the samples folder) are files
    // of the program's folder: they open as untitled pages, so "Save" asks
    // for a name and the program's files stay as shipped.
    QTemporaryDir program;
    // The shipped files are copied into a temporary program folder, so their modification times
    // can be compared at the end without touching the real share folder.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("samples")));
    for (const char *name : {"welcomee.qob", "samples/lighthouse.qob", "blank.gif"})
        QVERIFY(QFile::copy(QStringLiteral(QOB_SHARE_DIR "/") + QLatin1String(name),
                            program.filePath(QLatin1String(name))));
    const QString welcomeFile = program.filePath(QStringLiteral("welcomee.qob"));
    const QString sampleFile = program.filePath(QStringLiteral("samples/lighthouse.qob"));
    const QDateTime welcomeStamp = QFileInfo(welcomeFile).lastModified();
    const QDateTime sampleStamp = QFileInfo(sampleFile).lastModified();

    EditorFixture f(true, program.path());
    // The sample is named on the command line. It and the welcome page both open here, giving two
    // windows.
    QVERIFY(f.frame->Load(sampleFile));
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    QVERIFY(f.ui->errors.isEmpty());
    // The file the user asked for is in front of the welcome page.
    frmEditor *named = f.frame->EditorWindows().value(0);
    QVERIFY(named);
    QCOMPARE(f.context->oActiveEditor.data(), named);
    QCOMPARE(f.frame->MdiArea()->activeSubWindow(), named->SubWindow());
    // StackingOrder runs from bottom to top, so the last entry is the window in front.
    QCOMPARE(f.frame->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), named->SubWindow());
    QCOMPARE(f.frame->windowManager()->SelectedPosition(), 1);
    QCOMPARE(f.frame->ShownMenus(), named->Menus());
    // After this start the settings store no longer reports a first start of this version.
    QVERIFY(!qob::IsFirstStartOfVersion(f.context->Store()));
    QVERIFY(qob::HasFileAssociation(QStringLiteral(".qob"), f.context->xdgFolders));
    // Neither the welcome page nor the sample enters the recent list.
    QVERIFY(f.context->settings.sRecentFiles.isEmpty());
    QCOMPARE(f.frame->CountEditorWindows(), 2);
    const QStringList titles{QStringLiteral("Lighthouse Tea - Sample page"), QStringLiteral("Welcome to QOB Editor")};
    // Index 0 is the sample and index 1 the welcome page. They take the untitled names NewFile1
    // and NewFile2 and have no unsaved changes.
    for (int i = 0; i < 2; ++i) {
        frmEditor *editor = f.frame->EditorWindows().at(i);
        const QString untitled = QStringLiteral("NewFile%1").arg(i + 1);
        QCOMPARE(editor->Page().sPageTitle, titles.at(i));
        QCOMPARE(editor->Document().FileName(), untitled);
        QCOMPARE(editor->windowTitle(), untitled);
        QCOMPARE(f.frame->windowManager()->Button(i + 1).sCaption, untitled);
        QVERIFY(!editor->UnsavedData());

        qob::ActivateEditor(*f.frame, *editor);
        QString asked;
        QTimer::singleShot(0, [&asked] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            asked = dialog->windowTitle();
            dialog->reject();
        });
        // Because the page is untitled, Save opens the save dialog, which the queued lambda
        // records and cancels. QTRY_COMPARE waits in case the dialog's title is recorded late.
        QTest::mouseClick(f.frame->ToolbarButtonOf(Button::Save), Qt::LeftButton);
        QTRY_COMPARE(asked, QStringLiteral("Save File..."));
        QCOMPARE(editor->Document().FileName(), untitled);
    }
    // The program's files keep their modification times, so nothing wrote to them.
    QCOMPARE(QFileInfo(welcomeFile).lastModified(), welcomeStamp);
    QCOMPARE(QFileInfo(sampleFile).lastModified(), sampleStamp);
}

void TestEditorFrame::commandLineFileIsOpened()
{
    EditorFixture f;
    const QString page = f.Path(QStringLiteral("my page.qob"));
    QCOMPARE(WriteSamplePage(page), QString());
    // The blanks and tab around the command line are trimmed before the path is used.
    QVERIFY(f.frame->Load(QStringLiteral("  ") + page + QStringLiteral(" \t")));
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    frmEditor *editor = f.frame->EditorWindows().first();
    QCOMPARE(editor->windowTitle(), page);
    // A file opened from the command line still uses up the first untitled name.
    QCOMPARE(editor->Document().InitialName(), QStringLiteral("NewFile1"));
    QCOMPARE(f.context->settings.sRecentFiles, QStringList{page});
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 1);
    QCOMPARE(f.frame->windowManager()->Button(1).sCaption, page);
}

void TestEditorFrame::temporaryFolderFailureEndsStart()
{
    EditorFixture f;
    // A file where the folder should be.
    QFile blocker(f.TempPath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!f.frame->Load(QString()));
    QCOMPARE(f.ui->errors.size(), 1);
    QVERIFY(f.ui->errors.first().startsWith(QStringLiteral("Could not create temporaly directory!")));
    QVERIFY(f.ui->errors.first().contains(QStringLiteral("I need a temporaly directory!")));
}

void TestEditorFrame::editorWindowsComeAndGo()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();

    frmEditor *first = f.frame->NewEditorWindow();
    QCOMPARE(first->Document().FileName(), QStringLiteral("NewFile1"));
    QCOMPARE(first->windowTitle(), QStringLiteral("NewFile1"));
    // A new page starts without an insert point, shown as (-1, -1).
    QCOMPARE(first->Document().InsertPoint(), QPoint(-1, -1));
    QVERIFY(first->SubWindow()->isMaximized());
    QCOMPARE(f.context->oActiveEditor.data(), first);
    QCOMPARE(f.frame->ShownMenus(), first->Menus());
    QVERIFY(ToolsEnabled(*f.frame, true));
    const QStringList enabled = EnabledToolbarButtons(*f.frame);
    QVERIFY(enabled.contains(QStringLiteral("btnPreview")));
    QVERIFY(enabled.contains(QStringLiteral("btnProperties")));

    // Once the first window is no longer maximised, the next one opens normal-sized at 533 by 333.
    first->SubWindow()->showNormal();
    frmEditor *second = f.frame->NewEditorWindow();
    QCOMPARE(second->Document().FileName(), QStringLiteral("NewFile2"));
    QVERIFY(!second->SubWindow()->isMaximized());
    QCOMPARE(second->SubWindow()->size(), QSize(533, 333));
    QCOMPARE(f.frame->CountEditorWindows(), 2);
    QCOMPARE(f.context->oActiveEditor.data(), second);

    {
        const auto *bar = f.frame->windowManager();
        QCOMPARE(bar->ButtonCount(), 2);
        // Window bar buttons follow creation order, each keyed by its editor's WindowKey, and the
        // newest is selected.
        QCOMPARE(bar->Button(1).sKey, first->WindowKey());
        QCOMPARE(bar->Button(2).sKey, second->WindowKey());
        QCOMPARE(bar->SelectedPosition(), 2);
        QVERIFY(first->WindowKey() != second->WindowKey());
    }

    // Closing the active window forgets it and resets the tool bar, until
    // the remaining window is active again.
    QVERIFY(second->CloseWindow());
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 1);
    // QTRY_COMPARE waits for the remaining window to become active again through the event loop.
    QTRY_COMPARE(f.context->oActiveEditor.data(), first);
    QCOMPARE(f.frame->windowManager()->SelectedPosition(), 1);

    QVERIFY(first->CloseWindow());
    QTRY_COMPARE(f.frame->CountEditorWindows(), 0);
    QVERIFY(f.context->oActiveEditor.isNull());
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 0);
    QCOMPARE(EnabledToolbarButtons(*f.frame), (QStringList{QStringLiteral("btnNew"), QStringLiteral("btnOpen")}));
    QVERIFY(ToolsEnabled(*f.frame, false));
    QCOMPARE(f.frame->ShownMenus(), f.frame->FrameMenus());

    // The counter goes on: a third window is NewFile3.
    QCOMPARE(f.frame->NewEditorWindow()->Document().FileName(), QStringLiteral("NewFile3"));
}

void TestEditorFrame::editorMenusHoldEveryEntry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // The expected text follows MenuText's format, with entries separated by " | " and shortcuts
    // in brackets.
    QTest::newRow("File") << 0
                          << "&File: &New [Ctrl+N] | &Open | &Save [Ctrl+S] | Save &As... | Save All | Close | Close All"
                             " | --- | &Preview [F11] | &Export [F12] | Export &Fast [Shift+F12] | --- | Recent files>"
                             " | --- | E&xit";
    QTest::newRow("Edit") << 1
                          << "&Edit: Undo [Ctrl+Z] | Redo | --- | Cut [Ctrl+X] | Copy [Ctrl+C] | Paste [Ctrl+P]"
                             " | Paste Here [Ctrl+V] | Delete [Del] | --- | Copy special [Ctrl+B] | Paste special [Ctrl+W]"
                             " | --- | Clear | --- | Transform to picture | Return To Previous Label/Rect | --- | Select All [Ctrl+A]"
                             " | Select None | --- | Bring to Front | Bring Forward | Send Backward | Send to Back | ---"
                             " | Properties... [F4]";
    QTest::newRow("Arrange") << 2
                             << "&Arrange: Align &Left | Align &Center | Align &Right | --- | Align &Top | Align &Middle"
                                " | Align &Bottom | --- | Distribute &Horizontally | Distribute &Vertically | ---"
                                " | Same &Width | Same H&eight | Same &Size";
    QTest::newRow("Tools") << 3
                           << "&Tools: &Options... | --- | &Insert QOB File Object... | --- | Insert Support Button 1"
                              " | Insert Support Button 2 | --- | &Sort Objects... | &Check Before Publishing...";
    QTest::newRow("Window") << 4 << "&Window: Tile &Horizontally | Tile &Vertically | &Cascade | &Arrange Icons";
    QTest::newRow("Help") << 5 << "&Help: Help... | Samples... | --- | &About QOB Editor...";
}

void TestEditorFrame::editorMenusHoldEveryEntry()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    frmEditor *editor = f.frame->NewEditorWindow();
    // An editor has six menus, and index picks the one this row describes.
    QCOMPARE(editor->Menus().size(), 6);
    QCOMPARE(MenuText(editor->Menus().at(index)), expected);
    if (index == 0) {
        // The recent submenu has a "Recent List" header, a separator and four slots whose text is
        // empty while the list is empty. The header is disabled.
        QCOMPARE(MenuText(editor->mnuRecentFiles()), QStringLiteral("Recent files: Recent List | --- |  |  |  | "));
        QVERIFY(!editor->mnuRecentFiles()->actions().first()->isEnabled());
    }
}

void TestEditorFrame::frameMenusHoldTheirEntries()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const auto &menus = f.frame->FrameMenus();
    QCOMPARE(menus.size(), 3);
    // The frame alone has three menus, holding only what works without a page.
    QCOMPARE(MenuText(menus[0]), QStringLiteral("&File: &New [Ctrl+N] | &Open | --- | Recent files> | --- | Exit"));
    QCOMPARE(MenuText(menus[1]), QStringLiteral("&Tools: &Options..."));
    QCOMPARE(MenuText(menus[2]), QStringLiteral("&Help: Help... | Samples... | --- | &About QOB Editor..."));
}

void TestEditorFrame::windowBarBringsWindowToTop()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    frmEditor *first = f.frame->NewEditorWindow();
    first->SubWindow()->showNormal();
    // The first window is moved to a known place, so the geometry check can show that bringing it
    // forward does not move or resize it.
    first->SubWindow()->move(40, 30);
    frmEditor *second = f.frame->NewEditorWindow();
    const QRect firstPlace = first->SubWindow()->geometry();

    auto *bar = f.frame->windowManager();
    // Half a button's width from the left edge is inside button 1; for a width of 120 the click
    // lands at x = 60.
    const int x = bar->btnWidth() / 2; // the first button
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    QCOMPARE(f.frame->MdiArea()->currentSubWindow(), first->SubWindow());
    QCOMPARE(f.context->oActiveEditor.data(), first);
    QCOMPARE(first->SubWindow()->geometry(), firstPlace);
    QCOMPARE(bar->SelectedPosition(), 1);
    Q_UNUSED(second);
}

void TestEditorFrame::openingFailuresLeaveNoWindow()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString page = f.Path(QStringLiteral("Page.qob"));
    QCOMPARE(WriteSamplePage(page), QString());
    QVERIFY(f.frame->OpenProjectWindow(page));

    // The same file again, in other letter case: message 0005, no second window.
    QVERIFY(!f.frame->OpenProjectWindow(f.Path(QStringLiteral("PAGE.qob"))));
    QCOMPARE(f.ui->errors.size(), 1);
    // The message repeats the path as asked for, in its upper-case form.
    QCOMPARE(f.ui->errors.last(), QStringLiteral("The file '%1' is already open.").arg(f.Path(QStringLiteral("PAGE.qob"))));

    // Not a project file: message 0006.
    const QString text = f.Path(QStringLiteral("notes.qob"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a page");
    file.close();
    QVERIFY(!f.frame->OpenProjectWindow(text));
    // A file that is not a valid page is refused with this message and opens no window.
    QCOMPARE(f.ui->errors.last(), QStringLiteral("The file '%1' is not valid or version is unknown.").arg(text));

    // After both failures, only the first window and its button remain, and that button is still
    // selected.
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 1);
    QCOMPARE(f.frame->windowManager()->SelectedPosition(), 1);
}

void TestEditorFrame::recentFiles()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // The frame's recent submenu starts disabled because the list is empty.
    QVERIFY(!f.frame->mnuRecentFiles()->isEnabled());
    QStringList pages;
    for (int i = 1; i <= 5; ++i) {
        pages << f.Path(QStringLiteral("p%1.qob").arg(i));
        QCOMPARE(WriteSamplePage(pages.last()), QString());
        QVERIFY(f.frame->OpenProjectWindow(pages.last()));
    }
    const QStringList latestFour{pages[4], pages[3], pages[2], pages[1]};
    QCOMPARE(f.context->settings.sRecentFiles, latestFour);
    // Every window's menu shows the list.
    for (frmEditor *editor : f.frame->EditorWindows()) {
        QVERIFY(editor->mnuRecentFiles()->isEnabled());
        for (int i = 1; i <= 4; ++i) {
            // Each slot shows the full path, newest first, in every editor's menu.
            QCOMPARE(editor->mnuRecent(i)->text(), latestFour[i - 1]);
            QVERIFY(editor->mnuRecent(i)->isVisible());
        }
    }
    // Adding one already listed (in other case) changes nothing.
    f.frame->AddRecentFile(pages[2].toUpper());
    QCOMPARE(f.context->settings.sRecentFiles, latestFour);

    // A listed file that is gone: message 0014, and it leaves every menu.
    QVERIFY(QFile::remove(pages[3]));
    // The file was deleted after it was listed, so opening it reports it missing and drops it. The
    // list shrinks to three entries and slot 4 is hidden in the frame's menu and in the editors'
    // menus.
    f.frame->OpenRecentFile(pages[3]);
    QCOMPARE(f.ui->errors.last(), QStringLiteral("File '%1' does not exist.").arg(pages[3]));
    QCOMPARE(f.context->settings.sRecentFiles, (QStringList{pages[4], pages[2], pages[1]}));
    QVERIFY(!f.frame->mnuRecent(4)->isVisible());
    QVERIFY(!f.frame->EditorWindows().first()->mnuRecent(4)->isVisible());
}

void TestEditorFrame::toolBoxSelectsTool()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    f.frame->NewEditorWindow();
    const struct {
        const char *name;
        int code;
    } tools[] = {{"objRect", 3}, {"objLabel", 2}, {"objPicture", 4}, {"objHTML", 7},
                 {"objText", 6}, {"objButton", 8}, {"objNull", 0}};
    auto *selected = f.frame->picObjSelected();
    for (const auto &tool : tools) {
        auto *button = f.frame->findChild<qob::ctlButtonImage *>(QString::fromLatin1(tool.name));
        QVERIFY2(button, tool.name);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.context->iCurrentTool, tool.code);
        // ToolButtonOf with a tool code returns the same button that was clicked.
        QCOMPARE(f.frame->ToolButtonOf(tool.code), button);
    }
    // The picture follows the tool; an unknown code keeps the picture.
    f.frame->SelectToolBoxObject(3);
    // The images grabbed from the selected-tool picture tell the tools apart: a rectangle tool and
    // the arrow look different.
    const QImage rect = selected->grab().toImage();
    f.frame->SelectToolBoxObject(0);
    const QImage arrow = selected->grab().toImage();
    QVERIFY(rect != arrow);
    // An unknown code is still stored as the current tool, but the picture keeps showing the
    // previous tool, here the arrow.
    f.frame->SelectToolBoxObject(9);
    QCOMPARE(f.context->iCurrentTool, 9);
    QCOMPARE(selected->grab().toImage(), arrow);
    // Tool tips as the frame gives them.
    QCOMPARE(f.frame->ToolButtonOf(7)->toolTip(), QStringLiteral("HTML Tool"));
    QCOMPARE(f.frame->picDefBackColor()->toolTip(), QStringLiteral("Default BackColor"));
    QCOMPARE(f.frame->ToolbarButtonOf(Button::Open)->toolTip(), QStringLiteral("Open file..."));
}

void TestEditorFrame::toolbarActsOnActiveEditor()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    auto *preview = f.frame->ToolbarButtonOf(Button::Preview);
    // No editor: the button is disabled and a click does nothing.
    QTest::mouseClick(preview, Qt::LeftButton);
    // f.opened records the URLs the fixture was asked to open. It is empty, so the click on the
    // disabled button did nothing.
    QVERIFY(f.opened.isEmpty());

    QTest::mouseClick(f.frame->ToolbarButtonOf(Button::New), Qt::LeftButton);
    QCOMPARE(f.frame->CountEditorWindows(), 1);
    QVERIFY(preview->isEnabled());
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(f.opened.size(), 1);
    // The preview opens its generated file through the desktop as a local-file URL.
    QCOMPARE(f.opened.first(), QUrl::fromLocalFile(qob::PreviewFileName(*f.context)));
}

void TestEditorFrame::previewChoosesBrowser_data()
{
    QTest::addColumn<bool>("useAlt");
    // An alternative browser is used only when it is switched on and its path is set. An empty
    // path falls back to the default browser. A path to a missing program opens nothing and shows
    // one error.
    QTest::addColumn<QString>("altBrowser"); // "@" stands for an existing program
    QTest::addColumn<bool>("defaultBrowser");
    QTest::addColumn<bool>("altStarted");
    QTest::addColumn<bool>("error");
    QTest::newRow("default") << false << "@" << true << false << false;
    QTest::newRow("alt set, path empty") << true << "" << true << false << false;
    QTest::newRow("alt browser") << true << "@" << false << true << false;
    QTest::newRow("alt browser missing") << true << "/no/such/browser" << false << false << true;
}

void TestEditorFrame::previewChoosesBrowser()
{
    QFETCH(bool, useAlt);
    QFETCH(QString, altBrowser);
    QFETCH(bool, defaultBrowser);
    QFETCH(bool, altStarted);
    QFETCH(bool, error);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // The name contains a blank, so the test can show the program gets its argument unsplit.
    const QString program = f.Path(QStringLiteral("my browser"));
    if (altBrowser == QLatin1String("@")) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        altBrowser = program;
    }
    f.context->settings.bUseAltBrowser = useAlt;
    f.context->settings.sAltBrowser = altBrowser;
    frmEditor *editor = f.frame->NewEditorWindow();
    auto object = std::make_unique<qob::clsObjInfo>();
    object->CreateType(qob::kTypeRect);
    object->AssignNewWidgetID(editor->Page());
    editor->Page().CollObjects.push_back(std::move(object));

    editor->Action(frmEditor::Command::Preview)->trigger();
    const QString output = qob::PreviewFileName(*f.context);
    // The preview page is written to preview/preview.htm under the temporary folder.
    QCOMPARE(output, f.TempPath() + QStringLiteral("/preview/preview.htm"));
    QVERIFY(QFileInfo(output).isFile());
    QCOMPARE(f.opened, defaultBrowser ? QList<QUrl>{QUrl::fromLocalFile(output)} : QList<QUrl>{});
    // The browser gets the file as one argument, blanks and all.
    QCOMPARE(f.started, (altStarted ? QList<QStringList>{{program, output}} : QList<QStringList>{}));
    QCOMPARE(f.ui->errors, error ? QStringList{QStringLiteral("File '/no/such/browser' does not exist.")} : QStringList{});
}

void TestEditorFrame::helpAndSamples()
{
    QTemporaryDir program;
    // The program folder starts empty, so there is neither a help page nor a samples folder.
    EditorFixture f(false, program.path());
    QVERIFY(f.frame->Load(QString()));
    // Missing help file and samples folder: nothing happens, nothing is shown.
    f.frame->ShowHelp();
    f.frame->ShowSamples();
    QVERIFY(f.opened.isEmpty());
    QVERIFY(f.ui->errors.isEmpty());

    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("help")));
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("samples")));
    QFile help(program.path() + QStringLiteral("/help/qob_help_eng.htm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    f.frame->ShowHelp();
    f.frame->ShowSamples();
    // Once both exist, help opens the help page and samples opens the folder, each as a local-file
    // URL and in call order.
    QCOMPARE(f.opened, (QList<QUrl>{QUrl::fromLocalFile(help.fileName()),
                                    QUrl::fromLocalFile(program.path() + QStringLiteral("/samples"))}));

    // The shipped help page and samples are there.
    QVERIFY(QFileInfo(QStringLiteral(QOB_SHARE_DIR "/help/qob_help_eng.htm")).isFile());
    QVERIFY(QFileInfo(QStringLiteral(QOB_SHARE_DIR "/samples")).isDir());
}

void TestEditorFrame::browserFailureIsReported_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("altBrowser");
    QTest::addColumn<QString>("error"); // %1: the file, folder or browser
    QTest::newRow("preview, default browser")
        << "preview" << false << "No browser could be started to show '%1'.";
    QTest::newRow("preview, alternative browser") << "preview" << true << "The browser '%1' could not be started.";
    QTest::newRow("help") << "mnuHelpContents" << false << "No browser could be started to show '%1'.";
    QTest::newRow("samples") << "mnuSamples" << false << "No program could be started to show the folder '%1'.";
}

void TestEditorFrame::browserFailureIsReported()
{
    // The desktop starts nothing: the user is told, once.
    QFETCH(QString, command);
    QFETCH(bool, altBrowser);
    QFETCH(QString, error);
    QTemporaryDir share;
    QVERIFY(QDir(share.path()).mkpath(QStringLiteral("help")));
    QVERIFY(QDir(share.path()).mkpath(QStringLiteral("samples")));
    QFile help(share.filePath(QStringLiteral("help/qob_help_eng.htm")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    QVERIFY(QFile::copy(QStringLiteral(QOB_SHARE_DIR "/blank.gif"), share.filePath(QStringLiteral("blank.gif"))));
    EditorFixture f(false, share.path());
    QList<QUrl> tried;
    QList<QStringList> started;
    // Both desktop hooks are replaced before Load with recorders that report failure, so every
    // attempt to show something fails.
    f.context->openUrl = [&tried](const QUrl &url) {
        tried << url;
        return false;
    };
    f.context->startProgram = [&started](const QString &program, const QStringList &arguments) {
        started << (QStringList{program} + arguments);
        return false;
    };
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    const QString browser = f.Path(QStringLiteral("my browser"));
    QFile program(browser);
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    f.context->settings.bUseAltBrowser = altBrowser;
    f.context->settings.sAltBrowser = browser;

    QString shown;
    if (command == QLatin1String("preview")) {
        QTest::mouseClick(f.frame->ToolbarButtonOf(Button::New), Qt::LeftButton);
        QTest::mouseClick(f.frame->ToolbarButtonOf(Button::Preview), Qt::LeftButton);
        // The message names the browser when the alternative browser was tried, and otherwise the
        // preview file.
        shown = altBrowser ? browser : qob::PreviewFileName(*f.context);
    } else {
        auto *entry = f.frame->findChild<QAction *>(command);
        QVERIFY(entry);
        entry->trigger();
        shown = command == QLatin1String("mnuSamples") ? share.filePath(QStringLiteral("samples")) : help.fileName();
    }
    // Exactly one attempt is made, and exactly one error is shown for it.
    if (altBrowser)
        QCOMPARE(started, (QList<QStringList>{{browser, qob::PreviewFileName(*f.context)}}));
    else
        QCOMPARE(tried, QList<QUrl>{QUrl::fromLocalFile(shown)});
    QCOMPARE(f.ui->errors, QStringList{error.arg(shown)});
}

void TestEditorFrame::cascadeKeepsAUsefulSize_data()
{
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("windows");
    QTest::newRow("three windows") << QSize(900, 600) << 3;
    QTest::newRow("more windows than steps fit") << QSize(900, 600) << 14;
    // A frame smaller than the 533 by 333 window size, so the useful size is limited by the
    // viewport.
    QTest::newRow("small frame") << QSize(420, 300) << 3;
}

void TestEditorFrame::cascadeKeepsAUsefulSize()
{
    QFETCH(QSize, frameSize);
    QFETCH(int, windows);
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->resize(frameSize);
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    for (int i = 0; i < windows; ++i)
        f.frame->NewEditorWindow();
    frmEditor *front = f.frame->EditorWindows().last();
    // Cascade is triggered from the window in front, and that window must stay in front
    // afterwards.
    front->Action(frmEditor::Command::Cascade)->trigger();

    const QRect area = f.frame->MdiArea()->viewport()->rect();
    // The expected minimum is 533 by 333 where it fits and the viewport's size otherwise; a
    // viewport of 400 by 250 gives 400 by 250.
    const QSize useful(qMin(533, area.width()), qMin(333, area.height()));
    const auto stacked = f.frame->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stacked.size(), windows);
    QCOMPARE(stacked.last(), front->SubWindow());
    for (int i = 0; i < windows; ++i) {
        const QRect placed = stacked[i]->geometry();
        QVERIFY2(!stacked[i]->isMaximized() && placed.width() >= useful.width() && placed.height() >= useful.height(),
                 qPrintable(QStringLiteral("window %1 at %2,%3 is %4 x %5").arg(i).arg(placed.x()).arg(placed.y())
                                .arg(placed.width()).arg(placed.height())));
        QVERIFY(area.contains(placed));
        // Every window gets the same size and lies inside the viewport, whatever the number of
        // windows.
        QCOMPARE(placed.size(), stacked.first()->size());
        // Each title bar lies below and right of the one before, or the
        // steps start again at the top left.
        if (i > 0 && placed.topLeft() != QPoint(0, 0))
            QVERIFY(placed.x() > stacked[i - 1]->x() && placed.y() > stacked[i - 1]->y());
    }
}

void TestEditorFrame::newUserDialogsStartInDocuments_data()
{
    QTest::addColumn<bool>("documents");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: home") << false;
}

void TestEditorFrame::newUserDialogsStartInDocuments()
{
    // A new user's first open and save dialogs: never the program's folder.
    QFETCH(bool, documents);
    QTemporaryDir home;
    // HOME is redirected to a temporary folder and XDG_CONFIG_HOME is unset, so the new user's
    // folders are looked up under it. The scope guard puts the variables back when the test ends.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    if (documents)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString expected = documents ? home.filePath(QStringLiteral("Documents")) : home.path();

    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    QStringList seen;
    // Arms the inspection of the next modal file dialog. It must be called before each click that
    // opens one, since the click blocks in the dialog's loop.
    auto look = [&seen] {
        QTimer::singleShot(0, [&seen] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen << dialog->windowTitle() + QLatin1Char(' ') + dialog->directory().absolutePath();
            dialog->reject();
        });
    };
    look();
    QTest::mouseClick(f.frame->ToolbarButtonOf(Button::Open), Qt::LeftButton);
    // New gives an untitled page, so the following Save opens the save dialog.
    QTest::mouseClick(f.frame->ToolbarButtonOf(Button::New), Qt::LeftButton);
    look();
    QTest::mouseClick(f.frame->ToolbarButtonOf(Button::Save), Qt::LeftButton);
    QCOMPARE(seen, (QStringList{QStringLiteral("Open File... ") + expected, QStringLiteral("Save File... ") + expected}));
    // The remembered folders for open, save, images and export all start at the same place.
    for (const QString &folder : {f.context->settings.sRecentOpen, f.context->settings.sRecentSave,
                                  f.context->settings.sRecentImages, f.context->settings.sRecentExport})
        QCOMPARE(folder, expected);
}

void TestEditorFrame::defaultBackColourChangesSelection()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    frmEditor *editor = f.frame->NewEditorWindow();
    // Returns a raw pointer to the new object; the page's CollObjects owns it.
    auto add = [&](qint32 type, bool selected) {
        auto object = std::make_unique<qob::clsObjInfo>();
        object->CreateType(type);
        object->AssignNewWidgetID(editor->Page());
        object->bSelected = selected;
        editor->Page().CollObjects.push_back(std::move(object));
        return editor->Page().CollObjects.back().get();
    };
    qob::clsObjInfo *rect = add(qob::kTypeRect, true);
    qob::clsObjInfo *label = add(qob::kTypeLabel, true);
    qob::clsObjInfo *other = add(qob::kTypeRect, false);
    const QString labelText = label->Label()->sFormattedText;

    // The picker closed without a choice changes nothing.
    f.frame->pickColour = [](qob::ctlButtonImage *) { return std::optional<std::int32_t>(); };
    f.frame->PickDefaultColour(false);
    QCOMPARE(rect->Rect()->lBackColor, 0xC0C0C0);
    QVERIFY(!editor->UnsavedData());

    f.frame->pickColour = [](qob::ctlButtonImage *) { return std::optional<std::int32_t>(0x123456); };
    f.frame->PickDefaultColour(false);
    QCOMPARE(f.frame->picDefBackColor()->BackColor(), 0x123456);
    QCOMPARE(f.context->settings.lDefBackColor, 0x123456);
    // Only selected objects take the new colour. The label's formatted text stays as it was, while
    // the unselected rectangle keeps 0xC0C0C0.
    QCOMPARE(rect->Rect()->lBackColor, 0x123456);
    QCOMPARE(other->Rect()->lBackColor, 0xC0C0C0);
    QCOMPARE(label->Label()->sFormattedText, labelText);
    // Marked changed: the redraw took it into the undo history.
    QVERIFY(editor->UnsavedData());

    // The fore colour: a rectangle's border.
    f.frame->pickColour = [](qob::ctlButtonImage *) { return std::optional<std::int32_t>(0x00FF00); };
    // With true, the fore colour is picked instead, and a selected rectangle's border colour is
    // set.
    f.frame->PickDefaultColour(true);
    QCOMPARE(rect->Rect()->lBorderColor, 0x00FF00);
    QCOMPARE(f.context->settings.lDefForeColor, 0x00FF00);
    QVERIFY(editor->UnsavedData());
}

void TestEditorFrame::statusTextAndProgress()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    f.frame->SetStatusText(QStringLiteral("File page.qob Saved..."));
    QCOMPARE(f.frame->lblState()->text(), QStringLiteral("File page.qob Saved..."));
    auto *progress = f.frame->picProgress();
    QVERIFY(progress->isHidden());
    // The progress bar stays hidden for 0, 101 and -1; it shows for 40, and 0 hides it again.
    for (int percent : {0, 101, -1}) {
        f.frame->ShowProgress(percent);
        QVERIFY(progress->isHidden());
    }
    f.frame->ShowProgress(40);
    QVERIFY(!progress->isHidden());
    f.frame->ShowProgress(0);
    QVERIFY(progress->isHidden());
    // The window bar reaches 3 pixels short of the right edge.
    auto *bar = f.frame->windowManager();
    // The window bar ends 3 pixels before the central widget's right edge, also after a resize.
    QCOMPARE(bar->x() + bar->width(), f.frame->centralWidget()->width() - 3);
    f.frame->resize(700, 500);
    QCOMPARE(bar->x() + bar->width(), f.frame->centralWidget()->width() - 3);
}

void TestEditorFrame::exitWritesSettingsAndCleansUp()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    const QString page = f.Path(QStringLiteral("page.qob"));
    QCOMPARE(WriteSamplePage(page), QString());
    QVERIFY(f.frame->OpenProjectWindow(page));
    f.frame->NewEditorWindow();
    f.context->settings.lGridWidth = 17;
    const QString temp = f.context->Temp().Path();
    // An empty file under a name from NewTempPictureName, so the exit's cleanup has a picture file
    // to remove.
    QFile picture(f.context->Temp().NewTempPictureName());
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();

    QVERIFY(f.frame->close());
    QCOMPARE(f.frame->CountEditorWindows(), 0);
    qob::SettingsStore store(f.IniPath());
    // On close, the settings file gets the recent list, the grid width set above, and MAX as "0"
    // for a frame that was shown normally.
    QCOMPARE(store.ReadText(QStringLiteral("RECENT1"), QString()), page);
    QCOMPARE(store.ReadNumber(QStringLiteral("GRIDWIDTH"), 0), 17);
    QCOMPARE(store.ReadText(QStringLiteral("MAX"), QString()), QStringLiteral("0"));
    // The temporary ".tmp" files and the preview folder's files are gone after the exit.
    QCOMPARE(QDir(temp).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    QCOMPARE(QDir(temp + QStringLiteral("/preview")).entryList(QDir::Files), QStringList());
}

void TestEditorFrame::handOverOpensFile()
{
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    const QString page = f.Path(QStringLiteral("handed over.qob"));
    QCOMPARE(WriteSamplePage(page), QString());

    // Without "open.tmp" a message opens nothing.
    emit f.frame->Listener()->HandOverArrived();
    QTest::qWait(20);
    QCOMPARE(f.frame->CountEditorWindows(), 0);

    // Handing over writes "open.tmp" and signals the listener. The file opens asynchronously, so
    // QTRY_COMPARE waits for it. "open.tmp" is deleted once it has been used.
    QVERIFY(qob::HandOverToRunningInstance(f.context->Temp(), page));
    QTRY_COMPARE(f.frame->CountEditorWindows(), 1);
    QCOMPARE(f.frame->EditorWindows().first()->Document().FileName(), page);
    QVERIFY(!QFileInfo::exists(f.context->Temp().FilePath(QStringLiteral("open.tmp"))));

    // An empty command line hands nothing over.
    QVERIFY(!qob::HandOverToRunningInstance(f.context->Temp(), QString()));
    QVERIFY(!QFileInfo::exists(f.context->Temp().FilePath(QStringLiteral("open.tmp"))));
}

void TestEditorFrame::openingAnOpenFileShowsItsWindow_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("otherCase");
    QTest::newRow("handed over") << QStringLiteral("handover") << false;
    QTest::newRow("handed over, other letter case") << QStringLiteral("handover") << true;
    QTest::newRow("recent files") << QStringLiteral("recent") << false;
    QTest::newRow("opened") << QStringLiteral("open") << true;
}

void TestEditorFrame::openingAnOpenFileShowsItsWindow()
{
    // The window of the file comes to the front before the message, and
    // while the message is up there is no second window nor window bar
    // button for it.
    QFETCH(QString, route);
    QFETCH(bool, otherCase);
    // Probe records errors like the usual recording interaction, but it also runs onError while
    // the message is shown, so the test can capture the window state at that moment.
    struct Probe : qobtest::RecordingInteraction {
        std::function<void()> onError;
        void ShowError(const QString &text) override
        {
            RecordingInteraction::ShowError(text);
            if (onError)
                onError();
        }
    };
    EditorFixture f;
    auto owned = std::make_unique<Probe>();
    Probe &probe = *owned;
    // The interaction is replaced before Load. The Probe is still reached through its reference
    // after ownership moves to the context.
    f.context->SetInteraction(std::move(owned));
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    const QString first = f.Path(QStringLiteral("first.qob"));
    QCOMPARE(WriteSamplePage(first), QString());
    const QString second = f.Path(QStringLiteral("second.qob"));
    QCOMPARE(WriteSamplePage(second), QString());
    frmEditor *shown = f.frame->OpenProjectWindow(first);
    QVERIFY(shown);
    QVERIFY(f.frame->OpenProjectWindow(second));
    QCOMPARE(f.context->oActiveEditor.data(), f.frame->EditorWindows().value(1));

    // The starting values -1 and null make the checks fail if onError never ran.
    int buttonsMeanwhile = -1, windowsMeanwhile = -1;
    frmEditor *activeMeanwhile = nullptr;
    probe.onError = [&] {
        buttonsMeanwhile = f.frame->windowManager()->ButtonCount();
        windowsMeanwhile = int(f.frame->MdiArea()->subWindowList().size());
        activeMeanwhile = f.context->oActiveEditor.data();
    };
    const QString again = otherCase ? first.toUpper() : first;
    if (route == QLatin1String("handover"))
        QVERIFY(qob::HandOverToRunningInstance(f.context->Temp(), again));
    else if (route == QLatin1String("recent"))
        f.frame->OpenRecentFile(again);
    else
        QVERIFY(!f.frame->OpenProjectWindow(again));
    // The handover route opens asynchronously, so the test waits until the single error has
    // arrived.
    QTRY_COMPARE(probe.errors.size(), 1);
    QCOMPARE(probe.errors.first(), QStringLiteral("The file '%1' is already open.").arg(again));
    // While the message was up there were still two buttons and two windows, and the first file's
    // window was already active.
    QCOMPARE(buttonsMeanwhile, 2);
    QCOMPARE(windowsMeanwhile, 2);
    QCOMPARE(activeMeanwhile, shown);

    QCOMPARE(f.frame->CountEditorWindows(), 2);
    QCOMPARE(f.frame->windowManager()->ButtonCount(), 2);
    QCOMPARE(f.frame->windowManager()->SelectedPosition(), 1);
    QCOMPARE(f.frame->MdiArea()->activeSubWindow(), shown->SubWindow());
}

void TestEditorFrame::exitShowsThePageItAsksAbout()
{
    // Exit with the frame minimised and a changed page minimised behind an
    // unchanged one: each question comes with the frame restored and its
    // page in front, and the program does end.
    struct Probe : qobtest::RecordingInteraction {
        std::function<void()> onAsk;
        // onAsk runs before the recorded answer is given, so it sees the windows as they are when
        // each question is asked.
        Answer Ask(const QString &text, bool withCancel) override
        {
            if (onAsk)
                onAsk();
            return RecordingInteraction::Ask(text, withCancel);
        }
    };
    EditorFixture f;
    auto owned = std::make_unique<Probe>();
    Probe &probe = *owned;
    f.context->SetInteraction(std::move(owned));
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    QList<frmEditor *> changed;
    for (int i = 0; i < 2; ++i) {
        frmEditor *editor = f.frame->NewEditorWindow();
        editor->SubWindow()->showNormal();
        // Each of the two changed pages gets a rectangle and is marked changed. The first is then
        // minimised, and an unchanged third page is made active in front of them.
        qobtest::AddObject(editor->Page(), qob::kTypeRect, QString(), 10, 10, 50, 50);
        editor->Document().MarkChanged();
        editor->RedrawPage();
        changed << editor;
    }
    changed.first()->SubWindow()->showMinimized();
    frmEditor *unchanged = f.frame->NewEditorWindow();
    qob::ActivateEditor(*f.frame, *unchanged);
    f.frame->showMinimized();
    QTRY_VERIFY(f.frame->isMinimized());

    QStringList seen;
    probe.onAsk = [&] {
        frmEditor *active = f.context->oActiveEditor.data();
        // Each question records the active page's name, whether the frame is minimised, whether
        // the page is in front and whether it is minimised.
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(active ? active->Document().FileName() : QStringLiteral("none"))
                    .arg(f.frame->isMinimized() ? QStringLiteral("frame minimised") : QStringLiteral("frame up"))
                    .arg(active && f.frame->MdiArea()->activeSubWindow() == active->SubWindow()
                             ? QStringLiteral("in front")
                             : QStringLiteral("behind"))
                    .arg(active && active->SubWindow()->isMinimized() ? QStringLiteral("minimised")
                                                                       : QStringLiteral("shown"));
    };
    // Two No answers, one for each changed page. The unchanged NewFile3 is never asked about.
    probe.answers = {qob::Interaction::Answer::No, qob::Interaction::Answer::No};
    QVERIFY(f.frame->close());
    // Each question comes with the frame restored and its page in front and not minimised, asked
    // in NewFile1, NewFile2 order.
    QCOMPARE(seen, (QStringList{QStringLiteral("NewFile1 frame up in front shown"),
                                QStringLiteral("NewFile2 frame up in front shown")}));
    QCOMPARE(probe.questions.size(), 2);
    QCOMPARE(f.frame->CountEditorWindows(), 0);
}

void TestEditorFrame::boxesDoNotWaitOutOfSight()
{
    // A box of the start shows without the splash window over it; a box of
    // a minimised frame comes with the frame restored.
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    // A frameless splash window is shown above the frame, and the frame is then minimised, so both
    // conditions hold when the box opens.
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.resize(200, 100);
    splash.show();
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->showMinimized();
    QTRY_VERIFY(f.frame->isMinimized());

    qob::DialogInteraction ui(f.frame.get());
    bool splashShown = true, frameMinimised = true;
    // The watch acts when a QMessageBox opens. It records whether the splash window is visible and
    // whether the frame is minimised, and then answers with the N key, which gives No.
    qobtest::ModalWatch<QMessageBox> watch([&](QMessageBox &box) {
        splashShown = splash.isVisible();
        frameMinimised = f.frame->isMinimized();
        QTest::keyClick(&box, Qt::Key_N);
    });
    QCOMPARE(ui.Ask(QStringLiteral("Go on?")), qob::Interaction::Answer::No);
    // watch.opened shows that a box was actually seen. By then the splash window was hidden and
    // the frame restored.
    QVERIFY(watch.opened);
    QVERIFY(!splashShown);
    QVERIFY(!frameMinimised);
}

void TestEditorFrame::exitDuringADrag()
{
    // "Exit" (its key) while an object is being dragged to the window's edge,
    // with the drag's timers running: the program ends, and nothing of the
    // drag runs on a window that went.
    EditorFixture f;
    QVERIFY(f.frame->Load(QString()));
    f.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
    frmEditor *editor = f.frame->NewEditorWindow();
    qobtest::AddObject(editor->Page(), qob::kTypeRect, QStringLiteral("Rect1"), 20, 20, 100, 80);
    editor->Document().MarkChanged();
    editor->RedrawPage();
    QWidget *work = editor->Canvas()->picWork();
    // The press lands inside the rectangle. The moves drag it to 2 pixels inside the work area's
    // bottom-right corner, where the drag's move or scroll timer starts.
    QTest::mousePress(work, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(work, QPoint(60, 60));
    QTest::mouseMove(work, QPoint(work->width() - 2, work->height() - 2));
    QTRY_VERIFY(editor->Canvas()->TimerMMove()->isActive() || editor->Canvas()->TimerScroll()->isActive());

    // A QPointer turns null when the subwindow is deleted, which QTRY_VERIFY waits for after the
    // exit.
    const QPointer<QMdiSubWindow> window(editor->SubWindow());
    editor->Action(frmEditor::Command::Exit)->trigger();
    // One question for the changed page. After it the frame is hidden and no editor window is
    // left.
    QCOMPARE(f.ui->questions.size(), 1);
    QVERIFY(!f.frame->isVisible());
    QCOMPARE(f.frame->CountEditorWindows(), 0);
    QTRY_VERIFY(window.isNull());
    // The pending release goes to the frame after the editor is gone, and must not reach drag
    // handling on a window that was deleted.
    QTest::mouseRelease(f.frame.get(), Qt::LeftButton);
}

QTEST_MAIN(TestEditorFrame)
#include "tst_editor_frame.moc"
