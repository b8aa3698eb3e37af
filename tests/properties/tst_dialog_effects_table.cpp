// The effects dialog against the table of effects: it lists every effect of
// the table once, under its group's header, and for each one "Add" writes an
// entry that the engine reads back as that effect with the parameters the
// table gives it (or those the controls held, for what it keeps).
#include "Activation.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlNumInc.h"
#include "pictures/PicEffectTable.h"
#include "properties/frmPicEffect.h"

#include <QGroupBox>
#include <QListWidget>

using namespace qobtest;
using qob::PicEffectInfo;

namespace {

// Rows whose text starts with '[' are group headers; every other row must name an effect of the
// table.
bool IsHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

} // namespace

class TestDialogEffectsTable : public QObject {
    Q_OBJECT
private slots:
    void listsEveryEffectUnderItsGroup();
    void addWritesWhatTheEngineReads();
};

// Walks the list from top to bottom and keeps the latest header. Each effect row must be found in
// the table, and its header must start with "[ " + group + " ". For a group named X, the header
// must start "[ X ". Both name lists are sorted before they are compared, so the order does not
// matter. Duplicates still count, so an effect that is shown twice, or is missing, fails the test.
void TestDialogEffectsTable::listsEveryEffectUnderItsGroup()
{
    RecordingInteraction ui;
    qob::clsPage page;
    qob::clsObjInfo &pic = AddObject(page, qob::kTypePicture, QStringLiteral("pic1"), 0, 0, 40, 30);
    qob::frmPicEffect dialog(pic, ui);
    const QListWidget *list = dialog.lstEff();

    QStringList listed;
    QString header;
    for (int row = 0; row < list->count(); ++row) {
        const QString line = list->item(row)->text();
        if (IsHeader(line)) {
            header = line;
            continue;
        }
        const PicEffectInfo *effect = qob::FindPicEffect(line);
        QVERIFY2(effect, qPrintable(line));
        QVERIFY2(header.startsWith(QStringLiteral("[ ") + QLatin1String(effect->group) + QLatin1Char(' ')),
                 qPrintable(line + QStringLiteral(" under ") + header));
        listed << line;
    }
    QStringList table;
    for (const PicEffectInfo &effect : qob::PicEffects())
        table << QLatin1String(effect.name);
    listed.sort();
    table.sort();
    QCOMPARE(listed, table);
}

// Each effect of the table is chosen with a real mouse click and then added, so the dialog ends
// with one entry per effect.
void TestDialogEffectsTable::addWritesWhatTheEngineReads()
{
    RecordingInteraction ui;
    qob::clsPage page;
    qob::clsObjInfo &pic = AddObject(page, qob::kTypePicture, QStringLiteral("pic1"), 0, 0, 40, 30);
    qob::frmPicEffect dialog(pic, ui);
    dialog.show();
    // The clicks below go through the list's viewport, so the dialog has to be shown and active
    // first.
    QVERIFY(MakeActive(&dialog));
    QListWidget *list = dialog.lstEff();

    for (const PicEffectInfo &effect : qob::PicEffects()) {
        const QString name = QLatin1String(effect.name);
        const auto found = list->findItems(name, Qt::MatchExactly);
        // Exact matching must find one row only: a missing name gives 0 and a duplicate gives 2.
        QCOMPARE(found.size(), 1);
        const int row = list->row(found.first());

        // What the controls hold before the effect is chosen.
        const double numberBefore = dialog.txtPercent()->Text().toDouble();
        const auto colour1Before = static_cast<std::uint32_t>(dialog.picColor1()->BackColor());
        const auto colour2Before = static_cast<std::uint32_t>(dialog.picColor2()->BackColor());

        // Scrolling first keeps the item's rectangle inside the viewport, so the click at its
        // centre lands on that row.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QCOMPARE(list->currentRow(), row);
        // Each parameter frame is visible exactly when the table says the effect takes that
        // parameter.
        QCOMPARE(!dialog.frmPercent()->isHidden(), effect.TakesNumber());
        QCOMPARE(!dialog.frmColor1()->isHidden(), effect.TakesColour1());
        QCOMPARE(!dialog.frmColor2()->isHidden(), effect.TakesColour2());
        Click(dialog.btnAdd());

        QListWidget *chosen = dialog.lstEffects();
        QVERIFY(chosen->count() > 0);
        // The newest entry is the last row. Reading it back must resolve to the very same table
        // element, because pointers are compared, not names.
        const QString entry = chosen->item(chosen->count() - 1)->text();
        const std::optional<qob::EffectCall> call = qob::ReadEffectEntry(entry);
        QVERIFY2(call, qPrintable(entry));
        QCOMPARE(call->effect, &effect);
        // The number is the table's fixed value when the effect has one, otherwise whatever the
        // box held before the click. For example, an effect with no fixed number and a box holding
        // "50" must read back 50.
        if (effect.TakesNumber())
            QCOMPARE(call->values.number, effect.number ? double(effect.number->value) : numberBefore);
        if (effect.TakesColour1())
            QCOMPARE(call->values.colour1, effect.colour1.value_or(colour1Before));
        // The second colour always comes from its control, never from the table.
        if (effect.TakesColour2())
            QCOMPARE(call->values.colour2, colour2Before);
    }
    // Every Add appended exactly one entry, so the count equals the table size.
    QCOMPARE(dialog.lstEffects()->count(), int(qob::PicEffects().size()));
}

QTEST_MAIN(TestDialogEffectsTable)
#include "tst_dialog_effects_table.moc"
