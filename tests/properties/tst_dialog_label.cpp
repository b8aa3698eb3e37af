// The label text editor: typing and formatting through real keys and clicks
// on the work area, the formatting controls following the caret, links and
// their events, the view following the caret, Ok and Cancel, the colours
// kept in the settings, and the openers (canvas double click, broken text).
#include "Activation.h"
#include "../editor/CanvasFixture.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "generate/modText.h"
#include "model/clsSpecLabel.h"
#include "properties/frmLabel.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/Dialogs.h"
#include "services/ui/TranslateForm.h"

#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

using namespace qobtest;
using qob::frmLabel;
using qob::TextFormat;

namespace {

// The text that the replaced events editor appends to the label's events. It is compared as a
// whole in the link fields and in the format codes.
const QString kEvent = QStringLiteral("onclick") + QChar(6) + QStringLiteral("Show") + QChar(6) + QStringLiteral("x") +
                       QChar(5);

// The code of the default format changed by `change`.
QString Code(const std::function<void(TextFormat &)> &change = {})
{
    // Starts from a default TextFormat, so Code() with no change gives the code of the default
    // format. The tables use it as `def` to go back to plain text after a formatted run.
    TextFormat format;
    if (change)
        change(format);
    return qob::FormatCode(format);
}

QString Bold()
{
    return Code([](TextFormat &f) { f.bBold = true; });
}

// The members are built in the order they are declared, so dir exists before store takes a file
// path inside it. They are destroyed in reverse order, so the dialog goes first, before the page
// and label it was given.
struct Fixture {
    QTemporaryDir dir;
    qob::Settings settings;
    qob::SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    // Records what the dialog reports; tests read its errors list to check that no error, or
    // exactly one, was shown.
    RecordingInteraction ui;
    qob::clsPage page;
    // Points into page and is set by the constructor.
    qob::clsObjInfo *label = nullptr;
    std::unique_ptr<frmLabel> dialog;

    explicit Fixture(const QString &text = QString())
    {
        // A label added to the page. Its formatted text is the script's starting text.
        label = &AddObject(page, qob::kTypeLabel, QStringLiteral("lbl1"), 10, 10, 200, 50);
        label->Label()->sFormattedText = text;
        // The plain text is kept with a trailing CR LF, the same form editing() expects after Ok.
        label->Label()->sText = qob::PlainTextOf(text) + QStringLiteral("\r\n");
    }

    // The dialog shown with its pickers replaced: colours become 255, the
    // font dialog answers Courier New 14 bold, the events editor adds kEvent.
    frmLabel &Open()
    {
        // Each call builds a new dialog and drops any earlier one, so a test can first build it
        // unopened and later open it.
        dialog = std::make_unique<frmLabel>(*label, page, settings, store, ui);
        dialog->SetPickColour([](qob::ctlButtonImage *swatch) { swatch->SetBackColor(255); });
        dialog->SetChooseFont([](QWidget *, qob::FontChoice &font) {
            font.sName = QStringLiteral("Courier New");
            font.iSize = 14;
            font.bBold = true;
            return true;
        });
        dialog->SetEditEvents([](qob::clsObjInfo &object) { object.Label()->sEvents += kEvent; });
        dialog->show();
        // Unlike ShowActive in the HTML tests, a failure here only warns and does not fail the
        // test.
        if (!qobtest::MakeActive(dialog.get()))
            qWarning("label dialog not active");
        // Key steps in Run are sent to the work area, and opening with the focus there is what
        // shows the caret and the row and column.
        dialog->picWork()->setFocus();
        return *dialog;
    }
};

// Steps separated by "|": "t:text" types on the work area, "k:Shift+Left"
// presses a key there, "c:name" clicks a control, "e:name=text" types into
// a box and presses Enter, "p:text" puts text on the clipboard.
void Run(frmLabel &d, const QString &script)
{
    // SkipEmptyParts ignores a leading, trailing or doubled "|".
    for (const QString &step : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Drops the letter and the colon: "k:Shift+Left" leaves "Shift+Left".
        const QString arg = step.mid(2);
        switch (step.at(0).toLatin1()) {
        case 't':
            TypeCharacters(d.picWork(), arg);
            break;
        case 'k': {
            // QKeySequence parses the text, and the first combination gives the key and its
            // modifiers; "Ctrl+A" becomes Qt::Key_A with ControlModifier.
            const QKeyCombination key = QKeySequence(arg)[0];
            QTest::keyClick(d.picWork(), key.key(), key.keyboardModifiers());
            break;
        }
        case 'c': {
            auto *control = d.findChild<QWidget *>(arg);
            // Like every QVERIFY2 and QFAIL here, this leaves only Run, which skips the remaining
            // steps; callers have to check currentTestFailed.
            QVERIFY2(control, qPrintable(arg));
            Click(control);
            break;
        }
        case 'e': {
            // The name is the part before the first '='. section(…, 1) then returns everything
            // after it, later '=' included: "txtLinkTo=x.htm" gives "txtLinkTo" and "x.htm".
            const QString name = arg.section(QLatin1Char('='), 0, 0);
            QLineEdit *box = nullptr;
            // A combo is looked for first and then a text box; either one supplies its QLineEdit
            // through hWnd().
            if (auto *combo = d.findChild<qob::ctlFlatCombo *>(name))
                box = combo->hWnd();
            else if (auto *text = d.findChild<qob::ctlText *>(name))
                box = text->hWnd();
            QVERIFY2(box, qPrintable(name));
            Retype(box, arg.section(QLatin1Char('='), 1));
            // Return makes the control apply what was typed into it.
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        case 'p':
            QGuiApplication::clipboard()->setText(arg);
            break;
        default:
            QFAIL(qPrintable(step));
        }
    }
}

} // namespace

// One scripted dialog run per row in editing(), plus targeted checks of the status line, the link
// frame, scrolling, mouse, stored colours and opening.
class TestDialogLabel : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void editing_data();
    void editing();
    void emptyLabel();
    void cancelWritesNothing();
    void controlsFollowCaret();
    void linkMarkersGoWithClearLink();
    void linkNameCleaned();
    void alignmentButtons();
    void viewFollowsCaret();
    void mouse();
    void coloursStoredOnClose();
    void brokenTextOpensNothing();
    void doubleClickOnCanvas();
    void englishTexts();
};

