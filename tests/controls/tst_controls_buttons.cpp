// The flat button, the image button and the two-state image button: looks
// under the pointer, the hover timers, clicks, keys and the two states.
#include "TestSupport.h"
#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qob;

namespace {
// Builds a pixmap of one colour, 16 px square unless given a side. Tests can then tell which
// picture a button shows by reading one pixel.
QPixmap Solid(QColor color, int side = 16)
{
    QPixmap p(side, side);
    p.fill(color);
    return p;
}

// The colour at the centre of the control as the user sees it.
QRgb CentrePixel(QWidget *w)
{
    // Masking with 0xFFFFFF drops the alpha byte, so results compare with plain 0xRRGGBB numbers
    // such as 0xE0E0E0u. For a 24 x 24 control the pixel read is (12, 12).
    return w->grab().toImage().pixel(w->width() / 2, w->height() / 2) & 0xFFFFFF;
}

// Brings the pointer over `w` at `pos`, from outside it, so that the
// control sees a move even when the pointer was already there.
void HoverAt(QWidget *w, QPoint pos)
{
    // The spot 2 px inside the window's lower right corner lies outside every control the tests
    // place, so the synthetic move that follows enters the control from outside.
    QCursor::setPos(w->window()->mapToGlobal(QPoint(w->window()->width() - 2, w->window()->height() - 2)));
    QTest::mouseMove(w, pos);
}

// What the platform delivers for a double click: a click, then a second
// press reported as a double click, then its release.
void DoubleClick(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Like CentrePixel, but at any point in the control's own coordinates, so (0, 0) is its top-left
// edge pixel and (width-1, height-1) its bottom-right one.
QRgb Pixel(QWidget *w, int x, int y)
{
    return w->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// A top-level window with two controls side by side and room around them.
struct Host {
    QWidget window;
    // 300 x 120 leaves room right of and below the controls, which sit at y 10 and are 24 px high,
    // so the pointer can be moved off them.
    explicit Host() { window.resize(300, 120); }
    void Show()
    {
        window.show();
        // Grabs and key events need an exposed window. A failed QVERIFY here only returns from
        // Show: the failure is recorded, but the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Moves the pointer to a spot of the window that no control covers.
    void PointerAway() { QCursor::setPos(window.mapToGlobal(QPoint(290, 110))); }
};
} // namespace

class TestButtons : public QObject {
    Q_OBJECT
private slots:
    void flatButtonInitialValues();
    void flatButtonLooks();
    void flatButtonHoverTimer();
    void flatButtonKeepsHoverWhileFocused();
    void flatButtonHeldKeepsSunkenEdges();
    void flatButtonClicks();
    void flatButtonKeys();
    void flatButtonDefaultAndCancel();
    void flatButtonDisabled();
    void imageButtonPictures();
    void imageButtonEdges();
    void imageButtonAutoSize();
    void imageButtonKeysClickBeforeKeyPress();
    void twoStateClickTwice();
    void twoStateSpace();
    void twoStatePicturesPerState_data();
    void twoStatePicturesPerState();
    void twoStateSetPressedRaisesNothing();
    void twoStateReleaseOutsideKeepsState();
    void twoStateEdgesAfterHover();
};

void TestButtons::flatButtonInitialValues()
{
    // With no caption set, Caption returns the object name. After SetCaption, renaming the object
    // no longer changes the caption.
    ctlButton b;
    b.setObjectName(QStringLiteral("btnOK"));
    QCOMPARE(b.Caption(), QStringLiteral("btnOK"));
    QCOMPARE(b.btnBackColor(), 14737632);
    QCOMPARE(b.btnForeColor(), 0);
    QCOMPARE(b.btnBorderColor(), 0);
    QCOMPARE(b.btnBackColorSel(), 16777215);
    QCOMPARE(b.btnForeColorSel(), 0);
    QCOMPARE(b.btnBorderColorSelSX(), 16777215);
    QCOMPARE(b.btnBorderColorSelDX(), 8421504);
    QVERIFY(b.isEnabled());
    QVERIFY(!b.HoverTimerActive());
    // The timer is found by its object name "hoverTimer", so renaming that child breaks this test
    // and imageButtonEdges.
    auto *timer = b.findChild<QTimer *>(QStringLiteral("hoverTimer"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 100);
    b.SetCaption(QStringLiteral("OK"));
    b.setObjectName(QStringLiteral("renamed"));
    QCOMPARE(b.Caption(), QStringLiteral("OK"));
}

// Colours of the three looks as drawn: background, top-left and
// bottom-right edge pixels.
void TestButtons::flatButtonLooks()
{
    Host host;
    auto *b = new ctlButton(QString(), &host.window);
    b->setGeometry(10, 10, 80, 24);
    // NoFocus keeps the shown button from taking the focus. A focused flat button keeps the hover
    // look, which would spoil the normal-look pixels checked first.
    b->setFocusPolicy(Qt::NoFocus);
    // The colour value holds red in its low byte, so 0x0000FF reads back from the QRgb pixel as
    // 0xFF0000.
    b->SetBtnBorderColor(0x0000FF); // red edges in the normal look
    host.Show();

    QCOMPARE(CentrePixel(b), 0xE0E0E0u);
    // In the normal look both corner pixels carry the border colour.
    QCOMPARE(Pixel(b, 0, 0), 0xFF0000u);
    QCOMPARE(Pixel(b, 79, 23), 0xFF0000u);

    HoverAt(b, QPoint(40, 12));
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
    QVERIFY(b->HoverTimerActive());
    // Hover draws a white background with raised edges: white top-left, grey bottom-right.
    QCOMPARE(CentrePixel(b), 0xFFFFFFu);
    QCOMPARE(Pixel(b, 0, 0), 0xFFFFFFu);
    QCOMPARE(Pixel(b, 79, 23), 0x808080u);
    QCOMPARE(Pixel(b, 79, 0), 0x808080u); // right edge spans the whole height

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 12));
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Held);
    // Held swaps the two edge colours, so the button looks sunken.
    QCOMPARE(Pixel(b, 0, 0), 0x808080u);
    QCOMPARE(Pixel(b, 79, 23), 0xFFFFFFu);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 12));
    // A release with the pointer still inside goes back to Hover, not to Normal.
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
}

