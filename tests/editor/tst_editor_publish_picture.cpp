// The road from a picture file to a published page, as a user takes it with
// the mouse and the keyboard: a new page, a picture placed with the picture
// tool and chosen in the file dialog, stretched with the keys, effects added
// in the effects dialog reached from the picture dialog (opened by a double
// click), undo and redo, saved and opened again without the original file,
// exported through the export dialog and loaded in a real browser.
#include "PublishFixture.h"

#include "controls/ctlButtonImage3.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "project/ProjectReader.h"
#include "properties/PicturePreview.h"
#include "properties/frmPicEffect.h"
#include "properties/frmPicture.h"

#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qob;
using qobtest::Bytes;
using qobtest::Click;
using qobtest::FollowActiveEditor;
using qobtest::ModalWatch;
using qobtest::Press;

namespace {

// The test picture, 60 x 40: top-left quarter red, bottom-left quarter green,
// right half blue. Greyed, each colour has a grey of its own (0.3 R +
// 0.59 G + 0.11 B, none of them a half): red 60, green 118, blue 22.
constexpr int kPicW = 60;
constexpr int kPicH = 40;
const QRgb kRed = qRgb(200, 0, 0);
const QRgb kGreen = qRgb(0, 200, 0);
const QRgb kBlue = qRgb(0, 0, 200);
const QRgb kRedGrey = qRgb(60, 60, 60);
const QRgb kGreenGrey = qRgb(118, 118, 118);
const QRgb kBlueGrey = qRgb(22, 22, 22);

// The same quarters at any size.
QImage TestPicture(int w = kPicW, int h = kPicH)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x >= w / 2 ? kBlue : y < h / 2 ? kRed : kGreen);
    return image;
}

// A click on the line of a list that reads `text`.
bool ClickLine(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    return list->currentItem() == found.first();
}

// F12, the page's path and its files' folder (beside it, "files") typed
// into the export dialog, Export; true when the dialog opened and closed.
bool ExportThroughDialog(CanvasFixture &f, const QString &target)
{
    ModalWatch<frmExport> exporting([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), QFileInfo(target).path() + QStringLiteral("/files"));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    return exporting.opened && !exporting.leftOpen;
}

// Pixels of a picture drawn w x h, read at points given in the picture's own
// 60 x 40 grid: the left half (at its top and bottom) and the right half.
struct Samples {
    QRgb topLeft, bottomLeft, topRight, bottomRight;
    bool operator==(const Samples &o) const
    {
        return topLeft == o.topLeft && bottomLeft == o.bottomLeft && topRight == o.topRight &&
               bottomRight == o.bottomRight;
    }
};

Samples Read(const std::function<QRgb(int, int)> &pixel, int w, int h)
{
    auto at = [&](int x, int y) { return pixel(x * w / kPicW, y * h / kPicH) & 0xFFFFFF; };
    return {at(10, 10), at(10, 30), at(48, 10), at(48, 30)};
}

const Samples kOriginal{kRed & 0xFFFFFF, kGreen & 0xFFFFFF, kBlue & 0xFFFFFF, kBlue & 0xFFFFFF};
// Mirrored left to right.
const Samples kFlipped{kBlue & 0xFFFFFF, kBlue & 0xFFFFFF, kRed & 0xFFFFFF, kGreen & 0xFFFFFF};
// Mirrored left to right and greyed.
const Samples kFlippedGrey{kBlueGrey & 0xFFFFFF, kBlueGrey & 0xFFFFFF, kRedGrey & 0xFFFFFF, kGreenGrey & 0xFFFFFF};

char *toString(const Samples &s)
{
    return QTest::toString(QStringLiteral("%1 %2 %3 %4")
                               .arg(s.topLeft, 6, 16, QLatin1Char('0'))
                               .arg(s.bottomLeft, 6, 16, QLatin1Char('0'))
                               .arg(s.topRight, 6, 16, QLatin1Char('0'))
                               .arg(s.bottomRight, 6, 16, QLatin1Char('0')));
}

} // namespace

