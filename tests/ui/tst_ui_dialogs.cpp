// Dialog wrappers (set-up of the file dialogs, font and colour helpers),
// balloon tips, the id-conflict window and the dialog interaction.
#include "FileDialogTyping.h"
#include "TestSupport.h"

#include "controls/ctlButton.h"
#include "services/Settings.h"
#include "services/ui/BalloonTip.h"
#include "services/ui/DialogInteraction.h"
#include "services/ui/Dialogs.h"
#include "services/ui/frmShowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace qob;

namespace {

// Runs `action` on the next modal window as soon as it is shown.
void OnNextModal(std::function<void(QWidget *)> action)
{
    // A zero-delay timer fires only once an event loop runs, which here is the loop of the modal
    // dialog that the caller opens next, so the modal widget is active by then. QVERIFY inside the
    // lambda returns only from the lambda, not from the test slot, but a failure is still
    // recorded.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void fileDialogSetUp_data();
    void fileDialogSetUp();
    void filterIndexAndPatterns();
    void openResultSplits();
    void modalFileDialogs();
    void typedPatternFilters_data();
    void typedPatternFilters();
    void fontValues_data();
    void fontValues();
    void customColoursReset();
    void balloonTips();
    void idConflictWindow();
    void interactionBoxes();
    void interactionForwards();
    void boxesWideEnoughForTheirTitle_data();
    void boxesWideEnoughForTheirTitle();
};

// Each row gives the flags passed to ConfigureFileDialog and the file mode and overwrite prompt
// they must produce; the row names describe the expected effect of each flag value.
void TestDialogs::fileDialogSetUp_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::newRow("open, existing file (6144)") << false << 6144u << int(QFileDialog::ExistingFile) << false;
    QTest::newRow("open, several files (530944)") << false << 530944u << int(QFileDialog::ExistingFiles) << false;
    QTest::newRow("save, asks before replacing") << true << 2050u << int(QFileDialog::AnyFile) << true;
    QTest::newRow("save, path must exist") << true << 2048u << int(QFileDialog::AnyFile) << false;
}

