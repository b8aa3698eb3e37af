// The table of picture effects: every effect can be found by its name, and
// the entry the dialog writes for it reads back as that effect with the
// values it was written with, at its default and at both bounds.
#include "pictures/PicEffectTable.h"

#include <QtTest>

using namespace qob;

namespace {

// The number and colours the dialog holds right after the effect is chosen
// in a dialog that was just opened.
EffectValues DefaultsOf(const PicEffectInfo &effect)
{
    EffectValues v;
    v.number = effect.number.value_or(kEffectStartNumber).value;
    v.colour1 = effect.colour1.value_or(kEffectStartColour1);
    v.colour2 = kEffectStartColour2;
    return v;
}

} // namespace

class TestEffectTable : public QObject {
    Q_OBJECT

private slots:
    void foundByName_data();
    void foundByName();
    void readsBack_data();
    void readsBack();
};

void TestEffectTable::foundByName_data()
{
    QTest::addColumn<int>("index");
    QVERIFY(!PicEffects().empty());
    for (std::size_t i = 0; i < PicEffects().size(); ++i)
        QTest::newRow(PicEffects()[i].name) << int(i);
}

void TestEffectTable::foundByName()
{
    QFETCH(int, index);
    const PicEffectInfo &effect = PicEffects()[std::size_t(index)];
    // A second entry of the same name would never be reached.
    QCOMPARE(FindPicEffect(QString::fromLatin1(effect.name)), &effect);
    QVERIFY(effect.run);
    QVERIFY(effect.group && *effect.group);
    // A colour that choosing the effect sets, on an effect without colour,
    // or bounds on one without number, would show nowhere.
    QVERIFY(!effect.colour1 || effect.TakesColour1());
    QVERIFY(!effect.number || effect.TakesNumber());
    if (effect.number) {
        QVERIFY(effect.number->minimum <= effect.number->value);
        QVERIFY(effect.number->value <= effect.number->maximum);
    }
}

void TestEffectTable::readsBack_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number");
    for (std::size_t i = 0; i < PicEffects().size(); ++i) {
        const PicEffectInfo &effect = PicEffects()[i];
        const EffectNumberDefault n = effect.number.value_or(kEffectStartNumber);
        QTest::addRow("%s default", effect.name) << int(i) << n.value;
        if (effect.TakesNumber()) {
            QTest::addRow("%s lowest", effect.name) << int(i) << n.minimum;
            QTest::addRow("%s highest", effect.name) << int(i) << n.maximum;
        }
    }
}

void TestEffectTable::readsBack()
{
    QFETCH(int, index);
    QFETCH(int, number);
    const PicEffectInfo &effect = PicEffects()[std::size_t(index)];
    EffectValues written = DefaultsOf(effect);
    written.number = number;
    const QString entry = EffectEntryText(effect, QString::number(number), written.colour1, written.colour2);

    // The list separator and the name's end must not occur in a name.
    QVERIFY2(!entry.contains(QLatin1Char(',')), qPrintable(entry));
    const std::optional<EffectCall> call = ReadEffectEntry(entry);
    QVERIFY2(call, qPrintable(entry));
    QCOMPARE(call->effect, &effect);
    if (effect.TakesNumber())
        QCOMPARE(call->values.number, written.number);
    if (effect.TakesColour1())
        QCOMPARE(call->values.colour1, written.colour1);
    if (effect.TakesColour2())
        QCOMPARE(call->values.colour2, written.colour2);
}

QTEST_GUILESS_MAIN(TestEffectTable)
#include "tst_pictures_effect_table.moc"
