// The canvas drawing helpers, pixel by pixel. Maps: '.' untouched
// background, 'K' black, 'W' white, 'R' red, 'G' grey 0xC0C0C0, 'B' blue.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsShadow.h"
#include "pictures/CanvasDrawing.h"

#include <QtTest>

#include <limits>

using namespace qob;

namespace {

// A mid green that matches none of the five drawing colours, so any pixel a helper leaves alone
// maps back to '.', and a stray write of any coded colour shows in the map.
const QRgb kBackground = qRgb(0, 128, 0);

// Every test starts from a surface filled with the background, so the map separates drawn pixels
// from untouched ones; w and h are the surface's size in pixels.
Surface Blank(int w, int h)
{
    Surface s(w, h);
    s.image().fill(kBackground);
    return s;
}

// Maps a letter to its opaque colour; any other character, '.' included, gives the background,
// which is how ToCode's last candidate matches untouched pixels.
QRgb FromCode(char c)
{
    switch (c) {
    case 'K': return qRgb(0, 0, 0);
    case 'W': return qRgb(255, 255, 255);
    case 'R': return qRgb(255, 0, 0);
    case 'G': return qRgb(192, 192, 192);
    case 'B': return qRgb(0, 0, 255);
    default: return kBackground;
    }
}

// Tries each known colour in turn. The OR sets the top byte to 0xFF, as qRgb always does, so a
// pixel whose fourth byte differs still matches. A colour outside the table yields '?', which
// makes an unexpected colour stand out in a failed comparison.
char ToCode(QRgb px)
{
    for (char c : {'K', 'W', 'R', 'G', 'B', '.'})
        if (FromCode(c) == (px | 0xFF000000u))
            return c;
    return '?';
}

// Builds one string per row, top to bottom, with one letter per column, so a failed QCOMPARE
// prints the two pictures row by row.
QStringList Map(const Surface &s)
{
    QStringList rows;
    for (int y = 0; y < s.height(); ++y) {
        QString row;
        for (int x = 0; x < s.width(); ++x)
            row += QLatin1Char(ToCode(s.image().pixel(x, y)));
        rows << row;
    }
    return rows;
}

// The 9 x 9 hatched frame on (0, 0)-(9, 9) in grey.
const QStringList kHatched9 = {
    "GWWWWWWGG",
    "W.......W",
    "W.......W",
    "W.......W",
    "W.......W",
    "W.......W",
    "W.......W",
    "G.......G",
    "GWWWWWWGG",
};

} // namespace

// Each slot draws on a small blank surface and compares its letter map with a hand-drawn one.
class TestCanvasDrawing : public QObject {
    Q_OBJECT
private slots:
    void rect_data()
    {
        QTest::addColumn<QRect>("ltrb"); // x = l, y = t, width = r, height = b
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QStringList>("expected");
        // Both rows read right and bottom as exclusive: left 1 and right 4 cover columns 1 to 3,
        // and top 1 and bottom 3 cover rows 1 and 2.
        const QStringList filled = {"......", ".BBB..", ".BBB..", "......"};
        // The frame on left 0, top 0, right 5, bottom 3 runs round columns 0 to 4 and rows 0 to 2.
        const QStringList framed = {"BBBBB.", "B...B.", "BBBBB.", "......"};
        QTest::newRow("fill") << QRect(1, 1, 4, 3) << true << filled;
        // Corners given the other way round are swapped before drawing, so the same pixels result.
        QTest::newRow("fill swapped") << QRect(4, 3, 1, 1) << true << filled;
        QTest::newRow("frame") << QRect(0, 0, 5, 3) << false << framed;
        QTest::newRow("frame swapped") << QRect(5, 3, 0, 0) << false << framed;
        // Top 2 and bottom 3 leave a single row, so the frame collapses to one line over columns 1
        // to 3.
        QTest::newRow("one pixel high frame") << QRect(1, 2, 4, 3) << false
                                              << QStringList{"......", "......", ".BBB..", "......"};
        // Left equals right, so the width is zero and nothing is drawn although the height is two.
        QTest::newRow("empty") << QRect(2, 2, 2, 4) << true << QStringList{"......", "......", "......", "......"};
        // The frame's edges lie at x = -3 and x = 1, and at y = -3 and y = 1; only the right edge
        // in rows 0 and 1 and the bottom edge in columns 0 and 1 fall on the surface.
        QTest::newRow("clipped") << QRect(-3, -3, 2, 2) << false
                                 << QStringList{".B....", "BB....", "......", "......"};
    }
    void rect()
    {
        QFETCH(QRect, ltrb);
        QFETCH(bool, fill);
        QFETCH(QStringList, expected);
        Surface s = Blank(6, 4);
        // The colour is in 0x00BBGGRR order, so 0xFF0000 draws blue, 'B' in the map.
        DrawRect(s, ltrb.x(), ltrb.y(), ltrb.width(), ltrb.height(), 0xFF0000, fill);
        QCOMPARE(Map(s), expected);
    }

