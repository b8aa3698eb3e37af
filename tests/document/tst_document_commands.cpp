// The editing commands over a page document, without a window.
#include "PageBuilder.h"
#include "TestSupport.h"

#include "document/EditCommands.h"
#include "document/PageDocument.h"
#include "model/clsExport.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectWriter.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;
using qobtest::AddObject;
using qobtest::IdsOf;
using qobtest::RectOf;

namespace {

// A document whose loaded page holds rectangles A, B, C, D (back to front), with
// the named ones selected and the selection summary set as a redraw would.
struct Abcd {
    // Rectangle n has its top-left at (20n, 20n) and measures 10 by 10, so A is at 0 and D is at
    // 60. An object is selected when its letter appears in `selected`, so "AC" selects A and C.
    explicit Abcd(const QString &selected = QString())
    {
        int x = 0;
        for (const QString &id : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
            AddObject(doc.Page(), kTypeRect, id, x, x, x + 10, x + 10, selected.contains(id));
            x += 20;
        }
        // As a page read from a file: its state is the saved one.
        doc.MarkLoaded();
        // The summary starts out counted, as it would after a redraw, so SelectedCount and
        // FirstSelected are valid before any command runs.
        Summarise(doc);
    }
    static void Summarise(PageDocument &d) { d.CountSelection(); }
    PageDocument doc{QStringLiteral("NewFile1")};
};

// Returns false if the file cannot be opened or if fewer bytes are written than given.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists the selected ids in stacking order, back to front.
QStringList Selected(const clsPage &page)
{
    QStringList ids;
    for (const auto &object : page.CollObjects)
        if (object->bSelected)
            ids << object->sId;
    return ids;
}

} // namespace

// init runs before every test function. Each test therefore gets a fresh temporary directory, a
// fresh TempFolder inside it and an empty interaction recorder.
class TestDocumentCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stacking_data();
    void stacking();
    void documentHistory();
    void settleRecordsThenCounts();
    void cutThenPasteKeepsIds();
    void pasteRenamesCopiesAndClearsExportNames();
    void pasteHereAtTheViewCorner();
    void copyAndDeleteNeedASelection();
    void clearThenUndoRestoresPageProperties();
    void sortAsksFirst();
    void transformAndReturnKeepIdAndPlace_data();
    void transformAndReturnKeepIdAndPlace();
    void pasteSpecial_data();
    void pasteSpecial();
    void supportButton();
    void defaultColours();
    void importedPages();

private:
    // These are held in unique_ptr so init can replace them for each test. They are destroyed in
    // reverse order, so the TempFolder goes before the directory that holds it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TempFolder> m_temp;
    // Records the titles, questions and errors shown, and gives back the answers queued in it.
    qobtest::RecordingInteraction m_ui;
};

void TestDocumentCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_temp = std::make_unique<TempFolder>(m_dir->filePath(QStringLiteral("tmp")));
    QVERIFY(m_temp->CreateTempFolder());
    // Clears the questions, errors and queued answers left by the previous test.
    m_ui = {};
}

void TestDocumentCommands::stacking_data()
{
    // The move is stored as an int and cast back to StackMove in stacking, so the column needs no
    // metatype declaration.
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    using M = StackMove;
    // The expected order is back to front. With A and C brought to the front, both end up after B
    // and D, with A in front of C.
    QTest::newRow("front A C") << int(M::BringToFront) << "AC" << "BDCA";
    // With B and D sent to the back, D ends up behind B, ahead of the unselected A and C.
    QTest::newRow("back B D") << int(M::SendToBack) << "BD" << "DBAC";
    QTest::newRow("forward C D") << int(M::BringForward) << "CD" << "ABDC";
    QTest::newRow("backward A B") << int(M::SendBackward) << "AB" << "BACD";
    QTest::newRow("front last") << int(M::BringToFront) << "D" << "ABCD";
    QTest::newRow("front C D") << int(M::BringToFront) << "CD" << "ABDC";
    QTest::newRow("back first") << int(M::SendToBack) << "A" << "ABCD";
    QTest::newRow("forward A C") << int(M::BringForward) << "AC" << "BADC";
    QTest::newRow("backward B D") << int(M::SendBackward) << "BD" << "BADC";
    // Each swap moves the last one met further back than it was.
    QTest::newRow("forward all") << int(M::BringForward) << "ABCD" << "DABC";
    QTest::newRow("backward all") << int(M::SendBackward) << "ABCD" << "BCDA";
    // With nothing selected, the order stays ABCD.
    QTest::newRow("none") << int(M::BringToFront) << "" << "ABCD";
}

