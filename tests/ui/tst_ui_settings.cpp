// The options dialog: values shown, clamping on "Ok", the page language
// check, "Reset", the language list and message 0500, the browse and colour
// buttons, and Escape.
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "generate/PageLanguage.h"
#include "services/Settings.h"
#include "services/ui/frmSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace qob;

namespace {

// A made-up programs folder; DefaultSettings uses it, and resetRestoresDefaults later expects it
// back as sRecentOpen.
const QString kFolder = QStringLiteral("/programs/qob");

// Every setting the dialog shows is moved off its default here, so the reset test can see each one
// change back; bProperties and sRecentFiles are also set so that test can show values outside the
// dialog are kept.
Settings NonDefaults()
{
    Settings s = DefaultSettings(kFolder);
    s.bGridAlign = false;
    s.bGridShow = false;
    s.bOnFlySelection = false;
    s.bShowPropAfterDraw = false;
    s.lGridWidth = 17;
    s.lGridColor = 0x123456;
    s.bUseBackup = true;
    s.bCheckBeforeExport = true;
    s.bSmartGuides = false;
    s.bDblCustom = false;
    s.lAutosave = 7;
    s.iPageFormat = 1;
    s.sPageLanguage = QStringLiteral("zh-Hant-TW");
    s.sAltBrowser = QStringLiteral("/opt/browser/run");
    s.bUseAltBrowser = true;
    s.lDefForeColor = 0x010203;
    s.lDefBackColor = 0x040506;
    s.bProperties = true;
    s.sRecentFiles = {QStringLiteral("/a.qob")};
    return s;
}

// A language folder with the shipped English file and the capitals test file.
struct LanguageFolder {
    QTemporaryDir dir;
    LanguageFolder()
    {
        // QOB_SHARE_DIR is a build-time path to the shipped files; the copied English file is the
        // one that gives "English.lng" in the list.
        QFile::copy(QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang/English.lng"), dir.filePath(QStringLiteral("English.lng")));
        QFile::copy(qobtest::DataPath(QStringLiteral("ui/lang/English (capitals).lng")),
                    dir.filePath(QStringLiteral("English (capitals).lng")));
    }
};

void TypeInto(QLineEdit *box, const QString &text)
{
    // Selecting all and deleting first makes the typed text replace the box's contents instead of
    // being appended to them.
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

void TypeGridWidth(frmSettings &form, const QString &text)
{
    // The grid width control wraps a QLineEdit, reached through hWnd, which is where the keys must
    // go.
    TypeInto(form.txtGridWidth()->hWnd(), text);
}

// The controls that Tab visits, from the one with the focus on, once round.
QList<QWidget *> TabStops()
{
    QList<QWidget *> stops;
    // The loop stops when Tab brings the focus back to a widget already seen, or when nothing has
    // the focus, so each stop is listed once.
    for (QWidget *w = QApplication::focusWidget(); w && !stops.contains(w); w = QApplication::focusWidget()) {
        stops << w;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    return stops;
}

// The control that has the focus after `tabs` presses of Tab.
QWidget *TabTo(int tabs)
{
    // Each press goes to whatever has the focus at the time, so the focus moves on step by step
    // from where it started.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void showsTheValues();
    void gridWidthClampedOnOk_data();
    void gridWidthClampedOnOk();
    void autosaveClampedOnOk_data();
    void autosaveClampedOnOk();
    void pageLanguageCheckedOnOk_data();
    void pageLanguageCheckedOnOk();
    void okTakesEveryControl();
    void resetRestoresDefaults();
    void languageListAndRestartMessage();
    void unknownLanguageSelectsBuiltIn();
    void browseAndColourButtons();
    void escapeCloses_data();
    void escapeCloses();
    void keysAtEveryTabStop();
    void lookOfTheDialog();
};

void TestSettingsDialog::showsTheValues()
{
    Settings s = NonDefaults();
    frmSettings form(s, QString());
    QCOMPARE(form.windowTitle(), QStringLiteral("Options & Settings"));
    QVERIFY(!form.chkGridAlign()->Pressed());
    QVERIFY(!form.chkGridShow()->Pressed());
    QVERIFY(!form.chkOnFlySelection()->Pressed());
    QVERIFY(!form.chkShowPropAfterDraw()->Pressed());
    QCOMPARE(form.txtGridWidth()->Text(), QStringLiteral("17"));
    // The grid width control itself accepts 2 to 100; clamping on Ok is tested separately below.
    QCOMPARE(form.txtGridWidth()->Min(), qint16(2));
    QCOMPARE(form.txtGridWidth()->Max(), qint16(100));
    QCOMPARE(form.picGridColor()->BackColor(), 0x123456);
    QVERIFY(form.chkBackupFiles()->Pressed());
    QVERIFY(!form.chkCustomProp()->Pressed());
    QCOMPARE(form.txtAutosave()->Text(), QStringLiteral("7"));
    QCOMPARE(form.txtAutosave()->Min(), qint16(0));
    QCOMPARE(form.txtAutosave()->Max(), qint16(60));
    // The page format list has two entries, and iPageFormat 1 selects the second.
    QCOMPARE(form.cmbPageFormat()->ListCount(), 2);
    QCOMPARE(form.cmbPageFormat()->List(0), QStringLiteral("Classic (HTML 4)"));
    QCOMPARE(form.cmbPageFormat()->List(1), QStringLiteral("Modern (HTML5)"));
    QCOMPARE(form.cmbPageFormat()->Text(), QStringLiteral("Modern (HTML5)"));
    QCOMPARE(form.txtPageLanguage()->Text(), QStringLiteral("zh-Hant-TW"));
    // An empty box shows the language it stands for.
    QCOMPARE(form.txtPageLanguage()->hWnd()->placeholderText(), DefaultPageLanguage());
    QVERIFY(!DefaultPageLanguage().isEmpty());
    QCOMPARE(form.txtBrowser()->Text(), QStringLiteral("/opt/browser/run"));
    // The browser path box is locked, so it can only be filled through the browse button.
    QVERIFY(form.txtBrowser()->Locked());
    QVERIFY(form.chkAltBrowser()->Pressed());
    // With no language folder, only the built-in entry exists and it is selected.
    QCOMPARE(form.cmbLanguage()->Text(), QStringLiteral("English - Built In"));
    // No close box.
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestSettingsDialog::gridWidthClampedOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Values are clamped to 2..50 when Ok is pressed: 80 gives 50 and 1 gives 2.
    QTest::newRow("80 -> 50") << "80" << 50;
    QTest::newRow("1 -> 2") << "1" << 2;
    QTest::newRow("within") << "12" << 12;
    QTest::newRow("upper bound") << "50" << 50;
    QTest::newRow("lower bound") << "2" << 2;
    // Halves round to even: 6.5 gives 6 and 7.5 gives 8.
    QTest::newRow("half rounds to even") << "6.5" << 6;
    QTest::newRow("half rounds to even, up") << "7.5" << 8;
    // Text that is not a number, and an empty box, are stored as the lower bound 2.
    QTest::newRow("no number") << "abc" << 2;
    QTest::newRow("empty") << "" << 2;
}

void TestSettingsDialog::gridWidthClampedOnOk()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, QString());
    TypeGridWidth(form, typed);
    // The box keeps the text exactly as typed; clamping happens only in Ok.
    QCOMPARE(form.txtGridWidth()->hWnd()->text(), typed);
    form.Ok();
    QCOMPARE(s.lGridWidth, stored);
    // Ok accepts the dialog even when the width had to be clamped.
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestSettingsDialog::autosaveClampedOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("off") << "0" << 0;
    QTest::newRow("within") << "10" << 10;
    // Autosave is clamped to 0..60, with 0 meaning off; 90 gives 60.
    QTest::newRow("above 60") << "90" << 60;
    QTest::newRow("half rounds to even") << "2.5" << 2;
    // Text that is not a number turns autosave off, since the lower bound here is 0.
    QTest::newRow("no number: off") << "never" << 0;
}

void TestSettingsDialog::autosaveClampedOnOk()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, QString());
    QCOMPARE(form.txtAutosave()->Text(), QStringLiteral("2"));
    QLineEdit *box = form.txtAutosave()->hWnd();
    box->selectAll();
    box->del();
    QTest::keyClicks(box, typed);
    form.Ok();
    QCOMPARE(s.lAutosave, stored);
}

