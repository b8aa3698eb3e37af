// The fading progress bar: filled width, the fade, the edges of the filled
// part, the separators and ignored values.
#include "TestSupport.h"
#include "controls/ctlProgress3DFade.h"

#include <QTest>
#include <QImage>

using namespace qob;

namespace {
QRgb Rgb(const QImage &img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

// Columns of row `y` (away from the edges) whose colour differs from the
// empty part's.
int FilledColumns(const QImage &img, int y, QRgb empty)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += Rgb(img, x, y) != empty ? 1 : 0;
    return n;
}

// A bar with plain colours so that every part can be told apart: empty part
// grey, filled part from black to blue, edges yellow (light) and magenta (dark).
void Setup(ctlProgress3DFade &bar, int width, int height = 12)
{
    bar.SetBorder(false);
    bar.resize(width, height);
    bar.SetBackColor(0x808080);
    bar.SetForeColorSX(0x000000);
    bar.SetForeColorDX(0xFF0000);
    bar.SetBarSXColor(0x00FFFF);
    bar.SetBarDXColor(0xFF00FF);
}
} // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void filledWidth_data();
    void filledWidth();
    void outOfRangeIsIgnored();
    void fadeRunsOverWholeBar();
    void singleColour();
    void edges();
    void separators();
    void borderAndDrawingArea();
    void frameBarLooks();
};

void TestProgress::initialValues()
{
    ctlProgress3DFade bar;
    QCOMPARE(bar.Percent(), qint16(0));
    QCOMPARE(bar.ForeColorSX(), 16777215);
    QCOMPARE(bar.ForeColorDX(), 16711680);
    QCOMPARE(bar.BarSXColor(), 16777215);
    QCOMPARE(bar.BarDXColor(), 10526880);
    QCOMPARE(bar.ShowSeps(), false);
    QCOMPARE(bar.Border(), true);
    QCOMPARE(bar.BackColor(), 16777215);
}

void TestProgress::filledWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("filled");
    QTest::newRow("half of 120") << 120 << 50 << 60;
    QTest::newRow("full") << 120 << 100 << 120;
    QTest::newRow("one") << 120 << 1 << 1;
    // 250 x 1% = 2.5 rounds to even: 2; 250 x 3% = 7.5 rounds to 8.
    QTest::newRow("half to even down") << 250 << 1 << 2;
    QTest::newRow("half to even up") << 250 << 3 << 8;
    QTest::newRow("narrow bar") << 30 << 50 << 15;
}

void TestProgress::filledWidth()
{
    QFETCH(int, width);
    QFETCH(int, percent);
    QFETCH(int, filled);
    ctlProgress3DFade bar;
    Setup(bar, width);
    bar.SetPercent(percent);
    QCOMPARE(bar.Bar().width(), width);
    QCOMPARE(FilledColumns(bar.Bar(), 5, 0x808080), filled);
}

void TestProgress::outOfRangeIsIgnored()
{
    ctlProgress3DFade bar;
    Setup(bar, 120);
    bar.SetPercent(40);
    const QImage before = bar.Bar();
    for (int value : {150, -1, 101}) {
        bar.SetPercent(value);
        QCOMPARE(bar.Percent(), qint16(40));
        QVERIFY(bar.Bar() == before);
    }
    bar.SetPercent(0);
    QCOMPARE(FilledColumns(bar.Bar(), 5, 0x808080), 0);
}

// 200 px: band i covers columns 2(i-1) and 2i-1; its blue is (i-1) times
// 2.55, rounded. Column 0 and the last column are edges.
void TestProgress::fadeRunsOverWholeBar()
{
    ctlProgress3DFade bar;
    Setup(bar, 200);
    bar.SetPercent(100);
    const QImage full = bar.Bar();
    QCOMPARE(Rgb(full, 1, 5), 0u);     // band 1: the start colour
    QCOMPARE(Rgb(full, 2, 5), 3u);     // band 2: 2.55
    QCOMPARE(Rgb(full, 102, 5), 130u); // band 52: 130.05
    QCOMPARE(Rgb(full, 150, 5), 191u); // band 76: 191.25
    QCOMPARE(Rgb(full, 198, 5), 252u); // band 100: 252.45, never the end colour itself
    // A partial bar shows the first part of the same fade.
    bar.SetPercent(50);
    const QImage half = bar.Bar();
    for (int x = 1; x < 99; ++x)
        QCOMPARE(Rgb(half, x, 5), Rgb(full, x, 5));
    QCOMPARE(Rgb(half, 150, 5), 0x808080u);
}