void TestDocumentCommands::stacking()
{
    QFETCH(int, move);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    Abcd f(selected);
    StackSelection(f.doc, StackMove(move));
    // Joining the ids turns the order into one string, so it compares directly with the row's
    // text.
    QCOMPARE(IdsOf(f.doc.Page()).join(QString()), expected);
    // Marked changed also when nothing moved.
    QVERIFY(f.doc.bUndoPending());
}

void TestDocumentCommands::documentHistory()
{
    Abcd f("A");
    QSignalSpy replaced(&f.doc, &PageDocument::pageReplaced);
    QVERIFY(!f.doc.UnsavedData());
    // Only A is selected, so B, C and D remain.
    DeleteSelection(f.doc);
    // Pending counts as unsaved before it is recorded.
    QVERIFY(f.doc.UnsavedData());
    // The first call records the pending change. The second finds nothing pending and returns
    // false.
    QVERIFY(f.doc.TakePendingSnapshot());
    QVERIFY(!f.doc.TakePendingSnapshot());
    // A change made after the last snapshot is undone first.
    f.doc.Page().CollObjects.front()->lLeft = 99;
    f.doc.MarkChanged();
    // The first Undo drops the unrecorded edit and returns to the snapshot after the delete, with
    // B's left edge back at 20.
    QVERIFY(f.doc.Undo());
    QCOMPARE(f.doc.Page().CollObjects.front()->lLeft, 20);
    QCOMPARE(IdsOf(f.doc.Page()), QStringList({"B", "C", "D"}));
    // The second Undo returns to all four objects, which is the loaded, saved state.
    QVERIFY(f.doc.Undo());
    QCOMPARE(IdsOf(f.doc.Page()).size(), 4);
    QVERIFY(!f.doc.UnsavedData()); // back at the saved state
    // Each Undo replaced the page, so pageReplaced fired twice.
    QCOMPARE(replaced.size(), 2);
    QVERIFY(f.doc.Redo());
    // After the Redo, the page differs from what was loaded. MarkSaved then makes it the saved
    // state again.
    f.doc.MarkSaved();
    QVERIFY(!f.doc.UnsavedData());
}

// The end of an editing step: the views that follow selectionChanged find the
// change already recorded and the summary counted; the file name is
// announced only when it changes.
void TestDocumentCommands::settleRecordsThenCounts()
{
    Abcd f("C");
    QCOMPARE(f.doc.SelectedCount(), 1);
    // FirstSelected is the zero-based stacking index of the first selected object: C is at 2.
    QCOMPARE(f.doc.FirstSelected(), 2);
    // These start values differ from every expected one, so a check fails if selectionChanged
    // never fires.
    int count = -1, first = -2, steps = -1;
    bool pending = true;
    QObject::connect(&f.doc, &PageDocument::selectionChanged, [&] {
        count = f.doc.SelectedCount();
        first = f.doc.FirstSelected();
        steps = f.doc.History().Count();
        pending = f.doc.bUndoPending();
    });
    const int before = f.doc.History().Count();
    f.doc.Page().CollObjects[1]->bSelected = true;
    f.doc.Page().CollObjects[3]->bSelected = true;
    f.doc.MarkChanged();
    // A selection made on the page counts only when the step ends.
    QCOMPARE(f.doc.SelectedCount(), 1);
    f.doc.Settle();
    QCOMPARE(count, 3);
    // At the signal, B, C and D are selected and B at index 1 comes first. The step is already in
    // History and nothing is pending.
    QCOMPARE(first, 1);
    QCOMPARE(steps, before + 1);
    QVERIFY(!pending);
    SelectAll(f.doc.Page(), false);
    f.doc.Settle(); // nothing pending: no step, the summary still counted
    QCOMPARE(count, 0);
    // With nothing selected, FirstSelected is -1.
    QCOMPARE(first, -1);
    QCOMPARE(steps, before + 1);

    QSignalSpy named(&f.doc, &PageDocument::fileNameChanged);
    // Setting the same name again emits nothing.
    f.doc.SetFileName(f.doc.FileName());
    QCOMPARE(named.size(), 0);
    f.doc.SetFileName(QStringLiteral("/tmp/page.qob"));
    QCOMPARE(named.size(), 1);
    // Once a path is set, the document no longer counts as never saved, yet InitialName keeps the
    // first name.
    QVERIFY(!f.doc.IsNeverSaved());
    QCOMPARE(f.doc.InitialName(), QStringLiteral("NewFile1"));
}

