// The effects dialog: the lists, the parameter controls of each effect, the
// entries it builds, moving and removing them, Ok and Cancel, the preview
// drawn on a worker thread, and the picture dialog's effects button.
#include "Activation.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "model/ObjectOperations.h"
#include "model/clsSpecPicture.h"
#include "pictures/modPicture.h"
#include "properties/PicturePreview.h"
#include "properties/frmPicEffect.h"
#include "properties/frmPicture.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace qobtest;
using qob::frmPicEffect;

namespace {

// A 400 x 300 picture with a colour gradient, so that every effect shows.
QImage Gradient()
{
    // Red runs 0..255 across (x * 255 / 399), green 0..255 down (y * 255 / 299), blue is (x + y)
    // mod 256; the corner (399, 299) is (255, 255, 186).
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 399, y * 255 / 299, (x + y) % 256));
    return image;
}

// Each test builds its own picture object pic1 in a fresh temp folder, loaded from the gradient
// file, with the effects list given to the constructor.
struct Fixture {
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before the temp folder path is taken
    // from it.
    qob::TempFolder temp{dir.filePath(QStringLiteral("tmp"))};
    RecordingInteraction ui;
    qob::clsPage page;
    // Points at the object the page owns; it stays valid as long as page does.
    qob::clsObjInfo *pic = nullptr;

    explicit Fixture(const QString &effects = QString())
    {
        temp.CreateTempFolder();
        pic = &AddObject(page, qob::kTypePicture, QStringLiteral("pic1"), 10, 20, 210, 170);
        const QString file = dir.filePath(QStringLiteral("gradient.png"));
        Gradient().save(file);
        qob::LoadPictureFile(file, *pic, temp);
        // The list is set before the small bitmap is made, so that bitmap is made with it in
        // place; cancelChangesNothing compares against it.
        pic->Picture()->sEffects = effects;
        qob::MakeObjectSmallBitmap(*pic, ui);
    }

    std::unique_ptr<frmPicEffect> Open()
    {
        auto dialog = std::make_unique<frmPicEffect>(*pic, ui);
        // A picker that fails the test; tests that press a colour button install their own. QFAIL
        // here returns only from the lambda.
        dialog->SetPickColour([](qob::ctlButtonImage *) { QFAIL("no colour picker expected"); });
        dialog->show();
        // The dialog is made active so the clicks and key presses reach it; failing to activate
        // only warns.
        if (!qobtest::MakeActive(dialog.get()))
            qWarning("effects dialog not active");
        return dialog;
    }

    // The preview of `effects` as the picture dialog draws it, from a copy
    // of the picture that reads its temporary file.
    QImage Expected(const QString &effects, QSize box)
    {
        qob::clsObjInfo copy;
        // A copy, not the picture itself, so drawing the expected image leaves pic1's bitmap and
        // list untouched.
        qob::CopyObject(*pic, copy);
        qob::LoadImageFromTemporary(copy, ui);
        copy.Picture()->sEffects = effects;
        qob::Surface surface(box.width(), box.height());
        // Drawn on a white background (0xFFFFFF) into a surface the size of the dialog's preview
        // box.
        qob::ShowPicturePreview(copy, surface, 0xFFFFFF, ui);
        return surface.image();
    }
};

QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QPoint RowCentre(QListWidget *list, int row)
{
    // Scrolling first matters: a row out of view has a rectangle outside the viewport, where a
    // click would miss it.
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

void ClickRow(QListWidget *list, int row)
{
    // Clicks go to the viewport, the widget that receives the list's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

// What a user's double click sends: press, release, double click, release.
void DoubleClickRow(QListWidget *list, int row)
{
    const QPoint at = RowCentre(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The closing release pairs with the double click's own press.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

int RowOf(const QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    // -1 when no row has exactly this text.
    return found.isEmpty() ? -1 : list->row(found.first());
}

void SelectEffect(frmPicEffect &dialog, const QString &name)
{
    const int row = RowOf(dialog.lstEff(), name);
    // The name is printed when missing, and the current row is checked after the click so a click
    // that missed fails here.
    QVERIFY2(row >= 0, qPrintable(name));
    ClickRow(dialog.lstEff(), row);
    QCOMPARE(dialog.lstEff()->currentRow(), row);
}

void WaitForPreview(const frmPicEffect &dialog)
{
    // Polls while processing events until the latest requested preview is the one shown;
    // QTRY_COMPARE gives up after its default five seconds.
    QTRY_COMPARE(dialog.ShownGeneration(), dialog.PreviewGeneration());
}

} // namespace

class TestDialogEffects : public QObject {
    Q_OBJECT
private slots:
    void screenshotAndLoad();
    void loadsAndStoresList_data();
    void loadsAndStoresList();
    void addBuildsEntries_data();
    void addBuildsEntries();
    void diffuseKeepsPercent();
    void doubleClick();
    void colourButtons();
    void upDownRemove();
    void removeAll();
    void cancelChangesNothing();
    void okStoresWhatIsShown();
    void previewFollowsList();
    void missingTemporaryFile();
    void stalePreviewDropped();
    void closingWhilePreviewIsDrawn();
    void pictureDialogOpensEffects();
};

void TestDialogEffects::screenshotAndLoad()
{
    // The stored list gives the dialog two entries, one a slide with percent 100 and colour
    // CCCC00.
    Fixture f(QStringLiteral("Grayed,Top C.Slide(100)(CCCC00),"));
    auto dialog = f.Open();
    WaitForPreview(*dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Effects Editor"));
    QCOMPARE(dialog->lblSource()->text(), QStringLiteral("Source Object: pic1 (Picture)"));
    const QStringList available = Lines(dialog->lstEff());
    QCOMPARE(available.size(), 8 + 36);
    QCOMPARE(available.first(), QStringLiteral("[ Definition ---------]"));
    QCOMPARE(available.at(7), QStringLiteral("FlipH"));
    QVERIFY(available.contains(QStringLiteral("[ Brighten/Darken ----]")));
    // The row right after the Others header is its first effect, Aqua.
    QCOMPARE(available.at(RowOf(dialog->lstEff(), QStringLiteral("[ Others -------------]")) + 1),
             QStringLiteral("Aqua"));
    QCOMPARE(available.last(), QStringLiteral("Spooky"));
    // Every header row is 23 characters, as in '[ Definition ---------]'.
    for (const QString &line : available)
        QVERIFY(!line.startsWith(QLatin1Char('[')) || line.size() == 23);
    QCOMPARE(dialog->lstEff()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(dialog->lstEff()->font().pointSizeF(), 8.25);
    QCOMPARE(dialog->lstEffects()->font().family(), QStringLiteral("Courier New"));

    // The header is selected: nothing to add, no parameters.
    QCOMPARE(dialog->lstEff()->currentRow(), 0);
    QVERIFY(!dialog->btnAdd()->isEnabled());
    QVERIFY(dialog->frmPercent()->isHidden());
    QVERIFY(dialog->frmColor1()->isHidden());
    QVERIFY(dialog->frmColor2()->isHidden());
    QVERIFY(!dialog->btnRemoveEvent()->isEnabled());
    // Defaults before any effect is picked: percent 20, colour 1 16777215 (0xFFFFFF, white),
    // colour 2 255 (0xFF, written as FF in a Change Color entry).
    QCOMPARE(dialog->txtPercent()->Text(), QStringLiteral("20"));
    QCOMPARE(dialog->picColor1()->BackColor(), 16777215);
    QCOMPARE(dialog->picColor2()->BackColor(), 255);
    // The first preview reports its work through the interaction's status, naming the object's id.
    QVERIFY(f.ui.statuses.contains(QStringLiteral("Applying effect to pic1 ...")));

    SelectEffect(*dialog, QStringLiteral("Top C.Slide"));
    // A picture of the dialog is saved to the system temp folder and its path printed, to look at
    // by eye; only the save is checked.
    const QImage image = dialog->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_effects.png"));
    QVERIFY(image.save(out));
    qInfo() << "effects dialog picture:" << out;
}

void TestDialogEffects::loadsAndStoresList_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("afterOk");
    // Stored lists are split on commas; blank and whitespace-only entries are dropped, entries
    // with unknown names such as lowercase blur are kept as written, and Ok writes every entry
    // followed by a comma, with an empty list stored as an empty string.
    QTest::newRow("no final comma") << "Top C.Slide(100)(CCCC00)" << QStringList{"Top C.Slide(100)(CCCC00)"}
                                    << "Top C.Slide(100)(CCCC00),";
    QTest::newRow("blank entries") << "Blur,, ,Grayed," << QStringList{"Blur", "Grayed"} << "Blur,Grayed,";
    QTest::newRow("unknown kept") << "blur,Emboss(C0C0C0)" << QStringList{"blur", "Emboss(C0C0C0)"}
                                  << "blur,Emboss(C0C0C0),";
    QTest::newRow("empty") << "" << QStringList{} << "";
    QTest::newRow("blank") << " , " << QStringList{} << "";
}

void TestDialogEffects::loadsAndStoresList()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    QFETCH(QString, afterOk);
    Fixture f(stored);
    auto dialog = f.Open();
    QCOMPARE(Lines(dialog->lstEffects()), shown);
    Click(dialog->btnOk());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Ok rewrites the list even when nothing was edited, which is why the stored text gains its
    // final comma.
    QCOMPARE(f.pic->Picture()->sEffects, afterOk);
}

void TestDialogEffects::addBuildsEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    // "min..max" when the percent frame is shown, "" when hidden.
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<bool>("colour1");
    QTest::addColumn<bool>("colour2");
    // Brighten/Darken and Contrast start at 0 within -100..100; the others with a percent start at
    // their own default, e.g. Noise 20, Pixelize 2, Edge Enhance 90, a slide 50 with white.
    QTest::newRow("brighten") << "Brighten/Darken" << "Brighten/Darken(0)" << "-100..100" << false << false;
    QTest::newRow("contrast") << "Contrast" << "Contrast(0)" << "-100..100" << false << false;
    QTest::newRow("noise") << "Noise" << "Noise(20)" << "0..100" << false << false;
    QTest::newRow("erode") << "Erode" << "Erode(20)" << "0..100" << false << false;
    QTest::newRow("slide") << "Top C.Slide" << "Top C.Slide(50)(FFFFFF)" << "0..100" << true << false;
    QTest::newRow("pixelize") << "Pixelize" << "Pixelize(2)" << "0..100" << false << false;
    QTest::newRow("edge enhance") << "Edge Enhance" << "Edge Enhance(90)" << "0..100" << false << false;
    QTest::newRow("emboss") << "Emboss" << "Emboss(C0C0C0)" << "" << true << false;
    QTest::newRow("engrave") << "Engrave" << "Engrave(C0C0C0)" << "" << true << false;
    // Colours are written as hex in parentheses after the percent, if any; Change Color carries
    // both, colour 1 then colour 2.
    QTest::newRow("change color") << "Change Color" << "Change Color(FFFFFF)(FF)" << "" << true << true;
    QTest::newRow("plain") << "Relief" << "Relief" << "" << false << false;
}

void TestDialogEffects::addBuildsEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, bounds);
    QFETCH(bool, colour1);
    QFETCH(bool, colour2);
    Fixture f;
    auto dialog = f.Open();
    SelectEffect(*dialog, name);
    QVERIFY(dialog->btnAdd()->isEnabled());
    // The percent frame is visible exactly when the row gives bounds.
    QCOMPARE(!dialog->frmPercent()->isHidden(), !bounds.isEmpty());
    if (!bounds.isEmpty())
        QCOMPARE(dialog->lblPerc1()->text() + QStringLiteral("..") + dialog->lblPerc2()->text(), bounds);
    QCOMPARE(!dialog->frmColor1()->isHidden(), colour1);
    QCOMPARE(!dialog->frmColor2()->isHidden(), colour2);
    Click(dialog->btnAdd());
    QCOMPARE(Lines(dialog->lstEffects()), QStringList{entry});
    QCOMPARE(dialog->lstEffects()->currentRow(), 0);
    QVERIFY(dialog->btnRemoveEvent()->isEnabled());
    // EffectsText is the list as it would be stored: the single entry followed by a comma.
    QCOMPARE(dialog->EffectsText(), entry + QLatin1Char(','));
}

