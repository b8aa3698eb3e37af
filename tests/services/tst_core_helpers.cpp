#include "TestSupport.h"
#include "services/Codec.h"
#include "services/Numbers.h"
#include "services/QobError.h"

#include <QtTest>

class TestCoreHelpers : public QObject {
    Q_OBJECT
private slots:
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
    void divTrunc()
    {
        QCOMPARE(qob::DivTrunc(-7, 2), -3);
        QCOMPARE(qob::DivTrunc(7, -2), -3);
        QCOMPARE(qob::DivTrunc(7, 0), 0);
    }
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
    void unexpectedErrorText()
    {
        QCOMPARE(qob::UnexpectedErrorText(0x80040064u, QStringLiteral("Object type unknown!")),
                 QStringLiteral("(80040064) Object type unknown!"));
    }
};

QTEST_GUILESS_MAIN(TestCoreHelpers)
#include "tst_core_helpers.moc"
