// The events editor: reading and writing the events text, the lists of
// objects, adding, removing, moving and clearing entries, Ok and Cancel.
#include "Activation.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "properties/frmEvents.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace qobtest;
using qob::clsPage;
using qob::frmEvents;

namespace {

// Builds one stored entry: the fields are joined with character 6 and followed by character 5. For
// example, {"onClick","Show","box"} gives onClick, 6, Show, 6, box, 5.
QString Entry(const QStringList &fields)
{
    return fields.join(QChar(6)) + QChar(5);
}

// Reads the combo's list items through ListCount/List, not the text that is typed in it.
QStringList Items(const qob::ctlFlatCombo *combo)
{
    QStringList items;
    for (int i = 0; i < combo->ListCount(); ++i)
        items << combo->List(i);
    return items;
}

// Returns the list rows in order, as displayed, in the comma-separated form.
QStringList Shown(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Goes through the combo's line edit with Retype rather than SetText, so the dialog gets the text
// as typed input.
void TypeInto(qob::ctlFlatCombo *combo, const QString &text)
{
    Retype(combo->hWnd(), text);
}

// Clicks the centre of the row's visual rectangle, so the row must already be visible in the
// viewport.
void ClickEntry(QListWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// A page "main" with a rectangle, two pictures, a label, a text input and an
// imported page "inc" (prefix "p1") holding a picture and a further imported
// page "deep" (prefix "p2") with a button.
struct Fixture {
    // Holds every object the dialog lists; its prefix "main" shows up as "[main]" in captions and
    // ids.
    clsPage page;
    RecordingInteraction ui;
    // The text the dialog reads when it opens and writes back on Ok; the tests compare it
    // afterwards.
    QString events;

    // Object indices follow the order of adding: 0 box, 1 pic1, 2 Apic, 3 lab, 4 txt, 5 inc. The
    // tests below refer to objects by these indices.
    Fixture()
    {
        page.sPrefix = QStringLiteral("main");
        AddObject(page, qob::kTypeRect, QStringLiteral("box"), 0, 0, 10, 10);
        AddObject(page, qob::kTypePicture, QStringLiteral("pic1"), 0, 0, 10, 10);
        AddObject(page, qob::kTypePicture, QStringLiteral("Apic"), 0, 0, 10, 10);
        AddObject(page, qob::kTypeLabel, QStringLiteral("lab"), 0, 0, 10, 10);
        AddObject(page, qob::kTypeText, QStringLiteral("txt"), 0, 0, 10, 10);
        // The imported pages hang off the QOBFile objects through oPage. "deep" sits inside "inc",
        // which is why its button is listed with the path "inc/deep".
        auto inner = std::make_shared<clsPage>();
        inner->sPrefix = QStringLiteral("p1");
        AddObject(*inner, qob::kTypePicture, QStringLiteral("ipic"), 0, 0, 10, 10);
        auto deep = std::make_shared<clsPage>();
        deep->sPrefix = QStringLiteral("p2");
        AddObject(*deep, qob::kTypeButton, QStringLiteral("btn"), 0, 0, 10, 10);
        AddObject(*inner, qob::kTypeQOBFile, QStringLiteral("deep"), 0, 0, 10, 10).QOBFile()->oPage = deep;
        AddObject(page, qob::kTypeQOBFile, QStringLiteral("inc"), 0, 0, 10, 10).QOBFile()->oPage = inner;
    }

    // No bounds check is made, so the index must be one of those added in the constructor.
    qob::clsObjInfo &Object(int index) { return *page.CollObjects[std::size_t(index)]; }

    // A null object opens the editor for the page itself. A failed activation only warns, so the
    // test still runs, although clicks may then miss.
    std::unique_ptr<frmEvents> Open(const qob::clsObjInfo *object = nullptr)
    {
        auto dialog = std::make_unique<frmEvents>(page, object, events, ui);
        dialog->show();
        if (!qobtest::MakeActive(dialog.get()))
            qWarning("events editor not active");
        return dialog;
    }
};

} // namespace

class TestDialogEvents : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void layoutStaysWhenAnActionIsChosen();
    void sourceCaption_data();
    void sourceCaption();
    void eventsOffered_data();
    void eventsOffered();
    void roundTripKeepsEveryByte();
    void readsLooseText();
    void addMove();
    void addEnabling_data();
    void addEnabling();
    void javaCallEscaped_data();
    void javaCallEscaped();
    void destinationLists();
    void onlyThisPage();
    void removeLoadsEntryBack();
    void removeUnknownIdSelectsNothing();
    void moveUpAndDown();
    void removeAllAsks();
    void cancelStoresNothing();
    void editObjectEventsPicksField();
};

// Saves a picture of the editor to the temp folder for inspection; the only checks are the title
// and that the save succeeded.
void TestDialogEvents::screenshot()
{
    Fixture f;
    f.events = Entry({"onClick", "Move", "[main]pic1", "10", "20"}) + Entry({"onMouseOver", "Show", "[main]box"}) +
               Entry({"onMouseOut", "JavaCall", "alert(\\\"x\\\")"});
    auto dialog = f.Open(&f.Object(1));
    TypeInto(dialog->cmbActions(), QStringLiteral("Move"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Events Editor"));
    const QImage image = dialog->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_events.png"));
    QVERIFY(image.save(out));
    qInfo() << "events editor picture:" << out;
}

void TestDialogEvents::layoutStaysWhenAnActionIsChosen()
{
    // Choosing an action shows its parameters; the window keeps its size,
    // so Add, Ok and Cancel do not move under the pointer. Below Ok and
    // Cancel the window is painted in its own colour.
    Fixture f;
    // The long id puts a very wide entry into the destination lists while the layout is being
    // compared.
    AddObject(f.page, qob::kTypePicture, QStringLiteral("APictureWithAVeryLongIdIndeedToWidenTheLists"), 0, 0, 10, 10);
    auto dialog = f.Open(&f.Object(1));
    // Activating the layout settles the geometry before the first measurement.
    dialog->layout()->activate();
    // Collects the dialog's rectangle and the places of Add, Ok, Cancel and the events list, all
    // in dialog coordinates, so any shift or resize shows up as a difference.
    auto where = [&dialog] {
        QList<QRect> places{dialog->rect()};
        for (QWidget *w : {static_cast<QWidget *>(dialog->btnAddEvent()), static_cast<QWidget *>(dialog->btnOk()),
                           static_cast<QWidget *>(dialog->btnCancel()), static_cast<QWidget *>(dialog->lstEvents())})
            places << QRect(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
        return places;
    };
    const QList<QRect> before = where();
    QStringList chosen;
    QLineEdit *actions = dialog->cmbActions()->hWnd();
    actions->setFocus();
    for (int i = 0; i < dialog->cmbActions()->ListCount(); ++i) {
        // Down opens the list, then each Down chooses the next action.
        QTest::keyClick(i == 0 ? static_cast<QWidget *>(actions) : QApplication::activePopupWidget(), Qt::Key_Down);
        // On the first pass the first Down only opens the list, so a second Down is needed to
        // choose the first action; without it "chosen" would come out one short.
        if (i == 0)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        // The layout is activated again so the newly shown parameter controls are placed before
        // the comparison.
        dialog->layout()->activate();
        chosen << dialog->cmbActions()->Text();
        QCOMPARE(where(), before);
    }
    QCOMPARE(chosen.size(), dialog->cmbActions()->ListCount());
    QVERIFY(chosen.contains(QStringLiteral("Move")) && chosen.contains(QStringLiteral("SetImage")));

    const QImage image = dialog->grab().toImage();
    const QColor back = dialog->palette().color(QPalette::Window);
    // The y just below Ok's bottom edge; every row from there to the bottom of the image is
    // sampled at the left, middle and right.
    const int below = dialog->btnOk()->mapTo(dialog.get(), QPoint(0, dialog->btnOk()->height())).y();
    // There must be at least one row below Ok, or the loop would check nothing.
    QVERIFY(below < image.height());
    for (int y = below; y < image.height(); ++y)
        for (int x : {1, image.width() / 2, image.width() - 2})
            QCOMPARE(image.pixelColor(x, y), back);
}

// The prefix appears in brackets only when it is not blank, and "  " counts as blank. Object -1
// stands for the page itself.
void TestDialogEvents::sourceCaption_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("caption");
    QTest::newRow("page") << "" << -1 << "Source Object: This Page";
    QTest::newRow("page with prefix") << "main" << -1 << "Source Object: [main]This Page";
    QTest::newRow("blank prefix") << "  " << -1 << "Source Object: This Page";
    QTest::newRow("picture") << "main" << 1 << "Source Object: [main]pic1 (Picture)";
    QTest::newRow("text") << "" << 4 << "Source Object: txt (Text)";
}

void TestDialogEvents::sourceCaption()
{
    QFETCH(QString, prefix);
    QFETCH(int, object);
    QFETCH(QString, caption);
    Fixture f;
    f.page.sPrefix = prefix;
    // A negative index opens the editor on the page rather than on an object.
    auto dialog = f.Open(object < 0 ? nullptr : &f.Object(object));
    QCOMPARE(dialog->lblSource()->text(), caption);
}

// The events offered depend on the source: the page has its own, and pictures and labels share the
// common six. Text adds onBlur and onChange, and the rectangle (index 0) offers none.
void TestDialogEvents::eventsOffered_data()
{
    QTest::addColumn<int>("object");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("page") << -1
                          << QStringList{"onLoad",      "onUnload",   "onResize",    "onClick",  "onDblClick",
                                         "onMouseOver", "onMouseOut", "onMouseDown", "onMouseUp"};
    const QStringList common{"onClick", "onDblClick", "onMouseOver", "onMouseOut", "onMouseDown", "onMouseUp"};
    QTest::newRow("picture") << 1 << common;
    QTest::newRow("label") << 3 << common;
    QTest::newRow("text") << 4
                          << QStringList{"onClick",    "onDblClick",  "onBlur",      "onChange",
                                         "onMouseOver", "onMouseOut", "onMouseDown", "onMouseUp"};
    QTest::newRow("rectangle") << 0 << QStringList();
}

void TestDialogEvents::eventsOffered()
{
    QFETCH(int, object);
    QFETCH(QStringList, events);
    Fixture f;
    auto dialog = f.Open(object < 0 ? nullptr : &f.Object(object));
    QCOMPARE(Items(dialog->cmbEvents()), events);
    QCOMPARE(Items(dialog->cmbActions()), QStringList({"Show", "Hide", "Move", "SetImage", "JavaCall"}));
    // With no event or action chosen, Add, Remove and both Move buttons all start disabled, and
    // Left and Top start at "0".
    QVERIFY(!dialog->btnAddEvent()->isEnabled());
    QVERIFY(!dialog->btnRemoveEvent()->isEnabled());
    QVERIFY(!dialog->btnMoveUp()->isEnabled());
    QVERIFY(!dialog->btnMoveDown()->isEnabled());
    QCOMPARE(dialog->txtObjLeft()->Text(), QStringLiteral("0"));
    QCOMPARE(dialog->txtObjTop()->Text(), QStringLiteral("0"));
}

// Every event with every action kind: "Ok" writes the text read, byte for
// byte, and the list shows each entry with commas.
void TestDialogEvents::roundTripKeepsEveryByte()
{
    Fixture f;
    // All eleven event names, whatever the object kind, are used here, because the page source
    // must keep entries it would not offer.
    const QStringList events{"onLoad",   "onUnload",    "onResize",   "onClick",     "onDblClick", "onBlur",
                             "onChange", "onMouseOver", "onMouseOut", "onMouseDown", "onMouseUp"};
    QStringList entries;
    for (const QString &event : events) {
        // Six entries per event. They include a decorated id "(Picture) (inc)", extreme
        // coordinates, commas inside a script, and an unknown action, all of which must survive
        // unchanged.
        entries << Entry({event, "Show", "[main]box"}) << Entry({event, "Hide", "[p1]ipic (Picture) (inc)"})
                << Entry({event, "Move", "[main]pic1", "-32000", "32000"})
                << Entry({event, "SetImage", "[p1]ipic", "[main]pic1"})
                << Entry({event, "JavaCall", "alert(\\\"a, b\\\");x=1"}) << Entry({event, "Unknown", "x"});
    }
    // An unknown event with an id that is not on the page is kept as well.
    entries << Entry({"onCustom", "Show", "[main]gone"});
    f.events = entries.join(QString());
    const QString before = f.events;
    auto dialog = f.Open();
    // 11 events × 6 actions + 1 gives 67 rows, one per entry.
    QCOMPARE(dialog->lstEvents()->count(), entries.size());
    // Row 2 is the first event's third entry, shown with commas in place of character 6.
    QCOMPARE(dialog->lstEvents()->item(2)->text(), QStringLiteral("onLoad,Move,[main]pic1,-32000,32000"));
    QCOMPARE(dialog->lstEvents()->font().family(), QStringLiteral("Courier New"));
    Click(dialog->btnOk());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Ok must reproduce the text it read, byte for byte.
    QCOMPARE(f.events, before);
}

// Empty entries are dropped and a missing last terminator is added.
void TestDialogEvents::readsLooseText()
{
    Fixture f;
    const QChar e(5), s(6);
    // The text starts with a terminator, has two terminators in a row, and ends without one.
    f.events = QString(e) + QStringLiteral("onClick") + s + QStringLiteral("Show") + s + QStringLiteral("box") + e +
               e + QStringLiteral("onDblClick") + s + QStringLiteral("Hide") + s + QStringLiteral("box");
    auto dialog = f.Open();
    QCOMPARE(Shown(dialog->lstEvents()), QStringList({"onClick,Show,box", "onDblClick,Hide,box"}));
    dialog->Ok();
    // The output has no empty entries, and every entry, the last one included, ends with character
    // 5.
    QCOMPARE(f.events, Entry({"onClick", "Show", "box"}) + Entry({"onDblClick", "Hide", "box"}));
}

// With the prefix cleared, ids carry no "[...]". Choosing "pic1 (Picture)" is stored as "pic1",
// because the type suffix is dropped. Move shows Left and Top and hides the script box and the
// source list.
void TestDialogEvents::addMove()
{
    Fixture f;
    f.page.sPrefix.clear();
    auto dialog = f.Open(&f.Object(1));
    TypeInto(dialog->cmbEvents(), QStringLiteral("onClick"));
    TypeInto(dialog->cmbActions(), QStringLiteral("Move"));
    QVERIFY(dialog->txtObjLeft()->isVisible());
    QVERIFY(!dialog->txtJavaCall()->isVisible());
    QVERIFY(!dialog->cmbObjSource()->isVisible());
    dialog->cmbObjDest()->SetText(QStringLiteral("pic1 (Picture)"));
    Retype(dialog->txtObjLeft()->hWnd(), QStringLiteral("10"));
    Retype(dialog->txtObjTop()->hWnd(), QStringLiteral("20"));
    QVERIFY(dialog->btnAddEvent()->isEnabled());
    Click(dialog->btnAddEvent());
    QCOMPARE(Shown(dialog->lstEvents()), QStringList(QStringLiteral("onClick,Move,pic1,10,20")));
    Click(dialog->btnOk());
    QCOMPARE(f.events, Entry({"onClick", "Move", "pic1", "10", "20"}));
}

// The expected entry is empty wherever Add stays disabled, because the later click then adds
// nothing and Ok writes "". In the "move" row only Left is typed, and Top keeps its starting "0".
void TestDialogEvents::addEnabling_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("entry");
    const QString e5 = QString(QChar(5)), s = QString(QChar(6));
    QTest::newRow("show") << "onClick" << "Show" << "" << "[main]box (Rect)" << "" << "" << true
                          << "onClick" + s + "Show" + s + "[main]box" + e5;
    QTest::newRow("hide") << "onClick" << "Hide" << "" << "[main]lab (Label)" << "" << "" << true
                          << "onClick" + s + "Hide" + s + "[main]lab" + e5;
    QTest::newRow("no event") << "" << "Show" << "" << "[main]box (Rect)" << "" << "" << false << "";
    QTest::newRow("no destination") << "onClick" << "Hide" << "" << "" << "" << "" << false << "";
    QTest::newRow("move without left") << "onClick" << "Move" << "" << "[main]box (Rect)" << "" << "" << false << "";
    QTest::newRow("move") << "onClick" << "Move" << "" << "[main]box (Rect)" << "-5" << "" << true
                          << "onClick" + s + "Move" + s + "[main]box" + s + "-5" + s + "0" + e5;
    QTest::newRow("set image") << "onMouseOver" << "SetImage" << "[p1]ipic (Picture) (inc)" << "[main]pic1 (Picture)"
                               << "" << "" << true
                               << "onMouseOver" + s + "SetImage" + s + "[p1]ipic" + s + "[main]pic1" + e5;
    QTest::newRow("set image without source") << "onClick" << "SetImage" << "" << "[main]pic1 (Picture)" << "" << ""
                                              << false << "";
    QTest::newRow("java call") << "onClick" << "JavaCall" << "" << "" << "" << "go()" << true
                               << "onClick" + s + "JavaCall" + s + "go()" + e5;
    QTest::newRow("java call empty") << "onClick" << "JavaCall" << "" << "" << "" << "" << false << "";
    // An event typed in by hand, even one not in the list, is still accepted.
    QTest::newRow("typed event") << "onFocus" << "Show" << "" << "[main]box (Rect)" << "" << "" << true
                                 << "onFocus" + s + "Show" + s + "[main]box" + e5;
    // An action the combo does not list keeps Add disabled.
    QTest::newRow("unknown action") << "onClick" << "Blink" << "" << "" << "" << "" << false << "";
}

void TestDialogEvents::addEnabling()
{
    QFETCH(QString, event);
    QFETCH(QString, action);
    QFETCH(QString, source);
    QFETCH(QString, dest);
    QFETCH(QString, left);
    QFETCH(QString, script);
    QFETCH(bool, enabled);
    QFETCH(QString, entry);
    Fixture f;
    auto dialog = f.Open();
    TypeInto(dialog->cmbEvents(), event);
    TypeInto(dialog->cmbActions(), action);
    if (!source.isEmpty())
        dialog->cmbObjSource()->SetText(source);
    if (!dest.isEmpty())
        dialog->cmbObjDest()->SetText(dest);
    // Left is retyped only for Move, even with an empty string, so the "move without left" row
    // does not keep the starting "0".
    if (action == QLatin1String("Move"))
        Retype(dialog->txtObjLeft()->hWnd(), left);
    if (!script.isEmpty())
        QTest::keyClicks(dialog->txtJavaCall()->hWnd(), script);
    QCOMPARE(dialog->btnAddEvent()->isEnabled(), enabled);
    // Add is clicked whatever its state; `entry` expects nothing to be added when Add is disabled.
    Click(dialog->btnAddEvent());
    dialog->Ok();
    QCOMPARE(f.events, entry);
}

// Plain quotes are stored as backslash-quote, and text that is already escaped is left alone. A
// quote at the very start is escaped too.
void TestDialogEvents::javaCallEscaped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("quotes") << "alert(\"x\")" << "alert(\\\"x\\\")";
    QTest::newRow("already escaped") << "alert(\\\"x\\\")" << "alert(\\\"x\\\")";
    QTest::newRow("leading quote") << "\"a\"" << "\\\"a\\\"";
    QTest::newRow("none") << "go(1)" << "go(1)";
}

void TestDialogEvents::javaCallEscaped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Checked once by calling the escaping function directly, then again through typing in the
    // dialog.
    QCOMPARE(qob::EscapeJavaCall(typed), stored);
    Fixture f;
    auto dialog = f.Open();
    TypeInto(dialog->cmbEvents(), QStringLiteral("onLoad"));
    TypeInto(dialog->cmbActions(), QStringLiteral("JavaCall"));
    QTest::keyClicks(dialog->txtJavaCall()->hWnd(), typed);
    Click(dialog->btnAddEvent());
    // StoredEntries holds the entries without their character-5 terminators.
    QCOMPARE(dialog->StoredEntries(), QStringList(QStringLiteral("onLoad") + QChar(6) + "JavaCall" + QChar(6) + stored));
    // Removing and adding again does not escape twice.
    ClickEntry(dialog->lstEvents(), 0);
    Click(dialog->btnRemoveEvent());
    // Removing an entry puts the escaped text back into the box, so the next Add meets the same
    // case as the "already escaped" row.
    QCOMPARE(dialog->txtJavaCall()->Text(), stored);
    Click(dialog->btnAddEvent());
    QCOMPARE(dialog->StoredEntries(), QStringList(QStringLiteral("onLoad") + QChar(6) + "JavaCall" + QChar(6) + stored));
}

