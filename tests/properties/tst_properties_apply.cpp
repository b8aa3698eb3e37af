// Editing in the properties panel with the keyboard and mouse: ids and
// names, positions and sizes, several objects at once, colours, lists, the
// "..." buttons and their editors, and how the edits meet the undo history.
#include "Activation.h"
#include "DialogFixture.h"
#include "ModalWatch.h"
#include "PanelFixture.h"
#include "WidgetTyping.h"

#include "generate/modText.h"
#include "model/ObjectOperations.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "pictures/modPicture.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmLabel.h"
#include "properties/frmPageProp.h"
#include "properties/frmPicture.h"
#include "services/Settings.h"
#include "services/ui/DialogInteraction.h"

#include <QClipboard>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

using qob::Field;
using qobtest::OnModal;

namespace {

// The tests below join event texts with these two one-character strings, so that a renamed id can
// be checked inside a whole events value rather than as a bare word.
const QString S5(QChar(5));
const QString S6(QChar(6));

// Chooses a list entry as a user does with a list that has the focus: the
// first letter of the entry, then Tab.
void KeyChoose(PanelFixture &f, Field field, char key)
{
    QLineEdit *edit = f.Edit(field);
    // Mouse focus makes the box act as if clicked into; the letter then picks the entry that
    // starts with it, and Tab leaves the box, which is when the choice is applied, as the checks
    // after each KeyChoose call show.
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, key);
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

// Qt Test object: QTEST_MAIN runs each private slot as a test, and a slot whose name ends in _data
// fills the rows that the slot of the same name reads with QFETCH, running it once per row. Each
// test builds its own PanelFixture, so no page, selection or history passes from one test to the
// next.
class TestPropertiesApply : public QObject {
    Q_OBJECT
private slots:
    void idAndNamesAreCleaned();
    void idErrorsKeepTheOldId_data();
    void idErrorsKeepTheOldId();
    void idErrorAnsweredInItsMessageBox_data();
    void idErrorAnsweredInItsMessageBox();
    void idEscapeAndRename();
    void sizeRules_data();
    void sizeRules();
    void positionsKeepSizeAndApplyOnEnter();
    void severalObjects();
    void colourTexts_data();
    void colourTexts();
    void colourSwatches();
    void typeLists_data();
    void typeLists();
    void textFields();
    void textOutsideWindows1252SavedAsShown();
    void exportTypeUnchangedIsNoChange();
    void shadowOfLabel();
    void proportionSwitchedOn();
    void pictureLists();
    void editorsThroughTheInterface();
    void unavailableEditorsChangeNothing();
    void desktopEditors();
    void fontsAndPictureFile();
    void importedPage();
    void editsMakeOneUndoStep();
    void undoWhileIdHasFocus();
    void undoKeyInPanelBoxes_data();
    void undoKeyInPanelBoxes();
    void renameAndEventsShowAtOnce();
    void chooserByKeys();
    void commandSeesTheTypedValue();
    void chooserTypingInALargePage();
};

// Cleaning differs by field, as the three typed values show: the id "my-pic 1" loses both the
// hyphen and the space and becomes "mypic1", the export name turns the hyphen into an underscore
// and drops the space ("my_pic1"), and the anchor name "a-b.c d" also drops the dot ("a_bcd"). The
// box is rewritten with the cleaned text, and the id change alone leaves an undo step pending.
void TestPropertiesApply::idAndNamesAreCleaned()
{
    PanelFixture f;
    f.Add(qob::kTypePicture, QStringLiteral("Picture1"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    f.Type(Field::Id, QStringLiteral("my-pic 1"));
    QCOMPARE(f.Object(0).sId, QStringLiteral("mypic1"));
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("mypic1"));
    QVERIFY(f.Doc().bUndoPending());
    f.Type(Field::PicExportName, QStringLiteral("my-pic 1"));
    QCOMPARE(f.Object(0).Picture()->sExportName, QStringLiteral("my_pic1"));
    QCOMPARE(f.Row(Field::PicExportName).text->Text(), QStringLiteral("my_pic1"));
    f.Type(Field::PicAName, QStringLiteral("a-b.c d"));
    QCOMPARE(f.Object(0).Picture()->sAName, QStringLiteral("a_bcd"));

    // "Copy From ID" puts the id into the export name box, applied when left.
    f.Type(Field::PicExportName, QString());
    QCOMPARE(f.Object(0).Picture()->sExportName, QString());
    // The export name row's swatch acts as the copy button here: the click fills the box with the
    // current id and moves the focus into it, but the picture keeps its empty export name until
    // Tab leaves the box.
    QTest::mouseClick(f.Row(Field::PicExportName).swatch, Qt::LeftButton);
    QVERIFY(f.Edit(Field::PicExportName)->hasFocus());
    QCOMPARE(f.Row(Field::PicExportName).text->Text(), QStringLiteral("mypic1"));
    QTest::keyClick(f.Edit(Field::PicExportName), Qt::Key_Tab);
    QCOMPARE(f.Object(0).Picture()->sExportName, QStringLiteral("mypic1"));
}

void TestPropertiesApply::idErrorsKeepTheOldId_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << "" << "ID is required." << "Rect1";
    QTest::newRow("only signs") << "- -" << "ID is required." << "Rect1";
    QTest::newRow("taken") << "other" << "ID is not unique." << "Rect1";
    QTest::newRow("taken after cleaning") << "oth-er" << "ID is not unique." << "Rect1";
    QTest::newRow("other case is free") << "OTHER" << "" << "OTHER";
    QTest::newRow("own id") << "Rect1" << "" << "Rect1";
}

void TestPropertiesApply::idErrorsKeepTheOldId()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("Rect1"), 0, 0, 10, 10, true);
    f.Add(qob::kTypeRect, QStringLiteral("other"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    f.Type(Field::Id, typed);
    QCOMPARE(f.Object(0).sId, stored);
    QCOMPARE(f.Object(1).sId, QStringLiteral("other"));
    // f.ui records the messages the panel raised through its interaction, so an accepted id must
    // leave the list empty and a rejected one must leave exactly one message.
    QCOMPARE(f.ui->errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (error.isEmpty()) {
        // Retyping the object's own id stores nothing new, so of the accepted rows only "OTHER"
        // leaves an undo step pending.
        QCOMPARE(f.Doc().bUndoPending(), stored != QStringLiteral("Rect1"));
        return;
    }
    QVERIFY(!f.Doc().bUndoPending());
    // The focus goes back to the ID box, which holds the old id again:
    // leaving it again and Escape change nothing and show nothing.
    QTRY_VERIFY(f.Edit(Field::Id)->hasFocus());
    QCOMPARE(f.Edit(Field::Id)->text(), QStringLiteral("Rect1"));
    QTest::keyClick(f.Edit(Field::Id), Qt::Key_Escape);
    QCOMPARE(f.Edit(Field::Id)->text(), QStringLiteral("Rect1"));
    QTest::keyClick(f.Edit(Field::Id), Qt::Key_Tab);
    QCOMPARE(f.ui->errors.size(), 1);
    QCOMPARE(f.Object(0).sId, QStringLiteral("Rect1"));
    QVERIFY(!f.Doc().bUndoPending());
}

void TestPropertiesApply::idErrorAnsweredInItsMessageBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("taken") << "R2" << "ID is not unique.";
    QTest::newRow("empty") << "" << "ID is required.";
}

void TestPropertiesApply::idErrorAnsweredInItsMessageBox()
{
    // The message is the program's own modal box, which takes the focus
    // and gives it back to the ID box when the user answers it.
    QFETCH(QString, typed);
    QFETCH(QString, error);
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("R1"), 0, 0, 10, 10, true);
    f.Add(qob::kTypeRect, QStringLiteral("R2"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    // The real dialog interaction replaces the fixture's recorder, so the error comes up as a
    // QMessageBox; f.ui is cleared with it, and the checks below read what the boxes showed
    // instead.
    f.context->SetInteraction(std::make_unique<qob::DialogInteraction>(f.frame.get()));
    f.ui = nullptr;
    QStringList shown;
    // A box shown modally runs its own event loop inside the call that raised it, so the answer
    // cannot come from the next line of the test; this timer looks every 10 ms for a visible modal
    // QMessageBox, records its text and presses Return in it.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start();

    QLineEdit *id = f.Edit(Field::Id);
    f.Type(id, typed);
    // QTRY_COMPARE keeps the event loop turning until the timer has found and answered the box, or
    // the time runs out.
    QTRY_COMPARE(shown, QStringList{error});
    // The window manager gives the frame back its activation.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    QTRY_VERIFY(id->hasFocus());
    // The rejected id is gone from the box, which holds the object's id "R1" again when it gets
    // the focus back.
    QCOMPARE(id->text(), QStringLiteral("R1"));
    // Leaving the box again, and Escape then Tab, accept nothing and ask nothing.
    QTest::keyClick(id, Qt::Key_Tab);
    QTRY_VERIFY(!id->hasFocus());
    id->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(id, Qt::Key_Escape);
    QCOMPARE(id->text(), QStringLiteral("R1"));
    QTest::keyClick(id, Qt::Key_Tab);
    // Only the first box was ever shown: neither the second Tab nor Escape raised the message
    // again, both ids are unchanged and no step is pending.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(qobtest::IdsOf(f.Page()), (QStringList{"R1", "R2"}));
    QVERIFY(!f.Doc().bUndoPending());
}

void TestPropertiesApply::idEscapeAndRename()
{
    PanelFixture f;
    // With the page prefix "pre", the other objects and the page refer to the picture as
    // "[pre]Pic1"; each of these references is expected to follow the rename.
    f.Page().sPrefix = QStringLiteral("pre");
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("Pic1"), 0, 0, 10, 10, true);
    auto &other = f.Add(qob::kTypePicture, QStringLiteral("Pic2"), 20, 0, 30, 10);
    auto &button = f.Add(qob::kTypeButton, QStringLiteral("Button1"), 40, 0, 50, 10);
    other.Picture()->sRollOverImage = QStringLiteral("[pre]Pic1");
    other.Picture()->sRollClickImage = QStringLiteral("[pre]Pic1");
    // The reference is the last part of the button's events value, so the check below also proves
    // that the parts around it stay as built.
    button.Button()->sEvents = QStringLiteral("onclick") + S6 + QStringLiteral("Show") + S6 + QStringLiteral("[pre]Pic1") + S5;
    f.Page().sEvents = S6 + QStringLiteral("[pre]Pic1") + S5;
    f.editor->RedrawPage();

    // Escape puts the text the box had when it got the focus back.
    QLineEdit *id = f.Edit(Field::Id);
    id->setFocus(Qt::MouseFocusReason);
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("zzz"));
    QTest::keyClick(id, Qt::Key_Escape);
    QCOMPARE(id->text(), QStringLiteral("Pic1"));
    // Escape restores "Pic1" and leaves the cursor after its last character, position 4.
    QCOMPARE(id->cursorPosition(), 4);

    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("Logo"));
    // Tab applies the new id; the picture, both references of the other picture, the button's
    // events and the page's events all hold "Logo" in place of "Pic1" afterwards, with no error
    // reported.
    QTest::keyClick(id, Qt::Key_Tab);
    QCOMPARE(pic.sId, QStringLiteral("Logo"));
    QCOMPARE(other.Picture()->sRollOverImage, QStringLiteral("[pre]Logo"));
    QCOMPARE(other.Picture()->sRollClickImage, QStringLiteral("[pre]Logo"));
    QCOMPARE(button.Button()->sEvents,
             QStringLiteral("onclick") + S6 + QStringLiteral("Show") + S6 + QStringLiteral("[pre]Logo") + S5);
    QCOMPARE(f.Page().sEvents, S6 + QStringLiteral("[pre]Logo") + S5);
    QVERIFY(f.ui->errors.isEmpty());
    // The object chooser shows the new id at once, before any redraw, and a full redraw keeps the
    // same entry text.
    QCOMPARE(f.panel->cmbObjects()->Text(), QStringLiteral("001 - Logo (Picture)"));
    f.editor->RedrawPage();
    QCOMPARE(f.panel->cmbObjects()->Text(), QStringLiteral("001 - Logo (Picture)"));
}