void TestDialogEffects::diffuseKeepsPercent()
{
    Fixture f;
    auto dialog = f.Open();
    // Diffuse is added with its default 20; Brighten/Darken then sets the bounds to -100..100 and
    // -30 is typed.
    SelectEffect(*dialog, QStringLiteral("Diffuse"));
    Click(dialog->btnAdd());
    SelectEffect(*dialog, QStringLiteral("Brighten/Darken"));
    Retype(dialog->txtPercent()->hWnd(), QStringLiteral("-30"));
    // Going back to Diffuse does not reset the percent: it keeps -30 and the -100 minimum, so the
    // second entry is Diffuse(-30).
    SelectEffect(*dialog, QStringLiteral("Diffuse"));
    QVERIFY(!dialog->frmPercent()->isHidden());
    QCOMPARE(dialog->lblPerc1()->text(), QStringLiteral("-100"));
    QCOMPARE(dialog->txtPercent()->Min(), -100);
    QCOMPARE(dialog->txtPercent()->Text(), QStringLiteral("-30"));
    Click(dialog->btnAdd());
    // A value typed beyond the bounds is taken as the spinner keeps it.
    SelectEffect(*dialog, QStringLiteral("Noise"));
    // The typed text carries a value over the maximum and a comma with another name; the entry
    // comes out as Noise(100), with neither the excess nor ',Blur' in the list.
    Retype(dialog->txtPercent()->hWnd(), QStringLiteral("250,Blur"));
    // AddEffect is called straight after typing, without the focus leaving the box first.
    dialog->AddEffect();
    QCOMPARE(Lines(dialog->lstEffects()), (QStringList{"Diffuse(20)", "Diffuse(-30)", "Noise(100)"}));
}

