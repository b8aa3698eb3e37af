// The two support buttons: their images and the picture objects made of them.
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "pictures/SupportButtons.h"
#include "pictures/modPicture.h"
#include "services/ProductAddress.h"
#include "services/TempFolder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace qob;

namespace {

// Inserts every pixel value into a set, so the count is the number of different colours; above 10
// shows the image is not a plain fill.
int DistinctColours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The dark pixels of the image: its text.
int DarkPixels(const QImage &image)
{
    // Counts pixels whose grey level is under 110 on the 0 to 255 scale; the comparison adds 0 or
    // 1 for each pixel.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 110;
    return n;
}

} // namespace

// One temporary folder holds the files of every slot; each slot names its own subfolder inside it.
class TestSupportButtons : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Two 86 x 31 images that differ and carry text; no third button.
    void images()
    {
        const QImage one = SupportButtonImage(1);
        const QImage two = SupportButtonImage(2);
        QCOMPARE(one.size(), QSize(86, 31));
        QCOMPARE(two.size(), QSize(86, 31));
        QCOMPARE(one.format(), QImage::Format_RGB32);
        QVERIFY(one != two);
        QVERIFY(DistinctColours(one) > 10);
        QVERIFY(DarkPixels(one) > 20);
        QVERIFY(DarkPixels(two) > 20);
        // A repeated call must give an equal image.
        QCOMPARE(SupportButtonImage(1), one);
        // Numbers outside 1 and 2 give a null image, and MakeSupportButton refuses button 3 below.
        QVERIFY(SupportButtonImage(0).isNull());
        QVERIFY(SupportButtonImage(3).isNull());
    }

    // The button object: a fresh id, the view's corner, the image with its
    // temporary copy, proportional, selected, effects, link and border.
    void makeButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("effects");
        // The canvas check below expects this colour with its bytes in reverse order: FFCC99 shows
        // as 99CCFF, and CCCC00 as 00CCCC.
        QTest::newRow("1") << 1 << "Top C.Slide(100)(FFCC99)";
        QTest::newRow("2") << 2 << "Top C.Slide(100)(CCCC00)";
    }
    void makeButton()
    {
        QFETCH(int, button);
        QFETCH(QString, effects);
        TempFolder temp(m_dir.filePath(QStringLiteral("tmp")));
        QVERIFY(temp.CreateTempFolder());
        clsPage page;
        // With Picture1 already on the page, the new object must take the next free number,
        // Picture2.
        auto existing = std::make_unique<clsObjInfo>();
        existing->CreateType(kTypePicture);
        existing->sId = QStringLiteral("Picture1");
        page.CollObjects.push_back(std::move(existing));

        const std::unique_ptr<clsObjInfo> made = MakeSupportButton(button, page, QPoint(400, 300), temp);
        QVERIFY(made);
        QCOMPARE(made->iObjectType(), kTypePicture);
        QCOMPARE(made->sId, QStringLiteral("Picture2"));
        // The corner is the given point and the size comes from the image: 400 + 86 = 486 and 300
        // + 31 = 331.
        QCOMPARE(QRect(QPoint(made->lLeft, made->lTop), QPoint(made->lRight, made->lBottom)),
                 QRect(QPoint(400, 300), QPoint(486, 331)));
        QVERIFY(made->bProportion);
        QVERIFY(made->bSelected);
        // The width divided by the height, 86 / 31, is about 2.774.
        QCOMPARE(made->dProp, 86.0f / 31.0f);
        const clsSpecPicture &pic = *made->Picture();
        QVERIFY(pic.sOrigFileName.isEmpty());
        QCOMPARE(pic.lWidth, 86);
        QCOMPARE(pic.lHeight, 31);
        QCOMPARE(pic.getHDC()->image(), SupportButtonImage(button));
        QCOMPARE(pic.iTmpType, 7);
        // The temporary copy is read back as PNG and converted to RGB32, so it must hold the same
        // pixels as the generated image.
        QCOMPARE(QImage(pic.sTmpFileName, "PNG").convertToFormat(QImage::Format_RGB32),
                 SupportButtonImage(button));
        QCOMPARE(pic.sEffects, effects);
        QCOMPARE(SupportButtonEffects(button), effects);
        QCOMPARE(pic.sALinkTo, ProductAddress());
        QVERIFY(pic.sALinkTo.startsWith(QLatin1String("https://")));
        QCOMPARE(pic.iBorderWidth, qint16(1));
        // 10066329 is 0x999999, the grey that the canvas check finds at (0, 0).
        QCOMPARE(pic.lBorderColor, 10066329);

        // As the canvas shows it: the grey border, the effect's colour at
        // the top fading into the image.
        qobtest::RecordingInteraction ui;
        // Any error this raises lands in ui.errors, which must stay empty.
        MakeObjectSmallBitmap(*made, ui);
        QCOMPARE(ui.errors, QStringList());
        const QImage shown = pic.getHDCSmall()->image();
        QCOMPARE(shown.pixel(0, 0), qRgb(0x99, 0x99, 0x99));
        const QColor slide = button == 1 ? QColor(0x99, 0xCC, 0xFF) : QColor(0x00, 0xCC, 0xCC);
        // Column 43 is the middle of the 86-pixel width, and row 1 lies just inside the one-pixel
        // border.
        const QColor top = shown.pixelColor(43, 1);
        // The 12-step tolerance on each channel allows for the fade, and a failure prints the
        // colour found.
        QVERIFY2(qAbs(top.red() - slide.red()) <= 12 && qAbs(top.green() - slide.green()) <= 12 &&
                     qAbs(top.blue() - slide.blue()) <= 12,
                 qPrintable(top.name()));
    }

    // No such button, or no place for its temporary picture file: nothing.
    void makeButtonFails()
    {
        clsPage page;
        TempFolder temp(m_dir.filePath(QStringLiteral("tmp3")));
        QVERIFY(temp.CreateTempFolder());
        QVERIFY(!MakeSupportButton(3, page, QPoint(), temp));
        // This folder is never created and its parent does not exist, so the temporary PNG cannot
        // be written and no object is made.
        TempFolder gone(m_dir.filePath(QStringLiteral("missing/tmp")));
        QVERIFY(!MakeSupportButton(1, page, QPoint(), gone));
    }
};

// Builds main, which runs the private slots in order of declaration.
QTEST_MAIN(TestSupportButtons)
#include "tst_pictures_support_buttons.moc"