class TestEditorPublishPicture : public QObject {
    Q_OBJECT
private slots:
    void fromPictureFileToPublishedPage();
    void pictureDialogTakesAnotherFile();
    void pictureToolWithSeveralFilesOrNone();
    void undoKeepsThePictureFileName();
    void pictureThatFailsToLoadIsSaved();
};

namespace {

// The picture tool, a drag, `name` chosen in the file dialog; false when
// the dialog did not open or was left open.
bool PlacePicture(CanvasFixture &f, const QString &name, QPoint from, QPoint to)
{
    Click(f.frame->ToolButtonOf(kTypePicture));
    ModalWatch<QFileDialog> choose([&name](QFileDialog &d) { QVERIFY(qobtest::TypeFileName(d, name)); });
    f.Drag(from, to);
    return choose.opened && !choose.leftOpen;
}

// The rectangle tool and a drag: a new rectangle, selected.
void DrawRectangle(CanvasFixture &f, QPoint from, QPoint to)
{
    Click(f.frame->ToolButtonOf(kTypeRect));
    f.Drag(from, to);
}

// The page as the project file at `path` holds it.
std::unique_ptr<clsPage> ReadBack(CanvasFixture &f, const QString &path)
{
    auto page = std::make_unique<clsPage>();
    qobtest::RecordingInteraction ui;
    const QString error = LoadProjectFile(path, *page, ui, f.context->Temp());
    if (!error.isEmpty()) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return page;
}

QString StoredPictureFile(CanvasFixture &f, const QString &path)
{
    const std::unique_ptr<clsPage> page = ReadBack(f, path);
    if (!page)
        return QStringLiteral("<unreadable>");
    for (const auto &o : page->CollObjects)
        if (o->Picture())
            return o->Picture()->sOrigFileName;
    return QStringLiteral("<no picture>");
}

} // namespace

// A page with a picture from p.png and a rectangle: the rectangle moved with
// Right, Ctrl+S, Ctrl+Z (the move undone), Ctrl+S. The picture comes back as
// it was, its file name p.png in the page, the panel and the file, never the
// name of its temporary copy.
void TestEditorPublishPicture::undoKeepsThePictureFileName()
{
    CanvasFixture f;
    const QString folder = f.Path(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/p.png");
    QVERIFY(TestPicture().save(source));
    f.context->settings.sRecentImages = folder;
    f.context->settings.sRecentSave = f.dir.path();
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    QVERIFY(PlacePicture(f, QStringLiteral("p.png"), QPoint(20, 20), QPoint(80, 60)));
    DrawRectangle(f, QPoint(150, 20), QPoint(200, 60));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    clsObjInfo *rect = f.Page().CollObjects.back().get();
    QVERIFY(rect->bSelected);
    const int left = rect->lLeft;
    Press(f, Qt::Key_Right);
    QCOMPARE(f.Page().CollObjects.back()->lLeft, left + 1);

    const QString project = f.Path(QStringLiteral("page.qob"));
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("page.qob")));
    QCOMPARE(StoredPictureFile(f, project), source);

    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.back()->lLeft, left);
    const clsSpecPicture &picture = *f.Page().CollObjects.front()->Picture();
    // Drawn again from its temporary copy, under its own name.
    QVERIFY(picture.getHDC());
    QCOMPARE(picture.sOrigFileName, source);
    Press(f, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(!f.editor->UnsavedData());
    QCOMPARE(StoredPictureFile(f, project), source);
}

