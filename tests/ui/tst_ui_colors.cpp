// The colour picker: HTML colour texts, the palette and gradient, the
// system dialog and dropper, placement on the screen, PickColour.
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "services/ui/ColourPictures.h"
#include "services/ui/frmColors.h"
#include "services/ui/frmDropper.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QtTest>

using namespace qob;

namespace {

// The first point of an image with this colour.
QPoint FindColour(const QImage &image, QRgb colour)
{
    // Alpha is forced to opaque on both sides so only RGB counts. Scanning row by row returns the
    // topmost, then leftmost, match; (-1,-1) means the colour is absent.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u))
                return {x, y};
    return {-1, -1};
}

void MoveOver(QWidget *widget, const QPoint &pos)
{
    // The move is sent directly with no button held, so the widget sees a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestColors : public QObject {
    Q_OBJECT
private slots:
    void htmlText_data();
    void htmlText();
    void opensWithTheColour();
    void enterPicksTheText();
    void paletteHoverAndClick();
    void gradientWhilePressed();
    void systemDialog();
    void dropper();
    void closingKeepsTheColour();
    void keysAtEveryTabStop();
    void paletteIsWebSafe();
    void dropperPicksFromItsCopy();
    void position_data();
    void position();
    void pickColourSetsTheButton();
    void chooseColourLeavesTheButton();
};

void TestColors::htmlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::newRow("red") << "#FF0000" << 0x0000FF;
    QTest::newRow("no hash") << "00FF00" << 0x00FF00;
    QTest::newRow("lower case") << "#abcdef" << 0xEFCDAB;
    QTest::newRow("short: leading zeros") << "#00f" << 0x0F0000;
    QTest::newRow("two digits are blue") << "#12" << 0x120000;
    QTest::newRow("hash alone") << "#" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not hexadecimal") << "#GGHHII" << 0;
    QTest::newRow("minus sign") << "-1" << 0;
    QTest::newRow("seven digits") << "1234567" << 0x563412;
    QTest::newRow("white") << "#FFFFFF" << 0xFFFFFF;
}

void TestColors::htmlText()
{
    QFETCH(QString, text);
    QFETCH(int, colour);
    // The start colour differs from every row, so an unchanged Colour() proves that typing picked
    // nothing.
    frmColors picker(0x336699);
    picker.txtColor()->setText(text);
    QCOMPARE(picker.SampleColour(), colour);
    // The sample shows the colour: its picture box paints it.
    const QImage sample = picker.findChild<QWidget *>(QStringLiteral("picColor"))->grab().toImage();
    const QRgb centre = sample.pixel(sample.width() / 2, sample.height() / 2);
    // The pixel's red and blue are swapped back into the stored order before comparing.
    QCOMPARE(qRgb(qBlue(centre), qGreen(centre), qRed(centre)) & 0xFFFFFF, QRgb(colour));
    // Typing does not pick.
    QVERIFY(!picker.Picked());
    QCOMPARE(picker.Colour(), 0x336699);
}

void TestColors::opensWithTheColour()
{
    frmColors picker(255);
    QCOMPARE(picker.windowTitle(), QStringLiteral("Colors"));
    // The value 255 is pure red in the stored order, so the text shows "#FF0000"; seven characters
    // fit "#" plus six digits.
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#FF0000"));
    QCOMPARE(picker.txtColor()->maxLength(), 7);
    QCOMPARE(picker.SampleColour(), 255);
    QVERIFY(picker.picSafety()->isVisibleTo(&picker));
    QVERIFY(!picker.picGradient()->isVisibleTo(&picker));
}

