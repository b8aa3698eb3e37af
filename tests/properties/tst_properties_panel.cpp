// The properties panel as a whole: docking, showing and hiding, the width
// handle, the sections shown for a selection, the object chooser, binding
// to the active editor window and to page replacements, and its look.
#include "PanelFixture.h"

#include "controls/ctlButtonImage3.h"
#include "editor/frmContainer.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "services/Language.h"
#include "services/Settings.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

using qob::Field;
using qob::SectionId;

namespace {

// Collects the visible sections in the order PanelSections() lists them, so the expected lists in
// the tests must keep that order; a section with a non-negative index is named picSpec(n), every
// other section by its own name.
QStringList ShownSections(const qob::frmProperties &panel)
{
    QStringList shown;
    for (const qob::SectionSpec &spec : qob::PanelSections())
        if (panel.Section(spec.id)->isVisible())
            shown << (spec.index >= 0 ? QStringLiteral("picSpec(%1)").arg(spec.index) : QString::fromLatin1(spec.name));
    return shown;
}

// Reads every chooser entry by index, from 0 to ListCount() - 1; an empty chooser gives an empty
// list.
QStringList ChooserEntries(const qob::frmProperties &panel)
{
    QStringList entries;
    for (int i = 0; i < panel.cmbObjects()->ListCount(); ++i)
        entries << panel.cmbObjects()->List(i);
    return entries;
}

} // namespace

// Each private slot is run by Qt Test as one test function, and a slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class TestPropertiesPanel : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void captionColumn();
    void sectionsForSelection_data();
    void sectionsForSelection();
    void severalSelectedEmptiesCommonPart();
    void chooserEntries();
    void chooserSelects();
    void chooserKeepsListOnlyWhileCurrent();
    void showHidePinAndF4();
    void handleLimits();
    void showAfterDraw_data();
    void showAfterDraw();
    void activationRefills();
    void undoReloadsPanel();
    void translated();
};

// Seven objects are added, one of each type and none selected, so the first shot shows the panel
// for an empty selection.
void TestPropertiesPanel::screenshot()
{
    // The panel for nothing, one object of each type and two objects, side by
    // side in one picture to look at; its size is checked here.
    PanelFixture f;
    const qint32 types[] = {qob::kTypeRect, qob::kTypeLabel, qob::kTypePicture, qob::kTypeHTML,
                            qob::kTypeText, qob::kTypeButton, qob::kTypeQOBFile};
    for (qint32 type : types)
        f.Add(type, QString(), 10, 10, 110, 60);
    // Object(2) is the picture, the third entry in types, and it gets a file name so its section
    // has a value to show.
    f.Object(2).Picture()->sOrigFileName = QStringLiteral("/home/user/pictures/logo.png");
    const int w = f.panel->PanelWidth();
    const int h = 440;
    // The sheet has nine shots with a 4-pixel gap between neighbours, so for the default width of
    // 168 it is 168 * 9 + 8 * 4 = 1544 pixels wide.
    QImage sheet(w * 9 + 8 * 4, h, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    auto shoot = [&](int column) {
        // The page is redrawn before each grab because the redraw is what loads the current
        // selection into the panel.
        f.editor->RedrawPage();
        // Column n starts at n * (w + 4), which leaves the dark gray gap to the right of each
        // shot.
        painter.drawImage(column * (w + 4), 0, f.panel->grab(QRect(0, 0, w, h)).toImage());
    };
    shoot(0);
    for (int i = 0; i < 7; ++i) {
        f.Select({i});
        shoot(i + 1);
    }
    // The last shot is taken with two objects selected, which shows the reduced common part.
    f.Select({0, 1});
    shoot(8);
    painter.end();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_properties_panel.png"));
    QVERIFY(sheet.save(out));
    qInfo() << "panel pictures:" << out;
    // The picture is only saved for looking at; the one hard check is that the panel keeps its
    // default width of 168.
    QCOMPARE(f.panel->grab().width(), 168);
}

void TestPropertiesPanel::captionColumn()
{
    // The caption column grows with the panel: 168 gives 79 and 300 gives 110.
    QCOMPARE(qob::CaptionColumnWidth(168), 79);
    QCOMPARE(qob::CaptionColumnWidth(300), 110);
    PanelFixture f;
    f.panel->SetPanelWidth(300);
    const qob::PropertyRow &left = f.Row(Field::Left);
    // At 300 the caption is 109 wide, one pixel less than the 110 column, so the value box that
    // starts at 109 overlaps it by that pixel.
    QCOMPARE(left.caption->width(), 109);
    // The value starts one pixel left of the column's edge and reaches the
    // panel's right edge; a box with a swatch ends where the swatch begins.
    QCOMPARE(left.number->geometry().left(), 109);
    // The right edge at 299 is the last pixel of a 300-wide panel.
    QCOMPARE(left.number->geometry().right(), 299);
    const qob::PropertyRow &back = f.Row(Field::RectBackColor);
    // A colour row's text box ends kButtonWidth pixels short of the panel's edge, which leaves
    // that strip for the swatch and its button.
    QCOMPARE(back.text->geometry().right() + 1, 300 - qob::PropertySection::kButtonWidth);
    QVERIFY(back.swatch->geometry().left() > back.text->geometry().right());
    // The dots button and the chooser also end on the panel's last pixel.
    QCOMPARE(f.Row(Field::LabelText).dots->geometry().right(), 299);
    QCOMPARE(f.panel->cmbObjects()->geometry().right(), 299);
}

// Each row gives an object type, the sections the panel shows when one such object is selected
// (the common picDefProp plus that type's picSpec), and the type name the chooser puts in
// brackets.
void TestPropertiesPanel::sectionsForSelection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("typeName");
    const QStringList common{QStringLiteral("picDefProp")};
    QTest::newRow("rectangle") << qob::kTypeRect << (common + QStringList{"picSpec(0)"}) << "Rect";
    QTest::newRow("label") << qob::kTypeLabel << (common + QStringList{"picSpec(1)"}) << "Label";
    QTest::newRow("picture") << qob::kTypePicture << (common + QStringList{"picSpec(2)"}) << "Picture";
    QTest::newRow("html") << qob::kTypeHTML << (common + QStringList{"picSpec(3)"}) << "Html";
    QTest::newRow("text input") << qob::kTypeText << (common + QStringList{"picSpec(4)"}) << "Text";
    QTest::newRow("button") << qob::kTypeButton << (common + QStringList{"picSpec(5)"}) << "Button";
    QTest::newRow("imported page") << qob::kTypeQOBFile << (common + QStringList{"picSpec(6)"}) << "QOBFile";
}