void TestDocumentCommands::cutThenPasteKeepsIds()
{
    Abcd f("AC");
    ObjectClipboard clipboard;
    QVERIFY(CutSelection(f.doc, clipboard));
    QCOMPARE(IdsOf(f.doc.Page()), QStringList({"B", "D"}));
    // The clipboard holds the cut objects in stacking order.
    QCOMPARE(clipboard.size(), std::size_t(2));
    QCOMPARE(clipboard[0]->sId, QStringLiteral("A"));
    QCOMPARE(clipboard[1]->sId, QStringLiteral("C"));
    // Recording the cut here keeps the paste as a step of its own.
    QVERIFY(f.doc.TakePendingSnapshot());

    // PasteObjects returns how many objects it added. Without a position they keep their own
    // places and go to the front. The originals are gone, so the ids A and C are still free.
    QCOMPARE(PasteObjects(f.doc, clipboard, std::nullopt), 2);
    QCOMPARE(IdsOf(f.doc.Page()), QStringList({"B", "D", "A", "C"}));
    QCOMPARE(Selected(f.doc.Page()), QStringList({"A", "C"}));
    QVERIFY(f.doc.bUndoPending());
    // Pasting gives copies: the clipboard keeps its objects for the next paste.
    QCOMPARE(clipboard.size(), std::size_t(2));
    QVERIFY(clipboard[0].get() != f.doc.Page().CollObjects[2].get());
}

void TestDocumentCommands::pasteRenamesCopiesAndClearsExportNames()
{
    PageDocument source(QStringLiteral("NewFile1"));
    AddObject(source.Page(), kTypeLabel, QStringLiteral("Label1"), 0, 0, 10, 10, true);
    clsObjInfo &picture = AddObject(source.Page(), kTypePicture, QStringLiteral("Picture1"), 0, 0, 10, 10, true);
    // The export name is set to check which paste keeps it.
    picture.Picture()->sExportName = QStringLiteral("logo");
    ObjectClipboard clipboard;
    QVERIFY(CopySelection(source, clipboard));
    QVERIFY(!source.bUndoPending()); // copying changes nothing

    // Another window: the copies keep their ids and names.
    PageDocument other(QStringLiteral("NewFile2"));
    PasteObjects(other, clipboard, std::nullopt);
    QCOMPARE(IdsOf(other.Page()), QStringList({"Label1", "Picture1"}));
    QCOMPARE(other.Page().CollObjects[1]->Picture()->sExportName, QStringLiteral("logo"));
    // Twice: the second set gets fresh ids and loses the export name.
    PasteObjects(other, clipboard, std::nullopt);
    QCOMPARE(IdsOf(other.Page()), QStringList({"Label1", "Picture1", "Label2", "Picture2"}));
    QCOMPARE(other.Page().CollObjects[3]->Picture()->sExportName, QString());
    QCOMPARE(Selected(other.Page()), QStringList({"Label2", "Picture2"}));

    // The window they came from, with a prefix: renamed there too.
    source.Page().sPrefix = QStringLiteral("p");
    PasteObjects(source, clipboard, std::nullopt);
    QCOMPARE(IdsOf(source.Page()), QStringList({"Label1", "Picture1", "Label2", "Picture2"}));
}

void TestDocumentCommands::pasteHereAtTheViewCorner()
{
    PageDocument doc(QStringLiteral("NewFile1"));
    ObjectClipboard clipboard;
    PageDocument source(QStringLiteral("NewFile2"));
    AddObject(source.Page(), kTypeRect, QStringLiteral("R1"), 50, 60, 70, 90, true);
    AddObject(source.Page(), kTypeRect, QStringLiteral("R2"), 80, 20, 85, 25, true);
    CopySelection(source, clipboard);
    PasteObjects(doc, clipboard, QPoint(400, 300));
    // The group's top-left corner (50, 20) goes to (400, 300); sizes stay.
    QCOMPARE(RectOf(*doc.Page().CollObjects[0]), QRect(QPoint(400, 340), QPoint(420, 370)));
    QCOMPARE(RectOf(*doc.Page().CollObjects[1]), QRect(QPoint(430, 300), QPoint(435, 305)));
}