void TestDialogs::fileDialogSetUp()
{
    QFETCH(bool, save);
    QFETCH(uint, flags);
    QFETCH(int, fileMode);
    QFETCH(bool, confirmOverwrite);
    QTemporaryDir dir;
    QFileDialog dialog;
    ConfigureFileDialog(dialog, save, ProjectOpenFilter(), QStringLiteral("Open File..."), flags, dir.path());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open File..."));
    QCOMPARE(int(dialog.fileMode()), fileMode);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The overwrite prompt only applies to save dialogs, so it is checked only for them; it is on
    // when DontConfirmOverwrite is off.
    if (save)
        QCOMPARE(!dialog.testOption(QFileDialog::DontConfirmOverwrite), confirmOverwrite);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, so the raw strings can differ.
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestDialogs::filterIndexAndPatterns()
{
    QFileDialog dialog;
    const QList<FileFilter> filter = ExportFileFilter();
    ConfigureFileDialog(dialog, true, filter, QStringLiteral("Export To File..."), 2048, QString(),
                        QStringLiteral("index.php"), 4);
    // The descriptions are shown as they stand; "*.*" filters nothing out.
    QVERIFY(dialog.testOption(QFileDialog::HideNameFilterDetails));
    QCOMPARE(dialog.nameFilters().size(), filter.size());
    // Each name filter is the description followed by its pattern in parentheses, so "HTML File
    // (*.htm)" with pattern "*.htm" gives the description's own parentheses twice.
    QCOMPARE(dialog.nameFilters().first(), QStringLiteral("HTML File (*.htm) (*.htm)"));
    // The "*.*" pattern is turned into "*", so files without an extension are listed too.
    QCOMPARE(dialog.nameFilters().last(), QStringLiteral("All Files (*.*) (*)"));
    // Filter indexes are 1-based: the 4 passed to ConfigureFileDialog selects the fourth filter
    // and reads back as 4, and selecting the name at list position 1 reads back as 2.
    QCOMPARE(SelectedFilterIndex(dialog, filter), 4);
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    QCOMPARE(SelectedFilterIndex(dialog, filter), 2);

    QFileDialog first;
    ConfigureFileDialog(first, true, filter, QString(), 0, QString(), QString(), 0);
    // An index of 0 or one past the end (99 here) falls back to the first filter, index 1.
    QCOMPARE(SelectedFilterIndex(first, filter), 1);
    QFileDialog outside;
    ConfigureFileDialog(outside, true, filter, QString(), 0, QString(), QString(), 99);
    QCOMPARE(SelectedFilterIndex(outside, filter), 1);
}

void TestDialogs::openResultSplits()
{
    // An empty result, as from a cancelled dialog, gives no paths rather than one empty path.
    QCOMPARE(SplitOpenDialogResult(QString()), QStringList());
    QCOMPARE(SplitOpenDialogResult(QStringLiteral("/w/a.qob")), QStringList{QStringLiteral("/w/a.qob")});
    // The several-file form is the folder, then each name after a NUL; the doubled NUL gives an
    // empty name that is dropped, and a name that is already an absolute path is kept as it
    // stands.
    const QString several = QStringLiteral("/w") + QChar(0) + QStringLiteral("a.qob") + QChar(0) + QChar(0)
                            + QStringLiteral("b c.qob") + QChar(0) + QStringLiteral("/other/d.qob");
    QCOMPARE(SplitOpenDialogResult(several),
             (QStringList{QStringLiteral("/w/a.qob"), QStringLiteral("/w/b c.qob"), QStringLiteral("/other/d.qob")}));
    // With the root as folder no second slash is added: "/" and "x" give "/x".
    QCOMPARE(SplitOpenDialogResult(QStringLiteral("/") + QChar(0) + QStringLiteral("x")),
             QStringList{QStringLiteral("/x")});
    QCOMPARE(RememberedFolderOf(QStringLiteral("/w/a.qob")), QStringLiteral("/w"));
    // The folder of a file in the root is "/" itself, not an empty string.
    QCOMPARE(RememberedFolderOf(QStringLiteral("/a.qob")), QStringLiteral("/"));
}

void TestDialogs::modalFileDialogs()
{
    QTemporaryDir dir;
    for (const char *name : {"a.qob", "b.qob", "c.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The settings start from defaults with a folder that does not exist; sRecentOpen is then
    // pointed at the temporary folder so the open dialog starts there.
    Settings settings = DefaultSettings(QStringLiteral("/nowhere"));
    settings.sRecentOpen = dir.path();

    // Several files: the folder and the names; the remembered folder follows.
    QString title;
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // Several quoted names in one string select several files in a QFileDialog.
        dialog->selectFile(QStringLiteral("\"a.qob\" \"b.qob\""));
        static_cast<QDialog *>(dialog)->accept();
    });
    QStringList files = ShowProjectOpenDialog(nullptr, settings, true);
    QCOMPARE(title, QStringLiteral("Open File..."));
    files.sort();
    QCOMPARE(files, (QStringList{dir.filePath(QStringLiteral("a.qob")), dir.filePath(QStringLiteral("b.qob"))}));
    QCOMPARE(settings.sRecentOpen, dir.path());

    // Cancelled: nothing, and the remembered folder stays.
    settings.sRecentOpen = QStringLiteral("/");
    // Rejecting the dialog must leave sRecentOpen at "/", so only an accepted dialog updates the
    // remembered folder.
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QVERIFY(ShowProjectOpenDialog(nullptr, settings, false).isEmpty());
    QCOMPARE(settings.sRecentOpen, QStringLiteral("/"));

    // Save: the chosen filter comes back, 0 when cancelled.
    int filterIndex = 2;
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("new.xml"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(ShowSaveDialog(nullptr, ExportFileFilter(), QStringLiteral("Export To File..."), 2048, QString(),
                            QString(), filterIndex),
             dir.filePath(QStringLiteral("new.xml")));
    // On accept the selected filter index is written back; it was 2 going in and the second filter
    // stays selected, so it is 2 again.
    QCOMPARE(filterIndex, 2);
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QCOMPARE(ShowSaveDialog(nullptr, ExportFileFilter(), QString(), 2048, QString(), QString(), filterIndex),
             QString());
    // A cancelled save dialog returns an empty path and sets the filter index to 0.
    QCOMPARE(filterIndex, 0);

    // Folders: only folders, starting where asked.
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        dialog->selectFile(dir.path());
        static_cast<QDialog *>(dialog)->accept();
    });
    // Canonical paths again, since the folder dialog may return the path through a resolved link.
    QCOMPARE(QDir(BrowseForFolder(nullptr, dir.path())).canonicalPath(), QDir(dir.path()).canonicalPath());
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QCOMPARE(BrowseForFolder(nullptr, dir.path()), QString());
}