void TestPropertiesPanel::sectionsForSelection()
{
    QFETCH(int, type);
    QFETCH(QStringList, sections);
    QFETCH(QString, typeName);
    PanelFixture f;
    // An unselected rectangle is added first, so the object under test is the second one and
    // appears as 002 in the chooser.
    f.Add(qob::kTypeRect, QStringLiteral("other"), 0, 0, 5, 5);
    // Add takes left, top, right and bottom, so (20, 30, 70, 90) gives the width 50 and the height
    // 60 checked below; the last argument selects the object.
    auto &object = f.Add(type, QStringLiteral("obj"), 20, 30, 70, 90, true);
    object.oShadow.iShadowGrade = 135;
    object.oShadow.iShadowWidth = 4;
    object.iVisibleForEditor = 2;
    object.bVisibleForHTML = false;
    // The values set directly on the object reach the panel only through this redraw.
    f.editor->RedrawPage();
    QCOMPARE(ShownSections(*f.panel), sections);
    QCOMPARE(f.panel->cmbObjects()->Text(), QStringLiteral("002 - obj (%1)").arg(typeName));
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("obj"));
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("20"));
    QCOMPARE(f.Row(Field::Top).number->Text(), QStringLiteral("30"));
    QCOMPARE(f.Row(Field::Width).number->Text(), QStringLiteral("50"));
    QCOMPARE(f.Row(Field::Height).number->Text(), QStringLiteral("60"));
    QCOMPARE(f.Row(Field::VisibleForHTML).list->Text(), QStringLiteral("False"));
    QCOMPARE(f.Row(Field::VisibleForEditor).list->Text(), QStringLiteral("Shadow"));
    QCOMPARE(f.Row(Field::Shadow).list->Text(), QStringLiteral("135"));
    QCOMPARE(f.Row(Field::Shadow).number->Text(), QStringLiteral("4"));
    QVERIFY(!f.panel->ObjectIcon().isNull());

    // Nothing selected: the page part alone, the chooser on the page.
    qob::SelectAll(f.Page(), false);
    f.editor->RedrawPage();
    QCOMPARE(ShownSections(*f.panel), QStringList{"picPageProp"});
    QCOMPARE(f.panel->cmbObjects()->ListIndex(), 0);
    QCOMPARE(f.Row(Field::Id).text->Text(), QString());
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("0"));
}