void TestDialogEvents::destinationLists()
{
    Fixture f;
    auto dialog = f.Open();
    TypeInto(dialog->cmbActions(), QStringLiteral("Show"));
    // Show lists every object of this page and of the imported pages as "[prefix]id (Type)".
    // Imported objects carry the path of QOBFile ids they come through; the QOBFile objects
    // themselves are not listed.
    QCOMPARE(Items(dialog->cmbObjDest()),
             QStringList({"[main]Apic (Picture)", "[main]box (Rect)", "[main]lab (Label)", "[main]pic1 (Picture)",
                          "[main]txt (Text)", "[p1]ipic (Picture) (inc)", "[p2]btn (Button) (inc/deep)"}));
    // SetImage narrows both the source list and the destination list to pictures, and shows the
    // source list.
    TypeInto(dialog->cmbActions(), QStringLiteral("SetImage"));
    const QStringList pictures{"[main]Apic (Picture)", "[main]pic1 (Picture)", "[p1]ipic (Picture) (inc)"};
    QCOMPARE(Items(dialog->cmbObjDest()), pictures);
    QCOMPARE(Items(dialog->cmbObjSource()), pictures);
    QVERIFY(dialog->cmbObjSource()->isVisible());
    TypeInto(dialog->cmbActions(), QStringLiteral("JavaCall"));
    QVERIFY(!dialog->cmbObjDest()->isVisible());
    QVERIFY(dialog->txtJavaCall()->isVisible());
    // An empty action hides the destination list too.
    TypeInto(dialog->cmbActions(), QString());
    QVERIFY(!dialog->cmbObjDest()->isVisible());
}