void TestDocumentCommands::copyAndDeleteNeedASelection()
{
    Abcd f;
    ObjectClipboard clipboard;
    QVERIFY(!CopySelection(f.doc, clipboard));
    QVERIFY(!CutSelection(f.doc, clipboard));
    QVERIFY(clipboard.empty());
    // With an empty clipboard, paste returns -1 and leaves nothing pending.
    QCOMPARE(PasteObjects(f.doc, clipboard, std::nullopt), -1);
    QVERIFY(!f.doc.bUndoPending());
    // Selecting B and D directly is enough for DeleteSelection, which removes exactly those two.
    f.doc.Page().CollObjects[1]->bSelected = true;
    f.doc.Page().CollObjects[3]->bSelected = true;
    QVERIFY(DeleteSelection(f.doc));
    QCOMPARE(IdsOf(f.doc.Page()), QStringList({"A", "C"}));
}

void TestDocumentCommands::clearThenUndoRestoresPageProperties()
{
    Abcd f;
    f.doc.Page().sPageTitle = QStringLiteral("Title");
    f.doc.Page().lPageBackColor = 0x123456;
    f.doc.Page().oExport->sExportedFile = QStringLiteral("page.htm");
    // The snapshot holds the title, colour and export file, so Undo has a state to go back to.
    f.doc.MarkChanged();
    f.doc.TakePendingSnapshot();
    QSignalSpy before(&f.doc, &PageDocument::pageAboutToBeReplaced);
    // ClearPage announces the replacement once. It removes the objects and resets the title, the
    // background to white and the export settings to those of a fresh clsExport.
    ClearPage(f.doc);
    QCOMPARE(before.size(), 1);
    QVERIFY(f.doc.Page().CollObjects.empty());
    QCOMPARE(f.doc.Page().sPageTitle, QString());
    QCOMPARE(f.doc.Page().lPageBackColor, 0xFFFFFF);
    QCOMPARE(f.doc.Page().oExport->sExportedFile, clsExport().sExportedFile);
    QVERIFY(f.doc.Undo());
    QCOMPARE(f.doc.Page().sPageTitle, QStringLiteral("Title"));
    QCOMPARE(f.doc.Page().lPageBackColor, 0x123456);
    QCOMPARE(f.doc.Page().oExport->sExportedFile, QStringLiteral("page.htm"));
    QCOMPARE(IdsOf(f.doc.Page()).size(), 4);
}

void TestDocumentCommands::sortAsksFirst()
{
    PageDocument doc(QStringLiteral("NewFile1"));
    AddObject(doc.Page(), kTypeRect, QStringLiteral("Low"), 0, 50, 10, 60);
    AddObject(doc.Page(), kTypeRect, QStringLiteral("Right"), 30, 10, 40, 20);
    AddObject(doc.Page(), kTypeRect, QStringLiteral("Left"), 5, 10, 15, 20);
    // No answer is queued, so the question is not answered Yes and the order stays as it was.
    QVERIFY(!SortPageObjects(doc, m_ui));
    QCOMPARE(IdsOf(doc.Page()), QStringList({"Low", "Right", "Left"}));
    QCOMPARE(m_ui.titles, QStringList{QStringLiteral("Sort Objects")});
    QCOMPARE(m_ui.questions.first(), QStringLiteral("This function sort objects in page by appearing order\r\n"
                                                     "(from top to bottom, left to right).\r\nContinue?"));
    m_ui.answers = {Interaction::Answer::Yes};
    QVERIFY(SortPageObjects(doc, m_ui));
    // Objects are sorted by top, then by left. Left and Right share top 10, Left's 5 comes before
    // Right's 30, and Low at top 50 comes last.
    QCOMPARE(IdsOf(doc.Page()), QStringList({"Left", "Right", "Low"}));
    QVERIFY(doc.bUndoPending());
}

void TestDocumentCommands::transformAndReturnKeepIdAndPlace_data()
{
    // The type is stored as an int so the column needs no metatype.
    QTest::addColumn<int>("type");
    QTest::newRow("label") << int(kTypeLabel);
    QTest::newRow("rectangle") << int(kTypeRect);
}

