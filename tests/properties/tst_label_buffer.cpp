// The label editor's text model against the deterministic text surface:
// 10-point characters are 5 px wide (6 bold), 15 px high with descent 2;
// 20 points: 10 px, 30 px, descent 5; 4 points: 2 px, 6 px, descent 1.
#include "LineDescription.h"
#include "TestSupport.h"
#include "document/LabelTextBuffer.h"
#include "generate/FixedTextSurface.h"
#include "generate/modText.h"
#include "services/QobError.h"

#include <QTest>

using namespace qob;

namespace {

// Exercises LabelTextBuffer, the model behind the label editor, on a FixedTextSurface whose
// character sizes are fixed per point size, so every width, height and caret position below can be
// worked out by hand. Small helpers build formats with one field changed. Run turns a string of
// key letters into calls on the buffer, and Label pairs a fresh surface with a buffer laid out in
// a given width. The buffer always ends in a CR LF terminator of two records, which PlainText
// includes and FormattedText leaves out; positions and columns count from 1. Layouts are compared
// as Describe strings, one per line.
TextFormat Bold()
{
    TextFormat f;
    f.bBold = true;
    return f;
}

TextFormat Italic()
{
    TextFormat f;
    f.bItalic = true;
    return f;
}

TextFormat Size(int points)
{
    TextFormat f;
    f.iSize = points;
    return f;
}

TextFormat Linked()
{
    TextFormat f;
    f.sHref = QStringLiteral("page.htm");
    f.sTarget = QStringLiteral("_blank");
    f.sName = QStringLiteral("top");
    f.sEvents = QStringLiteral("onclick") + QChar(6) + QStringLiteral("1") + QChar(5);
    // 0x0000FF is the 255 that the drawing test reads back as the colour of the linked characters.
    f.lColor = 0x0000FF;
    return f;
}

QString Code(const TextFormat &f)
{
    return FormatCode(f);
}

QString Caret(const LabelTextBuffer &b)
{
    // Line and column as "line,column", the form the data rows use.
    return QStringLiteral("%1,%2").arg(b.CaretLine()).arg(b.CaretColumn());
}

// Runs an editing script, one key per character:
//   R L U D  caret right, left, up, down     P N  page up, page down
//   H E      home, end                       ^ $  ctrl+home, ctrl+end
//   [        shift held for the moves that follow (they extend a selection;
//            other moves take the anchor along)
//   A        select all                      B X  backspace, delete
//   C K V    copy, cut, paste what was copied or cut
//   I        italic on the selection         G    20 points on the selection
//   !        types "i" in 4 points           \n   enter
//   anything else is typed in the default format.
void Run(LabelTextBuffer &b, const QString &script)
{
    // Holds only what C or K returned in this script, so V with nothing copied pastes an empty
    // string.
    QString clipboard;
    bool shift = false;
    for (const QChar k : script) {
        // After a move the anchor follows the caret unless shift is held, so plain moves leave no
        // selection and shifted ones grow it from where the anchor was.
        if (QStringLiteral("RLUDPNHE^$").contains(k)) {
            switch (k.unicode()) {
            case 'R': b.MoveRight(); break;
            case 'L': b.MoveLeft(); break;
            case 'U': b.MoveUp(); break;
            case 'D': b.MoveDown(); break;
            case 'P': b.PageUp(); break;
            case 'N': b.PageDown(); break;
            case 'H': b.Home(false); break;
            case 'E': b.End(false); break;
            case '^': b.Home(true); break;
            default: b.End(true); break;
            }
            if (!shift)
                b.SetAnchor(b.CaretPos());
            continue;
        }
        // Moves skip this line through continue, so shift stays set across a whole run of moves
        // after "[" and is cleared by the next key that is not a move.
        shift = k == u'[';
        switch (k.unicode()) {
        case '[': break;
        case 'A': b.SelectAll(); break;
        case 'B': b.Backspace(); break;
        case 'X': b.Delete(); break;
        case 'C': clipboard = b.Copy(); break;
        case 'K': clipboard = b.Cut(); break;
        // Pasted with the default format; when the string is the one just copied,
        // copyPasteKeepsFormatting shows that the copied records come back with their own formats
        // instead.
        case 'V': b.Paste(clipboard, TextFormat()); break;
        case 'I': b.ApplyToSelection(FormatField::kItalic, Italic()); break;
        case 'G': b.ApplyToSelection(FormatField::kSize, Size(20)); break;
        // At 4 points "i" is 2 px wide, narrow enough to fit gaps that a 5 px character cannot.
        case '!': b.TypeCharacter(QLatin1Char('i'), Size(4)); break;
        case '\n': b.TypeEnter(TextFormat()); break;
        default: b.TypeCharacter(k, TextFormat()); break;
        }
    }
}

// A buffer on a surface of its own, laid out in `width` pixels.
struct Label {
    // Declared before b, which is built on it; members are initialised in declaration order.
    FixedTextSurface surface;
    LabelTextBuffer b{surface};
    Label(const QString &text, int width)
    {
        // The width is set before Load, since tests read Lines right after construction without
        // calling Layout.
        b.SetMaxWidth(width);
        b.Load(text);
    }
};

// The format of every character, written out.
QStringList Formats(const LabelTextBuffer &b)
{
    QStringList out;
    // Positions run from 1 to Count, so the list also holds the two terminator records.
    for (int pos = 1; pos <= b.Count(); ++pos)
        out << Code(b.FormatOf(pos));
    return out;
}

} // namespace

