// Sizes typed into the panel never make an object narrower or lower than
// one pixel; a proportional object's other side follows the kept size.
#include "PanelFixture.h"

using qob::Field;

class TestPropertiesSize : public QObject {
    Q_OBJECT
private slots:
    void sizeKeepsOnePixel_data();
    void sizeKeepsOnePixel();
};

void TestPropertiesSize::sizeKeepsOnePixel_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("prop"); // 0: not proportional
    QTest::addColumn<QSize>("expected");
    // The object starts 40 x 20 at (10, 10).
    QTest::newRow("width 0") << int(Field::Width) << "0" << 0.0f << QSize(1, 20);
    QTest::newRow("negative width") << int(Field::Width) << "-15" << 0.0f << QSize(1, 20);
    QTest::newRow("height 0") << int(Field::Height) << "0" << 0.0f << QSize(40, 1);
    QTest::newRow("negative height") << int(Field::Height) << "-3" << 0.0f << QSize(40, 1);
    QTest::newRow("proportional, width 0") << int(Field::Width) << "0" << 2.0f << QSize(1, 1);
    QTest::newRow("proportional, height 0") << int(Field::Height) << "0" << 2.0f << QSize(1, 1);
}

void TestPropertiesSize::sizeKeepsOnePixel()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(float, prop);
    QFETCH(QSize, expected);
    PanelFixture f;
    qob::clsObjInfo &o = f.Add(qob::kTypeRect, QStringLiteral("box"), 10, 10, 50, 30, true);
    o.bProportion = prop != 0.0f;
    o.dProp = prop;
    f.editor->RedrawPage();
    f.Type(Field(field), typed, true);
    const qob::clsObjInfo &now = f.Object(0);
    QCOMPARE(QSize(now.lRight - now.lLeft, now.lBottom - now.lTop), expected);
    QCOMPARE(QPoint(now.lLeft, now.lTop), QPoint(10, 10));
    // The boxes show the size the object took.
    QCOMPARE(f.Row(Field::Width).number->Text(), QString::number(expected.width()));
    QCOMPARE(f.Row(Field::Height).number->Text(), QString::number(expected.height()));
}

QTEST_MAIN(TestPropertiesSize)
#include "tst_properties_size.moc"