void TestSettingsDialog::pageLanguageCheckedOnOk_data()
{
    QTest::addColumn<QString>("typed");
    // A null string marks a refused tag; the empty string marks a tag stored as empty, meaning the
    // system language.
    QTest::addColumn<QString>("stored"); // null: refused
    QTest::newRow("empty: the locale") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("language") << "fr" << "fr";
    QTest::newRow("language and region") << "pt-BR" << "pt-BR";
    // Blanks around a tag are trimmed before it is checked and stored.
    QTest::newRow("script and region, blanks around") << " zh-Hant-TW " << "zh-Hant-TW";
    QTest::newRow("underscore") << "en_US" << QString();
    QTest::newRow("a name") << "English" << QString();
    QTest::newRow("one letter") << "e" << QString();
    QTest::newRow("digits first") << "12" << QString();
    QTest::newRow("markup") << "en\"><script>" << QString();
    QTest::newRow("blank inside") << "en US" << QString();
    // Each tag part has a length limit, and the nine-letter "abcdefghi" is over it.
    QTest::newRow("part too long") << "en-abcdefghi" << QString();
}

void TestSettingsDialog::pageLanguageCheckedOnOk()
{
    // A tag is taken as typed, less the blanks around it; anything else is
    // refused with a box that names it, the dialog stays open and no value
    // is taken, not even the others.
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Settings s = DefaultSettings(kFolder);
    s.sPageLanguage = QStringLiteral("it");
    frmSettings form(s, QString());
    QStringList errors;
    // The error hook collects the message in place of showing a box, so the test does not block on
    // a modal window.
    form.SetShowError([&](const QString &text) { errors << text; });
    // The form must be shown and active for the mouse click and the focus checks that follow.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A width of 9 is typed as well, to show that a refused tag stops every value from being
    // taken, not only the tag.
    TypeGridWidth(form, QStringLiteral("9"));
    TypeInto(form.txtPageLanguage()->hWnd(), typed);
    QTest::mouseClick(form.btnOk(), Qt::LeftButton);
    if (stored.isNull()) {
        // The message quotes the trimmed text and the system default language; its CR LF line end
        // is part of the text passed to the hook.
        QCOMPARE(errors, QStringList{QStringLiteral("'%1' is not a language tag.\r\nType a tag such as en, fr or "
                                                    "pt-BR, or leave the page language empty for the language of "
                                                    "your system (%2).")
                                         .arg(typed.trimmed(), DefaultPageLanguage())});
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(s.sPageLanguage, QStringLiteral("it"));
        // 5 is the default grid width, so the typed 9 was not stored.
        QCOMPARE(s.lGridWidth, 5);
        // The box has the focus, for the user to mend it; then "Ok" passes.
        QCOMPARE(QApplication::focusWidget(), form.txtPageLanguage()->hWnd());
        // Since the stored value becomes exactly "nl", the refused text must not stay in front of
        // the typed letters when the box takes the focus.
        QTest::keyClicks(form.txtPageLanguage()->hWnd(), QStringLiteral("nl"));
        // Return in the language box works like Ok, and with a valid tag the dialog closes and
        // takes every value.
        QTest::keyClick(form.txtPageLanguage()->hWnd(), Qt::Key_Return);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!form.isVisible());
        QCOMPARE(s.sPageLanguage, QStringLiteral("nl"));
        QCOMPARE(s.lGridWidth, 9);
        return;
    }
    QVERIFY(errors.isEmpty());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(s.sPageLanguage, stored);
    QCOMPARE(s.lGridWidth, 9);
}