void TestDocumentCommands::transformAndReturnKeepIdAndPlace()
{
    QFETCH(int, type);
    Abcd f;
    // The object spans 100 to 300, so it is 200 px wide.
    clsObjInfo &object = AddObject(f.doc.Page(), type, QStringLiteral("Obj"), 100, 100, 300, 160, true);
    // Only a label gets text, giving the conversion something to draw.
    if (clsSpecLabel *label = object.Label())
        label->sText = label->sFormattedText = QStringLiteral("Hello");
    // These two flags are set to check that they survive the conversion.
    object.bMove = false;
    object.iVisibleForEditor = 1;
    // Put it in the middle of the stacking order.
    std::rotate(f.doc.Page().CollObjects.begin() + 2, f.doc.Page().CollObjects.end() - 1,
                f.doc.Page().CollObjects.end());
    // The summary is recounted after the move, so FirstSelected finds Obj at its new index.
    f.doc.CountSelection();
    QCOMPARE(f.doc.FirstSelected(), 2);
    Settings settings;
    // With grid alignment off, the picture keeps the object's exact position.
    settings.bGridAlign = false;
    settings.lDefBackColor = 0xFFFFFF;

    // The picture keeps the id, flags, selection, place and 200 px width. It also keeps the
    // previous object in oOldObject, which ReturnToPreviousObject uses.
    QVERIFY(TransformToPicture(f.doc, settings, *m_temp));
    const clsObjInfo &picture = *f.doc.Page().CollObjects[2];
    QCOMPARE(picture.iObjectType(), kTypePicture);
    QCOMPARE(picture.sId, QStringLiteral("Obj"));
    QVERIFY(!picture.bMove);
    QCOMPARE(picture.iVisibleForEditor, 1);
    QVERIFY(picture.bSelected);
    QCOMPARE(picture.lLeft, 100);
    QCOMPARE(picture.lRight - picture.lLeft, picture.Picture()->lWidth);
    QCOMPARE(picture.lRight - picture.lLeft, 200);
    QVERIFY(picture.Picture()->oOldObject);
    QCOMPARE(IdsOf(f.doc.Page()), QStringList({"A", "B", "Obj", "C", "D"}));
    QVERIFY(f.doc.bUndoPending());

    // Moved and renamed as a picture, then back.
    f.doc.Page().CollObjects[2]->sId = QStringLiteral("Moved");
    f.doc.Page().CollObjects[2]->lLeft = 40;
    f.doc.Page().CollObjects[2]->lTop = 45;
    // Turning back restores the previous type but keeps the id and position the picture had at
    // that time.
    QVERIFY(ReturnToPreviousObject(f.doc, GridRule{}));
    const clsObjInfo &back = *f.doc.Page().CollObjects[2];
    QCOMPARE(back.iObjectType(), qint32(type));
    QCOMPARE(back.sId, QStringLiteral("Moved"));
    QCOMPARE(back.lLeft, 40);
    QCOMPARE(back.lTop, 45);
    QVERIFY(back.bSelected);
    // Only one label or rectangle, and only a picture with a previous object.
    QVERIFY(!ReturnToPreviousObject(f.doc, GridRule{}));
    f.doc.Page().CollObjects[0]->bSelected = true;
    f.doc.CountSelection();
    QVERIFY(!TransformToPicture(f.doc, settings, *m_temp));
}

void TestDocumentCommands::pasteSpecial_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("label");
    // Each tab becomes four spaces, so "a\tb\t\tc" becomes "a", 4 spaces, "b", 8 spaces, "c".
    QTest::newRow("text with tabs") << QStringLiteral("a\tb\t\tc") << false << QStringList{"Label"}
                                    << QStringLiteral("a    b        c");
    QTest::newRow("picture") << QString() << true << QStringList{"Picture"} << QString();
    QTest::newRow("both") << QStringLiteral("x") << true << QStringList{"Label", "Picture"} << QStringLiteral("x");
    // As the files will keep it.
    QTest::newRow("outside Windows-1252") << QStringLiteral("\u0151\tx\U0001F600\u20ac") << false
                                          << QStringList{"Label"} << QStringLiteral("?    x?\u20ac");
}

