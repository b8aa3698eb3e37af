// The page properties dialog: loading and storing every field, Cancel,
// the prefix, keywords, background picture, code blocks, events and
// "Inherit now!".
#include "Activation.h"
#include "DialogFixture.h"
#include "PageBuilder.h"
#include "TestSupport.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlText.h"
#include "model/ObjectOperations.h"
#include "model/clsSpecPicture.h"
#include "properties/PicturePreview.h"
#include "properties/frmPageProp.h"
#include "services/Settings.h"
#include "services/TempFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace qobtest;
using qob::clsPage;
using qob::frmPageProp;

namespace {

// Field separator (character 6) and entry terminator (character 5), the layout the page's sEvents
// string uses.
constexpr char kSep6 = 6, kEnd5 = 5;

// Entry({"onLoad", "Show", "box"}) yields onLoad, char 6, Show, char 6, box, char 5.
QString Entry(std::initializer_list<const char *> fields)
{
    QStringList parts;
    for (const char *f : fields)
        parts << QString::fromLatin1(f);
    return parts.join(QChar(kSep6)) + QChar(kEnd5);
}

// Every field gets a distinct value so that a field stored into the wrong place shows up. The
// event target "[old]box" carries the prefix "old", so a prefix change can be seen renaming it.
void FillPage(clsPage &page)
{
    page.sPageTitle = QStringLiteral("Title");
    page.sPageDescription = QStringLiteral("Desc");
    page.sPageAuthor = QStringLiteral("Author");
    page.sPageCopyright = QStringLiteral("(c)");
    page.lPageForeColor = 0x112233;
    page.lPageBackColor = 0x445566;
    page.lPageLinkColor = 0x010203;
    page.lPageVLinkColor = 0x040506;
    page.lPageALinkColor = 0x070809;
    page.sPageTopCode = QStringLiteral("<%\r\ntop\r\n%>");
    page.sPageHTMLHead = QStringLiteral("<meta a>\r\n<meta b>\r\n");
    page.sPageHTMLEnd = QStringLiteral("end\r\nbody");
    page.sPageBottomCode = QStringLiteral("bottom");
    page.sPageKeywords = QStringLiteral("one, two,\r\nthree");
    page.sEvents = Entry({"onLoad", "Show", "[old]box"});
    page.sPrefix = QStringLiteral("old");
    page.bInherits = true;
}

// dir must be declared before temp, because temp's folder is made inside it.
struct Fixture {
    QTemporaryDir dir;
    qob::Settings settings;
    qob::TempFolder temp{dir.filePath(QStringLiteral("tmp"))};
    RecordingInteraction ui;
    clsPage page;
    QStringList htmlSeen;

    Fixture()
    {
        // The temp folder must exist before a dialog is opened.
        temp.CreateTempFolder();
        FillPage(page);
        // The page gets one rectangle named box, the object the stored event refers to.
        AddObject(page, qob::kTypeRect, QStringLiteral("box"), 10, 10, 50, 50);
    }

    // The colour picker stub adds 1 to the swatch colour, browse returns an empty string, and the
    // HTML editor stub records its input in htmlSeen and appends a marker. Each call builds a
    // fresh dialog from the page as it is now, so a second Open sees what an earlier OK stored.
    std::unique_ptr<frmPageProp> Open()
    {
        auto dialog = std::make_unique<frmPageProp>(page, settings, temp, ui);
        dialog->SetPickColour([](qob::ctlButtonImage *swatch) { swatch->SetBackColor(swatch->BackColor() + 1); });
        dialog->SetBrowse([](QWidget *) { return QString(); });
        dialog->SetEditHTML([this](const QString &text) {
            htmlSeen << text;
            return text + QStringLiteral("<!-- edited -->");
        });
        dialog->show();
        return dialog;
    }
};

} // namespace

class TestDialogPage : public QObject {
    Q_OBJECT
private slots:
    void screenshot();
    void loadsFields();
    void okUnchangedKeepsEveryByte();
    void cancelStoresNothing();
    void okStoresEdits();
    void prefixCleanedAndReferencesRenamed();
    void keywordsIgnoreEnter();
    void pageEventsStayAfterCancel();
    void backgroundChosenAndLoaded();
    void backgroundUnreadable();
    void backgroundCleared();
    void backgroundPathTypedKeepsImage();
    void inheritNowWithoutImports();
};

// Checks the window title and saves a grab of the dialog to the system temp folder, printing the
// path.
void TestDialogPage::screenshot()
{
    Fixture f;
    auto dialog = f.Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Main Page settings"));
    const QImage image = dialog->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("qob_dialog_page.png"));
    QVERIFY(image.save(out));
    qInfo() << "page dialog picture:" << out;
}