void TestSettingsDialog::okTakesEveryControl()
{
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, QString());
    // Each click turns its check box over from the default, so after Ok every matching flag is the
    // opposite of its default.
    for (ctlButtonImage3 *check : {form.chkGridAlign(), form.chkGridShow(), form.chkOnFlySelection(),
                                   form.chkShowPropAfterDraw(), form.chkBackupFiles(), form.chkCustomProp(),
                                   form.chkAltBrowser(), form.chkCheckBeforeExport(), form.chkSmartGuides()})
        QTest::mouseClick(check, Qt::LeftButton);
    // The colour button's back colour is set directly, without opening a colour dialog.
    form.picGridColor()->SetBackColor(0xABCDEF);
    TypeGridWidth(form, QStringLiteral("9"));
    // The page format is chosen from its list as the user does: arrow down, Enter.
    form.cmbPageFormat()->hWnd()->setFocus();
    // Only the end result is checked: after the two Down presses and Enter, the second entry,
    // "Modern (HTML5)", is selected.
    QTest::keyClick(form.cmbPageFormat()->hWnd(), Qt::Key_Down);
    QTest::keyClick(form.cmbPageFormat()->hWnd(), Qt::Key_Down);
    QTest::keyClick(form.cmbPageFormat()->hWnd(), Qt::Key_Return);
    QCOMPARE(form.cmbPageFormat()->Text(), QStringLiteral("Modern (HTML5)"));
    TypeInto(form.txtPageLanguage()->hWnd(), QStringLiteral("sv"));
    // Nothing changes before "Ok".
    QVERIFY(s.bGridAlign);
    // Until Ok is pressed the settings keep their defaults, even though the controls already show
    // the new values.
    QCOMPARE(s.iPageFormat, 0);
    QCOMPARE(s.sPageLanguage, QString());
    QTest::mouseClick(form.btnOk(), Qt::LeftButton);
    QVERIFY(!s.bGridAlign);
    QVERIFY(!s.bGridShow);
    QVERIFY(!s.bOnFlySelection);
    QVERIFY(!s.bShowPropAfterDraw);
    QVERIFY(s.bUseBackup);
    QVERIFY(s.bCheckBeforeExport);
    QVERIFY(!s.bSmartGuides);
    QVERIFY(!s.bDblCustom);
    QVERIFY(s.bUseAltBrowser);
    QCOMPARE(s.lGridColor, 0xABCDEF);
    QCOMPARE(s.lGridWidth, 9);
    QCOMPARE(s.iPageFormat, 1);
    QCOMPARE(s.sPageLanguage, QStringLiteral("sv"));
}