void TestButtons::flatButtonHoverTimer()
{
    Host host;
    auto *b = new ctlButton(QStringLiteral("Go"), &host.window);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(10, 10, 80, 24);
    host.Show();

    HoverAt(b, QPoint(40, 12));
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
    // While the pointer stays, the ticks leave the look alone.
    QTest::qWait(250);
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
    QVERIFY(b->HoverTimerActive());

    host.PointerAway();
    // The look drops only on a later timer tick once the pointer has gone, so QTRY_COMPARE polls.
    // The timer has stopped by then.
    QTRY_COMPARE(b->CurrentLook(), ctlButton::Look::Normal);
    QVERIFY(!b->HoverTimerActive());
    QCOMPARE(CentrePixel(b), 0xE0E0E0u);
}

void TestButtons::flatButtonKeepsHoverWhileFocused()
{
    Host host;
    auto *b = new ctlButton(QStringLiteral("Go"), &host.window);
    b->setGeometry(10, 10, 80, 24);
    auto *other = new ctlButton(QStringLiteral("Other"), &host.window);
    other->setGeometry(100, 10, 80, 24);
    host.Show();

    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    // Focus alone gives the hover look, even without the pointer over the button. The 300 ms wait
    // after PointerAway spans three ticks that leave it in place.
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
    host.PointerAway();
    QTest::qWait(300);
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);

    // Losing the focus drops the look at once.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Normal);
    QVERIFY(!b->HoverTimerActive());
}

void TestButtons::flatButtonHeldKeepsSunkenEdges()
{
    Host host;
    auto *b = new ctlButton(QStringLiteral("Go"), &host.window);
    b->setGeometry(10, 10, 80, 24);
    host.Show();
    // The real cursor is put on the button so that hover ticks during the drag find the pointer
    // inside.
    QCursor::setPos(b->mapToGlobal(QPoint(40, 12)));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 12));
    // Moves inside the button while the left button is down; no move may bring back the raised
    // edges.
    for (int x : {20, 50, 70})
        QTest::mouseMove(b, QPoint(x, 10));
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Held);
    QCOMPARE(Pixel(b, 0, 0), 0x808080u);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(70, 10));
    QCOMPARE(b->CurrentLook(), ctlButton::Look::Hover);
}