// The picture tool with a file that starts like a PNG file and goes on with
// junk: the picture cannot be loaded and is reset, but stays on the page;
// Ctrl+S saves the page with it and every other object, and it opens again.
void TestEditorPublishPicture::pictureThatFailsToLoadIsSaved()
{
    CanvasFixture f;
    const QString folder = f.Path(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    {
        QFile broken(folder + QStringLiteral("/broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + "junk after the signature");
    }
    f.context->settings.sRecentImages = folder;
    f.context->settings.sRecentSave = f.dir.path();
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    DrawRectangle(f, QPoint(150, 20), QPoint(200, 60));
    QVERIFY(PlacePicture(f, QStringLiteral("broken.png"), QPoint(20, 20), QPoint(80, 60)));
    QTRY_COMPARE(f.ui->errors, QStringList{QStringLiteral("Error loading image 'Picture1'.\r\nThe image will be reset.")});
    DrawRectangle(f, QPoint(150, 100), QPoint(200, 140));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(3));

    const QString project = f.Path(QStringLiteral("page.qob"));
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("page.qob")));
    QCOMPARE(f.ui->errors.size(), 1);
    QVERIFY(!f.editor->UnsavedData());
    const std::unique_ptr<clsPage> back = ReadBack(f, project);
    QVERIFY(back);
    QStringList ids;
    for (const auto &o : back->CollObjects)
        ids << o->sId;
    QCOMPARE(ids, (QStringList{QStringLiteral("Rect1"), QStringLiteral("Picture1"), QStringLiteral("Rect2")}));
    QVERIFY(back->CollObjects[1]->Picture()->getHDC() == nullptr);
}

