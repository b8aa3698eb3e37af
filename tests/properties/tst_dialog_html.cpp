// The HTML block editor: the fragment buttons, the Tab interception, Ok and
// Cancel.
#include "Activation.h"
#include "WidgetTyping.h"
#include "controls/ctlButton.h"
#include "properties/frmHTMLEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

using qob::frmHTMLEditor;

namespace {

// Presses and releases the left button at (5, 5) in the widget's own coordinates, with no
// modifiers, so every click in these tests lands near the top left corner rather than the centre.
void ClickButton(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// Puts the anchor at start and the position at end, so start == end leaves a bare caret and start
// < end selects the characters between. textCursor() returns a copy, so the changed cursor has to
// be set back on the box.
void SetSelection(QPlainTextEdit *box, int start, int end)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// Key clicks below need the keyboard focus, which only the active window holds; if the dialog
// cannot be activated, a failure is recorded and the helper returns.
void ShowActive(QWidget &dialog)
{
    dialog.show();
    QVERIFY(qobtest::MakeActive(&dialog));
}

} // namespace

// For each slot ending in _data, QtTest fills a table and then runs the slot of the same name
// without the suffix once per row.
class TestDialogHTML : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void fragments_data();
    void fragments();
    void fragmentReplacesSelection();
    void tabOnOkButtonInsertsTab();
    void shiftAndCtrlTabDoNothing();
    void repeatedTabMovesFocus();
    void tabFilterGoneAfterClose();
    void okAndCancel();
    void lineBreaksKept_data();
    void lineBreaksKept();
    void keepsWindows1252_data();
    void keepsWindows1252();
};

// Opens the dialog on two lines joined by CR LF, checks only the window title, and writes a
// picture of it to the temporary directory for a person to look at.
void TestDialogHTML::screenshot()
{
    frmHTMLEditor dialog(QStringLiteral("<b>bold</b>\r\n<i>x</i>"));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("HTML Editor"));
    const QImage image = dialog.grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_html.png"));
    QVERIFY(image.save(out));
    qInfo() << "HTML editor picture:" << out;
}

// The fragment is stored as an int and cast back to frmHTMLEditor::Fragment in the test. Each
// expected text ends its lines with CR LF because that is how Result gives them back.
void TestDialogHTML::fragments_data()
{
    QTest::addColumn<int>("fragment");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("table") << int(frmHTMLEditor::Table) << "<Table>"
                           << "btnTable"
                           << QStringLiteral("<table width='100%' border='0' cellspacing='0' cellpadding='0' "
                                             "bgcolor='white'>\r\n<tr>\r\n<td width='50%'>&nbsp;</td>\r\n"
                                             "<td width='50%'>&nbsp;</td>\r\n</tr>\r\n</table>\r\n");
    QTest::newRow("script") << int(frmHTMLEditor::Script) << "<Script>"
                            << "btnJS"
                            << QStringLiteral("<SCRIPT LANGUAGE=javascript>\r\n<!--\r\n\r\n// write code here\r\n"
                                              "\r\n//-->\r\n</SCRIPT>\r\n");
    QTest::newRow("style") << int(frmHTMLEditor::Style) << "<Style>"
                           << "btnStyle" << QStringLiteral("<style type='text/css'>\r\n\r\n</style>\r\n");
    QTest::newRow("applet")
        << int(frmHTMLEditor::Applet) << "<Applet>"
        << "btnApplet"
        << QStringLiteral("<DIV ID='yourID' style='position:absolute; top:60px; left:60px; width:240px; "
                          "height:200px;'>\r\n<APPLET CODE='yourClass.class' CODEBASE='./' width=240 height=200>\r\n"
                          "<PARAM NAME=credits VALUE=''>\r\n<B>Sorry, no java browser</B>\r\n</APPLET>\r\n</DIV>\r\n");
    QTest::newRow("form") << int(frmHTMLEditor::Form) << "<Form>"
                          << "btnForm"
                          << QStringLiteral("<form name='myForm' action='myPage.asp' method='post'>\r\n\r\n</form>\r\n");
    QTest::newRow("sound") << int(frmHTMLEditor::Sound) << "Sound"
                           << "btnSound"
                           << QStringLiteral("<EMBED HIDDEN='true' AUTOSTART='true' WIDTH='10' HEIGHT='10' "
                                             "SRC='songName.WAV' LOOP='true' REPEAT='true' VOLUME='100'></EMBED>\r\n");
    QTest::newRow("script link") << int(frmHTMLEditor::ScriptLink) << "Script Link"
                                 << "btnScriptLink"
                                 << QStringLiteral("<SCRIPT LANGUAGE=javascript src=\"yourlink.js\"></SCRIPT>\r\n");
    QTest::newRow("style link") << int(frmHTMLEditor::StyleLink) << "Style Link"
                                << "btnStyleLink"
                                << QStringLiteral("<link REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"yourcss.css\">\r\n");
    // The Flash object: six lines, the player addresses inside.
    QTest::newRow("flash") << int(frmHTMLEditor::Flash) << "Flash"
                           << "btnFlash" << QString();
}