void TestButtons::flatButtonClicks()
{
    Host host;
    auto *b = new ctlButton(QStringLiteral("Go"), &host.window);
    b->setGeometry(10, 10, 80, 24);
    host.Show();
    QSignalSpy click(b, &ctlButton::Click);
    QSignalSpy dbl(b, &ctlButton::DblClick);
    QSignalSpy down(b, &ctlButton::MouseDown);
    QSignalSpy up(b, &ctlButton::MouseUp);

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(down.count(), 1);
    QCOMPARE(up.count(), 1);
    // Argument 2 of MouseDown is compared with 5, the x of the press at (5, 5).
    QCOMPARE(down.at(0).at(2).toInt(), 5);

    // Released outside: MouseUp but no Click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // x 200 lies outside the 80 px wide button.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(up.count(), 2);

    // A double click: one Click, then DblClick instead of a second Click.
    DoubleClick(b, QPoint(5, 5));
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(click.count(), 2);

    // The right button clicks nothing.
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 2);
}

void TestButtons::flatButtonKeys()
{
    Host host;
    auto *b = new ctlButton(QStringLiteral("Go"), &host.window);
    b->setGeometry(10, 10, 80, 24);
    host.Show();
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());

    QStringList order;
    // Each signal appends a tag, so the test compares the exact order of events for every key.
    connect(b, &ctlButton::KeyDown, this, [&](int, Qt::KeyboardModifiers) { order << "down"; });
    connect(b, &ctlButton::KeyPress, this, [&](int &c) { order << QStringLiteral("press%1").arg(c); });
    connect(b, &ctlButton::Click, this, [&] { order << "click"; });
    connect(b, &ctlButton::KeyUp, this, [&](int, Qt::KeyboardModifiers) { order << "up"; });

    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_A);
    // Space and Return each give KeyDown, KeyPress with the character code (32, 13), Click and
    // KeyUp. The letter A gives its code 97 and no Click.
    QCOMPARE(order, (QStringList{"down", "press32", "click", "up", "down", "press13", "click",
                                 "up", "down", "press97", "up"}));

    // A host that drops the key in KeyPress cancels the click.
    order.clear();
    // Slots run in the order they were connected, so the logging slot still records press32 before
    // this one sets the code to 0 through the reference.
    connect(b, &ctlButton::KeyPress, this, [](int &c) { c = 0; });
    QTest::keyClick(b, Qt::Key_Space);
    QVERIFY(!order.contains("click"));
}

void TestButtons::flatButtonDefaultAndCancel()
{
    Host host;
    auto *ok = new ctlButton(QStringLiteral("OK"), &host.window);
    ok->setGeometry(10, 10, 80, 24);
    ok->SetDefault(true);
    auto *cancel = new ctlButton(QStringLiteral("Cancel"), &host.window);
    cancel->setGeometry(100, 10, 80, 24);
    cancel->SetCancel(true);
    auto *other = new ctlButton(QStringLiteral("&Browse"), &host.window);
    other->setGeometry(190, 10, 80, 24);
    host.Show();
    QSignalSpy okClick(ok, &ctlButton::Click);
    QSignalSpy cancelClick(cancel, &ctlButton::Click);
    QSignalSpy otherClick(other, &ctlButton::Click);

    // With the window itself focused, Return reaches the default button, Escape the cancel button,
    // and Alt+B the button whose caption marks B with '&'.
    host.window.setFocus();
    QTest::keyClick(&host.window, Qt::Key_Return);
    QCOMPARE(okClick.count(), 1);
    QTest::keyClick(&host.window, Qt::Key_Escape);
    QCOMPARE(cancelClick.count(), 1);
    QTest::keyClick(&host.window, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(otherClick.count(), 1);

    // Enter on another focused button clicks that one, not the default.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Return goes straight to the focused button, which handles it before the default button can.
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(otherClick.count(), 2);
    QCOMPARE(okClick.count(), 1);

    // A disabled default button ignores Enter.
    ok->setEnabled(false);
    host.window.setFocus();
    QTest::keyClick(&host.window, Qt::Key_Return);
    QCOMPARE(okClick.count(), 1);
}

void TestButtons::flatButtonDisabled()
{
    Host host;
    // A wide caption at 20 px makes the text cover enough pixels for the darkest-pixel scan to
    // find it.
    auto *b = new ctlButton(QStringLiteral("MMMMMMMM"), &host.window);
    b->setGeometry(10, 10, 100, 24);
    QFont f = b->font();
    f.setPixelSize(20);
    b->setFont(f);
    host.Show();
    const QImage enabled = b->grab().toImage();
    b->setEnabled(false);
    const QImage disabled = b->grab().toImage();
    // The caption's darkest pixel: black when enabled, grey when disabled.
    auto darkest = [](const QImage &img) {
        int best = 255;
        // The scan skips a 2 px margin so the edge pixels, drawn in the border colour, do not
        // count as caption.
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                best = std::min(best, qGray(img.pixel(x, y)));
        return best;
    };
    QCOMPARE(darkest(enabled), 0);
    // Disabled captions are drawn no darker than 0x70 grey.
    QVERIFY(darkest(disabled) >= 0x70);
    QSignalSpy click(b, &ctlButton::Click);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 0);
}

