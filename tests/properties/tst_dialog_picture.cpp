// The picture properties dialog: loading and storing the fields, a new
// file, sizes, the clipboard, events and effects, Cancel.
#include "Activation.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlText.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicture.h"
#include "properties/PicturePreview.h"
#include "properties/frmPicture.h"
#include "services/Settings.h"
#include "services/TempFolder.h"
#include "services/ui/BalloonTip.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace qobtest;
using qob::frmPicture;

namespace {

// Drives the picture properties dialog against a page holding one picture object. The object is
// loaded from a 40 x 20 green PNG written into a temporary folder and bounded at 10,20 to 110,70,
// so it is 100 x 50. Each test builds its own Fixture, opens one or more dialogs over the same
// object through Open, presses controls, and then inspects the object, the settings or the page's
// serialised bytes. Comparing ProjectBytes before and after an action tells whether OK or Cancel
// wrote anything. File choice, events and effects go through hooks set with SetBrowse,
// SetEditEvents and SetEditEffects, so each test decides what they return and no real chooser or
// editor opens.
struct Fixture {
    QTemporaryDir dir;
    qob::Settings settings;
    // Built from dir's path, so it must stay declared after dir: members are initialised in
    // declaration order.
    qob::TempFolder temp{dir.filePath(QStringLiteral("tmp"))};
    RecordingInteraction ui;
    qob::clsPage page;
    qob::clsObjInfo *pic = nullptr;
    QString firstFile;

    Fixture()
    {
        // Created before LoadPictureFile, which is handed this temp folder.
        temp.CreateTempFolder();
        pic = &AddObject(page, qob::kTypePicture, QStringLiteral("pic1"), 10, 20, 110, 70);
        firstFile = dir.filePath(QStringLiteral("First.png"));
        // The 40 x 20 size gives the 2:1 ratio that proportionSetsHeight relies on, and the green
        // is what loadsFields finds at the centre of the preview.
        WritePicture(firstFile, 40, 20, Qt::green);
        qob::LoadPictureFile(firstFile, *pic, temp);
        pic->Picture()->sAltText = QStringLiteral("alt");
        pic->Picture()->sALinkTo = QStringLiteral("page.htm");
        pic->Picture()->sATarget = QStringLiteral("_top");
        pic->Picture()->sAName = QStringLiteral("anchor");
    }

    // Each call builds a new dialog over the same object, settings, temp folder and recording
    // interaction, so a second dialog in a test sees what the first one stored. The default browse
    // hook returns an empty string, so Browse chooses nothing until a test installs its own hook.
    // A dialog that cannot be made active only produces a warning, and the test goes on.
    std::unique_ptr<frmPicture> Open()
    {
        auto dialog = std::make_unique<frmPicture>(*pic, settings, temp, ui);
        dialog->SetBrowse([](QWidget *) { return QString(); });
        dialog->show();
        if (!qobtest::MakeActive(dialog.get()))
            qWarning("picture dialog not active");
        return dialog;
    }
};

} // namespace

class TestDialogPicture : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void loadsFields();
    void exportOption_data();
    void exportOption();
    void okUnchangedKeepsEveryByte();
    void cancelStoresNothing();
    void newFileTakesItsOwnSize();
    void unreadableFileIgnored();
    void proportionSetsHeight();
    void storesTexts();
    void clipboardStaysAfterCancel();
    void eventsAndEffectsAtOnce();
};

// Saves a grab of the open dialog into the system temp folder and logs its path so the layout can
// be looked at; only the title and the save itself are checked.
void TestDialogPicture::screenshot()
{
    Fixture f;
    auto dialog = f.Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Picture Properties"));
    const QImage image = dialog->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_picture.png"));
    QVERIFY(image.save(out));
    qInfo() << "picture dialog picture:" << out;
}

void TestDialogPicture::loadsFields()
{
    Fixture f;
    f.pic->bProportion = true;
    f.pic->Picture()->bTile = true;
    auto dialog = f.Open();
    QCOMPARE(dialog->lblId()->text(), QStringLiteral("pic1"));
    QCOMPARE(dialog->txtFileName()->Text(), f.firstFile);
    QVERIFY(dialog->chkProportion()->Pressed());
    QVERIFY(dialog->chkTile()->Pressed());
    QVERIFY(!dialog->chkOriginalSize()->Pressed());
    QCOMPARE(dialog->txtAltText()->Text(), QStringLiteral("alt"));
    QCOMPARE(dialog->txtEvents()->Text(), QStringLiteral("(Nothing)"));
    QCOMPARE(dialog->txtEffects()->Text(), QStringLiteral("(Nothing)"));
    // The open dialog holds three balloon tips; the count falls back to zero once the dialog is
    // destroyed, as checked just below.
    QCOMPARE(qob::BalloonTipCount(), 3);
    const QImage &preview = dialog->picShow()->Bitmap().image();
    QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::green));
    dialog.reset();
    QCOMPARE(qob::BalloonTipCount(), 0);
    f.pic->Picture()->sEffects = QStringLiteral("Gray");
    // Events are stored as fields separated by QChar(6), each record closed by QChar(5); the
    // Events box then shows "(Events)" rather than the raw text, while effects are shown as
    // stored.
    f.pic->Picture()->sEvents = QStringLiteral("onClick") + QChar(6) + "Show" + QChar(6) + "x" + QChar(5);
    auto second = f.Open();
    QCOMPARE(second->txtEffects()->Text(), QStringLiteral("Gray"));
    QCOMPARE(second->txtEvents()->Text(), QStringLiteral("(Events)"));
}