// Checks that each fragment button has its caption and object name, then inserts its fragment
// twice between "a" and "b" and compares one copy with the expected text.
void TestDialogHTML::fragments()
{
    QFETCH(int, fragment);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, text);
    frmHTMLEditor dialog(QStringLiteral("ab"));
    dialog.show();
    qob::ctlButton *button = dialog.FragmentButton(frmHTMLEditor::Fragment(fragment));
    QCOMPARE(button->Caption(), caption);
    QCOMPARE(button->objectName(), name);
    // A bare caret between "a" and "b", so nothing is replaced and the text on either side has to
    // survive.
    SetSelection(dialog.txtText(), 1, 1);
    ClickButton(button);
    // The caret stands after the fragment: a second click follows the first.
    ClickButton(button);
    // Ok is clicked before Result is read. Result then carries the inserted lines with CR LF.
    ClickButton(dialog.btnOk());
    const QString result = dialog.Result();
    QVERIFY(result.startsWith(QLatin1Char('a')));
    QVERIFY(result.endsWith(QLatin1Char('b')));
    // Cuts off the "a" and "b". For the style fragment (37 characters) the result has 76
    // characters: mid(1, 74) keeps both copies, and left(37) keeps the first, which must repeat
    // exactly.
    const QString twice = result.mid(1, result.size() - 2);
    const QString inserted = twice.left(twice.size() / 2);
    QCOMPARE(twice, inserted + inserted);
    // An empty expected text marks the Flash row, which is checked line by line below.
    if (!text.isEmpty()) {
        QCOMPARE(inserted, text);
    } else {
        // Six lines that each end in CR LF split into seven parts, and the last part is empty.
        const QStringList lines = inserted.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), QString());
        // For the first and fifth lines only the start and the end are compared; the middle of
        // those two lines is left unchecked.
        QVERIFY(lines[0].startsWith(
            QStringLiteral("<OBJECT classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000' codebase='http")));
        QVERIFY(lines[0].endsWith(
            QStringLiteral("#version=4,0,0,0' id='yourID' width='yourWidth' height='yourHeight'>")));
        QCOMPARE(lines[1], QStringLiteral("<PARAM NAME=movie VALUE='yourFlash.swf'>"));
        QCOMPARE(lines[2], QStringLiteral("<PARAM NAME=quality VALUE=high>"));
        QCOMPARE(lines[3], QStringLiteral("<PARAM NAME=scale VALUE=exactfit>"));
        QVERIFY(lines[4].startsWith(QStringLiteral("<EMBED src='yourFlash.swf' name='yourFlashName' pluginspage='")));
        QVERIFY(lines[4].endsWith(QStringLiteral("' type='application/x-shockwave-flash' swLiveConnect=true "
                                                 "scale=exactfit width='yourWidth' height='yourHeight' "
                                                 "quality=high></EMBED>")));
        QCOMPARE(lines[5], QStringLiteral("</OBJECT>"));
    }
}

// Selects characters 3 to 12 of "<p>old style</p>", which is "old style", and checks that the
// style fragment takes its place.
void TestDialogHTML::fragmentReplacesSelection()
{
    frmHTMLEditor dialog(QStringLiteral("<p>old style</p>"));
    dialog.show();
    SetSelection(dialog.txtText(), 3, 12);
    ClickButton(dialog.FragmentButton(frmHTMLEditor::Style));
    // Inside the text box the lines break on plain LF, because toPlainText gives paragraph breaks
    // that way; the CR LF only comes back in Result after Ok.
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("<p><style type='text/css'>\n\n</style>\n</p>"));
    ClickButton(dialog.btnOk());
    QCOMPARE(dialog.Result(), QStringLiteral("<p><style type='text/css'>\r\n\r\n</style>\r\n</p>"));
}