void TestSettingsDialog::resetRestoresDefaults()
{
    Settings s = NonDefaults();
    frmSettings form(s, QString());
    // Reset works without Ok and without showing the form.
    QTest::mouseClick(form.btnReset(), Qt::LeftButton);

    const Settings d = DefaultSettings(kFolder);
    // The controls show the defaults...
    QCOMPARE(form.chkGridAlign()->Pressed(), d.bGridAlign);
    QCOMPARE(form.chkGridShow()->Pressed(), d.bGridShow);
    QCOMPARE(form.chkOnFlySelection()->Pressed(), d.bOnFlySelection);
    QCOMPARE(form.chkShowPropAfterDraw()->Pressed(), d.bShowPropAfterDraw);
    QCOMPARE(form.txtGridWidth()->Text(), QStringLiteral("5"));
    // 0xCCCCCC is the default grid colour shown by the colour button after Reset.
    QCOMPARE(form.picGridColor()->BackColor(), 0xCCCCCC);
    QCOMPARE(form.chkBackupFiles()->Pressed(), d.bUseBackup);
    QCOMPARE(form.chkCheckBeforeExport()->Pressed(), d.bCheckBeforeExport);
    QCOMPARE(form.chkSmartGuides()->Pressed(), d.bSmartGuides);
    QCOMPARE(form.chkCustomProp()->Pressed(), d.bDblCustom);
    QCOMPARE(form.txtAutosave()->Text(), QStringLiteral("2"));
    QCOMPARE(form.cmbPageFormat()->Text(), QStringLiteral("Classic (HTML 4)"));
    QCOMPARE(form.txtPageLanguage()->Text(), QString());
    QCOMPARE(form.txtBrowser()->Text(), QString());
    QCOMPARE(form.chkAltBrowser()->Pressed(), d.bUseAltBrowser);
    QCOMPARE(form.cmbLanguage()->ListIndex(), 0);
    // ...and the in-memory values are already the defaults, fore and back colours too.
    QCOMPARE(s.lDefForeColor, 0xFF8080);
    QCOMPARE(s.lDefBackColor, 0);
    QCOMPARE(s.lGridWidth, 5);

    QStringList told;
    form.SetInform([&](const QString &text) { told << text; });
    form.Ok();
    // The language stays at the built-in default, so Ok has no restart message to give.
    QVERIFY(told.isEmpty());
    QCOMPARE(s.bGridAlign, d.bGridAlign);
    QCOMPARE(s.bGridShow, d.bGridShow);
    QCOMPARE(s.bOnFlySelection, d.bOnFlySelection);
    QCOMPARE(s.bShowPropAfterDraw, d.bShowPropAfterDraw);
    QCOMPARE(s.lGridWidth, d.lGridWidth);
    QCOMPARE(s.lGridColor, d.lGridColor);
    QCOMPARE(s.bUseBackup, d.bUseBackup);
    QCOMPARE(s.bCheckBeforeExport, d.bCheckBeforeExport);
    QCOMPARE(s.bSmartGuides, d.bSmartGuides);
    QCOMPARE(s.bDblCustom, d.bDblCustom);
    QCOMPARE(s.lAutosave, d.lAutosave);
    QCOMPARE(s.iPageFormat, 0);
    QCOMPARE(s.sPageLanguage, QString());
    QCOMPARE(s.sAltBrowser, d.sAltBrowser);
    QCOMPARE(s.bUseAltBrowser, d.bUseAltBrowser);
    QCOMPARE(s.sLanguage, d.sLanguage);
    QCOMPARE(s.lDefForeColor, d.lDefForeColor);
    QCOMPARE(s.lDefBackColor, d.lDefBackColor);
    // Values the dialog does not show stay.
    QVERIFY(s.bProperties);
    QCOMPARE(s.sRecentFiles, QStringList{QStringLiteral("/a.qob")});
    // sRecentOpen is the folder given to DefaultSettings, so Reset keeps the value it had.
    QCOMPARE(s.sRecentOpen, kFolder);
}