void TestColors::enterPicksTheText()
{
    frmColors picker(255);
    picker.show();
    picker.txtColor()->selectAll();
    QTest::keyClicks(picker.txtColor(), QStringLiteral("#00f"));
    QTest::keyClick(picker.txtColor(), Qt::Key_Return);
    QVERIFY(picker.Picked());
    // As in the text table, "#00f" gives 0x0F0000; Return both picks it and accepts the dialog.
    QCOMPARE(picker.Colour(), 0x0F0000);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestColors::paletteHoverAndClick()
{
    frmColors picker(255);
    ColourPictureBox *palette = picker.picSafety();
    // The grey background leaves the colour as it is.
    MoveOver(palette, QPoint(0, 0));
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#FF0000"));
    const QPoint cell = FindColour(palette->Image(), qRgb(0x33, 0x99, 0xCC));
    QVERIFY(cell.x() >= 0);
    MoveOver(palette, cell);
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#3399CC"));
    // Moving onto the gap keeps the last colour shown instead of clearing it.
    MoveOver(palette, cell + QPoint(9, 0)); // the gap after the cell
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#3399CC"));
    QVERIFY(!picker.Picked());
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, cell);
    QVERIFY(picker.Picked());
    // RGB 33,99,CC is stored with red low, as 0xCC9933.
    QCOMPARE(picker.Colour(), 0xCC9933);
}

void TestColors::gradientWhilePressed()
{
    frmColors picker(0);
    // The button toggles: one click swaps the palette for the gradient, and a second click swaps
    // back.
    QTest::mouseClick(picker.btnAllColors(), Qt::LeftButton);
    QVERIFY(picker.btnAllColors()->Pressed());
    QVERIFY(picker.picGradient()->isVisibleTo(&picker));
    QVERIFY(!picker.picSafety()->isVisibleTo(&picker));
    // Every colour of the gradient counts, the palette's grey included.
    ColourPictureBox *gradient = picker.picGradient();
    const QImage &image = gradient->Image();
    // Probes three points of the gradient: red at the left middle, white at the top right, black
    // at the bottom.
    MoveOver(gradient, QPoint(0, image.height() / 2));
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#FF0000"));
    MoveOver(gradient, QPoint(image.width() - 1, 0));
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#FFFFFF"));
    MoveOver(gradient, QPoint(image.width() / 3, image.height() - 1));
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#000000"));
    QTest::mouseClick(picker.btnAllColors(), Qt::LeftButton);
    QVERIFY(!picker.picGradient()->isVisibleTo(&picker));
    QVERIFY(picker.picSafety()->isVisibleTo(&picker));
}

void TestColors::systemDialog()
{
    frmColors picker(255);
    picker.show();
    int opened = 0;
    // A dialog result of -1 stands for cancel: the picker stays open and nothing is picked.
    picker.SetColourDialog([&](QWidget *) {
        ++opened;
        return -1;
    });
    QTest::mouseClick(picker.btnSfogliaColor(), Qt::LeftButton);
    QCOMPARE(opened, 1);
    QVERIFY(picker.isVisible());
    QVERIFY(!picker.Picked());
    picker.SetColourDialog([](QWidget *) { return 0x654321; });
    QTest::mouseClick(picker.btnSfogliaColor(), Qt::LeftButton);
    QVERIFY(picker.Picked());
    QCOMPARE(picker.Colour(), 0x654321);
    // 0x654321 in stored order is R=21, G=43, B=65.
    QCOMPARE(picker.txtColor()->text(), QStringLiteral("#214365"));
    QVERIFY(!picker.isVisible());
}

