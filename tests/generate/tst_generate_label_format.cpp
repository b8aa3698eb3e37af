// Label text format: writing and reading format codes, the shadowed text.
#include "TestSupport.h"
#include "generate/modText.h"
#include "model/clsShadow.h"
#include "services/QobError.h"

#include <QTest>

using namespace qob;

namespace {

// A code from its fields as they stand in the text.
QString Raw(const QStringList &fields, bool closed = true)
{
    // Builds a code exactly as it sits in label text: the start character, the fields joined by
    // the separator and, unless closed is false, the end character. Nothing is filtered here, so
    // tests can write codes the writer itself would never produce.
    QString s = QString(kCodeStart) + fields.join(kFieldSeparator);
    if (closed)
        s += kCodeEnd;
    return s;
}

// The thirteen fields a default TextFormat writes, by index: 0 face, 1 size, 2 colour, 3 to 6 the
// style letters B, I, U and S, 7 href, 8 target, 9 name, 10 events, 11 background and 12 the
// transparency letter. The tests below use these indices with DefaultWith.
const QStringList kDefaultFields = {QStringLiteral("Verdana"), QStringLiteral("10"), QStringLiteral("0"),
                                    QString(), QString(), QString(), QString(), QString(), QString(),
                                    QString(), QString(), QStringLiteral("16777215"), QStringLiteral("T")};

// Copy of the default fields with one index replaced, so a test can state a single difference;
// DefaultWith(3, "B") is the code of a bold run.
QStringList DefaultWith(int index, const QString &value)
{
    QStringList f = kDefaultFields;
    f[index] = value;
    return f;
}

TextFormat Bold()
{
    TextFormat f;
    f.bBold = true;
    return f;
}

// Seeds sName with "stale" so a code too short to carry a name still has to clear it; the 9-field
// row of shortAndLongCodes expects an empty name. pos is 1-based and must point at the code start
// character; the parser leaves it on the first character after the code end.
TextFormat Parse(const QString &text, int &pos)
{
    TextFormat f;
    f.sName = QStringLiteral("stale");
    ParseFormatCode(text, pos, f);
    return f;
}

} // namespace

// Registers TextFormat with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(qob::TextFormat)

class TestLabelFormat : public QObject {
    Q_OBJECT
private slots:
    // The writer starts from the default format, so "Hello" alone needs no code. A code is written
    // only when a non-empty run's format differs from the last one written, which is why C after B
    // adds nothing.
    void writerEmitsCodesOnlyWhereTheFormatChanges()
    {
        FormattedTextWriter plain;
        plain.Append(TextFormat(), u"Hello");
        QCOMPARE(plain.Text(), QStringLiteral("Hello"));

        FormattedTextWriter w;
        w.Append(TextFormat(), u"A");
        w.Append(Bold(), u"B");
        w.Append(Bold(), u"C");
        w.Append(TextFormat(), u"D");
        w.Append(TextFormat(), u""); // an empty run writes no code
        // A bold run with empty text writes nothing either, so the text ends on D although the
        // last format appended was bold.
        w.Append(Bold(), u"");
        // Expected: A plain, a bold code before B and C, then the full default code before D.
        QCOMPARE(w.Text(), QStringLiteral("A") + Raw(DefaultWith(3, QStringLiteral("B"))) +
                               QStringLiteral("BC") + Raw(kDefaultFields) + QStringLiteral("D"));

        // The first character is compared with the defaults.
        FormattedTextWriter first;
        first.Append(Bold(), u"x");
        QCOMPARE(first.Text(), Raw(DefaultWith(3, QStringLiteral("B"))) + QStringLiteral("x"));
    }