void TestPropertiesApply::sizeRules_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("proportion");
    QTest::addColumn<bool>("resizable");
    // expected holds left, top, width and height as a QRect; otherBox is the text the other
    // dimension's box must show afterwards.
    QTest::addColumn<QRect>("expected"); // left, top, width, height
    QTest::addColumn<QString>("otherBox");
    QTest::newRow("width") << Field::Width << "200" << false << true << QRect(10, 20, 200, 40) << "40";
    QTest::newRow("width, proportion 2") << Field::Width << "200" << true << true << QRect(10, 20, 200, 100) << "100";
    QTest::newRow("height, proportion 2") << Field::Height << "30" << true << true << QRect(10, 20, 60, 30) << "60";
    QTest::newRow("width, half rounds to even") << Field::Width << "5" << true << true << QRect(10, 20, 5, 2) << "2";
    QTest::newRow("width not resizable") << Field::Width << "200" << false << false << QRect(10, 20, 100, 40) << "40";
    QTest::newRow("height not resizable") << Field::Height << "7" << false << false << QRect(10, 20, 100, 40) << "100";
    QTest::newRow("width 0 keeps 1 pixel") << Field::Width << "0" << false << true << QRect(10, 20, 1, 40) << "40";
    QTest::newRow("typed beyond 32000") << Field::Width << "99999" << false << true << QRect(10, 20, 32000, 40) << "40";
    QTest::newRow("decimals round half even") << Field::Height << "12.5" << false << true << QRect(10, 20, 100, 12)
                                              << "100";
}

void TestPropertiesApply::sizeRules()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(bool, proportion);
    QFETCH(bool, resizable);
    QFETCH(QRect, expected);
    QFETCH(QString, otherBox);
    PanelFixture f;
    auto &o = f.Add(qob::kTypePicture, QStringLiteral("p"), 10, 20, 110, 60, true);
    o.bProportion = proportion;
    o.dProp = 2.0f;
    (field == Field::Width ? o.bResizeX : o.bResizeY) = resizable;
    f.editor->RedrawPage();
    f.Type(field, typed);
    // The object stores its right and bottom edges, so width and height are taken as right minus
    // left and bottom minus top before comparing.
    QCOMPARE(QRect(o.lLeft, o.lTop, o.lRight - o.lLeft, o.lBottom - o.lTop), expected);
    const Field own = field;
    const Field other = field == Field::Width ? Field::Height : Field::Width;
    QCOMPARE(f.Row(own).number->Text(), QString::number(own == Field::Width ? expected.width() : expected.height()));
    QCOMPARE(f.Row(other).number->Text(), otherBox);
    // A size that cannot change leaves nothing pending, even though the box was typed into.
    QCOMPARE(f.Doc().bUndoPending(), resizable);
}

void TestPropertiesApply::positionsKeepSizeAndApplyOnEnter()
{
    PanelFixture f;
    auto &o = f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 20, 110, 60, true);
    o.bMove = false; // positions apply all the same
    f.editor->RedrawPage();
    // The last argument true applies the value with Enter instead of leaving the box, which is why
    // the focus is still in it afterwards. Moving the left edge from 10 to 300 moves the right
    // edge from 110 to 400, keeping width 100.
    f.Type(Field::Left, QStringLiteral("300"), true);
    QCOMPARE(qobtest::RectOf(o), QRect(QPoint(300, 20), QPoint(400, 60)));
    QVERIFY(f.Edit(Field::Left)->hasFocus());
    f.Type(Field::Top, QStringLiteral("5"), true);
    // Top 5 moves the bottom from 60 to 45, keeping height 40.
    QCOMPARE(qobtest::RectOf(o), QRect(QPoint(300, 5), QPoint(400, 45)));
    // The number box keeps its range: -20 is read as 0.
    f.Type(Field::Top, QStringLiteral("-20"));
    QCOMPARE(o.lTop, 0);
    // Height 40 is kept again: top 0 gives bottom 40.
    QCOMPARE(o.lBottom, 40);
    // Visibility and shadow apply on Enter too.
    QLineEdit *visible = f.Edit(Field::VisibleForEditor);
    visible->setFocus(Qt::MouseFocusReason);
    // The entry starting with 'H' stores 1, applied by Return without leaving the list.
    QTest::keyClick(visible, 'H');
    QTest::keyClick(visible, Qt::Key_Return);
    QCOMPARE(o.iVisibleForEditor, 1);
    // The shadow row's number box is its width box; the typed 55 is capped at 30 when Return
    // applies it.
    QLineEdit *shadowWidth = f.Row(Field::Shadow).number->hWnd();
    shadowWidth->setFocus(Qt::MouseFocusReason);
    shadowWidth->selectAll();
    QTest::keyClicks(shadowWidth, QStringLiteral("55"));
    QTest::keyClick(shadowWidth, Qt::Key_Return);
    QCOMPARE(o.oShadow.iShadowWidth, 30);
}