// Opens a label with plain, bold and red-link runs over two lines, with the middle alignment and
// the first two characters selected. It checks the fixed lists and states, then saves a picture
// for a person to look at.
void TestDialogLabel::screenshot()
{
    Fixture f(QStringLiteral("Plain ") + Bold() + QStringLiteral("bold") +
              Code([](TextFormat &t) { t.sHref = QStringLiteral("x.htm"); t.lColor = 0xFF0000; }) +
              QStringLiteral(" link") + Code() + QStringLiteral("\r\nsecond line"));
    // Alignment 1 must show as the middle of the three alignment buttons pressed, and only that
    // one.
    f.label->Label()->iTextAlign = 1;
    frmLabel &d = f.Open();
    Run(d, QStringLiteral("k:Shift+Right|k:Shift+Right"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Label Properties"));
    QCOMPARE(d.lblId()->text(), QStringLiteral("lbl1"));
    QCOMPARE(d.cmbFontFace()->ListCount(), 7);
    QCOMPARE(d.cmbFontFace()->List(6), QStringLiteral("other"));
    QCOMPARE(d.cmbFontSize()->ListCount(), 18);
    QCOMPARE(d.cmbFontSize()->List(11), QStringLiteral("18"));
    QCOMPARE(d.cmbTarget()->ListCount(), 6);
    QVERIFY(d.btnAlign(1)->Pressed() && !d.btnAlign(0)->Pressed() && !d.btnAlign(2)->Pressed());
    QVERIFY(d.txtLinkEventsShow()->Locked());
    QVERIFY(!d.txtLinkEvents()->isVisible());
    QCOMPARE(d.btnCreateLink()->toolTip(), QStringLiteral("Create Link on current selection"));
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_label.png"));
    QVERIFY(d.grab().toImage().save(out));
    qInfo() << "label dialog picture:" << out;
}

// Each row gives the starting formatted text, a Run script and the formatted text expected after
// Ok.
void TestDialogLabel::editing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    const QString def = Code();
    // Bold is pressed before any text exists, so the typed characters take it.
    QTest::newRow("typed with Bold pressed") << QString() << "c:chkFontBold|t:ab" << Bold() + "ab";
    QTest::newRow("Italic on a selection") << QString() << "t:ab|k:Shift+Left|c:chkFontItalic"
                                           << "a" + Code([](TextFormat &t) { t.bItalic = true; }) + "b";
    QTest::newRow("Ctrl+A, Delete") << "Hello\r\nWorld" << "k:Ctrl+A|k:Delete" << QString();
    QTest::newRow("Enter") << QString() << "t:a|k:Return|t:b" << "a\r\nb";
    QTest::newRow("Backspace joins lines") << "a\r\nb" << "k:Down|k:Backspace" << "ab";
    // At the end of the text Delete finds nothing to remove, so the text stays "a".
    QTest::newRow("Delete keeps the terminator") << "a" << "k:Ctrl+End|k:Delete|k:Delete" << "a";
    QTest::newRow("typing replaces the selection") << "abc" << "k:Shift+End|t:z" << "z";
    QTest::newRow("control characters ignored") << "a" << "k:Ctrl+B|k:Ctrl+Q" << "a";
    // Shift+Delete cuts the selected "a", and Shift+Insert pastes it at the end: "abc" becomes
    // "bca".
    QTest::newRow("Shift+Delete, Shift+Insert") << "abc" << "k:Shift+Right|k:Shift+Delete|k:End|k:Shift+Insert"
                                                << "bca";
    // Right and Shift+Right select "b", Ctrl+X cuts it, and the paste at the end gives "acb".
    QTest::newRow("Ctrl+X") << "abc" << "k:Right|k:Shift+Right|k:Ctrl+X|k:End|k:Ctrl+V" << "acb";
    // Text copied inside the dialog keeps its format, so the pasted "a" comes back bold after "b".
    QTest::newRow("copy and paste keep the format")
        << Bold() + "a" + def + "b" << "k:Shift+Right|k:Ctrl+Insert|k:Ctrl+End|k:Ctrl+V"
        << Bold() + "a" + def + "b" + Bold() + "a";
    // Clipboard text from outside has no format, so it takes the pressed Underline; the tab
    // becomes four spaces.
    QTest::newRow("pasted text from elsewhere: controls' format, tab as spaces")
        << QString() << "p:x\ty|c:chkFontUnderline|k:Ctrl+V"
        << Code([](TextFormat &t) { t.bUnderline = true; }) + "x    y";
    QTest::newRow("typed or pasted without a Windows-1252 code: '?'")
        << QString() << "t:\u00e9\u20ac\u0151\U0001F600|p:\u0142\t\u2026\U0001F600|k:Ctrl+V"
        << "\u00e9\u20ac???    \u2026?";
    QTest::newRow("face") << "ab" << "k:Shift+Right|e:cmbFontFace=Arial"
                          << Code([](TextFormat &t) { t.sFace = QStringLiteral("Arial"); }) + "a" + def + "b";
    QTest::newRow("size") << "ab" << "k:End|k:Shift+Left|e:cmbFontSize=14"
                          << "a" + Code([](TextFormat &t) { t.iSize = 14; }) + "b";
    // A size that is not a number changes nothing, so no format code appears.
    QTest::newRow("size that is no number") << "ab" << "k:Shift+Right|e:cmbFontSize=x" << "ab";
    // Choosing "other" opens the font dialog, which the fixture answers with Courier New 14 bold.
    QTest::newRow("font dialog") << "ab" << "k:Shift+Right|e:cmbFontFace=other"
                                 << Code([](TextFormat &t) {
                                        t.sFace = QStringLiteral("Courier New");
                                        t.iSize = 14;
                                        t.bBold = true;
                                    }) + "a" + def + "b";
    QTest::newRow("text colour") << "ab" << "k:Shift+Right|c:picForeColor"
                                 << Code([](TextFormat &t) { t.lColor = 255; }) + "a" + def + "b";
    // A background colour also sets bTransparent to false in the code.
    QTest::newRow("background colour") << "ab" << "k:Shift+Right|c:picBackColor"
                                       << Code([](TextFormat &t) {
                                              t.lBackColor = 255;
                                              t.bTransparent = false;
                                          }) + "a" + def + "b";
    QTest::newRow("Create Link") << "ab" << "k:End|k:Shift+Left|e:txtLinkTo=x.htm|e:cmbTarget=_blank|c:btnCreateLink"
                                 << "a" + Code([](TextFormat &t) {
                                        t.sHref = QStringLiteral("x.htm");
                                        t.sTarget = QStringLiteral("_blank");
                                    }) + "b";
    QTest::newRow("Events...") << "ab" << "k:End|k:Shift+Left|c:btnEvents"
                               << "a" + Code([](TextFormat &t) { t.sEvents = kEvent; }) + "b";
    // Clear Link removes the target, the link, the name and the events at once, leaving plain
    // "ab".
    QTest::newRow("Clear Link") << "a" + Code([](TextFormat &t) {
                                       t.sHref = QStringLiteral("x.htm");
                                       t.sTarget = QStringLiteral("_top");
                                       t.sName = QStringLiteral("n");
                                       t.sEvents = kEvent;
                                   }) + "b"
                                << "k:End|k:Shift+Left|c:btnClearLink" << "ab";
}

// Runs the row's script, presses Ok, and checks all three stored texts and that no error was
// reported.
void TestDialogLabel::editing()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    Fixture f(text);
    // A shadow colour is set so that sShadowedText is compared against BuildShadowedText for this
    // particular shadow.
    f.label->oShadow.lShadowColor = 0x808080;
    frmLabel &d = f.Open();
    Run(d, script);
    // A failed step in Run did not stop this test, so it stops here before Ok writes anything.
    if (QTest::currentTestFailed())
        return;
    Click(d.btnOk());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const qob::clsSpecLabel &spec = *f.label->Label();
    QCOMPARE(spec.sFormattedText, expected);
    QCOMPARE(spec.sText, qob::PlainTextOf(expected) + QStringLiteral("\r\n"));
    QCOMPARE(spec.sShadowedText, qob::BuildShadowedText(expected, f.label->oShadow));
    QVERIFY(f.ui.errors.isEmpty());
}