void TestEditorPublishPicture::fromPictureFileToPublishedPage()
{
    PublishFixture f;
    const QString source = f.Path(QStringLiteral("pictures/Quarters.png"));
    QVERIFY(QDir().mkpath(f.Path(QStringLiteral("pictures"))));
    QVERIFY(TestPicture().save(source));
    f.context->settings.sRecentImages = f.Path(QStringLiteral("pictures"));

    // A new page (Ctrl+N); the picture tool, a drag on the canvas, the file
    // chosen in the dialog that follows: the picture at the drag's start,
    // at its own size.
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    QVERIFY(f.Page().CollObjects.empty());
    Click(f.frame->ToolButtonOf(kTypePicture));
    QCOMPARE(f.context->iCurrentTool, int(kTypePicture));
    ModalWatch<QFileDialog> choose([](QFileDialog &d) { QVERIFY(qobtest::TypeFileName(d, QStringLiteral("Quarters.png"))); });
    f.Drag(QPoint(20, 20), QPoint(120, 90));
    QVERIFY(choose.opened);
    QVERIFY(!choose.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.context->iCurrentTool, 0);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    clsObjInfo *picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->iObjectType(), int(kTypePicture));
    QCOMPARE(QRect(picture->lLeft, picture->lTop, picture->lRight - picture->lLeft, picture->lBottom - picture->lTop),
             QRect(20 + f.canvas->lDeskStartX, 20 + f.canvas->lDeskStartY, kPicW, kPicH));
    QVERIFY(picture->bSelected);

    // Ctrl+Shift+Right four times: 20 pixels wider (a grid step each).
    for (int i = 0; i < 4; ++i)
        Press(f, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    const int width = picture->lRight - picture->lLeft;
    const int height = picture->lBottom - picture->lTop;
    QCOMPARE(width, kPicW + 20);
    const QPoint origin(picture->lLeft, picture->lTop);
    auto shown = [&] {
        const QImage canvas = f.canvas->CanvasSurface().image();
        return Read([&](int x, int y) { return canvas.pixel(f.At(origin.x() + x, origin.y() + y)); }, width, height);
    };
    QCOMPARE(shown(), kOriginal);

    PageDocument *doc = &f.editor->Document();
    const int steps = doc->History().Count();
    QVERIFY(!doc->bUndoPending());

    // Double click: the picture dialog; its effects "...": the effects
    // dialog. "Grayed" and "FlipH" added, "FlipH" moved up, Ok, Ok.
    bool effectsShownInDialog = false;
    ModalWatch<frmPicEffect> effects([&](frmPicEffect &d) {
        QVERIFY(ClickLine(d.lstEff(), QStringLiteral("Grayed")));
        QVERIFY(d.btnAdd()->isEnabled());
        Click(d.btnAdd());
        QVERIFY(ClickLine(d.lstEff(), QStringLiteral("FlipH")));
        Click(d.btnAdd());
        QCOMPARE(d.lstEffects()->count(), 2);
        QCOMPARE(d.lstEffects()->currentRow(), 1);
        QVERIFY(d.btnMoveUp()->isEnabled());
        Click(d.btnMoveUp());
        QCOMPARE(d.EffectsText(), QStringLiteral("FlipH,Grayed,"));
        QTRY_COMPARE(d.ShownGeneration(), d.PreviewGeneration());
        // The preview box shows the picture unscaled (it fits) in its
        // middle: 15 pixels left and right of the middle, in the top half.
        const QImage box = d.picShow()->Bitmap().image();
        const QPoint middle(box.width() / 2, box.height() / 2 - kPicH / 4);
        effectsShownInDialog = (box.pixel(middle - QPoint(15, 0)) & 0xFFFFFF) == (kBlueGrey & 0xFFFFFF) &&
                               (box.pixel(middle + QPoint(15, 0)) & 0xFFFFFF) == (kRedGrey & 0xFFFFFF);
        Click(d.btnOk());
    });
    ModalWatch<frmPicture> edit([&](frmPicture &d) {
        QCOMPARE(d.txtEffects()->Text(), QStringLiteral("(Nothing)"));
        QVERIFY(d.btnEffects()->isEnabled());
        Click(d.btnEffects());
        QVERIFY(effects.opened);
        QCOMPARE(d.txtEffects()->Text(), QStringLiteral("FlipH,Grayed,"));
        // The dialog's own preview shows the effects at once.
        const QImage box = d.picShow()->Bitmap().image();
        const QPoint middle(box.width() / 2, box.height() / 2 - kPicH / 4);
        QCOMPARE(box.pixel(middle - QPoint(15, 0)) & 0xFFFFFF, kBlueGrey & 0xFFFFFF);
        QCOMPARE(box.pixel(middle + QPoint(15, 0)) & 0xFFFFFF, kRedGrey & 0xFFFFFF);
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(origin.x() + 30, origin.y() + 20));
    QVERIFY(edit.opened);
    QVERIFY(!edit.leftOpen);
    QVERIFY(!effects.leftOpen);
    QVERIFY(effectsShownInDialog);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(picture->Picture()->sEffects, QStringLiteral("FlipH,Grayed,"));
    QCOMPARE(picture->lRight - picture->lLeft, width);
    QCOMPARE(picture->lBottom - picture->lTop, height);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());
    QCOMPARE(shown(), kFlippedGrey);

    // Undo (Ctrl+Z): the colours are back; Redo (tool bar): grey again.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QCOMPARE(f.Page().CollObjects.front()->Picture()->sEffects, QString());
    QCOMPARE(shown(), kOriginal);
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->Picture()->sEffects, QStringLiteral("FlipH,Grayed,"));
    QCOMPARE(shown(), kFlippedGrey);

    // Ctrl+S asks for a name; the page is saved.
    const QString project = f.Path(QStringLiteral("picture.qob"));
    f.context->settings.sRecentSave = f.dir.path();
    f.context->settings.sRecentOpen = f.dir.path();
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("picture")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(doc->FileName(), project);
    QVERIFY(!f.editor->UnsavedData());

    // Closed, the picture file gone, opened again: the picture lives in the
    // project file.
    QPointer<frmEditor> first = f.editor;
    first->Action(frmEditor::Command::Close)->trigger();
    QTRY_VERIFY(!first);
    QVERIFY(f.ui->questions.isEmpty());
    QVERIFY(QFile::remove(source));
    QVERIFY(qobtest::OpenFromToolbar(f, QStringLiteral("picture.qob")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    doc = &f.editor->Document();
    QCOMPARE(doc->FileName(), project);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->Picture()->sEffects, QStringLiteral("FlipH,Grayed,"));
    QCOMPARE(picture->Picture()->lWidth, kPicW);
    QCOMPARE(picture->Picture()->lHeight, kPicH);
    QCOMPARE(QPoint(picture->lLeft, picture->lTop), origin);
    QCOMPARE(shown(), kFlippedGrey);

    // The cancel roads: effects added then cancelled leave the list as it
    // was; an effect added with Ok stays when the picture dialog is then
    // cancelled, and the page counts as changed.
    const int reopenedSteps = doc->History().Count();
    QVERIFY(!f.editor->UnsavedData());
    bool cancelledKeptList = false;
    ModalWatch<frmPicEffect> cancelEffects([&](frmPicEffect &d) {
        QCOMPARE(d.lstEffects()->count(), 2);
        QVERIFY(ClickLine(d.lstEff(), QStringLiteral("Negative")));
        Click(d.btnAdd());
        QCOMPARE(d.EffectsText(), QStringLiteral("FlipH,Grayed,Negative,"));
        // The picture opened from the project file is previewed too.
        QTRY_VERIFY(d.ShownGeneration() > 0 && d.ShownGeneration() == d.PreviewGeneration());
        const QImage box = d.picShow()->Bitmap().image();
        QCOMPARE(box.pixel(box.width() / 2 - 15, box.height() / 2 - kPicH / 4) & 0xFFFFFF,
                 qRgb(255 - 22, 255 - 22, 255 - 22) & 0xFFFFFF);
        Click(d.btnCancel());
    });
    QScopedPointer<ModalWatch<frmPicEffect>> addEffect;
    ModalWatch<frmPicture> cancelPicture([&](frmPicture &d) {
        Click(d.btnEffects());
        QVERIFY(cancelEffects.opened);
        cancelledKeptList = picture->Picture()->sEffects == QStringLiteral("FlipH,Grayed,") &&
                            d.txtEffects()->Text() == QStringLiteral("FlipH,Grayed,");
        addEffect.reset(new ModalWatch<frmPicEffect>([](frmPicEffect &e) {
            QVERIFY(ClickLine(e.lstEff(), QStringLiteral("FlipV")));
            Click(e.btnAdd());
            Click(e.btnOk());
        }));
        Click(d.btnEffects());
        QVERIFY(addEffect->opened);
        QCOMPARE(d.txtEffects()->Text(), QStringLiteral("FlipH,Grayed,FlipV,"));
        Click(d.btnCancel());
    });
    f.DoubleClick(f.At(origin.x() + 30, origin.y() + 20));
    QVERIFY(cancelPicture.opened);
    QVERIFY(!cancelPicture.leftOpen);
    QVERIFY(!cancelEffects.leftOpen);
    QVERIFY(addEffect && !addEffect->leftOpen);
    QVERIFY(cancelledKeptList);
    QCOMPARE(picture->Picture()->sEffects, QStringLiteral("FlipH,Grayed,FlipV,"));
    QVERIFY(f.editor->UnsavedData());
    QCOMPARE(doc->History().Count(), reopenedSteps + 1);
    // Mirrored both ways and grey: the top left shows the bottom right.
    const Samples both = shown();
    QCOMPARE(both.topLeft, kBlueGrey & 0xFFFFFF);
    QCOMPARE(both.topRight, kGreenGrey & 0xFFFFFF);
    QCOMPARE(both.bottomRight, kRedGrey & 0xFFFFFF);
    // Ctrl+Z takes it back.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->Picture()->sEffects, QStringLiteral("FlipH,Grayed,"));
    QCOMPARE(shown(), kFlippedGrey);

    // A script of the page, run by the browser when the page has loaded,
    // writes the size of the picture's image as loaded and as shown.
    f.Page().sEvents = QStringLiteral(
        "onLoad\x06JavaCall\x06var i=document.querySelector('img[src*=\"%1\"]');"
        "document.title=i?(i.complete+':'+i.naturalWidth+'x'+i.naturalHeight+':'+i.width+'x'+i.height):'none'\x05")
                           .arg(picture->sId.toLower());

    // F12: the export dialog, a destination typed, Export.
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    QVERIFY(ExportThroughDialog(f, target));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));

    // The picture file: PNG (small picture, automatic export), at the
    // object's size, mirrored and grey.
    QCOMPARE(picture->Picture()->iExportType, 0);
    const QString fileName = QStringLiteral("index_") + picture->sId.toLower() + QStringLiteral(".png");
    const QString file = f.Path(QStringLiteral("site/files/") + fileName);
    QImage exported;
    QVERIFY2(exported.load(file, "PNG"), qPrintable(file));
    QCOMPARE(exported.size(), QSize(width, height));
    QCOMPARE(Read([&](int x, int y) { return exported.pixel(x, y); }, width, height), kFlippedGrey);
    const QByteArray html = Bytes(target);
    const QRegularExpression img(QStringLiteral("<img [^>]*src=['\"]files/%1['\"]").arg(QRegularExpression::escape(fileName)),
                                 QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(img.match(QString::fromLatin1(html)).hasMatch(), html.mid(html.indexOf("<div id=")).constData());

    // The page in a browser: the picture loaded at its size.
    const QString browser = qobtest::BrowserProgram();
    if (browser.isEmpty())
        QSKIP("chromium is not installed");
    const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
    QVERIFY2(run.finished, "the browser did not finish");
    const QString expected = QStringLiteral("<title>true:%1x%2:%1x%2</title>").arg(width).arg(height);
    QVERIFY2(run.dom.contains(expected), qPrintable(run.dom.left(3000) + QLatin1Char('\n') + run.log.right(2000)));
}