// The events box shows "(Events)" when sEvents is non-empty and is locked. The prefix box accepts
// at most 10 characters. No background is loaded because the page has no picture yet.
void TestDialogPage::loadsFields()
{
    Fixture f;
    auto dialog = f.Open();
    QCOMPARE(dialog->txtTitle()->Text(), QStringLiteral("Title"));
    QCOMPARE(dialog->txtDescription()->Text(), QStringLiteral("Desc"));
    QCOMPARE(dialog->txtAuthor()->Text(), QStringLiteral("Author"));
    QCOMPARE(dialog->txtCopyRight()->Text(), QStringLiteral("(c)"));
    QCOMPARE(dialog->picForeColor()->BackColor(), 0x112233);
    QCOMPARE(dialog->picBackColor()->BackColor(), 0x445566);
    QCOMPARE(dialog->picLink()->BackColor(), 0x010203);
    QCOMPARE(dialog->picVLink()->BackColor(), 0x040506);
    QCOMPARE(dialog->picALink()->BackColor(), 0x070809);
    QCOMPARE(dialog->txtPageEvents()->Text(), QStringLiteral("(Events)"));
    QVERIFY(dialog->txtPageEvents()->Locked());
    QCOMPARE(dialog->txtPagePrefix()->Text(), QStringLiteral("old"));
    QCOMPARE(dialog->txtPagePrefix()->MaxLength(), 10);
    QVERIFY(dialog->chkInherits()->Pressed());
    QVERIFY(!dialog->BackgroundLoaded());
    // After clearing sEvents, a new dialog must show "(Nothing)" instead.
    f.page.sEvents.clear();
    auto second = f.Open();
    QCOMPARE(second->txtPageEvents()->Text(), QStringLiteral("(Nothing)"));
}

// OK with no edits must leave the serialized project identical byte for byte. This catches any
// field the dialog rewrites differently on store, such as line endings or colours.
void TestDialogPage::okUnchangedKeepsEveryByte()
{
    Fixture f;
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    Click(dialog->btnOk());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(ProjectBytes(f.page), before);
}

// Text, prefix, colour, head HTML, "Inherit now!" and background text are all changed here, and
// Cancel must store none of them.
void TestDialogPage::cancelStoresNothing()
{
    Fixture f;
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    Retype(dialog->txtTitle()->hWnd(), QStringLiteral("New"));
    Retype(dialog->txtPagePrefix()->hWnd(), QStringLiteral("zz"));
    Click(dialog->picBackColor());
    Click(dialog->CodeButton(frmPageProp::HeadHTML));
    Click(dialog->lblInherit());
    dialog->txtBackGround()->SetText(QString());
    Click(dialog->btnCancel());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(ProjectBytes(f.page), before);
}

void TestDialogPage::okStoresEdits()
{
    Fixture f;
    auto dialog = f.Open();
    Retype(dialog->txtTitle()->hWnd(), QStringLiteral("New title"));
    Retype(dialog->txtDescription()->hWnd(), QStringLiteral("New desc"));
    Retype(dialog->txtAuthor()->hWnd(), QStringLiteral("Me"));
    Retype(dialog->txtCopyRight()->hWnd(), QStringLiteral("2024"));
    // Each click runs the stub, which adds 1. For example 0x112233 becomes 0x112234 and 0x070809
    // becomes 0x07080A.
    for (qob::ctlButtonImage *swatch : {dialog->picForeColor(), dialog->picBackColor(), dialog->picLink(),
                                        dialog->picVLink(), dialog->picALink()})
        Click(swatch);
    // The blocks are edited in index order. htmlSeen shows each editor got the page's current
    // text: top code, head HTML, end HTML, bottom code.
    for (int i = 0; i < frmPageProp::CodeBlockCount; ++i)
        Click(dialog->CodeButton(frmPageProp::CodeBlock(i)));
    QCOMPARE(f.htmlSeen, QStringList({QStringLiteral("<%\r\ntop\r\n%>"), QStringLiteral("<meta a>\r\n<meta b>\r\n"),
                                      QStringLiteral("end\r\nbody"), QStringLiteral("bottom")}));
    // FillPage set bInherits true, so one click stores false.
    Click(dialog->chkInherits());
    Click(dialog->btnOk());
    const QString edited = QStringLiteral("<!-- edited -->");
    QCOMPARE(f.page.sPageTitle, QStringLiteral("New title"));
    QCOMPARE(f.page.sPageDescription, QStringLiteral("New desc"));
    QCOMPARE(f.page.sPageAuthor, QStringLiteral("Me"));
    QCOMPARE(f.page.sPageCopyright, QStringLiteral("2024"));
    QCOMPARE(f.page.lPageForeColor, 0x112234);
    QCOMPARE(f.page.lPageBackColor, 0x445567);
    QCOMPARE(f.page.lPageLinkColor, 0x010204);
    QCOMPARE(f.page.lPageVLinkColor, 0x040507);
    QCOMPARE(f.page.lPageALinkColor, 0x07080A);
    QCOMPARE(f.page.sPageTopCode, QStringLiteral("<%\r\ntop\r\n%>") + edited);
    QCOMPARE(f.page.sPageHTMLHead, QStringLiteral("<meta a>\r\n<meta b>\r\n") + edited);
    QCOMPARE(f.page.sPageHTMLEnd, QStringLiteral("end\r\nbody") + edited);
    QCOMPARE(f.page.sPageBottomCode, QStringLiteral("bottom") + edited);
    QVERIFY(!f.page.bInherits);
}