void TestSettingsDialog::languageListAndRestartMessage()
{
    LanguageFolder folder;
    QVERIFY(folder.dir.isValid());
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, folder.dir.path());
    const ctlFlatCombo *combo = form.cmbLanguage();
    // Entry 0 is always the built-in English; after it come the two .lng files in the folder, in
    // an order the test does not rely on, hence the sort below.
    QCOMPARE(combo->ListCount(), 3);
    QCOMPARE(combo->List(0), QStringLiteral("English - Built In"));
    QStringList listed{combo->List(1), combo->List(2)};
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("English (capitals).lng"), QStringLiteral("English.lng")}));
    QCOMPARE(combo->ListIndex(), 0);

    QStringList told;
    form.SetInform([&](const QString &text) { told << text; });
    // The capitals file may be at entry 1 or 2, so its index is found by name.
    const int capitals = combo->List(1).contains(QStringLiteral("capitals")) ? 1 : 2;
    form.cmbLanguage()->SetListIndex(capitals);
    form.Ok();
    // Choosing a language different from the stored one stores its file name and sends the restart
    // message through the inform hook.
    QCOMPARE(told, QStringList{QStringLiteral("You must restart program to apply language settings")});
    QCOMPARE(s.sLanguage, QStringLiteral("English (capitals).lng"));
    // Nothing on screen changes before the next start.
    QCOMPARE(form.windowTitle(), QStringLiteral("Options & Settings"));

    // Opened again on the stored language: it is selected, and "Ok" says nothing.
    frmSettings again(s, folder.dir.path());
    again.SetInform([&](const QString &text) { told << text; });
    // The stored file name selects its own entry when the dialog opens again.
    QCOMPARE(again.cmbLanguage()->Text(), QStringLiteral("English (capitals).lng"));
    again.Ok();
    // The language did not change this time, so the count stays at 1.
    QCOMPARE(told.size(), 1);
}

void TestSettingsDialog::unknownLanguageSelectsBuiltIn()
{
    LanguageFolder folder;
    Settings s = DefaultSettings(kFolder);
    s.sLanguage = QStringLiteral("Klingon.lng");
    frmSettings form(s, folder.dir.path());
    // A stored language that matches no entry falls back to entry 0, the built-in English.
    QCOMPARE(form.cmbLanguage()->ListIndex(), 0);
    QStringList told;
    form.SetInform([&](const QString &text) { told << text; });
    form.Ok();
    // The built-in English differs from the stored name: it becomes the language.
    QCOMPARE(told.size(), 1);
    // The built-in entry is stored by its label, "English - Built In".
    QCOMPARE(s.sLanguage, QStringLiteral("English - Built In"));
}