// First inspects the dialog before it is shown or focused, then opens it, types, empties it and
// saves.
void TestDialogLabel::emptyLabel()
{
    Fixture f;
    f.settings.lDefForeColor = 0x123456;
    f.dialog = std::make_unique<frmLabel>(*f.label, f.page, f.settings, f.store, f.ui);
    frmLabel &d = *f.dialog;
    // Before the work area has the focus: the default text colour, no caret.
    QCOMPARE(d.picForeColor()->BackColor(), 0x123456);
    QCOMPARE(d.cmbFontFace()->Text(), QStringLiteral("Verdana"));
    QCOMPARE(d.cmbFontSize()->Text(), QStringLiteral("10"));
    // The count of an empty text reads 2, and after typing "abc" it reads 5, so three typed
    // characters add three.
    QCOMPARE(d.lblNumChars()->text(), QStringLiteral("2 chars "));
    QCOMPARE(d.lblCoord()->text(), QString());
    // The time label holds a number with exactly three decimals.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(d.lblTime()->text()).hasMatch());
    QCOMPARE(d.Text().Lines().size(), 1);
    // One line gives the scroll bar a range of 1 to 1, with a page step of 2.
    QCOMPARE(d.VScroll()->minimum(), 1);
    QCOMPARE(d.VScroll()->maximum(), 1);
    QCOMPARE(d.VScroll()->pageStep(), 2);

    f.Open();
    QCOMPARE(f.dialog->lblCoord()->text(), QStringLiteral(" Row 1  Col 1"));
    QCOMPARE(f.dialog->picForeColor()->BackColor(), 0); // the terminator's colour
    Run(*f.dialog, QStringLiteral("t:abc|k:Left"));
    // After "abc" and Left the caret sits before "c"; columns count from 1, so this is column 3.
    QCOMPARE(f.dialog->lblCoord()->text(), QStringLiteral(" Row 1  Col 3"));
    QCOMPARE(f.dialog->lblNumChars()->text(), QStringLiteral("5 chars "));
    // Deleting everything saves an empty formatted text, with sText keeping only its CR LF.
    Run(*f.dialog, QStringLiteral("k:Ctrl+A|k:Backspace"));
    Click(f.dialog->btnOk());
    QCOMPARE(f.label->Label()->sFormattedText, QString());
    QCOMPARE(f.label->Label()->sText, QStringLiteral("\r\n"));
}

