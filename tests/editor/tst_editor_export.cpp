// "&Export" (F12) and "Export &Fast" (Shift+F12) from an editor window: the
// dialog over the window's page, the undo step when a setting changed, the
// export with the stored settings, the page format and language (the
// options' defaults until the page has its own, never saved in the project),
// an export stopped on the way, and the exported page loaded in a real
// browser.
#include "Activation.h"
#include "../cli/QobTool.h"
#include "BrowserRun.h"
#include "CanvasFixture.h"
#include "ModalWatch.h"
#include "PageBuilder.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlProgress3DFade.h"
#include "document/PageDocument.h"
#include "editor/Preview.h"
#include "editor/frmPublishCheck.h"
#include "generate/PageLanguage.h"
#include "pictures/modPicture.h"
#include "model/clsExport.h"
#include "model/clsSpecLabel.h"
#include "project/ProjectWriter.h"
#include "model/clsSpecPicture.h"
#include "properties/frmExport.h"

#include <QAction>
#include <QListWidget>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qob;
using C = frmEditor::Command;
using Answer = Interaction::Answer;

namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using DialogWatch = qobtest::ModalWatch<frmExport>;

// The key a user presses in the editor window (its work area has the focus).
void Press(CanvasFixture &f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (!qobtest::MakeActive(f.frame.get()))
        qWarning("the frame did not become active");
    f.Work()->setFocus();
    QTest::keyClick(f.Work(), key, mods);
}

// A rectangle added to the page and recorded as a step of its history;
// returns the number of steps.
int AddRecordedRect(CanvasFixture &f)
{
    f.AddRect(10, 10, 60, 40);
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    return f.editor->Document().History().Count();
}

// A picture object of the fixture's page, loaded from a PNG file of its
// own size as the editor loads pictures.
clsObjInfo &AddPicture(CanvasFixture &f, const QString &id, int left, int top, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    const QString file = f.Path(id + QStringLiteral(".source.png"));
    image.save(file);
    clsObjInfo &o = qobtest::AddObject(f.Page(), kTypePicture, id, left, top, left + width, top + height);
    if (!LoadPictureFile(file, o, f.context->Temp()))
        qWarning("picture %s not loaded", qPrintable(file));
    return o;
}

// The fixture's page saved as `name` in the fixture's folder and opened
// again, as a user opens a project: the view follows the new window.
bool SaveAndOpen(CanvasFixture &f, const QString &name)
{
    const QString path = f.Path(name);
    if (!SaveProjectFile(path, f.Page(), false, *f.ui).isEmpty())
        return false;
    frmEditor *opened = f.frame->OpenProjectWindow(path);
    if (!opened)
        return false;
    f.editor = opened;
    f.canvas = opened->Canvas();
    return true;
}