void TestDialogEffects::doubleClick()
{
    Fixture f;
    auto dialog = f.Open();
    QListWidget *list = dialog->lstEff();
    // header + 3 is the third effect under the Negative header, Negative Red; double clicking it
    // adds it, while double clicking the header only selects it and adds nothing.
    const int header = RowOf(list, QStringLiteral("[ Negative -----------]"));
    DoubleClickRow(list, header + 3);
    QCOMPARE(Lines(dialog->lstEffects()), QStringList{QStringLiteral("Negative Red")});
    DoubleClickRow(list, header);
    QCOMPARE(list->currentRow(), header);
    QCOMPARE(Lines(dialog->lstEffects()), QStringList{QStringLiteral("Negative Red")});
}

void TestDialogEffects::colourButtons()
{
    Fixture f;
    auto dialog = f.Open();
    QList<QObject *> asked;
    // The picker records which button asked and gives it 0x0A0B0C.
    dialog->SetPickColour([&asked](qob::ctlButtonImage *button) {
        asked << button;
        button->SetBackColor(0x0A0B0C);
    });
    SelectEffect(*dialog, QStringLiteral("Change Color"));
    Click(dialog->picColor2());
    // Only colour 2 was asked for; the Change Color entry keeps colour 1 at white.
    QCOMPARE(asked, QList<QObject *>{dialog->picColor2()});
    Click(dialog->btnAdd());
    // Picking a slide sets colour 1 to white again; the picker changes it.
    SelectEffect(*dialog, QStringLiteral("Left C.Slide"));
    QCOMPARE(dialog->picColor1()->BackColor(), 16777215);
    Click(dialog->picColor1());
    Click(dialog->btnAdd());
    SelectEffect(*dialog, QStringLiteral("Contour"));
    // Contour sets colour 1 to 12632256, which is 0xC0C0C0, the grey Emboss and Engrave entries
    // start with.
    QCOMPARE(dialog->picColor1()->BackColor(), 12632256);
    // 0x0A0B0C is written without its leading zero, as A0B0C.
    QCOMPARE(Lines(dialog->lstEffects()), (QStringList{"Change Color(FFFFFF)(A0B0C)", "Left C.Slide(50)(A0B0C)"}));
}

