// The text box wrapper: pass-through of properties and events, and its
// smallest size.
#include "TestSupport.h"
#include "WidgetTyping.h"
#include "controls/ControlSupport.h"
#include "controls/ctlText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace qob;

// Each private slot runs as one QTest test function, in the order declared. QTEST_MAIN at the end
// of the file builds the application and runs them.
class TestText : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void neverSmallerThanItsMinimum();
    void properties();
    void selection();
    void events();
    void keyPressCanBeChanged();
    void keepsWindows1252_data();
    void keepsWindows1252();
    void typedCharacterKeepsUndo();
};

// Checks the defaults of a fresh control. The colours are compared with the platform palette
// through BgrFromQColor, so the test holds under any style.
void TestText::initialValues()
{
    ctlText t;
    QCOMPARE(t.Text(), QString());
    QCOMPARE(t.Locked(), false);
    QCOMPARE(t.MaxLength(), 0);
    QCOMPARE(t.MousePointer(), 0);
    QCOMPARE(t.PasswordChar(), QString());
    QCOMPARE(t.RightToLeft(), false);
    QCOMPARE(t.MultiLine(), false);
    QCOMPARE(t.ScrollBars(), 0);
    QCOMPARE(t.BackColor(), BgrFromQColor(t.palette().color(QPalette::Base)));
    QCOMPARE(t.ForeColor(), BgrFromQColor(t.palette().color(QPalette::Text)));
}

void TestText::neverSmallerThanItsMinimum()
{
    ctlText t;
    // The smallest side grows with the screen's logical DPI and is rounded up. At 96 dpi, 100 * 96
    // / 1440 = 6.67, which gives 7 px.
    const int side = static_cast<int>(std::ceil(100.0 * t.logicalDpiX() / 1440.0));
    // Both sides are below the minimum, so both are raised to it.
    t.resize(2, 3);
    QCOMPARE(t.size(), QSize(side, side));
    // Only the height is too small: the width of 80 stays and the height is raised.
    t.resize(80, 2);
    QCOMPARE(t.size(), QSize(80, side));
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    // Once shown, the inner line edit fills the whole control at the control's own origin.
    t.resize(80, 20);
    QCOMPARE(t.hWnd()->geometry(), QRect(0, 0, 80, 20));
}

void TestText::properties()
{
    ctlText t;
    t.SetText(QStringLiteral("hello"));
    QCOMPARE(t.hWnd()->text(), QStringLiteral("hello"));
    t.SetLocked(true);
    QVERIFY(t.hWnd()->isReadOnly());
    // A MaxLength of 3 cuts text set afterwards to "abc". Setting it back to 0 removes the limit,
    // so all 1000 characters stay.
    t.SetMaxLength(3);
    t.SetText(QStringLiteral("abcdef"));
    QCOMPARE(t.Text(), QStringLiteral("abc"));
    t.SetMaxLength(0);
    t.SetText(QString(1000, QLatin1Char('x')));
    QCOMPARE(t.Text().size(), 1000);
    // Colours are BGR integers, so 0x0000FF is red and 0xFF0000 is blue in the inner palette.
    t.SetBackColor(0x0000FF);
    QCOMPARE(t.hWnd()->palette().color(QPalette::Base), QColor(255, 0, 0));
    t.SetForeColor(0xFF0000);
    QCOMPARE(t.hWnd()->palette().color(QPalette::Text), QColor(0, 0, 255));
    // Only the first character of the password string is kept. An empty string turns echo back to
    // normal.
    t.SetPasswordChar(QStringLiteral("*x"));
    QCOMPARE(t.PasswordChar(), QStringLiteral("*"));
    QCOMPARE(t.hWnd()->echoMode(), QLineEdit::Password);
    t.SetPasswordChar(QString());
    QCOMPARE(t.hWnd()->echoMode(), QLineEdit::Normal);
    // MousePointer 2 maps to the cross cursor.
    t.SetMousePointer(2);
    QCOMPARE(t.hWnd()->cursor().shape(), Qt::CrossCursor);
    t.SetRightToLeft(true);
    QCOMPARE(t.hWnd()->layoutDirection(), Qt::RightToLeft);
}

void TestText::selection()
{
    ctlText t;
    t.SetText(QStringLiteral("hello world"));
    t.SetSelStart(6);
    t.SetSelLength(5);
    QCOMPARE(t.SelText(), QStringLiteral("world"));
    QCOMPARE(t.SelStart(), 6);
    QCOMPARE(t.SelLength(), 5);
    // Replacing the selection leaves the caret after the new text with nothing selected.
    t.SetSelText(QStringLiteral("there"));
    QCOMPARE(t.Text(), QStringLiteral("hello there"));
    QCOMPARE(t.SelLength(), 0);
    // A start past the end is clamped to the text length, 11. A length asked for from there is
    // clamped to 0, since nothing follows the caret.
    t.SetSelStart(99);
    QCOMPARE(t.SelStart(), 11);
    t.SetSelLength(99);
    QCOMPARE(t.SelLength(), 0);
}