// Types, formats, links and realigns, then cancels. The saved project bytes, the alignment and the
// shadowed text must all stay as they were before opening.
void TestDialogLabel::cancelWritesNothing()
{
    Fixture f(Bold() + QStringLiteral("bold") + Code() + QStringLiteral(" text"));
    f.label->Label()->iTextAlign = 2;
    f.label->Label()->sShadowedText = QStringLiteral("kept");
    const QByteArray before = ProjectBytes(f.page);
    frmLabel &d = f.Open();
    Run(d, QStringLiteral("t:xyz|k:Ctrl+A|c:chkFontItalic|e:txtLinkTo=x.htm|c:btnCreateLink"));
    Click(d.btnAlign(0));
    Click(d.btnCancel());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ProjectBytes(f.page), before);
    QCOMPARE(f.label->Label()->iTextAlign, 2);
    QCOMPARE(f.label->Label()->sShadowedText, QStringLiteral("kept"));
}

// The formatting controls show the format of the character right of the caret. At the start that
// is the plain "a"; after Right it is "b", whose code is bold Arial 12 and carries the link
// fields.
void TestDialogLabel::controlsFollowCaret()
{
    const QString link = Code([](TextFormat &t) {
        t.bBold = true;
        t.iSize = 12;
        t.sFace = QStringLiteral("Arial");
        t.sHref = QStringLiteral("x.htm");
        t.sTarget = QStringLiteral("_top");
        t.sName = QStringLiteral("top");
        t.sEvents = kEvent;
    });
    Fixture f(QStringLiteral("a") + link + QStringLiteral("bc"));
    frmLabel &d = f.Open();
    QVERIFY(!d.chkFontBold()->Pressed());
    QVERIFY(!d.fraLink()->isEnabled());
    QCOMPARE(d.txtLinkEventsShow()->Text(), QStringLiteral("(Nothing)"));
    Run(d, QStringLiteral("k:Right"));
    QVERIFY(d.chkFontBold()->Pressed());
    QCOMPARE(d.cmbFontFace()->Text(), QStringLiteral("Arial"));
    QCOMPARE(d.cmbFontSize()->Text(), QStringLiteral("12"));
    QVERIFY(!d.fraLink()->isEnabled()); // no selection: the link frame stays off
    QCOMPARE(d.txtLinkTo()->Text(), QStringLiteral("x.htm"));
    // A selection from "a": the link fields show its first character.
    Run(d, QStringLiteral("k:Home|k:Shift+End"));
    QVERIFY(d.fraLink()->isEnabled());
    QCOMPARE(d.txtLinkTo()->Text(), QString());
    QCOMPARE(d.txtLinkEventsShow()->Text(), QStringLiteral("(Nothing)"));
    // Selecting only "b" shows the full link in the link fields.
    Run(d, QStringLiteral("k:Home|k:Right|k:Shift+Right"));
    QVERIFY(d.fraLink()->isEnabled());
    QCOMPARE(d.txtLinkTo()->Text(), QStringLiteral("x.htm"));
    QCOMPARE(d.cmbTarget()->Text(), QStringLiteral("_top"));
    QCOMPARE(d.txtLinkName()->Text(), QStringLiteral("top"));
    QCOMPARE(d.txtLinkEvents()->Text(), kEvent);
    QCOMPARE(d.txtLinkEventsShow()->Text(), QStringLiteral("(Events)"));
    // Typing after the link continues it in the controls' format.
    Run(d, QStringLiteral("k:End|t:d"));
    Click(d.btnOk());
    QCOMPARE(f.label->Label()->sFormattedText, QStringLiteral("a") + link + QStringLiteral("bcd"));
}