class TestLabelBuffer : public QObject {
    Q_OBJECT
private slots:
    void emptyLabel()
    {
        Label label(QString(), 100);
        LabelTextBuffer &b = label.b;
        QCOMPARE(b.Count(), 2);
        QCOMPARE(b.FormattedText(), QString());
        QCOMPARE(b.PlainText(), QStringLiteral("\r\n"));
        QCOMPARE(qobtest::Describe(b.Lines()), QStringList{QStringLiteral("1-0/15/crlf/0/2")});
        QCOMPARE(Caret(b), QStringLiteral("1,1"));
        QVERIFY(!b.HasSelection());
    }

    // A text this editor wrote comes back byte for byte.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // The code of the default format is written only when a run returns to it, never at the
        // start, as the plain "Hello world" row shows.
        const QString normal = Code(TextFormat());
        QTest::newRow("empty") << QString();
        QTest::newRow("default format, no code") << QStringLiteral("Hello world");
        QTest::newRow("one bold run") << Code(Bold()) + QStringLiteral("ab");
        QTest::newRow("runs and a return to the default")
            << QStringLiteral("a") + Code(Bold()) + QStringLiteral("b") + normal + QStringLiteral("c");
        QTest::newRow("link with events, opaque background")
            << QStringLiteral("see ") + Code(Linked()) + QStringLiteral("here") + normal + QStringLiteral(".");
        QTest::newRow("lines, an empty one and a final line break")
            << QStringLiteral("one\r\n\r\n") + Code(Size(20)) + QStringLiteral("two\r\n");
        QTest::newRow("line break in another format")
            << QStringLiteral("ab") + Code(Italic()) + QStringLiteral("\r\n") + normal + QStringLiteral("cd");
        QTest::newRow("other faces, characters outside Latin-1")
            << Code([] { TextFormat f; f.sFace = QStringLiteral("Times New Roman"); return f; }())
                   + QStringLiteral("\u20ac \u4e2d") + normal + QStringLiteral("x");
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        Label label(text, 40);
        LabelTextBuffer &b = label.b;
        QCOMPARE(b.FormattedText(), text);
        // PlainTextOf drops the codes, and the buffer adds its terminator.
        QCOMPARE(b.PlainText(), PlainTextOf(text) + QStringLiteral("\r\n"));
    }

    // Texts from elsewhere keep their characters and formats but are written
    // back in the editor's own way.
    void normalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        const QString sep(QChar(2));
        // This code has nine fields separated by QChar(2) between QChar(0) and QChar(1), and its
        // fourth field is "B"; it loads as bold and is written back in the editor's own code for
        // Bold.
        const QString nineFieldBold = QChar(0) + QStringLiteral("Verdana") + sep + QStringLiteral("10") + sep
                                      + QStringLiteral("0") + sep + QStringLiteral("B") + sep + sep + sep + sep
                                      + sep + QChar(1);
        QTest::newRow("nine fields") << nineFieldBold + QStringLiteral("ab") << Code(Bold()) + QStringLiteral("ab");
        // A default code at the start changes nothing, so it is dropped.
        QTest::newRow("code of the default format first")
            << Code(TextFormat()) + QStringLiteral("ab") << QStringLiteral("ab");
        // A repeated code merges with the run before it.
        QTest::newRow("same code twice")
            << Code(Bold()) + QStringLiteral("a") + Code(Bold()) + QStringLiteral("b")
            << Code(Bold()) + QStringLiteral("ab");
        // Of two codes in a row only the second reaches the character, so only it is written.
        QTest::newRow("codes in a row") << Code(Italic()) + Code(Bold()) + QStringLiteral("a")
                                        << Code(Bold()) + QStringLiteral("a");
        // A code with no characters after it is dropped, whether or not it is closed.
        QTest::newRow("code at the end") << QStringLiteral("ab") + Code(Bold()) << QStringLiteral("ab");
        QTest::newRow("code without its end") << QStringLiteral("ab") + Code(Bold()).chopped(1)
                                              << QStringLiteral("ab");
    }
    void normalised()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        Label label(text, 100);
        LabelTextBuffer &b = label.b;
        QCOMPARE(b.FormattedText(), written);
        // The written text, loaded again, must give the same characters and the same format for
        // each of them.
        const Label again(written, 100);
        QCOMPARE(b.PlainText(), again.b.PlainText());
        // Formats of the characters (the terminator takes the format in
        // effect at the end, which is not written).
        QCOMPARE(Formats(b).mid(0, b.Count() - 2), Formats(again.b).mid(0, again.b.Count() - 2));
    }

    void loadCutsLongTexts()
    {
        Label label(QString(70000, QLatin1Char('a')), 100);
        LabelTextBuffer &b = label.b;
        // The 70000 characters are cut to kMaxLoadedText, plus the two terminator records.
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxLoadedText + 2);
        QVERIFY(b.PlainText().endsWith(QStringLiteral("a\r\n")));

        // Codes do not count toward the cut: a text as long as the editor
        // lets it grow loads whole, whatever codes it holds.
        const QString head(LabelTextBuffer::kMaxLoadedText - 2, QLatin1Char('a'));
        // head plus "bb" is kMaxLoadedText characters, so the buffer holds kMaxRecords =
        // kMaxLoadedText + 2 records and the code costs none of them.
        b.Load(head + Code(Bold()) + QStringLiteral("bb"));
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords);
        QCOMPARE(b.FormattedText(), head + Code(Bold()) + QStringLiteral("bb"));
        // One character more is cut, the code before it kept whole.
        b.Load(head + Code(Bold()) + QStringLiteral("bbb"));
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords);
        // The third "b" is the one dropped, so FormattedText is back to the two-"b" text.
        QCOMPARE(b.FormattedText(), head + Code(Bold()) + QStringLiteral("bb"));
    }

    void badCodeThrowsAndKeepsTheText()
    {
        Label label(QStringLiteral("keep"), 100);
        LabelTextBuffer &b = label.b;
        // Here the code's second field reads "big" where the nine-field code has "10"; Load throws
        // QobError, and the text already in the buffer stays as it was.
        QVERIFY_THROWS_EXCEPTION(QobError, b.Load(QChar(0) + QStringLiteral("Verdana") + QChar(2)
                                                  + QStringLiteral("big") + QChar(1) + QStringLiteral("x")));
        QCOMPARE(b.PlainText(), QStringLiteral("keep\r\n"));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("characters wrap, the width is reached exactly")
            << QStringLiteral("abcdef") << 20
            << QStringList{QStringLiteral("1-4/15/-/20/2"), QStringLiteral("5-6/15/crlf/10/2")};
        // The space is measured and wrapped like any character: "ab " is 15 px.
        QTest::newRow("spaces are characters like any other")
            << QStringLiteral("ab cd") << 15
            << QStringList{QStringLiteral("1-3/15/-/15/2"), QStringLiteral("4-5/15/crlf/10/2")};
        QTest::newRow("CR LF ends a line; a final one leaves an empty line")
            << QStringLiteral("ab\r\n\r\ncd\r\n") << 100
            << QStringList{QStringLiteral("1-2/15/crlf/10/2"), QStringLiteral("5-4/15/crlf/0/2"),
                           QStringLiteral("7-8/15/crlf/10/2"), QStringLiteral("11-10/15/crlf/0/2")};
        // The 20-point "b" sets the line to 30 px with descent 5; the width is 5 + 10 = 15.
        QTest::newRow("tallest character gives height and descent")
            << QStringLiteral("a") + Code(Size(20)) + QStringLiteral("b") << 100
            << QStringList{QStringLiteral("1-2/30/crlf/15/5")};
        QTest::newRow("the CR's height counts")
            << QStringLiteral("a") + Code(Size(20)) + QStringLiteral("\r\n") + Code(TextFormat())
                   + QStringLiteral("b")
            << 100 << QStringList{QStringLiteral("1-1/30/crlf/5/5"), QStringLiteral("4-4/15/crlf/5/2")};
        QTest::newRow("a character wider than the area stops the layout")
            << QStringLiteral("ab") + Code(Size(60)) + QStringLiteral("W") + Code(TextFormat())
                   + QStringLiteral("cd")
            << 20 << QStringList{QStringLiteral("1-2/15/-/10/2")};
        // 4 px is narrower than any 10-point character, so the layout is a single empty line,
        // described with height 16 and descent 0.
        QTest::newRow("nothing fits: one empty line")
            << QStringLiteral("ab") << 4 << QStringList{QStringLiteral("1-0/16/-/0/0")};
    }
    void layout()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        Label label(text, width);
        LabelTextBuffer &b = label.b;
        QTEST(qobtest::Describe(b.Lines()), "lines");
    }

    void caretMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("caret");
        QTest::addColumn<int>("pos");
        // "abcdef" at 20 px: "abcd" / "ef" — position 5 is both the end of
        // line 1 and the start of line 2.
        const QString wrapped = QStringLiteral("abcdef");
        QTest::newRow("to the end of a wrapped line") << wrapped << 20 << "RRRR" << "1,5" << 5;
        QTest::newRow("right at a wrap point passes no character") << wrapped << 20 << "RRRRR" << "2,1" << 5;
        QTest::newRow("left at a wrap point passes no character") << wrapped << 20 << "DL" << "1,5" << 5;
        // From 1,3 one Right passes both CR and LF, going from position 3 to 5.
        QTest::newRow("right at a line break passes CR LF") << "ab\r\ncd" << 100 << "RRR" << "2,1" << 5;
        QTest::newRow("left at a line break") << "ab\r\ncd" << 100 << "DL" << "1,3" << 3;
        QTest::newRow("right stops at the end") << "ab" << 100 << "RRRRR" << "1,3" << 3;
        QTest::newRow("left stops at the start") << "ab" << 100 << "L" << "1,1" << 1;
        QTest::newRow("down cuts the column") << "abcd\r\nx" << 100 << "EDU" << "1,2" << 2;
        QTest::newRow("down stops at the last line") << "a\r\nb" << 100 << "DDD" << "2,1" << 4;
        QTest::newRow("page down and up: five lines")
            << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8" << 100 << "NRP" << "1,2" << 2;
        QTest::newRow("page down stops at the last line")
            << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8" << 100 << "NN" << "8,1" << 22;
        QTest::newRow("home and end") << wrapped << 20 << "DEH" << "2,1" << 5;
        // Ctrl+End puts the caret on the terminator, position 7, after "abcdef".
        QTest::newRow("ctrl+end, ctrl+home") << wrapped << 20 << "$" << "2,3" << 7;
        QTest::newRow("ctrl+home") << wrapped << 20 << "$^" << "1,1" << 1;
        QTest::newRow("select all ends on the last line") << wrapped << 20 << "A" << "2,3" << 7;
    }
    void caretMoves()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, keys);
        Label label(text, width);
        LabelTextBuffer &b = label.b;
        Run(b, keys);
        QTEST(Caret(b), "caret");
        // Both forms are checked, since a wrap point has one position but two caret places.
        QTEST(b.CaretPos(), "pos");
    }

    void editing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("caret");
        const QString wrapped = QStringLiteral("abcdef");
        QTest::newRow("typing") << "" << 100 << "ab" << "ab\r\n" << "1,3";
        QTest::newRow("typing at a full line goes on on the next")
            << "abcd" << 20 << "Ex" << "abcdx\r\n" << "2,2";
        // R, then shifted RR, selects "bc"; typing "x" replaces it.
        QTest::newRow("typing replaces the selection") << "abcd" << 100 << "R[RRx" << "axd\r\n" << "1,3";
        QTest::newRow("enter") << "abcd" << 100 << "RR\n" << "ab\r\ncd\r\n" << "2,1";
        QTest::newRow("enter at the end") << "ab" << 100 << "E\n" << "ab\r\n\r\n" << "2,1";
        QTest::newRow("backspace at a continued line takes the previous line's last character")
            << wrapped << 20 << "DB" << "abcef\r\n" << "1,4";
        QTest::newRow("backspace joins lines, CR LF as one") << "ab\r\ncd" << 100 << "DB" << "abcd\r\n" << "1,3";
        QTest::newRow("backspace at the start") << "ab" << 100 << "B" << "ab\r\n" << "1,1";
        QTest::newRow("delete joins lines, CR LF as one") << "ab\r\ncd" << 100 << "EX" << "abcd\r\n" << "1,3";
        QTest::newRow("delete at a continued line") << wrapped << 20 << "DX" << "abcdf\r\n" << "2,1";
        // Delete at the end is refused twice because the terminator cannot go; Backspace then
        // removes "b".
        QTest::newRow("delete never takes the terminator") << "ab" << 100 << "EXXB" << "a\r\n" << "1,2";
        QTest::newRow("delete the selection backwards") << "abcd" << 100 << "E[LLX" << "ab\r\n" << "1,3";
        QTest::newRow("select all, delete") << "ab\r\ncd" << 100 << "AX" << "\r\n" << "1,1";
        QTest::newRow("select all, backspace") << wrapped << 20 << "AB" << "\r\n" << "1,1";
        QTest::newRow("cut and paste elsewhere") << "abcd" << 100 << "[RRKEV" << "cdab\r\n" << "1,5";
        // C copies "a"; the unshifted R drops the selection, then shifted R selects "c", and V
        // pastes "a" over it.
        QTest::newRow("copy and paste over the selection") << "abcd" << 100 << "[RCR[RV" << "abad\r\n" << "1,4";
        QTest::newRow("paste without anything copied") << "ab" << 100 << "V" << "ab\r\n" << "1,1";
    }
    void editing()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, keys);
        Label label(text, width);
        LabelTextBuffer &b = label.b;
        Run(b, keys);
        QTEST(b.PlainText(), "plain");
        QTEST(Caret(b), "caret");
        // Every row must end with the anchor back on the caret, leaving no selection.
        QCOMPARE(b.Anchor(), b.CaretPos());
    }

    // The layout redone from the line of a change equals a full layout.
    void incrementalLayout_data()
    {
        QTest::addColumn<QString>("keys");
        // "aaaa" (20 px) of 23 leaves room for a 2 px character but not for
        // the bold "b" (6 px) that follows; then "b", "ii" (2 px each), "cc" /
        // "c" and a line break / "dddd" / "dddd" / "dd".
        QTest::newRow("a narrow character moves up to the previous line") << "D!";
        QTest::newRow("deleting the first character of a line lets the next move up") << "DX";
        QTest::newRow("backspace at a wrap point") << "DB";
        QTest::newRow("enter in the middle") << "DRR\n";
        QTest::newRow("typing at the end") << "$xyz";
        QTest::newRow("paste of several lines") << "[DDCUUV";
        QTest::newRow("bigger font on the selection") << "RR[DDG";
        QTest::newRow("narrow characters typed on a later line") << "DD!!!!";
        QTest::newRow("cut across lines") << "R[DDRK";
        QTest::newRow("select all, delete, type") << "AXabc\nd";
    }
    void incrementalLayout()
    {
        QFETCH(QString, keys);
        // Made empty and loaded afterwards, in the 23 px width the comment above works with.
        Label label(QString(), 23);
        LabelTextBuffer &b = label.b;
        b.Load(QStringLiteral("aaaa") + Code(Bold()) + QStringLiteral("b") + Code(Size(4)) + QStringLiteral("ii")
               + Code(TextFormat()) + QStringLiteral("ccc\r\ndddddddddd"));
        Run(b, keys);
        const QStringList incremental = qobtest::Describe(b.Lines());
        const QString caret = Caret(b);
        b.Layout(1);
        QCOMPARE(incremental, qobtest::Describe(b.Lines()));
        QCOMPARE(Caret(b), caret);
    }

    void typingInFormats()
    {
        Label label(QString(), 100);
        LabelTextBuffer &b = label.b;
        b.TypeCharacter(QLatin1Char('a'), Bold());
        b.TypeCharacter(QLatin1Char('b'), Bold());
        // Two characters typed in the same format form one run behind a single code.
        QCOMPARE(b.FormattedText(), Code(Bold()) + QStringLiteral("ab"));

        // Italic on "b" alone: a second code before it.
        b.SetCaret(1, 2);
        b.SetAnchor(b.CaretPos());
        b.End(false);
        TextFormat boldItalic = Bold();
        boldItalic.bItalic = true;
        // kItalic takes only the italic field from Italic(), so "b" keeps its bold, becomes bold
        // italic, and needs a second code.
        b.ApplyToSelection(FormatField::kItalic, Italic());
        QCOMPARE(b.FormattedText(), Code(Bold()) + QStringLiteral("a") + Code(boldItalic) + QStringLiteral("b"));
        // Measured again: bold stays 6 px wide.
        QCOMPARE(b.Lines().at(0).wRealDim, 12);

        // A different size changes the measurements and the layout.
        b.ApplyToSelection(FormatField::kSize | FormatField::kBold, Size(20));
        QCOMPARE(b.Char(2).iWidth, 10);
        QCOMPARE(qobtest::Describe(b.Lines()), QStringList{QStringLiteral("1-2/30/crlf/16/5")});
    }

    void pasteText_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("caret");
        // The tab becomes four spaces, six characters in all, so the caret ends at 1,7.
        QTest::newRow("tab becomes four spaces") << "a\tb" << "a    b\r\n" << "1,7";
        QTest::newRow("line breaks become CR LF") << "a\nb\r\nc\rd" << "a\r\nb\r\nc\r\nd\r\n" << "4,2";
        QTest::newRow("empty: nothing") << "" << "\r\n" << "1,1";
    }
    void pasteText()
    {
        QFETCH(QString, clipboard);
        Label label(QString(), 100);
        LabelTextBuffer &b = label.b;
        b.Paste(clipboard, Bold());
        QTEST(b.PlainText(), "plain");
        QTEST(Caret(b), "caret");
        // Checked only when something was pasted: the first character then carries the given Bold.
        if (b.Count() > 2)
            QCOMPARE(b.FormatOf(1), Bold());
    }

    void copyPasteKeepsFormatting()
    {
        Label label(QString(), 200);
        LabelTextBuffer &b = label.b;
        const QString text = QStringLiteral("x") + Code(Linked()) + QStringLiteral("ab") + Code(Size(20))
                             + QStringLiteral("c") + Code(TextFormat()) + QStringLiteral("y");
        b.Load(text);
        b.SetCaret(1, 2);
        b.SetAnchor(b.CaretPos());
        b.SetCaret(1, 5);
        // Positions 2 to 4 hold "abc" across the linked run and the 20-point run; Copy returns the
        // plain characters.
        QCOMPARE(b.Copy(), QStringLiteral("abc"));

        // Pasted inside: the copied records, formats and measurements.
        b.End(false);
        b.SetAnchor(b.CaretPos());
        // The string equals what was just copied, so the copied records come in with their link
        // and 20-point formats and their widths, not Italic; "c" lands at position 8 and keeps its
        // 10 px.
        b.Paste(QStringLiteral("abc"), Italic());
        QCOMPARE(b.FormattedText(), text + Code(Linked()) + QStringLiteral("ab") + Code(Size(20)) + QStringLiteral("c"));
        QCOMPARE(b.Char(8).iWidth, 10);

        // Text copied elsewhere takes the given format.
        b.Paste(QStringLiteral("ab"), Italic());
        QCOMPARE(b.FormatOf(9), Italic());
        QCOMPARE(b.FormatOf(10), Italic());
        QCOMPARE(b.PlainText(), QStringLiteral("xabcyabcab\r\n"));
    }

    void recordLimit()
    {
        // kMaxRecords - 4 characters plus the two terminator records make kMaxRecords - 2.
        Label label(QString(LabelTextBuffer::kMaxRecords - 4, QLatin1Char('a')), 1000);
        LabelTextBuffer &b = label.b;
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords - 2);

        b.SetCaret(1, 2);
        b.SetAnchor(1);
        b.Paste(QStringLiteral("xyzw"), TextFormat()); // one replaced, three more: too many
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords - 2);
        // The refused paste keeps the selection of position 1 and inserts nothing.
        QVERIFY(b.HasSelection());
        QVERIFY(!b.PlainText().contains(QLatin1Char('x')));

        b.Paste(QStringLiteral("xyz"), TextFormat()); // exactly fills it
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords);
        // With the buffer full, Insert reports false, and typing and Enter change nothing either;
        // the caret stays at 4, after "xyz".
        QVERIFY(!b.Insert(QStringLiteral("q"), TextFormat()));
        b.TypeCharacter(QLatin1Char('q'), TextFormat());
        b.TypeEnter(TextFormat());
        QCOMPARE(b.Count(), LabelTextBuffer::kMaxRecords);
        QCOMPARE(b.PlainText().left(5), QStringLiteral("xyzaa"));
        QCOMPARE(b.CaretPos(), 4);
    }

    void hitTest_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("firstVisible");
        QTest::addColumn<QString>("caret");
        // "abc" / "de" / "" in an area 105 px wide (lines within 100 px).
        QTest::newRow("left edge") << 0 << 0 << 0 << 1 << "1,1";
        QTest::newRow("inside the first character") << 0 << 4 << 14 << 1 << "1,1";
        QTest::newRow("second character") << 0 << 5 << 3 << 1 << "1,2";
        // Right of "abc", the caret goes after its last character, column 4.
        QTest::newRow("right of the line") << 0 << 90 << 3 << 1 << "1,4";
        QTest::newRow("second line") << 0 << 7 << 15 << 1 << "2,2";
        QTest::newRow("below the text: last line") << 0 << 7 << 500 << 1 << "3,1";
        QTest::newRow("scrolled") << 0 << 7 << 0 << 2 << "2,2";
        // Alignment uses the 100 px layout width, not the 105 px area. Centred, the 15 px "abc"
        // starts at (100 - 15) / 2 = 42, so x 30 is left of it, and x 47, 5 px in, is column 2.
        // Right-aligned, it starts at 85, so x 95, 10 px in, is column 3.
        QTest::newRow("centred: left of the line") << 1 << 30 << 0 << 1 << "1,1";
        QTest::newRow("centred: second character") << 1 << 47 << 0 << 1 << "1,2";
        QTest::newRow("right aligned") << 2 << 95 << 0 << 1 << "1,3";
    }
    void hitTest()
    {
        QFETCH(int, alignment);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, firstVisible);
        Label label(QStringLiteral("abc\r\nde\r\n"), 100);
        LabelTextBuffer &b = label.b;
        int line = 0;
        int column = 0;
        b.HitTest(x, y, firstVisible, alignment, 105, line, column);
        QTEST(QStringLiteral("%1,%2").arg(line).arg(column), "caret");
    }

    void drawing()
    {
        TextFormat opaque;
        opaque.bTransparent = false;
        opaque.lBackColor = 0x00FF00;
        Label label(QStringLiteral("a") + Code(opaque) + QStringLiteral("bc") + Code(Linked()) + QStringLiteral("de")
                        + Code(Size(20)) + QStringLiteral("\r\nf\r\ng"),
                    95);
        LabelTextBuffer &b = label.b;
        // Select "cd": the selection cuts both runs.
        b.SetCaret(1, 3);
        b.SetAnchor(b.CaretPos());
        b.SetCaret(1, 5);

        FixedTextSurface surface;
        LabelDrawOptions options;
        options.iAreaWidth = 100;
        options.iAreaHeight = 40;
        options.iAlignment = 2;
        options.lSelectionColor = 0x00FFFF;
        options.bWithCaret = true;
        const LabelDrawResult r = DrawLabelText(surface, b, options);

        // Line 1 is 25 px wide, right-aligned in 95: x from 70; 30 px high
        // (its CR is 20 points), descent 5, so the baseline is at 25.
        QStringList drawn;
        // Each entry reads text@x,y (y being the baseline), then the back colour when drawn opaque
        // or "-", then the font colour.
        for (const FixedTextSurface::Drawn &d : surface.drawn)
            drawn << QStringLiteral("%1@%2,%3 %4 %5").arg(d.text).arg(d.x).arg(d.y)
                         .arg(d.opaque ? QString::number(d.backColor) : QStringLiteral("-"))
                         .arg(d.font.lColor);
        QCOMPARE(drawn, (QStringList{QStringLiteral("a@70,25 - 0"), QStringLiteral("b@75,25 65280 0"),
                                     QStringLiteral("c@80,25 65535 0"), QStringLiteral("d@85,25 65535 255"),
                                     QStringLiteral("e@90,25 - 255"),
                                     // line 2: 10 px wide, 30 high (starts in 20 points)
                                     QStringLiteral("f@85,55 - 0")}));
        QCOMPARE(surface.drawn.at(0).alignMode, TextAlign::kLeft | TextAlign::kBaseline);
        QCOMPARE(r.iLastDrawnLine, 2);
        QCOMPARE(r.iCaretX, 90);
        QCOMPARE(r.iCaretTop, 0);
        QCOMPARE(r.iCaretBottom, 30);
        QCOMPARE(int(r.markers.size()), 2);
        QCOMPARE(r.markers[0].x1, 86);
        QCOMPARE(r.markers[0].x2, 89);
        QCOMPARE(r.markers[0].y, 30);
        QCOMPARE(r.markers[1].lColor, 255);

        // Clear Link: all four values gone, no more markers.
        b.SelectAll();
        b.ApplyToSelection(FormatField::kLink, TextFormat());
        QVERIFY(!b.FormatOf(4).HasLink());
        // The colour is not among the link's fields, so position 4 keeps 255 after the clear.
        QCOMPARE(b.FormatOf(4).lColor, 255);
        FixedTextSurface again;
        QVERIFY(DrawLabelText(again, b, options).markers.empty());
    }

    void caretOutsideTheDrawnLines()
    {
        Label label(QStringLiteral("1\r\n2\r\n3\r\n4"), 95);
        LabelTextBuffer &b = label.b;
        b.End(true);
        FixedTextSurface surface;
        LabelDrawOptions options;
        options.iAreaWidth = 100;
        options.iAreaHeight = 20;
        options.iFirstVisibleLine = 2;
        options.bWithCaret = true;
        const LabelDrawResult r = DrawLabelText(surface, b, options);
        QCOMPARE(r.iLastDrawnLine, 3); // the line cut by the bottom is drawn
        QCOMPARE(r.iCaretX, -1);
        QCOMPARE(surface.drawn.size(), 2);
    }
};

// No GUI application is needed: the fixed surface measures and records drawing on its own.
QTEST_GUILESS_MAIN(TestLabelBuffer)
#include "tst_label_buffer.moc"