void TestText::events()
{
    QWidget window;
    window.resize(200, 80);
    auto *t = new ctlText(&window);
    t->setGeometry(10, 10, 100, 20);
    // The spies are attached before the window is shown, so the Show emitted by window.show() is
    // counted once.
    QSignalSpy show(t, &ctlText::Show);
    QSignalSpy hide(t, &ctlText::Hide);
    QSignalSpy change(t, &ctlText::Change);
    QSignalSpy click(t, &ctlText::Click);
    QSignalSpy dbl(t, &ctlText::DblClick);
    QSignalSpy down(t, &ctlText::MouseDown);
    QSignalSpy resized(t, &ctlText::Resize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(show.count(), 1);

    // A click on the inner widget comes out of the control as both MouseDown and Click. Argument 2
    // of MouseDown is the x position.
    QTest::mouseClick(t->hWnd(), Qt::LeftButton, {}, QPoint(30, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(down.count(), 1);
    // Positions are the control's.
    QCOMPARE(down.at(0).at(2).toInt(), 30);
    QTest::mouseDClick(t->hWnd(), Qt::LeftButton, {}, QPoint(30, 5));
    QCOMPARE(dbl.count(), 1);

    t->setFocus();
    QTest::keyClicks(t->hWnd(), QStringLiteral("ab"));
    // Each typed character emits Change, so "ab" gives 2. Text set by the program emits it as
    // well, making 3.
    QCOMPARE(change.count(), 2);
    t->SetText(QStringLiteral("x"));
    QCOMPARE(change.count(), 3);

    // The count is taken relative to before, because showing the window may already have emitted
    // Resize.
    const int before = resized.count();
    t->resize(150, 20);
    QCOMPARE(resized.count(), before + 1);
    t->hide();
    QCOMPARE(hide.count(), 1);
}

void TestText::keyPressCanBeChanged()
{
    ctlText t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QStringList seen;
    // KeyPress hands the character by reference, so the handler can change it. Here 'a' becomes
    // 'A', and a space set to 0 is dropped, so "a b" gives "Ab". The list still records the
    // characters as first seen.
    connect(&t, &ctlText::KeyPress, this, [&](int &c) {
        seen << QString(QChar(c));
        if (c == ' ')
            c = 0;
        else if (c == 'a')
            c = 'A';
    });
    t.setFocus();
    QTest::keyClicks(t.hWnd(), QStringLiteral("a b"));
    QCOMPARE(t.Text(), QStringLiteral("Ab"));
    QCOMPARE(seen, (QStringList{"a", " ", "b"}));
}

void TestText::keepsWindows1252_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Windows-1252") << QStringLiteral("é€…Œš\u201c\u201d") << QStringLiteral("é€…Œš\u201c\u201d");
    // ő has no Windows-1252 code and shows as '?'. So do the Greek, Cyrillic and CJK letters, one
    // '?' each.
    QTest::newRow("Hungarian") << QStringLiteral("Főoldal") << QStringLiteral("F?oldal");
    QTest::newRow("Greek, Cyrillic, CJK") << QStringLiteral("αЖ中") << QStringLiteral("???");
}

// Typed or pasted, a character without a Windows-1252 code shows as the '?'
// the files will keep; text set by the program (a chosen path) stays as it is.
void TestText::keepsWindows1252()
{
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    ctlText t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QString firstKey;
    // Only the first KeyPress is kept, to check that the handler already receives the converted
    // character rather than the one typed.
    connect(&t, &ctlText::KeyPress, this, [&](int &c) {
        if (firstKey.isEmpty())
            firstKey = QChar(c);
    });
    t.setFocus();
    qobtest::TypeCharacters(t.hWnd(), entered);
    QCOMPARE(t.Text(), shown);
    QCOMPARE(firstKey, shown.left(1));

    // Pasted between two letters, an emoji counting as one character.
    t.SetText(QStringLiteral("[]"));
    t.SetSelStart(1);
    QGuiApplication::clipboard()->setText(entered + QStringLiteral("\U0001F600"));
    QTest::keyClick(t.hWnd(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t.Text(), QLatin1Char('[') + shown + QStringLiteral("?]"));
    // The caret ends after the pasted text: '[' plus the shown text plus the emoji's single '?'
    // gives shown.size() + 2.
    QCOMPARE(t.SelStart(), shown.size() + 2);

    // SetText skips the conversion, so even characters outside Windows-1252 stay as given.
    t.SetText(entered);
    QCOMPARE(t.Text(), entered);
}

void TestText::typedCharacterKeepsUndo()
{
    ctlText t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.setFocus();
    qobtest::TypeCharacters(t.hWnd(), QStringLiteral("ab\u0151\U0001F600c"));
    QCOMPARE(t.Text(), QStringLiteral("ab??c"));
    // After those replacements, a single Ctrl+Z must still take the box back to empty.
    QTest::keyClick(t.hWnd(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.Text(), QString());
}

// The .moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestText)
#include "tst_controls_text.moc"