// With two objects selected, only the common section is shown, the chooser points at the page
// entry, and every box is left empty rather than showing either object's value.
void TestPropertiesPanel::severalSelectedEmptiesCommonPart()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("a"), 0, 0, 10, 10, true);
    f.Add(qob::kTypeLabel, QStringLiteral("b"), 20, 0, 30, 10, true);
    f.editor->RedrawPage();
    QCOMPARE(ShownSections(*f.panel), QStringList{"picDefProp"});
    QCOMPARE(f.panel->cmbObjects()->ListIndex(), 0);
    QVERIFY(f.Row(Field::Id).text->Locked());
    for (Field field : {Field::Id, Field::Left, Field::Top, Field::Width, Field::Height})
        QCOMPARE(f.Edit(field)->text(), QString());
    // An index of -1 means that no entry is chosen, and the shadow swatch falls back to colour 0.
    QCOMPARE(f.Row(Field::VisibleForHTML).list->ListIndex(), -1);
    QCOMPARE(f.Row(Field::Shadow).list->ListIndex(), -1);
    QCOMPARE(f.Row(Field::Shadow).swatch->BackColor(), 0);

    // One object again: the ID box takes typing, the numbers no empty text.
    f.Select({1});
    QVERIFY(!f.Row(Field::Id).text->Locked());
    // AllowSpace() is false again, so the number boxes stop accepting empty text once a single
    // object is selected.
    QVERIFY(!f.Row(Field::Left).number->AllowSpace());
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("b"));
}

// Unnamed objects get default names made of the type and a count per type, and the chooser
// prefixes each entry with its position, zero-padded to three digits, with the page always at 000.
void TestPropertiesPanel::chooserEntries()
{
    PanelFixture f;
    const qint32 types[] = {qob::kTypeLabel, qob::kTypeRect, qob::kTypePicture, qob::kTypeText,
                            qob::kTypeHTML,  qob::kTypeButton, qob::kTypeQOBFile};
    for (qint32 type : types)
        f.Add(type, QString(), 0, 0, 10, 10);
    f.editor->RedrawPage();
    QCOMPARE(ChooserEntries(*f.panel),
             (QStringList{"000 - This Page", "001 - Label1 (Label)", "002 - Rect1 (Rect)", "003 - Picture1 (Picture)",
                          "004 - Text1 (Text)", "005 - Html1 (Html)", "006 - Button1 (Button)",
                          "007 - QOBFile1 (QOBFile)"}));

    // More than 999 objects: the numbers grow beyond three digits.
    for (int i = 0; i < 1000; ++i)
        f.Add(qob::kTypeRect, QString(), 0, 0, 10, 10);
    f.editor->RedrawPage();
    // 7 objects plus 1000 rectangles plus the page entry give 1008 entries; the last one, at index
    // 1007, is the 1001st rectangle, so it is named Rect1001 and its number has four digits.
    QCOMPARE(f.panel->cmbObjects()->ListCount(), 1008);
    QCOMPARE(f.panel->cmbObjects()->List(1007), QStringLiteral("1007 - Rect1001 (Rect)"));
}

void TestPropertiesPanel::chooserSelects()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 0, 0, 10, 10, true);
    // The label is placed far from the origin so that choosing it makes the editor scroll.
    f.Add(qob::kTypeLabel, QStringLiteral("l"), 5000, 6000, 5100, 6050);
    f.editor->RedrawPage();
    // The count of undo steps is taken here to show later that choosing an object adds none.
    const int steps = f.Steps();

    // The user picks the label in the chooser.
    f.panel->cmbObjects()->SetListIndex(2);
    QVERIFY(!f.Object(0).bSelected);
    QVERIFY(f.Object(1).bSelected);
    QCOMPARE(f.Doc().SelectedCount(), 1);
    QCOMPARE(f.Doc().FirstSelected(), 1);
    // After a pick in the chooser, SkipRefill() reports true.
    QVERIFY(f.panel->SkipRefill());
    QCOMPARE(ShownSections(*f.panel), (QStringList{"picDefProp", "picSpec(1)"}));
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("5000"));
    // The editor scrolled to it.
    QVERIFY(f.editor->Canvas()->lDeskStartX > 0);
    QVERIFY(f.editor->Action(qob::Command::Cut)->isEnabled());
    // Selecting is no change of the page.
    QVERIFY(!f.Doc().bUndoPending());
    QCOMPARE(f.Steps(), steps);

    // The page entry deselects everything.
    f.panel->cmbObjects()->SetListIndex(0);
    QVERIFY(!f.Object(1).bSelected);
    QCOMPARE(f.Doc().SelectedCount(), 0);
    QCOMPARE(ShownSections(*f.panel), QStringList{"picPageProp"});
    QVERIFY(!f.editor->Action(qob::Command::Cut)->isEnabled());
}