// With "b" selected and the focus on Ok, Tab must replace the selection with a tab and leave the
// focus on Ok. A second Tab in the box adds one more tab after the first.
void TestDialogHTML::tabOnOkButtonInsertsTab()
{
    frmHTMLEditor dialog(QStringLiteral("ab"));
    ShowActive(dialog);
    SetSelection(dialog.txtText(), 1, 2);
    dialog.btnOk()->setFocus();
    // QTRY_VERIFY keeps retrying for up to five seconds, since the window system may deliver the
    // focus change late.
    QTRY_VERIFY(dialog.btnOk()->hasFocus());
    QTest::keyClick(dialog.btnOk(), Qt::Key_Tab);
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("a\t"));
    QVERIFY(dialog.btnOk()->hasFocus());
    // In the text box too: one tab, no focus change.
    dialog.txtText()->setFocus();
    QTest::keyClick(dialog.txtText(), Qt::Key_Tab);
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("a\t\t"));
    QVERIFY(dialog.txtText()->hasFocus());
}

// Shift+Tab, Backtab and Ctrl+Tab must all leave the text and the selected "b" alone, and keep the
// focus in the box.
void TestDialogHTML::shiftAndCtrlTabDoNothing()
{
    frmHTMLEditor dialog(QStringLiteral("abc"));
    ShowActive(dialog);
    dialog.txtText()->setFocus();
    SetSelection(dialog.txtText(), 1, 2);
    QTest::keyClick(dialog.txtText(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(dialog.txtText(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(dialog.txtText(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("abc"));
    QVERIFY(dialog.txtText()->hasFocus());
}

// Sends a first Tab press and then an auto-repeated press, to show that only the first is typed
// into the box.
void TestDialogHTML::repeatedTabMovesFocus()
{
    frmHTMLEditor dialog(QStringLiteral("abc"));
    ShowActive(dialog);
    dialog.txtText()->setFocus();
    QTRY_VERIFY(dialog.txtText()->hasFocus());
    // Built by hand so that the last argument, the autorepeat flag, can be set; here it is false,
    // so this press counts as a fresh one.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false);
    QApplication::sendEvent(dialog.txtText(), &first);
    // The caret sat at the start, so the tab goes in before "abc".
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("\tabc"));
    // The repeats of a held Tab are not intercepted: the text box, which
    // keeps Tab for itself otherwise, would type them; here the focus moves
    // because the text box lets Tab change the focus.
    dialog.txtText()->setTabChangesFocus(true);
    // The same key with autorepeat true, as a held key sends it.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), true);
    QApplication::sendEvent(dialog.txtText(), &repeat);
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("\tabc"));
    QVERIFY(!dialog.txtText()->hasFocus());
    // A key release is never intercepted either.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false);
    QApplication::sendEvent(dialog.txtText(), &release);
    QCOMPARE(dialog.txtText()->toPlainText(), QStringLiteral("\tabc"));
}

// An unrelated text box in another window must still type Tab after an HTML editor has been shown,
// cancelled and destroyed in the inner scope. This shows that no Tab interception stays behind.
void TestDialogHTML::tabFilterGoneAfterClose()
{
    QWidget other;
    auto *box = new QPlainTextEdit(&other);
    // Makes the box keep Tab for itself, so a working Tab puts a tab character into it.
    box->setTabChangesFocus(false);
    {
        frmHTMLEditor dialog(QStringLiteral("x"));
        ShowActive(dialog);
        dialog.btnCancel()->setFocus();
        ClickButton(dialog.btnCancel());
        QVERIFY(!dialog.isVisible());
    }
    other.show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->toPlainText(), QStringLiteral("\t"));
}

// Cancel must give back the text it was opened with, and Ok the edited text, whatever was typed.
// EditHTMLText is also checked with Escape.
void TestDialogHTML::okAndCancel()
{
    const QString original = QStringLiteral("<p>keep</p>");
    {
        frmHTMLEditor dialog(original);
        ShowActive(dialog);
        dialog.txtText()->setFocus();
        dialog.txtText()->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.txtText(), QStringLiteral("typed"));
        ClickButton(dialog.btnCancel());
        // result() is the QDialog exit code, while Result() is the editor's text.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Result(), original);
    }
    {
        frmHTMLEditor dialog(original);
        ShowActive(dialog);
        dialog.txtText()->setFocus();
        dialog.txtText()->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.txtText(), QStringLiteral("typed"));
        ClickButton(dialog.btnOk());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Result(), original + QStringLiteral("typed"));
    }
    // Escape closes as "Cancel" does; EditHTMLText gives the text back unchanged.
    bool accepted = true;
    // The timer fires from the event loop that runs while the modal dialog is open. There it types
    // "zz" and presses Escape, and the text returned afterwards must still equal original.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmHTMLEditor *>(QApplication::activeModalWidget());
        // If this fails, it leaves only the lambda; the dialog is then not closed by this code.
        QVERIFY(dialog);
        QTest::keyClicks(dialog->txtText(), QStringLiteral("zz"));
        QTest::keyClick(dialog->txtText(), Qt::Key_Escape);
    });
    QCOMPARE(qob::EditHTMLText(original, nullptr, &accepted), original);
    QVERIFY(!accepted);
}

