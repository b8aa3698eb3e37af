// The road from a drawing to a published page, as a user takes it with the
// mouse and the keyboard: a new page, a label drawn with the label tool, its
// text written and formatted in the label editor opened by a double click,
// undo and redo, saved and opened again, exported through the export dialog
// and loaded in a real browser.
#include "PublishFixture.h"

#include "controls/ctlButtonImage3.h"
#include "generate/modText.h"
#include "model/clsSpecLabel.h"
#include "properties/frmLabel.h"

#include <QGroupBox>

#include <functional>

using namespace qob;
using qobtest::Bytes;
using qobtest::Click;
using qobtest::FollowActiveEditor;
using qobtest::ModalWatch;
using qobtest::Press;

namespace {

QString Code(const std::function<void(TextFormat &)> &change)
{
    TextFormat format;
    change(format);
    return FormatCode(format);
}

} // namespace

class TestEditorPublish : public QObject {
    Q_OBJECT
private slots:
    void fromDrawingToPublishedPage();
};

void TestEditorPublish::fromDrawingToPublishedPage()
{
    PublishFixture f;

    // A new page (Ctrl+N), a label drawn on it with the label tool.
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    QVERIFY(f.Page().CollObjects.empty());
    Click(f.frame->ToolButtonOf(kTypeLabel));
    QCOMPARE(f.context->iCurrentTool, int(kTypeLabel));
    f.Drag(QPoint(20, 20), QPoint(320, 120));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    clsObjInfo *label = f.Page().CollObjects.front().get();
    QCOMPARE(label->iObjectType(), int(kTypeLabel));
    const QString drawn = label->Label()->sFormattedText;
    QCOMPARE(drawn, label->sId);
    PageDocument *doc = &f.editor->Document();
    const int steps = doc->History().Count();
    auto shown = [&f] { return f.canvas->CanvasSurface().image().copy(QRect(f.At(20, 20), QSize(301, 101))); };
    const QImage drawnLook = shown();

    // Double click: the label editor. The text replaced, "world" typed in
    // bold, a second line, "world" selected with Shift+Left and made a link.
    const QString href = QStringLiteral("page2.htm");
    ModalWatch<frmLabel> edit([&](frmLabel &d) {
        QWidget *work = d.picWork();
        QTest::keyClick(work, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(work, Qt::Key_Delete);
        QTest::keyClicks(work, QStringLiteral("Hello "));
        Click(d.chkFontBold());
        QVERIFY(d.chkFontBold()->Pressed());
        QTest::keyClicks(work, QStringLiteral("world"));
        QTest::keyClick(work, Qt::Key_Return);
        QTest::keyClicks(work, QStringLiteral("second line"));
        QTest::keyClick(work, Qt::Key_Up);
        QTest::keyClick(work, Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(work, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(d.fraLink()->isEnabled());
        qobtest::TypeInto(d.txtLinkTo()->hWnd(), href);
        Click(d.btnCreateLink());
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(edit.opened);
    QVERIFY(!edit.leftOpen);
    const QString bold = Code([](TextFormat &t) { t.bBold = true; });
    const QString link = Code([&](TextFormat &t) {
        t.bBold = true;
        t.sHref = href;
    });
    const QString written = QStringLiteral("Hello ") + link + QStringLiteral("world") + bold +
                            QStringLiteral("\r\nsecond line");
    QCOMPARE(label->Label()->sFormattedText, written);
    QCOMPARE(label->Label()->sText, QStringLiteral("Hello world\r\nsecond line\r\n"));
    const QImage writtenLook = shown();
    QVERIFY(writtenLook != drawnLook);

    // The page changed: its caption says so, and the edit is one step.
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());

    // Undo (Ctrl+Z) gives back the label as drawn; Redo (its tool bar
    // button) the written text.
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QCOMPARE(f.Page().CollObjects.front()->Label()->sFormattedText, drawn);
    QCOMPARE(shown(), drawnLook);
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    label = f.Page().CollObjects.front().get();
    QCOMPARE(label->Label()->sFormattedText, written);
    QCOMPARE(shown(), writtenLook);

    // Ctrl+S of a page never saved asks for a name; the file opened again
    // (the tool bar's Open) holds the same text, byte for byte.
    const QString project = f.Path(QStringLiteral("hello.qob"));
    f.context->settings.sRecentSave = f.dir.path();
    f.context->settings.sRecentOpen = f.dir.path();
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("hello")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(doc->FileName(), project);
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));

    // Closed ("Close" of the File menu) and opened again.
    QPointer<frmEditor> first = f.editor;
    first->Action(frmEditor::Command::Close)->trigger();
    QTRY_VERIFY(!first);
    QVERIFY(f.ui->questions.isEmpty());
    QVERIFY(qobtest::OpenFromToolbar(f, QStringLiteral("hello.qob")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    doc = &f.editor->Document();
    QCOMPARE(doc->FileName(), project);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    label = f.Page().CollObjects.front().get();
    QCOMPARE(label->Label()->sFormattedText, written);

    // The label editor opened and left with Ok, nothing changed: neither is
    // the page.
    const int reopenedSteps = doc->History().Count();
    ModalWatch<frmLabel> look([](frmLabel &d) { Click(d.btnOk()); });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(look.opened);
    QVERIFY(!look.leftOpen);
    QCOMPARE(label->Label()->sFormattedText, written);
    QVERIFY(!f.editor->UnsavedData());
    QVERIFY(!f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(doc->History().Count(), reopenedSteps);

    // A script of the page, run by the browser when the page has loaded,
    // puts the weights of the plain run and of the link into the title.
    f.Page().sEvents = QStringLiteral("onLoad\x06JavaCall\x06var f=document.getElementsByTagName('font');"
                                      "document.title=getComputedStyle(f[0]).fontWeight+'/'+"
                                      "getComputedStyle(document.links[0]).fontWeight\x05");

    // F12: the export dialog, a destination typed, Export.
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    ModalWatch<frmExport> exporting([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), f.Path(QStringLiteral("site/files")));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(exporting.opened);
    QVERIFY(!exporting.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    const QByteArray html = Bytes(target);
    // A label exported as simple text (the default): a font element for
    // each run, the link inside the bold one, the line break kept.
    const QByteArray boldClass = "verdana100FFFFFFtb";
    const QByteArray labelHtml = "<font class='verdana100FFFFFFt'>Hello </font><font class='" + boldClass +
                                 "'><a href=\"" + href.toLatin1() + "\" class='" + boldClass +
                                 "'>world</a></font><font class='" + boldClass + "'><br>second line</font><br>\r\n";
    QVERIFY2(html.contains(labelHtml), html.mid(html.indexOf("<div id=")).constData());
    const QByteArray css = Bytes(f.Path(QStringLiteral("site/files/index.css")));
    QVERIFY2(css.contains("." + boldClass + "{\r\nfont-family:Verdana;font-size:10pt;color:#000000;"
                                            "font-weight:bold;text-decoration:none;\r\n}\r\n"),
             css.constData());

    // The page in a browser: the text and the link are there, the link in
    // bold.
    const QString browser = qobtest::BrowserProgram();
    if (browser.isEmpty())
        QSKIP("chromium is not installed");
    const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
    QVERIFY2(run.finished, "the browser did not finish");
    const QString &dom = run.dom;
    QVERIFY2(dom.contains(QStringLiteral("<font class=\"verdana100FFFFFFt\">Hello </font>")),
             qPrintable(dom.left(3000)));
    QVERIFY2(dom.contains(QStringLiteral("<a href=\"page2.htm\" class=\"verdana100FFFFFFtb\">world</a>")),
             qPrintable(dom.left(3000)));
    QVERIFY2(dom.contains(QStringLiteral("<br>second line</font>")), qPrintable(dom.left(3000)));
    QVERIFY2(dom.contains(QStringLiteral("<title>400/700</title>")), qPrintable(dom.left(3000)));
}

QTEST_MAIN(TestEditorPublish)
#include "tst_editor_publish.moc"