void TestPropertiesPanel::chooserKeepsListOnlyWhileCurrent()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 0, 0, 10, 10);
    f.Add(qob::kTypeLabel, QStringLiteral("l"), 20, 0, 30, 10);
    f.editor->RedrawPage();
    // Entry 1 is the rectangle; choosing it sets SkipRefill(), which the deletion below must
    // clear.
    f.panel->cmbObjects()->SetListIndex(1);
    QVERIFY(f.panel->SkipRefill());
    // The chosen object is deleted before the next full redraw: the list
    // is built again, not kept with the deleted object in it.
    QAction *del = f.editor->Action(qob::Command::Delete);
    QVERIFY(del->isEnabled());
    del->trigger();
    QCOMPARE(ChooserEntries(*f.panel), (QStringList{"000 - This Page", "001 - l (Label)"}));
    QCOMPARE(ShownSections(*f.panel), QStringList{"picPageProp"});
    QVERIFY(!f.panel->SkipRefill());
    // Renaming is seen as well.
    f.Object(0).sId = QStringLiteral("renamed");
    f.editor->RedrawPage();
    QCOMPARE(f.panel->cmbObjects()->List(1), QStringLiteral("001 - renamed (Label)"));
}

void TestPropertiesPanel::showHidePinAndF4()
{
    PanelFixture f;
    // picRight() is the frame's strip that holds the panel; its width equals the panel's default
    // of 168.
    QWidget *strip = f.frame->picRight();
    QCOMPARE(strip->width(), 168);
    QVERIFY(f.panel->isVisible());

    // The hide button empties the strip; a redraw leaves the hidden panel as it is.
    QTest::mouseClick(f.panel->btnHideProp(), Qt::LeftButton);
    QVERIFY(!f.panel->IsShown());
    QVERIFY(!strip->isVisible());
    f.Add(qob::kTypeRect, QStringLiteral("r"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    // While the panel is hidden, a redraw loads nothing into it, so no object is bound even though
    // one is selected.
    QVERIFY(f.panel->SelectedObject() == nullptr);

    // "Properties..." (F4) shows and loads it.
    QAction *properties = f.editor->Action(qob::Command::Properties);
    QCOMPARE(properties->shortcut(), QKeySequence(Qt::Key_F4));
    properties->trigger();
    QVERIFY(f.panel->IsShown());
    QCOMPARE(strip->width(), 168);
    QCOMPARE(f.panel->SelectedObject(), &f.Object(0));

    // The pin is the PROPERTIES setting.
    QVERIFY(!f.context->settings.bProperties);
    // Each click on btnTop toggles the pressed state and settings.bProperties together.
    QTest::mouseClick(f.panel->btnTop(), Qt::LeftButton);
    QVERIFY(f.panel->btnTop()->Pressed());
    QVERIFY(f.context->settings.bProperties);

    // Not pinned: moving an object with the mouse hides the panel.
    QTest::mouseClick(f.panel->btnTop(), Qt::LeftButton);
    QVERIFY(!f.context->settings.bProperties);
    QWidget *work = f.editor->Canvas()->picWork();
    // Page coordinates become widget coordinates by subtracting the desk scroll offsets
    // lDeskStartX and lDeskStartY.
    const QPoint from(5 - f.editor->Canvas()->lDeskStartX, 5 - f.editor->Canvas()->lDeskStartY);
    QTest::mousePress(work, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20, 20)), QPointF(work->mapToGlobal(from + QPoint(20, 20))),
                     Qt::NoButton, Qt::LeftButton, {});
    // The move is handled on the canvas's mouse-move timer, so the test waits for one timeout
    // before it releases the button.
    QSignalSpy tick(f.editor->Canvas()->TimerMMove(), &QTimer::timeout);
    QApplication::sendEvent(work, &move);
    QVERIFY(tick.wait(10000));
    QTest::mouseRelease(work, Qt::LeftButton, {}, from + QPoint(20, 20));
    // The object has moved to the right; because the pin is off, the panel has hidden itself.
    QVERIFY(f.Object(0).lLeft > 0);
    QVERIFY(!f.panel->IsShown());
}