void TestDocumentCommands::pasteSpecial()
{
    QFETCH(QString, text);
    QFETCH(bool, image);
    QFETCH(QStringList, types);
    QFETCH(QString, label);
    Abcd f("A");
    QMimeData data;
    // Text is set only when the row has some, so the "picture" row offers only an image.
    if (!text.isEmpty())
        data.setText(text);
    if (image) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data.setImageData(picture);
    }
    QVERIFY(PasteSpecialAvailable(&data));
    // Every added object lands at (410, 310), 10 px right of and below the given point. A label
    // measures 200 by 100, and a picture keeps the image's 30 by 20 with its proportion locked.
    QVERIFY(PasteSpecial(f.doc, &data, QPoint(400, 300), GridRule{}, *m_temp));
    const auto &list = f.doc.Page().CollObjects;
    QCOMPARE(list.size(), std::size_t(4 + types.size()));
    for (int i = 0; i < types.size(); ++i) {
        const clsObjInfo &added = *list[std::size_t(4 + i)];
        QCOMPARE(added.sId, types[i] + QLatin1Char('1'));
        QCOMPARE(added.lLeft, 410);
        QCOMPARE(added.lTop, 310);
        if (const clsSpecLabel *spec = added.Label()) {
            QCOMPARE(spec->sText, label);
            QCOMPARE(spec->sFormattedText, label);
            QCOMPARE(RectOf(added), QRect(QPoint(410, 310), QPoint(610, 410)));
        } else {
            QCOMPARE(RectOf(added), QRect(QPoint(410, 310), QPoint(440, 330)));
            QVERIFY(added.bProportion);
        }
    }
    // Only the last one added stays selected.
    QCOMPARE(Selected(f.doc.Page()), QStringList{types.last() + QLatin1Char('1')});
    QVERIFY(f.doc.bUndoPending());

    // Neither a clipboard with no text or image nor a null pointer offers Paste Special.
    QMimeData empty;
    QVERIFY(!PasteSpecialAvailable(&empty));
    QVERIFY(!PasteSpecialAvailable(nullptr));
}

void TestDocumentCommands::supportButton()
{
    Abcd f("A");
    // The point (37, 52) snaps to (35, 50) on a grid of 5. The width of 86 puts the right edge at
    // 121, one past the line at 120.
    QVERIFY(InsertSupportButton(f.doc, 2, QPoint(37, 52), GridRule{true, 5}, *m_temp));
    const clsObjInfo &button = *f.doc.Page().CollObjects.back();
    QCOMPARE(button.iObjectType(), kTypePicture);
    // Through the grid rule: the corner snaps, the far edges one past a line.
    QCOMPARE(RectOf(button), QRect(QPoint(35, 50), QPoint(121, 81)));
    QCOMPARE(button.Picture()->lWidth, 86);
    QCOMPARE(button.Picture()->sEffects, QStringLiteral("Top C.Slide(100)(CCCC00)"));
    QCOMPARE(Selected(f.doc.Page()), QStringList{button.sId});
    // Support button type 3 is refused.
    QVERIFY(!InsertSupportButton(f.doc, 3, QPoint(), GridRule{}, *m_temp));
}

void TestDocumentCommands::defaultColours()
{
    PageDocument doc(QStringLiteral("NewFile1"));
    clsObjInfo &label = AddObject(doc.Page(), kTypeLabel, QStringLiteral("L"), 0, 0, 10, 10, true);
    const auto before = label.Label()->sFormattedText;
    // Only a label selected: nothing to colour, but the page counts as changed.
    QVERIFY(ChangeForeColorSelected(doc, 0x0000FF));
    QVERIFY(doc.bUndoPending());
    QCOMPARE(label.Label()->sFormattedText, before);

    PageDocument other(QStringLiteral("NewFile2"));
    clsObjInfo &rect = AddObject(other.Page(), kTypeRect, QStringLiteral("R"), 0, 0, 10, 10, true);
    clsObjInfo &text = AddObject(other.Page(), kTypeText, QStringLiteral("T"), 0, 0, 10, 10, true);
    AddObject(other.Page(), kTypeRect, QStringLiteral("U"), 0, 0, 10, 10, false);
    QVERIFY(ChangeForeColorSelected(other, 0x00FF00));
    QVERIFY(ChangeBackColorSelected(other, 0xFF0000));
    // On a rectangle, the fore colour sets the border and the back colour sets the fill. On a text
    // box they set its fore and back colours. The unselected U keeps its own colour.
    QCOMPARE(rect.Rect()->lBorderColor, 0x00FF00);
    QCOMPARE(rect.Rect()->lBackColor, 0xFF0000);
    QCOMPARE(text.Text()->lForeColor, 0x00FF00);
    QCOMPARE(text.Text()->lBackColor, 0xFF0000);
    QVERIFY(other.Page().CollObjects[2]->Rect()->lBackColor != 0xFF0000);
    SelectAll(other.Page(), false);
    PageDocument fresh(QStringLiteral("NewFile3"));
    // A page with no objects takes no colour, returns false and records nothing.
    QVERIFY(!ChangeBackColorSelected(fresh, 1));
    QVERIFY(!fresh.bUndoPending());
}