// When focus leaves the box, "My-Site 2" becomes "mysite2": lowercased, with the hyphen and space
// dropped. MakeActive lets setFocus on the title box deliver that focus change. On OK, event
// references are renamed from [old] to the new prefix.
void TestDialogPage::prefixCleanedAndReferencesRenamed()
{
    Fixture f;
    auto dialog = f.Open();
    QVERIFY(qobtest::MakeActive(dialog.get()));
    Retype(dialog->txtPagePrefix()->hWnd(), QStringLiteral("My-Site 2"));
    dialog->txtTitle()->hWnd()->setFocus();
    QCOMPARE(dialog->txtPagePrefix()->Text(), QStringLiteral("mysite2"));
    Click(dialog->btnOk());
    QCOMPARE(f.page.sPrefix, QStringLiteral("mysite2"));
    QCOMPARE(f.page.sEvents, Entry({"onLoad", "Show", "[mysite2]box"}));

    // Stored cleaned even when the box never lost the focus.
    auto second = f.Open();
    Retype(second->txtPagePrefix()->hWnd(), QStringLiteral("A_b"));
    second->Ok();
    QCOMPARE(f.page.sPrefix, QStringLiteral("ab"));
    QCOMPARE(f.page.sEvents, Entry({"onLoad", "Show", "[ab]box"}));
}

// Starting from "a", the text ", b" is appended and the Return and Enter keys add no line break.
// Typing ", c" plus two accented characters then gives "a, b, c?é".
void TestDialogPage::keywordsIgnoreEnter()
{
    Fixture f;
    f.page.sPageKeywords = QStringLiteral("a");
    auto dialog = f.Open();
    QPlainTextEdit *box = dialog->txtKeywords();
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral(", b"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    // A character without a Windows-1252 code enters as '?'.
    TypeCharacters(box, QStringLiteral(", c\u0151\u00e9"));
    Click(dialog->btnOk());
    QCOMPARE(f.page.sPageKeywords, QStringLiteral("a, b, c?\u00e9"));
}

// The stub writes sEvents straight into the page. The box then shows "(Events)", and the later
// Cancel does not undo the write.
void TestDialogPage::pageEventsStayAfterCancel()
{
    Fixture f;
    f.page.sEvents.clear();
    auto dialog = f.Open();
    const QString written = Entry({"onClick", "Hide", "box"});
    dialog->SetEditEvents([&](clsPage &page) { page.sEvents = written; });
    QCOMPARE(dialog->txtPageEvents()->Text(), QStringLiteral("(Nothing)"));
    Click(dialog->btnPageEvents());
    QCOMPARE(dialog->txtPageEvents()->Text(), QStringLiteral("(Events)"));
    Click(dialog->btnCancel());
    QCOMPARE(f.page.sEvents, written);
}

// Browsing loads the picture into the preview only, and sRecentImages becomes the picture's
// folder. The page picture stays empty until OK.
void TestDialogPage::backgroundChosenAndLoaded()
{
    Fixture f;
    const QString path = f.dir.filePath(QStringLiteral("pics/back.png"));
    QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("pics"))));
    QVERIFY(WritePicture(path, 30, 20, Qt::red));
    auto dialog = f.Open();
    dialog->SetBrowse([&](QWidget *) { return path; });
    Click(dialog->btnSfoglia());
    QVERIFY(dialog->BackgroundLoaded());
    QCOMPARE(dialog->txtBackGround()->Text(), path);
    QCOMPARE(f.settings.sRecentImages, f.dir.filePath(QStringLiteral("pics")));
    // The preview shows the red picture, centred; the page is not touched yet.
    const QImage &preview = dialog->picShow()->Bitmap().image();
    // The red 30 by 20 picture is centred, so the middle pixel is red and pixel (1,1) is still
    // white.
    QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::red));
    QCOMPARE(preview.pixelColor(1, 1), QColor(Qt::white));
    QVERIFY(!f.page.oPicBackGround.Picture()->getHDC());
    QVERIFY(f.ui.errors.isEmpty());
    Click(dialog->btnOk());
    const qob::clsSpecPicture &bg = *f.page.oPicBackGround.Picture();
    QVERIFY(bg.getHDC());
    QCOMPARE(bg.lWidth, 30);
    QCOMPARE(bg.lHeight, 20);
    QVERIFY(!bg.sTmpFileName.isEmpty());
    // After OK the temporary file name may be a full path or relative to the program temp folder,
    // so either location must exist.
    QVERIFY(QFile::exists(bg.sTmpFileName) || QFile::exists(f.temp.ProgramTempFolder() + QLatin1Char('/') + bg.sTmpFileName));
}

