// The number spinner: reading and writing its number, clamping, the up and
// down buttons with their repeat, and leaving the text box.
#include "TestSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlNumInc.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qob;

namespace {
// Host puts the spinner and a second line edit in one shown window, so that focus can be moved
// away from the spinner. The constructor waits until the window is exposed, because the focus and
// mouse steps act on visible widgets.
struct Host {
    QWidget window;
    ctlNumInc *spin;
    QLineEdit *other;
    Host()
    {
        window.resize(200, 100);
        spin = new ctlNumInc(&window);
        spin->setGeometry(10, 10, 60, 20);
        other = new QLineEdit(&window);
        other->setGeometry(100, 10, 60, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Up and Down look up the buttons by object name among the spinner's children. findChild gives
    // null if no child has that name.
    ctlButton *Up() const { return spin->findChild<ctlButton *>(QStringLiteral("btnUp")); }
    ctlButton *Down() const { return spin->findChild<ctlButton *>(QStringLiteral("btnDown")); }
    // Type selects the whole text box first, so the typed text replaces what was there. An empty
    // string becomes a Delete on that selection, which empties the box.
    void Type(const QString &text)
    {
        spin->hWnd()->setFocus();
        spin->hWnd()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(spin->hWnd(), Qt::Key_Delete);
        else
            QTest::keyClicks(spin->hWnd(), text);
    }
    // Leave moves focus to the other line edit and waits until it holds it. This way the test
    // reads Text only after focus has left the spinner.
    void Leave()
    {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    }
};
} // namespace

class TestNumInc : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void layout();
    void readNumber_data();
    void readNumber();
    void writeNumber_data();
    void writeNumber();
    void setText_data();
    void setText();
    void buttonsStepAndClamp();
    void holdingRepeats();
    void leavingNormalises_data();
    void leavingNormalises();
    void keyEvents();
};

// A fresh spinner shows "0" with a range of 0 to 100 and blanks not allowed. It is enabled, and
// its child timer named repeatTimer has an interval of 150 ms.
void TestNumInc::initialValues()
{
    ctlNumInc s;
    QCOMPARE(s.Text(), QStringLiteral("0"));
    QCOMPARE(s.Min(), qint16(0));
    QCOMPARE(s.Max(), qint16(100));
    QCOMPARE(s.AllowSpace(), false);
    QVERIFY(s.isEnabled());
    QCOMPARE(s.findChild<QTimer *>(QStringLiteral("repeatTimer"))->interval(), 150);
}

// For a 60x20 spinner the text box is 48 wide and both buttons sit at x 47, so they overlap the
// box by one column. The up button (height 10) also overlaps the down button (starting at y 9) by
// one row.
void TestNumInc::layout()
{
    Host h;
    h.spin->resize(60, 20);
    QCOMPARE(h.spin->hWnd()->geometry(), QRect(0, 0, 48, 20));
    QCOMPARE(h.Up()->geometry(), QRect(47, 0, 13, 10));
    QCOMPARE(h.Down()->geometry(), QRect(47, 9, 13, 11));
    // The bottom row is a black line across the whole width.
    const QImage img = h.spin->grab().toImage();
    // The checked columns of row 19 are the left end, the middle, the first button column and the
    // last column. Masking with 0xFFFFFF drops the alpha byte before comparing with black.
    for (int x : {0, 20, 47, 59})
        QCOMPARE(img.pixel(x, 19) & 0xFFFFFF, 0u);
}

// ReadNumber takes only a number at the start, after blanks. "12px" gives 12 and "1e3" gives 1000,
// while "4e" stops before the e and gives 4. Text with no leading number, "x12" included, gives 0.
void TestNumInc::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "42" << 42.0;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    QTest::newRow("trailing text") << "12px" << 12.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("decimal") << "2.5kg" << 2.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("bare exponent") << "4e" << 4.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("number later") << "x12" << 0.0;
}

void TestNumInc::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ctlNumInc::ReadNumber(text), value);
}

// WriteNumber writes whole values without a decimal point and keeps fractions, so 2.5 stays "2.5".
void TestNumInc::writeNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("fraction") << 2.5 << "2.5";
}

void TestNumInc::writeNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ctlNumInc::WriteNumber(value), text);
}

// SetText reads the number, clamps it to min..max and writes it back. With min 2 and max 50, "100"
// shows "50", and "abc" reads as 0 and clamps to "2". In these rows, blanks show as "" only when
// AllowSpace is on and 0 lies within the range.
void TestNumInc::setText_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("allowSpace");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("within") << 2 << 50 << false << "20" << "20";
    QTest::newRow("above max") << 2 << 50 << false << "100" << "50";
    QTest::newRow("no number") << 2 << 50 << false << "abc" << "2";
    QTest::newRow("below min") << -10 << 10 << false << "-30" << "-10";
    QTest::newRow("normalised") << 0 << 100 << false << " 007 px" << "7";
    QTest::newRow("blank, no space") << 0 << 100 << false << "  " << "0";
    QTest::newRow("blank, space") << 0 << 100 << true << "  " << "";
    // An empty text counts as 0 when clamped.
    QTest::newRow("blank, space, min 2") << 2 << 50 << true << "" << "2";
    // With a range of -5 to -1, the empty text counts as 0 and is clamped down to the max, -1.
    QTest::newRow("blank, space, max -1") << -5 << -1 << true << "" << "-1";
    QTest::newRow("fraction") << 0 << 10 << false << "2.5" << "2.5";
}