void TestSettingsDialog::browseAndColourButtons()
{
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, QString());
    QString answer;
    int browsed = 0;
    // The browse hook stands in for the file dialog and returns whatever answer holds at the time
    // of the click.
    form.SetBrowse([&](QWidget *) {
        ++browsed;
        return answer;
    });
    QTest::mouseClick(form.btnBrowser(), Qt::LeftButton);
    QCOMPARE(browsed, 1);
    // An empty answer, as from a cancelled browse, leaves the path box and the alternative-browser
    // check as they were.
    QCOMPARE(form.txtBrowser()->Text(), QString());
    QVERIFY(!form.chkAltBrowser()->Pressed());

    answer = QStringLiteral("/usr/bin/my browser");
    QTest::mouseClick(form.btnBrowser(), Qt::LeftButton);
    QCOMPARE(form.txtBrowser()->Text(), answer);
    // A non-empty path fills the box and turns the alternative-browser check on as well.
    QVERIFY(form.chkAltBrowser()->Pressed());

    // The colour hook stands in for the colour dialog; clicking the colour button calls it with
    // that button.
    form.SetPickColour([](ctlButtonImage *button) { button->SetBackColor(0x00FF00); });
    QTest::mouseClick(form.picGridColor(), Qt::LeftButton);
    form.Ok();
    QCOMPARE(s.sAltBrowser, answer);
    QVERIFY(s.bUseAltBrowser);
    QCOMPARE(s.lGridColor, 0x00FF00);

    const QList<FileFilter> filter = BrowserFileFilter();
    QCOMPARE(filter.size(), 2);
    // Each filter has a description and a pattern, and the first filter is for .exe files.
    QCOMPARE(filter.at(0).description, QStringLiteral("Applications (*.exe)"));
    QCOMPARE(filter.at(0).pattern, QStringLiteral("*.exe"));
    QCOMPARE(filter.at(1).description, QStringLiteral("All Files (*.*)"));
}

void TestSettingsDialog::escapeCloses_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape in the grid width") << true;
    QTest::newRow("closing the window") << false;
}

void TestSettingsDialog::escapeCloses()
{
    // Escape, pressed where the user has just typed, ends the modal dialog as
    // closing its window does: rejected, and the values shown are not taken.
    QFETCH(bool, escape);
    Settings s = DefaultSettings(kFolder);
    frmSettings form(s, QString());
    bool stillOpen = false;
    // The form as context object means the timer runs inside form.exec's event loop, while the
    // dialog is modal.
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.chkGridAlign(), Qt::LeftButton);
        TypeGridWidth(form, QStringLiteral("9"));
        QLineEdit *box = form.txtGridWidth()->hWnd();
        box->setFocus();
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            form.close();
        stillOpen = form.isVisible();
        // If neither Escape nor close ended the dialog, done(Accepted) ends it here, so exec
        // returns and the Rejected check fails instead of waiting.
        if (stillOpen)
            form.done(QDialog::Accepted);
    });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(!stillOpen);
    // bGridAlign stays at its default and lGridWidth at 5: the click and the typing were not
    // taken.
    QVERIFY(s.bGridAlign);
    QCOMPARE(s.lGridWidth, 5);
}