void TestDialogs::typedPatternFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("star") << "*" << "*";
    QTest::newRow("star and extension") << "*.txt" << "*.txt";
    QTest::newRow("question mark") << "page?.qob" << "page?.qob";
    QTest::newRow("in a folder") << "sub/*.qob" << "*.qob";
}

void TestDialogs::typedPatternFilters()
{
    // The user types a pattern and Return: the dialog stays open and lists
    // what matches; the name typed next is the one that comes back.
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    bool stayedOpen = false;
    QStringList listed;
    QString folder;
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        QVERIFY(qobtest::TypeFileName(*dialog, typed));
        stayedOpen = dialog->isVisible();
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            listed = model->nameFilters();
        folder = dialog->directory().absolutePath();
        QVERIFY(qobtest::TypeFileName(*dialog, QStringLiteral("page")));
        // If the second name did not end the dialog it is rejected here, so ShowSaveDialog returns
        // and the test fails on its checks instead of waiting.
        if (dialog->isVisible())
            dialog->reject();
    });
    int filterIndex = 1;
    const QString chosen = ShowSaveDialog(nullptr, ProjectSaveFilter(), QStringLiteral("Save File..."),
                                          DialogFlags::OverwritePrompt | DialogFlags::PathMustExist, dir.path(),
                                          QString(), filterIndex);
    QVERIFY(stayedOpen);
    QCOMPARE(listed, QStringList{pattern});
    // For a typed pattern with a slash the dialog must have moved into "sub"; otherwise it stays
    // in the starting folder.
    const QString expectedFolder = typed.contains(QLatin1Char('/')) ? dir.filePath(QStringLiteral("sub")) : dir.path();
    QCOMPARE(folder, expectedFolder);
    QCOMPARE(chosen, expectedFolder + QStringLiteral("/page"));
    // Typing a pattern must not change which filter is selected, so the index stays 1.
    QCOMPARE(filterIndex, 1);
}

void TestDialogs::fontValues_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("size");
    QTest::newRow("normal 10") << int(QFont::Normal) << 10.0 << false << 10;
    QTest::newRow("bold") << int(QFont::Bold) << 12.0 << true << 12;
    // Medium is heavier than Normal, and any weight above Normal is stored as bold.
    QTest::newRow("medium counts as bold") << int(QFont::Medium) << 9.0 << true << 9;
    // The point size is rounded half to even: 10.5 gives 10, not 11.
    QTest::newRow("half rounds to even") << int(QFont::Normal) << 10.5 << false << 10;
    // Sizes are clamped to the range 6 to 72: 4 points gives 6 and 96 points gives 72.
    QTest::newRow("below 6") << int(QFont::Normal) << 4.0 << false << 6;
    QTest::newRow("above 72") << int(QFont::Normal) << 96.0 << false << 72;
}

void TestDialogs::fontValues()
{
    QFETCH(int, weight);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, size);
    FontChoice font;
    font.sName = QStringLiteral("DejaVu Sans");
    font.lColor = 0x123456;
    font.bBold = true;
    // All style flags are set here so the test can show that InitialDialogFont takes only the
    // family and weight from the choice.
    font.bItalic = font.bUnderline = font.bStrikeout = true;
    const QFont initial = InitialDialogFont(font);
    QCOMPARE(initial.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(initial.weight(), QFont::Bold);
    // Italic, underline and strikeout are not passed into the dialog font even though the choice
    // has all three set.
    QVERIFY(!initial.italic() && !initial.underline() && !initial.strikeOut());

    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setWeight(QFont::Weight(weight));
    chosen.setPointSizeF(points);
    chosen.setUnderline(true);
    TakeDialogFont(chosen, font);
    QCOMPARE(font.sName, QStringLiteral("Liberation Serif"));
    QCOMPARE(font.bBold, bold);
    QCOMPARE(font.iSize, size);
    QVERIFY(font.bUnderline);
    // TakeDialogFont copies each style flag from the chosen font, so italic and strikeout, which
    // the chosen font lacks, are cleared, while the colour, which a QFont does not carry, is kept.
    QVERIFY(!font.bItalic && !font.bStrikeout);
    QCOMPARE(font.lColor, 0x123456);
}

