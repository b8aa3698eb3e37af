// A double click on the canvas opens the property dialogs of the program
// (with "Double Click Opens Custom Prop." on): the HTML editor on an HTML
// block, the picture dialog on a picture, the page dialog on the empty page.
#include "../editor/CanvasFixture.h"
#include "ModalWatch.h"

#include "controls/ctlButton.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "model/clsSpecHTML.h"
#include "model/clsSpecPicture.h"
#include "properties/frmHTMLEditor.h"
#include "properties/frmPageProp.h"
#include "properties/frmPicture.h"

#include <QPlainTextEdit>

using qobtest::OnModal;

class TestDialogDoubleClick : public QObject {
    Q_OBJECT
private slots:
    void opensDialogs();
};

void TestDialogDoubleClick::opensDialogs()
{
    CanvasFixture f;
    f.context->settings.bDblCustom = true;
    auto &html = *f.Page().CollObjects.emplace_back(std::make_unique<qob::clsObjInfo>());
    html.CreateType(qob::kTypeHTML);
    html.sId = QStringLiteral("block");
    html.lLeft = 10; html.lTop = 10; html.lRight = 50; html.lBottom = 50;
    html.HTML()->sText = QStringLiteral("<p>");
    auto &pic = *f.Page().CollObjects.emplace_back(std::make_unique<qob::clsObjInfo>());
    pic.CreateType(qob::kTypePicture);
    pic.sId = QStringLiteral("pic");
    pic.lLeft = 100; pic.lTop = 10; pic.lRight = 150; pic.lBottom = 50;
    f.editor->RedrawPage();
    const int steps = f.editor->Document().History().Count();

    bool seen = false;
    OnModal<qob::frmHTMLEditor>(
        [](qob::frmHTMLEditor &d) {
            d.txtText()->moveCursor(QTextCursor::End);
            QTest::keyClicks(d.txtText(), QStringLiteral("x"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    f.DoubleClick(QPoint(30, 30));
    QVERIFY(seen);
    QCOMPARE(html.HTML()->sText, QStringLiteral("<p>x"));
    QCOMPARE(f.editor->Document().History().Count(), steps + 1);

    // Cancel in the HTML editor: nothing changes, no step.
    OnModal<qob::frmHTMLEditor>(
        [](qob::frmHTMLEditor &d) {
            QTest::keyClicks(d.txtText(), QStringLiteral("y"));
            QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    f.DoubleClick(QPoint(30, 30));
    QVERIFY(seen);
    QCOMPARE(html.HTML()->sText, QStringLiteral("<p>x"));
    QCOMPARE(f.editor->Document().History().Count(), steps + 1);

    OnModal<qob::frmPicture>(
        [](qob::frmPicture &d) {
            QCOMPARE(d.lblId()->text(), QStringLiteral("pic"));
            QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    f.DoubleClick(QPoint(120, 30));
    QVERIFY(seen);

    // The empty page: the page dialog; "Cancel" leaves no step, "Ok" with a
    // new title one.
    QTest::mouseClick(f.Work(), Qt::LeftButton, {}, QPoint(300, 300));
    const int before = f.editor->Document().History().Count();
    OnModal<qob::frmPageProp>(
        [](qob::frmPageProp &d) { QTest::mouseClick(d.btnCancel(), Qt::LeftButton, {}, QPoint(4, 4)); }, &seen);
    f.DoubleClick(QPoint(300, 300));
    QVERIFY(seen);
    QCOMPARE(f.editor->Document().History().Count(), before);
    OnModal<qob::frmPageProp>(
        [](qob::frmPageProp &d) {
            d.txtTitle()->SetText(QStringLiteral("Hello"));
            QTest::mouseClick(d.btnOk(), Qt::LeftButton, {}, QPoint(4, 4));
        },
        &seen);
    f.DoubleClick(QPoint(300, 300));
    QVERIFY(seen);
    QCOMPARE(f.Page().sPageTitle, QStringLiteral("Hello"));
    QCOMPARE(f.editor->Document().History().Count(), before + 1);
}

QTEST_MAIN(TestDialogDoubleClick)
#include "tst_dialog_doubleclick.moc"