void TestButtons::imageButtonPictures()
{
    Host host;
    auto *b = new ctlButtonImage(&host.window);
    b->setGeometry(10, 10, 24, 24);
    host.Show();
    // No picture: only the background colour shows.
    b->SetBackColor(0x0000FF);
    // SetBackColor takes the same low-byte-red form as the flat button's colours.
    QCOMPARE(CentrePixel(b), 0xFF0000u);
    QVERIFY(b->ShownPicture().isNull());

    b->SetPicture(Solid(Qt::green));
    QCOMPARE(CentrePixel(b), 0x00FF00u);
    // A 16 px picture in a 24 px button leaves (24-16)/2 = 4 px of background on each side, so (2,
    // 2) shows the background.
    QCOMPARE(Pixel(b, 2, 2), 0xFF0000u); // the picture is centred, 4 px in
    // No disabled picture: the enabled one stands in.
    b->setEnabled(false);
    QCOMPARE(CentrePixel(b), 0x00FF00u);
    b->SetPictureDis(Solid(Qt::gray));
    // ShownPicture returns the pixmap now chosen, so the disabled picture can be checked without
    // drawing.
    QCOMPARE(b->ShownPicture().toImage().pixel(0, 0), QColor(Qt::gray).rgb());
    b->setEnabled(true);
    QCOMPARE(CentrePixel(b), 0x00FF00u);
}

void TestButtons::imageButtonEdges()
{
    Host host;
    auto *b = new ctlButtonImage(&host.window);
    b->SetPicture(Solid(Qt::green));
    b->setGeometry(10, 10, 24, 24);
    b->setFocusPolicy(Qt::NoFocus);
    host.Show();
    // The image button polls every 50 ms, unlike the flat button's 100 ms.
    QCOMPARE(b->findChild<QTimer *>(QStringLiteral("hoverTimer"))->interval(), 50);
    // The image button draws no edges until it is hovered or focused.
    QVERIFY(!b->EdgesVisible());

    HoverAt(b, QPoint(12, 12));
    QVERIFY(b->EdgesVisible());
    QVERIFY(!b->EdgesSunken());
    QCOMPARE(Pixel(b, 0, 0), 0xFFFFFFu);
    QCOMPARE(Pixel(b, 23, 23), 0x808080u);
    QVERIFY(b->HoverTimerActive());

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
    // The press sinks the edges; the release inside raises Click once and lifts them again.
    QVERIFY(b->EdgesSunken());
    QCOMPARE(Pixel(b, 0, 0), 0x808080u);
    QCOMPARE(Pixel(b, 23, 23), 0xFFFFFFu);
    QSignalSpy click(b, &ctlButtonImage::Click);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(click.count(), 1);
    QVERIFY(!b->EdgesSunken());

    host.PointerAway();
    QTRY_VERIFY(!b->EdgesVisible());
    QVERIFY(!b->HoverTimerActive());
    // With the edges hidden, the corner shows the host's background, read at (5, 5) outside every
    // control.
    QCOMPARE(Pixel(b, 0, 0), Pixel(&host.window, 5, 5)); // the host's background
}

void TestButtons::imageButtonAutoSize()
{
    ctlButtonImage b;
    b.resize(50, 50);
    b.SetPicture(Solid(Qt::red, 20));
    QCOMPARE(b.size(), QSize(50, 50));
    b.SetAutoSize(true);
    // AutoSize sizes the button to the 20 px picture plus 1 px on each side, 22 x 22. After that,
    // resize no longer changes the size.
    QCOMPARE(b.size(), QSize(22, 22));
    b.resize(60, 60);
    QCOMPARE(b.size(), QSize(22, 22));
}

