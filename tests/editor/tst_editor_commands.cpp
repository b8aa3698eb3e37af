// The editing commands as a user reaches them: keys, menus, the tool bar
// and the canvas's right-click menu, across editor windows.
#include "CanvasFixture.h"
#include "PageBuilder.h"

#include "controls/ctlButtonImage.h"
#include "document/PageDocument.h"
#include "editor/EditorCommands.h"
#include "editor/frmPublishCheck.h"
#include "model/clsSpecLabel.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"

#include <QAction>
#include <QClipboard>
#include <QListWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>

using namespace qob;
using qobtest::AddObject;
using qobtest::IdsOf;
using C = frmEditor::Command;

class TestEditorCommands : public QObject {
    Q_OBJECT
private slots:
    void changeLeftPendingIsNotLostToAnotherWindow();
    void copyInOneWindowPasteInAnother();
    void pasteHereAtTheScrolledView();
    void enablingFollowsTheSelection();
    void rightClickMenuRunsTheSameCommands();
    void colourButtonMarksLabelsChanged();
    void insertQOBFileObject();
    void arrangeMenuByMouseAndKeys();
    void checkBeforePublishingSelectsByDoubleClick();
};

namespace {

// Sends one key press and release to the given widget. With no modifiers given, a plain key is
// sent.
void Key(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(target, Qt::Key(key), mods);
}

} // namespace

void TestEditorCommands::changeLeftPendingIsNotLostToAnotherWindow()
{
    CanvasFixture f;
    const QString path = f.Path(QStringLiteral("a.qob"));
    clsPage saved;
    AddObject(saved, kTypeRect, QStringLiteral("Rect1"), 10, 10, 50, 50);
    QCOMPARE(SaveProjectFile(path, saved, false, *f.ui), QString());
    frmEditor *a = f.frame->OpenProjectWindow(path);
    QVERIFY(a);
    frmEditor *b = f.frame->NewEditorWindow();
    // B's history length is kept to show that redrawing and tiling from B add no step to it.
    const int historyOfB = b->Document().History().Count();

    // A change in A that only raised its flag (a panel edit, say).
    a->Page().sPageTitle = QStringLiteral("changed in A");
    a->Document().MarkChanged();
    // Another window redraws and the windows are tiled.
    b->RedrawPage();
    b->Action(C::TileHorizontally)->trigger();
    QCOMPARE(b->Document().History().Count(), historyOfB);
    // A's pending change survives the redraw and tiling done from B.
    QVERIFY(a->UnsavedData());

    // Closing A asks, and Yes writes the change.
    f.ui->questions.clear();
    // answers queues the reply to the next question, and questions records the prompt text shown.
    f.ui->answers = {Interaction::Answer::Yes};
    QVERIFY(a->CloseWindow());
    QCOMPARE(f.ui->questions, QStringList{QStringLiteral("Save changes on '%1'?").arg(path)});
    clsPage reread;
    // The project is read back from disk to prove the Yes answer really wrote A's title.
    QCOMPARE(OpenProjectDocument(path, reread, *f.ui, f.context->Temp()), QString());
    QCOMPARE(reread.sPageTitle, QStringLiteral("changed in A"));
}