// One row each for CR LF, bare LF, and a mix of CR, LF and CR LF.
void TestDialogHTML::lineBreaksKept_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QStringLiteral("<p>\r\n</p>\r\n");
    QTest::newRow("LF") << QStringLiteral("<p>\n</p>");
    QTest::newRow("mixed") << QStringLiteral("a\rb\nc\r\nd");
}

// "Ok" on a text nobody touched gives it back byte for byte, whatever its
// line breaks; an edited text ends its lines with CR LF.
void TestDialogHTML::lineBreaksKept()
{
    QFETCH(QString, text);
    {
        // An untouched text passes through Ok unchanged.
        frmHTMLEditor dialog(text);
        dialog.show();
        ClickButton(dialog.btnOk());
        QCOMPARE(dialog.Result(), text);
    }
    // A text with one typed character, whose line breaks all come back as CR LF.
    frmHTMLEditor dialog(text);
    ShowActive(dialog);
    dialog.txtText()->setFocus();
    dialog.txtText()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.txtText(), QStringLiteral("x"));
    ClickButton(dialog.btnOk());
    // Builds the expected text in order: CR LF becomes LF first, so it does not turn into two
    // breaks; then a lone CR becomes LF; then each LF becomes CR LF. "a\rb\nc\r\nd" goes to
    // "a\r\nb\r\nc\r\nd", and "x" is added.
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    expected.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QCOMPARE(dialog.Result(), expected + QLatin1Char('x'));
}

// Every character in the first row has a Windows-1252 code and is shown unchanged. The second row
// has four characters without one, including one outside the BMP that takes two UTF-16 units, and
// each becomes a single '?'.
void TestDialogHTML::keepsWindows1252_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Windows-1252") << QStringLiteral("é€…Œ\u201c") << QStringLiteral("é€…Œ\u201c");
    QTest::newRow("others") << QStringLiteral("\u0151\u0142Ж\U0001F600") << QStringLiteral("????");
}

// Typed, pasted or committed by an input method, a character without a
// Windows-1252 code enters as '?'; tabs and line breaks as before, and the
// typing undoes as usual.
void TestDialogHTML::keepsWindows1252()
{
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    frmHTMLEditor dialog(QStringLiteral("<p>"));
    ShowActive(dialog);
    QPlainTextEdit *box = dialog.txtText();
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    qobtest::TypeCharacters(box, entered);
    QCOMPARE(box->toPlainText(), QStringLiteral("<p>") + shown);
    // A single Ctrl+Z takes away everything typed in the step above, so the box goes back to
    // "<p>".
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), QStringLiteral("<p>"));

    // The clipboard adds a tab and a CR LF after the characters, to show that these still pass
    // through a paste.
    QGuiApplication::clipboard()->setText(entered + QStringLiteral("\tx\r\ny"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // An input method event that only commits text, with no preedit, as an input method sends when
    // a composition ends.
    QInputMethodEvent commit;
    commit.setCommitString(entered);
    QApplication::sendEvent(box, &commit);
    ClickButton(dialog.btnOk());
    // The paste and then the commit both land at the caret after "<p>", each with its characters
    // filtered the same way.
    QCOMPARE(dialog.Result(), QStringLiteral("<p>") + shown + QStringLiteral("\tx\r\ny") + shown);
}

QTEST_MAIN(TestDialogHTML)
#include "tst_dialog_html.moc"