void TestDialogEvents::onlyThisPage()
{
    Fixture f;
    auto dialog = f.Open();
    TypeInto(dialog->cmbActions(), QStringLiteral("Hide"));
    // Ticking "only this page" drops every imported object from the lists, whatever the action.
    Click(dialog->chkOnlyThisPage());
    QVERIFY(dialog->chkOnlyThisPage()->Pressed());
    QCOMPARE(Items(dialog->cmbObjDest()),
             QStringList({"[main]Apic (Picture)", "[main]box (Rect)", "[main]lab (Label)", "[main]pic1 (Picture)",
                          "[main]txt (Text)"}));
    TypeInto(dialog->cmbActions(), QStringLiteral("SetImage"));
    QCOMPARE(Items(dialog->cmbObjSource()), QStringList({"[main]Apic (Picture)", "[main]pic1 (Picture)"}));
    QCOMPARE(Items(dialog->cmbObjDest()), QStringList({"[main]Apic (Picture)", "[main]pic1 (Picture)"}));
}

void TestDialogEvents::removeLoadsEntryBack()
{
    Fixture f;
    // "[P1]IPIC" is in upper case yet still loads as "[p1]ipic (Picture) (inc)", so the id
    // matching ignores case.
    f.events = Entry({"onClick", "SetImage", "[P1]IPIC", "[main]pic1"}) + Entry({"onMouseOver", "Move", "[main]box", "7", "-8"}) +
               Entry({"onMouseOut", "Show", "[main]lab"});
    auto dialog = f.Open();
    ClickEntry(dialog->lstEvents(), 0);
    QVERIFY(dialog->btnRemoveEvent()->isEnabled());
    QVERIFY(dialog->btnMoveUp()->isEnabled());
    Click(dialog->btnRemoveEvent());
    QCOMPARE(dialog->cmbEvents()->Text(), QStringLiteral("onClick"));
    QCOMPARE(dialog->cmbActions()->Text(), QStringLiteral("SetImage"));
    QCOMPARE(dialog->cmbObjSource()->Text(), QStringLiteral("[p1]ipic (Picture) (inc)"));
    QCOMPARE(dialog->cmbObjDest()->Text(), QStringLiteral("[main]pic1 (Picture)"));
    // After the removal no row is selected, so Remove and Move Down are disabled.
    QVERIFY(!dialog->btnRemoveEvent()->isEnabled());
    QVERIFY(!dialog->btnMoveDown()->isEnabled());
    // Adding it again puts it at the end.
    Click(dialog->btnAddEvent());
    // The re-added entry now stores the id in the form the combo gives, in lower case.
    QCOMPARE(Shown(dialog->lstEvents()), QStringList({"onMouseOver,Move,[main]box,7,-8", "onMouseOut,Show,[main]lab",
                                                      "onClick,SetImage,[p1]ipic,[main]pic1"}));
    ClickEntry(dialog->lstEvents(), 0);
    Click(dialog->btnRemoveEvent());
    // A Move entry loads back its destination, Left and Top, and the Move controls become visible.
    QCOMPARE(dialog->cmbObjDest()->Text(), QStringLiteral("[main]box (Rect)"));
    QCOMPARE(dialog->txtObjLeft()->Text(), QStringLiteral("7"));
    QCOMPARE(dialog->txtObjTop()->Text(), QStringLiteral("-8"));
    QVERIFY(dialog->txtObjLeft()->isVisible());
}

