/*
 * Checks the shared numeric helpers, the Windows-1252 conversion used for files, and the
 * formatting of error text. Each test compares a helper's result with fixed expected values, some
 * of them supplied by a _data table. QTEST_GUILESS_MAIN runs everything without widgets.
 */
#include "TestSupport.h"
#include "services/Codec.h"
#include "services/Numbers.h"
#include "services/QobError.h"

#include <QtTest>

class TestCoreHelpers : public QObject {
    Q_OBJECT
private slots:
    // Ties round to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2, while 1e20
    // gives the largest int.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("-2.51") << -2.51 << -3;
        QTest::newRow("huge") << 1e20 << 2147483647;
    }
    void roundHalfEven()
    {
        QFETCH(double, in);
        QFETCH(int, out);
        QCOMPARE(qob::RoundHalfEven(in), out);
    }
    // The quotient is cut toward zero, so -7 / 2 gives -3, and a zero divisor gives 0.
    void divTrunc()
    {
        QCOMPARE(qob::DivTrunc(-7, 2), -3);
        QCOMPARE(qob::DivTrunc(7, -2), -3);
        QCOMPARE(qob::DivTrunc(7, 0), 0);
    }
    // All 256 byte values convert to text and back unchanged; a character outside the code page
    // becomes '?'.
    void windows1252RoundTrip()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = qob::FromAnsi(all);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE9), QChar(0xE9));
        QCOMPARE(qob::ToAnsi(text), all);
        QCOMPARE(qob::ToAnsi(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    }
    void ansiText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Windows-1252") << QStringLiteral("é€…Œš\u201c\u201d\u00ff\r\n\t?")
                                      << QStringLiteral("é€…Œš\u201c\u201d\u00ff\r\n\t?");
        QTest::newRow("Latin") << QStringLiteral("Főoldal ł") << QStringLiteral("F?oldal ?");
        QTest::newRow("Greek, Cyrillic, CJK") << QStringLiteral("αЖ中") << QStringLiteral("???");
        // A surrogate pair counts as a single character and becomes a single '?'; a lone surrogate
        // is replaced the same way.
        QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << QStringLiteral("a?b");
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD83D) << QStringLiteral("a?");
        // The code points U+0081 and U+009D pass through unchanged.
        QTest::newRow("unassigned byte codes") << QStringLiteral("\u0081\u009d") << QStringLiteral("\u0081\u009d");
    }
    void ansiText()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(qob::AnsiText(in), out);
        // What the box shows is what the files keep.
        QCOMPARE(qob::FromAnsi(qob::ToAnsi(out)), out);
        for (const QChar c : out)
            QVERIFY(qob::IsAnsiChar(c));
    }
    void unexpectedErrorText()
    {
        // The error code appears as eight uppercase hex digits in brackets, in front of the
        // message.
        QCOMPARE(qob::UnexpectedErrorText(0x80040064u, QStringLiteral("Object type unknown!")),
                 QStringLiteral("(80040064) Object type unknown!"));
    }
};

QTEST_GUILESS_MAIN(TestCoreHelpers)
#include "tst_core_helpers.moc"