void TestDialogPicture::exportOption_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::newRow("auto") << 0 << "optExpAuto";
    QTest::newRow("jpeg") << 1 << "optExpJPEG";
    QTest::newRow("png") << 7 << "optExpPNG";
    // Export type 2 has no option of its own, so it shows the Auto option, and OK then stores 0
    // instead of 2, as the comparison after OK expects.
    QTest::newRow("other") << 2 << "optExpAuto";
}

void TestDialogPicture::exportOption()
{
    QFETCH(int, type);
    QFETCH(QString, shown);
    Fixture f;
    f.pic->Picture()->iExportType = type;
    auto dialog = f.Open();
    auto *option = dialog->findChild<QRadioButton *>(shown);
    QVERIFY(option->isChecked());
    Click(dialog->btnOk());
    QCOMPARE(f.pic->Picture()->iExportType, type == 2 ? 0 : type);
    // A second dialog opens with the stored type; choosing PNG by a real mouse click and pressing
    // OK stores 7.
    auto second = f.Open();
    QTest::mouseClick(second->optExpPNG(), Qt::LeftButton, Qt::NoModifier, QPoint(6, second->optExpPNG()->height() / 2));
    Click(second->btnOk());
    QCOMPARE(f.pic->Picture()->iExportType, 7);
}

// OK on an untouched dialog must leave the serialised page byte for byte as it was, and the object
// then has a small bitmap of its 100 x 50 size.
void TestDialogPicture::okUnchangedKeepsEveryByte()
{
    Fixture f;
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    Click(dialog->btnOk());
    QCOMPARE(ProjectBytes(f.page), before);
    QVERIFY(f.pic->Picture()->getHDCSmall());
    QCOMPARE(f.pic->Picture()->getHDCSmall()->size(), QSize(100, 50));
}

void TestDialogPicture::cancelStoresNothing()
{
    Fixture f;
    const QString other = f.dir.filePath(QStringLiteral("other.png"));
    QVERIFY(WritePicture(other, 7, 9, Qt::red));
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    dialog->SetBrowse([&](QWidget *) { return other; });
    Click(dialog->btnSfoglia());
    // FileChosen confirms the red file was accepted, so Cancel has a real change of file, alt text
    // and tile to throw away.
    QVERIFY(dialog->FileChosen());
    Retype(dialog->txtAltText()->hWnd(), QStringLiteral("new"));
    Click(dialog->chkTile());
    Click(dialog->btnCancel());
    QCOMPARE(ProjectBytes(f.page), before);
}

void TestDialogPicture::newFileTakesItsOwnSize()
{
    Fixture f;
    const QString other = f.dir.filePath(QStringLiteral("Other.PNG"));
    QVERIFY(WritePicture(other, 7, 9, Qt::red));
    auto dialog = f.Open();
    dialog->SetBrowse([&](QWidget *) { return other; });
    Click(dialog->btnSfoglia());
    // Browsing records the chosen file's folder as the recent images folder; the upper-case .PNG
    // extension is accepted.
    QCOMPARE(f.settings.sRecentImages, f.dir.path());
    QVERIFY(dialog->chkOriginalSize()->Pressed());
    QVERIFY(dialog->chkProportion()->Pressed());
    Click(dialog->btnOk());
    // With original size checked, OK gives the object the file's 7 x 9 size and keeps its top-left
    // corner: 10 + 7 = 17 and 20 + 9 = 29.
    QCOMPARE(RectOf(*f.pic), QRect(QPoint(10, 20), QPoint(17, 29)));
    QCOMPARE(f.pic->Picture()->lWidth, 7);
    QVERIFY(f.pic->bProportion);
    QCOMPARE(f.pic->Picture()->getHDCSmall()->image().pixelColor(3, 3), QColor(Qt::red));
}