void TestProgress::singleColour()
{
    ctlProgress3DFade bar;
    Setup(bar, 100);
    bar.SetForeColorDX(0x000000);
    bar.SetPercent(30);
    for (int x = 1; x < 29; ++x)
        QCOMPARE(Rgb(bar.Bar(), x, 5), 0x000000u);
    QCOMPARE(Rgb(bar.Bar(), 30, 5), 0x808080u);
}

void TestProgress::edges()
{
    ctlProgress3DFade bar;
    Setup(bar, 120, 10);
    bar.SetPercent(50);
    const QImage img = bar.Bar();
    const QRgb light = 0xFFFF00; // 0x00FFFF as BGR is yellow
    const QRgb dark = 0xFF00FF;
    QCOMPARE(Rgb(img, 30, 0), light);  // top row
    QCOMPARE(Rgb(img, 0, 5), light);   // left column
    QCOMPARE(Rgb(img, 30, 9), dark);   // bottom row
    QCOMPARE(Rgb(img, 59, 5), dark);   // last filled column
    QCOMPARE(Rgb(img, 59, 0), dark);   // the dark edge is drawn last
    QCOMPARE(Rgb(img, 60, 0), 0x808080u);
    QCOMPARE(Rgb(img, 60, 9), 0x808080u);
    // An empty bar has no edges.
    bar.SetPercent(0);
    QCOMPARE(Rgb(bar.Bar(), 0, 5), 0x808080u);
}

// Separators at round(-1 + k * width / 10) up to the filled width: a dark
// line and a light one right of it.
void TestProgress::separators()
{
    ctlProgress3DFade bar;
    Setup(bar, 100, 10);
    bar.SetShowSeps(true);
    bar.SetPercent(35);
    const QImage img = bar.Bar();
    const QRgb light = 0xFFFF00;
    const QRgb dark = 0xFF00FF;
    for (int x : {9, 19, 29}) {
        QCOMPARE(Rgb(img, x, 5), dark);
        QCOMPARE(Rgb(img, x + 1, 5), light);
    }
    QCOMPARE(Rgb(img, 0, 5), light); // k = 0: the light line at column 0
    // Beyond the filled width (35) there is none.
    QCOMPARE(Rgb(img, 39, 5), 0x808080u);
    QCOMPARE(Rgb(img, 40, 5), 0x808080u);
}

void TestProgress::borderAndDrawingArea()
{
    ctlProgress3DFade bar;
    bar.resize(122, 14);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.SetPercent(50);
    // With the border the drawing area is the client area inside it.
    QCOMPARE(bar.Bar().size(), QSize(120, 12));
    const QImage shown = bar.grab().toImage();
    QCOMPARE(Rgb(shown, 0, 0), 0x808080u);
    QCOMPARE(Rgb(shown, 121, 13), 0x808080u);
    // The drawing area shows at (1, 1); its filled part has the light edge.
    QCOMPARE(Rgb(shown, 1, 5), 0xFFFFFFu);
    QCOMPARE(Rgb(shown, 60, 12), 0xA0A0A0u);
    QCOMPARE(Rgb(shown, 100, 6), 0xFFFFFFu); // the empty part
    // Resizing keeps the percentage.
    bar.resize(222, 14);
    QCOMPARE(bar.Bar().width(), 220);
    int filled = 0;
    for (int x = 0; x < 220; ++x)
        filled += Rgb(bar.Bar(), x, 6) != 0xFFFFFFu ? 1 : 0;
    QVERIFY(filled >= 100 && filled <= 110); // the fade starts white itself
}

// The frame's status-bar instance with separators, as the user sees it.
void TestProgress::frameBarLooks()
{
    ctlProgress3DFade bar;
    bar.resize(122, 14);
    bar.SetBackColor(14737632);
    bar.SetBarDXColor(16777215);
    bar.SetForeColorDX(10485760);
    bar.SetShowSeps(true);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.SetPercent(65);
    const QImage shown = bar.grab().toImage();
    const QImage expected(qobtest::DataPath(QStringLiteral("controls/progress_frame_65.png")));
    QVERIFY(!expected.isNull());
    const QString diff = qobtest::CompareImages(shown, expected, QStringLiteral("progress_frame_65"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

QTEST_MAIN(TestProgress)
#include "tst_controls_progress.moc"