// An id that is not on the page leaves the destination unselected (index -1, empty text), so Add
// stays disabled. The entry is removed all the same.
void TestDialogEvents::removeUnknownIdSelectsNothing()
{
    Fixture f;
    f.events = Entry({"onClick", "Hide", "[main]gone"});
    auto dialog = f.Open();
    ClickEntry(dialog->lstEvents(), 0);
    Click(dialog->btnRemoveEvent());
    QCOMPARE(dialog->cmbObjDest()->ListIndex(), -1);
    QCOMPARE(dialog->cmbObjDest()->Text(), QString());
    QVERIFY(!dialog->btnAddEvent()->isEnabled());
    QCOMPARE(dialog->lstEvents()->count(), 0);
}

void TestDialogEvents::moveUpAndDown()
{
    Fixture f;
    f.events = Entry({"onClick", "Show", "a"}) + Entry({"onClick", "Show", "b"}) + Entry({"onClick", "Show", "c"});
    auto dialog = f.Open();
    ClickEntry(dialog->lstEvents(), 0);
    // Move Up on the first row changes nothing.
    Click(dialog->btnMoveUp());
    QCOMPARE(Shown(dialog->lstEvents()), QStringList({"onClick,Show,a", "onClick,Show,b", "onClick,Show,c"}));
    Click(dialog->btnMoveDown());
    QCOMPARE(Shown(dialog->lstEvents()), QStringList({"onClick,Show,b", "onClick,Show,a", "onClick,Show,c"}));
    // The selection follows the moved row.
    QCOMPARE(dialog->lstEvents()->currentRow(), 1);
    Click(dialog->btnMoveDown());
    // The second Move Down starts on the last row, so it changes nothing.
    Click(dialog->btnMoveDown());
    QCOMPARE(Shown(dialog->lstEvents()), QStringList({"onClick,Show,b", "onClick,Show,c", "onClick,Show,a"}));
    QCOMPARE(dialog->lstEvents()->currentRow(), 2);
    Click(dialog->btnMoveUp());
    Click(dialog->btnOk());
    QCOMPARE(f.events, Entry({"onClick", "Show", "b"}) + Entry({"onClick", "Show", "a"}) + Entry({"onClick", "Show", "c"}));
}