// A file that is not an image reports exactly one error, "Error loading image.", leaves nothing
// loaded, and Cancel must leave the project bytes unchanged.
void TestDialogPage::backgroundUnreadable()
{
    Fixture f;
    const QString path = f.dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QByteArray before = ProjectBytes(f.page);
    auto dialog = f.Open();
    dialog->SetBrowse([&](QWidget *) { return path; });
    Click(dialog->btnSfoglia());
    QVERIFY(!dialog->BackgroundLoaded());
    QCOMPARE(f.ui.errors, QStringList(QStringLiteral("Error loading image.")));
    Click(dialog->btnCancel());
    QCOMPARE(ProjectBytes(f.page), before);
}

void TestDialogPage::backgroundCleared()
{
    Fixture f;
    const QString path = f.dir.filePath(QStringLiteral("back.png"));
    QVERIFY(WritePicture(path, 8, 8, Qt::blue));
    {
        auto dialog = f.Open();
        dialog->SetBrowse([&](QWidget *) { return path; });
        Click(dialog->btnSfoglia());
        Click(dialog->btnOk());
    }
    QVERIFY(f.page.oPicBackGround.Picture()->getHDC());
    auto dialog = f.Open();
    QCOMPARE(dialog->txtBackGround()->Text(), path);
    // A path of only blanks counts as empty. OK then clears the picture completely: both handles,
    // both file names, and iTmpType set to 0.
    Retype(dialog->txtBackGround()->hWnd(), QStringLiteral("   "));
    Click(dialog->btnOk());
    const qob::clsSpecPicture &bg = *f.page.oPicBackGround.Picture();
    QVERIFY(!bg.getHDC());
    QVERIFY(!bg.getHDCSmall());
    QVERIFY(bg.sOrigFileName.isEmpty());
    QVERIFY(bg.sTmpFileName.isEmpty());
    QCOMPARE(bg.iTmpType, 0);
}

void TestDialogPage::backgroundPathTypedKeepsImage()
{
    Fixture f;
    const QString path = f.dir.filePath(QStringLiteral("back.png"));
    QVERIFY(WritePicture(path, 8, 8, Qt::blue));
    {
        auto dialog = f.Open();
        dialog->SetBrowse([&](QWidget *) { return path; });
        Click(dialog->btnSfoglia());
        Click(dialog->btnOk());
    }
    const QString tmp = f.page.oPicBackGround.Picture()->sTmpFileName;
    auto dialog = f.Open();
    // The typed path is stored trimmed as the original file name, but the image is not reloaded.
    // The temporary file and handle from the first dialog remain.
    Retype(dialog->txtBackGround()->hWnd(), QStringLiteral(" /elsewhere/other.png "));
    Click(dialog->btnOk());
    const qob::clsSpecPicture &bg = *f.page.oPicBackGround.Picture();
    QCOMPARE(bg.sOrigFileName, QStringLiteral("/elsewhere/other.png"));
    QCOMPARE(bg.sTmpFileName, tmp);
    QVERIFY(bg.getHDC());
}

// "Inherit now!" sets author, top code and keywords back to the page's stored values, discarding
// the edits typed just before. It also leaves chkInherits unpressed, even though the page had
// bInherits true.
void TestDialogPage::inheritNowWithoutImports()
{
    Fixture f;
    f.page.sPageKeywords = QStringLiteral("one, two");
    auto dialog = f.Open();
    Retype(dialog->txtAuthor()->hWnd(), QStringLiteral("changed"));
    Retype(dialog->CodeBox(frmPageProp::TopPage)->hWnd(), QStringLiteral("changed"));
    Click(dialog->lblInherit());
    QCOMPARE(dialog->txtAuthor()->Text(), QStringLiteral("Author"));
    QCOMPARE(dialog->txtCopyRight()->Text(), QStringLiteral("(c)"));
    QCOMPARE(dialog->CodeBox(frmPageProp::TopPage)->Text(), QStringLiteral("<%\r\ntop\r\n%>"));
    QCOMPARE(dialog->CodeBox(frmPageProp::HeadHTML)->Text(), QStringLiteral("<meta a>\r\n<meta b>\r\n"));
    QCOMPARE(dialog->txtKeywords()->toPlainText(), QStringLiteral("one, two"));
    QVERIFY(!dialog->chkInherits()->Pressed());
}

QTEST_MAIN(TestDialogPage)
#include "tst_dialog_page.moc"
