// "Transform to picture": labels and rectangles rendered into pictures that
// keep the original object. Label layout runs on the deterministic text
// surface (10-point characters 5 px wide, lines 15 px high, descent 2)
// unless a test says otherwise.
#include "FreshTempFolders.h"
#include "TestSupport.h"

#include "generate/FixedTextSurface.h"
#include "generate/PictureTransform.h"
#include "model/ObjectOperations.h"
#include "model/clsPage.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "pictures/modPicture.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

using namespace qob;

namespace {

using Drawn = FixedTextSurface::Drawn;

// A fixed surface that hands what was drawn on it to the test when it goes.
class LoggedSurface : public FixedTextSurface {
public:
    // Holds a reference, not a copy, so the log passed in must outlive every surface made with it.
    explicit LoggedSurface(QList<QList<Drawn>> &log) : m_log(log) {}
    // Each surface adds its whole list of drawn calls when it is destroyed, so the log holds one
    // entry per surface in the order the surfaces go, not the order they were made; labelDrawing
    // relies on this when it reads log[1] as the drawing pass.
    ~LoggedSurface() override { m_log.append(drawn); }

private:
    // Every surface from one maker appends to this same list.
    QList<QList<Drawn>> &m_log;
};

// Each call of the returned maker builds a fresh LoggedSurface and ignores the painter it is
// given. The lambda captures log by reference, so the maker must not be used after log is gone.
TextSurfaceMaker LoggingMaker(QList<QList<Drawn>> &log)
{
    return [&log](QPainter &) { return std::make_unique<LoggedSurface>(log); };
}

// The last four arguments are the left, top, right and bottom coordinates, not a width and height:
// NewObject(kTypeRect, id, 10, 20, 60, 50) is 50 x 30. CreateType comes first so that the type's
// spec (Label(), Rect(), Picture()) exists before any test fills it.
std::unique_ptr<clsObjInfo> NewObject(qint32 type, const QString &id, int l, int t, int r, int b)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = id;
    o->lLeft = l;
    o->lTop = t;
    o->lRight = r;
    o->lBottom = b;
    return o;
}

// A picture as the command makes it: the source's id, at its top-left corner.
std::unique_ptr<clsObjInfo> PictureFor(const clsObjInfo &source)
{
    // Only the top-left corner and id matter here. The tests read the result's size from the
    // picture's lWidth and lHeight, and set lRight and lBottom from them where they need them.
    return NewObject(kTypePicture, source.sId, source.lLeft, source.lTop, source.lLeft + 100,
                     source.lTop + 100);
}

// `lines` one-word lines of five characters, separated by CR LF.
QString Lines(int lines)
{
    // Each word is "line" plus one digit (i % 10), so every line is exactly five characters: 25 px
    // wide and 15 px high on the fixed surface. For example, Lines(3) is
    // "line0\r\nline1\r\nline2", which is 45 px of text, and Lines(0) is an empty string.
    QStringList words;
    for (int i = 0; i < lines; ++i)
        words << QStringLiteral("line%1").arg(i % 10);
    return words.join(QStringLiteral("\r\n"));
}

std::unique_ptr<clsObjInfo> NewLabel(int top, int width, int height, const QString &text)
{
    // Always left 40 and id "Label1". Both the formatted and the plain text get the same string,
    // so the test does not depend on which one the transform reads.
    auto label = NewObject(kTypeLabel, QStringLiteral("Label1"), 40, top, 40 + width, top + height);
    label->Label()->sFormattedText = text;
    label->Label()->sText = text;
    return label;
}

// Other settings keep their defaults. The grid width of 5 is what the bottoms expected in
// labelHeight_data are rounded against. back is the default background colour the picture is
// filled with, written with red in the low byte: 0x336699 gives the pixel qRgb(0x99, 0x66, 0x33).
Settings WithGrid(bool align, qint32 width = 5, qint32 back = 0)
{
    Settings s;
    s.bGridAlign = align;
    s.lGridWidth = width;
    s.lDefBackColor = back;
    return s;
}

// Pixels of `image` that differ from `px`.
int PixelsOtherThan(const QImage &image, QRgb px)
{
    // Alpha is forced to opaque on both sides before comparing, so only the colour decides whether
    // a pixel counts.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) != (px | 0xFF000000u);
    return n;
}

