// The road from objects with client events and page properties to a working
// published page, as a user takes it with the mouse and the keyboard: a new
// page, a rectangle and a form button drawn with their tools, the page's
// title, background colour and load script set in the page properties
// dialog opened by a double click on the empty page, an event of the button
// that hides the rectangle chosen in the events editor of the properties
// panel, saved and opened again, exported through the export dialog and run
// in a real browser, where a click on the button hides the rectangle.
#include "PublishFixture.h"

#include "controls/ctlFlatCombo.h"
#include "model/clsSpecButton.h"
#include "properties/PropertyRows.h"
#include "properties/frmEvents.h"
#include "properties/frmPageProp.h"
#include "properties/frmProperties.h"

using namespace qob;
using qobtest::Bytes;
using qobtest::ChooseFromList;
using qobtest::Click;
using qobtest::FollowActiveEditor;
using qobtest::ModalWatch;
using qobtest::Press;

namespace {

const QChar kField(6);
const QChar kEnd(5);

} // namespace

class TestEditorPublishEvents : public QObject {
    Q_OBJECT
private slots:
    void fromEventsToWorkingPage();
};

void TestEditorPublishEvents::fromEventsToWorkingPage()
{
    PublishFixture f;

    // A new page (Ctrl+N); a rectangle and a button drawn with their tools.
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    QVERIFY(f.Page().CollObjects.empty());
    Click(f.frame->ToolButtonOf(kTypeRect));
    QCOMPARE(f.context->iCurrentTool, int(kTypeRect));
    f.Drag(f.At(20, 20), f.At(140, 100));
    Click(f.frame->ToolButtonOf(kTypeButton));
    QCOMPARE(f.context->iCurrentTool, int(kTypeButton));
    f.Drag(f.At(20, 140), f.At(140, 170));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    const QString rectId = f.Page().CollObjects[0]->sId;
    const QString buttonId = f.Page().CollObjects[1]->sId;
    QCOMPARE(f.Page().CollObjects[0]->iObjectType(), int(kTypeRect));
    QCOMPARE(f.Page().CollObjects[1]->iObjectType(), int(kTypeButton));
    PageDocument *doc = &f.editor->Document();

    // A click on the empty page, then a double click there: the page
    // properties dialog. A title typed, the background colour picked with
    // its swatch, a prefix for the ids typed, and a script for the page's
    // load chosen in the events editor: it clicks the button and appends to
    // the title the body's colour and the visibility of the rectangle's
    // frame and fill layers (the ids of the page's elements carry the prefix). The
    // script is typed with double quotes, as scripts are.
    const QString title = QStringLiteral("Events at work");
    const qint32 back = 0x0080FF; // #FF8000
    const QString prefix = QStringLiteral("mysite");
    const QString script = QStringLiteral("document.getElementById(\"%1%2\").click();"
                                          "document.title+='|'+getComputedStyle(document.body).backgroundColor+"
                                          "'|'+getComputedStyle(document.getElementById('lqob%1%3')).visibility+"
                                          "'|'+getComputedStyle(document.getElementById('lqobi%1%3')).visibility")
                               .arg(prefix, buttonId, rectId);
    QString storedScript = script;
    storedScript.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(400, 300));
    const int steps = doc->History().Count();
    bool pageEventsOpened = false;
    ModalWatch<frmPageProp> page([&](frmPageProp &d) {
        qobtest::TypeInto(d.txtTitle()->hWnd(), title);
        d.SetPickColour([back](ctlButtonImage *swatch) { swatch->SetBackColor(back); });
        Click(d.picBackColor());
        QCOMPARE(d.picBackColor()->BackColor(), back);
        qobtest::TypeInto(d.txtPagePrefix()->hWnd(), QStringLiteral("My-Site"));
        QCOMPARE(d.txtPageEvents()->Text(), QStringLiteral("(Nothing)"));
        ModalWatch<frmEvents> events([&](frmEvents &e) {
            pageEventsOpened = true;
            QVERIFY(ChooseFromList(e.cmbEvents(), QStringLiteral("onLoad")));
            QVERIFY(ChooseFromList(e.cmbActions(), QStringLiteral("JavaCall")));
            QVERIFY(e.txtJavaCall()->isVisible());
            qobtest::TypeInto(e.txtJavaCall()->hWnd(), script);
            QVERIFY(e.btnAddEvent()->isEnabled());
            Click(e.btnAddEvent());
            QCOMPARE(e.lstEvents()->count(), 1);
            Click(e.btnOk());
        });
        Click(d.btnPageEvents());
        QVERIFY(events.opened);
        QVERIFY(!events.leftOpen);
        QCOMPARE(d.txtPageEvents()->Text(), QStringLiteral("(Events)"));
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(400, 300));
    QVERIFY(page.opened);
    QVERIFY(!page.leftOpen);
    QVERIFY(pageEventsOpened);
    QCOMPARE(f.Page().sPageTitle, title);
    QCOMPARE(f.Page().lPageBackColor, back);
    QCOMPARE(f.Page().sPrefix, prefix);
    const QString pageEvents =
        QStringLiteral("onLoad") + kField + QStringLiteral("JavaCall") + kField + storedScript + kEnd;
    QCOMPARE(f.Page().sEvents, pageEvents);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());
    // The canvas shows the page in its new colour (away from the insertion
    // point's marker).
    const QRgb backRgb = qRgb(0xFF, 0x80, 0x00);
    QCOMPARE(f.Pixel(f.At(450, 350).x(), f.At(450, 350).y()), backRgb & 0xFFFFFF);

    // Undo (Ctrl+Z) gives back the page as it was; Redo the new settings.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().sPageTitle, QString());
    QCOMPARE(f.Page().sPrefix, QString());
    QVERIFY(f.Pixel(f.At(450, 350).x(), f.At(450, 350).y()) != (backRgb & 0xFFFFFF));
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    QCOMPARE(f.Page().sPageTitle, title);
    QCOMPARE(f.Page().lPageBackColor, back);
    QCOMPARE(f.Page().sPrefix, prefix);
    QCOMPARE(f.Page().sEvents, pageEvents);
    QCOMPARE(f.Pixel(f.At(450, 350).x(), f.At(450, 350).y()), backRgb & 0xFFFFFF);

    // Opened again: a new title typed and another colour picked, then
    // Cancel. Nothing changed, no undo step.
    ModalWatch<frmPageProp> cancelled([&](frmPageProp &d) {
        QCOMPARE(d.txtTitle()->Text(), title);
        QCOMPARE(d.picBackColor()->BackColor(), back);
        qobtest::TypeInto(d.txtTitle()->hWnd(), QStringLiteral("not this"));
        d.SetPickColour([](ctlButtonImage *swatch) { swatch->SetBackColor(0x00FF00); });
        Click(d.picBackColor());
        Click(d.btnCancel());
    });
    f.DoubleClick(f.At(400, 300));
    QVERIFY(cancelled.opened);
    QVERIFY(!cancelled.leftOpen);
    QCOMPARE(f.Page().sPageTitle, title);
    QCOMPARE(f.Page().lPageBackColor, back);
    QCOMPARE(f.Page().sEvents, pageEvents);
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());

    // The button clicked on the canvas: the properties panel shows it. Its
    // events "...": the events editor, where the click of the button hides
    // the rectangle, chosen from the lists.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(80, 155));
    clsObjInfo *button = f.Page().CollObjects[1].get();
    QVERIFY(button->bSelected);
    frmProperties *panel = f.frame->Properties();
    if (!panel->isVisible())
        Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Properties));
    QVERIFY(panel->isVisible());
    const PropertyRow &eventsRow = panel->Row(Field::ButtonEvents);
    QVERIFY(eventsRow.dots->isVisible());
    QCOMPARE(eventsRow.text->Text(), QStringLiteral("(Nothing)"));
    const int beforeEvents = doc->History().Count();
    const QString qualified = QLatin1Char('[') + prefix + QLatin1Char(']') + rectId;
    ModalWatch<frmEvents> events([&](frmEvents &e) {
        QVERIFY(ChooseFromList(e.cmbEvents(), QStringLiteral("onClick")));
        QVERIFY(ChooseFromList(e.cmbActions(), QStringLiteral("Hide")));
        QVERIFY(e.cmbObjDest()->isVisible());
        QVERIFY(ChooseFromList(e.cmbObjDest(), qualified + QStringLiteral(" (Rect)")));
        QVERIFY(e.btnAddEvent()->isEnabled());
        Click(e.btnAddEvent());
        QCOMPARE(e.lstEvents()->count(), 1);
        QCOMPARE(e.lstEvents()->item(0)->text(), QStringLiteral("onClick,Hide,") + qualified);
        Click(e.btnOk());
    });
    Click(eventsRow.dots);
    QVERIFY(events.opened);
    QVERIFY(!events.leftOpen);
    const QString buttonEvents = QStringLiteral("onClick") + kField + QStringLiteral("Hide") + kField + qualified + kEnd;
    QCOMPARE(button->Button()->sEvents, buttonEvents);
    QCOMPARE(eventsRow.text->Text(), QStringLiteral("(Events)"));
    QVERIFY(f.editor->UnsavedData());

    // Undo (Ctrl+Z) takes the event back; Redo (its tool bar button) gives
    // it again.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    QCOMPARE(f.Page().CollObjects[1]->Button()->sEvents, QString());
    QCOMPARE(f.Page().sPageTitle, title);
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    QCOMPARE(f.Page().CollObjects[1]->Button()->sEvents, buttonEvents);
    QCOMPARE(doc->History().Count(), beforeEvents + 1);
    // The restored page has the button selected: the panel shows it.
    QVERIFY(f.Page().CollObjects[1]->bSelected);
    QVERIFY(eventsRow.dots->isVisible());
    QCOMPARE(eventsRow.text->Text(), QStringLiteral("(Events)"));

    // The events editor again, on the button of the restored page: the
    // entry clicked and removed gives its fields back to the controls, and
    // added again it is the same entry; Ok changes nothing.
    ModalWatch<frmEvents> again([&](frmEvents &e) {
        QCOMPARE(e.lstEvents()->count(), 1);
        QListWidgetItem *entry = e.lstEvents()->item(0);
        QCOMPARE(entry->text(), QStringLiteral("onClick,Hide,") + qualified);
        QTest::mouseClick(e.lstEvents()->viewport(), Qt::LeftButton, {},
                          e.lstEvents()->visualItemRect(entry).center());
        QVERIFY(e.btnRemoveEvent()->isEnabled());
        Click(e.btnRemoveEvent());
        QCOMPARE(e.lstEvents()->count(), 0);
        QCOMPARE(e.cmbEvents()->Text(), QStringLiteral("onClick"));
        QCOMPARE(e.cmbActions()->Text(), QStringLiteral("Hide"));
        QCOMPARE(e.cmbObjDest()->Text(), qualified + QStringLiteral(" (Rect)"));
        Click(e.btnAddEvent());
        QCOMPARE(e.lstEvents()->count(), 1);
        Click(e.btnOk());
    });
    const int redone = doc->History().Count();
    Click(eventsRow.dots);
    QVERIFY(again.opened);
    QVERIFY(!again.leftOpen);
    QCOMPARE(f.Page().CollObjects[1]->Button()->sEvents, buttonEvents);
    QVERIFY(!doc->bUndoPending());
    QCOMPARE(doc->History().Count(), redone);

    // Ctrl+S asks for a name; closed and opened again, the page keeps its
    // title, colour and both events.
    const QString project = f.Path(QStringLiteral("events.qob"));
    f.context->settings.sRecentSave = f.dir.path();
    f.context->settings.sRecentOpen = f.dir.path();
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("events")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(doc->FileName(), project);
    QVERIFY(!f.editor->UnsavedData());
    QPointer<frmEditor> first = f.editor;
    first->Action(frmEditor::Command::Close)->trigger();
    QTRY_VERIFY(!first);
    QVERIFY(f.ui->questions.isEmpty());
    QVERIFY(qobtest::OpenFromToolbar(f, QStringLiteral("events.qob")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.editor->Document().FileName(), project);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    QCOMPARE(f.Page().sPageTitle, title);
    QCOMPARE(f.Page().lPageBackColor, back);
    QCOMPARE(f.Page().sEvents, pageEvents);
    QCOMPARE(f.Page().CollObjects[1]->Button()->sEvents, buttonEvents);

    // The page dialog opened from the panel ("(Custom)" of the page, shown
    // when nothing is selected): a second page event added in its events
    // editor, then the dialog cancelled. The events editor has stored the
    // event; the page has changed and says so, and the change is one undo
    // step.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(400, 300));
    const PropertyRow &pageCustom = f.frame->Properties()->Row(Field::PageCustom);
    QVERIFY(pageCustom.dots->isVisible());
    QVERIFY(!f.editor->UnsavedData());
    const QString resize =
        QStringLiteral("onResize") + kField + QStringLiteral("Show") + kField + qualified + kEnd;
    ModalWatch<frmPageProp> fromPanel([&](frmPageProp &d) {
        ModalWatch<frmEvents> more([&](frmEvents &e) {
            QVERIFY(ChooseFromList(e.cmbEvents(), QStringLiteral("onResize")));
            QVERIFY(ChooseFromList(e.cmbActions(), QStringLiteral("Show")));
            QVERIFY(ChooseFromList(e.cmbObjDest(), qualified + QStringLiteral(" (Rect)")));
            Click(e.btnAddEvent());
            QCOMPARE(e.lstEvents()->count(), 2);
            Click(e.btnOk());
        });
        Click(d.btnPageEvents());
        QVERIFY(more.opened);
        QVERIFY(!more.leftOpen);
        Click(d.btnCancel());
    });
    const int reopened = f.editor->Document().History().Count();
    Click(pageCustom.dots);
    QVERIFY(fromPanel.opened);
    QVERIFY(!fromPanel.leftOpen);
    QCOMPARE(f.Page().sEvents, pageEvents + resize);
    QCOMPARE(f.Page().sPageTitle, title);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(f.editor->Document().History().Count(), reopened + 1);

    // F12: the export dialog, a destination typed, Export.
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    ModalWatch<frmExport> exporting([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), f.Path(QStringLiteral("site/files")));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(exporting.opened);
    QVERIFY(!exporting.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    const QByteArray html = Bytes(target);
    QVERIFY2(html.contains("<title>" + title.toLatin1() + "</title>"), html.constData());
    // The button hides the rectangle's frame (a drawn rectangle has a
    // border) and its fill.
    QCOMPARE(f.Page().CollObjects[0]->Rect()->iBorderWidth, qint16(1));
    const QByteArray id = (prefix + rectId).toLatin1();
    QVERIFY2(html.contains(" onclick=\"jsShow('" + id + "',0);jsShow('i" + id + "',0);return false;\""),
             html.constData());

    // In the browser the load script clicks the button: the rectangle's
    // layers are hidden, on a page of the chosen colour and title.
    const QString browser = qobtest::BrowserProgram();
    if (browser.isEmpty())
        QSKIP("chromium is not installed");
    const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
    QVERIFY2(run.finished, "the browser did not finish");
    QVERIFY2(run.dom.contains(QStringLiteral("<title>") + title + QStringLiteral("|rgb(255, 128, 0)|hidden|hidden</title>")),
             qPrintable(run.dom.left(3000) + run.log.right(2000)));
}

QTEST_MAIN(TestEditorPublishEvents)
#include "tst_editor_publish_events.moc"