void TestDialogPicture::unreadableFileIgnored()
{
    Fixture f;
    const QString broken = f.dir.filePath(QStringLiteral("broken.png"));
    // A file of a few text bytes, not an image.
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nothing");
    file.close();
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    dialog->SetBrowse([&](QWidget *) { return broken; });
    Click(dialog->btnSfoglia());
    QCOMPARE(dialog->txtFileName()->Text(), broken);
    // The name appears in the box but the file is not taken: FileChosen stays false, original size
    // stays unchecked, and OK leaves the page bytes unchanged.
    QVERIFY(!dialog->FileChosen());
    QVERIFY(!dialog->chkOriginalSize()->Pressed());
    Click(dialog->btnOk());
    QCOMPARE(ProjectBytes(f.page), before);
}

void TestDialogPicture::proportionSetsHeight()
{
    Fixture f;
    // 40 x 20 picture: dProp 2; a 101 pixel wide object gets 50.5 -> 50 (halves to even).
    f.pic->lRight = f.pic->lLeft + 101;
    auto dialog = f.Open();
    // The fixture leaves bProportion unset, so this one click turns proportion on; OK then keeps
    // the 101 px width and derives the height from it.
    Click(dialog->chkProportion());
    Click(dialog->btnOk());
    QCOMPARE(f.pic->lRight - f.pic->lLeft, 101);
    QCOMPARE(f.pic->lBottom - f.pic->lTop, 50);
    QVERIFY(f.pic->bProportion);
}

void TestDialogPicture::storesTexts()
{
    Fixture f;
    auto dialog = f.Open();
    Retype(dialog->txtAltText()->hWnd(), QStringLiteral("Alt 2"));
    Retype(dialog->txtLinkTo()->hWnd(), QStringLiteral("x.htm"));
    Retype(dialog->txtTarget()->hWnd(), QStringLiteral("_blank"));
    Retype(dialog->txtAName()->hWnd(), QStringLiteral("my-name %!"));
    dialog->txtAltText()->hWnd()->setFocus();
    // Moving the focus out of the anchor name box cleans it at once: "my-name %!" becomes
    // "my_name", the value OK later stores.
    QCOMPARE(dialog->txtAName()->Text(), QStringLiteral("my_name"));
    // Tile is off in the fixture, so the click turns it on.
    Click(dialog->chkTile());
    Click(dialog->btnOk());
    const qob::clsSpecPicture &spec = *f.pic->Picture();
    QCOMPARE(spec.sAltText, QStringLiteral("Alt 2"));
    QCOMPARE(spec.sALinkTo, QStringLiteral("x.htm"));
    QCOMPARE(spec.sATarget, QStringLiteral("_blank"));
    QCOMPARE(spec.sAName, QStringLiteral("my_name"));
    QVERIFY(spec.bTile);
}

void TestDialogPicture::clipboardStaysAfterCancel()
{
    Fixture f;
    QImage image(5, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    auto dialog = f.Open();
    QVERIFY(dialog->btnGetPicFromClipboard()->isEnabled());
    // Taking the picture from the clipboard changes the object at once: after Cancel it still has
    // the 5 x 6 size of the clipboard image.
    Click(dialog->btnGetPicFromClipboard());
    QVERIFY(dialog->chkOriginalSize()->Pressed());
    Click(dialog->btnCancel());
    QCOMPARE(f.pic->Picture()->lWidth, 5);
    QCOMPARE(f.pic->Picture()->lHeight, 6);
    QGuiApplication::clipboard()->clear();
    auto second = f.Open();
    // With the clipboard cleared, a new dialog disables the clipboard button.
    QVERIFY(!second->btnGetPicFromClipboard()->isEnabled());
}

void TestDialogPicture::eventsAndEffectsAtOnce()
{
    Fixture f;
    auto dialog = f.Open();
    // On this object, which has no events, the Effects button starts disabled; the script sets
    // events before it clicks Effects.
    QVERIFY(!dialog->btnEffects()->isEnabled());
    const QString events = QStringLiteral("onClick") + QChar(6) + "Hide" + QChar(6) + "x" + QChar(5);
    dialog->SetEditEvents([&](qob::clsObjInfo &o) { o.Picture()->sEvents = events; });
    dialog->SetEditEffects([](qob::clsObjInfo &o) { o.Picture()->sEffects = QStringLiteral("Negative"); });
    Click(dialog->btnEvents());
    QCOMPARE(dialog->txtEvents()->Text(), QStringLiteral("(Events)"));
    Click(dialog->btnEffects());
    QCOMPARE(dialog->txtEffects()->Text(), QStringLiteral("Negative"));
    // The edit hooks write straight into the object, so Cancel keeps both the events and the
    // effects they set.
    Click(dialog->btnCancel());
    QCOMPARE(f.pic->Picture()->sEvents, events);
    QCOMPARE(f.pic->Picture()->sEffects, QStringLiteral("Negative"));
}

// QTEST_MAIN builds a full application object, which the widgets and the clipboard need.
QTEST_MAIN(TestDialogPicture)
#include "tst_dialog_picture.moc"