void TestPropertiesApply::severalObjects()
{
    // Objects a, b and c are selected and d is not; c cannot change its width, which the width
    // step below relies on.
    PanelFixture f;
    auto &a = f.Add(qob::kTypeRect, QStringLiteral("a"), 10, 10, 20, 20, true);
    auto &b = f.Add(qob::kTypeLabel, QStringLiteral("b"), 100, 30, 150, 40, true);
    auto &c = f.Add(qob::kTypePicture, QStringLiteral("c"), 200, 50, 240, 70, true);
    auto &d = f.Add(qob::kTypeRect, QStringLiteral("d"), 0, 0, 5, 5);
    c.bResizeX = false;
    f.editor->RedrawPage();

    // Empty boxes and lists change nothing.
    f.Type(Field::Left, QString());
    f.Type(Field::Width, QString());
    f.Choose(Field::VisibleForHTML, -1);
    f.Choose(Field::Shadow, -1);
    // The Left box stays empty and no object changed, so no undo step is pending.
    QCOMPARE(f.Row(Field::Left).number->Text(), QString());
    QCOMPARE(a.lLeft, 10);
    QCOMPARE(b.lRight, 150);
    QVERIFY(!f.Doc().bUndoPending());

    // A typed left moves every selected object, each keeping its width.
    f.Type(Field::Left, QStringLiteral("50"));
    // Each object keeps its width: a (10 wide) runs from 50 to 60, b (50 wide) from 50 to 100, c
    // (40 wide) from 50 to 90, while the unselected d stays at 0.
    QCOMPARE(qobtest::RectOf(a), QRect(QPoint(50, 10), QPoint(60, 20)));
    QCOMPARE(qobtest::RectOf(b), QRect(QPoint(50, 30), QPoint(100, 40)));
    QCOMPARE(qobtest::RectOf(c), QRect(QPoint(50, 50), QPoint(90, 70)));
    QCOMPARE(qobtest::RectOf(d), QRect(QPoint(0, 0), QPoint(5, 5)));
    QVERIFY(f.Doc().bUndoPending());

    // Width only where the object can be resized; the box keeps the text.
    f.Type(Field::Width, QStringLiteral("33"));
    // a and b take width 33 from their new left edge 50, while c keeps 40 because its bResizeX is
    // false.
    QCOMPARE(a.lRight - a.lLeft, 33);
    QCOMPARE(b.lRight - b.lLeft, 33);
    QCOMPARE(c.lRight - c.lLeft, 40);
    QCOMPARE(f.Row(Field::Width).number->Text(), QStringLiteral("33"));

    // The ID box takes no typing; lists and the shadow colour apply to all.
    QVERIFY(f.Edit(Field::Id)->isReadOnly());
    // The entry starting with 'F' clears bVisibleForHTML on each selected object; d, not selected,
    // keeps it set.
    KeyChoose(f, Field::VisibleForHTML, 'F');
    QVERIFY(!a.bVisibleForHTML && !b.bVisibleForHTML && !c.bVisibleForHTML && d.bVisibleForHTML);
    // The fixture's colour picker answers with the colours queued in f.colours, and f.picked
    // records the name of each picker opened.
    f.colours.push_back(0x123456);
    QTest::mouseClick(f.Row(Field::Shadow).swatch, Qt::LeftButton);
    QCOMPARE(f.picked, QStringList{"picShadowColor"});
    for (auto *o : {&a, &b, &c})
        QCOMPARE(o->oShadow.lShadowColor, 0x123456);
    // d keeps the shadow colour of a default clsShadow.
    QCOMPARE(d.oShadow.lShadowColor, qob::clsShadow().lShadowColor);
    // A closed picker changes nothing.
    QTest::mouseClick(f.Row(Field::Shadow).swatch, Qt::LeftButton);
    QCOMPARE(a.oShadow.lShadowColor, 0x123456);
}

void TestPropertiesApply::colourTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six digits") << "FF0000" << 0x0000FF << "#FF0000";
    QTest::newRow("with #") << "#FF0000" << 0x0000FF << "#FF0000";
    QTest::newRow("lower case") << "#00ff80" << 0x80FF00 << "#00FF80";
    QTest::newRow("one digit") << "F" << 0x0F0000 << "#00000F";
    QTest::newRow("short with #") << "#00f" << 0x0F0000 << "#00000F";
}

