// Undo and redo: the history's limits and positions, the saved state and the
// caption, pending changes folded into one snapshot, shared export settings
// and pictures reloading after a restore.
#include "CanvasFixture.h"
#include "PageBuilder.h"

#include "document/clsUndoManager.h"
#include "model/clsExport.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicture.h"
#include "project/ProjectWriter.h"

using qob::clsObjInfo;
using qob::clsPage;
using qob::clsUndoManager;

namespace {

// A page whose first object's lLeft is `marker`.
std::unique_ptr<clsPage> PageWith(int marker)
{
    // The page is 64 by 48 and holds one rectangle with id "r"; only `lLeft` differs between pages
    // made here, so it tells snapshots apart.
    auto page = std::make_unique<clsPage>(QSize(64, 48));
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(qob::kTypeRect);
    object->sId = QStringLiteral("r");
    object->lLeft = marker;
    page->CollObjects.push_back(std::move(object));
    return page;
}

// Reads the marker back from the first object, so the page must hold at least one object.
int Marker(const clsPage &page)
{
    return page.CollObjects.front()->lLeft;
}

} // namespace

class TestEditorUndo : public QObject {
    Q_OBJECT
private slots:
    void managerHistory();
    void savedState();
    void snapshotsAreCopies();
    void windowUndoRedo();
    void burstIsOneSnapshot();
    void exportSettingsShared();
    void picturesReload();
    void freshAndLoaded();
};

// A fresh manager is at position 0 with nothing to undo, redo or save. Restoring then returns
// false and leaves `out` empty.
void TestEditorUndo::managerHistory()
{
    clsUndoManager m;
    QCOMPARE(m.CurrentPosition(), 0);
    QVERIFY(!m.UndoExist() && !m.RedoExist() && !m.UnsavedData());
    std::unique_ptr<clsPage> out;
    QVERIFY(!m.RestoreUndoInfo(out));
    QVERIFY(!out);

    // Twenty snapshots with markers 1 to 20 leave 15 in the history (20 - 15 + 1 = 6), so the
    // oldest kept, `At(1)`, holds marker 6.
    for (int i = 1; i <= 20; ++i)
        m.SaveUndoInfo(*PageWith(i));
    QCOMPARE(m.Count(), 15);
    QCOMPARE(Marker(*m.At(1).oPage), 6);
    // Fifteen states give 14 undo steps, ending on marker 6; one redo then moves forward to marker
    // 7.
    int steps = 0;
    while (m.RestoreUndoInfo(out))
        ++steps;
    QCOMPARE(steps, 14);
    QCOMPARE(Marker(*out), 6);
    QVERIFY(m.RedoExist());
    QVERIFY(m.RestoreRedoInfo(out));
    QCOMPARE(Marker(*out), 7);
    // A new snapshot drops the redo states.
    m.SaveUndoInfo(*PageWith(99));
    QVERIFY(!m.RedoExist());
    // The redo step left the position on marker 7, so saving 99 drops markers 8 to 20 and keeps 6,
    // 7 and 99: three states, and undo returns to 7.
    QCOMPARE(m.Count(), 3);
    QVERIFY(m.RestoreUndoInfo(out));
    QCOMPARE(Marker(*out), 7);
}

// `SaveCurr` marks the current position as saved, and `UnsavedData` follows whether the position
// is at that mark. Undoing away from it sets the flag; redoing back clears it.
void TestEditorUndo::savedState()
{
    clsUndoManager m;
    m.SaveUndoInfo(*PageWith(1));
    m.SaveCurr();
    QVERIFY(!m.UnsavedData());
    m.SaveUndoInfo(*PageWith(2));
    QVERIFY(m.UnsavedData());
    m.SaveCurr();
    QVERIFY(!m.UnsavedData());
    std::unique_ptr<clsPage> out;
    m.RestoreUndoInfo(out);
    QVERIFY(m.UnsavedData());
    m.RestoreRedoInfo(out);
    QVERIFY(!m.UnsavedData());
}

// Saving copies the page: setting 50 after the first save leaves that snapshot at 1. Restoring
// also hands out a copy: editing `out` to 77 does not reach the stored state, which reads 1 again
// after redo and undo.
void TestEditorUndo::snapshotsAreCopies()
{
    clsUndoManager m;
    auto page = PageWith(1);
    m.SaveUndoInfo(*page);
    page->CollObjects.front()->lLeft = 50;
    m.SaveUndoInfo(*page);
    std::unique_ptr<clsPage> out;
    m.RestoreUndoInfo(out);
    QCOMPARE(Marker(*out), 1);
    out->CollObjects.front()->lLeft = 77; // editing the restored page
    std::unique_ptr<clsPage> again;
    m.RestoreRedoInfo(again);
    m.RestoreUndoInfo(again);
    QCOMPARE(Marker(*again), 1);
}

