// Reading the parameters of effects list entries.
#include "TestSupport.h"
#include "pictures/PicEffectParams.h"

#include <QtTest>

using namespace qob;

class TestEffectParams : public QObject {
    Q_OBJECT

private slots:
    void effectParameter_data();
    void effectParameter();
    void number_data();
    void number();
    void integers_data();
    void integers();
    void colour_data();
    void colour();
    void splitColour_data();
    void splitColour();
};

// EffectParameter takes the nth bracketed group, counting from 1. A missing group, no brackets at
// all or n of 0 give an empty string; blanks are trimmed, an unclosed group runs to the end, and
// "X((5)" shows that an extra opening bracket is dropped.
void TestEffectParams::effectParameter_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << "Brighten/Darken(20)" << 1 << "20";
    QTest::newRow("first of two") << "Top C.Slide(100)(CCCC00)" << 1 << "100";
    QTest::newRow("second of two") << "Top C.Slide(100)(CCCC00)" << 2 << "CCCC00";
    QTest::newRow("missing second") << "Emboss(C0C0C0)" << 2 << "";
    QTest::newRow("none") << "Blur" << 1 << "";
    QTest::newRow("blanks trimmed") << "Noise(  -20 )" << 1 << "-20";
    QTest::newRow("no closing bracket") << "Noise(30" << 1 << "30";
    QTest::newRow("nested brackets removed") << "X((5)" << 1 << "5";
    QTest::newRow("empty") << "Noise()" << 1 << "";
    QTest::newRow("n zero") << "Noise(3)" << 0 << "";
}

void TestEffectParams::effectParameter()
{
    QFETCH(QString, entry);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(EffectParameter(entry, n), expected);
}

// Every row must yield a value, never an empty optional: text without a leading number reads as 0,
// and trailing letters or blanks are ignored.
void TestEffectParams::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "20" << 20.0;
    QTest::newRow("negative") << "-20" << -20.0;
    QTest::newRow("fraction") << "12.5" << 12.5;
    QTest::newRow("leading part") << "35abc" << 35.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("blanks") << "  7 " << 7.0;
}

void TestEffectParams::number()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> v = ReadEffectNumber(text);
    QVERIFY(v.has_value());
    QCOMPARE(*v, expected);
}

// Both readers round halves to even, so 2.5 gives 2 and 3.5 gives 4; a value outside the target
// range gives no value, shown here as -99999 through value_or.
void TestEffectParams::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("int16"); // -99999 when refused
    QTest::addColumn<int>("int32");
    const int refused = -99999;
    QTest::newRow("plain") << "20" << 20 << 20;
    QTest::newRow("half to even down") << "2.5" << 2 << 2;
    QTest::newRow("half to even up") << "3.5" << 4 << 4;
    QTest::newRow("negative half") << "-2.5" << -2 << -2;
    QTest::newRow("16-bit top") << "32767" << 32767 << 32767;
    // 32767.5 rounds to the even 32768, one past the 16-bit top, so only the 32-bit reader accepts
    // it.
    QTest::newRow("16-bit overflow") << "32767.5" << refused << 32768;
    QTest::newRow("16-bit bottom") << "-32768" << -32768 << -32768;
    QTest::newRow("32-bit overflow") << "3000000000" << refused << refused;
    // A 400-digit number, far past any integer range.
    QTest::newRow("huge") << QString(400, QLatin1Char('9')) << refused << refused;
}

void TestEffectParams::integers()
{
    QFETCH(QString, text);
    QFETCH(int, int16);
    QFETCH(int, int32);
    QCOMPARE(EffectInt16(text).value_or(-99999), int16);
    QCOMPARE(EffectInt32(text).value_or(-99999), int32);
}

// Hexadecimal is read up to the first non-hex character, in either case; empty or non-hex text
// gives 0, and only a value above 32 bits is refused, shown as -1.
void TestEffectParams::colour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1 when refused
    QTest::newRow("red") << "FF" << qint64(0xFF);
    QTest::newRow("grey") << "C0C0C0" << qint64(0xC0C0C0);
    QTest::newRow("black") << "0" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("lower case") << "cccc00" << qint64(0xCCCC00);
    QTest::newRow("stops at non-hex") << "12G4" << qint64(0x12);
    QTest::newRow("garbage") << "xyz" << qint64(0);
    QTest::newRow("32 bits") << "FFFFFFFF" << qint64(0xFFFFFFFF);
    // Leading zeros do not count towards the limit: twelve digits still read as 0xFF.
    QTest::newRow("leading zeros") << "0000000000FF" << qint64(0xFF);
    QTest::newRow("over 32 bits") << "1FFFFFFFF" << qint64(-1);
}

void TestEffectParams::colour()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const std::optional<std::uint32_t> c = ReadEffectColour(text);
    QCOMPARE(c ? qint64(*c) : qint64(-1), expected);
}

// A colour is 0x00BBGGRR: the low byte is red, the next green and the third blue, so 0x123456
// gives red 0x56, green 0x34, blue 0x12.
void TestEffectParams::splitColour_data()
{
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("red") << qint64(0xFF) << 255 << 0 << 0;
    QTest::newRow("blue") << qint64(0xFF0000) << 0 << 0 << 255;
    QTest::newRow("mixed") << qint64(0x123456) << 0x56 << 0x34 << 0x12;
    // The top byte never leaks into a component, nor does a sign.
    QTest::newRow("top byte") << qint64(0xAB010203) << 3 << 2 << 1;
    // -1 as qint64 has every bit set, so all three bytes read 255.
    QTest::newRow("negative") << qint64(-1) << 255 << 255 << 255;
}

void TestEffectParams::splitColour()
{
    QFETCH(qint64, colour);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const ColourParts parts = SplitColour(colour);
    QCOMPARE(parts.red, red);
    QCOMPARE(parts.green, green);
    QCOMPARE(parts.blue, blue);
}

QTEST_GUILESS_MAIN(TestEffectParams)
#include "tst_pictures_effect_params.moc"