    // The cross-hatch is anchored at the surface's origin, after the desk
    // offset is taken away.
    void hatchedFrame()
    {
        // Three calls must give one map: plain coordinates, the same frame moved by a desk offset,
        // and swapped corners.
        Surface s = Blank(9, 9);
        DrawHatchedFrame(s, 0, 0, 9, 9, 0xC0C0C0);
        QCOMPARE(Map(s), kHatched9);
        Surface d = Blank(9, 9);
        // 103 to 112 and 52 to 61, less the offset (103, 52), land on 0 to 9, so the pattern
        // matches only if the hatch phase comes from surface coordinates.
        DrawHatchedFrame(d, 103, 52, 112, 61, 0xC0C0C0, QPoint(103, 52));
        QCOMPARE(Map(d), kHatched9);
        Surface swapped = Blank(9, 9);
        DrawHatchedFrame(swapped, 9, 9, 0, 0, 0xC0C0C0);
        QCOMPARE(Map(swapped), kHatched9);
    }

    void doubleFrame()
    {
        Surface s = Blank(8, 7);
        // Less the offset (10, 20) the rectangle is (1, 1)-(7, 6): a black ring on its outer
        // pixels, columns 1 to 6 and rows 1 to 5, and a white ring just inside it.
        DrawDoubleFrame(s, 11, 21, 17, 26, QPoint(10, 20));
        QCOMPARE(Map(s), (QStringList{
                             "........",
                             ".KKKKKK.",
                             ".KWWWWK.",
                             ".KW..WK.",
                             ".KWWWWK.",
                             ".KKKKKK.",
                             "........",
                         }));
    }

    void crossMarker()
    {
        Surface s = Blank(12, 12);
        // Black lines through (5, 5) reach four pixels each way; a white copy lies one pixel right
        // of the vertical line and one below the horizontal. Where they cross, white wins: (6, 5)
        // and (5, 6) are white.
        DrawCrossMarker(s, 5, 5);
        const QStringList expected = {
            "............",
            ".....K......",
            ".....KW.....",
            ".....KW.....",
            ".....KW.....",
            ".KKKKKWKKK..",
            "..WWWWWWWWW.",
            ".....KW.....",
            ".....KW.....",
            ".....KW.....",
            "......W.....",
            "............",
        };
        QCOMPARE(Map(s), expected);
        Surface d = Blank(12, 12);
        // The offset (40, 20) taken from (45, 25) puts the marker back on (5, 5), so the map must
        // not change.
        DrawCrossMarker(d, 45, 25, QPoint(40, 20));
        QCOMPARE(Map(d), expected);
    }

    void cornerMarks()
    {
        // With corners (3, 3) and (11, 9) the marks sit on x 3 and 10 and y 3 and 8, the last
        // pixel inside on the right and bottom. Each corner point is white and the arms are black,
        // the horizontal arms reaching two pixels each side.
        Surface s = Blank(14, 12);
        DrawCornerMarks(s, 11, 9, 3, 3); // swapped corners are normalised
        QCOMPARE(Map(s), (QStringList{
                             "..............",
                             "...K......K...",
                             "...K......K...",
                             ".KKWKK..KKWKK.",
                             "...K......K...",
                             "...K......K...",
                             "...K......K...",
                             "...K......K...",
                             ".KKWKK..KKWKK.",
                             "...K......K...",
                             "...K......K...",
                             "..............",
                         }));
    }