void TestColors::dropper()
{
    {
        frmColors picker(255);
        picker.show();
        // The dropper hides the picker whether or not it returns a colour; an empty result picks
        // nothing and keeps the old colour.
        picker.SetDropper([](QWidget *) { return std::optional<std::int32_t>(0x00AA00); });
        QTest::mouseClick(picker.btnDropper(), Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.Colour(), 0x00AA00);
    }
    {
        frmColors picker(255);
        picker.show();
        picker.SetDropper([](QWidget *) { return std::optional<std::int32_t>(); });
        QTest::mouseClick(picker.btnDropper(), Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        QVERIFY(!picker.Picked());
        QCOMPARE(picker.Colour(), 255);
    }
}

void TestColors::closingKeepsTheColour()
{
    frmColors picker(255);
    picker.show();
    picker.txtColor()->setText(QStringLiteral("#123456"));
    // Closing and Escape both discard the typed text; Colour() stays at the value the picker
    // opened with.
    picker.close();
    QVERIFY(!picker.Picked());
    QCOMPARE(picker.Colour(), 255);
    frmColors escaped(255);
    escaped.show();
    escaped.txtColor()->setText(QStringLiteral("#123456"));
    QTest::keyClick(escaped.txtColor(), Qt::Key_Escape);
    QVERIFY(!escaped.isVisible());
    QCOMPARE(escaped.Colour(), 255);
}

void TestColors::keysAtEveryTabStop()
{
    // No control keeps the keyboard: Escape closes the picker from any of
    // them without a choice; Return and Space press the buttons, Return in
    // the text picks its colour.
    const QStringList stops{"txtColor", "btnAllColors", "btnSfogliaColor", "btnDropper"};
    for (int stop = 0; stop < int(stops.size()); ++stop) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
            // Each stop and key pair gets a fresh picker, so a closed or toggled picker cannot
            // affect the next case.
            frmColors picker(255);
            QStringList acted;
            picker.SetColourDialog([&acted](QWidget *) {
                acted << QStringLiteral("dialog");
                return -1;
            });
            picker.SetDropper([&acted](QWidget *) {
                acted << QStringLiteral("dropper");
                return std::optional<std::int32_t>();
            });
            picker.show();
            // The window must be active before the focus moves and Tab clicks reach the controls.
            QVERIFY(QTest::qWaitForWindowActive(&picker));
            picker.txtColor()->setFocus();
            // Each Tab goes to whatever widget has focus now, moving one stop along from the text
            // box.
            for (int i = 0; i < stop; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            QVERIFY(at);
            QCOMPARE(at->objectName(), stops.at(stop));
            // The text is set just before the key so that Return in the text box has a colour
            // other than the start one to pick.
            picker.txtColor()->setText(QStringLiteral("#00FF00"));
            QTest::keyClick(at, key);
            const QByteArray where = (stops.at(stop) + QStringLiteral(" key ") + QKeySequence(key).toString()).toUtf8();
            if (key == Qt::Key_Escape) {
                QVERIFY2(!picker.isVisible(), where);
                QVERIFY2(!picker.Picked() && picker.Colour() == 255, where);
            } else if (stop == 0) {
                // Space is a character of the text; Return picks it.
                QVERIFY2(picker.isVisible() == (key == Qt::Key_Space), where);
                QVERIFY2(picker.Picked() == (key == Qt::Key_Return), where);
            } else if (stop == 1) {
                QVERIFY2(picker.isVisible() && picker.picGradient()->isVisibleTo(&picker), where);
            } else if (stop == 2) {
                QVERIFY2(acted == QStringList{"dialog"} && picker.isVisible(), where);
            } else {
                QVERIFY2(acted == QStringList{"dropper"} && !picker.isVisible() && !picker.Picked(), where);
            }
        }
    }
}

void TestColors::paletteIsWebSafe()
{
    // Web-safe channels take six values (0, 51, ..., 255), giving 6 x 6 x 6 = 216 colours, plus
    // the background grey.
    const QImage image = WebSafePaletteImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    // The grey must be present, and it is removed before counting.
    QVERIFY(colours.remove(kPaletteBackground));
    QCOMPARE(colours.size(), 216);
    for (QRgb c : colours) {
        QCOMPARE(qRed(c) % 51, 0);
        QCOMPARE(qGreen(c) % 51, 0);
        QCOMPARE(qBlue(c) % 51, 0);
    }
    // The gradient image must have the same size as the palette image.
    QCOMPARE(GradientImage().size(), image.size());
}