void TestDialogs::customColoursReset()
{
    QColorDialog::setCustomColor(3, Qt::red);
    ResetCustomColours();
    // The loop covers every custom colour slot, not only slot 3 set above, so the reset must blank
    // them all to black.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QCOMPARE(QColorDialog::customColor(i), QColor(Qt::black));
    // A cancelled colour dialog gives -1.
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QCOMPARE(ShowColourDialog(nullptr), -1);
    OnNextModal([](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
        static_cast<QDialog *>(dialog)->accept();
    });
    // The colour comes back with red in the lowest byte: red 0x11, green 0x22 and blue 0x33 give
    // 0x332211.
    QCOMPARE(ShowColourDialog(nullptr), 0x332211);
}

void TestDialogs::balloonTips()
{
    QWidget form;
    auto *option = new QLabel(QStringLiteral("JPEG"), &form);
    option->setToolTip(QStringLiteral("old tip"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QString text = QStringLiteral("Export the picture as a JPEG file.");
    BalloonTip *tip = AddBalloonTip(option, text, &form);
    // Adding a balloon tip clears the widget's own tool tip, so Qt does not show both.
    QCOMPARE(option->toolTip(), QString());
    QCOMPARE(BalloonTipCount(), 1);
    // The tip stays hidden until a tool-tip event reaches the widget.
    QVERIFY(!tip->isVisible());

    QHelpEvent help(QEvent::ToolTip, QPoint(3, 4), QPoint(300, 200));
    QApplication::sendEvent(option, &help);
    QVERIFY(tip->isVisible());
    // The tip is placed relative to the event's global position: (300, 200) gives (298, 220), that
    // is 2 pixels left and 20 pixels down.
    QCOMPARE(tip->pos(), QPoint(298, 220));
    const QSize size = BalloonTip::SizeForText(text);
    QCOMPARE(tip->size(), size);
    // One line of 13-pixel text is under 400 pixels: 16 more across, 24 more down.
    QVERIFY(size.width() > 16 && size.width() <= 416);
    QVERIFY(size.height() > 24 && size.height() < 24 + 40);
    // A long text wraps at 400 pixels.
    const QSize wide = BalloonTip::SizeForText(QStringLiteral("word ").repeated(60));
    QVERIFY(wide.width() <= 416);
    QVERIFY(wide.height() > size.height());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(option, &leave);
    // A Leave event on the widget hides the tip again.
    QVERIFY(!tip->isVisible());

    AddBalloonTip(new QLabel(&form), QStringLiteral("second"), &form);
    QCOMPARE(BalloonTipCount(), 2);
    RemoveBalloonTips();
    QCOMPARE(BalloonTipCount(), 0);
    // RemoveBalloonTips brings the count to 0 at once, but the tip widgets only disappear from the
    // form after the deferred deletes are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.findChildren<BalloonTip *>().isEmpty());
}

void TestDialogs::idConflictWindow()
{
    const QString report = QStringLiteral("'a' ('1') has the same id of 'b' ('2').\r\n'c' ('3') has the same id of 'd' ('4').");
    frmShowMessage window(report);
    QCOMPARE(window.windowTitle(), QStringLiteral("Attention"));
    // findChild returns null when no label has that object name, so this line also requires the
    // label to exist.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("ID Conflict Has Been Detected!"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTip1"))->text(),
             QStringLiteral("This is a list of objects that have the same id."));
    QVERIFY(window.txtMessage()->isReadOnly());
    QCOMPARE(window.txtMessage()->toPlainText(),
             QStringLiteral("'a' ('1') has the same id of 'b' ('2').\n'c' ('3') has the same id of 'd' ('4')."));
    QCOMPARE(window.btnClose()->Caption(), QStringLiteral("Close"));
    window.show();
    QTest::mouseClick(window.btnClose(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestDialogs::interactionBoxes()
{
    QWidget owner;
    DialogInteraction ui(&owner);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    OnNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Clicking Ok ends the box's own event loop, so ShowError returns and the captured values
        // can be checked.
        box->button(QMessageBox::Ok)->click();
    });
    // ShowError shows a critical box titled "Attention" and turns CR LF into a line feed in the
    // text.
    ui.ShowError(QStringLiteral("Error loading image 'pic1'.\r\nThe image will be reset."));
    QCOMPARE(title, QStringLiteral("Attention"));
    QCOMPARE(text, QStringLiteral("Error loading image 'pic1'.\nThe image will be reset."));
    QCOMPARE(icon, QMessageBox::Critical);

    struct Case {
        bool withCancel;
        QMessageBox::StandardButton press;
        Interaction::Answer answer;
    };
    // Each case asks with or without a Cancel button, presses one button and expects the matching
    // answer; Cancel is only pressed where it exists.
    const Case cases[] = {{false, QMessageBox::Yes, Interaction::Answer::Yes},
                          {false, QMessageBox::No, Interaction::Answer::No},
                          {true, QMessageBox::Cancel, Interaction::Answer::Cancel},
                          {true, QMessageBox::No, Interaction::Answer::No}};
    for (const Case &c : cases) {
        bool hasCancel = false;
        OnNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            title = box->windowTitle();
            // The box must have a Cancel button exactly when withCancel is true.
            hasCancel = box->button(QMessageBox::Cancel) != nullptr;
            box->button(c.press)->click();
        });
        QCOMPARE(ui.Ask(QStringLiteral("Save changes on 'a.qob'?"), c.withCancel), c.answer);
        QCOMPARE(title, QStringLiteral("Attention"));
        QCOMPARE(hasCancel, c.withCancel);
    }

    QString shown;
    OnNextModal([&](QWidget *w) {
        auto *window = qobject_cast<frmShowMessage *>(w);
        QVERIFY(window);
        shown = window->txtMessage()->toPlainText();
        window->accept();
    });
    // ShowIdConflicts opens the conflict window modally, with the given report as its text.
    ui.ShowIdConflicts(QStringLiteral("conflict report"));
    QCOMPARE(shown, QStringLiteral("conflict report"));
}

