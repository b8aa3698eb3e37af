// The road from HTML blocks, form fields and an imported page to a published
// page, static and dynamic, as a user takes it with the mouse and the
// keyboard: an HTML block drawn with its tool and written in the HTML editor
// opened by a double click, a text input and a form button whose values are
// typed into the properties panel, a second page saved and imported into the
// first, all saved and opened again, exported through the export dialog as a
// static page (loaded in a real browser) and as a dynamic PHP page whose
// imported page becomes an included file.
#include "Activation.h"
#include "PublishFixture.h"

#include "controls/ctlStatusButtons.h"
#include "model/ObjectOperations.h"
#include "model/clsExport.h"
#include "model/clsSpecButton.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecQOBFile.h"
#include "model/clsSpecText.h"
#include "properties/PropertyRows.h"
#include "properties/PropertySection.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmProperties.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qob;
using qobtest::Bytes;
using qobtest::ChooseFromList;
using qobtest::Click;
using qobtest::FollowActiveEditor;
using qobtest::ModalWatch;
using qobtest::Press;

namespace {

// Makes `editor` the active window with a click on its button of the
// window bar; false when it has none.
bool ActivateFromWindowBar(CanvasFixture &f, frmEditor *editor)
{
    ctlStatusButtons *bar = f.frame->windowManager();
    for (int position = 1; position <= bar->ButtonCount(); ++position) {
        if (bar->Button(position).sKey != editor->WindowKey())
            continue;
        for (int x = 0; x < bar->width(); ++x)
            if (bar->ButtonAt(x) == position) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x + 5, bar->height() / 2));
                FollowActiveEditor(f);
                return f.editor == editor;
            }
    }
    return false;
}

// The screen colour of a colour value (0x00BBGGRR).
QRgb Screen(qint32 colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) & 0xFFFFFF;
}