// Draws a plain "ab" without opening a dialog, then checks that a label with a named link first
// looks different and, once the link is cleared, looks the same.
void TestDialogLabel::linkMarkersGoWithClearLink()
{
    // A link is marked by a line under it; once cleared the work area looks
    // as for the plain text.
    Fixture plain(QStringLiteral("ab"));
    plain.dialog = std::make_unique<frmLabel>(*plain.label, plain.page, plain.settings, plain.store, plain.ui);
    const QImage expected = plain.dialog->WorkImage().copy();

    Fixture f(Code([](TextFormat &t) { t.sName = QStringLiteral("n"); }) + QStringLiteral("ab"));
    frmLabel &d = f.Open();
    // Gives the work area the focus and then takes it away, so the image compared carries no
    // caret, just like the unopened plain dialog.
    auto drawnWithoutCaret = [&d] {
        d.picWork()->setFocus();
        d.picWork()->clearFocus();
        return d.WorkImage();
    };
    // A link that has only a name is still drawn differently from plain text.
    QVERIFY(drawnWithoutCaret() != expected);
    // Home removes the selection so its highlight is not in the image.
    Run(d, QStringLiteral("k:Ctrl+A|c:btnClearLink|k:Home"));
    QCOMPARE(d.txtLinkEventsShow()->Text(), QStringLiteral("(Nothing)"));
    QCOMPARE(drawnWithoutCaret(), expected);
}