// The bounds and AllowSpace are set before SetText, because the clamp uses the settings in place
// when the text is set.
void TestNumInc::setText()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(bool, allowSpace);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ctlNumInc s;
    s.SetMin(static_cast<qint16>(min));
    s.SetMax(static_cast<qint16>(max));
    s.SetAllowSpace(allowSpace);
    s.SetText(text);
    QCOMPARE(s.Text(), shown);
}

void TestNumInc::buttonsStepAndClamp()
{
    Host h;
    h.spin->SetMin(2);
    h.spin->SetMax(50);
    h.spin->SetText(QStringLiteral("49"));
    QTest::mouseClick(h.Up(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("50"));
    QTest::mouseClick(h.Up(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("50"));
    QTest::mouseClick(h.Down(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("49"));
    // Typed text is read by the button: "7cm" steps to 8.
    h.Type(QStringLiteral("7cm"));
    QTest::mouseClick(h.Up(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("8"));
    h.spin->SetText(QStringLiteral("2"));
    QTest::mouseClick(h.Down(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("2"));
    // Out of range after a change of bounds: the step clamps.
    h.spin->SetMax(5);
    h.spin->SetText(QStringLiteral("5"));
    // Raising the max to 100 and the min to 20 leaves "5" shown, which is below the new min. The
    // up step gives 5 + 1 = 6, which then clamps up to 20.
    h.spin->SetMax(100);
    h.spin->SetMin(20);
    QTest::mouseClick(h.Up(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), QStringLiteral("20"));
}

// Pressing starts repeating without a step; the steps come from the timer while the button is
// held, so reaching 12 takes at least two of them. After release, 400 ms pass, more than two 150
// ms intervals, with no change.
void TestNumInc::holdingRepeats()
{
    Host h;
    h.spin->SetText(QStringLiteral("10"));
    QTest::mousePress(h.Up(), Qt::LeftButton);
    QVERIFY(h.spin->Repeating());
    QCOMPARE(h.spin->Text(), QStringLiteral("10")); // the press alone does not step
    QTRY_VERIFY(h.spin->Text().toInt() >= 12);
    QTest::mouseRelease(h.Up(), Qt::LeftButton);
    QVERIFY(!h.spin->Repeating());
    const int afterRelease = h.spin->Text().toInt();
    QTest::qWait(400);
    QCOMPARE(h.spin->Text().toInt(), afterRelease);

    // Down repeats as well; releasing outside stops without the extra step.
    QTest::mousePress(h.Down(), Qt::LeftButton);
    QTRY_VERIFY(h.spin->Text().toInt() < afterRelease);
    // The release point (100, 100) lies outside the down button. Repeating must still stop, and no
    // step may follow.
    QTest::mouseRelease(h.Down(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!h.spin->Repeating());
    const int stopped = h.spin->Text().toInt();
    QTest::qWait(400);
    QCOMPARE(h.spin->Text().toInt(), stopped);
}

// Leaving the box runs the text through the same read and clamp, here with min 2 and max 50.
// "12abc" becomes "12", "250" becomes "50", and an empty box becomes "2" unless blanks are
// allowed. "x" reads as 0 and clamps to 2 even with blanks allowed.
void TestNumInc::leavingNormalises_data()
{
    QTest::addColumn<bool>("allowSpace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("trailing text") << false << "12abc" << "12";
    QTest::newRow("above max") << false << "250" << "50";
    QTest::newRow("emptied") << false << "" << "2";
    QTest::newRow("emptied, space") << true << "" << "";
    QTest::newRow("blanks, space") << true << "   " << "";
    QTest::newRow("text, space") << true << "x" << "2";
}

void TestNumInc::leavingNormalises()
{
    QFETCH(bool, allowSpace);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Host h;
    h.spin->SetMin(2);
    h.spin->SetMax(50);
    h.spin->SetAllowSpace(allowSpace);
    h.spin->SetText(QStringLiteral("10"));
    h.Type(typed);
    h.Leave();
    QCOMPARE(h.spin->Text(), shown);
}

// KeyDown and KeyUp fire once per key, three times each for "4a2", the rejected letter included. A
// KeyPress handler can set the character code to 0 through its reference, and the 'a' is then left
// out of the text.
void TestNumInc::keyEvents()
{
    Host h;
    h.spin->hWnd()->setFocus();
    QSignalSpy down(h.spin, &ctlNumInc::KeyDown);
    QSignalSpy up(h.spin, &ctlNumInc::KeyUp);
    connect(h.spin, &ctlNumInc::KeyPress, this, [](int &c) {
        if (c < '0' || c > '9')
            c = 0; // a host that accepts digits only
    });
    h.spin->hWnd()->selectAll();
    QTest::keyClicks(h.spin->hWnd(), QStringLiteral("4a2"));
    QCOMPARE(h.spin->Text(), QStringLiteral("42"));
    QCOMPARE(down.count(), 3);
    QCOMPARE(up.count(), 3);
}

QTEST_MAIN(TestNumInc)
#include "tst_controls_numinc.moc"