void TestDialogEvents::removeAllAsks()
{
    Fixture f;
    f.events = Entry({"onClick", "Show", "a"}) + Entry({"onClick", "Hide", "b"});
    auto dialog = f.Open();
    // Answers are queued in the recording interaction. With No the list is kept and with Yes it is
    // cleared.
    f.ui.answers = {qob::Interaction::Answer::No};
    Click(dialog->btnRemoveAll());
    QCOMPARE(f.ui.questions, QStringList(QStringLiteral("Do You Really Want To Remove All Events?")));
    QCOMPARE(dialog->lstEvents()->count(), 2);
    f.ui.answers = {qob::Interaction::Answer::Yes};
    Click(dialog->btnRemoveAll());
    QCOMPARE(dialog->lstEvents()->count(), 0);
    // An empty list asks nothing.
    Click(dialog->btnRemoveAll());
    // Removing from an empty list asks no further question, so the count stays at two.
    QCOMPARE(f.ui.questions.size(), 2);
    Click(dialog->btnOk());
    QCOMPARE(f.events, QString());
}

void TestDialogEvents::cancelStoresNothing()
{
    Fixture f;
    // A trailing "loose" with no terminator is part of the text that Cancel must leave as it was.
    f.events = Entry({"onClick", "Show", "a"}) + QStringLiteral("loose");
    const QString before = f.events;
    auto dialog = f.Open();
    f.ui.answers = {qob::Interaction::Answer::Yes};
    Click(dialog->btnRemoveAll());
    TypeInto(dialog->cmbEvents(), QStringLiteral("onClick"));
    TypeInto(dialog->cmbActions(), QStringLiteral("JavaCall"));
    QTest::keyClicks(dialog->txtJavaCall()->hWnd(), QStringLiteral("x()"));
    Click(dialog->btnAddEvent());
    // Cancel discards both the clearing and the new entry.
    Click(dialog->btnCancel());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.events, before);
}

void TestDialogEvents::editObjectEventsPicksField()
{
    Fixture f;
    // For a picture, EventsOf gives the address of its sEvents field; for a rectangle it gives
    // null.
    QVERIFY(qob::EventsOf(f.Object(1)) == &f.Object(1).Picture()->sEvents);
    QVERIFY(!qob::EventsOf(f.Object(0)));
    // A rectangle has no events: nothing opens.
    QVERIFY(!qob::EditObjectEvents(f.page, &f.Object(0), f.ui));
}

QTEST_MAIN(TestDialogEvents)
#include "tst_dialog_events.moc"