void TestDialogEffects::upDownRemove()
{
    Fixture f(QStringLiteral("Blur,Grayed,Negative,"));
    auto dialog = f.Open();
    QListWidget *list = dialog->lstEffects();
    const QStringList start{"Blur", "Grayed", "Negative"};
    // Up on the first row and Down on the last leave the order as it was.
    ClickRow(list, 0);
    Click(dialog->btnMoveUp());
    QCOMPARE(Lines(list), start);
    ClickRow(list, 2);
    Click(dialog->btnMoveDown());
    QCOMPARE(Lines(list), start);
    // Negative moves from row 2 to 1 to 0, staying the current row at each step.
    Click(dialog->btnMoveUp());
    QCOMPARE(Lines(list), (QStringList{"Blur", "Negative", "Grayed"}));
    QCOMPARE(list->currentRow(), 1);
    Click(dialog->btnMoveUp());
    QCOMPARE(Lines(list), (QStringList{"Negative", "Blur", "Grayed"}));
    QCOMPARE(list->currentRow(), 0);

    ClickRow(list, 1);
    // Removing Blur at row 1 leaves Negative and Grayed, with the current row moved to 0 and its
    // item selected, so the next Remove has a target.
    Click(dialog->btnRemoveEvent());
    QCOMPARE(Lines(list), (QStringList{"Negative", "Grayed"}));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->currentItem()->isSelected());
    Click(dialog->btnRemoveEvent());
    Click(dialog->btnRemoveEvent());
    QCOMPARE(list->count(), 0);
    QVERIFY(!dialog->btnRemoveEvent()->isEnabled());
    QVERIFY(!dialog->btnMoveUp()->isEnabled());
    QVERIFY(!dialog->btnMoveDown()->isEnabled());
    WaitForPreview(*dialog);
    // The working copy follows the list: once the preview settles, an empty list is an empty
    // effects text.
    QCOMPARE(dialog->WorkingCopy().Picture()->sEffects, QString());
}

void TestDialogEffects::removeAll()
{
    Fixture f(QStringLiteral("Blur,Grayed,"));
    auto dialog = f.Open();
    // Answers are used in order: No keeps both entries, Yes clears them.
    f.ui.answers = {qob::Interaction::Answer::No, qob::Interaction::Answer::Yes};
    Click(dialog->btnRemoveAll());
    QCOMPARE(f.ui.questions, QStringList{QStringLiteral("Do You Really Want To Remove All Effects?")});
    QCOMPARE(dialog->lstEffects()->count(), 2);
    Click(dialog->btnRemoveAll());
    QCOMPARE(dialog->lstEffects()->count(), 0);
    // An empty list asks nothing.
    Click(dialog->btnRemoveAll());
    QCOMPARE(f.ui.questions.size(), 2);
    Click(dialog->btnOk());
    // Ok with nothing listed stores an empty string, not a lone comma.
    QCOMPARE(f.pic->Picture()->sEffects, QString());
}