// In the typed name, "-" becomes "_" and "!" and the space are dropped; the cleaning shows once
// the focus moves to another box.
void TestDialogLabel::linkNameCleaned()
{
    Fixture f(QStringLiteral("ab"));
    frmLabel &d = f.Open();
    Run(d, QStringLiteral("k:Shift+Right"));
    Retype(d.txtLinkName()->hWnd(), QStringLiteral("my-name!x y"));
    d.txtLinkTo()->setFocus();
    QCOMPARE(d.txtLinkName()->Text(), QStringLiteral("my_namexy"));
}

// Only the button last clicked is pressed. Clicking 2 twice keeps it pressed, and the final 1 is
// what gets saved.
void TestDialogLabel::alignmentButtons()
{
    Fixture f(QStringLiteral("ab"));
    frmLabel &d = f.Open();
    QVERIFY(d.btnAlign(0)->Pressed());
    for (int i : {2, 2, 1}) {
        Click(d.btnAlign(i));
        for (int j = 0; j < 3; ++j)
            QCOMPARE(d.btnAlign(j)->Pressed(), i == j);
        QCOMPARE(d.Alignment(), i);
    }
    Click(d.btnOk());
    QCOMPARE(f.label->Label()->iTextAlign, 1);
    QCOMPARE(f.label->Label()->sFormattedText, QStringLiteral("ab"));
}

// Types 30 lines of "x", each followed by Return, and checks that the view keeps the caret line
// visible, and that scrolling moves only the view.
void TestDialogLabel::viewFollowsCaret()
{
    Fixture f;
    frmLabel &d = f.Open();
    for (int i = 0; i < 30; ++i)
        Run(d, QStringLiteral("t:x|k:Return"));
    // Thirty Returns make 31 lines, and the last one is empty.
    const auto &lines = d.Text().Lines();
    QCOMPARE(int(lines.size()), 31);
    QCOMPARE(d.VScroll()->maximum(), 31);
    // The caret line is in view, and the line above the view is not.
    auto bottomOfCaretLine = [&] {
        int bottom = 0;
        for (int line = d.FirstVisibleLine(); line <= d.Text().CaretLine(); ++line)
            bottom += lines[line - 1].iHeight;
        return bottom;
    };
    QVERIFY(d.FirstVisibleLine() > 1);
    QVERIFY(bottomOfCaretLine() <= d.picWork()->height());
    // The line above the view would no longer fit, so the view is scrolled no further than needed.
    QVERIFY(bottomOfCaretLine() + lines[d.FirstVisibleLine() - 2].iHeight > d.picWork()->height());
    QCOMPARE(d.VScroll()->value(), d.FirstVisibleLine());

    Run(d, QStringLiteral("k:Ctrl+Home"));
    QCOMPARE(d.FirstVisibleLine(), 1);
    QCOMPARE(d.lblCoord()->text(), QStringLiteral(" Row 1  Col 1"));
    Run(d, QStringLiteral("k:PgDown|k:PgDown"));
    QCOMPARE(d.Text().CaretLine(), 11);
    QVERIFY(bottomOfCaretLine() <= d.picWork()->height());
    Run(d, QStringLiteral("k:Ctrl+End"));
    QCOMPARE(d.FirstVisibleLine(), 31);
    Run(d, QStringLiteral("k:Up"));
    QCOMPARE(d.FirstVisibleLine(), 30);
    // The scroll bar moves the view alone, drawn without the caret.
    d.VScroll()->setValue(5);
    QCOMPARE(d.FirstVisibleLine(), 5);
    // Once the view moves on its own, the status line shows no row or column.
    QCOMPARE(d.lblCoord()->text(), QString());
    QCOMPARE(d.Text().CaretLine(), 30);
    // So does the mouse wheel over the work area.
    const QPoint middle = d.picWork()->rect().center();
    // An angle delta of -120 is one wheel notch towards the user, which scrolls down.
    QWheelEvent down(middle, d.picWork()->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.picWork(), &down);
    QVERIFY(d.FirstVisibleLine() > 5);
    QCOMPARE(d.VScroll()->value(), d.FirstVisibleLine());
    QCOMPARE(d.Text().CaretLine(), 30);
}

