// The Qt text surface: measuring with Qt's font metrics, drawing with a
// QPainter, and measuring off-screen exactly as on the editor's canvas.
#include "TestSupport.h"
#include "generate/TextSurface.h"
#include "generate/modGenHTM_Label.h"
#include "generate/modText.h"
#include "model/clsObjInfo.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace qob;

namespace {

// Bounding box of the pixels that differ from `background`.
QRect Ink(const QImage &image, QRgb background)
{
    // Format_RGB32 pixels carry 0xFF alpha, so only the low 24 bits are compared; uniting 1x1
    // rects grows the box from its empty start.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage White(int w, int h)
{
    // An RGB32 image filled white, the background that Ink compares against.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The sample mixes kerning pairs, ligature candidates, brackets, an empty line and a switch to
// bold 14 point, so it wraps over several lines at 120 px.
const QString kSample = QStringLiteral("The quick brown fox (jumps) over the lazy dog.\r\n\r\nAVAVAV office "
                                       "waffle [ffi] Wolf ") +
                        FormatCode([] {
                            TextFormat f;
                            f.bBold = true;
                            f.iSize = 14;
                            return f;
                        }()) +
                        QStringLiteral("bold words that wrap around several times in a narrow label");

} // namespace

class TestLabelQtSurface : public QObject {
    Q_OBJECT
private slots:
    void measuresWithTheFontMetrics()
    {
        QtTextSurface surface;
        // Empty text measures 0 by 0.
        QCOMPARE(surface.Measure(QString()).iWidth, 0);
        QCOMPARE(surface.Measure(QString()).iHeight, 0);
        SurfaceFont font;
        font.iSize = 12;
        surface.ApplyFont(font);
        QCOMPARE(surface.CurrentFont().pixelSize(), 16); // 12 pt at 96 dpi
        const QFontMetrics fm(surface.CurrentFont());
        const TextExtent e = surface.Measure(QStringLiteral("Hello"));
        // The height is ascent plus descent, and the descent is also reported on its own for
        // placing the baseline.
        QCOMPARE(e.iHeight, fm.ascent() + fm.descent());
        QCOMPARE(e.iDescent, fm.descent());
        QVERIFY(e.iWidth > 0);
        // A trailing CR LF adds no width.
        QCOMPARE(surface.Measure(QStringLiteral("Hello\r\n")).iWidth, e.iWidth);
        font.bBold = true;
        surface.ApplyFont(font);
        QVERIFY(surface.CurrentFont().bold());
        QVERIFY(surface.Measure(QStringLiteral("Hello")).iWidth >= e.iWidth);
    }

    void wordsAddUpToTheirLine_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("kerning pair") << QStringLiteral("A") << QStringLiteral("V");
        QTest::newRow("ligature") << QStringLiteral("f") << QStringLiteral("i");
        QTest::newRow("words") << QStringLiteral("Hello ") << QStringLiteral("World");
    }
    void wordsAddUpToTheirLine()
    {
        // Layout sums word widths while drawing draws whole runs: without
        // kerning or ligatures the two agree.
        QFETCH(QString, a);
        QFETCH(QString, b);
        QtTextSurface surface;
        surface.ApplyFont(SurfaceFont());
        // Measuring a + b whole and in parts must agree within 1 px, which allows for rounding.
        const int whole = surface.Measure(a + b).iWidth;
        const int parts = surface.Measure(a).iWidth + surface.Measure(b).iWidth;
        QVERIFY2(std::abs(whole - parts) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(whole).arg(parts)));
    }