void TestPropertiesPanel::handleLimits()
{
    PanelFixture f;
    // imgObject() acts as the width handle.
    QWidget *handle = f.panel->imgObject();
    // The panel follows the cursor on its resize timer while the button is
    // held: `during` is the width it reaches before the release.
    auto drag = [&](int dx, int during) {
        // The panel grows to the left under a cursor that stays where the
        // user moved it: the events carry that screen position.
        const QPoint at = handle->rect().center();
        const QPoint to = handle->mapToGlobal(at) + QPoint(dx, 0);
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTRY_COMPARE(f.frame->picRight()->width(), during);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(handle->mapFromGlobal(to)), QPointF(to), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
    };
    // Dragging 50 pixels left grows the panel from 168 to 218; a drag of 2000 stops at the maximum
    // of 300, and a drag of 5000 to the right stops at the minimum of 168.
    drag(-50, 218);
    QCOMPARE(f.panel->PanelWidth(), 218);
    drag(-2000, 300);
    QCOMPARE(f.panel->PanelWidth(), 300);
    QCOMPARE(f.panel->cmbObjects()->geometry().right(), 299);
    drag(5000, 168);
    QCOMPARE(f.panel->PanelWidth(), 168);
    // The last drag leaves the width at 208, which is the value expected in the settings file once
    // the frame closes.
    drag(-40, 208);

    // PROPDIM: written when the frame closes, read (and clamped) by a new panel.
    QVERIFY(f.frame->close());
    QCOMPARE(qob::SettingsStore(f.IniPath()).ReadNumber(QStringLiteral("PROPDIM"), 0), 208);
    qob::SettingsStore store(f.IniPath());
    store.WriteNumber(QStringLiteral("PROPDIM"), 9999);
    store.Flush();
    EditorFixture again;
    // A stored 9999 is not used as it stands: the new panel starts at 168.
    QCOMPARE(again.frame->Properties()->PanelWidth(), 168);
}

// Both rows leave the panel unpinned, so only the SHOWPROPAFTERDRAW setting decides whether
// drawing shows the panel.
void TestPropertiesPanel::showAfterDraw_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("showAfterDraw");
    QTest::addColumn<bool>("shown");
    QTest::newRow("SHOWPROPAFTERDRAW") << false << true << true;
    QTest::newRow("not SHOWPROPAFTERDRAW") << false << false << false;
}

void TestPropertiesPanel::showAfterDraw()
{
    QFETCH(bool, pinned);
    QFETCH(bool, showAfterDraw);
    QFETCH(bool, shown);
    PanelFixture f;
    f.context->settings.bProperties = pinned;
    f.context->settings.bShowPropAfterDraw = showAfterDraw;
    // The panel is hidden first, so any showing afterwards comes from the draw.
    f.panel->HideProperties();
    // A rectangle drawn with the tool.
    f.frame->SelectToolBoxObject(qob::kTypeRect);
    QWidget *work = f.editor->Canvas()->picWork();
    const QPoint from(20, 20), to(80, 60);
    QTest::mousePress(work, Qt::LeftButton, {}, from);
    // Each of the two moves waits for a tick of the mouse-move timer, so both are processed before
    // the release ends the drawing.
    for (const QPoint &at : {QPoint(50, 40), to}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(work->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                         {});
        QSignalSpy tick(f.editor->Canvas()->TimerMMove(), &QTimer::timeout);
        QApplication::sendEvent(work, &move);
        QVERIFY(tick.wait(10000));
    }
    QTest::mouseRelease(work, Qt::LeftButton, {}, to);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QCOMPARE(f.panel->IsShown(), shown);
    if (shown) {
        QCOMPARE(f.panel->SelectedObject(), &f.Object(0));
        QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("Rect1"));
    }
}