void TestButtons::imageButtonKeysClickBeforeKeyPress()
{
    Host host;
    auto *b = new ctlButtonImage(&host.window);
    b->setGeometry(10, 10, 24, 24);
    host.Show();
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QVERIFY(b->EdgesVisible()); // focus shows the edges
    QStringList order;
    connect(b, &ctlButtonImage::KeyPress, this, [&](int &c) { order << QStringLiteral("press%1").arg(c); });
    connect(b, &ctlButtonImage::Click, this, [&] { order << "click"; });
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    // Unlike the flat button, the image button raises Click before KeyPress for Space and Return.
    QCOMPARE(order, (QStringList{"click", "press32", "click", "press13"}));
    b->clearFocus();
    // Without the pointer, losing the focus hides the edges at once.
    QVERIFY(!b->EdgesVisible());
}

void TestButtons::twoStateClickTwice()
{
    Host host;
    auto *b = new ctlButtonImage3(&host.window);
    b->SetPicture(Solid(Qt::green));
    b->SetPicturePressed(Solid(Qt::blue));
    b->setGeometry(10, 10, 24, 24);
    host.Show();
    QCOMPARE(b->Pressed(), false);
    // A new two-state button starts released, with pressed borders shown.
    QCOMPARE(b->ShowPressedBorders(), true);

    QList<bool> seenInClick;
    // Reading Pressed inside the Click handler shows whether the state flips before or after Click
    // is raised.
    connect(b, &ctlButtonImage3::Click, this, [&] { seenInClick << b->Pressed(); });
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(b->Pressed(), true);
    // The pressed state shows the pressed picture (blue) with sunken edges, even with the pointer
    // still over the button.
    QCOMPARE(CentrePixel(b), 0x0000FFu);
    QVERIFY(b->EdgesVisible());
    QVERIFY(b->EdgesSunken());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(b->Pressed(), false);
    QCOMPARE(CentrePixel(b), 0x00FF00u);
    QVERIFY(!b->EdgesSunken());
    // A Click handler reads the new state.
    QCOMPARE(seenInClick, (QList<bool>{true, false}));

    // Two quick clicks flip twice as well.
    DoubleClick(b, QPoint(12, 12));
    QCOMPARE(b->Pressed(), false);
    QCOMPARE(CentrePixel(b), 0x00FF00u);
    QCOMPARE(seenInClick.size(), 4);
}

void TestButtons::twoStateSpace()
{
    Host host;
    auto *b = new ctlButtonImage3(&host.window);
    b->SetPicture(Solid(Qt::green));
    b->SetPicturePressed(Solid(Qt::blue));
    b->setGeometry(10, 10, 24, 24);
    host.Show();
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QStringList order;
    connect(b, &ctlButtonImage3::Click, this, [&] { order << QStringLiteral("click%1").arg(b->Pressed()); });
    connect(b, &ctlButtonImage3::KeyPress, this, [&](int &c) { order << QStringLiteral("press%1").arg(c); });
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(b->Pressed(), true);
    QCOMPARE(CentrePixel(b), 0x0000FFu);
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(b->Pressed(), false);
    QCOMPARE(CentrePixel(b), 0x00FF00u);
    // Click comes before KeyPress and already sees the new state: click1 after the first Space,
    // click0 after the second.
    QCOMPARE(order, (QStringList{"click1", "press32", "click0", "press32"}));

    // No access keys: Enter elsewhere in the window does not click it.
    b->SetDefault(true);
    b->clearFocus();
    host.window.setFocus();
    QTest::keyClick(&host.window, Qt::Key_Return);
    QCOMPARE(order.size(), 4);
}

void TestButtons::twoStatePicturesPerState_data()
{
    QTest::addColumn<bool>("setDis");
    QTest::addColumn<bool>("setPressed");
    QTest::addColumn<bool>("setPressedDis");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("shown");
    // Every picture set: each state shows its own.
    QTest::newRow("released enabled") << true << true << true << false << true << QColor(Qt::green);
    QTest::newRow("released disabled") << true << true << true << false << false << QColor(Qt::gray);
    QTest::newRow("pressed enabled") << true << true << true << true << true << QColor(Qt::blue);
    QTest::newRow("pressed disabled") << true << true << true << true << false << QColor(Qt::darkBlue);
    // Missing pictures stand in for each other.
    QTest::newRow("no dis") << false << true << true << false << false << QColor(Qt::green);
    // Pressed without a pressed picture: the normal picture shows.
    QTest::newRow("no pressed") << true << false << true << true << true << QColor(Qt::green);
    // Pressed and disabled without its own picture: the pressed picture shows.
    QTest::newRow("no pressed dis") << true << true << false << true << false << QColor(Qt::blue);
    // With only the normal picture, it shows in every state.
    QTest::newRow("only picture") << false << false << false << true << false << QColor(Qt::green);
}