// Every file under `folder`, as paths relative to it.
QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A value typed into a row of the properties panel of the active frame,
// applied with Tab.
void TypeIntoRow(CanvasFixture &f, Field field, const QString &value)
{
    if (!qobtest::MakeActive(f.frame.get()))
        qWarning("the frame did not become active");
    QLineEdit *box = f.frame->Properties()->Row(field).text->hWnd();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    qobtest::TypeCharacters(box, value);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

class TestEditorPublishBlocks : public QObject {
    Q_OBJECT
private slots:
    void fromBlocksToStaticAndDynamicPages();
};

void TestEditorPublishBlocks::fromBlocksToStaticAndDynamicPages()
{
    PublishFixture f;
    f.context->settings.sRecentSave = f.dir.path();
    f.context->settings.sRecentOpen = f.dir.path();

    // A new page (Ctrl+N), an HTML block drawn on it with its tool.
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    QPointer<frmEditor> first = f.editor;
    Click(f.frame->ToolButtonOf(kTypeHTML));
    QCOMPARE(f.context->iCurrentTool, int(kTypeHTML));
    f.Drag(f.At(20, 20), f.At(320, 160));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    clsObjInfo *block = f.Page().CollObjects.front().get();
    QCOMPARE(block->iObjectType(), int(kTypeHTML));
    QCOMPARE(block->HTML()->sText, QString());
    PageDocument *doc = &f.editor->Document();
    const int steps = doc->History().Count();

    // Double click: the HTML editor. A paragraph typed, a table inserted
    // with its button, a tab typed with the focus on "Ok", a line typed
    // after the table, a form inserted, Ok.
    const QString crlf = QStringLiteral("\r\n");
    ModalWatch<frmHTMLEditor> edit([&](frmHTMLEditor &d) {
        QPlainTextEdit *box = d.txtText();
        QVERIFY(box->toPlainText().isEmpty());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClicks(box, QStringLiteral("<p id='intro'>Hello blocks</p>"));
        QTest::keyClick(box, Qt::Key_Return);
        Click(d.FragmentButton(frmHTMLEditor::Table));
        d.btnOk()->setFocus();
        QTest::keyClick(d.btnOk(), Qt::Key_Tab);
        QTest::keyClicks(box, QStringLiteral("<b id='after'>after the table</b>"));
        QTest::keyClick(box, Qt::Key_Return);
        Click(d.FragmentButton(frmHTMLEditor::Form));
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(170, 90));
    QVERIFY(edit.opened);
    QVERIFY(!edit.leftOpen);
    const QString html = QStringLiteral("<p id='intro'>Hello blocks</p>") + crlf +
                         QStringLiteral("<table width='100%' border='0' cellspacing='0' cellpadding='0' "
                                        "bgcolor='white'>") + crlf +
                         QStringLiteral("<tr>") + crlf + QStringLiteral("<td width='50%'>&nbsp;</td>") + crlf +
                         QStringLiteral("<td width='50%'>&nbsp;</td>") + crlf + QStringLiteral("</tr>") + crlf +
                         QStringLiteral("</table>") + crlf + QStringLiteral("\t<b id='after'>after the table</b>") +
                         crlf + QStringLiteral("<form name='myForm' action='myPage.asp' method='post'>") + crlf +
                         crlf + QStringLiteral("</form>") + crlf;
    QCOMPARE(block->HTML()->sText, html);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.editor->windowTitle().endsWith(QLatin1Char('*')));
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());

    // Opened again: the text is there; more typed, then Cancel. Nothing
    // changed, no undo step.
    ModalWatch<frmHTMLEditor> cancelled([&](frmHTMLEditor &d) {
        QCOMPARE(d.txtText()->toPlainText(), QString(html).remove(QLatin1Char('\r')));
        QTest::keyClicks(d.txtText(), QStringLiteral("<i>not this</i>"));
        Click(d.btnCancel());
    });
    f.DoubleClick(f.At(170, 90));
    QVERIFY(cancelled.opened);
    QVERIFY(!cancelled.leftOpen);
    QCOMPARE(block->HTML()->sText, html);
    QCOMPARE(doc->History().Count(), steps + 1);
    QVERIFY(!doc->bUndoPending());

    // The same editor from the properties panel ("..." of "Html"): a style
    // block added at the end, Ok; the panel's box takes the text and Tab
    // applies it, one undo step. Ctrl+Z takes it back.
    frmProperties *panel = f.frame->Properties();
    if (!panel->isVisible())
        Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Properties));
    QVERIFY(panel->isVisible());
    const PropertyRow &htmlRow = panel->Row(Field::HtmlText);
    QVERIFY(htmlRow.dots->isVisible());
    ModalWatch<frmHTMLEditor> fromPanel([&](frmHTMLEditor &d) {
        QTest::keyClick(d.txtText(), Qt::Key_End, Qt::ControlModifier);
        Click(d.FragmentButton(frmHTMLEditor::Style));
        Click(d.btnOk());
    });
    Click(htmlRow.dots);
    QVERIFY(fromPanel.opened);
    QVERIFY(!fromPanel.leftOpen);
    const QString styled = html + frmHTMLEditor::FragmentText(frmHTMLEditor::Style);
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    QVERIFY(htmlRow.text->hWnd()->hasFocus());
    QTest::keyClick(htmlRow.text->hWnd(), Qt::Key_Tab);
    QCOMPARE(block->HTML()->sText, styled);
    QVERIFY(doc->bUndoPending());
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    QCOMPARE(f.Page().CollObjects.front()->HTML()->sText, html);
    Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Redo));
    QCOMPARE(f.Page().CollObjects.front()->HTML()->sText, styled);
    QCOMPARE(doc->History().Count(), steps + 2);
    Press(f, Qt::Key_Z, Qt::ControlModifier);
    block = f.Page().CollObjects.front().get();
    QCOMPARE(block->HTML()->sText, html);

    // A text input and a form button drawn with their tools; their values
    // typed into the properties panel, each applied with Tab.
    Click(f.frame->ToolButtonOf(kTypeText));
    f.Drag(f.At(20, 200), f.At(220, 224));
    Click(f.frame->ToolButtonOf(kTypeButton));
    f.Drag(f.At(20, 250), f.At(140, 280));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(3));
    clsObjInfo *input = f.Page().CollObjects[1].get();
    clsObjInfo *button = f.Page().CollObjects[2].get();
    QCOMPARE(input->iObjectType(), int(kTypeText));
    QCOMPARE(button->iObjectType(), int(kTypeButton));
    const QString inputValue = QStringLiteral("Joe's \"caf\u00E9\" \u20AC5");
    const QString buttonValue = QStringLiteral("Send & go");
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(100, 212));
    QVERIFY(input->bSelected);
    QVERIFY(panel->Row(Field::TextValue).text->isVisible());
    QCOMPARE(panel->Row(Field::TextValue).text->Text(), input->sId);
    TypeIntoRow(f, Field::TextValue, inputValue);
    QCOMPARE(input->Text()->sText, inputValue);
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(80, 265));
    QVERIFY(button->bSelected);
    QVERIFY(panel->Row(Field::ButtonValue).text->isVisible());
    QCOMPARE(panel->Row(Field::ButtonValue).text->Text(), button->sId);
    TypeIntoRow(f, Field::ButtonValue, buttonValue);
    QCOMPARE(button->Button()->sText, buttonValue);
    QVERIFY(f.editor->UnsavedData());

    // A second page (Ctrl+N) with a rectangle and a label, saved as
    // part.qob (Ctrl+S) and closed.
    qobtest::NewPage(f);
    QVERIFY(f.editor && f.editor != first);
    Click(f.frame->ToolButtonOf(kTypeRect));
    f.Drag(f.At(400, 40), f.At(520, 120));
    Click(f.frame->ToolButtonOf(kTypeLabel));
    f.Drag(f.At(400, 140), f.At(560, 180));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(2));
    const QString rectId = f.Page().CollObjects[0]->sId;
    const QString labelId = f.Page().CollObjects[1]->sId;
    const qint32 rectBack = f.Page().CollObjects[0]->Rect()->lBackColor;
    const QString part = f.Path(QStringLiteral("part.qob"));
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("part")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.editor->Document().FileName(), part);
    const QByteArray partBytes = Bytes(part);
    QVERIFY(!partBytes.isEmpty());
    QPointer<frmEditor> second = f.editor;
    second->Action(frmEditor::Command::Close)->trigger();
    QTRY_VERIFY(!second);

    // Back in the first page (its button of the window bar): "&Insert QOB
    // File Object..." of the Tools menu, part.qob typed in the open dialog.
    // The imported page sits at its objects' own place and shows there.
    QVERIFY(ActivateFromWindowBar(f, first));
    const QRgb insideRect = f.Pixel(f.At(460, 80).x(), f.At(460, 80).y());
    QVERIFY(insideRect != Screen(rectBack));
    const int beforeInsert = doc->History().Count();
    ModalWatch<QFileDialog> choose(
        [](QFileDialog &d) { QVERIFY(qobtest::TypeFileName(d, QStringLiteral("part.qob"))); });
    f.editor->Action(frmEditor::Command::InsertQOBFile)->trigger();
    QVERIFY(choose.opened);
    QVERIFY(!choose.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(4));
    clsObjInfo *imported = f.Page().CollObjects[3].get();
    QCOMPARE(imported->iObjectType(), int(kTypeQOBFile));
    QCOMPARE(imported->QOBFile()->sAbsolutePath, part);
    QCOMPARE(imported->QOBFile()->oPage->CollObjects.size(), std::size_t(2));
    QCOMPARE(QRect(QPoint(imported->lLeft, imported->lTop), QPoint(imported->lRight, imported->lBottom)),
             QRect(QPoint(400, 40), QPoint(560, 180)));
    QCOMPARE(f.Pixel(f.At(460, 80).x(), f.At(460, 80).y()), Screen(rectBack));
    QCOMPARE(doc->History().Count(), beforeInsert + 1);
    QVERIFY(f.ui->conflicts.isEmpty());
    QVERIFY(!imported->bMove);

    // Clicked, unlocked in the panel ("Locked": F for False, then Tab) and
    // dragged 100 pixels right and 200 down: the imported objects go with it.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, f.At(460, 80));
    QVERIFY(imported->bSelected);
    const PropertyRow &lock = panel->Row(Field::QOBLock);
    QVERIFY(lock.list->isVisible());
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    QCOMPARE(lock.list->Text(), QStringLiteral("True"));
    lock.list->hWnd()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(lock.list->hWnd(), Qt::Key_F);
    QCOMPARE(lock.list->Text(), QStringLiteral("False"));
    QTest::keyClick(lock.list->hWnd(), Qt::Key_Tab);
    QVERIFY(imported->bMove);
    f.Drag(f.At(460, 80), f.At(560, 280));
    QCOMPARE(QRect(QPoint(imported->lLeft, imported->lTop), QPoint(imported->lRight, imported->lBottom)),
             QRect(QPoint(500, 240), QPoint(660, 380)));
    QCOMPARE(f.Pixel(f.At(560, 280).x(), f.At(560, 280).y()), Screen(rectBack));
    QCOMPARE(f.Pixel(f.At(460, 80).x(), f.At(460, 80).y()), insideRect);

    // Ctrl+S asks for a name; closed and opened again, every object keeps
    // its fields, and the imported page is read again from its file.
    const QString project = f.Path(QStringLiteral("blocks.qob"));
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("blocks")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(doc->FileName(), project);
    QVERIFY(!f.editor->UnsavedData());
    struct Kept {
        QString id;
        int type;
        QRect rect;
    };
    std::vector<Kept> kept;
    for (const auto &o : f.Page().CollObjects)
        kept.push_back({o->sId, o->iObjectType(), QRect(QPoint(o->lLeft, o->lTop), QPoint(o->lRight, o->lBottom))});
    const qint32 htmlOverflow = block->HTML()->iOverflow;
    first->Action(frmEditor::Command::Close)->trigger();
    QTRY_VERIFY(!first);
    QVERIFY(f.ui->questions.isEmpty());
    QVERIFY(qobtest::OpenFromToolbar(f, QStringLiteral("blocks.qob")));
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    doc = &f.editor->Document();
    QCOMPARE(doc->FileName(), project);
    QCOMPARE(f.Page().CollObjects.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const clsObjInfo &o = *f.Page().CollObjects[i];
        QCOMPARE(o.sId, kept[i].id);
        QCOMPARE(o.iObjectType(), kept[i].type);
        QCOMPARE(QRect(QPoint(o.lLeft, o.lTop), QPoint(o.lRight, o.lBottom)), kept[i].rect);
    }
    block = f.Page().CollObjects[0].get();
    input = f.Page().CollObjects[1].get();
    button = f.Page().CollObjects[2].get();
    imported = f.Page().CollObjects[3].get();
    QCOMPARE(block->HTML()->sText, html);
    QCOMPARE(block->HTML()->iOverflow, htmlOverflow);
    QCOMPARE(input->Text()->sText, inputValue);
    QCOMPARE(button->Button()->sText, buttonValue);
    QCOMPARE(imported->QOBFile()->sAbsolutePath, part);
    QCOMPARE(imported->QOBFile()->sRelativePath, QStringLiteral("part.qob"));
    const clsPage &importedPage = *imported->QOBFile()->oPage;
    QCOMPARE(importedPage.CollObjects.size(), std::size_t(2));
    QCOMPARE(importedPage.CollObjects[0]->sId, rectId);
    QCOMPARE(importedPage.CollObjects[1]->sId, labelId);
    QCOMPARE(imported->QOBFile()->lMinX, 400);
    QCOMPARE(imported->QOBFile()->lMinY, 40);
    QVERIFY(!imported->bMove);
    QCOMPARE(Bytes(part), partBytes);
    QCOMPARE(f.Pixel(f.At(560, 280).x(), f.At(560, 280).y()), Screen(rectBack));

    // F12: the export dialog as a new page opens it (a static page), a
    // destination typed, Export.
    const QString site = f.Path(QStringLiteral("site"));
    const QString target = site + QStringLiteral("/index.htm");
    ModalWatch<frmExport> exporting([&](frmExport &d) {
        QVERIFY(d.optStaticPage()->isChecked());
        QVERIFY(!d.frmDynPage()->isEnabled());
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), site + QStringLiteral("/files"));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(exporting.opened);
    QVERIFY(!exporting.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(f.ui->questions.isEmpty());
    const QByteArray page = Bytes(target);
    // The block's text verbatim inside its layer.
    const QByteArray blockLayer = "<div id='lqob" + block->sId.toLatin1() + "' name='lqob" + block->sId.toLatin1() +
                                  "' style='position:absolute;left:20px;top:20px;width:300px;height:140px;' "
                                  "align='left' valign='top'>\r\n" + html.toLatin1() + "\r\n</div>";
    QVERIFY2(page.contains(blockLayer), page.constData());
    // The input and the button with their values, quotes written as
    // character references so that they stay inside the value.
    const auto field = [](const clsObjInfo &o, const char *type, const QByteArray &value, qint32 back, qint32 fore,
                          int w, int h) {
        const QByteArray id = o.sId.toLatin1();
        return "<input type='" + QByteArray(type) + "' id='" + id + "' name='" + id + "' style='width:" +
               QByteArray::number(w) + "px;height:" + QByteArray::number(h) + "px;border:1px #000000 solid;"
               "background-color:" + ColorToHTML(back).toLatin1() + ";color:" + ColorToHTML(fore).toLatin1() +
               ";font-family:Verdana;font-size:10pt;' value='" + value + "'></input></div>";
    };
    QVERIFY2(page.contains(field(*input, "text", "Joe&#39;s &quot;caf\xE9&quot; \x80" "5", input->Text()->lBackColor,
                                 input->Text()->lForeColor, 200, 24)),
             page.constData());
    QVERIFY2(page.contains(field(*button, "button", "Send &amp; go", button->Button()->lBackColor,
                                 button->Button()->lForeColor, 120, 30)),
             page.constData());
    // The imported page's objects, inline where the import object put them.
    QVERIFY2(page.contains("<div id='lqob" + rectId.toLatin1() + "' name='lqob" + rectId.toLatin1() +
                           "' style='position:absolute;left:500px;top:240px;width:120px;height:80px;'>"),
             page.constData());
    QVERIFY2(page.contains("<div id='lqob" + labelId.toLatin1() + "' name='lqob" + labelId.toLatin1() +
                           "' style='position:absolute;left:500px;top:340px;width:160px;height:40px;"
                           "text-align:left;' align='left' valign='top'>"),
             page.constData());
    QVERIFY2(page.contains(">" + labelId.toLatin1() + "</font>"), page.constData());
    QVERIFY(!page.contains("<?php"));

    // In a browser: the input with its value, the button, the block's
    // elements and the imported objects.
    const QString browser = qobtest::BrowserProgram();
    if (!browser.isEmpty()) {
        const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
        QVERIFY2(run.finished, "the browser did not finish");
        const QString &dom = run.dom;
        const auto has = [&dom](const QString &pattern) {
            return QRegularExpression(pattern).match(dom).hasMatch();
        };
        QVERIFY2(has(QStringLiteral("<input type=\"text\" id=\"%1\" name=\"%1\" style=\"[^\"]*\" "
                                    "value=\"Joe's &quot;caf\u00E9&quot; \u20AC5\">")
                         .arg(input->sId)),
                 qPrintable(dom));
        QVERIFY2(has(QStringLiteral("<input type=\"button\" id=\"%1\" name=\"%1\" style=\"[^\"]*\" "
                                    "value=\"Send &amp; go\">")
                         .arg(button->sId)),
                 qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("<p id=\"intro\">Hello blocks</p>")), qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("<td width=\"50%\">&nbsp;</td>")), qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("<b id=\"after\">after the table</b>")), qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("<form name=\"myForm\" action=\"myPage.asp\" method=\"post\">")),
                 qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("id=\"lqob%1\"").arg(rectId)), qPrintable(dom));
        QVERIFY2(dom.contains(QStringLiteral("id=\"lqob%1\"").arg(labelId)), qPrintable(dom));
    }

    // F12 again: a dynamic PHP main page. The export asks once whether the
    // imported page, never generated before, may take its proposed name:
    // Yes.
    // The program's own folders (temporary files, recovery) aside.
    const QRegularExpression notExported(QStringLiteral("^(?!site/|tmp/|recovery/)"));
    const QStringList outside = FilesUnder(f.dir.path()).filter(notExported);
    const QString phpTarget = site + QStringLiteral("/index.php");
    const QString included = site + QStringLiteral("/files/part.inc");
    f.ui->answers.push_back(Interaction::Answer::Yes);
    ModalWatch<frmExport> dynamic([&](frmExport &d) {
        QCOMPARE(d.txtPathFileName()->text(), target);
        qobtest::ClickBox(d.optDynamicPage());
        QVERIFY(d.optDynamicPage()->isChecked());
        QVERIFY(d.frmDynPage()->isEnabled());
        QVERIFY(d.optDynMainPage()->isChecked());
        QVERIFY(d.chkRegen()->isChecked());
        QVERIFY(ChooseFromList(d.cmbDynPageType(), QStringLiteral(".php")));
        QCOMPARE(d.cmbDynPageType()->ListIndex(), 1);
        qobtest::TypeInto(d.txtPathFileName(), phpTarget);
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(dynamic.opened);
    QVERIFY(!dynamic.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(f.ui->questions,
             QStringList{QStringLiteral("The object '%1' has never been generated before.\r\nWould you like to "
                                        "generate it with this name?\r\n%2.")
                             .arg(imported->sId, included)});
    QVERIFY(f.ui->answers.empty());
    const QByteArray php = Bytes(phpTarget);
    QVERIFY2(php.contains("\r\n<?php\r\ninclude(\"files/index.dep\");\r\n?>\r\n\r\n</head>"), php.constData());
    QVERIFY2(php.contains("\r\n<?php\r\ninclude(\"files/part.inc\");\r\n?>\r\n"), php.constData());
    QVERIFY(php.contains(blockLayer));
    QVERIFY(!php.contains("lqob" + rectId.toLatin1()));
    // The included page beside the other files: the imported objects at
    // their own place (an included page is written once for every page that
    // includes it, hence the panel's advice to leave such objects locked),
    // no head of its own; the dependency files name each other.
    const QByteArray inc = Bytes(included);
    QVERIFY2(inc.contains("<div id='lqob" + rectId.toLatin1() + "' name='lqob" + rectId.toLatin1() +
                          "' style='position:absolute;left:400px;top:40px;width:120px;height:80px;'>"),
             inc.constData());
    QVERIFY2(inc.contains(">" + labelId.toLatin1() + "</font>"), inc.constData());
    QVERIFY(!inc.contains("<html>"));
    QVERIFY(!inc.contains("<head>"));
    const QByteArray dep = Bytes(site + QStringLiteral("/files/index.dep"));
    QVERIFY2(dep.endsWith("<?php\r\ninclude(\"part.dep\");\r\n?>\r\n\r\n"), dep.constData());
    QVERIFY(QFileInfo::exists(site + QStringLiteral("/files/part.dep")));
    // Nothing written outside the chosen folder; the imported file untouched.
    QCOMPARE(FilesUnder(f.dir.path()).filter(notExported), outside);
    QCOMPARE(Bytes(part), partBytes);
    // The dialog's choices are kept with the page.
    QVERIFY(f.Page().oExport->bDyn);
    QCOMPARE(f.Page().oExport->iPageType, 1);
    QCOMPARE(f.Page().oExport->sExportedFile, phpTarget);

    if (browser.isEmpty())
        QSKIP("chromium is not installed");
}

QTEST_MAIN(TestEditorPublishBlocks)
#include "tst_editor_publish_blocks.moc"