// Clicks pick the row and column, a right click moves nothing, and a drag over the first row
// selects "abc", which Strike then formats.
void TestDialogLabel::mouse()
{
    Fixture f(QStringLiteral("abc\r\ndef"));
    frmLabel &d = f.Open();
    QWidget *work = d.picWork();
    const int firstHeight = d.Text().Lines()[0].iHeight;
    // Near the right edge of the first row the caret goes after "c", which is column 4.
    QTest::mouseClick(work, Qt::LeftButton, {}, QPoint(work->width() - 2, 2));
    QCOMPARE(d.lblCoord()->text(), QStringLiteral(" Row 1  Col 4"));
    // Two pixels below the first line's height falls into the second row.
    QTest::mouseClick(work, Qt::LeftButton, {}, QPoint(0, firstHeight + 2));
    QCOMPARE(d.lblCoord()->text(), QStringLiteral(" Row 2  Col 1"));
    QVERIFY(!d.fraLink()->isEnabled());
    // A right click moves nothing; a drag selects.
    QTest::mouseClick(work, Qt::RightButton, {}, QPoint(work->width() - 2, 2));
    QCOMPARE(d.lblCoord()->text(), QStringLiteral(" Row 2  Col 1"));
    QTest::mousePress(work, Qt::LeftButton, {}, QPoint(0, 2));
    // The move is sent by hand so that it carries the left button as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(work->width() - 2, 2), work->mapToGlobal(QPointF(work->width() - 2, 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(work, &move);
    QTest::mouseRelease(work, Qt::LeftButton, {}, QPoint(work->width() - 2, 2));
    // The drag selects from position 1 to 4, which covers "abc".
    QCOMPARE(d.Text().SelectionStart(), 1);
    QCOMPARE(d.Text().SelectionEnd(), 4);
    QVERIFY(d.fraLink()->isEnabled());
    Run(d, QStringLiteral("c:chkFontStrike"));
    Click(d.btnOk());
    QCOMPARE(f.label->Label()->sFormattedText,
             Code([](TextFormat &t) { t.bStrike = true; }) + QStringLiteral("abc") + Code() + QStringLiteral("\r\ndef"));
}

// The back colour is read from the store when the dialog opens, and both swatches write 255 back
// on close, even though the dialog was closed and not accepted.
void TestDialogLabel::coloursStoredOnClose()
{
    Fixture f(QStringLiteral("ab"));
    f.store.WriteNumber(QString::fromLatin1(qob::kKeyLabelBackColor), 0x00FF00);
    frmLabel &d = f.Open();
    QCOMPARE(d.picTextBackcolor()->BackColor(), 0x00FF00);
    // The selection colour reads 65535 here.
    QCOMPARE(d.picTextSelectionColor()->BackColor(), 65535);
    // The stored number keeps red in its lowest byte, while an image pixel keeps it in bits 16 to
    // 23. 0x00FF00 is green in both, and 255 shows as 0xFF0000 below.
    QCOMPARE(d.WorkImage().pixel(d.WorkImage().width() - 1, d.WorkImage().height() - 1) & 0xFFFFFF, 0x00FF00u);
    // The picker gives 255 (red): the work area is drawn in it at once.
    Click(d.picTextBackcolor());
    QCOMPARE(d.WorkImage().pixel(d.WorkImage().width() - 1, d.WorkImage().height() - 1) & 0xFFFFFF, 0xFF0000u);
    Click(d.picTextSelectionColor());
    d.close();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(f.store.ReadNumber(QString::fromLatin1(qob::kKeyLabelBackColor), 0), 255);
    QCOMPARE(f.store.ReadNumber(QString::fromLatin1(qob::kKeyLabelSelColor), 0), 255);
    QCOMPARE(f.label->Label()->sFormattedText, QStringLiteral("ab"));
}

// Opening fails with one reported error and leaves the project bytes untouched.
void TestDialogLabel::brokenTextOpensNothing()
{
    // A code whose size is not a number.
    Fixture f(QChar(0) + QStringLiteral("Verdana") + QChar(2) + QStringLiteral("big") + QChar(2) +
              QStringLiteral("0\2\2\2\2\2\2") + QChar(1) + QStringLiteral("x"));
    const QByteArray before = ProjectBytes(f.page);
    QVERIFY(!qob::EditLabelProperties(*f.label, f.page, f.settings, f.store, f.ui));
    QCOMPARE(f.ui.errors.size(), 1);
    QCOMPARE(ProjectBytes(f.page), before);
}