    void codeCharactersCannotBreakTheText()
    {
        // Characters 0, 1 and 2 in a field or a run would split the text
        // into wrong codes; they are left out.
        TextFormat f;
        f.sHref = QStringLiteral("a") + kFieldSeparator + QStringLiteral("b") + kCodeEnd;
        f.sEvents = QString(kCodeStart) + QStringLiteral("onClick");
        // FormatCode removes characters 0, 1 and 2 from every field, so the code keeps exactly 13
        // fields (12 separators) and exactly one start and one end character.
        const QString code = FormatCode(f);
        QCOMPARE(code.count(kFieldSeparator), 12);
        QCOMPARE(code.count(kCodeStart), 1);
        QCOMPARE(code.count(kCodeEnd), 1);
        // Position 1 is the code start character, the first character of the code string.
        int pos = 1;
        const TextFormat back = Parse(code, pos);
        QCOMPARE(back.sHref, QStringLiteral("ab"));
        QCOMPARE(back.sEvents, QStringLiteral("onClick"));

        FormattedTextWriter w;
        // Run text is filtered the same way: "a", start, "b", end, "c" comes out as "abc".
        w.Append(TextFormat(), QString(QStringLiteral("a") + kCodeStart + QStringLiteral("b") + kCodeEnd + QStringLiteral("c")));
        QCOMPARE(w.Text(), QStringLiteral("abc"));
    }

    // Rows cover the defaults, every field set to a non-default value, and negative numbers.
    // Characters 5 and 6 inside sEvents survive because only 0, 1 and 2 are removed.
    void codesRoundTrip_data()
    {
        QTest::addColumn<TextFormat>("format");
        QTest::newRow("default") << TextFormat();
        TextFormat all;
        all.sFace = QStringLiteral("Times New Roman");
        all.iSize = 36;
        all.lColor = 0x123456;
        all.bBold = all.bItalic = all.bUnderline = all.bStrike = true;
        all.sHref = QStringLiteral("page.htm?a=1&b=\"2\"");
        all.sTarget = QStringLiteral("_blank");
        all.sName = QStringLiteral("top");
        all.sEvents = QStringLiteral("onClick") + QChar(6) + QStringLiteral("Show") + QChar(6) +
                      QStringLiteral("Rect1") + QChar(5);
        all.lBackColor = 0xFF;
        all.bTransparent = false;
        QTest::newRow("every value") << all;
        TextFormat negative;
        negative.lColor = -1;
        negative.iSize = -3;
        QTest::newRow("negative numbers") << negative;
    }
    void codesRoundTrip()
    {
        QFETCH(TextFormat, format);
        // The code sits after one character and before "yz". With 1-based positions it starts at
        // 2, and after parsing pos must be size - 1, the position of "y", showing that the end
        // character was consumed and nothing after it.
        const QString text = QStringLiteral("x") + FormatCode(format) + QStringLiteral("yz");
        int pos = 2;
        // QCOMPARE on TextFormat uses its equality operator, so every field, including sEvents,
        // lBackColor and bTransparent, must come back unchanged.
        QCOMPARE(Parse(text, pos), format);
        QCOMPARE(pos, int(text.size()) - 1); // on the "y"
    }