void TestEditorCommands::copyInOneWindowPasteInAnother()
{
    CanvasFixture f;
    // "Paste" is off in every window until the first Copy with a selection.
    QVERIFY(!f.editor->Action(C::Paste)->isEnabled());
    f.AddRect(10, 10, 30, 30).bSelected = true;
    f.AddRect(40, 10, 60, 30);
    // MarkLoaded clears the changed state, so any later "*" in a title comes from the paste.
    f.editor->Document().MarkLoaded();
    f.editor->RedrawPage();
    QVERIFY(!f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Paste)->isEnabled());
    Key(f.Work(), Qt::Key_C, Qt::ControlModifier);
    // Only the selected rectangle reaches the clipboard. That clipboard belongs to the shared
    // context, so the second window sees it.
    QCOMPARE(f.context->ObjectClipboard.size(), std::size_t(1));
    QVERIFY(f.editor->Action(C::Paste)->isEnabled());
    QVERIFY(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Paste)->isEnabled());

    frmEditor *other = f.frame->NewEditorWindow();
    QVERIFY(other->Action(C::Paste)->isEnabled());
    // In the new, empty window Ctrl+P keeps the id Rect1, since nothing there holds it yet.
    Key(other->Canvas()->picWork(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(IdsOf(other->Page()), QStringList{QStringLiteral("Rect1")});
    QVERIFY(other->windowTitle().endsWith(QLatin1Char('*')));
    // Pasted into its own window: a fresh id; and undo takes it back.
    f.frame->MdiArea()->setActiveSubWindow(f.editor->SubWindow());
    Key(f.Work(), Qt::Key_P, Qt::ControlModifier);
    // Rect1 and Rect2 already exist here, so the pasted copy takes Rect3.
    QCOMPARE(IdsOf(f.Page()), QStringList({"Rect1", "Rect2", "Rect3"}));
    Key(f.Work(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(IdsOf(f.Page()), QStringList({"Rect1", "Rect2"}));
}

void TestEditorCommands::pasteHereAtTheScrolledView()
{
    CanvasFixture f;
    f.AddRect(10, 20, 30, 40).bSelected = true;
    f.editor->RedrawPage();
    // Ctrl+X removes the selected rectangle from the page.
    Key(f.Work(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(f.Page().CollObjects.empty());
    f.canvas->SetView(400, 300);
    Key(f.Work(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    // Cut then pasted: its own id, at the view's corner.
    QCOMPARE(f.Page().CollObjects[0]->sId, QStringLiteral("Rect1"));
    // The 20 x 20 rectangle, once at (10, 20)-(30, 40), is placed with its corner on the view's
    // start (400, 300).
    QCOMPARE(qobtest::RectOf(*f.Page().CollObjects[0]), QRect(QPoint(400, 300), QPoint(420, 320)));
}

void TestEditorCommands::enablingFollowsTheSelection()
{
    CanvasFixture f;
    auto enabled = [&](C c) { return f.editor->Action(c)->isEnabled(); };
    // On an empty page every selection command and Undo are off.
    QVERIFY(!enabled(C::Cut) && !enabled(C::Delete) && !enabled(C::SelectAll) && !enabled(C::Clear));
    QVERIFY(!enabled(C::Undo));
    // The last argument leaves the label selected, which the next checks need.
    clsObjInfo &label = AddObject(f.Page(), kTypeLabel, QStringLiteral("Label1"), 10, 10, 80, 30, true);
    label.Label()->sText = label.Label()->sFormattedText = QStringLiteral("Hi");
    f.editor->RedrawPage();
    QVERIFY(enabled(C::Cut) && enabled(C::Copy) && enabled(C::Delete) && enabled(C::SelectNone));
    QVERIFY(enabled(C::TransformToPicture) && enabled(C::CopySpecial));
    QVERIFY(!f.editor->Action(C::ReturnToPrevious)->isVisible());
    QVERIFY(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::BringToFront)->isEnabled());

    // Grid alignment is turned off before the transform.
    f.context->settings.bGridAlign = false;
    f.editor->Action(C::TransformToPicture)->trigger();
    QCOMPARE(f.Page().CollObjects[0]->iObjectType(), kTypePicture);
    // After the transform, ReturnToPrevious becomes visible, TransformToPicture turns off, and
    // Undo becomes available.
    QVERIFY(f.editor->Action(C::ReturnToPrevious)->isVisible());
    QVERIFY(!enabled(C::TransformToPicture));
    QVERIFY(enabled(C::Undo));
    f.editor->Action(C::ReturnToPrevious)->trigger();
    QCOMPARE(f.Page().CollObjects[0]->iObjectType(), kTypeLabel);
    // Returning to the previous form restores the label under its old id, not a new one.
    QCOMPARE(f.Page().CollObjects[0]->sId, QStringLiteral("Label1"));

    // "Copy special" puts the label's text on the system clipboard; "Paste
    // special" makes a label of it.
    f.editor->Action(C::CopySpecial)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hi"));
    // GestioneMenu refreshes the commands' enabled states so PasteSpecial notices the clipboard
    // text.
    f.editor->GestioneMenu();
    QVERIFY(enabled(C::PasteSpecial));
    // Ctrl+W pastes the clipboard text as a new label, and it gets the next free id, Label2.
    Key(f.Work(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(IdsOf(f.Page()), QStringList({"Label1", "Label2"}));

    Key(f.Work(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.editor->Document().SelectedCount(), 2);
    f.editor->Action(C::SelectNone)->trigger();
    QCOMPARE(f.editor->Document().SelectedCount(), 0);
    QVERIFY(!enabled(C::Cut));
}

void TestEditorCommands::rightClickMenuRunsTheSameCommands()
{
    CanvasFixture f;
    f.AddRect(10, 10, 30, 30).bSelected = true;
    f.AddRect(20, 20, 40, 40);
    f.editor->RedrawPage();
    QMenu *menu = f.canvas->EditMenu();
    QVERIFY(menu);
    QAction *front = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("mnuBringToFront"))
            front = action;
    QVERIFY(front);
    // The menu holds the editor's own QAction for the command, not a copy, so triggering either
    // runs the same code.
    QCOMPARE(front, f.editor->Action(C::BringToFront));
    front->trigger();
    // Bringing the selected Rect1 to the front moves it to the end of CollObjects.
    QCOMPARE(IdsOf(f.Page()), QStringList({"Rect2", "Rect1"}));
    // And the tool bar button does the same.
    QTest::mouseClick(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::SendToBack), Qt::LeftButton);
    QCOMPARE(IdsOf(f.Page()), QStringList({"Rect1", "Rect2"}));
}

void TestEditorCommands::colourButtonMarksLabelsChanged()
{
    CanvasFixture f;
    AddObject(f.Page(), kTypeLabel, QStringLiteral("Label1"), 10, 10, 80, 30, true);
    f.editor->Document().MarkLoaded();
    f.editor->RedrawPage();
    QVERIFY(!f.editor->UnsavedData());
    // A stub replaces the colour dialog and always returns the same colour, so the test needs no
    // user input.
    f.frame->pickColour = [](ctlButtonImage *) { return std::optional<std::int32_t>(0x0000FF); };
    f.frame->PickDefaultColour(true);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
}

void TestEditorCommands::insertQOBFileObject()
{
    CanvasFixture f;
    clsPage inner;
    AddObject(inner, kTypeRect, QStringLiteral("R1"), 40, 30, 100, 80);
    const QString path = f.Path(QStringLiteral("inner.qob"));
    QCOMPARE(SaveProjectFile(path, inner, false, *f.ui), QString());
    QString chosen;
    // The chooser returns whatever chosen holds when it is called. While chosen is empty, the
    // command adds nothing.
    f.frame->chooseQOBFile = [&] { return chosen; };
    f.editor->Action(C::InsertQOBFile)->trigger(); // cancelled
    QVERIFY(f.Page().CollObjects.empty());
    chosen = path;
    f.editor->Action(C::InsertQOBFile)->trigger();
    QCOMPARE(IdsOf(f.Page()), QStringList{QStringLiteral("QOBFile1")});
    QVERIFY(f.editor->Document().History().UndoExist());
    // The imported rectangle is drawn where the object stands.
    QCOMPARE(f.Pixel(50, 40), qob::RgbFromColor(clsSpecRect().lBackColor) & 0xFFFFFF);
}

QTEST_MAIN(TestEditorCommands)
#include "tst_editor_commands.moc"

// Objects picked with the mouse, aligned and spread from the Arrange menu
// by its keys; each command is one step to undo.
void TestEditorCommands::arrangeMenuByMouseAndKeys()
{
    CanvasFixture f;
    // With grid alignment off, the aligned and resized bounds below are exact pixel values.
    f.context->settings.bGridAlign = false;
    f.AddRect(100, 50, 140, 70);
    f.AddRect(300, 200, 330, 260);
    f.AddRect(150, 120, 160, 130);
    f.editor->RedrawPage();
    QTest::mouseClick(f.Work(), Qt::LeftButton, Qt::NoModifier, f.At(110, 60));
    // Shift adds the second rectangle to the selection started by the first click.
    QTest::mouseClick(f.Work(), Qt::LeftButton, Qt::ShiftModifier, f.At(310, 210));
    f.editor->GestioneMenu();
    QCOMPARE(f.editor->Document().SelectedCount(), 2);
    auto enabled = [&](C c) { return f.editor->Action(c)->isEnabled(); };
    // With two objects selected, aligning and sizing are on, but horizontal distribution is off.
    // Distribution is enabled once all three are selected.
    QVERIFY(enabled(C::AlignLeft) && enabled(C::SameSize) && !enabled(C::DistributeHorizontally));

    QMenu *arrange = nullptr;
    for (QMenu *menu : f.editor->Menus())
        if (menu->objectName() == QLatin1String("mnuArrange"))
            arrange = menu;
    QVERIFY(arrange);
    QCOMPARE(arrange->title(), QStringLiteral("&Arrange"));
    // Each choice pops the menu up, waits until it is shown, then picks an item by its key. Every
    // command therefore goes through the menu rather than being called directly.
    auto choose = [&](int key) {
        arrange->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(arrange));
        QTest::keyClick(arrange, Qt::Key(key));
    };
    auto rect = [&](int i) { return qobtest::RectOf(*f.Page().CollObjects[std::size_t(i)]); };
    const int steps = f.editor->Document().History().Count();
    choose(Qt::Key_R); // Align Right
    // Align Right keeps the 30-pixel width and moves the second rectangle so its right edge
    // matches the first's, 140: x 110..140.
    QCOMPARE(rect(1), QRect(QPoint(110, 200), QPoint(140, 260)));
    choose(Qt::Key_W); // Same Width
    // Same Width gives it the first rectangle's width of 40: x 110..150.
    QCOMPARE(rect(1), QRect(QPoint(110, 200), QPoint(150, 260)));
    QCOMPARE(f.editor->Document().History().Count(), steps + 2);

    Key(f.Work(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rect(1), QRect(QPoint(110, 200), QPoint(140, 260)));
    Key(f.Work(), Qt::Key_A, Qt::ControlModifier);
    f.editor->GestioneMenu();
    QVERIFY(enabled(C::DistributeVertically));
    // Sorted by top, the spans are 50..70, 120..130 and 200..260, with a total gap of 120. Each
    // gap becomes 60, so the middle rectangle moves to 130..140.
    choose(Qt::Key_V); // Distribute Vertically: gaps of 50 and 70 become 60 each
    QCOMPARE(rect(2), QRect(QPoint(150, 130), QPoint(160, 140)));
}

// The check from the Tools menu lists its findings beside the editor; a
// double click on a line selects the object it names.
void TestEditorCommands::checkBeforePublishingSelectsByDoubleClick()
{
    CanvasFixture f;
    f.AddRect(10, 10, 30, 30).bSelected = true;
    // A top of -20 puts Rect2 partly above the page, and that is the only finding.
    f.AddRect(40, -20, 60, 5);
    f.editor->RedrawPage();
    f.editor->Action(C::PublishCheck)->trigger();
    auto *window = f.editor->findChild<frmPublishCheck *>();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QListWidget *list = window->lstFindings();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("'Rect2' lies partly off the page, over its left or top edge."));
    const QPoint line = list->visualItemRect(list->item(0)).center();
    // A press and release come before the double click, as in a real double click.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
    QCOMPARE(f.editor->Document().SelectedCount(), 1);
    QVERIFY(f.Page().CollObjects[1]->bSelected && !f.Page().CollObjects[0]->bSelected);
    QTest::keyClick(list, Qt::Key_Escape);
    // The closing window is polled for, since it may leave only after pending events are handled.
    QTRY_VERIFY(!f.editor->findChild<frmPublishCheck *>());

    // A page with nothing to mend says so.
    f.Page().CollObjects.pop_back();
    f.editor->RedrawPage();
    f.editor->Action(C::PublishCheck)->trigger();
    window = f.editor->findChild<frmPublishCheck *>();
    QVERIFY(window);
    QCOMPARE(window->lstFindings()->item(0)->text(), QStringLiteral("The check found nothing to mend."));
}