void TestEditorUndo::windowUndoRedo()
{
    CanvasFixture f;
    f.AddRect(10, 10, 20, 20, 0x0000FF).bSelected = true;
    // Marking the added rectangle and fully redrawing puts the page with the rectangle at 10 into
    // the history before any key is pressed.
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    // Each Right press moves the selected rectangle by one and is its own step, so one Undo goes
    // from 13 to 12.
    for (int i = 0; i < 3; ++i)
        f.Key(Qt::Key_Right);
    QCOMPARE(f.Page().CollObjects.front()->lLeft, 13);
    QVERIFY(f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
    QVERIFY(!f.editor->Action(qob::frmEditor::Command::Redo)->isEnabled());
    // After `PageSaved` the caption is the bare file name. It gains a "*" while the position is
    // away from the saved state.
    f.editor->PageSaved();
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName());

    f.editor->Action(qob::frmEditor::Command::Undo)->trigger();
    QCOMPARE(f.Page().CollObjects.front()->lLeft, 12);
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName() + QStringLiteral("*"));
    // Pixel 15,15 lies inside the rectangle both before and after the move, so it shows that the
    // canvas is repainted with the restored page.
    QCOMPARE(f.Pixel(15, 15), qob::RgbFromColor(0x0000FF) & 0xFFFFFF);
    QVERIFY(f.editor->Action(qob::frmEditor::Command::Redo)->isEnabled());
    f.editor->Action(qob::frmEditor::Command::Redo)->trigger();
    QCOMPARE(f.Page().CollObjects.front()->lLeft, 13);
    QCOMPARE(f.editor->windowTitle(), f.editor->Document().FileName());
    // Undo, then an edit: no redo.
    f.editor->Action(qob::frmEditor::Command::Undo)->trigger();
    // The object is selected again on the restored page so that the Down key moves it; that edit
    // must clear the redo states.
    f.Page().CollObjects.front()->bSelected = true;
    f.Key(Qt::Key_Down);
    QVERIFY(!f.editor->Document().History().RedoExist());
}

// Changes repainted through `RefreshObjects` only leave a snapshot pending. The added rectangle
// and both field changes all go into the one snapshot that the next scroll or resize takes.
void TestEditorUndo::burstIsOneSnapshot()
{
    CanvasFixture f;
    f.AddRect(10, 10, 20, 20);
    const int before = f.editor->Document().History().Count();
    // Two panel changes repainted without a full redraw: one snapshot later.
    f.Page().CollObjects.front()->lLeft = 1;
    f.editor->Document().MarkChanged();
    f.editor->RefreshObjects();
    f.Page().CollObjects.front()->lTop = 2;
    f.editor->Document().MarkChanged();
    f.editor->RefreshObjects();
    QCOMPARE(f.editor->Document().History().Count(), before);
    // Scrolling takes the pending snapshot.
    f.canvas->SetView(50, 0);
    QCOMPARE(f.editor->Document().History().Count(), before + 1);
    QVERIFY(!f.editor->Document().bUndoPending());
    f.editor->Undo();
    // One Undo empties the page: the pending snapshot held the rectangle and both changes, and the
    // state before it had no objects.
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(0));
    // Resizing the window takes it too.
    f.editor->Redo();
    f.Page().CollObjects.front()->lLeft = 5;
    f.editor->Document().MarkChanged();
    f.editor->SubWindow()->showNormal();
    f.editor->SubWindow()->resize(400, 300);
    // `QTRY_COMPARE` keeps processing events until the resize has been handled and the pending
    // snapshot is taken.
    QTRY_COMPARE(f.editor->Document().History().Count(), before + 2);
}

// Export settings are not rolled back: a file name set after the last snapshot is still there
// after Undo.
void TestEditorUndo::exportSettingsShared()
{
    CanvasFixture f;
    f.AddRect(10, 10, 20, 20);
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    f.Page().oExport->sExportedFile = QStringLiteral("changed.htm");
    f.editor->Undo();
    QCOMPARE(f.Page().oExport->sExportedFile, QStringLiteral("changed.htm"));
}

void TestEditorUndo::picturesReload()
{
    CanvasFixture f;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = f.Path(QStringLiteral("p.png"));
    image.save(path);
    auto object = std::make_unique<clsObjInfo>();
    object->CreateType(qob::kTypePicture);
    object->lLeft = 10; object->lTop = 10; object->lRight = 13; object->lBottom = 13;
    // The picture must load from the saved 3 by 3 file before it is added and moved.
    QVERIFY(qob::LoadPictureFile(path, *object, f.context->Temp()));
    f.Page().CollObjects.push_back(std::move(object));
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    f.Page().CollObjects.front()->bSelected = true;
    f.Key(Qt::Key_Right);
    f.editor->Undo();
    const clsObjInfo &restored = *f.Page().CollObjects.front();
    QCOMPARE(restored.lLeft, 10);
    // After Undo the restored picture has its surface again, and pixel 11,11, inside its 10..13
    // box, shows the redrawn picture rather than the background.
    QVERIFY(restored.Picture()->getHDC()); // reloaded when drawn
    QCOMPARE(f.Pixel(11, 11), qob::RgbFromColor(0x0000FF) & 0xFFFFFF);
}

void TestEditorUndo::freshAndLoaded()
{
    CanvasFixture f;
    QVERIFY(!f.editor->UnsavedData());
    // A fresh editor's history holds one state, the starting page, so there is nothing to undo.
    QCOMPARE(f.editor->Document().History().Count(), 1);
    QVERIFY(!f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
    // An opened file is where the history starts: Ctrl+Z right after opening
    // leaves the page as it is, unchanged, so a save cannot empty the file.
    clsPage onDisk;
    qobtest::AddObject(onDisk, qob::kTypeRect, QStringLiteral("R1"), 1, 1, 5, 5);
    const QString path = f.Path(QStringLiteral("opened.qob"));
    // `SaveProjectFile` returns an empty text on success.
    QCOMPARE(qob::SaveProjectFile(path, onDisk, false, *f.ui), QString());
    QVERIFY(f.editor->LoadFileEditor(path));
    // Loading a file restarts the history at one state, the page as opened.
    QCOMPARE(f.editor->Document().History().Count(), 1);
    QVERIFY(!f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
    f.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    // An edit after opening is one step back to the page as opened.
    f.Page().CollObjects.front()->bSelected = true;
    f.Key(Qt::Key_Right);
    QVERIFY(f.editor->UnsavedData());
    f.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.front()->lLeft, 1);
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY(!f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
}

QTEST_MAIN(TestEditorUndo)
#include "tst_editor_undo.moc"