void TestPropertiesPanel::activationRefills()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("first"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    // A new editor window becomes the active one, and its redraw binds the panel to its document.
    qob::frmEditor *second = f.frame->NewEditorWindow();
    qobtest::AddObject(second->Page(), qob::kTypeLabel, QStringLiteral("second"), 0, 0, 10, 10, true);
    second->RedrawPage();
    QCOMPARE(f.panel->BoundDocument(), &second->Document());
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("second"));

    // Switching windows refills from the newly active document.
    f.frame->MdiArea()->setActiveSubWindow(f.editor->SubWindow());
    QCOMPARE(f.panel->BoundDocument(), &f.editor->Document());
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("first"));

    // A redraw of a window that is not the active one leaves the panel alone.
    second->RedrawPage();
    QCOMPARE(f.panel->BoundDocument(), &f.editor->Document());
    QCOMPARE(f.Row(Field::Id).text->Text(), QStringLiteral("first"));

    // Closing the window the panel shows lets go of it.
    f.frame->MdiArea()->setActiveSubWindow(second->SubWindow());
    QVERIFY(second->CloseWindow());
    // The one-millisecond wait lets events queued by the close run before the binding is checked.
    QTest::qWait(1);
    QVERIFY(f.panel->BoundDocument() != &second->Document());
}

void TestPropertiesPanel::undoReloadsPanel()
{
    PanelFixture f;
    f.Add(qob::kTypeRect, QStringLiteral("r"), 10, 10, 50, 50, true);
    // The document is marked as changed before the edit that undo is then expected to take back.
    f.Doc().MarkChanged();
    f.editor->RedrawPage();
    // Typing 100 into Left writes it straight to the object.
    f.Type(Field::Left, QStringLiteral("100"));
    QCOMPARE(f.Object(0).lLeft, 100);
    f.editor->RedrawPage();
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("100"));
    f.editor->Undo();
    QCOMPARE(f.Object(0).lLeft, 10);
    // The panel shows the restored page and its own object.
    QCOMPARE(f.Row(Field::Left).number->Text(), QStringLiteral("10"));
    // After the undo, the panel points at the object as it is now in the restored page.
    QCOMPARE(f.panel->SelectedObject(), &f.Object(0));
}

void TestPropertiesPanel::translated()
{
    PanelFixture f;
    // The translation is loaded from INI-style text: the frmProperties section holds captions and
    // tooltips by control name, and the GLOBAL section supplies the list words and the page entry.
    f.context->language.LoadFromBytes("[frmProperties]\r\nlblLeft.Caption=Sinistra\r\n"
                                      "lblLeft.ToolTipText=La coordinata sinistra\r\n"
                                      "btnTop.ToolTipText=Sempre attivo\r\n"
                                      "[GLOBAL]\r\n9004=Vero\r\n9005=Falso\r\n9017=Questa pagina\r\n");
    // The language is active only while the panel docks and the page redraws; the texts applied in
    // that time stay after it is cleared.
    qob::SetActiveLanguage(&f.context->language);
    f.panel->Dock(true);
    f.Add(qob::kTypeRect, QStringLiteral("r"), 0, 0, 10, 10, true);
    f.editor->RedrawPage();
    qob::SetActiveLanguage(nullptr);
    QCOMPARE(f.Row(Field::Left).caption->text(), QStringLiteral("Sinistra"));
    QCOMPARE(f.Row(Field::Left).caption->toolTip(), QStringLiteral("La coordinata sinistra"));
    // Top has no entry in the loaded text, so it keeps its built-in caption.
    QCOMPARE(f.Row(Field::Top).caption->text(), QStringLiteral("Top"));
    QCOMPARE(f.panel->btnTop()->toolTip(), QStringLiteral("Sempre attivo"));
    QCOMPARE(f.Row(Field::VisibleForHTML).list->Text(), QStringLiteral("Vero"));
    QCOMPARE(f.Row(Field::RectTransparent).list->List(0), QStringLiteral("Falso"));
    QCOMPARE(f.panel->cmbObjects()->List(0), QStringLiteral("000 - Questa pagina"));
}

// QTEST_MAIN creates a full application, which the panel's widgets need, and runs every test slot.
QTEST_MAIN(TestPropertiesPanel)
#include "tst_properties_panel.moc"