    void selectionHandles_data()
    {
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<QPoint>("desk");
        QTest::newRow("proportional") << true << QPoint(0, 0);
        // The free case also moves the object and the desk by the same offset, which must cancel
        // out.
        QTest::newRow("free, desk offset") << false << QPoint(100, 50);
    }
    void selectionHandles()
    {
        QFETCH(bool, proportional);
        QFETCH(QPoint, desk);
        clsObjInfo o;
        // Left and top 2, right and bottom 11 in desk coordinates, so on the surface the handles
        // centre on (2, 2), (10, 2), (2, 10) and (10, 10).
        o.lLeft = 2 + desk.x();
        o.lTop = 2 + desk.y();
        o.lRight = 11 + desk.x();
        o.lBottom = 11 + desk.y();
        o.bProportion = proportional;
        Surface s = Blank(13, 13);
        DrawSelectionHandles(o, s, desk);
        // Each handle is a 5 x 5 white square with a 3 x 3 red centre; along the frame edges
        // between handles lie one grey pixel, then white ones.
        QStringList expected = {
            "WWWWW...WWWWW",
            "WRRRW...WRRRW",
            "WRRRWGWWWRRRW",
            "WRRRW...WRRRW",
            "WWWWW...WWWWW",
            "..G.......G..",
            "..W.......W..",
            "..W.......W..",
            "WWWWW...WWWWW",
            "WRRRW...WRRRW",
            "WRRRWGWWWRRRW",
            "WRRRW...WRRRW",
            "WWWWW...WWWWW",
        };
        // Free objects get the same map with black handle centres instead of red.
        if (!proportional)
            for (QString &row : expected)
                row.replace(u'R', u'K');
        QCOMPARE(Map(s), expected);
    }