void TestDocumentCommands::importedPages()
{
    // Two files to import: one with objects at (40, 30) and beyond, one empty.
    clsPage inner;
    AddObject(inner, kTypeRect, QStringLiteral("R1"), 40, 30, 100, 80);
    AddObject(inner, kTypeRect, QStringLiteral("R2"), 60, 50, 140, 90);
    const QString innerPath = m_dir->filePath(QStringLiteral("inner.qob"));
    // SaveProjectFile returns an empty string on success.
    QCOMPARE(SaveProjectFile(innerPath, inner, false, m_ui), QString());
    const QString emptyPath = m_dir->filePath(QStringLiteral("empty.qob"));
    QCOMPARE(SaveProjectFile(emptyPath, clsPage(), false, m_ui), QString());
    const QString notProject = m_dir->filePath(QStringLiteral("notes.qob"));
    // The file has the project extension but no project content.
    QVERIFY(WriteBytes(notProject, "plain text"));

    PageDocument doc(QStringLiteral("NewFile1"));
    // Inserting the file gives an object with the next free QOBFile id. It covers the bounding box
    // of R1 and R2, from (40, 30) to (140, 90).
    clsObjInfo *object = InsertImportedPage(doc, innerPath, m_ui, *m_temp);
    QVERIFY(object);
    QCOMPARE(object->sId, QStringLiteral("QOBFile1"));
    // At the imported objects' own place, of their bounding box, locked.
    QCOMPARE(RectOf(*object), QRect(QPoint(40, 30), QPoint(140, 90)));
    QVERIFY(!object->bMove);
    QVERIFY(doc.bUndoPending());
    // A missing file adds nothing, so the page still holds one object.
    QVERIFY(!InsertImportedPage(doc, m_dir->filePath(QStringLiteral("missing.qob")), m_ui, *m_temp));
    QCOMPARE(doc.Page().CollObjects.size(), std::size_t(1));

    // Unlocked and moved; another file that is no project keeps the old one.
    QVERIFY(SetImportedPageLocked(doc, *object, false));
    QVERIFY(object->bMove);
    // The object is moved 200 px right, so its place no longer matches the imported objects.
    object->lLeft += 200;
    object->lRight += 200;
    // The loaded page is kept, to check that a failed choice leaves it untouched.
    const auto page = object->QOBFile()->oPage;
    m_ui.errors.clear();
    // Choosing a file that is not a project reports one error and keeps the old page and path.
    QVERIFY(!ChooseImportedFile(doc, *object, notProject, m_ui, *m_temp));
    QCOMPARE(m_ui.errors.size(), 1);
    QCOMPARE(object->QOBFile()->oPage, page);
    QCOMPARE(object->QOBFile()->sAbsolutePath, innerPath);

    // Refresh answered No: the position stays, the size follows the file.
    QVERIFY(WriteBytes(innerPath, ReadBytes(emptyPath)));
    // No answer is queued, so the reposition question is not answered Yes. The left and top stay
    // at (240, 30) and the size becomes that of the empty page, 10 by 10.
    QVERIFY(RefreshImportedPage(doc, *object, m_ui, *m_temp));
    QCOMPARE(m_ui.questions.last(), QStringLiteral("Reposition Object?"));
    QCOMPARE(RectOf(*object), QRect(QPoint(240, 30), QPoint(250, 40)));
    // Locking puts it back at the imported objects' place (none: 0, 0).
    QVERIFY(SetImportedPageLocked(doc, *object, true));
    QCOMPARE(RectOf(*object), QRect(QPoint(0, 0), QPoint(10, 10)));
}

// The .moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestDocumentCommands)
#include "tst_document_commands.moc"
