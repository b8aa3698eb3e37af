// Label text layout and drawing against the deterministic text surface:
// 10-point characters are 5 px wide (6 bold), lines 15 px high, descent 2;
// 20-point characters are 10 px wide, 30 px high, descent 5.
#include "LineDescription.h"
#include "TestSupport.h"
#include "generate/FixedTextSurface.h"
#include "generate/modText.h"
#include "services/QobError.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qob;

namespace {

// Shorthand for the format code of a TextFormat, so rows can splice codes into text and use their
// size() to compute 1-based positions past them.
QString Code(const TextFormat &f)
{
    return FormatCode(f);
}

// Bold 10-point format: its characters are 6 px wide on the fixed surface, while the line height
// stays 15.
TextFormat Bold()
{
    TextFormat f;
    f.bBold = true;
    return f;
}

// 20-point format: 10 px characters, 30 px high, descent 5, used to make a word or a line taller.
TextFormat Size20()
{
    TextFormat f;
    f.iSize = 20;
    return f;
}

// Bold format with an opaque background of 0x0000FF; drawsRunsOnTheirBaselines checks that this
// back colour and the opacity reach the drawn run.
TextFormat OpaqueRed()
{
    TextFormat f;
    f.bBold = true;
    f.bTransparent = false;
    f.lBackColor = 0x0000FF;
    return f;
}

} // namespace

class TestLabelLayout : public QObject {
    Q_OBJECT
private slots:
    // Positions are 1-based: start is the first character measured, and next is where the
    // following word begins, after the word and the one separator consumed with it. For "Hello
    // world" from 1, "Hello" is 5 x 5 = 25 px, the space adds 5 and next is 7, the 'w'.
    void measureWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("separator");
        QTest::addColumn<bool>("endsLine");
        QTest::addColumn<int>("height");