void TestDialogs::boxesWideEnoughForTheirTitle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    // The kind column picks the call: 0 ShowError, 1 Ask, 2 AskWithTitle with the given title.
    QTest::newRow("error") << 0 << "Attention";
    QTest::newRow("question") << 1 << "Attention";
    QTest::newRow("question with a long title") << 2 << "Save the changes of this page before it closes";
}

void TestDialogs::boxesWideEnoughForTheirTitle()
{
    // A short message ("ID is required.") must not give a box whose title
    // bar cuts the title: room for the title in the bold title font, and
    // for the window's icon and three buttons of a title bar beside it.
    QFETCH(int, kind);
    QFETCH(QString, title);
    QWidget owner;
    DialogInteraction ui(&owner);
    int width = 0;
    OnNextModal([&](QWidget *w) {
        width = w->width();
        // Both message boxes and the conflict window are QDialogs, so reject ends each one.
        qobject_cast<QDialog *>(w)->reject();
    });
    if (kind == 0)
        ui.ShowError(QStringLiteral("ID is required."));
    else if (kind == 1)
        ui.Ask(QStringLiteral("Go?"));
    else
        ui.AskWithTitle(title, QStringLiteral("Go?"));
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int fontHeight = QFontMetrics(titleFont).height();
    // Each of the four slots beside the title is fontHeight + 8 pixels wide; for a 15-pixel font
    // that is 4 × 23 = 92 pixels more than the title's width.
    QVERIFY2(width >= QFontMetrics(titleFont).horizontalAdvance(title) + 4 * (fontHeight + 8),
             QByteArray::number(width));
}

void TestDialogs::interactionForwards()
{
    // Built without an owner, and with no handlers, it has nowhere to send status text or
    // progress.
    DialogInteraction ui;
    // Nothing set: nothing happens.
    ui.SetStatusText(QStringLiteral("ignored"));
    ui.ShowProgress(5);
    QStringList statuses;
    QList<int> progress;
    ui.SetStatusTextHandler([&](const QString &t) { statuses << t; });
    ui.SetProgressHandler([&](int p) { progress << p; });
    ui.SetStatusText(QStringLiteral("Loading a.qob ..."));
    ui.SetStatusText(QString());
    ui.ShowProgress(40);
    ui.ShowProgress(0);
    // An empty text and a progress of 0 are still forwarded, so a handler sees the status cleared
    // and the progress reset.
    QCOMPARE(statuses, (QStringList{QStringLiteral("Loading a.qob ..."), QString()}));
    QCOMPARE(progress, (QList<int>{40, 0}));
}

QTEST_MAIN(TestDialogs)
#include "tst_ui_dialogs.moc"