    void shadowRect_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QStringList>("expected");
        // The rectangle (0, 1)-(3, 3) covers columns 0 to 2 and rows 1 and 2. Grade 315 moves the
        // shadow right and down by its width (2 gives columns 2 to 4, rows 3 and 4), 90 moves it
        // up by its width, and grade 30 leaves it in place.
        QTest::newRow("315 below right") << 2 << 315 << QStringList{"......", "......", "......", "..BBB.", "..BBB."};
        QTest::newRow("90 up") << 1 << 90 << QStringList{"BBB...", "BBB...", "......", "......", "......"};
        QTest::newRow("other grade, no offset") << 3 << 30 << QStringList{"......", "BBB...", "BBB...", "......", "......"};
    }
    void shadowRect()
    {
        QFETCH(int, width);
        QFETCH(int, grade);
        QFETCH(QStringList, expected);
        clsShadow shadow;
        shadow.iShadowWidth = static_cast<qint16>(width);
        shadow.iShadowGrade = static_cast<qint16>(grade);
        // 0x00BBGGRR order again: blue.
        shadow.lShadowColor = 0xFF0000;
        Surface s = Blank(6, 5);
        DrawShadowRect(s, shadow, 0, 1, 3, 3);
        QCOMPARE(Map(s), expected);
    }

    // Coordinates near the ends of the 32-bit range (a hostile project file,
    // a scroll origin far out) draw what the same shapes draw when they end
    // just outside the surface: nothing wraps around into view, and nothing
    // walks billions of pixels.
    void extremeCoordinates_data()
    {
        // Each row names a helper and two coordinate sets; the extreme set must draw exactly what
        // the moderate set draws, which in every row ends off the surface in the same way.
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QList<int>>("extreme"); // l, t, r, b, desk x, desk y
        QTest::addColumn<QList<int>>("moderate");
        const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        QTest::newRow("filled band") << "rect" << QList<int>{lo, 3, hi, 6, 0, 0} << QList<int>{-99, 3, 99, 6, 0, 0};
        QTest::newRow("frame") << "frame" << QList<int>{hi, 2, lo, 9, 0, 0} << QList<int>{99, 2, -99, 9, 0, 0};
        // hi - 3, less the desk x of -10, lies past the int range; it must act like a frame from
        // 99 to 102, wholly right of the surface.
        QTest::newRow("hatched, desk far left") << "hatched" << QList<int>{hi - 3, 2, hi, 9, -10, 0}
                                                << QList<int>{99, 2, 102, 9, 0, 0};
        // The desk y of -5 turns 2 to 9 into 7 to 14, while in x the band reaches from far left to
        // far right of the surface.
        QTest::newRow("hatched band, desk") << "hatched" << QList<int>{lo + 1, 2, hi - 1, 9, 5, -5}
                                            << QList<int>{-99, 7, 99, 14, 0, 0};
        QTest::newRow("double frame, desk") << "double" << QList<int>{lo, lo, hi, 8, 7, 0}
                                            << QList<int>{-99, -99, 99, 8, 0, 0};
        // The cross's arms reach four pixels left of lo + 2, below the int minimum.
        QTest::newRow("cross far left") << "cross" << QList<int>{lo + 2, 5, 0, 0, 0, 0} << QList<int>{-99, 5, 0, 0, 0, 0};
        // hi - 1 less -3 lies past the int maximum; the moderate 99 puts the marker far right.
        QTest::newRow("cross, desk far right") << "cross" << QList<int>{hi - 1, 5, 0, 0, -3, 0}
                                               << QList<int>{99, 5, 0, 0, 0, 0};
        QTest::newRow("corner marks") << "corners" << QList<int>{lo, 1, hi, hi, 0, 0} << QList<int>{-99, 1, 99, 99, 0, 0};
        QTest::newRow("handles, desk") << "handles" << QList<int>{lo, 3, hi, 10, 5, 0}
                                       << QList<int>{-99, 3, 99, 10, 0, 0};
        // From lo to hi is wider than the int range; the shadow must cover every column, like -99
        // to 99 moved four to the right.
        QTest::newRow("shadow wider than the range") << "shadow" << QList<int>{lo, 2, hi, 5, 0, 0}
                                                     << QList<int>{-99, 2, 99, 5, 0, 0};
        // With width 4 and grade 315 the shadow moves four right and down; from hi - 1 that passes
        // the int maximum, like 99 to 100 moved to 103 to 104.
        QTest::newRow("shadow at the right end") << "shadow" << QList<int>{hi - 1, 2, hi, 5, 0, 0}
                                                 << QList<int>{99, 2, 100, 5, 0, 0};
    }
    void extremeCoordinates()
    {
        QFETCH(QString, helper);
        QFETCH(QList<int>, extreme);
        QFETCH(QList<int>, moderate);
        // Builds the object and the shadow for every helper; only the helper the row names uses
        // them. v holds left, top, right, bottom, then desk x and desk y.
        auto draw = [&helper](const QList<int> &v) {
            Surface s = Blank(16, 16);
            const QPoint desk(v[4], v[5]);
            clsObjInfo o;
            o.lLeft = v[0];
            o.lTop = v[1];
            o.lRight = v[2];
            o.lBottom = v[3];
            clsShadow shadow;
            shadow.iShadowWidth = 4;
            shadow.iShadowGrade = 315;
            shadow.lShadowColor = 0xFF0000;
            if (helper == u"rect")
                DrawRect(s, v[0], v[1], v[2], v[3], 0xFF0000, true);
            else if (helper == u"frame")
                DrawRect(s, v[0], v[1], v[2], v[3], 0, false);
            else if (helper == u"hatched")
                DrawHatchedFrame(s, v[0], v[1], v[2], v[3], 0xC0C0C0, desk);
            else if (helper == u"double")
                DrawDoubleFrame(s, v[0], v[1], v[2], v[3], desk);
            else if (helper == u"cross")
                DrawCrossMarker(s, v[0], v[1], desk);
            else if (helper == u"corners")
                DrawCornerMarks(s, v[0], v[1], v[2], v[3]);
            else if (helper == u"handles")
                DrawSelectionHandles(o, s, desk);
            else
                DrawShadowRect(s, shadow, v[0], v[1], v[2], v[3]);
            return Map(s);
        };
        QCOMPARE(draw(extreme), draw(moderate));
    }

    // A default Surface holds no image; each helper must return without drawing, and the surface
    // must stay null.
    void emptySurfaceIsIgnored()
    {
        Surface none;
        clsObjInfo o;
        DrawRect(none, 0, 0, 5, 5, 0, true);
        DrawHatchedFrame(none, 0, 0, 5, 5, 0);
        DrawDoubleFrame(none, 0, 0, 5, 5);
        DrawCrossMarker(none, 2, 2);
        DrawCornerMarks(none, 0, 0, 5, 5);
        DrawSelectionHandles(o, none);
        DrawShadowRect(none, clsShadow(), 0, 0, 5, 5);
        QVERIFY(none.isNull());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCanvasDrawing)
#include "tst_pictures_drawing.moc"
