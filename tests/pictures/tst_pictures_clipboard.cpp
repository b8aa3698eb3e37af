// Pictures and the system clipboard: reading a clipboard picture, pasting it
// into a picture object, copying a picture's object-sized bitmap.
#include "FreshTempFolders.h"
#include "TestSupport.h"

#include "model/clsObjInfo.h"
#include "model/clsSpecPicture.h"
#include "pictures/PictureClipboard.h"
#include "pictures/modPicture.h"
#include "services/TempFolder.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using namespace qob;

namespace {

// Every pixel tells where it is: red = 10 x, green = 10 y.
QImage Coordinates(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 * x, 10 * y, 99));
    return image;
}

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray FixtureBytes(const QString &name)
{
    QFile f(qobtest::DataPath(QStringLiteral("pictures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<QMimeData> MimeWith(const QString &format, const QByteArray &bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    return data;
}

std::unique_ptr<clsObjInfo> NewPicture()
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(kTypePicture);
    o->sId = QStringLiteral("Picture1");
    return o;
}

const QString kMsg0012 = QStringLiteral("Error while pasting the bitmap to the clipboard!");

} // namespace

class TestPictureClipboard : public QObject {
    Q_OBJECT

    qobtest::FreshTempFolders m_folders;

    // A fresh temporary folder of its own for each test.
    TempFolder &Temp() { return m_folders.Next(); }

private slots:
    // What counts as a clipboard picture, and its pixels at natural size.
    void readPicture_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("samePixels");
        QTest::newRow("image") << "image" << true << true;
        QTest::newRow("PNG bytes") << "image/png" << true << true;
        QTest::newRow("BMP bytes") << "image/bmp" << true << true;
        QTest::newRow("EMF metafile") << "image/x-emf" << true << false;
        QTest::newRow("WMF metafile") << "image/x-wmf" << true << false;
        QTest::newRow("text only") << "text" << false << false;
        QTest::newRow("damaged PNG") << "damaged" << false << false;
        QTest::newRow("empty image bytes") << "empty" << false << false;
        QTest::newRow("empty clipboard") << "nothing" << false << false;
        QTest::newRow("no clipboard data") << "null" << false << false;
    }
    void readPicture()
    {
        QFETCH(QString, source);
        QFETCH(bool, readable);
        QFETCH(bool, samePixels);
        const QImage image = Coordinates(7, 5);
        std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
        if (source == QLatin1String("image"))
            data->setImageData(image);
        else if (source == QLatin1String("image/png"))
            data = MimeWith(source, Encoded(image, "PNG"));
        else if (source == QLatin1String("image/bmp"))
            data = MimeWith(source, Encoded(image, "BMP"));
        else if (source == QLatin1String("image/x-emf"))
            data = MimeWith(source, FixtureBytes(QStringLiteral("halves.emf")));
        else if (source == QLatin1String("image/x-wmf"))
            data = MimeWith(source, FixtureBytes(QStringLiteral("halves.wmf")));
        else if (source == QLatin1String("text"))
            data->setText(QStringLiteral("not a picture"));
        else if (source == QLatin1String("damaged"))
            data = MimeWith(QStringLiteral("image/png"), Encoded(image, "PNG").left(40));
        else if (source == QLatin1String("empty"))
            data = MimeWith(QStringLiteral("image/png"), QByteArray());
        else if (source == QLatin1String("null"))
            data.reset();

        std::unique_ptr<Surface> dc;
        int w = -7, h = -7;
        const bool ok = ReadClipboardPicture(data.get(), dc, w, h);
        QCOMPARE(ok, readable);
        if (!ok) {
            QVERIFY(!dc);
            QCOMPARE(QSize(w, h), QSize(-7, -7));
            return;
        }
        QVERIFY(ClipboardHoldsPicture(data.get()));
        QCOMPARE(dc->image().format(), QImage::Format_RGB32);
        QCOMPARE(QSize(w, h), dc->size());
        if (samePixels)
            QCOMPARE(dc->image(), image);
        else
            QVERIFY(w > 0 && h > 0);
    }

    // "Paste special" is offered for image formats only; a text is not a
    // picture.
    void holdsPicture()
    {
        QVERIFY(!ClipboardHoldsPicture(nullptr));
        QMimeData text;
        text.setText(QStringLiteral("x"));
        QVERIFY(!ClipboardHoldsPicture(&text));
        QVERIFY(!ClipboardHoldsPicture(MimeWith(QStringLiteral("image/x-unknown-thing"), "abc").get()));
        QVERIFY(ClipboardHoldsPicture(MimeWith(QStringLiteral("image/png"), "abc").get()));
        QVERIFY(ClipboardHoldsPicture(MimeWith(QStringLiteral("image/x-emf"), "abc").get()));
    }

    // Transparent pixels are laid over white, opaque ones kept.
    void transparentOverWhite()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        image.setPixel(1, 0, qRgba(0, 0, 255, 255));
        QMimeData data;
        data.setImageData(image);
        std::unique_ptr<Surface> dc;
        int w = 0, h = 0;
        QVERIFY(ReadClipboardPicture(&data, dc, w, h));
        QCOMPARE(dc->image().pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(dc->image().pixel(1, 0), qRgb(0, 0, 255));
    }

    // The pasted picture: no original file, its size and ratio, a PNG
    // temporary copy of exactly its pixels, no stale object-sized bitmap.
    void paste()
    {
        TempFolder &temp = Temp();
        auto picture = NewPicture();
        clsSpecPicture &pic = *picture->Picture();
        pic.sOrigFileName = QStringLiteral("/old/file.gif");
        pic.setHDCSmall(std::make_unique<Surface>(4, 4));
        const QImage image = Coordinates(8, 4);
        QMimeData data;
        data.setImageData(image);
        QVERIFY(PastePictureFromClipboard(*picture, &data, temp));
        QVERIFY(pic.sOrigFileName.isEmpty());
        QCOMPARE(pic.lWidth, 8);
        QCOMPARE(pic.lHeight, 4);
        QCOMPARE(picture->dProp, 2.0f);
        QCOMPARE(pic.getHDC()->image(), image);
        QVERIFY(!pic.getHDCSmall());
        QCOMPARE(pic.iTmpType, 7);
        QCOMPARE(QImage(pic.sTmpFileName, "PNG").convertToFormat(QImage::Format_RGB32), image);
    }

    // Nothing readable on the clipboard: the picture keeps its image and
    // gets a new temporary copy of it; one without an image gets a name
    // without a file. Other objects are left alone.
    void pasteWithoutPicture()
    {
        TempFolder &temp = Temp();
        QMimeData text;
        text.setText(QStringLiteral("words"));

        auto picture = NewPicture();
        clsSpecPicture &pic = *picture->Picture();
        const QImage before = Coordinates(3, 3);
        pic.setHDC(std::make_unique<Surface>(before));
        pic.lWidth = pic.lHeight = 3;
        QVERIFY(!PastePictureFromClipboard(*picture, &text, temp));
        QCOMPARE(pic.getHDC()->image(), before);
        QCOMPARE(pic.iTmpType, 7);
        QCOMPARE(QImage(pic.sTmpFileName, "PNG").convertToFormat(QImage::Format_RGB32), before);

        auto empty = NewPicture();
        QVERIFY(!PastePictureFromClipboard(*empty, &text, temp));
        QVERIFY(!empty->Picture()->getHDC());
        QVERIFY(!empty->Picture()->sTmpFileName.isEmpty());
        QVERIFY(!QFile::exists(empty->Picture()->sTmpFileName));

        clsObjInfo label;
        label.CreateType(kTypeLabel);
        QMimeData image;
        image.setImageData(before);
        const QStringList files = QDir(temp.Path()).entryList(QDir::Files);
        QVERIFY(!PastePictureFromClipboard(label, &image, temp));
        QCOMPARE(QDir(temp.Path()).entryList(QDir::Files), files);
    }

    // Copy puts the object-sized bitmap (stretched, with its border) on the
    // system clipboard, building it when the object's size changed; pasting
    // it back gives a picture of the same pixels.
    void copyAndPasteBack()
    {
        QClipboard &clipboard = *QGuiApplication::clipboard();
        qobtest::RecordingInteraction ui;
        auto picture = NewPicture();
        clsSpecPicture &pic = *picture->Picture();
        pic.setHDC(std::make_unique<Surface>(Coordinates(4, 2)));
        pic.lWidth = 4;
        pic.lHeight = 2;
        pic.iBorderWidth = 1;
        pic.lBorderColor = 0x0000FF;
        picture->lRight = 4;
        picture->lBottom = 2;
        MakeObjectSmallBitmap(*picture, ui);
        picture->lRight = 8;
        picture->lBottom = 6;

        QVERIFY(CopyPictureToClipboard(*picture, clipboard, ui));
        QCOMPARE(ui.errors, QStringList());
        const QImage copied = clipboard.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), QSize(8, 6));
        QCOMPARE(copied, pic.getHDCSmall()->image());
        QCOMPARE(copied.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(copied.pixel(2, 2), qRgb(10, 0, 99));
        QCOMPARE(copied.pixel(6, 3), qRgb(30, 10, 99));

        auto pasted = NewPicture();
        QVERIFY(PastePictureFromClipboard(*pasted, Temp()));
        QCOMPARE(pasted->Picture()->getHDC()->image(), copied);
    }

    // A picture without an image leaves an empty clipboard and says so with
    // message 0012; a label is not copied and the clipboard kept.
    void copyFails()
    {
        QClipboard &clipboard = *QGuiApplication::clipboard();
        clipboard.setText(QStringLiteral("kept"));
        qobtest::RecordingInteraction ui;

        clsObjInfo label;
        label.CreateType(kTypeLabel);
        QVERIFY(!CopyPictureToClipboard(label, clipboard, ui));
        QCOMPARE(clipboard.text(), QStringLiteral("kept"));
        QCOMPARE(ui.errors, QStringList());

        auto picture = NewPicture();
        QVERIFY(!CopyPictureToClipboard(*picture, clipboard, ui));
        QCOMPARE(ui.errors, QStringList{kMsg0012});
        QVERIFY(clipboard.text().isEmpty());
        QVERIFY(clipboard.image().isNull());

        // An object of no area has no bitmap to copy either.
        picture->Picture()->setHDC(std::make_unique<Surface>(Coordinates(2, 2)));
        picture->Picture()->lWidth = picture->Picture()->lHeight = 2;
        picture->lRight = picture->lLeft;
        QVERIFY(!CopyPictureToClipboard(*picture, ui));
        QCOMPARE(ui.errors.size(), 2);
    }
};

QTEST_MAIN(TestPictureClipboard)
#include "tst_pictures_clipboard.moc"