void TestEditorPublishPicture::pictureDialogTakesAnotherFile()
{
    PublishFixture f;
    QVERIFY(TestPicture().save(f.Path(QStringLiteral("Quarters.png"))));
    // Larger than 300 x 300: exported automatically it would be a JPEG.
    const QString large = f.Path(QStringLiteral("Large Quarters.png"));
    QVERIFY(TestPicture(320, 310).save(large));
    f.context->settings.sRecentImages = f.dir.path();

    qobtest::NewPage(f);
    QVERIFY(f.editor);
    Click(f.frame->ToolButtonOf(kTypePicture));
    ModalWatch<QFileDialog> choose([](QFileDialog &d) { QVERIFY(qobtest::TypeFileName(d, QStringLiteral("Quarters.png"))); });
    f.Drag(QPoint(20, 20), QPoint(120, 90));
    QVERIFY(choose.opened);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    clsObjInfo *picture = f.Page().CollObjects.front().get();
    const QPoint origin(picture->lLeft, picture->lTop);
    auto shown = [&](int w, int h) {
        const QImage canvas = f.canvas->CanvasSurface().image();
        return Read([&](int x, int y) { return canvas.pixel(f.At(origin.x() + x, origin.y() + y)); }, w, h);
    };
    QCOMPARE(shown(kPicW, kPicH), kOriginal);
    PageDocument &doc = f.editor->Document();
    const int steps = doc.History().Count();

    // The picture dialog's "...": the larger file chosen, shown in the
    // preview; exported as PNG; mirrored in the effects dialog; Ok.
    QScopedPointer<ModalWatch<QFileDialog>> browse;
    QScopedPointer<ModalWatch<frmPicEffect>> effects;
    ModalWatch<frmPicture> edit([&](frmPicture &d) {
        browse.reset(new ModalWatch<QFileDialog>(
            [](QFileDialog &b) { QVERIFY(qobtest::TypeFileName(b, QStringLiteral("Large Quarters.png"))); }));
        Click(d.btnSfoglia());
        QVERIFY(browse->opened);
        QVERIFY(d.FileChosen());
        QCOMPARE(d.txtFileName()->Text(), large);
        QVERIFY(d.chkOriginalSize()->Pressed());
        qobtest::ClickBox(d.optExpPNG());
        QVERIFY(d.optExpPNG()->isChecked());
        effects.reset(new ModalWatch<frmPicEffect>([](frmPicEffect &e) {
            QVERIFY(ClickLine(e.lstEff(), QStringLiteral("FlipH")));
            Click(e.btnAdd());
            Click(e.btnOk());
        }));
        Click(d.btnEffects());
        QVERIFY(effects->opened);
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(origin.x() + 30, origin.y() + 20));
    QVERIFY(edit.opened);
    QVERIFY(!edit.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    const clsSpecPicture &spec = *picture->Picture();
    QCOMPARE(QRect(picture->lLeft, picture->lTop, picture->lRight - picture->lLeft, picture->lBottom - picture->lTop),
             QRect(origin, QSize(320, 310)));
    QCOMPARE(spec.sOrigFileName, large);
    QCOMPARE(spec.iExportType, 7);
    QCOMPARE(spec.sEffects, QStringLiteral("FlipH,"));
    QCOMPARE(doc.History().Count(), steps + 1);
    QCOMPARE(shown(320, 310), kFlipped);

    // Ctrl+Z: the first picture at its size, without effects; Ctrl+Y: the
    // larger one again.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->lRight - picture->lLeft, kPicW);
    QCOMPARE(picture->Picture()->sEffects, QString());
    QCOMPARE(shown(kPicW, kPicH), kOriginal);
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    picture = f.Page().CollObjects.front().get();
    QCOMPARE(picture->lRight - picture->lLeft, 320);
    QCOMPARE(shown(320, 310), kFlipped);

    // F12: the picture written as the PNG asked for, at its size, mirrored.
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    QVERIFY(ExportThroughDialog(f, target));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    const QString fileName = QStringLiteral("index_") + picture->sId.toLower() + QStringLiteral(".png");
    QImage exported;
    QVERIFY(exported.load(f.Path(QStringLiteral("site/files/") + fileName), "PNG"));
    QCOMPARE(exported.size(), QSize(320, 310));
    QCOMPARE(Read([&](int x, int y) { return exported.pixel(x, y); }, 320, 310), kFlipped);
    QVERIFY(Bytes(target).contains("src='files/" + fileName.toLatin1() + "'"));
    const QString jpegName = QStringLiteral("index_") + picture->sId.toLower() + QStringLiteral(".jpg");
    QVERIFY(!QFile::exists(f.Path(QStringLiteral("site/files/") + jpegName)));

    // JPEG chosen in the picture dialog, exported again: the page refers to
    // a JPEG of the same look (within the format's loss).
    ModalWatch<frmPicture> toJpeg([](frmPicture &d) {
        qobtest::ClickBox(d.optExpJPEG());
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(origin.x() + 30, origin.y() + 20));
    QVERIFY(toJpeg.opened);
    QVERIFY(!toJpeg.leftOpen);
    QCOMPARE(picture->Picture()->iExportType, 1);
    // The page file is there already: the question whether to go on, Yes.
    f.ui->answers.push_back(Interaction::Answer::Yes);
    ModalWatch<frmExport> again([&](frmExport &d) {
        QCOMPARE(d.txtPathFileName()->text(), target);
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(again.opened);
    QVERIFY(!again.leftOpen);
    QCOMPARE(f.ui->questions.size(), 1);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(exported.load(f.Path(QStringLiteral("site/files/") + jpegName), "JPEG"));
    QCOMPARE(exported.size(), QSize(320, 310));
    const Samples jpeg = Read([&](int x, int y) { return exported.pixel(x, y); }, 320, 310);
    for (auto [got, want] : {std::pair{jpeg.topLeft, kBlue}, std::pair{jpeg.bottomLeft, kBlue},
                             std::pair{jpeg.topRight, kRed}, std::pair{jpeg.bottomRight, kGreen}}) {
        QVERIFY2(qAbs(qRed(got) - qRed(want)) <= 8 && qAbs(qGreen(got) - qGreen(want)) <= 8 &&
                     qAbs(qBlue(got) - qBlue(want)) <= 8,
                 qPrintable(QString::number(got, 16)));
    }
    QVERIFY(Bytes(target).contains("src='files/" + jpegName.toLatin1() + "'"));
}

void TestEditorPublishPicture::pictureToolWithSeveralFilesOrNone()
{
    CanvasFixture f;
    const QString folder = f.Path(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(TestPicture().save(folder + QStringLiteral("/Quarters.png")));
    QVERIFY(TestPicture(90, 30).save(folder + QStringLiteral("/Wide.png")));
    f.context->settings.sRecentImages = folder;

    qobtest::NewPage(f);
    QVERIFY(f.editor);
    PageDocument &doc = f.editor->Document();
    const int steps = doc.History().Count();

    // The file dialog cancelled: nothing placed, nothing changed, the
    // selection tool back.
    Click(f.frame->ToolButtonOf(kTypePicture));
    ModalWatch<QFileDialog> cancel([](QFileDialog &d) { d.reject(); });
    f.Drag(QPoint(20, 20), QPoint(120, 90));
    QVERIFY(cancel.opened);
    QVERIFY(f.Page().CollObjects.empty());
    QCOMPARE(f.context->iCurrentTool, 0);
    QVERIFY(!f.editor->UnsavedData());
    QCOMPARE(doc.History().Count(), steps);

    // Two files chosen at once: two pictures cascading 10 pixels apart from
    // the drag's start, each at its own size, both selected; one step.
    Click(f.frame->ToolButtonOf(kTypePicture));
    ModalWatch<QFileDialog> two(
        [](QFileDialog &d) { QVERIFY(qobtest::TypeFileName(d, QStringLiteral("\"Quarters.png\" \"Wide.png\""))); });
    f.Drag(QPoint(30, 40), QPoint(130, 100));
    QVERIFY(two.opened);
    QVERIFY(!two.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    const QPoint start = QPoint(30, 40) + QPoint(f.canvas->lDeskStartX, f.canvas->lDeskStartY);
    QStringList placed;
    for (const auto &o : f.Page().CollObjects) {
        QVERIFY(o->bSelected);
        QVERIFY(o->bProportion);
        placed << QStringLiteral("%1 %2,%3 %4x%5")
                      .arg(QFileInfo(o->Picture()->sOrigFileName).fileName())
                      .arg(o->lLeft - start.x())
                      .arg(o->lTop - start.y())
                      .arg(o->lRight - o->lLeft)
                      .arg(o->lBottom - o->lTop);
    }
    QCOMPARE(placed, QStringList({QStringLiteral("Quarters.png 0,0 60x40"), QStringLiteral("Wide.png 10,10 90x30")}));
    QCOMPARE(f.context->settings.sRecentImages, folder);
    QVERIFY(f.editor->UnsavedData());
    QCOMPARE(doc.History().Count(), steps + 1);
    // The later picture lies over the earlier one where they meet: at
    // (50, 15) the first is blue, the second red.
    const QImage canvas = f.canvas->CanvasSurface().image();
    QCOMPARE(canvas.pixel(f.At(start.x() + 5, start.y() + 30)) & 0xFFFFFF, kGreen & 0xFFFFFF);
    QCOMPARE(canvas.pixel(f.At(start.x() + 50, start.y() + 15)) & 0xFFFFFF, kRed & 0xFFFFFF);
    QCOMPARE(canvas.pixel(f.At(start.x() + 80, start.y() + 35)) & 0xFFFFFF, kBlue & 0xFFFFFF);

    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.Page().CollObjects.empty());
}

QTEST_MAIN(TestEditorPublishPicture)
#include "tst_editor_publish_picture.moc"