void TestDialogEffects::cancelChangesNothing()
{
    // The list has no final comma; after Cancel it is still exactly as given, since only Ok
    // rewrites it.
    Fixture f(QStringLiteral("Blur,Grayed"));
    // The page's project bytes and the small bitmap are taken before any edit, to compare after
    // Cancel.
    const QByteArray before = ProjectBytes(f.page);
    const QImage small = f.pic->Picture()->getHDCSmall()->image();
    auto dialog = f.Open();
    SelectEffect(*dialog, QStringLiteral("Negative"));
    Click(dialog->btnAdd());
    ClickRow(dialog->lstEffects(), 0);
    Click(dialog->btnMoveDown());
    f.ui.answers = {qob::Interaction::Answer::Yes};
    Click(dialog->btnRemoveAll());
    SelectEffect(*dialog, QStringLiteral("Emboss"));
    Click(dialog->btnAdd());
    WaitForPreview(*dialog);
    Click(dialog->btnCancel());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // The dialog is destroyed before the checks, so anything it does on the way out would also be
    // seen.
    dialog.reset();
    QCOMPARE(f.pic->Picture()->sEffects, QStringLiteral("Blur,Grayed"));
    QCOMPARE(ProjectBytes(f.page), before);
    QCOMPARE(f.pic->Picture()->getHDCSmall()->image(), small);
}

void TestDialogEffects::okStoresWhatIsShown()
{
    Fixture f(QStringLiteral("Soften"));
    auto dialog = f.Open();
    // After these four adds the list is Soften, Top C.Slide, Change Color, Contrast, FlipV.
    for (const char *name : {"Top C.Slide", "Change Color", "Contrast", "FlipV"}) {
        SelectEffect(*dialog, QLatin1String(name));
        Click(dialog->btnAdd());
    }
    // Change Color at row 2 moves above Top C.Slide; Contrast, now at row 3, is then removed.
    ClickRow(dialog->lstEffects(), 2);
    Click(dialog->btnMoveUp());
    ClickRow(dialog->lstEffects(), 3);
    Click(dialog->btnRemoveEvent());
    const QStringList shown = Lines(dialog->lstEffects());
    QCOMPARE(shown, (QStringList{"Soften", "Change Color(FFFFFF)(FF)", "Top C.Slide(50)(FFFFFF)", "FlipV"}));
    Click(dialog->btnOk());
    dialog.reset();
    // Stored as the shown entries joined by commas, plus a final comma.
    QCOMPARE(f.pic->Picture()->sEffects, shown.join(QLatin1Char(',')) + QLatin1Char(','));
    // Opened again, the dialog shows the same list.
    auto again = f.Open();
    QCOMPARE(Lines(again->lstEffects()), shown);
}

void TestDialogEffects::previewFollowsList()
{
    Fixture f(QStringLiteral("Negative"));
    auto dialog = f.Open();
    // The box size is read from the dialog so the expected image is drawn at the same size.
    const QSize box = dialog->picShow()->size();
    WaitForPreview(*dialog);
    // The expected image is drawn with the list as the dialog stores it, with its final comma.
    QCOMPARE(dialog->picShow()->Bitmap().image(), f.Expected(QStringLiteral("Negative,"), box));
    // The shared full bitmap is the picture's own, unchanged.
    QCOMPARE(dialog->WorkingCopy().Picture()->sTmpFileName, f.pic->Picture()->sTmpFileName);

    SelectEffect(*dialog, QStringLiteral("Pixelize"));
    Click(dialog->btnAdd());
    SelectEffect(*dialog, QStringLiteral("Left C.Slide"));
    Click(dialog->btnAdd());
    WaitForPreview(*dialog);
    // Each add rewrites the working copy's list with a comma after every entry.
    const QString list = QStringLiteral("Negative,Pixelize(2),Left C.Slide(50)(FFFFFF),");
    QCOMPARE(dialog->WorkingCopy().Picture()->sEffects, list);
    QCOMPARE(dialog->picShow()->Bitmap().image(), f.Expected(list, box));
    // The picture itself keeps its list and bitmap until "Ok".
    QCOMPARE(f.pic->Picture()->sEffects, QStringLiteral("Negative"));

    // A picture whose image is not loaded yet: the copy reads the file.
    f.pic->Picture()->setHDC(nullptr);
    auto unloaded = f.Open();
    // ShownGeneration above zero proves a preview has been shown at all, which the equality waited
    // for next does not prove by itself.
    QTRY_VERIFY(unloaded->ShownGeneration() > 0);
    WaitForPreview(*unloaded);
    QCOMPARE(unloaded->picShow()->Bitmap().image(), f.Expected(QStringLiteral("Negative,"), box));
    // The picture itself still has no image loaded; only the dialog's copy read the file.
    QVERIFY(!f.pic->Picture()->getHDC());
}