QStringList FilesIn(const QString &folder)
{
    // Lists files only, so an empty list means no temporary file was left behind; subfolders are
    // not counted.
    return QDir(folder).entryList(QDir::Files);
}

} // namespace

class TestPictureTransform : public QObject {
    Q_OBJECT

    qobtest::FreshTempFolders m_folders;

    // A fresh temporary folder of its own for each test.
    TempFolder &Temp() { return m_folders.Next(); }

    // The picture's temporary file holds PNG data of exactly its full bitmap.
    static void CheckTemporaryCopy(const clsSpecPicture &pic)
    {
        // The test expects temporary type 7 and no original file name for a picture made by a
        // transform.
        QCOMPARE(pic.iTmpType, 7);
        QVERIFY(pic.sOrigFileName.isEmpty());
        QVERIFY(pic.getHDC() != nullptr);
        const QImage stored(pic.sTmpFileName, "PNG");
        QVERIFY2(!stored.isNull(), qPrintable(pic.sTmpFileName));
        // The PNG is converted to RGB32 before comparing, so the check does not depend on the
        // format that loading a PNG happens to produce.
        QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), pic.getHDC()->image());
    }

private slots:
    // The label grows to its text (plus the shadow when it falls below or
    // above the text) and, with the grid on, onto the grid line after it
    // plus 1; a label already high enough keeps its height.
    void labelHeight_data()
    {
        // height is the label's height before the transform (top is always 100, width 200); lines
        // is the number of text lines, each 15 px.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shadowWidth");
        // grade is the shadow direction and shadowWidth its offset. Together they decide whether
        // the shadow adds height.
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("grid");
        // bottom is the label's expected lBottom afterwards; the picture's height is bottom - 100.
        QTest::addColumn<int>("bottom");
        // lTop 100, 200 x 20, a text of three lines (45 pixels).
        QTest::newRow("shadow 315, grid") << 20 << 3 << 3 << 315 << true << 151;
        // 100 + 45 + 3 = 148, with no grid rounding.
        QTest::newRow("shadow 315, no grid") << 20 << 3 << 3 << 315 << false << 148;
        // A grade of 0 adds no height: only the 45 px of text count, giving 145.
        QTest::newRow("shadow 0, no grid") << 20 << 3 << 3 << 0 << false << 145;
        // 145 already lies on a grid line, so the next one after it is 150, and plus 1 gives 151.
        QTest::newRow("shadow 0, grid") << 20 << 3 << 3 << 0 << true << 151;
        QTest::newRow("shadow 180, grid") << 20 << 3 << 3 << 180 << true << 151;
        // A shadow above the text still needs 3 more pixels of height: 148.
        QTest::newRow("shadow 90 (above), no grid") << 20 << 3 << 3 << 90 << false << 148;
        // A 4 px shadow: 100 + 45 + 4 = 149.
        QTest::newRow("shadow 135, no grid") << 20 << 3 << 4 << 135 << false << 149;
        // A shadow of width 0 adds nothing even at 315: 145.
        QTest::newRow("shadow width 0") << 20 << 3 << 0 << 315 << false << 145;
        // 44 is too short, so the label grows to 145 and then snaps to 151.
        QTest::newRow("one pixel short, grid") << 44 << 3 << 0 << 315 << true << 151;
        // A label that needs no growth is not snapped to the grid either: 145 stays.
        QTest::newRow("exactly high enough, grid") << 45 << 3 << 0 << 315 << true << 145;
        // Already 60 high, more than 45 + 3, so the label stays at 160 and no grid rounding
        // applies.
        QTest::newRow("higher than needed, grid") << 60 << 3 << 3 << 315 << true << 160;
        // An empty text needs no height, so the original bottom 120 is kept.
        QTest::newRow("empty text keeps the label") << 20 << 0 << 3 << 315 << true << 120;
        // Bottom 90 lies above top 100. One line of text gives 100 + 15 = 115.
        QTest::newRow("upside-down label") << -10 << 1 << 0 << 315 << false << 115;
        // 115 lies on a grid line, so the next line is 120, and plus 1 gives 121.
        QTest::newRow("upside-down label, grid") << -10 << 1 << 0 << 315 << true << 121;
    }
    void labelHeight()
    {
        QFETCH(int, height);
        QFETCH(int, lines);
        QFETCH(int, shadowWidth);
        QFETCH(int, grade);
        QFETCH(bool, grid);
        QFETCH(int, bottom);

        // Left 40, top 100, 200 wide, so the expected picture is 200 x (bottom - 100).
        auto label = NewLabel(100, 200, height, Lines(lines));
        label->oShadow.iShadowWidth = qint16(shadowWidth);
        label->oShadow.iShadowGrade = qint16(grade);
        auto picture = PictureFor(*label);
        QList<QList<Drawn>> log;
        // The grid is 5 px wide when on, and the default background is black.
        QVERIFY(TransformLabelToPicture(*label, *picture, WithGrid(grid), Temp(), LoggingMaker(log)));

        // The transform grows the source label itself, not only the picture.
        QCOMPARE(label->lBottom, bottom);
        const clsSpecPicture &pic = *picture->Picture();
        QCOMPARE(pic.lWidth, 200);
        QCOMPARE(pic.lHeight, bottom - 100);
        QCOMPARE(pic.getHDC()->size(), QSize(200, bottom - 100));
        // dProp is width over height as float, for example 200 / 51 in the "shadow 315, grid" row.
        QCOMPARE(picture->dProp, 200.0f / float(bottom - 100));
        QVERIFY(picture->bProportion);
        CheckTemporaryCopy(pic);

        // The original is kept as it was, as an object of its own.
        QVERIFY(pic.oOldObject);
        // The kept original is a separate object holding the label as it was before growing, hence
        // 100 + height rather than bottom.
        QVERIFY(pic.oOldObject.get() != label.get());
        QCOMPARE(pic.oOldObject->iObjectType(), kTypeLabel);
        QCOMPARE(pic.oOldObject->sId, QStringLiteral("Label1"));
        QCOMPARE(pic.oOldObject->lBottom, 100 + height);
        QCOMPARE(pic.oOldObject->Label()->sFormattedText, Lines(lines));
        QCOMPARE(pic.oOldObject->oShadow.iShadowWidth, qint16(shadowWidth));
    }

    // Where the shadow text and the text land: the shadow from
    // (max(dx, 0), max(dy, 0)), the text from (max(-dx, 0), max(-dy, 0)),
    // both with the label's alignment; the rest is the default back colour.
    void labelDrawing_data()
    {
        // A grade below 0 in these rows means no shadow at all (width 0).
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("align");
        QTest::addColumn<QPoint>("shadowAt");
        QTest::addColumn<QPoint>("textAt");
        // First baselines: top + 15 - 2. Right-aligned: 200 - 25.
        QTest::newRow("315, left") << 315 << 0 << QPoint(3, 16) << QPoint(0, 13);
        // At 135 the offset is (-3, -3), so the text, not the shadow, is pushed to (3, 16).
        QTest::newRow("135, left") << 135 << 0 << QPoint(0, 13) << QPoint(3, 16);
        // At 180 the offset is (-3, 0): only x moves.
        QTest::newRow("180, left") << 180 << 0 << QPoint(0, 13) << QPoint(3, 13);
        // At 45 the offset is (+3, -3). Right-aligned "hello" is 25 px wide in a 200 px label, so
        // the text sits at x 175 and its shadow at 178.
        QTest::newRow("45, right") << 45 << 2 << QPoint(178, 13) << QPoint(175, 16);
        // Without a shadow, the text keeps its aligned place at (175, 13).
        QTest::newRow("no shadow, right") << -1 << 2 << QPoint() << QPoint(175, 13);
    }
    void labelDrawing()
    {
        QFETCH(int, grade);
        QFETCH(int, align);
        QFETCH(QPoint, shadowAt);
        QFETCH(QPoint, textAt);

        // A one-line label at top 0, so the first baseline is 0 + 15 - 2 = 13.
        auto label = NewLabel(0, 200, 20, QStringLiteral("hello"));
        label->Label()->iTextAlign = align;
        // A shadow colour that no text uses, so the drawn calls can be split by colour below.
        label->oShadow.lShadowColor = 0x123456;
        // Width 0 and grade 0 turn the shadow off for the grade -1 row; other rows get 3 px.
        label->oShadow.iShadowWidth = grade < 0 ? 0 : 3;
        label->oShadow.iShadowGrade = qint16(std::max(grade, 0));
        auto picture = PictureFor(*label);
        QList<QList<Drawn>> log;
        // The default background 0x336699 is what every pixel must show, since the fixed surface
        // paints no glyphs.
        QVERIFY(TransformLabelToPicture(*label, *picture, WithGrid(false, 5, 0x336699), Temp(),
                                        LoggingMaker(log)));

        // One surface measured, one drew.
        QCOMPARE(log.size(), 2);
        // Calls in the shadow colour are counted as shadow and all others as text.
        QList<Drawn> shadow, text;
        for (const Drawn &d : log[1])
            (d.font.lColor == 0x123456 ? shadow : text) << d;
        QCOMPARE(text.size(), 1);
        QCOMPARE(text[0].text, QStringLiteral("hello"));
        QCOMPARE(QPoint(text[0].x, text[0].y), textAt);
        QCOMPARE(shadow.size(), grade < 0 ? 0 : 1);
        if (!shadow.isEmpty())
            QCOMPARE(QPoint(shadow[0].x, shadow[0].y), shadowAt);
        // The fixed surface paints nothing: the image is the back colour.
        QCOMPARE(PixelsOtherThan(picture->Picture()->getHDC()->image(), qRgb(0x99, 0x66, 0x33)), 0);
    }

    // With real fonts: dark text on the default back colour and its shadow
    // in the shadow colour, 4 pixels to the right and below (a letter that
    // its shadow does not overlap).
    void labelWithFonts()
    {
        // A label 10 px high holding "I" must grow to the real font's line height, which is what
        // image.height() > 10 checks.
        auto label = NewLabel(0, 120, 10, QStringLiteral("I"));
        label->oShadow.iShadowWidth = 4;
        label->oShadow.iShadowGrade = 315;
        label->oShadow.lShadowColor = 0x0000FF;
        auto picture = PictureFor(*label);
        // No maker is passed, so the transform draws with real fonts rather than the fixed
        // surface.
        QVERIFY(TransformLabelToPicture(*label, *picture, WithGrid(false, 5, 0xFFFFFF), Temp()));
        const QImage image = picture->Picture()->getHDC()->image();
        QVERIFY(image.height() > 10);
        // The label's new height and the picture's height agree.
        QCOMPARE(label->lBottom - label->lTop, image.height());

        // Each rectangle grows with |= to the bounding box of all dark or all red pixels.
        QRect dark, red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The shadow colour 0x0000FF holds red in its low byte, so its pixels show as
                // strong red with little green or blue.
                if (c.red() < 128 && c.green() < 128 && c.blue() < 128)
                    dark |= QRect(x, y, 1, 1);
                else if (c.red() > 200 && c.green() < 128 && c.blue() < 128)
                    red |= QRect(x, y, 1, 1);
            }
        QVERIFY(!dark.isEmpty());
        QVERIFY(!red.isEmpty());
        // The boxes' top-left corners differ by the shadow width in each direction: (+4, +4) at
        // 315.
        QCOMPARE(red.left() - dark.left(), 4);
        QCOMPARE(red.top() - dark.top(), 4);
        // The top-right corner lies beyond the one letter, so it shows the white default
        // background.
        QCOMPARE(image.pixel(image.width() - 1, 0), qRgb(255, 255, 255));
    }

    // A rectangle with a 2-pixel border and a shadow: the picture shows the
    // fill only and takes the border and the shadow as its own.
    void rectangle()
    {
        // From (10, 20) to (60, 50): a 50 x 30 fill.
        auto rect = NewObject(kTypeRect, QStringLiteral("Rect1"), 10, 20, 60, 50);
        clsSpecRect &spec = *rect->Rect();
        // 0x00FF8000 has red in its low byte, so it shows as the pixel qRgb(0x00, 0x80, 0xFF).
        spec.lBackColor = 0x00FF8000;
        spec.iBorderWidth = 2;
        spec.lBorderColor = 0x0000FF;
        rect->oShadow.iShadowWidth = 5;
        rect->oShadow.iShadowGrade = 225;
        rect->oShadow.lShadowColor = 0x00AA00;
        rect->oShadow.iShadowType = 1;
        auto picture = PictureFor(*rect);
        // Set to true here so the test can check that the transform clears it.
        picture->bProportion = true;
        QVERIFY(TransformRectToPicture(*rect, *picture, WithGrid(true, 5, 0xFFFFFF), Temp()));

        clsSpecPicture &pic = *picture->Picture();
        QCOMPARE(pic.getHDC()->size(), QSize(50, 30));
        QCOMPARE(pic.lWidth, 50);
        QCOMPARE(pic.lHeight, 30);
        // Not one pixel differs from the fill, so the border is not painted into the image.
        QCOMPARE(PixelsOtherThan(pic.getHDC()->image(), qRgb(0x00, 0x80, 0xFF)), 0);
        CheckTemporaryCopy(pic);
        QVERIFY(!picture->bProportion);
        QCOMPARE(pic.iBorderWidth, qint16(2));
        QCOMPARE(pic.lBorderColor, 0x0000FF);
        QCOMPARE(picture->oShadow.iShadowWidth, qint16(5));
        QCOMPARE(picture->oShadow.iShadowGrade, qint16(225));
        QCOMPARE(picture->oShadow.lShadowColor, 0x00AA00);
        QCOMPARE(picture->oShadow.iShadowType, qint16(1));

        // The rectangle lost border and shadow; the kept copy has both.
        QCOMPARE(spec.iBorderWidth, qint16(0));
        QCOMPARE(rect->oShadow.iShadowWidth, qint16(0));
        QVERIFY(pic.oOldObject);
        QCOMPARE(pic.oOldObject->iObjectType(), kTypeRect);
        QCOMPARE(pic.oOldObject->Rect()->iBorderWidth, qint16(2));
        QCOMPARE(pic.oOldObject->Rect()->lBackColor, 0x00FF8000);
        QCOMPARE(pic.oOldObject->oShadow.iShadowWidth, qint16(5));
        QCOMPARE(pic.oOldObject->oShadow.iShadowGrade, qint16(225));

        // Sized to its image, the picture draws the border back in.
        picture->lRight = picture->lLeft + pic.lWidth;
        picture->lBottom = picture->lTop + pic.lHeight;
        qobtest::RecordingInteraction ui;
        MakeObjectSmallBitmap(*picture, ui);
        const QImage small = pic.getHDCSmall()->image();
        // The pixels (0,0), (1,15) and (48,28) lie within the 2 px border, which is drawn in
        // 0x0000FF and so appears as pure red.
        QCOMPARE(small.pixel(0, 0), qRgb(0xFF, 0, 0));
        QCOMPARE(small.pixel(1, 15), qRgb(0xFF, 0, 0));
        QCOMPARE(small.pixel(48, 28), qRgb(0xFF, 0, 0));
        // (2, 2) and (47, 27) are the first fill pixels inside the 2 px border on each side.
        QCOMPARE(small.pixel(2, 2), qRgb(0x00, 0x80, 0xFF));
        QCOMPARE(small.pixel(47, 27), qRgb(0x00, 0x80, 0xFF));
    }

    // A transparent rectangle has no fill: the image is the default back
    // colour, and its border (drawn by the picture now) is all that shows.
    void transparentRectangle()
    {
        // A 7 x 3 rectangle. Its spec's own border width is left as created.
        auto rect = NewObject(kTypeRect, QStringLiteral("Rect1"), 0, 0, 7, 3);
        rect->Rect()->bTransparent = true;
        rect->iVisibleForEditor = 1;
        auto picture = PictureFor(*rect);
        // The default background 0x0000FF shows as pure red, so every pixel must be red.
        QVERIFY(TransformRectToPicture(*rect, *picture, WithGrid(false, 5, 0x0000FF), Temp()));
        QCOMPARE(PixelsOtherThan(picture->Picture()->getHDC()->image(), qRgb(0xFF, 0, 0)), 0);
        // The rectangle's border (width 1 unless set, as failureKeepsEverything also expects)
        // moves to the picture.
        QCOMPARE(picture->Picture()->iBorderWidth, qint16(1));
    }

    // A transform that cannot be done changes nothing: no picture image, no
    // kept original, no temporary file, the source as it was.
    void failureKeepsEverything_data()
    {
        // sourceType is what gets built, transform is which function is called, and change names
        // one thing done to the source or target before the call.
        QTest::addColumn<qint32>("sourceType");
        QTest::addColumn<qint32>("transform");
        QTest::addColumn<QString>("change");
        const qint32 label = kTypeLabel, rect = kTypeRect;
        // The source type does not match the function called.
        QTest::newRow("label as rectangle") << label << rect << "";
        QTest::newRow("rectangle as label") << rect << label << "";
        // The target is not a picture object.
        QTest::newRow("label into a label") << label << label << "target label";
        QTest::newRow("rectangle into a rectangle") << rect << rect << "target rect";
        QTest::newRow("label of no width") << label << label << "no width";
        QTest::newRow("label of negative width") << label << label << "negative width";
        // The formatted text is a single NUL character.
        QTest::newRow("damaged label text") << label << label << "damaged text";
        QTest::newRow("damaged shadow text") << label << label << "damaged shadow";
        QTest::newRow("rectangle of no height") << rect << rect << "no height";
        QTest::newRow("label, temporary folder gone") << label << label << "no temp";
        QTest::newRow("rectangle, temporary folder gone") << rect << rect << "no temp";
    }
    void failureKeepsEverything()
    {
        QFETCH(qint32, sourceType);
        QFETCH(qint32, transform);
        QFETCH(QString, change);
        // Either a 200 x 20 label of three lines at top 100 or a 30 x 30 rectangle.
        std::unique_ptr<clsObjInfo> source = sourceType == kTypeLabel
                                                 ? NewLabel(100, 200, 20, Lines(3))
                                                 : NewObject(kTypeRect, QStringLiteral("Rect1"), 0, 0, 30, 30);
        // A shadow on the source that must still be there afterwards, not moved to the target.
        source->oShadow.iShadowWidth = 3;
        std::unique_ptr<clsObjInfo> target = PictureFor(*source);
        if (change == QLatin1String("target label"))
            target = NewLabel(0, 10, 10, QString());
        else if (change == QLatin1String("target rect"))
            target = NewObject(kTypeRect, QStringLiteral("Rect2"), 0, 0, 30, 30);
        else if (change == QLatin1String("no width"))
            source->lRight = source->lLeft;
        else if (change == QLatin1String("negative width"))
            source->lRight = source->lLeft - 50;
        else if (change == QLatin1String("damaged text"))
            source->Label()->sFormattedText = QString(QChar(0));
        else if (change == QLatin1String("damaged shadow"))
            source->Label()->sShadowedText = QString(QChar(0));
        else if (change == QLatin1String("no height"))
            source->lBottom = source->lTop;
        // Saved so the test can check that a failed label transform did not grow the source.
        const qint32 bottom = source->lBottom;

        TempFolder &temp = Temp();
        // A folder path under "missing/tmp" that the test itself never creates.
        TempFolder gone(m_folders.FilePath(QStringLiteral("missing/tmp")));
        // The good folder is taken in every row, so the final check that it stays empty applies to
        // all rows.
        TempFolder &use = change == QLatin1String("no temp") ? gone : temp;
        QList<QList<Drawn>> log;
        const Settings settings = WithGrid(true);
        // Only the label transform takes a surface maker. The call's result must be false in every
        // row.
        QVERIFY(!(transform == kTypeLabel
                      ? TransformLabelToPicture(*source, *target, settings, use, LoggingMaker(log))
                      : TransformRectToPicture(*source, *target, settings, use)));

        QCOMPARE(source->lBottom, bottom);
        QCOMPARE(source->oShadow.iShadowWidth, qint16(3));
        // A rectangle created without a border setting has width 1, and that must survive.
        if (source->Rect())
            QCOMPARE(source->Rect()->iBorderWidth, qint16(1));
        QCOMPARE(target->oShadow.iShadowWidth, qint16(0));
        // Label and rectangle targets have no picture spec, so there is nothing more to check for
        // them.
        if (const clsSpecPicture *pic = target->Picture()) {
            QVERIFY(!pic->getHDC());
            QVERIFY(!pic->oOldObject);
            QVERIFY(pic->sTmpFileName.isEmpty());
            QCOMPARE(pic->iBorderWidth, qint16(0));
        }
        // No temporary file may be left behind, whether the transform failed early or while
        // writing.
        QCOMPARE(FilesIn(temp.Path()), QStringList());
    }

    // The kept original goes through the project file with its picture, and
    // the picture's image comes back the same.
    void projectRoundTrip()
    {
        // One folder serves both transforms and the later load.
        TempFolder &temp = Temp();
        clsPage page;
        auto label = NewLabel(100, 200, 20, Lines(2));
        label->oShadow.iShadowWidth = 2;
        label->oShadow.lShadowColor = 0x00FF00;
        auto fromLabel = PictureFor(*label);
        QList<QList<Drawn>> log;
        // A distinct background colour so that the label image has content to compare after
        // loading.
        QVERIFY(TransformLabelToPicture(*label, *fromLabel, WithGrid(false, 5, 0xABCDEF), temp,
                                        LoggingMaker(log)));
        auto rect = NewObject(kTypeRect, QStringLiteral("Rect1"), 300, 10, 340, 30);
        rect->Rect()->lBackColor = 0x102030;
        rect->Rect()->iBorderWidth = 2;
        auto fromRect = PictureFor(*rect);
        QVERIFY(TransformRectToPicture(*rect, *fromRect, WithGrid(false), temp));
        // The pictures are sized to their images before saving, as in the rectangle test.
        for (clsObjInfo *p : {fromLabel.get(), fromRect.get()}) {
            p->lRight = p->lLeft + p->Picture()->lWidth;
            p->lBottom = p->lTop + p->Picture()->lHeight;
        }
        // The images are copied out before the objects are moved into the page.
        const QImage labelImage = fromLabel->Picture()->getHDC()->image();
        const QImage rectImage = fromRect->Picture()->getHDC()->image();
        page.CollObjects.push_back(std::move(fromLabel));
        page.CollObjects.push_back(std::move(fromRect));

        qobtest::RecordingInteraction ui;
        const QString path = m_folders.FilePath(QStringLiteral("transformed.qob"));
        // An empty string means the save succeeded.
        QCOMPARE(SaveProjectFile(path, page, false, ui), QString());
        clsPage back;
        // Loading into a separate page, so every value checked below comes from the file.
        QCOMPARE(LoadProjectFile(path, back, ui, temp), QString());
        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(back.CollObjects.size(), size_t(2));

        const clsObjInfo &first = *back.CollObjects[0];
        QCOMPARE(first.sId, QStringLiteral("Label1"));
        // The proportion flag that the label transform set survives saving and loading.
        QVERIFY(first.bProportion);
        const clsSpecPicture &pic1 = *first.Picture();
        QVERIFY(pic1.oOldObject);
        QCOMPARE(pic1.oOldObject->iObjectType(), kTypeLabel);
        QCOMPARE(pic1.oOldObject->Label()->sFormattedText, Lines(2));
        // 120 is the original 100 + 20, not the grown bottom.
        QCOMPARE(pic1.oOldObject->lBottom, 120);
        QCOMPARE(pic1.oOldObject->oShadow.iShadowWidth, qint16(2));
        QCOMPARE(pic1.oOldObject->oShadow.lShadowColor, 0x00FF00);
        QVERIFY(pic1.getHDC());
        QCOMPARE(pic1.getHDC()->image(), labelImage);

        const clsObjInfo &second = *back.CollObjects[1];
        const clsSpecPicture &pic2 = *second.Picture();
        QVERIFY(pic2.oOldObject);
        QCOMPARE(pic2.oOldObject->iObjectType(), kTypeRect);
        QCOMPARE(pic2.oOldObject->Rect()->lBackColor, 0x102030);
        QCOMPARE(pic2.oOldObject->Rect()->iBorderWidth, qint16(2));
        // The border the picture took over from the rectangle is saved with the picture itself.
        QCOMPARE(pic2.iBorderWidth, qint16(2));
        QVERIFY(pic2.getHDC());
        QCOMPARE(pic2.getHDC()->image(), rectImage);
    }
};

QTEST_MAIN(TestPictureTransform)
#include "tst_generate_picture_transform.moc"