    void offscreenMeasuresLikeTheCanvas()
    {
        QImage canvas = White(300, 200);
        QPainter painter(&canvas);
        QtTextSurface onCanvas(painter);
        // A surface on a painter takes its height from the painted image.
        QCOMPARE(onCanvas.SurfaceHeight(), 200);
        QtTextSurface offscreen;
        const auto a = MeasureLabelLines(onCanvas, kSample, 120);
        const auto b = MeasureLabelLines(offscreen, kSample, 120);
        QVERIFY(a.size() > 4);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].iStart, b[i].iStart);
            QCOMPARE(a[i].iStop, b[i].iStop);
            QCOMPARE(a[i].wRealDim, b[i].wRealDim);
            QCOMPARE(a[i].iHeight, b[i].iHeight);
        }

        clsObjInfo label;
        label.CreateType(kTypeLabel);
        LabelHtmlContext withCanvas;
        withCanvas.measureSurface = &onCanvas;
        const QString html = LabelHTMLComplex(label, kSample, 120, 50, withCanvas);
        // Without a measure surface, LabelHTMLComplex produces exactly the HTML measured on the
        // canvas.
        QCOMPARE(LabelHTMLComplex(label, kSample, 120, 50), html);
        // The number of <br> equals the number of laid-out lines.
        QCOMPARE(html.count(QStringLiteral("<br>")), a.size());
    }

    void drawsInsideItsRectangle()
    {
        QImage image = White(240, 120);
        {
            QPainter painter(&image);
            QtTextSurface surface(painter);
            // Box left 20, top 10, right 220, bottom 110, with alignment 2, right.
            const DrawTextResult r = DrawFormattedText(surface, QStringLiteral("Hello world again"), 20, 10,
                                                       220, 110, false, true, 2);
            QVERIFY(r.lWidestRight > 20 && r.lWidestRight <= 220);
            QVERIFY(r.lLastLineBottom > 10 && r.lLastLineBottom < 40);
        }
        const QRect ink = Ink(image, qRgb(255, 255, 255));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= 20 && ink.right() < 220 && ink.top() >= 10 && ink.bottom() < 40,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Ink reaching past 180 in a 200 px wide box shows the right alignment.
        QVERIFY(ink.right() > 180); // right-aligned
    }

    void opaqueRunsFillTheirBackground()
    {
        TextFormat opaque;
        opaque.bTransparent = false;
        // The format stores 0x0000FF while the pixels are searched for QRgb 0xFF0000, so the two
        // order their colour channels differently.
        opaque.lBackColor = 0x0000FF; // red
        opaque.lColor = 0x0000FF;
        QImage image = White(100, 40);
        {
            QPainter painter(&image);
            QtTextSurface surface(painter);
            // The opaque run is three spaces, so the red area can only come from the background
            // fill.
            DrawFormattedText(surface, QStringLiteral("a ") + FormatCode(opaque) + QStringLiteral("   "), 0, 0,
                              100, 40, false, false, 0);
        }
        const QRect red = [&] {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000)
                        box |= QRect(x, y, 1, 1);
            return box;
        }();
        QVERIFY(!red.isEmpty());
        QVERIFY(red.left() > 0);   // the transparent "a " comes first
        QVERIFY(red.height() > 8); // a whole line cell, not just glyph ink
    }

    void ampersandIsDrawnAsItIs()
    {
        auto draw = [](const QString &text) {
            QImage image = White(200, 40);
            QPainter painter(&image);
            QtTextSurface surface(painter);
            SurfaceFont font;
            font.iSize = 14;
            DrawTextInRect(surface, text, 0, 0, 200, 40, font, DrawFlags::kSingleLine);
            // The painter is ended before the image is read, because it is still alive inside the
            // lambda.
            painter.end();
            return Ink(image, qRgb(255, 255, 255));
        };
        const QRect both = draw(QStringLiteral("&W"));
        const QRect w = draw(QStringLiteral("W"));
        // "&W" must leave more than 4 px more ink than "W", so the ampersand is drawn as a glyph
        // of its own.
        QVERIFY(both.width() > w.width() + 4);
    }

    void absurdSizesStayDrawable()
    {
        SurfaceFont f;
        f.iSize = 0;
        // MakeFont keeps the pixel size between 1 and 1000 whatever the point size.
        QCOMPARE(QtTextSurface::MakeFont(f).pixelSize(), 1);
        f.iSize = -50;
        QCOMPARE(QtTextSurface::MakeFont(f).pixelSize(), 1);
        f.iSize = 2000000;
        QCOMPARE(QtTextSurface::MakeFont(f).pixelSize(), 1000);
        QImage image = White(50, 50);
        QPainter painter(&image);
        QtTextSurface surface(painter);
        TextFormat huge;
        huge.iSize = 2000000;
        // In a 50 px image with both stop flags set, the line that stops drawing still counts, so
        // the returned bottom lies beyond 50.
        const DrawTextResult r =
            DrawFormattedText(surface, FormatCode(huge) + QStringLiteral("Wide words"), 0, 0, 50, 50, true, true, 1);
        QVERIFY(r.lLastLineBottom > 50);
    }
};

QTEST_MAIN(TestLabelQtSurface)
#include "tst_generate_label_qtsurface.moc"