        QTest::newRow("word and space") << QStringLiteral("Hello world") << 1 << true << 7 << 25 << 5 << false << 15;
        QTest::newRow("last word") << QStringLiteral("Hello world") << 7 << true << 12 << 25 << 0 << false << 15;
        QTest::newRow("tab separates") << QStringLiteral("ab\tc") << 1 << true << 4 << 10 << 5 << false << 15;
        // CR LF is consumed as one line end: next jumps over both characters to 5, and the
        // separator counts 0 px.
        QTest::newRow("CR LF ends the line") << QStringLiteral("ab\r\ncd") << 1 << true << 5 << 10 << 0 << true << 15;
        QTest::newRow("lone CR") << QStringLiteral("ab\rcd") << 1 << true << 4 << 10 << 0 << true << 15;
        // A line end with no word before it still reports the 15 px line height, so empty lines
        // take room.
        QTest::newRow("empty line has height") << QStringLiteral("\r\nx") << 1 << true << 3 << 0 << 0 << true << 15;
        // Only one separator is consumed per call: the first space ends an empty word and next is
        // 2, the second space.
        QTest::newRow("leading space: empty word") << QStringLiteral("  x") << 1 << true << 2 << 0 << 5 << false << 15;
        // An opening bracket ends the current word: "abc" is 15 px and next points at the '(' at
        // 4.
        QTest::newRow("bracket starts the next word") << QStringLiteral("abc(def) x") << 1 << true << 4 << 15 << 0 << false << 15;
        // From the bracket itself the word runs to the closing bracket: "(def)" is 25 px, the
        // space is 5, and next is 10, the 'x'.
        QTest::newRow("bracket at the start is taken") << QStringLiteral("abc(def) x") << 4 << true << 10 << 25 << 5 << false << 15;
        // A word that opens with a bracket ends at its closer even with nothing between them: "()"
        // is 10 px and 'x' starts a new word.
        QTest::newRow("closing right after opening stops") << QStringLiteral("()x") << 1 << true << 3 << 10 << 0 << false << 15;
        // A second opening bracket inside a bracketed word doesn't split it: all three characters,
        // 15 px, form one word.
        QTest::newRow("nested openings") << QStringLiteral("([x") << 1 << true << 4 << 15 << 0 << false << 15;
        // Past the end nothing is found, pos stays where it was and all metrics are zero.
        QTest::newRow("nothing at the end") << QStringLiteral("ab") << 3 << false << 3 << 0 << 0 << false << 0;
        QTest::newRow("empty text") << QString() << 1 << false << 1 << 0 << 0 << false << 0;
        // A code after the last word is still consumed: pos moves past it to the text size plus 1,
        // though no word is found.
        QTest::newRow("trailing code only") << (QStringLiteral("ab") + Code(Bold())) << 3 << false
                                            << int(2 + Code(Bold()).size() + 1) << 0 << 0 << false << 0;
        // The code switches to bold inside the word, so "a" is 5 px and "b" 6, giving 11, and the
        // space after it is measured in bold as 6.
        QTest::newRow("code inside the word, separator in the new format")
            << (QStringLiteral("a") + Code(Bold()) + QStringLiteral("b c")) << 1 << true
            << int(1 + Code(Bold()).size() + 3) << 11 << 6 << false << 15;
        // The word's height is that of its tallest part: "a" is 15 px high, and "b" at 20 points
        // raises it to 30; the width is 5 + 10 = 15.
        QTest::newRow("taller part raises the word")
            << (QStringLiteral("a") + Code(Size20()) + QStringLiteral("b")) << 1 << true
            << int(1 + Code(Size20()).size() + 2) << 15 << 0 << false << 30;
        // Starting at the 'c' after the code, the 20-point format set before the start still
        // applies: "cd" is 2 x 10 = 20 px and 30 high.
        QTest::newRow("format found backwards from the start")
            << (Code(Size20()) + QStringLiteral("ab cd")) << int(Code(Size20()).size() + 4) << true
            << int(Code(Size20()).size() + 6) << 20 << 0 << false << 30;
    }
    // pos is passed by reference and advanced by MeasureWord, so it is checked after the call
    // against the next column.
    void measureWord()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        FixedTextSurface surface;
        WordMetrics w;
        int pos = start;
        QTEST(MeasureWord(surface, text, pos, w), "found");
        QTEST(pos, "next");
        QTEST(w.iWidth, "width");
        QTEST(w.iSeparatorWidth, "separator");
        QTEST(w.bEndsLine, "endsLine");
        QTEST(w.iHeight, "height");
    }

    // Each line is described as start-stop/height/line end/width/descent, with start and stop
    // 1-based and crlf marking a line ended by a line break.
    void labelLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");

        // A word fits while it ends before the width, and its separator may then reach the width:
        // "aaa bbb" ends at 35 < 40, the space brings the line to 40, and "ccc" moves down.
        QTest::newRow("breaks between words, trailing space kept")
            << QStringLiteral("aaa bbb ccc") << 40
            << QStringList{QStringLiteral("1-8/15/-/40/2"), QStringLiteral("9-11/15/-/15/2")};
        // "bbb" would end at 20 + 15 = 35, exactly the width, so it starts the next line.
        QTest::newRow("a word that exactly reaches the width moves down")
            << QStringLiteral("aaa bbb") << 35
            << QStringList{QStringLiteral("1-4/15/-/20/2"), QStringLiteral("5-7/15/-/15/2")};
        // A word wider than the width gets a line of its own and is not split; that line reports
        // 50 px, the word without its trailing space.
        QTest::newRow("overlong word stands alone, unbroken")
            << QStringLiteral("x aaaaaaaaaa b") << 20
            << QStringList{QStringLiteral("1-2/15/-/10/2"), QStringLiteral("3-13/15/-/50/2"),
                           QStringLiteral("14-14/15/-/5/2")};
        // The line end characters lie outside the start-stop span; the empty middle line is 5-4,
        // with stop before start, width 0 and full height, and no line follows the final CR LF.
        QTest::newRow("CR LF not part of the line; empty line kept")
            << QStringLiteral("ab\r\n\r\ncd\r\n") << 100
            << QStringList{QStringLiteral("1-2/15/crlf/10/2"), QStringLiteral("5-4/15/crlf/0/2"),
                           QStringLiteral("7-8/15/crlf/10/2")};
        QTest::newRow("overlong word ending the line")
            << QStringLiteral("aaaaaa\r\nb") << 10
            << QStringList{QStringLiteral("1-6/15/crlf/30/2"), QStringLiteral("9-9/15/-/5/2")};
        // With width 0 no word fits, so each word stands alone and its line width is just the
        // word's 5 px.
        QTest::newRow("zero width: every word alone")
            << QStringLiteral("a b") << 0
            << QStringList{QStringLiteral("1-2/15/-/5/2"), QStringLiteral("3-3/15/-/5/2")};
        // In the tall-run row, "aa " is 15 px and "bb " at 20 points adds 20 + 10, giving 45, so
        // "cc" moves down; that second line starts at the normal code and falls back to 15 high
        // with descent 2.
        const QString big = Code(Size20());
        const QString normal = Code(TextFormat());
        const int b = int(big.size());
        // The width of a line broken before a word includes the separator
        // before that word (here 10 px at 20 points); at the end of the text
        // a trailing separator is not counted.
        QTest::newRow("tall run: height and descent of the line, restored when it moves down")
            << (QStringLiteral("aa ") + big + QStringLiteral("bb ") + normal + QStringLiteral("cc")) << 40
            << QStringList{QStringLiteral("1-%1/30/-/45/5").arg(3 + b + 3),
                           QStringLiteral("%1-%2/15/-/10/2").arg(3 + b + 4).arg(3 + b + 3 + int(normal.size()) + 2)};
        // The stop runs to the end of the trailing code, 3 + its size, while the width stays 10
        // because the final separator is not counted.
        QTest::newRow("trailing code belongs to the last line")
            << (QStringLiteral("ab ") + normal) << 100
            << QStringList{QStringLiteral("1-%1/15/-/10/2").arg(3 + int(normal.size()))};
        // A text holding only a format code yields no line at all, the same as empty text.
        QTest::newRow("only a code: no line") << normal << 100 << QStringList();
        QTest::newRow("empty") << QString() << 100 << QStringList();
    }
    void labelLines()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        FixedTextSurface surface;
        // Describe turns the measured lines into the strings of the lines column.
        QTEST(qobtest::Describe(MeasureLabelLines(surface, text, width)), "lines");
    }

    void measureLineFromTheMiddle()
    {
        // A line measured on its own finds the format in effect at its start.
        const QString text = QStringLiteral("aa ") + Code(Bold()) + QStringLiteral("bb cc dd");
        FixedTextSurface surface;
        LineMetrics m;
        const int start = 3 + int(Code(Bold()).size()) + 4; // "cc"
        QVERIFY(MeasureLine(surface, text, start, 1000, m));
        // "cc dd" is five bold characters at 6 px each.
        QCOMPARE(m.iWidth, 6 * 5);
        QCOMPARE(m.iStop, int(text.size()));
        QCOMPARE(m.iNextStart, int(text.size()) + 1);
        QVERIFY(!m.bEndsLine);
        // Measuring again from iNextStart, one past the end, finds nothing and returns false.
        QVERIFY(!MeasureLine(surface, text, m.iNextStart, 1000, m));
    }

    // Alignment 0 is left, 1 centre and 2 right, and any other value acts as left; a line wider
    // than the box starts at the left edge whatever the alignment.
    void alignedX_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("x");
        QTest::newRow("left") << 0 << 30 << 10 << 100 << 10;
        QTest::newRow("centre") << 1 << 30 << 0 << 100 << 35;
        // (100 - 31) / 2 = 34.5, which becomes 34.
        QTest::newRow("centre, odd width rounds down") << 1 << 31 << 0 << 100 << 34;
        // The box from -10 to -5 holds a 3 px line with 2 px to spare, so the line starts 1 px in,
        // at -9.
        QTest::newRow("centre, negative coordinates floor") << 1 << 3 << -10 << -5 << -9;
        QTest::newRow("centre, too wide") << 1 << 150 << 10 << 100 << 10;
        QTest::newRow("right") << 2 << 30 << 0 << 100 << 70;
        // 150 px right-aligned in a 100 px box would start at -50, so it starts at the left edge 0
        // instead.
        QTest::newRow("right, too wide") << 2 << 150 << 0 << 100 << 0;
        QTest::newRow("unknown alignment") << 7 << 30 << 5 << 100 << 5;
    }
    void alignedX()
    {
        QFETCH(int, alignment);
        QFETCH(int, lineWidth);
        QFETCH(int, left);
        QFETCH(int, right);
        QTEST(AlignedX(alignment, lineWidth, left, right), "x");
    }

    void drawsRunsOnTheirBaselines()
    {
        // Three runs come out: "ab " in the default format, "cd" in OpaqueRed, and "ef" on the
        // second line, still in OpaqueRed.
        const QString text = QStringLiteral("ab ") + Code(OpaqueRed()) + QStringLiteral("cd\r\nef");
        FixedTextSurface surface;
        // The surface starts with its own opaque background and centre alignment, so the test can
        // check that DrawFormattedText restores them afterwards.
        surface.SetBackground(true, 0x00FF00);
        surface.SetTextAlignMode(TextAlign::kCenter);
        // Box left 10, top 20, right 110, bottom 200; both flags are off and alignment is 0, so
        // lines start at x 10.
        const DrawTextResult r = DrawFormattedText(surface, text, 10, 20, 110, 200, false, false, 0);
        QCOMPARE(surface.drawn.size(), 3);
        const auto &ab = surface.drawn[0];
        QCOMPARE(ab.text, QStringLiteral("ab "));
        QCOMPARE(QPoint(ab.x, ab.y), QPoint(10, 33)); // baseline: top + height - descent
        QVERIFY(!ab.opaque);
        // Runs are drawn left and baseline aligned whatever the surface was set to, so runs of
        // different heights share a baseline.
        QCOMPARE(ab.alignMode, TextAlign::kLeft | TextAlign::kBaseline);
        const auto &cd = surface.drawn[1];
        QCOMPARE(cd.text, QStringLiteral("cd"));
        // "cd" follows "ab ", whose three characters take 15 px: 10 + 15 = 25.
        QCOMPARE(QPoint(cd.x, cd.y), QPoint(25, 33));
        QVERIFY(cd.opaque);
        QCOMPARE(cd.backColor, 0x0000FF);
        QVERIFY(cd.font.bBold);
        const auto &ef = surface.drawn[2]; // the format runs on into the next line
        // The second line's baseline is 15 px lower, at 48, since both lines are 15 high.
        QCOMPARE(QPoint(ef.x, ef.y), QPoint(10, 48));
        QVERIFY(ef.opaque && ef.font.bBold);
        // The widest line is "ab cd": 15 px for "ab " and 12 for the bold "cd", counted from left
        // 10.
        QCOMPARE(r.lWidestRight, 10 + 15 + 12);
        // Two 15 px lines below top 20 end at 50.
        QCOMPARE(r.lLastLineBottom, 50);
        // The surface's own settings come back.
        QVERIFY(surface.BackgroundOpaque());
        QCOMPARE(surface.BackgroundColor(), 0x00FF00);
        QCOMPARE(surface.TextAlignMode(), TextAlign::kCenter);
    }

    void drawsAligned_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QList<int>>("xs");
        QTest::newRow("left") << 0 << QList<int>{0, 0};
        QTest::newRow("centre") << 1 << QList<int>{40, 47};
        QTest::newRow("right") << 2 << QList<int>{80, 95};
    }
    void drawsAligned()
    {
        QFETCH(int, alignment);
        // The first line is "aaa " (20 px with its trailing space), the last "c".
        FixedTextSurface surface;
        // The middle word has 23 characters, 115 px, wider than the 100 px box, so it is drawn on
        // its own line; centring gives (100 - 20) / 2 = 40 and (100 - 5) / 2 = 47 after rounding
        // down, while right alignment gives 80 and 95.
        DrawFormattedText(surface, QStringLiteral("aaa bbbbbbbbbbbbbbbbbbbbbbb c"), 0, 0, 100, 100, false,
                          false, alignment);
        QList<int> xs;
        for (const auto &d : surface.drawn)
            xs << d.x;
        xs.removeAt(1); // the overlong middle word
        QTEST(xs, "xs");
    }

    void stopsAtTheBottomOrBelowTheSurface()
    {
        // Four one-letter lines, each 15 px high, from top 0: their bottoms are at 15, 30, 45 and
        // 60.
        const QString text = QStringLiteral("a\r\nb\r\nc\r\nd");
        {
            FixedTextSurface surface;
            // With the first flag set and bottom 20, the second line (15 to 30) crosses the
            // bottom, so only "a" is drawn, but the bottom 30 of the line that stopped drawing is
            // still returned.
            const DrawTextResult r = DrawFormattedText(surface, text, 0, 0, 100, 20, true, false, 0);
            QCOMPARE(surface.drawn.size(), 1);
            QCOMPARE(r.lLastLineBottom, 30); // the line that stopped it counts
        }
        {
            // The second flag checks lines against the surface height, 20 here: a line is drawn
            // while it starts above that height, so the third line, starting at 30, stops drawing
            // and reports 45.
            FixedTextSurface surface(20);
            const DrawTextResult r = DrawFormattedText(surface, text, 0, 0, 100, 20, false, true, 0);
            QCOMPARE(surface.drawn.size(), 2); // the second line starts at 15, inside
            QCOMPARE(r.lLastLineBottom, 45);
        }
        {
            FixedTextSurface surface;
            // With both flags off, bottom 20 is ignored and all four lines are drawn down to 60.
            const DrawTextResult r = DrawFormattedText(surface, text, 0, 0, 100, 20, false, false, 0);
            QCOMPARE(surface.drawn.size(), 4);
            QCOMPARE(r.lLastLineBottom, 60);
        }
        {
            FixedTextSurface surface;
            // With no text nothing is drawn, the widest right stays at the left edge 7, and the
            // last-line bottom comes back as 20, the bottom argument.
            const DrawTextResult r = DrawFormattedText(surface, QString(), 7, 0, 100, 20, true, true, 0);
            QVERIFY(surface.drawn.isEmpty());
            QCOMPARE(r.lWidestRight, 7);
            QCOMPARE(r.lLastLineBottom, 20);
        }
    }

    void fontChangesReachTheSurfaceOnlyWhenNeeded()
    {
        FixedTextSurface surface;
        TextFormat red;
        red.lColor = 0xFF;
        // The first ApplyFont sets up the font; an identical second call doesn't reach the surface
        // again.
        ApplyFont(surface, TextFormat());
        ApplyFont(surface, TextFormat());
        QCOMPARE(surface.fontChanges, 1);
        // A change of colour alone goes through the colour call, not through a new font set-up.
        ApplyFont(surface, red);
        QCOMPARE(surface.fontChanges, 1);
        QCOMPARE(surface.colorChanges, 1);
        // The third argument forces the full font set-up even though nothing changed.
        ApplyFont(surface, red, true);
        QCOMPARE(surface.fontChanges, 2);

        // Many words in one format: the whole label costs one font set-up.
        FixedTextSurface s2;
        QString words;
        for (int i = 0; i < 200; ++i)
            words += QStringLiteral("word ");
        // 200 words in one format wrap over many lines, yet the font is set up only once.
        DrawFormattedText(s2, words, 0, 0, 100, 100, false, false, 0);
        QCOMPARE(s2.fontChanges, 1);
    }

    void plainTextHelpers()
    {
        FixedTextSurface surface;
        SurfaceFont font;
        font.sFace = QStringLiteral("Arial");
        font.iSize = 7;
        // The surface already has this font, yet DrawTextAt applies it again, so the count reaches
        // 2.
        surface.ApplyFont(font);
        DrawTextAt(surface, QStringLiteral("100"), 3, 0, font);
        QCOMPARE(surface.fontChanges, 2); // applied in full although unchanged
        // DrawTextAt places the text's top-left corner at the given point.
        QCOMPARE(surface.drawn.last().alignMode, TextAlign::kLeft | TextAlign::kTop);
        QCOMPARE(QPoint(surface.drawn.last().x, surface.drawn.last().y), QPoint(3, 0));

        surface.SetTextAlignMode(TextAlign::kCenter | TextAlign::kBaseline);
        // For right and bottom alignment, DrawTextAligned subtracts the offsets: 100 - 5 and 50 -
        // 5 give (95, 45); the surface's earlier alignment is restored afterwards.
        DrawTextAligned(surface, QStringLiteral("(10x20)"), 100, 50, font, 5, 5,
                        TextAlign::kRight | TextAlign::kBottom);
        QCOMPARE(QPoint(surface.drawn.last().x, surface.drawn.last().y), QPoint(95, 45));
        QCOMPARE(surface.drawn.last().alignMode, TextAlign::kRight | TextAlign::kBottom);
        QCOMPARE(surface.TextAlignMode(), TextAlign::kCenter | TextAlign::kBaseline);

        font.bBold = true;
        // DrawTextInRect hands the text, ampersand included, the font and the flags to the surface
        // unchanged.
        DrawTextInRect(surface, QStringLiteral("A&B"), 1, 2, 30, 40, font,
                       DrawFlags::kCenter | DrawFlags::kVCenter | DrawFlags::kSingleLine);
        QCOMPARE(surface.drawnInRect.size(), 1);
        QCOMPARE(surface.drawnInRect[0].text, QStringLiteral("A&B"));
        QVERIFY(surface.drawnInRect[0].font.bBold);
        QCOMPARE(surface.drawnInRect[0].flags,
                 DrawFlags::kCenter | DrawFlags::kVCenter | DrawFlags::kSingleLine);
    }

    void malformedTextNeverHangs()
    {
        // Random texts of code characters, brackets, separators and digits:
        // layout either fails with QobError or yields lines that move forward
        // and cover the text.
        const QList<QChar> alphabet = {kCodeStart, kCodeEnd, kFieldSeparator, QLatin1Char('('),
                                       QLatin1Char(')'), QLatin1Char('['), QLatin1Char('}'),
                                       QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r'),
                                       QLatin1Char('\n'), QLatin1Char('1'), QLatin1Char('T'),
                                       QLatin1Char('a')};
        // The fixed seed makes every run test the same 3000 texts.
        QRandomGenerator rng(20261213);
        int laidOut = 0, failed = 0;
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // Texts have 0 to 39 characters; every third one starts with a prefix of up to 29
            // characters cut from a real format code, so incomplete codes are tried.
            const int n = int(rng.bounded(40));
            for (int i = 0; i < n; ++i)
                text += alphabet[int(rng.bounded(alphabet.size()))];
            if (round % 3 == 0)
                text = FormatCode(TextFormat()).left(int(rng.bounded(30))) + text;
            // Surface height, layout width and draw width are random too, and can be 0.
            FixedTextSurface surface(int(rng.bounded(50)));
            try {
                const auto lines = MeasureLabelLines(surface, text, int(rng.bounded(30)));
                int expected = 1;
                for (const auto &l : lines) {
                    // Lines must not overlap or go backwards, each starting after the previous
                    // stop, and none may run past the text.
                    QVERIFY(l.iStart >= expected);
                    QVERIFY(l.iStop <= text.size());
                    expected = l.iStop + 1;
                }
                // round % 2 and round % 5 == 0 vary the two flags, and round % 3 gives alignments
                // 0, 1 and 2.
                DrawFormattedText(surface, text, 0, 0, int(rng.bounded(30)), 40, round % 2, round % 5 == 0,
                                  round % 3);
                BuildShadowedText(text, 0x808080);
                ++laidOut;
            } catch (const QobError &) {
                ++failed;
            }
        }
        // Both outcomes must occur more than 100 times, so that the random texts exercise the
        // layout as well as the error path.
        QVERIFY(laidOut > 100);
        QVERIFY(failed > 100);
    }
};

QTEST_GUILESS_MAIN(TestLabelLayout)
#include "tst_generate_label_layout.moc"