// Double clicks a label on the canvas three times: Cancel adds no undo step, an unchanged Ok adds
// none, and an edited Ok adds one.
void TestDialogLabel::doubleClickOnCanvas()
{
    CanvasFixture f;
    f.context->settings.bDblCustom = true;
    auto &label = AddObject(f.Page(), qob::kTypeLabel, QStringLiteral("lbl"), 10, 10, 110, 50);
    label.Label()->sFormattedText = QStringLiteral("ab");
    f.editor->RedrawPage();
    const int steps = f.editor->Document().History().Count();
    // The timer fires while the modal dialog opened by the double click is running. The shared
    // flag lets the test see afterwards that a frmLabel was found; any other modal window is
    // closed so the double click returns.
    auto onDialog = [](std::function<void(frmLabel &)> act) {
        auto seen = std::make_shared<bool>(false);
        QTimer::singleShot(0, [act, seen] {
            auto *dialog = qobject_cast<frmLabel *>(QApplication::activeModalWidget());
            *seen = dialog != nullptr;
            if (dialog)
                act(*dialog);
            else if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
        });
        return seen;
    };

    // Cancel: nothing changed, no step.
    auto seen = onDialog([](frmLabel &d) {
        Run(d, QStringLiteral("k:End|t:c"));
        Click(d.btnCancel());
    });
    f.DoubleClick(QPoint(30, 30));
    QVERIFY(*seen);
    QCOMPARE(label.Label()->sFormattedText, QStringLiteral("ab"));
    QVERIFY(!f.editor->Document().bUndoPending());
    // The undo history count must match the one taken before.
    QCOMPARE(f.editor->Document().History().Count(), steps);

    // Ok with the same text and alignment: still no step.
    seen = onDialog([](frmLabel &d) { Click(d.btnOk()); });
    f.DoubleClick(QPoint(30, 30));
    QVERIFY(*seen);
    QCOMPARE(f.editor->Document().History().Count(), steps);

    seen = onDialog([](frmLabel &d) {
        QCOMPARE(d.lblId()->text(), QStringLiteral("lbl"));
        Run(d, QStringLiteral("k:End|t:c"));
        Click(d.btnOk());
    });
    f.DoubleClick(QPoint(30, 30));
    QVERIFY(*seen);
    QCOMPARE(label.Label()->sFormattedText, QStringLiteral("abc"));
    QCOMPARE(f.editor->Document().History().Count(), steps + 1);
}

// Each designed, non-empty text must equal its entry in English.lng; the four labels that show
// values are skipped. Then a small dictionary checks that the opened dialog takes its texts from
// the active language.
void TestDialogLabel::englishTexts()
{
    Fixture f;
    f.dialog = std::make_unique<frmLabel>(*f.label, f.page, f.settings, f.store, f.ui);
    qob::LanguageDictionary english;
    QVERIFY(english.LoadLanguageFile(QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang"),
                                     QStringLiteral("English.lng"), f.ui));
    const QList<qob::FormText> texts = qob::CollectFormTexts(f.dialog.get());
    int compared = 0;
    // The id and the status line show values, not designed texts.
    const QStringList shown = {"lblId.Caption", "lblCoord.Caption", "lblTime.Caption", "lblNumChars.Caption"};
    for (const qob::FormText &text : texts) {
        if (text.text.isEmpty() || shown.contains(text.key))
            continue;
        QCOMPARE(english.LanguageValue(QStringLiteral("frmLabel"), text.key, QString()), text.text);
        ++compared;
    }
    // At least 25 texts must have been compared, so an empty collection cannot pass.
    QVERIFY(compared >= 25);

    qob::LanguageDictionary other;
    // The status line takes its row word and chars word from the GLOBAL section, as the checks on
    // lblCoord and lblNumChars show.
    other.LoadFromBytes("[frmLabel]\nfrmLabel.Caption=Etichetta\nbtnClearLink.ToolTipText=Togli\n"
                        "[GLOBAL]\n0200=Riga\n0202=caratteri\n");
    qob::SetActiveLanguage(&other);
    Fixture g;
    frmLabel &d = g.Open();
    // Reset right after opening, so later tests run without this dictionary; the texts checked
    // below were set while it was active.
    qob::SetActiveLanguage(nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Etichetta"));
    QCOMPARE(d.btnClearLink()->toolTip(), QStringLiteral("Togli"));
    QCOMPARE(d.lblCoord()->text(), QStringLiteral(" Riga 1  Col 1"));
    QCOMPARE(d.lblNumChars()->text(), QStringLiteral("2 caratteri "));
}

QTEST_MAIN(TestDialogLabel)
#include "tst_dialog_label.moc"