// Every file below `root`, relative to it, but for the program's data
// folder, where the desktop tools started at start-up write when they like.
QStringList FilesBelow(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next().mid(root.size() + 1);
        if (!name.startsWith(QLatin1String("data/")))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace

class TestEditorExport : public QObject {
    Q_OBJECT
private slots:
    void commandsAreThere();
    void progressBarDrawsOnlyChanges();
    void exportDialogMakesAnUndoStepOnlyWhenASettingChanged();
    void exportFastUsesTheStoredSettings();
    void exportFastWithoutSettingsShowsTheChecks();
    void exportFastShowsWhereAReceivedProjectWrites_data();
    void exportFastShowsWhereAReceivedProjectWrites();
    void pageFormatFollowsTheOptionsUntilExported();
    void pageFormatIsNotSavedInTheProject();
    void stoppedExportKeepsThePreviousPage();
    void dialogWritesWhatTheCommandLineToolWrites_data();
    void dialogWritesWhatTheCommandLineToolWrites();
    void exportedPageRunsInTheBrowser();
    void checkBeforeExportCanStopIt();
};

void TestEditorExport::commandsAreThere()
{
    CanvasFixture f;
    for (C command : {C::Export, C::ExportFast, C::Preview})
        QVERIFY(f.editor->Action(command)->isEnabled());
    QCOMPARE(f.editor->Action(C::Export)->shortcut(), QKeySequence(Qt::Key_F12));
    QCOMPARE(f.editor->Action(C::ExportFast)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
    QCOMPARE(f.editor->Action(C::Preview)->shortcut(), QKeySequence(Qt::Key_F11));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void TestEditorExport::progressBarDrawsOnlyChanges()
{
    // An export reports its progress for each object, mostly the same value
    // again; the frame's bar is drawn only when the value changes.
    CanvasFixture f;
    ctlProgress3DFade *bar = f.frame->picProgress();
    PaintCounter counter(bar);
    f.frame->ShowProgress(30);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->Percent(), 30);
    const int first = counter.paints;
    QVERIFY(first > 0);
    for (int i = 0; i < 50; ++i)
        f.frame->ShowProgress(30);
    QCOMPARE(counter.paints, first);
    f.frame->ShowProgress(31);
    QVERIFY(counter.paints > first);
    QCOMPARE(bar->Percent(), 31);
    // Hidden at the end, shown again by the next export with any value.
    f.frame->ShowProgress(0);
    QVERIFY(!bar->isVisible());
    f.frame->ShowProgress(31);
    QVERIFY(bar->isVisible());
}

void TestEditorExport::exportDialogMakesAnUndoStepOnlyWhenASettingChanged()
{
    CanvasFixture f;
    const int steps = AddRecordedRect(f);
    PageDocument &doc = f.editor->Document();
    const QString target = f.Path(QStringLiteral("site/index.htm"));

    // F12, a name typed, Enter: the page is exported and the new settings
    // are one undo step.
    DialogWatch first([&](frmExport &d) {
        QVERIFY(d.optStaticPage()->isChecked());
        qobtest::TypeInto(d.txtPathFileName(), target);
        QTest::keyClick(d.txtPathFileName(), Qt::Key_Return);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(first.opened);
    QVERIFY(!first.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(Bytes(target).contains("id='lqobiRect1'"));
    QCOMPARE(f.Page().oExport->sExportedFile, target);
    QCOMPARE(f.context->settings.sRecentExport, f.Path(QStringLiteral("site")));
    QCOMPARE(doc.History().Count(), steps + 1);
    QVERIFY(!doc.bUndoPending());

    // Opened and cancelled without a change: no step.
    DialogWatch second([](frmExport &d) {
        QCOMPARE(d.txtPathFileName()->text(), d.ControlValues().sExportedFile);
        QTest::mouseClick(d.btnCancel(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(second.opened);
    QVERIFY(!second.leftOpen);
    QCOMPARE(doc.History().Count(), steps + 1);

    // Cancel after an edit keeps the edit, and that is a step.
    DialogWatch third([](frmExport &d) {
        qobtest::ClickBox(d.chkSorting());
        QTest::keyClick(d.chkSorting(), Qt::Key_Escape);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(third.opened);
    QVERIFY(!third.leftOpen);
    QVERIFY(!f.Page().oExport->bSorting);
    QCOMPARE(doc.History().Count(), steps + 2);
    QVERIFY(f.editor->UnsavedData());
    QVERIFY(f.ui->questions.isEmpty());

    // The settings belong to the page and every copy of it: undo leaves them.
    f.editor->Undo();
    QVERIFY(!f.Page().oExport->bSorting);
    QCOMPARE(f.Page().oExport->sExportedFile, target);
}

void TestEditorExport::exportFastUsesTheStoredSettings()
{
    // A project whose export lies in the project's own folder.
    CanvasFixture f;
    AddRecordedRect(f);
    f.Page().oExport->sExportedFile = f.Path(QStringLiteral("site/index.htm"));
    f.Page().oExport->sExportedOtherFilesDir = f.Path(QStringLiteral("site/files"));
    QVERIFY(SaveAndOpen(f, QStringLiteral("page.qob")));
    PageDocument &doc = f.editor->Document();
    const int steps = doc.History().Count();

    // No dialog shows; the page is exported as the settings say.
    DialogWatch none([](frmExport &d) { d.reject(); });
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(!none.opened);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(f.ui->questions.isEmpty());
    for (const char *name : {"site/index.htm", "site/files/index.css", "site/files/qob.js", "site/files/blank.gif"})
        QVERIFY2(QFile::exists(f.Path(QLatin1String(name))), name);
    QCOMPARE(f.context->settings.sRecentExport, f.Path(QStringLiteral("site")));
    QCOMPARE(doc.History().Count(), steps);
    QVERIFY(!f.ui->progress.isEmpty());
    QCOMPARE(f.ui->progress.last(), 0);

    // Again: the existing page is asked about; No leaves it alone.
    const QString page = f.Path(QStringLiteral("site/index.htm"));
    {
        QFile file(page);
        QVERIFY(file.open(QIODevice::Append));
        file.write("edited by hand");
    }
    const QByteArray edited = Bytes(page);
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QCOMPARE(f.ui->questions, QStringList{QStringLiteral("The file '%1' already exist.\r\nContinue?").arg(page)});
    QCOMPARE(Bytes(page), edited);
    // Yes replaces it.
    f.ui->answers = {Answer::Yes};
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(!Bytes(page).contains("edited by hand"));
    QVERIFY(f.ui->errors.isEmpty());
    QCOMPARE(doc.History().Count(), steps);
}

void TestEditorExport::exportFastWithoutSettingsShowsTheChecks()
{
    CanvasFixture f;
    f.AddRect(10, 10, 60, 40);
    const int steps = f.editor->Document().History().Count();
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QCOMPARE(f.ui->errors, QStringList{QStringLiteral("You must enter the Main File path name.\r\n"
                                                      "You must enter a valid path name.\r\n")});
    QVERIFY(f.ui->progress.isEmpty());
    QVERIFY(*f.Page().oExport == clsExport());
    QCOMPARE(f.editor->Document().History().Count(), steps);
}

// A project file saved somewhere else names its export targets: opened
// here, Export Fast shows the export dialog with them instead of writing,
// until the user has exported from the dialog once (or the targets lie in
// the project's own folder). An included dynamic page's stored include file
// counts as a target.
void TestEditorExport::exportFastShowsWhereAReceivedProjectWrites_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("included");  // "": a static main page
    QTest::addColumn<bool>("asks");
    QTest::newRow("page and files elsewhere") << "elsewhere/page.htm" << "elsewhere/files" << "" << true;
    QTest::newRow("files elsewhere") << "project/page.htm" << "elsewhere/files" << "" << true;
    QTest::newRow("files climbing out") << "project/page.htm" << "project/../elsewhere" << "" << true;
    QTest::newRow("included page elsewhere") << "project/page.asp" << "project/files" << "elsewhere/part.inc" << true;
    QTest::newRow("Windows paths") << "C:\\site\\page.htm" << "C:\\site\\files" << "" << true;
    QTest::newRow("in the project's folder") << "project/site/page.htm" << "project/site/files" << "" << false;
    QTest::newRow("included page in the project's folder")
        << "project/page.asp" << "project/files" << "project/part.inc" << false;
}

void TestEditorExport::exportFastShowsWhereAReceivedProjectWrites()
{
    QFETCH(QString, page);
    QFETCH(QString, files);
    QFETCH(QString, included);
    QFETCH(bool, asks);
    CanvasFixture f;
    f.AddRect(10, 10, 60, 40);
    // Stored as the project file holds them: absolute paths where this
    // machine has a folder, a relative one as it was written.
    auto stored = [&f](const QString &name) {
        return name.isEmpty() || name.startsWith(QLatin1String("C:")) ? name : f.Path(name);
    };
    clsExport &settings = *f.Page().oExport;
    settings.sExportedFile = stored(page);
    settings.sExportedOtherFilesDir = stored(files);
    settings.bDyn = !included.isEmpty();
    settings.bDynMainPage = included.isEmpty();
    settings.sExportedIncludeFile = stored(included);
    QVERIFY(QDir().mkpath(f.Path(QStringLiteral("project"))));
    QVERIFY(SaveAndOpen(f, QStringLiteral("project/received.qob")));
    const QString output = included.isEmpty() ? settings.sExportedFile : settings.sExportedIncludeFile;
    const QStringList before = FilesBelow(f.dir.path());

    // Shift+F12: the dialog shows where the files would go; Escape leaves
    // everything unwritten.
    DialogWatch shown([&](frmExport &d) {
        QCOMPARE(d.txtPathFileName()->text(), settings.sExportedFile);
        QCOMPARE(d.txtOtherFilesDir()->text(), settings.sExportedOtherFilesDir);
        QCOMPARE(d.txtIncludedFileName()->text(), settings.sExportedIncludeFile);
        QTest::keyClick(d.txtPathFileName(), Qt::Key_Escape);
    });
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QCOMPARE(shown.opened, asks);
    if (!asks) {
        QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(output));
        return;
    }
    QVERIFY(!shown.leftOpen);
    QCOMPARE(FilesBelow(f.dir.path()), before);
    QVERIFY(f.ui->errors.isEmpty());
    QVERIFY(f.ui->questions.isEmpty());
    QVERIFY(!f.editor->UnsavedData());
    if (page.startsWith(QLatin1String("C:")))
        return; // No such folder here: the user names one first.

    // Confirmed in the dialog with "Export": written; from now on Export
    // Fast writes there without the dialog.
    DialogWatch confirmed([](frmExport &d) { QTest::mouseClick(d.btnExport(), Qt::LeftButton); });
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(confirmed.opened);
    QVERIFY(!confirmed.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(output));
    const QByteArray first = Bytes(output);

    f.AddRect(100, 10, 160, 40);
    f.editor->Document().MarkChanged();
    f.editor->RedrawPage();
    f.ui->answers = {Answer::Yes};
    DialogWatch none([](frmExport &d) { d.reject(); });
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(!none.opened);
    QCOMPARE(f.ui->questions, QStringList{QStringLiteral("The file '%1' already exist.\r\nContinue?").arg(output)});
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QVERIFY(Bytes(output) != first);
}

// The start of a written page: "modern <lang>" for a modern page (doctype
// and language), "classic" for a classic one, else its first bytes.
static QString FormatOf(const QString &path)
{
    const QByteArray page = Bytes(path);
    const QRegularExpression modern(QStringLiteral("^<!DOCTYPE html>\r\n<html lang=\"([^\"]*)\">\r\n"));
    const QRegularExpressionMatch m = modern.match(QString::fromUtf8(page.left(200)));
    if (m.hasMatch())
        return QStringLiteral("modern ") + m.captured(1);
    if (page.startsWith("\r\n<html>\r\n") && !page.contains("<!DOCTYPE"))
        return QStringLiteral("classic");
    return QString::fromLatin1(page.left(40));
}

void TestEditorExport::pageFormatFollowsTheOptionsUntilExported()
{
    // A project as it opens from its file has no format: Preview and Export
    // Fast write the options' default format and language, as they stand
    // at the time. Once exported, the page writes that format again
    // whatever the options say; its document does not count as changed.
    CanvasFixture f;
    AddRecordedRect(f);
    f.Page().oExport->sExportedFile = f.Path(QStringLiteral("site/index.htm"));
    QVERIFY(SaveAndOpen(f, QStringLiteral("page.qob")));
    Settings &options = f.context->settings;
    const clsExport &e = *f.Page().oExport;
    QCOMPARE(e.iPageFormat, clsExport::kFormatUnset);
    PageDocument &doc = f.editor->Document();
    const int steps = doc.History().Count();
    const QString preview = PreviewFileName(*f.context);
    const QString page = f.Path(QStringLiteral("site/index.htm"));
    const QString locale = QStringLiteral("modern ") + DefaultPageLanguage();

    struct Step {
        int format;
        const char *language;
        const char *previewed;
    };
    for (const Step &step : {Step{1, "nl", "modern nl"}, Step{0, "nl", "classic"}, Step{1, "", nullptr}}) {
        options.iPageFormat = step.format;
        options.sPageLanguage = QString::fromLatin1(step.language);
        f.editor->Action(C::Preview)->trigger();
        QCOMPARE(FormatOf(preview), step.previewed ? QString::fromLatin1(step.previewed) : locale);
        QCOMPARE(e.iPageFormat, clsExport::kFormatUnset);
    }

    options.iPageFormat = clsExport::kFormatModern;
    options.sPageLanguage = QStringLiteral("pt-BR");
    DialogWatch none([](frmExport &d) { d.reject(); });
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(!none.opened);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));
    QCOMPARE(FormatOf(page), QStringLiteral("modern pt-BR"));
    QCOMPARE(e.iPageFormat, clsExport::kFormatModern);
    QCOMPARE(e.sLanguage, QStringLiteral("pt-BR"));
    QCOMPARE(doc.History().Count(), steps);
    QVERIFY(!f.editor->UnsavedData());

    // The options go back to classic: the page keeps its own format.
    options.iPageFormat = clsExport::kFormatClassic;
    options.sPageLanguage.clear();
    QFile::remove(page);
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(!none.opened);
    QCOMPARE(FormatOf(page), QStringLiteral("modern pt-BR"));
    f.editor->Action(C::Preview)->trigger();
    QCOMPARE(FormatOf(preview), QStringLiteral("modern pt-BR"));
    none.timer.stop();
    // The dialog shows it, and its classic, picked and exported, is kept in turn.
    DialogWatch picked([](frmExport &d) {
        QCOMPARE(d.cmbPageFormat()->ListIndex(), int(clsExport::kFormatModern));
        QCOMPARE(d.txtPageLanguage()->text(), QStringLiteral("pt-BR"));
        d.cmbPageFormat()->SetListIndex(clsExport::kFormatClassic);
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    f.ui->answers = {Answer::Yes};
    Press(f, Qt::Key_F12);
    QVERIFY(picked.opened);
    QVERIFY(!picked.leftOpen);
    QCOMPARE(FormatOf(page), QStringLiteral("classic"));
    options.iPageFormat = clsExport::kFormatModern;
    f.editor->Action(C::Preview)->trigger();
    QCOMPARE(FormatOf(preview), QStringLiteral("classic"));
    QCOMPARE(doc.History().Count(), steps);
    QVERIFY(!f.editor->UnsavedData());
}

void TestEditorExport::pageFormatIsNotSavedInTheProject()
{
    // The project file is the same, byte for byte, whatever format and
    // language the page has; opened again, the page has none.
    CanvasFixture f;
    AddRecordedRect(f);
    f.Page().oExport->sExportedFile = f.Path(QStringLiteral("site/index.htm"));
    const QString before = f.Path(QStringLiteral("before.qob"));
    QCOMPARE(SaveProjectFile(before, f.Page(), false, *f.ui), QString());

    // Picked in the dialog and cancelled: the page takes it, and has no
    // change to save.
    f.context->settings.sPageLanguage = QStringLiteral("fr");
    const int steps = f.editor->Document().History().Count();
    DialogWatch picked([](frmExport &d) {
        d.cmbPageFormat()->SetListIndex(clsExport::kFormatModern);
        qobtest::TypeInto(d.txtPageLanguage(), QStringLiteral("sr-Latn"));
        QTest::mouseClick(d.btnCancel(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(picked.opened);
    QCOMPARE(f.Page().oExport->iPageFormat, clsExport::kFormatModern);
    QCOMPARE(f.Page().oExport->sLanguage, QStringLiteral("sr-Latn"));
    QCOMPARE(f.editor->Document().History().Count(), steps);

    const QString after = f.Path(QStringLiteral("after.qob"));
    QCOMPARE(SaveProjectFile(after, f.Page(), false, *f.ui), QString());
    QCOMPARE(Bytes(after), Bytes(before));
    QVERIFY(SaveAndOpen(f, QStringLiteral("reopened.qob")));
    QCOMPARE(f.Page().oExport->iPageFormat, clsExport::kFormatUnset);
    QCOMPARE(f.Page().oExport->sLanguage, QString());
    QCOMPARE(f.Page().oExport->sExportedFile, f.Path(QStringLiteral("site/index.htm")));
    // So the dialog offers the options' defaults again.
    DialogWatch shown([](frmExport &d) {
        QCOMPARE(d.cmbPageFormat()->ListIndex(), int(clsExport::kFormatClassic));
        QCOMPARE(d.txtPageLanguage()->text(), QStringLiteral("fr"));
        d.reject();
    });
    Press(f, Qt::Key_F12);
    QVERIFY(shown.opened);
}

void TestEditorExport::stoppedExportKeepsThePreviousPage()
{
    // Export Fast of a changed page, stopped by Escape in the editor window
    // halfway through: the page exported before stays as it was; the
    // pictures written before the stop are whole files.
    CanvasFixture f;
    for (int i = 0; i < 8; ++i)
        AddPicture(f, QStringLiteral("pic%1").arg(i), i * 40, 10, 30, 20);
    f.Page().oExport->sExportedFile = f.Path(QStringLiteral("index.htm"));
    f.Page().oExport->sExportedOtherFilesDir = f.Path(QStringLiteral("files"));
    QVERIFY(SaveAndOpen(f, QStringLiteral("page.qob")));
    clsExport &e = *f.Page().oExport;
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(f.ui->errors.isEmpty());
    const QByteArray before = Bytes(e.sExportedFile);
    QVERIFY2(before.contains("index_pic7.png"), before.constData());

    for (int i = 8; i < 12; ++i)
        AddPicture(f, QStringLiteral("pic%1").arg(i), i * 40, 10, 30, 20);
    f.ui->answers = {Answer::Yes};
    f.ui->progress.clear();
    f.ui->onProgress = [&f](int percent) {
        if (percent == 50)
            QTest::keyClick(f.Work(), Qt::Key_Escape);
    };
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    // The five pictures written before the stop had not changed, nor had the
    // style sheet and the script: no file was written.
    QCOMPARE(f.ui->errors, QStringList{QStringLiteral("The export was stopped by the user.\r\nFiles written before "
                                                      "the stop: 0.")});
    QCOMPARE(f.ui->progress.last(), 0);
    // The status bar said how to stop, and is empty again.
    QVERIFY(f.ui->statuses.contains(QStringLiteral("Exporting... Press Escape to stop.")));
    QCOMPARE(f.ui->statuses.last(), QString());
    QVERIFY(!f.ui->progress.contains(58));
    QCOMPARE(Bytes(e.sExportedFile), before);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(QImage(f.Path(QStringLiteral("files/index_pic%1.png").arg(i))).size(), QSize(30, 20));
    QVERIFY(!QFile::exists(f.Path(QStringLiteral("files/index_pic8.png"))));
    // The window works on: the pointer is back and the next export completes.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    f.ui->onProgress = nullptr;
    f.ui->errors.clear();
    f.ui->answers = {Answer::Yes};
    Press(f, Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(f.ui->errors.isEmpty());
    QVERIFY(Bytes(e.sExportedFile).contains("index_pic11.png"));
}

void TestEditorExport::dialogWritesWhatTheCommandLineToolWrites_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("external");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("files apart, sorted") << "index.htm" << true << true;
    QTest::newRow("inline, unsorted") << "index.htm" << false << false;
    // Unsorted: a sorted copy reloads its pictures from their temporary
    // files, whose names the XML then gives as the original files.
    QTest::newRow("XML") << "index.xml" << true << false;
}

void TestEditorExport::dialogWritesWhatTheCommandLineToolWrites()
{
    // The same page with the same settings, exported from the dialog and by
    // "qob export" from its saved project file: the same files, byte for byte.
    QFETCH(QString, page);
    QFETCH(bool, external);
    QFETCH(bool, sorted);
    CanvasFixture f;
    f.AddRect(10, 80, 60, 120, 0x3366CC, 2);
    AddPicture(f, QStringLiteral("pic"), 100, 10, 30, 20);
    clsObjInfo &label = qobtest::AddObject(f.Page(), kTypeLabel, QStringLiteral("lab"), 10, 10, 90, 30);
    label.Label()->sFormattedText = QStringLiteral("Hello");
    const QString project = f.Path(QStringLiteral("page.qob"));
    QCOMPARE(SaveProjectFile(project, f.Page(), false, *f.ui), QString());

    const QString fromDialog = f.Path(QStringLiteral("dialog"));
    DialogWatch watch([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), fromDialog + QLatin1Char('/') + page);
        qobtest::TypeInto(d.txtOtherFilesDir(), fromDialog + QStringLiteral("/files"));
        for (QCheckBox *box : {d.chkCreateCss(), d.chkCreateJS()})
            if (box->isChecked() != external)
                qobtest::ClickBox(box);
        if (d.chkSorting()->isChecked() != sorted)
            qobtest::ClickBox(d.chkSorting());
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(watch.opened);
    QVERIFY(!watch.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));

    const QString fromTool = f.Path(QStringLiteral("tool"));
    QVERIFY(QDir().mkpath(fromTool));
    const qobtest::QobResult run = qobtest::RunQob(
        {QStringLiteral("export"), project, fromTool + QLatin1Char('/') + page, QStringLiteral("--files-dir"),
         fromTool + QStringLiteral("/files"), QStringLiteral("--static"),
         external ? QStringLiteral("--css-file") : QStringLiteral("--inline-css"),
         external ? QStringLiteral("--js-file") : QStringLiteral("--inline-js"),
         sorted ? QStringLiteral("--sort") : QStringLiteral("--no-sort")});
    QVERIFY2(run.code == 0, qPrintable(run.err));

    auto listing = [](const QString &root) {
        QStringList names;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(root.size() + 1);
        names.sort();
        return names;
    };
    const QStringList files = listing(fromDialog);
    QCOMPARE(files, listing(fromTool));
    QVERIFY(files.contains(page));
    QVERIFY(files.size() >= (page.endsWith(QLatin1String(".xml")) ? 2 : 3));
    for (const QString &name : files)
        QVERIFY2(Bytes(fromDialog + QLatin1Char('/') + name) == Bytes(fromTool + QLatin1Char('/') + name),
                 qPrintable(name));
}

void TestEditorExport::exportedPageRunsInTheBrowser()
{
    const QString browser = qobtest::BrowserProgram();
    if (browser.isEmpty())
        QSKIP("chromium is not installed");
    // Exported from the dialog with an external style sheet and script in
    // a folder of their own, the page loads in Chromium: the script library
    // moves the picture and the picture file is found.
    CanvasFixture f;
    f.AddRect(10, 10, 60, 40);
    AddPicture(f, QStringLiteral("pic"), 100, 10, 30, 20);
    f.Page().sEvents =
        QStringLiteral("onLoad\x06Move\x06pic\x06") + QStringLiteral("300\x06") + QStringLiteral("250\x05") +
        QStringLiteral("onLoad\x06JavaCall\x06"
                       "document.title=\\\"size \\\"+document.getElementById('pic').naturalWidth+'x'+"
                       "document.getElementById('pic').naturalHeight\x05");
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    DialogWatch watch([&](frmExport &d) {
        qobtest::TypeInto(d.txtPathFileName(), target);
        qobtest::TypeInto(d.txtOtherFilesDir(), f.Path(QStringLiteral("site/files")));
        QTest::mouseClick(d.btnExport(), Qt::LeftButton);
    });
    Press(f, Qt::Key_F12);
    QVERIFY(watch.opened);
    QVERIFY(!watch.leftOpen);
    QVERIFY2(f.ui->errors.isEmpty(), qPrintable(f.ui->errors.join(QLatin1Char('\n'))));

    const qobtest::BrowserRun run = qobtest::LoadPageInBrowser(browser, target);
    QVERIFY2(run.finished, "the browser did not finish");
    const QString &dom = run.dom;
    QVERIFY2(dom.contains(QStringLiteral("<title>size 30x20</title>")), qPrintable(dom.left(1500)));
    const QRegularExpression moved(QStringLiteral("id=\"lqobpic\"[^>]*style=\"[^\"]*left: 300px; top: 250px"));
    QVERIFY2(moved.match(dom).hasMatch(), qPrintable(dom.left(3000)));
    QVERIFY(dom.contains(QStringLiteral("files/qob.js")));
    QVERIFY(dom.contains(QStringLiteral("files/index.css")));
}

// With "Check Before Export" on, Export shows what the check finds first:
// Cancel writes nothing, "Export Anyway" goes on to the export dialog, and
// a page with nothing to mend goes there at once.
void TestEditorExport::checkBeforeExportCanStopIt()
{
    CanvasFixture f;
    f.context->settings.bCheckBeforeExport = true;
    clsObjInfo &rect = f.AddRect(-10, 10, 60, 40);
    f.editor->RedrawPage();
    for (const bool goOn : {false, true}) {
        qobtest::ModalWatch<frmPublishCheck> check([&](frmPublishCheck &d) {
            QCOMPARE(d.lstFindings()->count(), 1);
            QCOMPARE(d.lstFindings()->item(0)->text(),
                     QStringLiteral("'Rect1' lies partly off the page, over its left or top edge."));
            if (goOn)
                QTest::mouseClick(d.btnExport(), Qt::LeftButton);
            else
                QTest::keyClick(d.lstFindings(), Qt::Key_Escape);
        });
        DialogWatch dialog([](frmExport &d) { QTest::keyClick(d.txtPathFileName(), Qt::Key_Escape); });
        Press(f, Qt::Key_F12);
        QVERIFY(check.opened && !check.leftOpen);
        QTRY_COMPARE(dialog.opened, goOn);
    }
    rect.lLeft = 0;
    qobtest::ModalWatch<frmPublishCheck> none([](frmPublishCheck &d) { d.reject(); });
    DialogWatch dialog([](frmExport &d) { QTest::keyClick(d.txtPathFileName(), Qt::Key_Escape); });
    Press(f, Qt::Key_F12);
    QVERIFY(dialog.opened);
    QVERIFY(!none.opened);
}

QTEST_MAIN(TestEditorExport)
#include "tst_editor_export.moc"