void TestDialogEffects::missingTemporaryFile()
{
    Fixture f(QStringLiteral("Grayed,"));
    const QString tmp = f.pic->Picture()->sTmpFileName;
    // Unloading the image and deleting its file leaves nothing to read the picture from.
    f.pic->Picture()->setHDC(nullptr);
    QVERIFY(QFile::remove(tmp));
    auto dialog = f.Open();
    // QTRY_COMPARE waits for the error in case it is reported after Open returns; the text has a
    // CR LF pair between its two sentences.
    QTRY_COMPARE(f.ui.errors, QStringList{QStringLiteral("Error loading image 'pic1'.\r\nThe image will be reset.")});
    // Only the working copy is reset; there is nothing to preview, but the
    // list is edited as usual.
    QCOMPARE(dialog->WorkingCopy().Picture()->sTmpFileName, QString());
    QCOMPARE(f.pic->Picture()->sTmpFileName, tmp);
    SelectEffect(*dialog, QStringLiteral("Blur"));
    Click(dialog->btnAdd());
    // No preview is ever requested without an image, so the generation stays at 0.
    QCOMPARE(dialog->PreviewGeneration(), 0);
    Click(dialog->btnOk());
    // Ok stores the loaded entry and the new one, each followed by a comma.
    QCOMPARE(f.pic->Picture()->sEffects, QStringLiteral("Grayed,Blur,"));
}

void TestDialogEffects::stalePreviewDropped()
{
    Fixture f;
    auto dialog = f.Open();
    WaitForPreview(*dialog);
    // The semaphore starts with no permits, so the renderer's acquire blocks until the test
    // releases it.
    QSemaphore gate;
    // Atomic because the renderer sets it on the worker thread while the test polls it on the main
    // thread.
    std::atomic<bool> entered{false};
    // Only the job whose list is exactly 'Negative,' is held; other jobs go straight to the real
    // renderer.
    dialog->SetPreviewRenderer([&](const qob::EffectsPreviewJob &job) {
        if (job.effects == QLatin1String("Negative,")) {
            entered = true;
            gate.acquire();
        }
        return qob::RenderEffectsPreview(job);
    });
    // The spy is attached after the first preview, so it counts only previews of the edits below.
    QSignalSpy shown(dialog.get(), &frmPicEffect::PreviewShown);
    SelectEffect(*dialog, QStringLiteral("Negative"));
    Click(dialog->btnAdd());
    // held is the generation of the blocked 'Negative,' job.
    const int held = dialog->PreviewGeneration();
    QTRY_VERIFY(entered);
    // The dialog answers while the preview is drawn.
    SelectEffect(*dialog, QStringLiteral("Grayed"));
    Click(dialog->btnAdd());
    SelectEffect(*dialog, QStringLiteral("FlipH"));
    Click(dialog->btnAdd());
    // The dialog still shows the preview from before the held job, and the two adds above went
    // through while the worker was blocked.
    QCOMPARE(dialog->ShownGeneration(), held - 1);
    gate.release();
    WaitForPreview(*dialog);
    // One signal, for held + 2: the held job's result and the one in between are never shown, only
    // the latest list is drawn.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toInt(), held + 2);
    QCOMPARE(dialog->picShow()->Bitmap().image(),
             f.Expected(QStringLiteral("Negative,Grayed,FlipH,"), dialog->picShow()->size()));
}

