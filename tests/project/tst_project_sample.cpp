// The sample project shipped in share/samples: it reads without a complaint
// and the writer reproduces it byte for byte. Run with QOB_WRITE_SAMPLE=1 to
// make it again with the program's own writer.
#include "TestSupport.h"
#include "model/clsObjInfo.h"
#include "model/clsPage.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecLabel.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecRect.h"
#include "model/clsSpecText.h"
#include "project/ProjectReader.h"
#include "project/ProjectWriter.h"
#include "services/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace qob;

namespace {

// The path is built from the test data folder, two levels up into share/samples; the same file is
// both what is read and the reference for the byte comparison.
const QString kSample = QStringLiteral(QOB_TEST_DATA "/../../share/samples/sample.qob");

// Builds a bare object of one kind with its id and its left, top, right and bottom edges;
// CreateType is called before any field is set.
std::unique_ptr<clsObjInfo> Object(qint32 type, const char *id, int l, int t, int r, int b)
{
    auto o = std::make_unique<clsObjInfo>();
    o->CreateType(type);
    o->sId = QString::fromLatin1(id);
    o->lLeft = l;
    o->lTop = t;
    o->lRight = r;
    o->lBottom = b;
    return o;
}

// The six objects are pushed in a fixed order (label, rectangle, picture, text, button, HTML), and
// the test relies on it by reading index 2 as the picture.
void MakeSample(clsPage &page, TempFolder &temp)
{
    page.sPageTitle = QStringLiteral("QOB Editor sample");
    page.sPageDescription = QStringLiteral("A page with one object of each kind");
    page.lPageBackColor = 0xF0F0F0;

    auto title = Object(kTypeLabel, "Label1", 20, 16, 420, 48);
    title->Label()->sText = QStringLiteral("Welcome to QOB Editor");
    title->Label()->sFormattedText = title->Label()->sText;
    auto box = Object(kTypeRect, "Rect1", 16, 60, 424, 260);
    box->Rect()->lBackColor = 0xFFE0C0;
    box->oShadow.iShadowWidth = 4;
    auto pic = Object(kTypePicture, "Picture1", 32, 76, 160, 172);
    // Red is 2x and green is 2y, so on 128 x 96 they reach at most 254 and 190 and stay inside
    // 0..255.
    QImage image(128, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 2, 160));
    // The picture exists only as a PNG in the temp folder; the object keeps its file name.
    const QString tmp = temp.NewTempPictureName();
    image.save(tmp, "PNG");
    pic->Picture()->sTmpFileName = tmp;
    pic->Picture()->iTmpType = 7;
    pic->Picture()->lWidth = 128;
    pic->Picture()->lHeight = 96;
    pic->Picture()->sAltText = QStringLiteral("A colour ramp");
    pic->bProportion = true;
    // Width over height of the image, 128 / 96 ≈ 1.333; the object's edges, 32..160 by 76..172,
    // give the same 128 x 96.
    pic->dProp = 128.0f / 96.0f;
    auto input = Object(kTypeText, "Text1", 180, 80, 400, 102);
    input->Text()->sText = QStringLiteral("Your name");
    auto button = Object(kTypeButton, "Button1", 180, 120, 280, 146);
    button->Button()->sText = QStringLiteral("Send");
    button->Button()->iType = 1;
    auto html = Object(kTypeHTML, "Html1", 180, 160, 420, 240);
    html->HTML()->sText = QStringLiteral("<p>Raw <b>HTML</b> block</p>");
    // Pointers to the locals let each unique_ptr be moved into the page in this order, leaving the
    // locals empty.
    for (auto *o : {&title, &box, &pic, &input, &button, &html})
        page.CollObjects.push_back(std::move(*o));
}

} // namespace

class TestProjectSample : public QObject {
    Q_OBJECT
private slots:
    void sampleReadsAndWritesBackUnchanged()
    {
        QTemporaryDir dir;
        TempFolder temp(dir.filePath(QStringLiteral("temp")));
        QVERIFY(temp.CreateTempFolder());
        qobtest::RecordingInteraction ui;
        // An unset or non-numeric variable reads as 0, so only the value 1 rewrites the sample
        // before it is checked.
        if (qEnvironmentVariableIntValue("QOB_WRITE_SAMPLE") == 1) {
            clsPage page;
            MakeSample(page, temp);
            // An empty returned string means the save succeeded; any text is the failure, which
            // QCOMPARE then prints.
            QCOMPARE(SaveProjectFile(kSample, page, false, ui), QString());
        }
        clsPage page;
        QCOMPARE(OpenProjectDocument(kSample, page, ui, temp), QString());
        QVERIFY(ui.errors.isEmpty());
        QCOMPARE(page.CollObjects.size(), size_t(6));
        // Index 2 is the picture in MakeSample's order; a non-null bitmap shows its image came
        // through the read.
        QVERIFY(page.CollObjects[2]->Picture()->getHDC() != nullptr);
        const QString copy = dir.filePath(QStringLiteral("copy.qob"));
        QCOMPARE(SaveProjectFile(copy, page, false, ui), QString());
        // Both files are read whole, so any byte or length that differs fails the test.
        QFile a(kSample), b(copy);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }
};

QTEST_GUILESS_MAIN(TestProjectSample)
#include "tst_project_sample.moc"