void TestSettingsDialog::keysAtEveryTabStop()
{
    // Wherever the focus is, Escape closes without taking the values and
    // Return takes them; on a button Return and Space press that button,
    // in a check box Space turns it over.
    int stopCount = 0;
    {
        Settings s = DefaultSettings(kFolder);
        frmSettings form(s, QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        stopCount = int(TabStops().size());
    }
    // At least ten stops are expected, so a form whose focus chain had collapsed could not pass
    // with a few stops.
    QVERIFY(stopCount >= 10);
    for (int stop = 0; stop < stopCount; ++stop) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
            Settings s = DefaultSettings(kFolder);
            frmSettings form(s, QString());
            QStringList acted;
            form.SetPickColour([&acted](ctlButtonImage *) { acted << QStringLiteral("colour"); });
            form.SetBrowse([&acted](QWidget *) {
                acted << QStringLiteral("browse");
                return QString();
            });
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QWidget *at = TabTo(stop);
            QVERIFY(at);
            // A stop without an object name, such as the line edit inside a wrapper control, is
            // named after its parent, which carries the control's name.
            const QString name = at->objectName().isEmpty() ? at->parentWidget()->objectName() : at->objectName();
            const auto *check = qobject_cast<ctlButtonImage3 *>(at);
            const bool wasPressed = check && check->Pressed();
            // Either button class counts as a button here, so Return presses that button instead
            // of ending the dialog.
            const bool button = qobject_cast<ctlButton *>(at) || qobject_cast<ctlButtonImage *>(at);
            // Typing 9 moves the focus to the grid width box, so the focus is put back on the stop
            // before the key is sent.
            TypeGridWidth(form, QStringLiteral("9"));
            at->setFocus();
            QTest::keyClick(at, key);
            const QByteArray where = (name + QStringLiteral(" key ") + QKeySequence(key).toString()).toUtf8();
            if (key == Qt::Key_Escape) {
                QVERIFY2(!form.isVisible(), where);
                QVERIFY2(form.result() == QDialog::Rejected, where);
                QVERIFY2(s.lGridWidth == 5, where);
                continue;
            }
            // Return outside a plain button, in a check box, or on Ok accepts the dialog, and in a
            // check box it leaves the box as it was.
            if (key == Qt::Key_Return && (!button || check || name == QStringLiteral("btnOk"))) {
                QVERIFY2(!form.isVisible(), where);
                QVERIFY2(form.result() == QDialog::Accepted, where);
                QVERIFY2(s.lGridWidth == 9, where);
                QVERIFY2(!check || check->Pressed() == wasPressed, where);
                continue;
            }
            // This is Space on Ok, which also accepts the dialog.
            if (name == QStringLiteral("btnOk")) {
                QVERIFY2(!form.isVisible() && form.result() == QDialog::Accepted, where);
                continue;
            }
            // Space anywhere but on Ok, Return on another button: the dialog stays.
            QVERIFY2(form.isVisible(), where);
            // Space in a check box turns it over; on each of the other buttons its own action
            // runs, and Reset puts the typed 9 back to 5.
            if (check)
                QVERIFY2(check->Pressed() != wasPressed, where);
            else if (name == QStringLiteral("picGridColor"))
                QVERIFY2(acted == QStringList{"colour"}, where);
            else if (name == QStringLiteral("btnBrowser"))
                QVERIFY2(acted == QStringList{"browse"}, where);
            else if (name == QStringLiteral("btnReset"))
                QVERIFY2(form.txtGridWidth()->Text() == QStringLiteral("5"), where);
            else
                QVERIFY2(acted.isEmpty(), where);
        }
    }
}

void TestSettingsDialog::lookOfTheDialog()
{
    // The dialog as a picture, for a look by eye (saved in the temporary
    // folder); its controls lie inside it without overlapping, and the
    // labels are not cut.
    Settings s = NonDefaults();
    frmSettings form(s, QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    const QString out = QDir::tempPath() + QStringLiteral("/frmSettings.png");
    QVERIFY(shot.save(out));
    qInfo("dialog picture: %s (%dx%d)", qPrintable(out), shot.width(), shot.height());
    QList<QWidget *> controls;
    // Only direct visible children of the form are checked; the parts inside each wrapper control
    // may overlap one another.
    for (QWidget *w : form.findChildren<QWidget *>()) {
        if (w->parentWidget() == &form && w->isVisible())
            controls << w;
    }
    QVERIFY(controls.contains(form.cmbPageFormat()));
    QVERIFY(controls.contains(form.txtPageLanguage()));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Each control must lie fully inside the form and must not intersect any later control in
        // the list, so each pair is checked once.
        QVERIFY2(form.rect().contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QLatin1Char('/') + controls[j]->objectName()));
    }
    for (const char *name : {"lblPageFormat", "lblPageLanguage"}) {
        auto *label = form.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        // A label narrower than its size hint would cut its text.
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
    }
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_ui_settings.moc"