    // Codes of 9 to 13 fields are accepted. Missing fields keep their defaults: empty name and
    // events, background 16777215, transparent. An empty background field also falls back to
    // 16777215, and fields after the thirteenth are ignored.
    void shortAndLongCodes_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("back");
        QTest::addColumn<bool>("transparent");
        // The nine-field base has face Verdana, size 10 and href x.htm; mid(0, 9) cuts the default
        // list after the target field.
        QStringList nine = DefaultWith(7, QStringLiteral("x.htm")).mid(0, 9);
        QTest::newRow("9 fields: older version") << nine << QString() << QString() << 16777215 << true;
        QTest::newRow("10 fields") << (nine + QStringList{QStringLiteral("n")}) << QStringLiteral("n")
                                   << QString() << 16777215 << true;
        QTest::newRow("11 fields") << (nine + QStringList{QStringLiteral("n"), QStringLiteral("e")})
                                   << QStringLiteral("n") << QStringLiteral("e") << 16777215 << true;
        QTest::newRow("12 fields, empty background")
            << (nine + QStringList{QString(), QString(), QString()}) << QString() << QString() << 16777215 << true;
        QTest::newRow("12 fields, background")
            << (nine + QStringList{QString(), QString(), QStringLiteral("255")}) << QString() << QString() << 255 << true;
        // Once a thirteenth field is present, transparency is true only for exactly "T": an empty
        // field or "t" gives an opaque format.
        QTest::newRow("13 fields, opaque")
            << (nine + QStringList{QString(), QString(), QStringLiteral("255"), QString()}) << QString()
            << QString() << 255 << false;
        QTest::newRow("13 fields, lower-case t is not transparent")
            << (nine + QStringList{QString(), QString(), QStringLiteral("255"), QStringLiteral("t")})
            << QString() << QString() << 255 << false;
        QTest::newRow("extra fields ignored")
            << (kDefaultFields + QStringList{QStringLiteral("junk"), QStringLiteral("more")}) << QString()
            << QString() << 16777215 << true;
    }
    void shortAndLongCodes()
    {
        QFETCH(QStringList, fields);
        // Position 1 is the start character; after parsing, pos equals the text size, which is the
        // 1-based position of the trailing "A".
        const QString text = Raw(fields) + QStringLiteral("A");
        int pos = 1;
        const TextFormat f = Parse(text, pos);
        QCOMPARE(pos, int(text.size()));
        QFETCH(QString, name);
        QFETCH(QString, events);
        QFETCH(int, back);
        QFETCH(bool, transparent);
        QCOMPARE(f.sName, name);
        QCOMPARE(f.sEvents, events);
        QCOMPARE(f.lBackColor, back);
        QCOMPARE(f.bTransparent, transparent);
        // Face and size come from the first two fields in every row, so a short or long code must
        // not disturb them.
        QCOMPARE(f.sFace, QStringLiteral("Verdana"));
        QCOMPARE(f.iSize, 10);
    }

    void stylesAreComparedExactly()
    {
        // A style is set only when its field is exactly its upper-case letter. "b" and the
        // trailing blank in "U " leave those styles off, while "I" and "S" set theirs. With only
        // nine fields, colour 255 still comes from field 2.
        const QString text = Raw({QStringLiteral("Arial"), QStringLiteral("12"), QStringLiteral("255"),
                                  QStringLiteral("b"), QStringLiteral("I"), QStringLiteral("U "),
                                  QStringLiteral("S"), QString(), QString()});
        int pos = 1;
        const TextFormat f = Parse(text, pos);
        QVERIFY(!f.bBold);
        QVERIFY(f.bItalic);
        QVERIFY(!f.bUnderline);
        QVERIFY(f.bStrike);
        QCOMPARE(f.lColor, 255);
    }

    void unclosedCodeRunsToTheEnd()
    {
        // There is no end character, so the code takes the rest of the text. After "ab" the code
        // starts at position 3, and pos ends at size + 1, one past the last character.
        const QString text = QStringLiteral("ab") + Raw(DefaultWith(1, QStringLiteral("14")), false);
        int pos = 3;
        const TextFormat f = Parse(text, pos);
        QCOMPARE(f.iSize, 14);
        QCOMPARE(pos, int(text.size()) + 1);
    }

    // Size parsing trims blanks, accepts a leading plus and rounds halves to even: 10.5 gives 10
    // and 11.5 gives 12.
    void numbersAreReadLeniently_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("expected");
        QTest::newRow("blanks") << QStringLiteral(" 12 ") << 12;
        QTest::newRow("sign") << QStringLiteral("+8") << 8;
        QTest::newRow("half to even down") << QStringLiteral("10.5") << 10;
        QTest::newRow("half to even up") << QStringLiteral("11.5") << 12;
    }
    void numbersAreReadLeniently()
    {
        QFETCH(QString, size);
        int pos = 1;
        QFETCH(int, expected);
        QCOMPARE(Parse(Raw(DefaultWith(1, size)), pos).iSize, expected);
    }

    // Each row must throw QobError: a non-numeric size, colour or background, an empty size, a
    // colour of 4294967296 that needs more than 32 bits, "inf", only eight fields, and a start
    // character with nothing after it.
    void badCodesFail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("size not a number") << Raw(DefaultWith(1, QStringLiteral("big")));
        QTest::newRow("empty size") << Raw(DefaultWith(1, QString()));
        QTest::newRow("colour not a number") << Raw(DefaultWith(2, QStringLiteral("#FF0000")));
        QTest::newRow("colour beyond 32 bits") << Raw(DefaultWith(2, QStringLiteral("4294967296")));
        QTest::newRow("background not a number") << Raw(DefaultWith(11, QStringLiteral("white")));
        QTest::newRow("eight fields") << Raw(kDefaultFields.mid(0, 8));
        QTest::newRow("lone character 0") << QString(kCodeStart);
        QTest::newRow("infinite size") << Raw(DefaultWith(1, QStringLiteral("inf")));
    }
    void badCodesFail()
    {
        QFETCH(QString, text);
        int pos = 1;
        TextFormat f;
        QVERIFY_THROWS_EXCEPTION(QobError, ParseFormatCode(text, pos, f));
        // BuildShadowedText parses the same codes, so it throws on the same text instead of
        // returning a shadow.
        QVERIFY_THROWS_EXCEPTION(QobError, BuildShadowedText(text, 0));
    }

    void shadowedText()
    {
        // A text without a leading code gets one; face, size, styles and
        // transparency stay, colours become the shadow colour, links go.
        QStringList hello = kDefaultFields;
        // Both the colour (index 2) and the background (index 11) take the number passed as the
        // shadow; every other default field stays as it is.
        hello[2] = hello[11] = QStringLiteral("8421504");
        QCOMPARE(BuildShadowedText(QStringLiteral("Hello"), 8421504), Raw(hello) + QStringLiteral("Hello"));

        clsShadow shadow;
        shadow.lShadowColor = 0x999999;
        // A nine-field code carries no transparency field, so it reads as transparent and its
        // shadow code writes T.
        QStringList linked = {QStringLiteral("Arial"), QStringLiteral("14"), QStringLiteral("255"),
                              QStringLiteral("B"), QString(), QStringLiteral("U"), QString(),
                              QStringLiteral("x.htm"), QStringLiteral("_top")}; // nine fields
        // The second code is the default with an empty transparency field, so the shadow of "c" is
        // opaque.
        const QString text = Raw(linked) + QStringLiteral("a\r\nb") +
                             Raw(DefaultWith(12, QString())) + QStringLiteral("c");
        // 10066329 is 0x999999 in decimal. Href and target are emptied while face, size, bold and
        // underline are kept, and the shadow code is written out with all thirteen fields.
        QStringList linkedShadow = {QStringLiteral("Arial"), QStringLiteral("14"), QStringLiteral("10066329"),
                                    QStringLiteral("B"), QString(), QStringLiteral("U"), QString(), QString(),
                                    QString(), QString(), QString(), QStringLiteral("10066329"),
                                    QStringLiteral("T")};
        QStringList opaqueShadow = kDefaultFields;
        opaqueShadow[2] = opaqueShadow[11] = QStringLiteral("10066329");
        opaqueShadow[12] = QString();
        // The CR LF between a and b is copied unchanged; only the codes are rewritten.
        QCOMPARE(BuildShadowedText(text, shadow),
                 Raw(linkedShadow) + QStringLiteral("a\r\nb") + Raw(opaqueShadow) + QStringLiteral("c"));

        // The project reader takes it through a plain function pointer.
        QString (*builder)(const QString &, const clsShadow &) = &BuildShadowedText;
        // Taking the address checks the exact signature. An empty text still yields one code: the
        // default fields with the shadow colour and T for transparency.
        QCOMPARE(builder(QString(), shadow), Raw(opaqueShadow.mid(0, 12) + QStringList{QStringLiteral("T")}));
    }

    void plainText()
    {
        // The last code has no end character, so it runs to the end of the text and contributes no
        // characters.
        const QString text = QStringLiteral("A") + Raw(kDefaultFields) + QStringLiteral("B\r\n") +
                             Raw(kDefaultFields, false);
        // PlainTextOf keeps the run characters, including CR LF, and drops every code, closed or
        // not.
        QCOMPARE(PlainTextOf(text), QStringLiteral("AB\r\n"));
    }
};

// Runs the slots under a QCoreApplication without a GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLabelFormat)
#include "tst_generate_label_format.moc"