void TestPropertiesApply::colourTexts()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    PanelFixture f;
    auto &rect = f.Add(qob::kTypeRect, QStringLiteral("r"), 0, 0, 10, 10, true);
    auto &text = f.Add(qob::kTypeText, QStringLiteral("t"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    f.Type(Field::RectBackColor, typed);
    QCOMPARE(rect.Rect()->lBackColor, stored);
    QCOMPARE(f.Row(Field::RectBackColor).text->Text(), shown);
    // The swatch shows the same stored value the object holds.
    QCOMPARE(f.Row(Field::RectBackColor).swatch->BackColor(), stored);
    // The same text goes through a text object's foreground colour after selecting it, so both
    // colour rows must parse alike.
    f.Select({1});
    f.Type(Field::TextForeColor, typed);
    QCOMPARE(text.Text()->lForeColor, stored);
}

void TestPropertiesApply::colourSwatches()
{
    PanelFixture f;
    auto &button = f.Add(qob::kTypeButton, QStringLiteral("b"), 0, 0, 10, 10, true);
    auto &picture = f.Add(qob::kTypePicture, QStringLiteral("p"), 20, 0, 30, 10);
    f.editor->RedrawPage();

    // A back colour swatch writes the colour into its box and gives it the
    // focus: the colour applies when the box is left.
    f.colours.push_back(0x00FF00);
    QTest::mouseClick(f.Row(Field::ButtonBackColor).swatch, Qt::LeftButton);
    QCOMPARE(f.Row(Field::ButtonBackColor).text->Text(), QStringLiteral("#00FF00"));
    QVERIFY(f.Edit(Field::ButtonBackColor)->hasFocus());
    // Until the box is left the button keeps its old back colour, 0xFFFFFF.
    QCOMPARE(button.Button()->lBackColor, 0xFFFFFF);
    QTest::keyClick(f.Edit(Field::ButtonBackColor), Qt::Key_Tab);
    QCOMPARE(button.Button()->lBackColor, 0x00FF00);

    // A border swatch moves the focus to the width box; width and colour
    // apply together when it is left.
    f.colours.push_back(0x0000FF);
    QTest::mouseClick(f.Row(Field::ButtonBorder).swatch, Qt::LeftButton);
    QVERIFY(f.Edit(Field::ButtonBorder)->hasFocus());
    // The border colour is not written yet: it is still 0 while the focus waits in the width box.
    QCOMPARE(button.Button()->lBorderColor, 0);
    QLineEdit *width = f.Edit(Field::ButtonBorder);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("3"));
    QTest::keyClick(width, Qt::Key_Tab);
    // Tab applies the picked colour and the typed width 3 in one go.
    QCOMPARE(button.Button()->lBorderColor, 0x0000FF);
    QCOMPARE(button.Button()->iBorderWidth, 3);

    // A picture's border is drawn into its object-sized bitmap again.
    QVERIFY(qob::LoadPictureFile(qobtest::DataPath(QStringLiteral("pictures/grid.png")), picture,
                                 f.context->Temp()));
    f.Select({1});
    // The small bitmap exists once the picture file is loaded; the border is drawn into it.
    QVERIFY(picture.Picture()->getHDCSmall());
    f.colours.push_back(0x0000FF);
    QTest::mouseClick(f.Row(Field::PicBorder).swatch, Qt::LeftButton);
    f.Type(Field::PicBorder, QStringLiteral("2"));
    QCOMPARE(picture.Picture()->iBorderWidth, 2);
    const QImage small = picture.Picture()->getHDCSmall()->image();
    // With width 2, pixels (0,0) and (1,1) both lie in the border. A QImage pixel holds red in its
    // high colour byte, so the stored 0x0000FF reads back as 0xFF0000 once alpha is masked off.
    QCOMPARE(small.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(small.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

void TestPropertiesApply::typeLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Field>("field");
    QTest::addColumn<char>("key");
    QTest::addColumn<int>("stored");
    QTest::newRow("transparent") << qob::kTypeRect << Field::RectTransparent << 'T' << 1;
    QTest::newRow("label align") << qob::kTypeLabel << Field::LabelAlign << 'C' << 1;
    QTest::newRow("label export type") << qob::kTypeLabel << Field::LabelExportType << 'E' << 0;
    QTest::newRow("tile") << qob::kTypePicture << Field::PicTile << 'T' << 1;
    QTest::newRow("JPEG quality") << qob::kTypePicture << Field::PicJPEGQuality << 'S' << 2;
    QTest::newRow("export type JPEG") << qob::kTypePicture << Field::PicExportType << 'J' << 1;
    QTest::newRow("export type PNG") << qob::kTypePicture << Field::PicExportType << 'P' << 7;
    QTest::newRow("overflow") << qob::kTypeHTML << Field::HtmlOverflow << 'S' << 2;
    QTest::newRow("text type") << qob::kTypeText << Field::TextType << 'P' << 2;
    QTest::newRow("text disabled") << qob::kTypeText << Field::TextDisabled << 'T' << 1;
    QTest::newRow("button type") << qob::kTypeButton << Field::ButtonType << 'S' << 1;
    QTest::newRow("button disabled") << qob::kTypeButton << Field::ButtonDisabled << 'T' << 1;
}

void TestPropertiesApply::typeLists()
{
    QFETCH(int, type);
    QFETCH(Field, field);
    QFETCH(char, key);
    QFETCH(int, stored);
    PanelFixture f;
    auto &o = f.Add(type, QStringLiteral("o"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    // After a full redraw the window caption has no trailing '*'.
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    // The window caption shows the change at once, repainted or not.
    KeyChoose(f, field, key);
    QVERIFY(f.Doc().bUndoPending());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    const qob::FieldAccess &access = f.Row(field).spec->access;
    // A row's access gives either a flag accessor or a code accessor; reading through whichever is
    // set lets one comparison serve both yes/no lists and lists of codes.
    const int value = access.flag ? int(*access.flag(o)) : int(*access.code(o));
    QCOMPARE(value, stored);
}

void TestPropertiesApply::textFields()
{
    PanelFixture f;
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("p"), 0, 0, 10, 10, true);
    auto &text = f.Add(qob::kTypeText, QStringLiteral("t"), 20, 0, 30, 10);
    auto &button = f.Add(qob::kTypeButton, QStringLiteral("b"), 40, 0, 50, 10);
    f.editor->RedrawPage();
    f.Type(Field::PicAlt, QStringLiteral("A logo & more"));
    // Text fields are stored as typed, with no cleaning: the ampersands, question mark and equals
    // signs stay.
    f.Type(Field::PicLinkTo, QStringLiteral("http://example.com/?a=1&b=2"));
    f.Type(Field::PicTarget, QStringLiteral("_blank"));
    QCOMPARE(pic.Picture()->sAltText, QStringLiteral("A logo & more"));
    QCOMPARE(pic.Picture()->sALinkTo, QStringLiteral("http://example.com/?a=1&b=2"));
    QCOMPARE(pic.Picture()->sATarget, QStringLiteral("_blank"));
    f.Select({1});
    f.Type(Field::TextValue, QStringLiteral("hello"));
    f.Type(Field::TextMaxLen, QStringLiteral("300"));
    QCOMPARE(text.Text()->sText, QStringLiteral("hello"));
    // The maximum length box caps the typed 300 at 255.
    QCOMPARE(text.Text()->iMaxLen, 255);
    f.Select({2});
    f.Type(Field::ButtonValue, QStringLiteral("Send"));
    QCOMPARE(button.Button()->sText, QStringLiteral("Send"));
    // Fields of another type are never written.
    QCOMPARE(text.Text()->sText, QStringLiteral("hello"));
}

// Pasted or typed into the panel, a character without a Windows-1252 code
// shows as '?' at once, and the saved project gives back what the box showed.
void TestPropertiesApply::textOutsideWindows1252SavedAsShown()
{
    PanelFixture f;
    f.Add(qob::kTypeText, QStringLiteral("t"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    QLineEdit *edit = f.Edit(Field::TextValue);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Of the pasted text, U+0151 has no Windows-1252 code and shows as '?', while the euro sign
    // and the ellipsis have one and stay.
    QGuiApplication::clipboard()->setText(QStringLiteral("F\u0151oldal \u20ac\u2026"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Typed characters meet the same replacement as pasted ones: U+4E2D becomes '?' and the é
    // stays.
    qobtest::TypeCharacters(edit, QStringLiteral(" \u4e2d\u00e9"));
    const QString shown = edit->text();
    QCOMPARE(shown, QStringLiteral("F?oldal \u20ac\u2026 ?\u00e9"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f.Object(0).Text()->sText, shown);

    const QString path = f.Path(QStringLiteral("typed.qob"));
    // Save and load must both report an empty error text, and the loaded page must hold exactly
    // the one text object, with the text the box showed.
    QCOMPARE(qob::SaveProjectFile(path, f.Page(), false, *f.ui), QString());
    qob::clsPage back;
    QCOMPARE(qob::LoadProjectFile(path, back, *f.ui, f.context->Temp()), QString());
    QCOMPARE(back.CollObjects.size(), std::size_t(1));
    QCOMPARE(back.CollObjects.front()->Text()->sText, shown);
}

void TestPropertiesApply::exportTypeUnchangedIsNoChange()
{
    PanelFixture f;
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("p"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    KeyChoose(f, Field::PicExportType, 'P');
    QCOMPARE(pic.Picture()->iExportType, qob::kPictureExportPNG);
    QVERIFY(f.Doc().bUndoPending());
    // The redraw takes the pending change as a step, so nothing is pending afterwards while the
    // list still shows "PNG".
    f.editor->RedrawPage();
    QVERIFY(!f.Doc().bUndoPending());
    QCOMPARE(f.Row(Field::PicExportType).list->Text(), QStringLiteral("PNG"));
    // Into the list and out again: no change.
    f.Edit(Field::PicExportType)->setFocus(Qt::MouseFocusReason);
    // Leaving the list that still shows "PNG" offers the same value again, which counts as no
    // change.
    QTest::keyClick(f.Edit(Field::PicExportType), Qt::Key_Tab);
    QVERIFY(!f.Doc().bUndoPending());
}

void TestPropertiesApply::shadowOfLabel()
{
    PanelFixture f;
    auto &label = f.Add(qob::kTypeLabel, QStringLiteral("l"), 0, 0, 50, 20, true);
    label.Label()->sFormattedText = QStringLiteral("Hello");
    f.editor->RedrawPage();
    // The shadow width is typed in the row's number box; the swatch sets its colour and the list
    // its grade.
    f.Type(f.Row(Field::Shadow).number->hWnd(), QStringLiteral("3"));
    QCOMPARE(label.oShadow.iShadowWidth, 3);
    // The label's shadowed text is rebuilt at once, so it equals what BuildShadowedText gives for
    // the formatted text and the new shadow.
    QCOMPARE(label.Label()->sShadowedText, qob::BuildShadowedText(QStringLiteral("Hello"), label.oShadow));
    f.colours.push_back(0x0000FF);
    QTest::mouseClick(f.Row(Field::Shadow).swatch, Qt::LeftButton);
    QCOMPARE(label.oShadow.lShadowColor, 0x0000FF);
    QCOMPARE(label.Label()->sShadowedText, qob::BuildShadowedText(QStringLiteral("Hello"), 0x0000FF));
    // The entry starting with '9' stores a grade of 90.
    KeyChoose(f, Field::Shadow, '9');
    QCOMPARE(label.oShadow.iShadowGrade, 90);
}

void TestPropertiesApply::proportionSwitchedOn()
{
    PanelFixture f;
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("p"), 10, 10, 110, 90, true);
    // The picture spans 10,10 to 110,90: width 100 and height 80, with dProp 4.
    pic.dProp = 4.0f;
    f.editor->RedrawPage();
    KeyChoose(f, Field::PicProportion, 'T');
    QVERIFY(pic.bProportion);
    // Switching proportion on recomputes the height from the width: 100 / 4 = 25, so the bottom
    // moves from 90 to 10 + 25 = 35, and the Height box shows 25.
    QCOMPARE(pic.lBottom, 35);
    QCOMPARE(f.Row(Field::Height).number->Text(), QStringLiteral("25"));
    f.editor->RedrawPage();
    // Leaving it True again moves nothing; False only clears the flag.
    pic.lBottom = 40;
    f.Edit(Field::PicProportion)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.Edit(Field::PicProportion), Qt::Key_Tab);
    QCOMPARE(pic.lBottom, 40);
    QVERIFY(!f.Doc().bUndoPending());
    KeyChoose(f, Field::PicProportion, 'F');
    QVERIFY(!pic.bProportion);
    QCOMPARE(pic.lBottom, 40);
}

void TestPropertiesApply::pictureLists()
{
    PanelFixture f;
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("Pic1"), 0, 0, 10, 10, true);
    f.Add(qob::kTypePicture, QStringLiteral("Zed"), 20, 0, 30, 10);
    f.Add(qob::kTypePicture, QStringLiteral("Alpha"), 40, 0, 50, 10);
    auto &imported = f.Add(qob::kTypeQOBFile, QStringLiteral("QOBFile1"), 60, 0, 70, 10);
    // The imported page has its own prefix "in" and one picture, so the lists offer that picture
    // with its prefix and the importing object's id.
    imported.QOBFile()->oPage->sPrefix = QStringLiteral("in");
    qobtest::AddObject(*imported.QOBFile()->oPage, qob::kTypePicture, QStringLiteral("Inner"), 0, 0, 5, 5);
    pic.Picture()->sRollOverImage = QStringLiteral("Zed");
    f.editor->RedrawPage();
    qob::ctlFlatCombo *over = f.Row(Field::PicRollOver).list;
    // Before the list is opened, the box already shows the stored rollover image "Zed".
    QCOMPARE(over->Text(), QStringLiteral("Zed"));

    // Dropping the list down fills it, sorted, with an empty entry first.
    over->hWnd()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(over->hWnd(), Qt::Key_Down);
    QTRY_VERIFY(over->ListOpen());
    QStringList entries;
    for (int i = 0; i < over->ListCount(); ++i)
        entries << over->List(i);
    QCOMPARE(entries, (QStringList{"", "[in]Inner (QOBFile1)", "Alpha", "Pic1", "Zed"}));
    QCOMPARE(over->Text(), QStringLiteral("Zed"));
    // Up from "Zed" moves to "Pic1"; Return closes the list on it and Tab applies it.
    QTest::keyClick(over->hWnd(), Qt::Key_Up);
    QTest::keyClick(over->hWnd(), Qt::Key_Return);
    QTest::keyClick(over->hWnd(), Qt::Key_Tab);
    QCOMPARE(pic.Picture()->sRollOverImage, QStringLiteral("Pic1"));
    // Not repainted, but the caption shows the change.
    QVERIFY(f.Doc().bUndoPending());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));

    // The entry of an imported picture is stored as it stands.
    qob::ctlFlatCombo *click = f.Row(Field::PicRollClick).list;
    click->hWnd()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(click->hWnd(), Qt::Key_Down);
    QTRY_VERIFY(click->ListOpen());
    // Index 1 is the imported picture's entry.
    click->SetListIndex(1);
    QTest::keyClick(click->hWnd(), Qt::Key_Return);
    QTest::keyClick(click->hWnd(), Qt::Key_Tab);
    QCOMPARE(pic.Picture()->sRollClickImage, QStringLiteral("[in]Inner (QOBFile1)"));
}

void TestPropertiesApply::editorsThroughTheInterface()
{
    PanelFixture f;
    auto &label = f.Add(qob::kTypeLabel, QStringLiteral("l"), 0, 0, 10, 10, true);
    auto &html = f.Add(qob::kTypeHTML, QStringLiteral("h"), 20, 0, 30, 10);
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("p"), 40, 0, 50, 10);
    f.editor->RedrawPage();

    // Label text: the editor runs, the page counts as changed, the box shows it.
    f.editors->onLabel = [](qob::clsObjInfo &o) { o.Label()->sFormattedText = QStringLiteral("Hi"); };
    QTest::mouseClick(f.Row(Field::LabelText).dots, Qt::LeftButton);
    QCOMPARE(f.editors->calls, QStringList{"label l"});
    QVERIFY(f.Doc().bUndoPending());
    // For a label the box shows "(text)" rather than the text itself.
    QCOMPARE(f.Row(Field::LabelText).text->Text(), QStringLiteral("(text)"));
    QCOMPARE(label.Label()->sFormattedText, QStringLiteral("Hi"));

    // HTML: the returned text goes into the box and applies when it is left.
    f.Select({1});
    html.HTML()->sText = QStringLiteral("<b>x</b>");
    // Selecting again after sText is set lets the panel hand the new text to the editor, as the
    // call log below shows.
    f.Select({1});
    f.editors->htmlResult = QStringLiteral("<i>y</i>");
    QTest::mouseClick(f.Row(Field::HtmlText).dots, Qt::LeftButton);
    QCOMPARE(f.editors->calls.last(), QStringLiteral("html <b>x</b>"));
    QVERIFY(f.Edit(Field::HtmlText)->hasFocus());
    QCOMPARE(html.HTML()->sText, QStringLiteral("<b>x</b>"));
    QTest::keyClick(f.Edit(Field::HtmlText), Qt::Key_Tab);
    QCOMPARE(html.HTML()->sText, QStringLiteral("<i>y</i>"));

    // Events: changed only when the events differ afterwards.
    f.Select({2});
    QVERIFY(!f.Doc().bUndoPending());
    // "(Nothing)" marks a picture with no events.
    QCOMPARE(f.Row(Field::PicEvents).text->Text(), QStringLiteral("(Nothing)"));
    f.editors->onEvents = [](qob::clsObjInfo &) {};
    QTest::mouseClick(f.Row(Field::PicEvents).dots, Qt::LeftButton);
    // The hook changed nothing, so the run leaves nothing pending.
    QVERIFY(!f.Doc().bUndoPending());
    f.editors->onEvents = [](qob::clsObjInfo &o) { o.Picture()->sEvents = QStringLiteral("e"); };
    QTest::mouseClick(f.Row(Field::PicEvents).dots, Qt::LeftButton);
    QVERIFY(f.Doc().bUndoPending());
    QCOMPARE(f.Row(Field::PicEvents).text->Text(), QStringLiteral("(Events)"));

    // Picture (Custom): the dialog's changes show in the common part too,
    // and the page counts as changed whatever button closed the dialog.
    f.editor->RedrawPage();
    QVERIFY(!f.Doc().bUndoPending());
    // The hook sets the width to 77; the panel's Width box picks it up and the right edge becomes
    // 40 + 77 = 117.
    f.editors->onPicture = [](qob::clsObjInfo &o) { o.lRight = o.lLeft + 77; };
    QTest::mouseClick(f.Row(Field::PicCustom).dots, Qt::LeftButton);
    QCOMPARE(f.editors->calls.last(), QStringLiteral("picture p"));
    QVERIFY(f.Doc().bUndoPending());
    QCOMPARE(f.Row(Field::Width).number->Text(), QStringLiteral("77"));
    QCOMPARE(pic.lRight, 117);

    // Page (Custom): changed when the page properties differ; an earlier
    // change waiting for its snapshot is never dropped.
    f.Select({});
    // With nothing selected the panel shows the page's rows, including the page's "..." button.
    f.editors->onPage = [](qob::clsPage &) {};
    QTest::mouseClick(f.Row(Field::PageCustom).dots, Qt::LeftButton);
    QVERIFY(!f.Doc().bUndoPending());
    f.Doc().MarkChanged();
    QTest::mouseClick(f.Row(Field::PageCustom).dots, Qt::LeftButton);
    QVERIFY(!f.Doc().bUndoPending()); // the page was redrawn: the change is a step now
    const int steps = f.Steps();
    f.editors->onPage = [](qob::clsPage &page) { page.sPageTitle = QStringLiteral("Title"); };
    QTest::mouseClick(f.Row(Field::PageCustom).dots, Qt::LeftButton);
    QCOMPARE(f.Page().sPageTitle, QStringLiteral("Title"));
    // The changed title adds exactly one undo step.
    QCOMPARE(f.Steps(), steps + 1);
}

void TestPropertiesApply::unavailableEditorsChangeNothing()
{
    PanelFixture f;
    // UnavailableEditors is given a way to reach the context's interaction, through which it
    // reports each editor it cannot open.
    f.panel->SetEditors(std::make_unique<qob::UnavailableEditors>(
        [&f]() -> qob::Interaction & { return f.context->UI(); }));
    f.Add(qob::kTypeLabel, QStringLiteral("l"), 0, 0, 10, 10, true);
    f.Add(qob::kTypeHTML, QStringLiteral("h"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    const int steps = f.Steps();
    QTest::mouseClick(f.Row(Field::LabelText).dots, Qt::LeftButton);
    f.Select({1});
    QTest::mouseClick(f.Row(Field::HtmlText).dots, Qt::LeftButton);
    // Tab out of the HTML box after the unopened editor must apply nothing either.
    QTest::keyClick(f.Edit(Field::HtmlText), Qt::Key_Tab);
    f.Select({});
    QTest::mouseClick(f.Row(Field::PageCustom).dots, Qt::LeftButton);
    QVERIFY(!f.Doc().bUndoPending());
    QCOMPARE(f.Steps(), steps);
    QStringList said;
    // Statuses are filtered to those about missing editors, so each of the three buttons must have
    // reported exactly one, in click order.
    for (const QString &status : f.ui->statuses)
        if (status.contains(QStringLiteral("not available")))
            said << status;
    QCOMPARE(said, (QStringList{"The label text editor is not available in this version.",
                                "The HTML block editor is not available in this version.",
                                "The page properties dialog is not available in this version."}));
}

void TestPropertiesApply::desktopEditors()
{
    // The program's own dialogs behind the panel's buttons.
    PanelFixture f;
    // DialogEditors opens the program's own dialogs, so each OnModal below must answer its dialog
    // while it runs modally.
    f.panel->SetEditors(std::make_unique<qob::DialogEditors>(*f.context, f.panel));
    auto &label = f.Add(qob::kTypeLabel, QStringLiteral("l"), 0, 0, 10, 10, true);
    auto &html = f.Add(qob::kTypeHTML, QStringLiteral("h"), 20, 0, 30, 10);
    html.HTML()->sText = QStringLiteral("<p>");
    f.editor->RedrawPage();

    // The label text editor: "Cancel" is no change, a typed character one.
    bool seen = false;
    // OnModal answers the next frmLabel that comes up with this callback and sets seen, so the
    // test knows the dialog really opened.
    OnModal<qob::frmLabel>(
        [](qob::frmLabel &d) {
            QTest::keyClicks(d.picWork(), QStringLiteral("x"));
            QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    QTest::mouseClick(f.Row(Field::LabelText).dots, Qt::LeftButton);
    QVERIFY(seen);
    // Cancel discards the typed "x", so nothing is pending.
    QVERIFY(!f.Doc().bUndoPending());
    OnModal<qob::frmLabel>(
        [](qob::frmLabel &d) {
            QTest::keyClicks(d.picWork(), QStringLiteral("x"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    QTest::mouseClick(f.Row(Field::LabelText).dots, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(label.Label()->sFormattedText, QStringLiteral("x"));
    QCOMPARE(f.Row(Field::LabelText).text->Text(), QStringLiteral("(text)"));
    QVERIFY(f.Doc().bUndoPending());
    f.editor->RedrawPage();

    f.Select({1});
    OnModal<qob::frmHTMLEditor>(
        [](qob::frmHTMLEditor &d) {
            // The cursor goes to the end so the typed "x" follows "<p>".
            d.txtText()->moveCursor(QTextCursor::End);
            QTest::keyClicks(d.txtText(), QStringLiteral("x"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    QTest::mouseClick(f.Row(Field::HtmlText).dots, Qt::LeftButton);
    QVERIFY(seen);
    // The box takes the focus when the frame is active again (the offscreen
    // platform activates no window after a dialog by itself).
    QCOMPARE(f.frame->focusWidget(), f.Edit(Field::HtmlText));
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    QTRY_VERIFY(f.Edit(Field::HtmlText)->hasFocus());
    QTest::keyClick(f.Edit(Field::HtmlText), Qt::Key_Tab);
    // After Tab the block holds "<p>" followed by "x".
    QCOMPARE(html.HTML()->sText, QStringLiteral("<p>x"));
    QVERIFY(f.Doc().bUndoPending());
    f.editor->RedrawPage();

    // Cancelled: the box and the block keep their text.
    OnModal<qob::frmHTMLEditor>(
        [](qob::frmHTMLEditor &d) {
            QTest::keyClicks(d.txtText(), QStringLiteral("y"));
            QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    QTest::mouseClick(f.Row(Field::HtmlText).dots, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(f.Row(Field::HtmlText).text->Text(), QStringLiteral("<p>x"));
    QVERIFY(!f.Doc().bUndoPending());

    // The page dialog: a new title is a change of the page.
    f.Select({});
    OnModal<qob::frmPageProp>(
        [](qob::frmPageProp &d) {
            d.txtTitle()->SetText(QStringLiteral("Hello"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    // Steps are counted before the click so that the title's one step can be seen.
    const int steps = f.Steps();
    QTest::mouseClick(f.Row(Field::PageCustom).dots, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(f.Page().sPageTitle, QStringLiteral("Hello"));
    QCOMPARE(f.Steps(), steps + 1);

    // The picture dialog changes the picture from some of its buttons at
    // once: even "Cancel" leaves the page changed.
    f.Add(qob::kTypePicture, QStringLiteral("p"), 40, 0, 50, 10);
    f.Select({2});
    f.editor->RedrawPage();
    QVERIFY(!f.Doc().bUndoPending());
    OnModal<qob::frmPicture>(
        [](qob::frmPicture &d) { QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4)); }, &seen);
    QTest::mouseClick(f.Row(Field::PicCustom).dots, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(f.Doc().bUndoPending());
}

void TestPropertiesApply::fontsAndPictureFile()
{
    PanelFixture f;
    auto &text = f.Add(qob::kTypeText, QStringLiteral("t"), 0, 0, 10, 10, true);
    auto &pic = f.Add(qob::kTypePicture, QStringLiteral("p"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    // A new text object's font is Verdana, shown in brackets in its box.
    QCOMPARE(f.Row(Field::TextFonts).text->Text(), QStringLiteral("(Verdana)"));
    qob::FontChoice offered;
    // The chooser receives the current font to change in place; this one records what it was
    // offered, then answers Arial, size 14, bold and struck out, with a colour, and returns true.
    f.panel->chooseFont = [&offered](qob::FontChoice &font) {
        offered = font;
        font.sName = QStringLiteral("Arial");
        font.iSize = 14;
        font.bBold = true;
        font.bStrikeout = true;
        font.lColor = 0x00FF00;
        return true;
    };
    QTest::mouseClick(f.Row(Field::TextFonts).dots, Qt::LeftButton);
    QCOMPARE(offered.sName, QStringLiteral("Verdana"));
    QCOMPARE(offered.iSize, 10);
    const qob::clsSpecText &spec = *text.Text();
    QCOMPARE(spec.sFontName, QStringLiteral("Arial"));
    QCOMPARE(spec.iFontSize, 14);
    QVERIFY(spec.bFontBold && spec.bFontStrikeout && !spec.bFontItalic);
    // The colour from the font chooser is not written to the text's foreground colour, which stays
    // 0.
    QCOMPARE(spec.lForeColor, 0);
    QCOMPARE(f.Row(Field::TextFonts).text->Text(), QStringLiteral("(Arial)"));
    QVERIFY(f.Doc().bUndoPending());

    // The picture file: loaded (the path as chosen), its folder remembered.
    f.Select({1});
    const QString file = qobtest::DataPath(QStringLiteral("pictures/grid.png"));
    f.panel->choosePicture = [&file] { return file; };
    QTest::mouseClick(f.Row(Field::PicFilename).dots, Qt::LeftButton);
    QCOMPARE(pic.Picture()->sOrigFileName, file);
    QVERIFY(pic.Picture()->lWidth > 0);
    QVERIFY(pic.Picture()->getHDCSmall());
    // The folder of the chosen file is kept in the settings as sRecentImages.
    QCOMPARE(f.context->settings.sRecentImages, QFileInfo(file).absolutePath());
    QCOMPARE(f.Row(Field::PicFilename).text->Text(), file);
    QVERIFY(f.ui->errors.isEmpty());

    // A file that is no picture: an error, the picture keeps its image.
    const QString broken = f.Path(QStringLiteral("broken.png"));
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A file with a .png name whose content is plain text.
    out.write("not a picture");
    out.close();
    f.panel->choosePicture = [&broken] { return broken; };
    QTest::mouseClick(f.Row(Field::PicFilename).dots, Qt::LeftButton);
    QCOMPARE(f.ui->errors, QStringList{"Error loading image."});
    // The failed load leaves sOrigFileName at the earlier file.
    QCOMPARE(pic.Picture()->sOrigFileName, file);
}

void TestPropertiesApply::importedPage()
{
    PanelFixture f;
    // A project file to import: one rectangle at (40, 30).
    qob::clsPage other(QSize(64, 48));
    qobtest::AddObject(other, qob::kTypeRect, QStringLiteral("inner"), 40, 30, 60, 50);
    const QString path = f.Path(QStringLiteral("other.qob"));
    QCOMPARE(qob::SaveProjectFile(path, other, false, *f.ui), QString());

    auto &file = f.Add(qob::kTypeQOBFile, QStringLiteral("QOBFile1"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    // Before a file is chosen the lock list shows "False".
    QCOMPARE(f.Row(Field::QOBLock).list->Text(), QStringLiteral("False"));
    f.frame->chooseQOBFile = [&path] { return path; };
    QTest::mouseClick(f.Row(Field::QOBFile).dots, Qt::LeftButton);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(file.QOBFile()->sAbsolutePath, path);
    QCOMPARE(f.Row(Field::QOBFile).text->Text(), path);
    // The object takes the bounds of the objects it holds, 40,30 to 60,50, in place of its own 0,0
    // to 10,10.
    QCOMPARE(qobtest::RectOf(file), QRect(QPoint(40, 30), QPoint(60, 50)));
    // The panel shows where the object went and that it is locked now.
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("40"));
    QCOMPARE(f.Row(Field::QOBLock).list->Text(), QStringLiteral("True"));
    QVERIFY(f.Doc().bUndoPending());
    f.editor->RedrawPage();

    // Unlocked it can move; locked again it goes back to its objects' place.
    KeyChoose(f, Field::QOBLock, 'F');
    // Choosing 'F' unlocks it, which sets bMove.
    QVERIFY(file.bMove);
    f.Type(Field::Left, QStringLiteral("100"));
    QCOMPARE(file.lLeft, 100);
    KeyChoose(f, Field::QOBLock, 'T');
    QVERIFY(!file.bMove);
    // Locking again moves it back from 100 to the left edge of its objects, 40, and the Left box
    // follows.
    QCOMPARE(file.lLeft, 40);
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("40"));

    // Its size follows its objects: width and height boxes change nothing.
    f.Type(Field::Width, QStringLiteral("500"));
    QCOMPARE(file.lRight, 60);
    // The Width box shows 60 - 40 = 20 again instead of the typed 500.
    QCOMPARE(f.Row(Field::Width).number->Text(), QStringLiteral("20"));

    // Refresh asks whether to put it back in place.
    f.ui->answers.push_back(qob::Interaction::Answer::No);
    QTest::mouseClick(f.Row(Field::QOBRefresh).dots, Qt::LeftButton);
    QCOMPARE(f.ui->questions, QStringList{"Reposition Object?"});
}

void TestPropertiesApply::editsMakeOneUndoStep()
{
    PanelFixture f;
    auto &rect = f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 10, 50, 50, true);
    // MarkChanged followed by a redraw turns the starting page into a step of its own, so the
    // count below starts from a settled history.
    f.Doc().MarkChanged();
    f.editor->RedrawPage();
    const int steps = f.Steps();
    // Four edits of different kinds: a number, a colour text, the id and a list.
    f.Type(Field::Left, QStringLiteral("70"));
    f.Type(Field::RectBackColor, QStringLiteral("#FF0000"));
    f.Type(Field::Id, QStringLiteral("box"));
    KeyChoose(f, Field::RectTransparent, 'T');
    // The panel's repaints take no snapshot.
    QCOMPARE(f.Steps(), steps);
    f.editor->RedrawPage();
    // The redraw turns all four pending edits into one step.
    QCOMPARE(f.Steps(), steps + 1);
    f.editor->Undo();
    const qob::clsObjInfo &back = f.Object(0);
    QCOMPARE(back.lLeft, 10);
    // 0xC0C0C0 is the back colour the rectangle had before the edit.
    QCOMPARE(back.Rect()->lBackColor, 0xC0C0C0);
    QCOMPARE(back.sId, QStringLiteral("r"));
    QVERIFY(!back.Rect()->bTransparent);
    Q_UNUSED(rect);
}

void TestPropertiesApply::undoWhileIdHasFocus()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 10, 50, 50, true);
    f.Add(qob::kTypeRect, QStringLiteral("s"), 100, 10, 150, 50);
    f.Doc().MarkChanged();
    f.editor->RedrawPage();
    f.Type(Field::Left, QStringLiteral("70"));
    f.editor->RedrawPage();
    // The object's address is kept to see that Undo builds the object anew.
    const qob::clsObjInfo *before = &f.Object(0);

    // The user types a new id and, with the focus still in the box, clicks
    // Undo on the tool bar (which takes no focus).
    QLineEdit *id = f.Edit(Field::Id);
    id->setFocus(Qt::MouseFocusReason);
    id->selectAll();
    // "s" is the other rectangle's id, so applying it would raise an error.
    QTest::keyClicks(id, QStringLiteral("s"));
    QTest::mouseClick(f.frame->ToolbarButtonOf(qob::frmContainer::ToolbarButton::Undo), Qt::LeftButton);
    // Undo replaced the object: its address differs and its left is back at 10.
    QVERIFY(&f.Object(0) != before);
    QCOMPARE(f.Object(0).lLeft, 10);
    QVERIFY(id->hasFocus());
    // The id box keeps the focus and shows the restored object's id; the typed "s" is dropped.
    QCOMPARE(id->text(), QStringLiteral("r"));
    QTest::keyClick(id, Qt::Key_Tab);
    // Nothing was renamed, nothing reported, the undone step can be redone.
    QCOMPARE(qobtest::IdsOf(f.Page()), (QStringList{"r", "s"}));
    QVERIFY(f.ui->errors.isEmpty());
    QVERIFY(!f.Doc().bUndoPending());
    f.editor->Redo();
    QCOMPARE(f.Object(0).lLeft, 70);
    QCOMPARE(qobtest::IdsOf(f.Page()), (QStringList{"r", "s"}));

    // The page replaced with no redraw before the box is left: what the box
    // holds goes nowhere, neither into the new page nor into the old one.
    id->setFocus(Qt::MouseFocusReason);
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("zzz"));
    QVERIFY(f.Doc().Undo());
    QTest::keyClick(id, Qt::Key_Tab);
    QCOMPARE(qobtest::IdsOf(f.Page()), (QStringList{"r", "s"}));
    QVERIFY(!f.Doc().bUndoPending());
    QVERIFY(f.ui->errors.isEmpty());
    // A typed left is dropped too until the next full redraw: the object stays at 10.
    f.Type(Field::Left, QStringLiteral("5"));
    QCOMPARE(f.Object(0).lLeft, 10);
    // The next full redraw binds the panel to the new page again.
    f.editor->RedrawPage();
    f.Type(Field::Left, QStringLiteral("5"));
    QCOMPARE(f.Object(0).lLeft, 5);
}

void TestPropertiesApply::undoKeyInPanelBoxes_data()
{
    // Each row names a field and what to type; for a list only the first letter is used.
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("number box, Enter") << Field::Left << "70";
    QTest::newRow("colour box, left and back") << Field::RectBackColor << "#00FF00";
    QTest::newRow("list, left and back") << Field::RectTransparent << "T";
}

void TestPropertiesApply::undoKeyInPanelBoxes()
{
    // An edit applied with Enter (a list with Tab, then the focus goes back
    // to it), the focus still in the box: Ctrl+Z takes back the page's step,
    // even on a page whose history had nothing to undo before the edit.
    QFETCH(Field, field);
    QFETCH(QString, typed);
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 10, 50, 50, true);
    // MarkLoaded leaves a page with no history, so Undo starts disabled.
    f.Doc().MarkLoaded();
    f.editor->RedrawPage();
    // The project's bytes before the edit; Ctrl+Z must bring back exactly these.
    const QByteArray before = qobtest::ProjectBytes(f.Page());
    QVERIFY(!f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
    QLineEdit *box = f.Edit(field);
    // Lists take a letter and Tab through KeyChoose; other boxes apply with Enter where their spec
    // says so, otherwise on leaving. Either way the focus is put back into the box before Ctrl+Z.
    if (f.Row(field).list) {
        KeyChoose(f, field, typed.at(0).toLatin1());
        box->setFocus(Qt::MouseFocusReason);
    } else {
        f.Type(box, typed, f.Row(field).spec->applyOnEnter);
        box->setFocus(Qt::MouseFocusReason);
    }
    QVERIFY(f.Doc().bUndoPending());
    QVERIFY(box->hasFocus());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QVERIFY(f.editor->Action(qob::frmEditor::Command::Undo)->isEnabled());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(qobtest::ProjectBytes(f.Page()), before);
    // After the undo the page no longer counts as unsaved and the caption loses its '*'.
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    // The panel shows the page as it is again.
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("10"));
    QCOMPARE(f.Row(Field::RectBackColor).text->Text(), qob::ColorToHTML(f.Object(0).Rect()->lBackColor));
}

void TestPropertiesApply::renameAndEventsShowAtOnce()
{
    // Neither change repaints the page; the caption and the chooser show
    // them all the same.
    PanelFixture f;
    f.Add(qob::kTypePicture, QStringLiteral("Pic1"), 0, 0, 10, 10, true);
    f.Add(qob::kTypeRect, QStringLiteral("Rect1"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    f.Type(Field::Id, QStringLiteral("Logo"));
    QCOMPARE(f.Object(0).sId, QStringLiteral("Logo"));
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(f.panel->cmbObjects()->Text(), QStringLiteral("001 - Logo (Picture)"));
    // Entry 0 of the chooser comes before the objects, so the first object is entry 1, and its
    // label already carries the new id.
    QCOMPARE(f.panel->cmbObjects()->List(1), QStringLiteral("001 - Logo (Picture)"));
    QCOMPARE(f.panel->cmbObjects()->List(2), QStringLiteral("002 - Rect1 (Rect)"));

    // Saved: the caption loses its "*"; an events change brings it back.
    f.editor->PageSaved();
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    f.editors->onEvents = [](qob::clsObjInfo &o) { o.Picture()->sEvents = QStringLiteral("e"); };
    QTest::mouseClick(f.Row(Field::PicEvents).dots, Qt::LeftButton);
    QVERIFY(f.Doc().bUndoPending());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
}

void TestPropertiesApply::chooserByKeys()
{
    PanelFixture f;
    // The ids are added in this order, so R10 sits before R2: objects 0 to 4 are Alpha, R1, R10,
    // R2 and Zed.
    for (const char *id : {"Alpha", "R1", "R10", "R2", "Zed"})
        f.Add(qob::kTypeRect, QString::fromLatin1(id), 0, 0, 10, 10);
    f.editor->RedrawPage();
    qob::ctlFlatCombo *chooser = f.panel->cmbObjects();
    QLineEdit *box = chooser->hWnd();

    // A click on the box opens the list; a second click closes it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 5));
    QTRY_VERIFY(chooser->ListOpen());
    QWidget *list = QApplication::activePopupWidget();
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!chooser->ListOpen());
    QVERIFY(box->hasFocus());

    // End, Home, and the start of an id (the entry's number is no part of it).
    QTest::keyClick(box, Qt::Key_End);
    // End selects the last object, Zed, in the panel and on the object itself.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(4));
    QVERIFY(f.Object(4).bSelected);
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(f.panel->SelectedCount(), 0);
    // Home goes to entry 0, which stands for no object, and clears the selection.
    QCOMPARE(chooser->ListIndex(), 0);
    QTest::keyClicks(box, QStringLiteral("r2"));
    // Matching ignores case, and "r2" passes R1 and R10 to land on R2 at index 3; the Id box
    // follows the selection.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(3));
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("R2"));
    QTest::keyClicks(box, QStringLiteral("a"));
    // The further "a" lands on Alpha at index 0.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(0));
    // Alt+Down and F4 open and close the list from the keyboard.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(chooser->ListOpen());
    // F4 in the open list closes it; F4 in the box opens it again, and Return closes it keeping
    // Alpha selected.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F4);
    QVERIFY(!chooser->ListOpen());
    QTest::keyClick(box, Qt::Key_F4);
    QTRY_VERIFY(chooser->ListOpen());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QVERIFY(!chooser->ListOpen());
    QCOMPARE(f.panel->SelectedObject(), &f.Object(0));
}

void TestPropertiesApply::chooserTypingInALargePage()
{
    // Each key looks through the list once; the list is not built again.
    constexpr int kCount = 20000;
    PanelFixture f;
    // Twenty thousand rectangles laid out 100 to a row with a 12 pixel pitch, each 10 by 10: Rect1
    // runs from (12, 0) to (22, 10) and Rect100 starts the second row at (0, 12).
    for (int i = 1; i <= kCount; ++i)
        f.Add(qob::kTypeRect, QStringLiteral("Rect%1").arg(i), (i % 100) * 12, (i / 100) * 12, (i % 100) * 12 + 10,
              (i / 100) * 12 + 10);
    f.editor->RedrawPage();
    qob::ctlFlatCombo *chooser = f.panel->cmbObjects();
    // One entry more than objects: entry 0 comes before them.
    QCOMPARE(chooser->ListCount(), kCount + 1);
    QLineEdit *box = chooser->hWnd();
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, QStringLiteral("rect19999"));
    // Objects are counted from 0, so Rect19999 is object 19998; its entry number runs to five
    // digits where smaller ones, as in "001 - Logo", are padded to three.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(19998));
    QCOMPARE(chooser->Text(), QStringLiteral("19999 - Rect19999 (Rect)"));
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(f.panel->SelectedObject(), &f.Object(kCount - 1));
    // With the list open as well.
    QTest::keyClick(box, Qt::Key_F4);
    QTRY_VERIFY(chooser->ListOpen());
    QTest::keyClicks(QApplication::activePopupWidget(), QStringLiteral("rect7"));
    // "rect7" also starts Rect70 and later ids, but Rect7, object 6, comes first in the list.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(6));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QVERIFY(!chooser->ListOpen());
}

void TestPropertiesApply::commandSeesTheTypedValue()
{
    // A value typed or chosen in a panel box that still has the focus:
    // Ctrl+S (from the box) and the tool bar's Save button (which takes no
    // focus) save the page with that value, and the focus stays in the box.
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 10, 50, 50, true);
    const QString path = f.Path(QStringLiteral("page.qob"));
    f.Doc().SetFileName(path);
    f.Doc().MarkLoaded();
    f.editor->RedrawPage();
    // saved reopens the file written to path and returns its only object, or null if the load
    // reports an error or the page does not hold exactly one object.
    auto saved = [&]() -> std::unique_ptr<qob::clsObjInfo> {
        qob::clsPage page;
        if (!qob::OpenProjectDocument(path, page, *f.ui, f.context->Temp()).isEmpty() || page.CollObjects.size() != 1)
            return nullptr;
        return std::move(page.CollObjects.front());
    };
    // Types into a box without leaving it, so no value is applied by the focus moving away.
    auto typeWithoutLeaving = [&](Field field, const QString &text) {
        QLineEdit *box = f.Edit(field);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        return box;
    };
    QLineEdit *left = typeWithoutLeaving(Field::Left, QStringLiteral("70"));
    QTest::keyClick(left, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S from inside the box saves left 70 even though the box was never left.
    QCOMPARE(saved()->lLeft, 70);
    QVERIFY(left->hasFocus());

    QLineEdit *id = typeWithoutLeaving(Field::Id, QStringLiteral("Box"));
    QTest::mouseClick(f.frame->ToolbarButtonOf(qob::frmContainer::ToolbarButton::Save), Qt::LeftButton);
    QCOMPARE(saved()->sId, QStringLiteral("Box"));
    QVERIFY(id->hasFocus());

    // A list entry chosen with the mouse.
    qob::ctlFlatCombo *transparent = f.Row(Field::RectTransparent).list;
    transparent->hWnd()->setFocus(Qt::MouseFocusReason);
    // The click lands 8 pixels inside the combo's bottom-right corner, on the child widget there,
    // which opens the list as a popup.
    QTest::mouseClick(transparent->childAt(transparent->width() - 8, transparent->height() - 8), Qt::LeftButton);
    auto *popup = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    // The entry in row 1 is chosen with the mouse, which closes the list; the Save that follows
    // must still store it.
    QListWidgetItem *yes = popup->item(1);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(yes).center());
    QVERIFY(!transparent->ListOpen());
    QTest::mouseClick(f.frame->ToolbarButtonOf(qob::frmContainer::ToolbarButton::Save), Qt::LeftButton);
    QVERIFY(saved()->Rect()->bTransparent);
    // After the save nothing is left unsaved and no error was reported.
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
}

// QTEST_MAIN builds the application object and runs the test object; the .moc include supplies the
// meta-object code Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestPropertiesApply)
#include "tst_properties_apply.moc"