void TestColors::dropperPicksFromItsCopy()
{
    // A "screen" of twice the window's pixel density: left half red, right half blue.
    QImage screen(200, 100, QImage::Format_RGB32);
    screen.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            screen.setPixel(x, y, qRgb(0, 0, 255));
    frmDropper dropper(screen, QRect(0, 0, 100, 50));
    dropper.show();
    // Red is stored as 0x0000FF: window point (10,10) reads copy pixel (20,20) in the red half.
    // Point (99,49) reads (198,98), which is blue, stored as 0xFF0000.
    QCOMPARE(dropper.ColourAt(QPoint(10, 10)), 0x0000FF);
    QCOMPARE(dropper.ColourAt(QPoint(99, 49)), 0xFF0000);
    // A point outside the window still gives a colour, here the same blue as the right edge.
    QCOMPARE(dropper.ColourAt(QPoint(500, -3)), 0xFF0000);
    // Window x 75 maps to copy x 150, in the blue half; the click picks that colour and closes the
    // dropper.
    QTest::mouseClick(&dropper, Qt::LeftButton, Qt::NoModifier, QPoint(75, 20));
    QVERIFY(dropper.PickedColour().has_value());
    QCOMPARE(*dropper.PickedColour(), 0xFF0000);
    QVERIFY(!dropper.isVisible());
}

void TestColors::position_data()
{
    QTest::addColumn<QPoint>("button");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("room enough") << QPoint(100, 200) << QPoint(100, 200);
    QTest::newRow("bottom-right corner") << QPoint(1010, 760) << QPoint(1024 - 200, 768 - 160);
    QTest::newRow("right edge only") << QPoint(1000, 100) << QPoint(824, 100);
    QTest::newRow("bottom edge only") << QPoint(50, 700) << QPoint(50, 608);
    QTest::newRow("left of the screen") << QPoint(-30, 100) << QPoint(0, 100);
}

void TestColors::position()
{
    QFETCH(QPoint, button);
    QFETCH(QPoint, expected);
    QCOMPARE(PickerPosition(button, QSize(200, 160), QRect(0, 0, 1024, 768)), expected);
    // On a second screen to the right.
    QCOMPARE(PickerPosition(button + QPoint(1024, 0), QSize(200, 160), QRect(1024, 0, 1024, 768)),
             expected + QPoint(1024, 0));
}

void TestColors::pickColourSetsTheButton()
{
    QWidget host;
    auto *button = new ctlButtonImage(&host);
    button->SetBackColor(255);
    button->setGeometry(10, 10, 20, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QString shown;
    // The timer fires inside the event loop of the modal picker that PickColour opens next.
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<frmColors *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        shown = picker->txtColor()->text();
        picker->txtColor()->setText(QStringLiteral("#00FF80"));
        QTest::keyClick(picker->txtColor(), Qt::Key_Return);
    });
    // "#00FF80" is returned in stored order as 0x80FF00 and is also set as the button's
    // background.
    QCOMPARE(PickColour(button), 0x80FF00);
    QCOMPARE(shown, QStringLiteral("#FF0000"));
    QCOMPARE(button->BackColor(), 0x80FF00);

    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<frmColors *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        picker->txtColor()->setText(QStringLiteral("#000000"));
        picker->close();
    });
    // Closing without a choice returns the button's current colour and leaves the button as it
    // was.
    QCOMPARE(PickColour(button), 0x80FF00);
    QCOMPARE(button->BackColor(), 0x80FF00);
}

void TestColors::chooseColourLeavesTheButton()
{
    QWidget host;
    auto *button = new ctlButtonImage(&host);
    button->SetBackColor(255);
    button->setGeometry(10, 10, 20, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QString shown;
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<frmColors *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        shown = picker->txtColor()->text();
        picker->txtColor()->setText(QStringLiteral("#00FF80"));
        QTest::keyClick(picker->txtColor(), Qt::Key_Return);
    });
    // ChooseColour returns the choice but does not touch the button, which keeps 255.
    QCOMPARE(ChooseColour(button), std::optional<std::int32_t>(0x80FF00));
    QCOMPARE(shown, QStringLiteral("#FF0000"));
    QCOMPARE(button->BackColor(), 255);

    // Closed without a choice: no colour, even one typed into the box.
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<frmColors *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        picker->txtColor()->setText(QStringLiteral("#000000"));
        picker->close();
    });
    // A close without a choice gives an empty optional.
    QCOMPARE(ChooseColour(button), std::optional<std::int32_t>());
    QCOMPARE(button->BackColor(), 255);
}

QTEST_MAIN(TestColors)
#include "tst_ui_colors.moc"