void TestDialogEffects::closingWhilePreviewIsDrawn()
{
    Fixture f;
    auto dialog = f.Open();
    QSemaphore gate;
    std::atomic<bool> entered{false};
    // Here every job blocks, so the preview for Blur is still running when the dialog closes.
    dialog->SetPreviewRenderer([&](const qob::EffectsPreviewJob &job) {
        entered = true;
        gate.acquire();
        return qob::RenderEffectsPreview(job);
    });
    SelectEffect(*dialog, QStringLiteral("Blur"));
    Click(dialog->btnAdd());
    QTRY_VERIFY(entered);
    Click(dialog->btnCancel());
    // The gate is opened from another thread because the main thread is about to sit in
    // dialog.reset(); if the destructor waits for the worker, a release placed after it would
    // never come.
    std::thread release([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.release();
    });
    dialog.reset();
    release.join();
    // The result posted by the finished preview has nowhere to go.
    QCoreApplication::processEvents();
    // Cancel left the picture's list empty, as it started.
    QCOMPARE(f.pic->Picture()->sEffects, QString());
}

void TestDialogEffects::pictureDialogOpensEffects()
{
    Fixture f;
    qob::Settings settings;
    const QImage before = f.pic->Picture()->getHDCSmall()->image();
    bool effectsEnabled = false, effectsSeen = false;
    QString effectsText;
    QImage preview;
    QSize box;
    // The first timer runs once the picture dialog's modal loop is going; it installs the second
    // before clicking Effects, because that click opens the effects dialog modally and does not
    // return until it closes, and the second timer runs inside that inner loop.
    QTimer::singleShot(0, [&] {
        auto *picture = qobject_cast<qob::frmPicture *>(QApplication::activeModalWidget());
        if (!picture)
            return;
        effectsEnabled = picture->btnEffects()->isEnabled();
        QTimer::singleShot(0, [&] {
            auto *effects = qobject_cast<frmPicEffect *>(QApplication::activeModalWidget());
            effectsSeen = effects != nullptr;
            // When the effects dialog is not the modal widget, whatever is modal is closed so the
            // test does not wait on it forever.
            if (!effects) {
                QApplication::activeModalWidget()->close();
                return;
            }
            const int negative = RowOf(effects->lstEff(), QStringLiteral("Negative"));
            // Double clicking Negative adds it, and Ok returns to the picture dialog with the new
            // list.
            DoubleClickRow(effects->lstEff(), negative);
            Click(effects->btnOk());
        });
        Click(picture->btnEffects());
        effectsText = picture->txtEffects()->Text();
        preview = picture->picShow()->Bitmap().image();
        box = picture->picShow()->size();
        Click(picture->btnCancel());
    });
    // Cancel in the picture dialog makes EditPictureProperties return false.
    QVERIFY(!qob::EditPictureProperties(*f.pic, f.page, settings, f.temp, f.ui));
    QVERIFY(effectsEnabled);
    QVERIFY(effectsSeen);
    QCOMPARE(effectsText, QStringLiteral("Negative,"));
    QCOMPARE(preview, f.Expected(QStringLiteral("Negative,"), box));
    // The effects stay after "Cancel", and the bitmap the canvas draws has them.
    QCOMPARE(f.pic->Picture()->sEffects, QStringLiteral("Negative,"));
    const QImage after = f.pic->Picture()->getHDCSmall()->image();
    QCOMPARE(after.size(), before.size());
    // Negative inverts each colour channel: the small bitmap's pixel (5, 5) is the bitwise NOT of
    // the old one in its low 24 bits, e.g. 0x102030 becomes 0xEFDFCF.
    QCOMPARE(after.pixel(5, 5) & 0xFFFFFF, ~before.pixel(5, 5) & 0xFFFFFF);
}

QTEST_MAIN(TestDialogEffects)
#include "tst_dialog_effects.moc"