void TestButtons::twoStatePicturesPerState()
{
    QFETCH(bool, setDis);
    QFETCH(bool, setPressed);
    QFETCH(bool, setPressedDis);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QColor, shown);
    ctlButtonImage3 b;
    b.SetPicture(Solid(Qt::green));
    if (setDis)
        b.SetPictureDis(Solid(Qt::gray));
    if (setPressed)
        b.SetPicturePressed(Solid(Qt::blue));
    if (setPressedDis)
        b.SetPicturePressedDis(Solid(Qt::darkBlue));
    // The pixel is read from a grab, so the button is never shown; the order of SetPressed and
    // setEnabled does not affect the result.
    b.SetPressed(pressed);
    b.setEnabled(enabled);
    b.resize(24, 24);
    QCOMPARE(CentrePixel(&b), shown.rgb() & 0xFFFFFF);
}

void TestButtons::twoStateSetPressedRaisesNothing()
{
    ctlButtonImage3 b;
    b.resize(24, 24);
    QSignalSpy click(&b, &ctlButtonImage3::Click);
    // Setting the state from code sinks and shows the edges without a pointer or focus. Setting
    // the same state twice raises nothing either.
    b.SetPressed(true);
    QVERIFY(b.EdgesVisible());
    QVERIFY(b.EdgesSunken());
    b.SetPressed(true);
    // With pressed borders off, the edges stay hidden in both states.
    b.SetShowPressedBorders(false);
    QVERIFY(!b.EdgesVisible());
    b.SetPressed(false);
    QVERIFY(!b.EdgesVisible());
    QCOMPARE(click.count(), 0);
}

void TestButtons::twoStateReleaseOutsideKeepsState()
{
    Host host;
    auto *b = new ctlButtonImage3(&host.window);
    b->setGeometry(10, 10, 24, 24);
    host.Show();
    QSignalSpy click(b, &ctlButtonImage3::Click);
    QSignalSpy up(b, &ctlButtonImage3::MouseUp);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
    // Released outside the button: MouseUp fires but the state does not flip.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 12));
    QCOMPARE(up.count(), 1);
    QCOMPARE(click.count(), 0);
    QCOMPARE(b->Pressed(), false);
    QVERIFY(!b->EdgesSunken());
}

// After the pointer leaves, a pressed button keeps its sunken edges and a
// released one hides them; the next hover of a released one is raised.
void TestButtons::twoStateEdgesAfterHover()
{
    Host host;
    auto *released = new ctlButtonImage3(&host.window);
    released->setGeometry(10, 10, 24, 24);
    released->setFocusPolicy(Qt::NoFocus);
    auto *pressed = new ctlButtonImage3(&host.window);
    pressed->setGeometry(50, 10, 24, 24);
    pressed->setFocusPolicy(Qt::NoFocus);
    pressed->SetPressed(true);
    host.Show();

    // Each button is hovered and then left, and the loop waits until its hover timer has stopped,
    // so both edge states are final before the checks.
    for (ctlButtonImage3 *b : {released, pressed}) {
        HoverAt(b, QPoint(12, 12));
        QVERIFY(b->EdgesVisible());
        host.PointerAway();
        QTRY_VERIFY(!b->HoverTimerActive());
    }
    QVERIFY(!released->EdgesVisible());
    QVERIFY(pressed->EdgesVisible());
    QVERIFY(pressed->EdgesSunken());

    HoverAt(released, QPoint(12, 12));
    QVERIFY(released->EdgesVisible());
    QVERIFY(!released->EdgesSunken());
    // The top-left edge pixel is white, the raised look, though the earlier hover ended with the
    // edges hidden.
    QCOMPARE(Pixel(released, 0, 0), 0xFFFFFFu);
}

QTEST_MAIN(TestButtons)
#include "tst_controls_buttons.moc"
