// The label editor used hard, as a user writing real text: a long text of
// several paragraphs pasted into a new label, scrolled and selected with keys
// and the mouse, parts of it formatted, copied and pasted with their format;
// the label exported as an exact copy through the export dialog and laid out
// by a real browser, which must break its lines where the canvas does and
// keep them inside the label's width; the editor opened again and left with
// Ok without changing a byte; and a text too long for the editor refused.
#include "Activation.h"
#include "BrowserRun.h"
#include "CanvasFixture.h"
#include "EditorDriving.h"
#include "FileDialogTyping.h"
#include "ModalWatch.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlText.h"
#include "document/PageDocument.h"
#include "generate/TextSurface.h"
#include "generate/modText.h"
#include "model/clsSpecLabel.h"
#include "properties/PropertyRows.h"
#include "properties/frmExport.h"
#include "properties/frmLabel.h"
#include "properties/frmProperties.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

using namespace qob;
using qobtest::Bytes;
using qobtest::ChooseFromList;
using qobtest::Click;
using qobtest::FollowActiveEditor;
using qobtest::ModalWatch;
using qobtest::Press;

namespace {

// About 300 words in five paragraphs, the way a user writes them: commas,
// a hyphenated word, brackets, a few long words.
QString LongText()
{
    const QStringList paragraphs = {
        QStringLiteral(
            "Alpha Bravo Charlie Delta Echo Foxtrot opened the season with a long walk along the river, "
            "where the morning light fell on the old stone bridge and the water carried leaves towards the "
            "town. Nobody in the village remembered a spring so mild, and the children ran between the "
            "orchards until the bells called them home for lunch."),
        QStringLiteral(
            "In the afternoon the well-known painter set up her easel beside the mill (as she had done every "
            "year since her youth) and began a picture of the meadow, the poplars and the distant hills. "
            "Passers-by stopped to watch, some asking questions, others simply admiring how quickly the "
            "colours found their places on the canvas."),
        QStringLiteral(
            "By evening the square filled with music. Musicians from the neighbouring valleys played old "
            "dances, and the baker handed out warm bread to everyone who had helped to build the stage. "
            "Lanterns hung from the chestnut trees, swinging gently whenever the breeze came down from the "
            "mountains, and their light made the faces of the dancers glow."),
        QStringLiteral(
            "Later, when most guests had gone, a few friends sat on the steps of the church and talked about "
            "the harvest, the price of wool, the new road that would one day connect the village with the "
            "railway, and the letters that still arrived, though rarely, from those who had emigrated "
            "overseas many decades ago."),
        QStringLiteral(
            "Finally the night grew quiet. Only the fountain kept speaking in its small, patient voice, and "
            "the stars turned slowly above the roofs while the village slept, dreaming of tomorrow and of all "
            "the ordinary wonders that each new day would certainly bring to those who cared to notice them."),
    };
    return paragraphs.join(QStringLiteral("\n\n"));
}

// What the editor makes of pasted text: line breaks as CR LF.
QString AsStored(const QString &text)
{
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

// Whether the caret's line lies inside the work area.
bool CaretVisible(const frmLabel &d)
{
    const LabelTextBuffer &t = d.Text();
    if (t.CaretLine() < d.FirstVisibleLine())
        return false;
    int bottom = 0;
    for (int line = d.FirstVisibleLine(); line <= t.CaretLine(); ++line)
        bottom += t.Lines().at(line - 1).iHeight;
    return bottom <= d.picWork()->height();
}

QString Coordinates(int line, int column)
{
    return QStringLiteral(" Row %1  Col %2").arg(line).arg(column);
}

// The work-area point in the middle of the character at text position `pos`
// (the view from line 1, aligned left).
QPoint MiddleOf(const LabelTextBuffer &t, int firstVisible, int pos)
{
    int top = 0;
    for (int line = firstVisible; line <= t.Lines().size(); ++line) {
        const clsTextEditInfo &l = t.Lines().at(line - 1);
        if (pos >= l.iStart && pos <= l.iStop) {
            int x = 0;
            for (int p = l.iStart; p < pos; ++p)
                x += t.Char(p).iWidth;
            return QPoint(x + t.Char(pos).iWidth / 2, top + l.iHeight / 2);
        }
        top += l.iHeight;
    }
    return QPoint(-1, -1);
}

void MoveWithButton(QWidget *work, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(work->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(work, &move);
}

// Selects `length` characters from text position `pos` with keys, as a user
// does: Ctrl+Home, Right to the word, Shift+Right over it.
void SelectWithKeys(frmLabel &d, int pos, int length)
{
    QWidget *work = d.picWork();
    work->setFocus();
    QTest::keyClick(work, Qt::Key_Home, Qt::ControlModifier);
    while (d.Text().CaretPos() < pos)
        QTest::keyClick(work, Qt::Key_Right);
    for (int i = 0; i < length; ++i)
        QTest::keyClick(work, Qt::Key_Right, Qt::ShiftModifier);
}

// The page's load script: in document.title the label layer's number of
// <br>, its number of lines as the browser lays them out, its width, the
// height of its text, and for each line ended by a <br> the right edge of
// its last visible character (spaces left out: a line keeps the space after
// its last word) measured from the layer's left edge. Inside the text between two <br> a character
// whose box starts below the bottom of the one before it begins a new line
// (the browser wrapped it); a <br> alone is one empty line.
QString MeasuringScript()
{
    return QStringLiteral(
        "var f=document.getElementsByTagName('font')[0];var d=f;while(d.tagName!='DIV')d=d.parentNode;"
        "var box=d.getBoundingClientRect();var w=document.createTreeWalker(d,NodeFilter.SHOW_ALL);"
        "var brs=0,lines=0,segment=1,prevBottom=null,right=box.left,bottom=box.top,rights=[];var n;"
        "while((n=w.nextNode())){if(n.nodeName=='BR'){brs++;lines+=segment;segment=1;prevBottom=null;"
        "rights.push(Math.round(right-box.left));right=box.left;continue;}if(n.nodeType!=3)continue;"
        "for(var i=0;i<n.length;i++){var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+1);"
        "var b=r.getBoundingClientRect();if(b.width<=0||n.data.charCodeAt(i)==160)continue;"
        "if(prevBottom!==null&&b.top>=prevBottom-0.5)segment++;prevBottom=b.bottom;"
        "if(b.right>right)right=b.right;if(b.bottom>bottom)bottom=b.bottom;}}"
        "document.title='M'+brs+'|'+lines+'|'+Math.round(box.width)+'|'+Math.round(bottom-box.top)+'|'"
        "+rights.join(',');");
}

} // namespace

class TestEditorLabelFidelity : public QObject {
    Q_OBJECT
private slots:
    void longTextFromEditorToBrowser();
};

void TestEditorLabelFidelity::longTextFromEditorToBrowser()
{
    CanvasFixture f;
    f.context->settings.bDblCustom = true;

    // A new page (Ctrl+N) and a label 300 pixels wide drawn with the label
    // tool.
    qobtest::NewPage(f);
    QVERIFY(f.editor);
    Click(f.frame->ToolButtonOf(kTypeLabel));
    f.Drag(QPoint(20, 20), QPoint(320, 320));
    QCOMPARE(f.Page().CollObjects.size(), std::size_t(1));
    clsObjInfo *label = f.Page().CollObjects.front().get();
    const int labelWidth = int(label->lRight - label->lLeft);
    QCOMPARE(labelWidth, 300);
    PageDocument *doc = &f.editor->Document();

    const QString pasted = LongText();
    const QString stored = AsStored(pasted);
    QVERIFY(pasted.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size() > 250);
    const QString baseFace = QStringLiteral("Arial");
    const QString face = QStringLiteral("Times New Roman");
    const qint32 foreColour = 0x0000C0; // dark red
    const qint32 backColour = 0x80FFFF; // light yellow
    const QString href = QStringLiteral("season.htm");
    // The words formatted, as text positions from 1.
    auto at = [&stored](const QString &word) { return int(stored.indexOf(word)) + 1; };
    const int alpha = at(QStringLiteral("Alpha")), bravo = at(QStringLiteral("Bravo")),
              charlie = at(QStringLiteral("Charlie")), delta = at(QStringLiteral("Delta")),
              echo = at(QStringLiteral("Echo"));
    int pasteAt = 0;

    ModalWatch<frmLabel> edit([&](frmLabel &d) {
        QWidget *work = d.picWork();
        // The colour picker answers as a user choosing in it would: the
        // swatch takes the colour.
        qint32 nextColour = foreColour;
        d.SetPickColour([&nextColour](ctlButtonImage *swatch) { swatch->SetBackColor(nextColour); });
        work->setFocus();
        QTest::keyClick(work, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(work, Qt::Key_Delete);
        QCOMPARE(d.Text().Count(), 2);

        // 1. The long text pasted with Ctrl+V.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(work, Qt::Key_V, Qt::ControlModifier);
        const LabelTextBuffer &t = d.Text();
        QCOMPARE(t.PlainText(), stored + QStringLiteral("\r\n"));
        QCOMPARE(d.lblNumChars()->text(), QStringLiteral("%1 chars ").arg(stored.size() + 2));
        const int lines = int(t.Lines().size());
        QVERIFY2(lines > 20, qPrintable(QString::number(lines)));
        QCOMPARE(d.VScroll()->maximum(), lines);
        // The caret after the pasted text, on the last line, in view.
        QCOMPARE(t.CaretPos(), stored.size() + 1);
        QCOMPARE(t.CaretLine(), lines);
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.VScroll()->value(), d.FirstVisibleLine());
        QCOMPARE(d.lblCoord()->text(), Coordinates(t.CaretLine(), t.CaretColumn()));

        // Ctrl+Home to the top, Ctrl+End to the bottom.
        QTest::keyClick(work, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(t.CaretLine(), 1);
        QCOMPARE(d.FirstVisibleLine(), 1);
        QCOMPARE(d.VScroll()->value(), 1);
        QCOMPARE(d.lblCoord()->text(), Coordinates(1, 1));
        QTest::keyClick(work, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(t.CaretLine(), lines);
        QCOMPARE(d.VScroll()->value(), d.VScroll()->maximum());
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.lblCoord()->text(), Coordinates(lines, t.Lines().last().iLen + 1));

        // Page Up and Page Down: five lines, the view following the caret.
        QTest::keyClick(work, Qt::Key_PageUp);
        QCOMPARE(t.CaretLine(), lines - 5);
        QVERIFY(CaretVisible(d));
        QTest::keyClick(work, Qt::Key_PageUp);
        QCOMPARE(t.CaretLine(), lines - 10);
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.VScroll()->value(), d.FirstVisibleLine());
        QTest::keyClick(work, Qt::Key_PageDown);
        QCOMPARE(t.CaretLine(), lines - 5);
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.lblCoord()->text(), Coordinates(lines - 5, t.CaretColumn()));

        // A mouse drag from the 5th character of line 2 over line 3 to the
        // 8th character of line 4 selects exactly the characters between.
        QTest::keyClick(work, Qt::Key_Home, Qt::ControlModifier);
        const int from = t.Lines().at(1).iStart + 4;
        const int to = t.Lines().at(3).iStart + 7;
        QTest::mousePress(work, Qt::LeftButton, {}, MiddleOf(t, 1, from));
        MoveWithButton(work, MiddleOf(t, 1, t.Lines().at(2).iStart + 3));
        MoveWithButton(work, MiddleOf(t, 1, to));
        QTest::mouseRelease(work, Qt::LeftButton, {}, MiddleOf(t, 1, to));
        QCOMPARE(t.SelectionStart(), from);
        QCOMPARE(t.SelectionEnd(), to);
        QCOMPARE(d.lblCoord()->text(), Coordinates(4, 8));
        QTest::keyClick(work, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), stored.mid(from - 1, to - from));

        // 2. Formatting. The whole text in Arial, chosen from the face list
        // (a face that this machine's browser and canvas find alike); then
        // "Alpha" in another face and size.
        QTest::keyClick(work, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(ChooseFromList(d.cmbFontFace(), baseFace));
        SelectWithKeys(d, alpha, 5);
        QVERIFY(ChooseFromList(d.cmbFontFace(), face));
        SelectWithKeys(d, alpha, 5);
        QVERIFY(ChooseFromList(d.cmbFontSize(), QStringLiteral("14")));
        // "Bravo" bold, "Charlie" in a colour, "Delta" on a background.
        SelectWithKeys(d, bravo, 5);
        Click(d.chkFontBold());
        SelectWithKeys(d, charlie, 7);
        Click(d.picForeColor());
        SelectWithKeys(d, delta, 5);
        nextColour = backColour;
        Click(d.picBackColor());
        QVERIFY(!d.chkFontTranspBack()->Pressed());
        // "Echo" a link.
        SelectWithKeys(d, echo, 4);
        QVERIFY(d.fraLink()->isEnabled());
        qobtest::TypeInto(d.txtLinkTo()->hWnd(), href);
        Click(d.btnCreateLink());
        // "Bravo" copied and pasted at the end of the first paragraph: bold.
        SelectWithKeys(d, bravo, 5);
        QTest::keyClick(work, Qt::Key_C, Qt::ControlModifier);
        pasteAt = int(stored.indexOf(QStringLiteral("lunch."))) + 7;
        work->setFocus();
        while (t.CaretPos() < pasteAt)
            QTest::keyClick(work, Qt::Key_Right);
        QCOMPARE(t.CaretPos(), pasteAt);
        QTest::keyClick(work, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.CaretPos(), pasteAt + 5);
        QVERIFY(t.FormatOf(pasteAt).bBold);
        QVERIFY(t.FormatOf(pasteAt + 4).bBold);
        QCOMPARE(d.VScroll()->maximum(), int(t.Lines().size()));
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(edit.opened);
    QVERIFY(!edit.leftOpen);

    // What Ok wrote: each formatted word behind its own code, the pasted
    // copy of "Bravo" bold.
    TextFormat base;
    base.sFace = baseFace;
    TextFormat alphaFormat = base;
    alphaFormat.sFace = face;
    alphaFormat.iSize = 14;
    TextFormat bold = base;
    bold.bBold = true;
    TextFormat coloured = base;
    coloured.lColor = foreColour;
    TextFormat backed = base;
    backed.lBackColor = backColour;
    backed.bTransparent = false;
    TextFormat linked = base;
    linked.sHref = href;
    const QString plainCode = FormatCode(base);
    const QString expectedStart = FormatCode(alphaFormat) + QStringLiteral("Alpha") + plainCode + QLatin1Char(' ') +
                                  FormatCode(bold) + QStringLiteral("Bravo") + plainCode + QLatin1Char(' ') +
                                  FormatCode(coloured) + QStringLiteral("Charlie") + plainCode + QLatin1Char(' ') +
                                  FormatCode(backed) + QStringLiteral("Delta") + plainCode + QLatin1Char(' ') +
                                  FormatCode(linked) + QStringLiteral("Echo") + plainCode + QStringLiteral(" Foxtrot");
    const QString written = label->Label()->sFormattedText;
    QVERIFY2(written.startsWith(expectedStart), qPrintable(written.left(400)));
    QVERIFY(written.contains(QStringLiteral("lunch.") + FormatCode(bold) + QStringLiteral("Bravo") + plainCode +
                             QStringLiteral("\r\n\r\nIn the afternoon")));
    QCOMPARE(PlainTextOf(written), stored.left(pasteAt - 1) + QStringLiteral("Bravo") + stored.mid(pasteAt - 1));
    QVERIFY(f.editor->UnsavedData());

    // 3. The label exported as an exact copy, chosen in the properties panel.
    frmProperties *panel = f.frame->Properties();
    if (!panel->isVisible())
        Click(f.frame->ToolbarButtonOf(frmContainer::ToolbarButton::Properties));
    QVERIFY(panel->isVisible());
    QVERIFY(label->bSelected);
    QVERIFY(qobtest::MakeActive(f.frame.get()));
    ctlFlatCombo *exportType = panel->Row(Field::LabelExportType).list;
    QVERIFY(ChooseFromList(exportType, QStringLiteral("ExactCopy")));

    // The page's load script (set here directly, not through the events
    // editor) measures the label's layer in the browser.
    f.Page().sEvents = QStringLiteral("onLoad\x06JavaCall\x06") + MeasuringScript() + QChar(5);

    const QString target = f.Path(QStringLiteral("site/index.htm"));
    ModalWatch<frmExport> exporting([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), f.Path(QStringLiteral("site/files")));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    // F12 pressed where the focus is: in the list just chosen from.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QVERIFY(exporting.opened);
    QVERIFY(!exporting.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(label->Label()->iExportType, 0);
    const QString html = QString::fromLatin1(Bytes(target));

    // The lines the canvas lays the label out in.
    QImage canvasImage = f.canvas->CanvasSurface().image().copy();
    QPainter painter(&canvasImage);
    QtTextSurface surface(painter);
    const QList<clsTextEditInfo> canvasLines = MeasureLabelLines(surface, written, labelWidth);
    painter.end();
    // The label's layer: the one holding the font elements.
    const int layerStart =
        int(html.lastIndexOf(QStringLiteral("<div id='"), html.indexOf(QStringLiteral("<font class="))));
    QVERIFY(layerStart >= 0);
    const QString layer = html.mid(layerStart, html.indexOf(QStringLiteral("</div>"), layerStart) - layerStart);
    QCOMPARE(int(layer.count(QStringLiteral("<br>"))), int(canvasLines.size()));

    // 4. Saved (Ctrl+S with a name), then opened again and left with Ok:
    // not a byte changes, nor the page.
    f.context->settings.sRecentSave = f.dir.path();
    QVERIFY(qobtest::SaveWithDialog(f, QStringLiteral("long")));
    const int steps = doc->History().Count();
    QVERIFY(!f.editor->UnsavedData());
    ModalWatch<frmLabel> look([](frmLabel &d) { Click(d.btnOk()); });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(look.opened);
    QVERIFY(!look.leftOpen);
    QCOMPARE(label->Label()->sFormattedText, written);
    QCOMPARE(label->Label()->sText, PlainTextOf(written) + QStringLiteral("\r\n"));
    QVERIFY(!f.editor->UnsavedData());
    QCOMPARE(doc->History().Count(), steps);

    // The label filled up to the editor's 65000 characters (the terminator
    // included) with words pasted at the end; one more character typed, an
    // Enter and a huge paste are refused, quickly and without harm. Ok.
    qint64 fillMs = -1;
    qint64 refusedMs = -1;
    ModalWatch<frmLabel> huge([&](frmLabel &d) {
        QWidget *work = d.picWork();
        work->setFocus();
        const LabelTextBuffer &t = d.Text();
        QTest::keyClick(work, Qt::Key_End, Qt::ControlModifier);
        const int room = LabelTextBuffer::kMaxRecords - t.Count();
        QGuiApplication::clipboard()->setText(QStringLiteral(" and so on").repeated(room / 10 + 1).left(room));
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(work, Qt::Key_V, Qt::ControlModifier);
        fillMs = timer.elapsed();
        QCOMPARE(t.Count(), LabelTextBuffer::kMaxRecords);
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.VScroll()->maximum(), int(t.Lines().size()));
        QTest::keyClick(work, Qt::Key_X);
        QCOMPARE(t.Count(), LabelTextBuffer::kMaxRecords);
        QTest::keyClick(work, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(work, Qt::Key_Return);
        QCOMPARE(t.Count(), LabelTextBuffer::kMaxRecords);
        QGuiApplication::clipboard()->setText(QString(200000, QLatin1Char('~')));
        timer.restart();
        QTest::keyClick(work, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(work, Qt::Key_End, Qt::ControlModifier);
        refusedMs = timer.elapsed();
        QCOMPARE(t.Count(), LabelTextBuffer::kMaxRecords);
        QVERIFY(!t.PlainText().contains(QLatin1Char('~')));
        QVERIFY(CaretVisible(d));
        QCOMPARE(d.VScroll()->maximum(), int(t.Lines().size()));
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(huge.opened);
    QVERIFY(!huge.leftOpen);
    qInfo("filling paste %lld ms; a huge paste refused and Ctrl+End in a full editor: %lld ms", fillMs, refusedMs);
    const QString full = label->Label()->sFormattedText;
    QVERIFY(full.startsWith(written));
    QCOMPARE(PlainTextOf(full).size(), LabelTextBuffer::kMaxRecords - 2);

    // The full label opened again holds every character, and Ok without a
    // change writes it back byte for byte.
    const int fullSteps = doc->History().Count();
    int reopenedCount = 0;
    ModalWatch<frmLabel> again([&reopenedCount](frmLabel &d) {
        reopenedCount = d.Text().Count();
        Click(d.btnOk());
    });
    f.DoubleClick(f.At(100, 60));
    QVERIFY(again.opened);
    QVERIFY(!again.leftOpen);
    QCOMPARE(reopenedCount, LabelTextBuffer::kMaxRecords);
    QCOMPARE(label->Label()->sFormattedText, full);
    QCOMPARE(doc->History().Count(), fullSteps);

    // The page in the browser: as many lines as the canvas has, each inside
    // the label's width but for a few pixels (two font engines never agree
    // to the pixel).
    const QString browser = qobtest::BrowserProgram();
    if (browser.isEmpty())
        QSKIP("chromium is not installed");
    const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
    QVERIFY2(run.finished, "the browser did not finish");
    const QRegularExpression title(QStringLiteral("<title>M(\\d+)\\|(\\d+)\\|(\\d+)\\|(\\d+)\\|([\\d,-]*)</title>"));
    const QRegularExpressionMatch measured = title.match(run.dom);
    QVERIFY2(measured.hasMatch(), qPrintable(run.dom.left(2000) + run.log.right(2000)));
    const int brs = measured.captured(1).toInt();
    const int browserLines = measured.captured(2).toInt();
    const int width = measured.captured(3).toInt();
    const int height = measured.captured(4).toInt();
    const QStringList rights = measured.captured(5).split(QLatin1Char(','));
    int widest = 0;
    for (const QString &right : rights)
        widest = std::max(widest, right.toInt());
    QStringList canvasWidths;
    int canvasHeight = 0;
    for (const clsTextEditInfo &line : canvasLines) {
        canvasWidths << QString::number(line.wRealDim);
        canvasHeight += line.iHeight;
    }
    qInfo("lines: canvas %lld, <br> in the page %d, browser %d; text height: canvas %d, browser %d; layer width %d, "
          "widest browser line %d (overflow %d)",
          qint64(canvasLines.size()), brs, browserLines, canvasHeight, height, width, widest, widest - width);
    qInfo("line widths, canvas (trailing space included): %s", qPrintable(canvasWidths.join(QLatin1Char(','))));
    qInfo("line widths, browser (to the last visible character): %s", qPrintable(rights.join(QLatin1Char(','))));
    QCOMPARE(width, labelWidth);
    QCOMPARE(brs, int(canvasLines.size()));
    QCOMPARE(browserLines, int(canvasLines.size()));
    QVERIFY2(widest - width <= 5, qPrintable(measured.captured(5)));
}

QTEST_MAIN(TestEditorLabelFidelity)
#include "tst_editor_label_fidelity.moc"
