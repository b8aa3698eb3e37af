// The export dialog driven as a user drives it: its controls and their
// enabling, the browse buttons, the checks before an export, the question
// before a file is replaced, the questions of dynamic pages, the settings
// stored back on every close, the page format and language (the options'
// defaults until the page has its own), and an export stopped on the way.
#include "Activation.h"
#include "FileDialogTyping.h"
#include "PageBuilder.h"
#include "TestSupport.h"
#include "WidgetTyping.h"

#include "controls/ctlButton.h"
#include "controls/ctlFlatCombo.h"
#include "generate/PageLanguage.h"
#include "generate/modExport.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "model/clsSpecPicture.h"
#include "model/clsSpecQOBFile.h"
#include "model/Surface.h"
#include "properties/frmExport.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/BalloonTip.h"
#include "services/ui/PageFormatChoice.h"
#include "services/ui/TranslateForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace qob;
using qobtest::AddObject;
using Answer = Interaction::Answer;

namespace {

// Reads the whole file at path; a file that is missing or cannot be opened gives an empty array,
// so a file that was never written compares as empty bytes instead of failing the test here.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page, the settings and an export environment around one dialog.
struct DialogFixture {
    // Each fixture gets its own temporary folder, and its settings come from DefaultSettings given
    // that folder's path. checksShowTheirMessagesTogether compares sRecentExport against a fresh
    // call of the same function, so the defaults must not depend on anything the test changes.
    DialogFixture()
    {
        settings = DefaultSettings(dir.path());
        // The share folder comes from the QOB_SHARE_DIR build macro, the same folder the language
        // test reads English.lng from under /lang.
        env.shareFolder = QStringLiteral(QOB_SHARE_DIR);
    }

    // A new dialog over the page, shown and active.
    frmExport &Open()
    {
        // The old dialog is destroyed before the new one is built. make_unique constructs the new
        // dialog before the assignment, so without this reset two dialogs would live at once, and
        // BalloonTipCount would briefly see both dialogs' tips.
        dialog.reset();
        dialog = std::make_unique<frmExport>(page, settings, env);
        dialog->show();
        // A dialog that does not become active only produces a warning, not a failure; tests that
        // depend on focus or keys then fail at their own checks.
        if (!qobtest::MakeActive(dialog.get()))
            qWarning("the export dialog did not become active");
        return *dialog;
    }

    // Joins with a plain '/' and does no normalising: Path("site/index.htm") gives
    // "<temp>/site/index.htm", and the folder need not exist yet.
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    static void Type(QLineEdit *box, const QString &text) { qobtest::TypeInto(box, text); }

    // A click on a check box's or option's box, on a button's middle.
    static void Click(QWidget *widget)
    {
        // Check boxes and options go through ClickBox; any other widget gets a left click at its
        // centre. A click on a QAbstractButton's centre could fall on its text rather than its
        // indicator.
        if (auto *box = qobject_cast<QAbstractButton *>(widget))
            qobtest::ClickBox(box);
        else
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Members are built in declaration order and destroyed in reverse. The temporary folder is
    // therefore removed last, after the dialog and the page that refer to files inside it.
    QTemporaryDir dir;
    clsPage page;
    Settings settings;
    // Records every error, question and progress value the export reports, and hands back queued
    // answers. The tests read and reset its errors, questions, progress, answers and onProgress
    // directly.
    qobtest::RecordingInteraction ui;
    // Must be declared after ui, because it is built from a reference to it; declared earlier, it
    // would bind to an object not yet constructed.
    ExportEnvironment env{ui};
    // Declared last so it is destroyed first, while the page, settings and env it was given are
    // still alive.
    std::unique_ptr<frmExport> dialog;
};

// A page with `count` rectangles, each with its own id.
void AddRects(clsPage &page, int count)
{
    // The ids run r0 to r(count-1), and the exported HTML names them lqobr0 and so on. Each
    // object's four numbers are offset by its index; for i = 2 they are 2, 2, 22, 22.
    for (int i = 0; i < count; ++i)
        AddObject(page, kTypeRect, QStringLiteral("r%1").arg(i), i, i, i + 20, i + 20);
}

} // namespace

// Each private slot is one test that QtTest runs in declaration order. A slot ending in _data
// fills the rows that its namesake reads back with QFETCH, and the test runs once per row.
class TestPropertiesExport : public QObject {
    Q_OBJECT
private slots:
    void newPageDefaults();
    void captionsAndTipsStandInTheLanguageFile();
    void optionsEnableTheirControls();
    void browseForTheMainFile_data();
    void browseForTheMainFile();
    void browseForTheIncludedFileAndTheFolder();
    void browseInTheRealFileDialog();
    void checksShowTheirMessagesTogether_data();
    void checksShowTheirMessagesTogether();
    void existingTargetAsksBeforeItIsReplaced();
    void enterExportsAndTheSettingsAreStored();
    void everyCloseStoresTheControls_data();
    void everyCloseStoresTheControls();
    void dynamicPageQuestions();
    void formatAndLanguageShown_data();
    void formatAndLanguageShown();
    void chosenFormatReachesTheFile_data();
    void chosenFormatReachesTheFile();
    void wrongLanguageIsRefused();
    void stopDuringTheExport_data();
    void stopDuringTheExport();
    void interfaceAnswersDuringTheExport();
    void lookOfTheDialog();
};

// Opens a dialog on a brand-new page, checks every control's starting state, then reopens it over
// stored settings to check that they fill the controls.
void TestPropertiesExport::newPageDefaults()
{
    DialogFixture f;
    frmExport &d = f.Open();
    QCOMPARE(d.windowTitle(), QStringLiteral("Export"));
    QVERIFY(d.optStaticPage()->isChecked());
    QVERIFY(!d.optDynamicPage()->isChecked());
    QVERIFY(!d.frmDynPage()->isEnabled());
    QVERIFY(d.optDynMainPage()->isChecked());
    QVERIFY(!d.optDynIncludedPage()->isChecked());
    QVERIFY(!d.txtIncludedFileName()->isEnabled());
    QVERIFY(!d.btnIncludedFileName()->isEnabled());
    QVERIFY(d.chkRegen()->isChecked());
    QVERIFY(d.chkCreateCss()->isChecked());
    QVERIFY(d.chkCreateJS()->isChecked());
    QVERIFY(d.chkSorting()->isChecked());
    // The page type list holds exactly the four types ExportPageTypes returns, in that order, so a
    // stored iPageType indexes it: 0 is .asp, 1 is .php, 3 is .jsp.
    QCOMPARE(d.cmbDynPageType()->Text(), QStringLiteral(".asp"));
    QCOMPARE(d.cmbDynPageType()->ListCount(), 4);
    QCOMPARE(ExportPageTypes(),
             (QStringList{QStringLiteral(".asp"), QStringLiteral(".php"), QStringLiteral(".cfm"), QStringLiteral(".jsp")}));
    QVERIFY(d.txtPathFileName()->text().isEmpty());
    QVERIFY(d.txtOtherFilesDir()->text().isEmpty());
    QCOMPARE(d.cmbPageFormat()->ListCount(), 2);
    QCOMPARE(d.cmbPageFormat()->List(0), QStringLiteral("Classic (HTML 4)"));
    QCOMPARE(d.cmbPageFormat()->List(1), QStringLiteral("Modern (HTML5)"));
    QCOMPARE(d.cmbPageFormat()->Text(), QStringLiteral("Classic (HTML 4)"));
    QVERIFY(d.txtPageLanguage()->text().isEmpty());
    QCOMPARE(d.txtPageLanguage()->placeholderText(), DefaultPageLanguage());
    // Nothing changed: closing stores the same settings, with no format.
    d.reject();
    // reject stores the controls back into the page. An untouched dialog must therefore give
    // exactly a default clsExport, whose format is still unset even though the list showed
    // classic.
    QVERIFY(*f.page.oExport == clsExport());

    // Stored settings fill the controls; an unknown page type chooses nothing.
    clsExport &e = *f.page.oExport;
    // Aggregate order of clsExport: the three paths, four flags, the page type index (1, .php),
    // two more flags, the format and the language. everyCloseStoresTheControls builds its expected
    // value in the same order.
    e = {QStringLiteral("/site/index.php"), QStringLiteral("/site/inc"), QStringLiteral("/site/inc/part.inc"), false,
         true, false, false, 1, false, false, clsExport::kFormatUnset, QString()};
    frmExport &d2 = f.Open();
    QVERIFY(d2.optDynamicPage()->isChecked());
    QVERIFY(d2.frmDynPage()->isEnabled());
    QVERIFY(d2.optDynIncludedPage()->isChecked());
    QVERIFY(d2.txtIncludedFileName()->isEnabled());
    QCOMPARE(d2.txtIncludedFileName()->text(), e.sExportedIncludeFile);
    QCOMPARE(d2.txtPathFileName()->text(), e.sExportedFile);
    QCOMPARE(d2.txtOtherFilesDir()->text(), e.sExportedOtherFilesDir);
    QCOMPARE(d2.cmbDynPageType()->Text(), QStringLiteral(".php"));
    QVERIFY(!d2.chkRegen()->isChecked() && !d2.chkCreateCss()->isChecked());
    QVERIFY(!d2.chkCreateJS()->isChecked() && !d2.chkSorting()->isChecked());
    // The page has no format: the options' default (classic) is shown.
    QVERIFY(SameStoredSettings(d2.ControlValues(), e));
    QCOMPARE(d2.ControlValues().iPageFormat, clsExport::kFormatClassic);
    d2.reject();
    // 9 lies past the four page types, indices 0 to 3, so the list selects nothing and ListIndex
    // reports -1.
    e.iPageType = 9;
    QCOMPARE(f.Open().cmbDynPageType()->ListIndex(), -1);
}

// Checks the balloon tips the dialog creates, that every caption it shows matches the English
// language file word for word, and that a loaded translation reaches the controls and the tips.
void TestPropertiesExport::captionsAndTipsStandInTheLanguageFile()
{
    DialogFixture f;
    frmExport &d = f.Open();
    // The two kinds of page explain themselves in balloon tips, which go
    // with the dialog.
    QCOMPARE(BalloonTipCount(), 2);
    QStringList tips;
    // Tips are collected as "objectName=text" and sorted, so the comparison does not depend on the
    // order findChildren returns them.
    for (BalloonTip *tip : d.findChildren<BalloonTip *>())
        tips << tip->Control()->objectName() + QLatin1Char('=') + tip->Text();
    tips.sort();
    QCOMPARE(tips, (QStringList{
                       QStringLiteral("optDynamicPage=All imported qob objects will be linked in code and loaded at "
                                      "run-time. For this you must have a server that support dynamic pages. NOTE: "
                                      "because of recursion and to avoid problems, all included pages will (and must) "
                                      "be generated in the same directory of additional files of the main page."),
                       QStringLiteral("optStaticPage=All imported qob objects will be inserted directy into this file.")}));

    // Every caption stands word for word in the English language file, and
    // a translation reaches the controls.
    LanguageDictionary english;
    qobtest::RecordingInteraction ui;
    QVERIFY(english.LoadLanguageFile(QStringLiteral(QOB_SHARE_DIR) + QStringLiteral("/lang"),
                                     QStringLiteral("English.lng"), ui));
    // The lower bound keeps the loop below from passing vacuously if CollectFormTexts found few or
    // no texts.
    const QList<FormText> texts = CollectFormTexts(&d);
    QVERIFY(texts.size() >= 20);
    for (const FormText &text : texts) {
        // Controls without a caption have no entry to compare, so they are skipped.
        if (text.text.isEmpty())
            continue;
        // Each FormText key is looked up in the frmExport section, in the "name.Property" form the
        // translation bytes below also use, such as chkSorting.Caption.
        QCOMPARE(english.LanguageValue(QStringLiteral("frmExport"), text.key, QString()), text.text);
    }
    for (const char *key : {"optStaticPage.ToolTipText", "optDynamicPage.ToolTipText"})
        QVERIFY(!english.LanguageValue(QStringLiteral("frmExport"), QLatin1String(key), QString()).isEmpty());
    // The page formats are messages, the list's texts word for word.
    for (int i = 0; i < d.cmbPageFormat()->ListCount(); ++i)
        QCOMPARE(english.TranslateMessage(QStringLiteral("031%1").arg(4 + i), QString()), d.cmbPageFormat()->List(i));
    // The built-in message for a rejected tag must quote the tag. The English file must give the
    // same text, so loading it changes nothing for English users.
    const QString builtIn = PageLanguageError(QStringLiteral("en_GB"));
    QVERIFY(builtIn.contains(QStringLiteral("'en_GB'")));
    SetActiveLanguage(&english);
    const QString fromFile = PageLanguageError(QStringLiteral("en_GB"));
    // The active language is global. Resetting it to nullptr keeps later tests on the built-in
    // texts.
    SetActiveLanguage(nullptr);
    QCOMPARE(fromFile, builtIn);

    LanguageDictionary other;
    // Only the caption, the sorting box, the static page tip and message 0315 are translated.
    // Everything else must keep its English text, as the checks on List(0) show.
    other.LoadFromBytes("[GLOBAL]\n0315=Moderna (HTML5)\n"
                        "[frmExport]\nfrmExport.Caption=Esporta\nchkSorting.Caption=Ordina\n"
                        "optStaticPage.ToolTipText=Statica\n");
    // The language must be active while the dialog is constructed, since that is when the captions
    // are applied. It is cleared right after Open, and the texts already set remain.
    SetActiveLanguage(&other);
    d.reject();
    f.dialog.reset();
    frmExport &translated = f.Open();
    SetActiveLanguage(nullptr);
    QCOMPARE(translated.windowTitle(), QStringLiteral("Esporta"));
    QCOMPARE(translated.chkSorting()->text(), QStringLiteral("Ordina"));
    QCOMPARE(translated.cmbPageFormat()->List(0), QStringLiteral("Classic (HTML 4)"));
    QCOMPARE(translated.cmbPageFormat()->List(1), QStringLiteral("Moderna (HTML5)"));
    QStringList translatedTips;
    for (BalloonTip *tip : translated.findChildren<BalloonTip *>())
        translatedTips << tip->Text();
    QVERIFY(translatedTips.contains(QStringLiteral("Statica")));
    // The translated dialog still has two tips. Once it is destroyed the count drops to 0, so the
    // tips live and die with their dialog.
    QCOMPARE(BalloonTipCount(), 2);
    f.dialog.reset();
    QCOMPARE(BalloonTipCount(), 0);
}

// Clicks the page options the way a user would and checks which group, box and button each choice
// enables.
void TestPropertiesExport::optionsEnableTheirControls()
{
    DialogFixture f;
    frmExport &d = f.Open();
    DialogFixture::Click(d.optDynamicPage());
    QVERIFY(d.optDynamicPage()->isChecked());
    QVERIFY(d.frmDynPage()->isEnabled());
    QVERIFY(d.chkRegen()->isEnabled());
    // The included file box stays closed after choosing a dynamic page, because the main-page
    // option remains selected until the included one is picked.
    QVERIFY(!d.txtIncludedFileName()->isEnabled());
    DialogFixture::Click(d.optDynIncludedPage());
    QVERIFY(d.txtIncludedFileName()->isEnabled());
    QVERIFY(d.btnIncludedFileName()->isEnabled());
    DialogFixture::Click(d.optDynMainPage());
    QVERIFY(!d.txtIncludedFileName()->isEnabled());
    QVERIFY(!d.btnIncludedFileName()->isEnabled());
    DialogFixture::Click(d.optDynIncludedPage());
    // Going back to a static page disables the included file box as well, even though the included
    // option is still the one selected inside the disabled group.
    DialogFixture::Click(d.optStaticPage());
    QVERIFY(!d.frmDynPage()->isEnabled());
    QVERIFY(!d.txtIncludedFileName()->isEnabled());
    // The page type list answers its keys.
    DialogFixture::Click(d.optDynamicPage());
    // The list needs focus to receive keys. As the tests expect it, the first Down does not move
    // the choice and each later Down moves it one place. Here one move goes from .asp (0) to .php
    // (1), and Return confirms it.
    d.cmbDynPageType()->hWnd()->setFocus();
    QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Down);
    QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Down);
    QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Return);
    QCOMPARE(d.cmbDynPageType()->Text(), QStringLiteral(".php"));
    QCOMPARE(d.ControlValues().iPageType, 1);
}

void TestPropertiesExport::browseForTheMainFile_data()
{
    QTest::addColumn<QString>("typed");        // in the box before browsing
    QTest::addColumn<QString>("otherDir");     // in the other files box
    QTest::addColumn<int>("initialFilter");    // the filter the dialog starts with
    QTest::addColumn<QString>("chosen");       // "" = cancelled
    QTest::addColumn<int>("chosenFilter");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QString>("expectedDir");

    QTest::newRow("html filter adds .htm, files folder beside it")
        << QString() << QString() << 0 << "/site/index" << 1 << "/site/index.htm" << "/site/files";
    QTest::newRow("typed .php chooses the PHP filter; its extension in capitals is kept")
        << "/old/a.php" << QString() << 4 << "/site/page.PHP" << 4 << "/site/page.PHP" << "/site/files";
    QTest::newRow("include filter") << "/old/a.inc" << QString() << 7 << "/site/part" << 7 << "/site/part.inc"
                                    << "/site/files";
    QTest::newRow("XML filter after another extension")
        << "/old/x.xml" << QString() << 2 << "/site/data.htm" << 2 << "/site/data.htm.xml" << "/site/files";
    QTest::newRow("all files adds nothing") << "/old/a.txt" << QString() << 0 << "/site/data" << 8 << "/site/data"
                                            << "/site/files";
    // A typed name with no extension ("ab") starts the picker on filter 0, and an already filled
    // files folder is left as it was.
    QTest::newRow("files folder already set stays") << "ab" << "/keep" << 0 << "/site/index.htm" << 1
                                                    << "/site/index.htm" << "/keep";
    // An empty answer stands for Cancel: both boxes keep what was typed, and an empty files folder
    // stays empty.
    QTest::newRow("cancelled changes nothing") << "/old/a.jsp" << QString() << 6 << QString() << 0 << "/old/a.jsp"
                                               << QString();
}

void TestPropertiesExport::browseForTheMainFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, otherDir);
    QFETCH(int, initialFilter);
    QFETCH(QString, chosen);
    QFETCH(int, chosenFilter);
    QFETCH(QString, expectedFile);
    QFETCH(QString, expectedDir);

    DialogFixture f;
    f.page.oExport->sExportedFile = QStringLiteral("/saved/before.htm");
    f.settings.sRecentExport = QStringLiteral("/recent/folder");
    frmExport &d = f.Open();
    DialogFixture::Type(d.txtPathFileName(), typed);
    DialogFixture::Type(d.txtOtherFilesDir(), otherDir);
    QStringList calls;
    d.SetPickFile([&](QWidget *owner, const QString &title, const QString &folder, const QString &name, int &filter) {
        calls << QStringLiteral("%1|%2|%3|%4|%5").arg(owner == &d).arg(title, folder, name).arg(filter);
        filter = chosenFilter;
        return chosen;
    });
    DialogFixture::Click(d.btnSfogliaFileName());
    // The picker opens in the remembered export folder rather than the typed path's folder. It
    // proposes the saved file's name, before.htm, whatever was typed, and only the starting filter
    // follows the typed extension: "/old/a.php" starts on 4.
    QCOMPARE(calls, QStringList{QStringLiteral("1|Export To File...|/recent/folder|before.htm|%1").arg(initialFilter)});
    QCOMPARE(d.txtPathFileName()->text(), expectedFile);
    QCOMPARE(d.txtOtherFilesDir()->text(), expectedDir);
    // Browsing remembers no folder; the export does.
    QCOMPARE(f.settings.sRecentExport, QStringLiteral("/recent/folder"));
}

void TestPropertiesExport::browseForTheIncludedFileAndTheFolder()
{
    DialogFixture f;
    f.page.oExport->sExportedIncludeFile = QStringLiteral("/saved/part.inc");
    f.page.oExport->bDyn = true;
    f.page.oExport->bDynMainPage = false;
    frmExport &d = f.Open();
    QStringList names;
    d.SetPickFile([&](QWidget *, const QString &, const QString &, const QString &name, int &filter) {
        names << name + QLatin1Char('|') + QString::number(filter);
        // Filter 7 with the answer "/site/inc/header" makes the box hold "/site/inc/header.inc".
        filter = 7;
        return QStringLiteral("/site/inc/header");
    });
    DialogFixture::Type(d.txtIncludedFileName(), QStringLiteral("x.inc"));
    DialogFixture::Click(d.btnIncludedFileName());
    // The picker is offered the saved include file's name, part.inc, not the "x.inc" typed just
    // before.
    QCOMPARE(names, QStringList{QStringLiteral("part.inc|7")});
    QCOMPARE(d.txtIncludedFileName()->text(), QStringLiteral("/site/inc/header.inc"));
    // The included file leaves the other files folder alone.
    QVERIFY(d.txtOtherFilesDir()->text().isEmpty());

    // The folder browser's choice replaces the field, a cancel empties it.
    QString answer = QStringLiteral("/site/assets");
    // The lambda captures answer by reference, so clearing it below changes what the second browse
    // returns without installing a new picker.
    d.SetPickFolder([&answer](QWidget *) { return answer; });
    DialogFixture::Click(d.btnFilesDir());
    QCOMPARE(d.txtOtherFilesDir()->text(), QStringLiteral("/site/assets"));
    answer.clear();
    DialogFixture::Click(d.btnFilesDir());
    QCOMPARE(d.txtOtherFilesDir()->text(), QString());
}

void TestPropertiesExport::browseInTheRealFileDialog()
{
    // The save dialog itself: it opens in the remembered folder and a name
    // typed without extension gets the chosen filter's.
    DialogFixture f;
    f.settings.sRecentExport = f.dir.path();
    frmExport &d = f.Open();
    QString title;
    bool typed = false;
    // Clicking Browse blocks inside the modal file dialog. A zero-delay timer runs once that
    // dialog's event loop starts, and reaches the dialog through activeModalWidget. A QVERIFY
    // failure here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // Paths are compared in canonical form, so links in the temporary folder's path do not
        // make the same folder look different.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(f.dir.path()).canonicalPath());
        typed = qobtest::TypeFileName(*dialog, QStringLiteral("index"));
    });
    DialogFixture::Click(d.btnSfogliaFileName());
    QVERIFY(typed);
    QCOMPARE(title, QStringLiteral("Export To File..."));
    const QString folder = QDir(f.dir.path()).canonicalPath();
    QCOMPARE(QDir(QFileInfo(d.txtPathFileName()->text()).path()).canonicalPath(), folder);
    QCOMPARE(QFileInfo(d.txtPathFileName()->text()).fileName(), QStringLiteral("index.htm"));
    QCOMPARE(d.txtOtherFilesDir()->text(), QFileInfo(d.txtPathFileName()->text()).path() + QStringLiteral("/files"));
}

// Each row gives a main path, whether an included page is chosen with its name, and every message
// expected in the single error shown.
void TestPropertiesExport::checksShowTheirMessagesTogether_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("included");
    QTest::addColumn<QString>("includedName");
    QTest::addColumn<QStringList>("messages");

    // m309, m310 and m311 are only labels for the three check messages. When several apply, they
    // appear in this order.
    const QString m309 = QStringLiteral("You must enter the Main File path name.");
    const QString m310 = QStringLiteral("You must enter an export name for this include file.");
    const QString m311 = QStringLiteral("You must enter a valid path name.");
    QTest::newRow("empty") << QString() << false << QString() << QStringList{m309, m311};
    // "@" stands for the test's folder: an export the checks let through
    // stays inside it.
    QTest::newRow("folder only") << "@/site/" << false << QString() << QStringList{m309};
    // A name of blank spaces after the folder counts as no name, just like "@/site/".
    QTest::newRow("blank name") << "@/site/   " << false << QString() << QStringList{m309};
    QTest::newRow("no folder") << "index.htm" << false << QString() << QStringList{m311};
    QTest::newRow("one-letter folder") << "a/index.htm" << false << QString() << QStringList{m311};
    // Two backslashes alone do not make a folder, so only the path message is shown.
    QTest::newRow("network prefix only") << "\\\\index.htm" << false << QString() << QStringList{m311};
    // A blank main path fails both main checks, and an included name that is only a folder adds
    // the include message, giving all three.
    QTest::newRow("all three") << "  " << true << "@/site/inc/" << QStringList{m309, m310, m311};
    QTest::newRow("included name missing") << "@/site/index.asp" << true << "  " << QStringList{m310};
}

// Fills the boxes as each row says, presses Export, and expects one error call holding every
// failed check, with nothing asked, nothing exported and nothing remembered.
void TestPropertiesExport::checksShowTheirMessagesTogether()
{
    QFETCH(QString, path);
    QFETCH(bool, included);
    QFETCH(QString, includedName);
    QFETCH(QStringList, messages);

    DialogFixture f;
    AddRects(f.page, 1);
    frmExport &d = f.Open();
    // '@' becomes the fixture's temporary folder. An export that slipped past the checks would
    // then write inside it, and the empty-folder check at the end would catch it.
    path.replace(QLatin1Char('@'), f.dir.path());
    includedName.replace(QLatin1Char('@'), f.dir.path());
    DialogFixture::Type(d.txtPathFileName(), path);
    if (included) {
        DialogFixture::Click(d.optDynamicPage());
        DialogFixture::Click(d.optDynIncludedPage());
        DialogFixture::Type(d.txtIncludedFileName(), includedName);
    }
    DialogFixture::Click(d.btnExport());
    // All messages arrive in one error: each is followed by "\r\n", including the last. {m309,
    // m311} becomes "m309\r\nm311\r\n".
    QCOMPARE(f.ui.errors, QStringList{messages.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
    QVERIFY(f.ui.questions.isEmpty());
    QVERIFY(f.ui.progress.isEmpty());
    QVERIFY(d.isVisible());
    QVERIFY(!d.Exported());
    // Nothing remembered, nothing written.
    QCOMPARE(f.settings.sRecentExport, DefaultSettings(f.dir.path()).sRecentExport);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Puts an old page at the target and checks the question asked before it is replaced: No leaves it
// untouched, Yes exports over it.
void TestPropertiesExport::existingTargetAsksBeforeItIsReplaced()
{
    DialogFixture f;
    AddRects(f.page, 2);
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    QVERIFY(QDir().mkpath(f.Path(QStringLiteral("site"))));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the old page");
    }
    // A fixed modification time is set so the check after No also proves the file was not reopened
    // for writing, not only that its bytes are unchanged.
    const QDateTime stamp = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    frmExport &d = f.Open();
    DialogFixture::Type(d.txtPathFileName(), target);

    // No: nothing is written, the dialog stays.
    f.ui.answers = {Answer::No};
    DialogFixture::Click(d.btnExport());
    QCOMPARE(f.ui.questions, QStringList{QStringLiteral("The file '%1' already exist.\r\nContinue?").arg(target)});
    QCOMPARE(Bytes(target), QByteArray("the old page"));
    QCOMPARE(QFileInfo(target).lastModified(), stamp);
    QCOMPARE(QDir(f.Path(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("index.htm")});
    QVERIFY(d.isVisible());
    QVERIFY(f.ui.errors.isEmpty());
    // The folder is remembered all the same.
    QCOMPARE(f.settings.sRecentExport, f.Path(QStringLiteral("site")));

    // Yes: the page is exported and the dialog closes.
    f.ui.answers = {Answer::Yes};
    DialogFixture::Click(d.btnExport());
    QVERIFY(f.ui.errors.isEmpty());
    QVERIFY(d.Exported());
    QVERIFY(!d.isVisible());
    // A classic page starts with "\r\n<html>\r\n". With the style sheet and script options on by
    // default, index.css and qob.js are written beside it.
    QVERIFY(Bytes(target).startsWith("\r\n<html>\r\n"));
    QVERIFY(QFile::exists(f.Path(QStringLiteral("site/index.css"))));
    QVERIFY(QFile::exists(f.Path(QStringLiteral("site/qob.js"))));
}

// Turns three default options off, names the files, and exports by pressing Return in the name
// box; then checks the page written, the progress reports and the settings stored on the page.
void TestPropertiesExport::enterExportsAndTheSettingsAreStored()
{
    // Typing the name and pressing Enter in the name box exports with every
    // option as the controls show it.
    DialogFixture f;
    AddRects(f.page, 3);
    // r0 is moved far below the others, so a sorted export would put it last. Its staying first
    // proves sorting was off.
    f.page.CollObjects[0]->lTop = 200;  // sorting moves it last
    frmExport &d = f.Open();
    // The three boxes start checked, so each click unchecks one: no style sheet file, no script
    // file, no sorting.
    DialogFixture::Click(d.chkCreateCss());
    DialogFixture::Click(d.chkCreateJS());
    DialogFixture::Click(d.chkSorting());
    DialogFixture::Type(d.txtOtherFilesDir(), f.Path(QStringLiteral("out/files")));
    DialogFixture::Type(d.txtPathFileName(), f.Path(QStringLiteral("out/page.htm")));
    QTest::keyClick(d.txtPathFileName(), Qt::Key_Return);
    QVERIFY2(f.ui.errors.isEmpty(), qPrintable(f.ui.errors.join(QLatin1Char('\n'))));
    QVERIFY(f.ui.questions.isEmpty());
    QVERIFY(d.Exported());
    QVERIFY(!d.isVisible());
    const QString html = QString::fromLatin1(Bytes(f.Path(QStringLiteral("out/page.htm"))));
    // Without a style sheet file the styles are written into the page itself, and with the script
    // option off the page does not name qob.js.
    QVERIFY(html.contains(QStringLiteral("<style type='text/css'>")));
    QVERIFY(!html.contains(QStringLiteral("qob.js")));
    // Unsorted: r0 stays first.
    QVERIFY(html.indexOf(QStringLiteral("id='lqobr0'")) < html.indexOf(QStringLiteral("id='lqobr1'")));
    QVERIFY(QFile::exists(f.Path(QStringLiteral("out/files/blank.gif"))));
    // The progress went from 1 to 100 and was hidden at the end.
    QCOMPARE(f.ui.progress, (QList<int>{33, 67, 100, 0}));

    clsExport expected;
    expected.sExportedFile = f.Path(QStringLiteral("out/page.htm"));
    expected.sExportedOtherFilesDir = f.Path(QStringLiteral("out/files"));
    expected.bCSSFile = false;
    expected.bJSFile = false;
    expected.bSorting = false;
    // Exported: the format it was written in is the page's own now.
    expected.iPageFormat = clsExport::kFormatClassic;
    QVERIFY(*f.page.oExport == expected);
    // The remembered folder is the main file's folder, "out", not the files folder "out/files".
    QCOMPARE(f.settings.sRecentExport, f.Path(QStringLiteral("out")));
}

// Each row names one way to close the dialog without exporting.
void TestPropertiesExport::everyCloseStoresTheControls_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
    QTest::newRow("failed export, then Cancel") << "failed";
}

// Changes every control, closes the dialog the row's way, and checks that the page stores exactly
// what the controls showed.
void TestPropertiesExport::everyCloseStoresTheControls()
{
    QFETCH(QString, how);
    DialogFixture f;
    AddRects(f.page, 1);
    const QString mainFile = f.Path(QStringLiteral("site/index.jsp"));
    const QString filesDir = f.Path(QStringLiteral("site/inc"));
    const QString includedFile = f.Path(QStringLiteral("site/inc/part.inc"));
    frmExport &d = f.Open();
    DialogFixture::Click(d.optDynamicPage());
    DialogFixture::Click(d.optDynIncludedPage());
    DialogFixture::Type(d.txtIncludedFileName(), includedFile);
    DialogFixture::Click(d.chkRegen());
    DialogFixture::Click(d.chkSorting());
    d.cmbDynPageType()->hWnd()->setFocus();
    QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Down);
    // The first Down does not move the choice; the three after it move from .asp (0) to .jsp (3),
    // which is the 3 in the expected settings.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Down);
    QTest::keyClick(d.cmbDynPageType()->hWnd(), Qt::Key_Return);
    QCOMPARE(d.cmbDynPageType()->Text(), QStringLiteral(".jsp"));
    DialogFixture::Type(d.txtPathFileName(), mainFile);
    DialogFixture::Type(d.txtOtherFilesDir(), filesDir);

    if (how == QLatin1String("cancel")) {
        DialogFixture::Click(d.btnCancel());
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(d.txtOtherFilesDir(), Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        QVERIFY(d.close());
    } else {
        // A folder that cannot be made: the export fails, the dialog stays.
        QFile blocker(f.Path(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        DialogFixture::Type(d.txtPathFileName(), f.Path(QStringLiteral("file/index.jsp")));
        DialogFixture::Click(d.btnExport());
        QCOMPARE(f.ui.errors, QStringList{QStringLiteral("(80040064) Cannot Create Destination Directory.")});
        QVERIFY(d.isVisible());
        // The good path is typed again before Cancel, so the stored value shows that closing keeps
        // the box's text at the moment of closing, not the text of the failed export.
        DialogFixture::Type(d.txtPathFileName(), mainFile);
        DialogFixture::Click(d.btnCancel());
    }
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    const clsExport expected{mainFile, filesDir, includedFile, true, true, false, false, 3, false, true,
                             clsExport::kFormatUnset, QString()};
    const clsExport &stored = *f.page.oExport;
    // The three paths are compared one by one first, so a failure names the path that differs
    // before the whole value is compared.
    QCOMPARE(stored.sExportedFile, expected.sExportedFile);
    QCOMPARE(stored.sExportedOtherFilesDir, expected.sExportedOtherFilesDir);
    QCOMPARE(stored.sExportedIncludeFile, expected.sExportedIncludeFile);
    QVERIFY(stored == expected);
}

// Exports a dynamic page that imports another page which has never been exported, answering the
// question about it with No and then with Yes.
void TestPropertiesExport::dynamicPageQuestions()
{
    // An imported page never exported as an included page: question 0300
    // with the proposed name; No stops, Yes exports.
    DialogFixture f;
    auto inner = std::make_shared<clsPage>();
    AddRects(*inner, 1);
    auto &object = AddObject(f.page, kTypeQOBFile, QStringLiteral("part1"), 0, 0, 10, 10);
    // The imported object holds its own page and a path. Its base name, part, with ".inc" in the
    // files folder, gives the name the question proposes.
    object.QOBFile()->oPage = inner;
    object.QOBFile()->sAbsolutePath = QStringLiteral("/projects/part.qob");
    frmExport &d = f.Open();
    DialogFixture::Click(d.optDynamicPage());
    DialogFixture::Type(d.txtPathFileName(), f.Path(QStringLiteral("index.asp")));
    DialogFixture::Type(d.txtOtherFilesDir(), f.Path(QStringLiteral("files")));
    const QString question = QStringLiteral("The object 'part1' has never been generated before.\r\nWould you like to "
                                            "generate it with this name?\r\n%1.")
                                 .arg(f.Path(QStringLiteral("files/part.inc")));
    f.ui.answers = {Answer::No};
    DialogFixture::Click(d.btnExport());
    QCOMPARE(f.ui.questions, QStringList{question});
    // After No the export stops with an error, the dialog stays open, and no main page is written.
    QCOMPARE(f.ui.errors, QStringList{QStringLiteral("(80040001) Generation will now stop.")});
    QVERIFY(d.isVisible());
    QVERIFY(!QFile::exists(f.Path(QStringLiteral("index.asp"))));

    f.ui.questions.clear();
    f.ui.errors.clear();
    f.ui.answers = {Answer::Yes};
    DialogFixture::Click(d.btnExport());
    QCOMPARE(f.ui.questions, QStringList{question});
    QVERIFY(f.ui.errors.isEmpty());
    QVERIFY(!d.isVisible());
    const QString page = QString::fromLatin1(Bytes(f.Path(QStringLiteral("index.asp"))));
    // The dynamic .asp page begins with a VBScript header and includes its dependency file and the
    // imported page through paths relative to the page.
    QVERIFY(page.startsWith(QStringLiteral("<%@ Language=VBScript CodePage=1252 %>\r\n")));
    QVERIFY(page.contains(QStringLiteral("<!-- #INCLUDE FILE=\"files/index.dep\" -->\r\n")));
    QVERIFY(page.contains(QStringLiteral("<!-- #INCLUDE FILE=\"files/part.inc\" -->\r\n")));
    QVERIFY(QFile::exists(f.Path(QStringLiteral("files/part.inc"))));
    // The imported page took the name; the page's own settings are the dialog's.
    QCOMPARE(inner->oExport->sExportedFile, f.Path(QStringLiteral("files/part.inc")));
    QVERIFY(f.page.oExport->bDyn);
}

// The format and language a page shows: its own once it has a format,
// else the options' defaults; the language box is open for the modern
// format only. Closed without a change, the page keeps what it had;
// a format picked and cancelled is kept as the page's own.
void TestPropertiesExport::formatAndLanguageShown_data()
{
    // Columns: the options' format and language, the page's own format and language, and the
    // format and language the dialog is expected to show.
    QTest::addColumn<int>("optionFormat");
    QTest::addColumn<QString>("optionLanguage");
    QTest::addColumn<int>("pageFormat");
    QTest::addColumn<QString>("pageLanguage");
    QTest::addColumn<int>("shownFormat");
    QTest::addColumn<QString>("shownLanguage");
    // The unset value marks a page that has no format of its own yet, so the options' defaults are
    // shown.
    const int unset = clsExport::kFormatUnset;
    QTest::newRow("new page, options classic") << 0 << "" << unset << "" << 0 << "";
    QTest::newRow("new page, options modern in French") << 1 << "fr" << unset << "" << 1 << "fr";
    QTest::newRow("page's classic over options' modern") << 1 << "fr" << 0 << "" << 0 << "";
    QTest::newRow("page's modern over options' classic") << 0 << "it" << 1 << "pt-BR" << 1 << "pt-BR";
    // A modern page with an empty language shows the empty language, not the options' "fr": the
    // page's settings win once its format is set.
    QTest::newRow("page's modern in the locale's language") << 1 << "fr" << 1 << "" << 1 << "";
}

// Opens the dialog over the row's options and page, checks what it shows, then picks the other
// format and cancels.
void TestPropertiesExport::formatAndLanguageShown()
{
    QFETCH(int, optionFormat);
    QFETCH(QString, optionLanguage);
    QFETCH(int, pageFormat);
    QFETCH(QString, pageLanguage);
    QFETCH(int, shownFormat);
    QFETCH(QString, shownLanguage);
    DialogFixture f;
    f.settings.iPageFormat = optionFormat;
    f.settings.sPageLanguage = optionLanguage;
    clsExport &e = *f.page.oExport;
    e.iPageFormat = pageFormat;
    e.sLanguage = pageLanguage;
    const clsExport before = e;

    frmExport &d = f.Open();
    QCOMPARE(d.cmbPageFormat()->ListIndex(), shownFormat);
    QCOMPARE(d.txtPageLanguage()->text(), shownLanguage);
    // The language box is open only when the shown format is modern.
    QCOMPARE(d.txtPageLanguage()->isEnabled(), shownFormat == clsExport::kFormatModern);
    QCOMPARE(d.ControlValues().iPageFormat, shownFormat);
    QTest::keyClick(d.txtPathFileName(), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    // Escape with no change leaves the page exactly as before, even when the dialog showed the
    // options' values for an unset page.
    QVERIFY(e == before);

    // The other format, picked from the list, opens or closes the language
    // box; cancelled, it stays the page's own, with the language shown.
    frmExport &again = f.Open();
    again.cmbPageFormat()->hWnd()->setFocus();
    QTest::keyClick(again.cmbPageFormat()->hWnd(), Qt::Key_Down);
    // After the opening Down, Down moves from classic (0) to modern (1) and Up moves from modern
    // back to classic.
    QTest::keyClick(again.cmbPageFormat()->hWnd(), shownFormat == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(again.cmbPageFormat()->hWnd(), Qt::Key_Return);
    const int other = 1 - shownFormat;
    QCOMPARE(again.cmbPageFormat()->ListIndex(), other);
    QCOMPARE(again.txtPageLanguage()->isEnabled(), other == clsExport::kFormatModern);
    DialogFixture::Click(again.btnCancel());
    // The cancelled pick becomes the page's format. The language stored is the one shown: for "new
    // page, options modern in French" the page keeps classic with "fr".
    QCOMPARE(e.iPageFormat, other);
    QCOMPARE(e.sLanguage, shownLanguage);
    // Nothing else changed.
    QVERIFY(SameStoredSettings(e, before));
}

// The format shown when "Export" is pressed is the one written, and it
// becomes the page's own with the language: a modern page begins with its
// doctype and names its language, a classic one is written as always.
void TestPropertiesExport::chosenFormatReachesTheFile_data()
{
    QTest::addColumn<int>("optionFormat");
    QTest::addColumn<QString>("optionLanguage");
    // The picked column uses -1 as a sentinel. For typed, a null QString leaves the box alone,
    // while "" types nothing over its text and so empties it.
    QTest::addColumn<int>("picked");    // -1: the list is left as shown
    QTest::addColumn<QString>("typed"); // null: the language box is left as shown
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("language");
    QTest::newRow("modern picked, language typed") << 0 << "" << 1 << "fr" << 1 << "fr";
    QTest::newRow("modern picked, the locale's language") << 0 << "" << 1 << QString() << 1 << "";
    QTest::newRow("options' modern, as shown") << 1 << "de-AT" << -1 << QString() << 1 << "de-AT";
    QTest::newRow("options' modern, language emptied") << 1 << "de-AT" << -1 << "" << 1 << "";
    QTest::newRow("classic picked over options' modern") << 1 << "de-AT" << 0 << QString() << 0 << "de-AT";
    QTest::newRow("options' classic, as shown") << 0 << "" << -1 << QString() << 0 << "";
}

// Optionally picks a format and types a language, exports, and checks the written page, the
// settings stored on the page, and what a later dialog shows.
void TestPropertiesExport::chosenFormatReachesTheFile()
{
    QFETCH(int, optionFormat);
    QFETCH(QString, optionLanguage);
    QFETCH(int, picked);
    QFETCH(QString, typed);
    QFETCH(int, written);
    QFETCH(QString, language);
    DialogFixture f;
    f.settings.iPageFormat = optionFormat;
    f.settings.sPageLanguage = optionLanguage;
    AddRects(f.page, 2);
    frmExport &d = f.Open();
    if (picked >= 0) {
        d.cmbPageFormat()->hWnd()->setFocus();
        QTest::keyClick(d.cmbPageFormat()->hWnd(), Qt::Key_Down);
        QTest::keyClick(d.cmbPageFormat()->hWnd(), picked == 1 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(d.cmbPageFormat()->hWnd(), Qt::Key_Return);
        QCOMPARE(d.cmbPageFormat()->ListIndex(), picked);
    }
    // isNull rather than isEmpty keeps the two cases apart: QString() skips typing, "" clears the
    // box.
    if (!typed.isNull())
        DialogFixture::Type(d.txtPageLanguage(), typed);
    const QString target = f.Path(QStringLiteral("site/index.htm"));
    DialogFixture::Type(d.txtPathFileName(), target);
    DialogFixture::Click(d.btnExport());
    QVERIFY2(f.ui.errors.isEmpty(), qPrintable(f.ui.errors.join(QLatin1Char('\n'))));
    QVERIFY(d.Exported());

    const QByteArray page = Bytes(target);
    if (written == clsExport::kFormatModern) {
        // An empty language writes the system's default tag into the lang attribute, while the
        // page's stored language stays empty.
        const QString lang = language.isEmpty() ? DefaultPageLanguage() : language;
        QVERIFY2(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"" + lang.toUtf8() + "\">"), page.left(80).constData());
        // A modern page is written without the spacer image; a classic page has blank.gif written
        // beside it.
        QVERIFY(!QFile::exists(f.Path(QStringLiteral("site/blank.gif"))));
    } else {
        QVERIFY2(page.startsWith("\r\n<html>\r\n"), page.left(80).constData());
        QVERIFY(!page.contains("<!DOCTYPE"));
        QVERIFY(QFile::exists(f.Path(QStringLiteral("site/blank.gif"))));
    }
    QVERIFY(page.contains("lqobr1"));
    QCOMPARE(f.page.oExport->iPageFormat, written);
    QCOMPARE(f.page.oExport->sLanguage, language);

    // The options change afterwards: the page shows, and writes, its own.
    f.settings.iPageFormat = 1 - written;
    f.settings.sPageLanguage = QStringLiteral("ja");
    frmExport &again = f.Open();
    QCOMPARE(again.cmbPageFormat()->ListIndex(), written);
    QCOMPARE(again.txtPageLanguage()->text(), language);
}

// Types a language that is not a tag into a modern page, checks the refusal with and without a
// main path, then corrects the tag and exports.
void TestPropertiesExport::wrongLanguageIsRefused()
{
    // A modern page's language must be a tag: "Export" shows why not, with
    // the other checks, and writes nothing.
    DialogFixture f;
    f.settings.iPageFormat = clsExport::kFormatModern;
    AddRects(f.page, 1);
    frmExport &d = f.Open();
    DialogFixture::Type(d.txtPageLanguage(), QStringLiteral("en_GB"));
    DialogFixture::Click(d.btnExport());
    const QString refused = QStringLiteral("'en_GB' is not a language tag.\r\nType a tag such as en, fr or pt-BR, or "
                                           "leave the page language empty for the language of your system (%1).")
                                .arg(DefaultPageLanguage());
    // The refusal comes after the two path messages, in the same single error, each part ending in
    // "\r\n".
    QCOMPARE(f.ui.errors, QStringList{QStringLiteral("You must enter the Main File path name.\r\n"
                                                     "You must enter a valid path name.\r\n") +
                                      refused + QStringLiteral("\r\n")});
    const QString target = f.Path(QStringLiteral("index.htm"));
    DialogFixture::Type(d.txtPathFileName(), target);
    f.ui.errors.clear();
    DialogFixture::Click(d.btnExport());
    QCOMPARE(f.ui.errors, QStringList{refused + QStringLiteral("\r\n")});
    QVERIFY(d.isVisible());
    QVERIFY(!d.Exported());
    // Nothing is written while the language is refused; the temporary folder stays empty.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // Mended, the export goes through.
    f.ui.errors.clear();
    // "en-GB" with a hyphen is accepted where "en_GB" with an underscore was not, and it appears
    // as the page's lang attribute.
    DialogFixture::Type(d.txtPageLanguage(), QStringLiteral("en-GB"));
    DialogFixture::Click(d.btnExport());
    QVERIFY2(f.ui.errors.isEmpty(), qPrintable(f.ui.errors.join(QLatin1Char('\n'))));
    QVERIFY(Bytes(target).startsWith("<!DOCTYPE html>\r\n<html lang=\"en-GB\">"));
}

// Each row stops the export in one of two ways: Escape, or the Cancel button.
void TestPropertiesExport::stopDuringTheExport_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel button") << false;
}

void TestPropertiesExport::stopDuringTheExport()
{
    // Halfway through, the user types into the name box, presses Export
    // again, and then stops: the dialog stays open with its text, the page
    // file of the earlier export is untouched, and the export is not run
    // twice.
    QFETCH(bool, escape);
    // Ten objects give progress in steps of 10, so the stop at 50 comes halfway, after the fifth.
    DialogFixture f;
    AddRects(f.page, 10);
    const QString target = f.Path(QStringLiteral("index.htm"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier export");
    }
    frmExport &d = f.Open();
    DialogFixture::Type(d.txtPathFileName(), target);
    bool exportingSeen = false;
    int exportClicksRun = 0;
    // Counts Click signals from the Export button. Expecting 1 means the click made during the
    // export did not emit a second Click.
    connect(d.btnExport(), &ctlButton::Click, [&exportClicksRun] { ++exportClicksRun; });
    // Runs only at the 50% report, inside the export. It records Exporting(), types "xyz", clicks
    // Export again, and then stops the export the row's way.
    f.ui.onProgress = [&](int percent) {
        if (percent != 50)
            return;
        exportingSeen = d.Exporting();
        QTest::keyClicks(d.txtPathFileName(), QStringLiteral("xyz"));
        DialogFixture::Click(d.btnExport());
        if (escape)
            QTest::keyClick(d.txtPathFileName(), Qt::Key_Escape);
        else
            DialogFixture::Click(d.btnCancel());
    };
    // Lists every file, hidden ones included, under the temporary folder and its subfolders, so
    // files written before the stop can be counted against the earlier list.
    auto files = [&f] {
        QStringList names;
        QDirIterator it(f.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        return names;
    };
    const QStringList before = files();
    // The target already exists, so the replace question comes first and is answered Yes.
    f.ui.answers = {Answer::Yes};
    DialogFixture::Click(d.btnExport());
    QVERIFY(exportingSeen);
    QCOMPARE(exportClicksRun, 1);
    // The message says that the user stopped the export, and how many files
    // it wrote: those that are new in the folder (spacer image, style sheet
    // and script).
    qsizetype added = 0;
    for (const QString &name : files())
        added += before.contains(name) ? 0 : 1;
    QVERIFY(added > 0);
    QCOMPARE(f.ui.errors, QStringList{QStringLiteral("The export was stopped by the user.\r\nFiles written before the "
                                                     "stop: %1.")
                                          .arg(added)});
    // Stopped after the fifth of ten objects.
    QCOMPARE(f.ui.progress, (QList<int>{10, 20, 30, 40, 50, 0}));
    // The page file is still the earlier export's bytes, so stopping before the end leaves it
    // untouched.
    QCOMPARE(Bytes(target), QByteArray("earlier export"));
    QVERIFY(d.isVisible());
    QVERIFY(!d.Exporting());
    // The name box still holds the target, without the "xyz" typed during the export.
    QCOMPARE(d.txtPathFileName()->text(), target);
    // The dialog works as before.
    f.ui.onProgress = nullptr;
    f.ui.errors.clear();
    f.ui.answers = {Answer::Yes};
    DialogFixture::Click(d.btnExport());
    QVERIFY(f.ui.errors.isEmpty());
    QVERIFY(d.Exported());
    // The next export runs to the end: the last of the ten objects, r9, is in the page.
    QVERIFY(Bytes(target).contains("id='lqobr9'"));
}

// Checks that queued events are delivered while a long export runs.
void TestPropertiesExport::interfaceAnswersDuringTheExport()
{
    // A timer started before a long export runs while it is on the way.
    DialogFixture f;
    // 200 objects at 2 ms of sleep each keep the export running for at least 400 ms.
    AddRects(f.page, 200);
    frmExport &d = f.Open();
    DialogFixture::Type(d.txtPathFileName(), f.Path(QStringLiteral("index.htm")));
    qsizetype firedAt = -1;
    f.ui.onProgress = [&](int) {
        if (f.ui.progress.size() == 1)
            QTimer::singleShot(0, [&] { firedAt = f.ui.progress.size(); });
        QThread::msleep(2);
    };
    DialogFixture::Click(d.btnExport());
    QVERIFY(d.Exported());
    QVERIFY2(firedAt > 1 && firedAt < 200, qPrintable(QString::number(firedAt)));
    // No override cursor is left behind once the export ends.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestPropertiesExport::lookOfTheDialog()
{
    // The dialog as a picture, for a look by eye (saved beside the test's
    // temporary files); its controls lie inside it without overlapping.
    DialogFixture f;
    f.page.oExport->sExportedFile = QStringLiteral("/home/user/site/index.htm");
    f.page.oExport->sExportedOtherFilesDir = QStringLiteral("/home/user/site/files");
    f.page.oExport->iPageFormat = clsExport::kFormatModern;
    f.page.oExport->sLanguage = QStringLiteral("zh-Hant-TW");
    frmExport &d = f.Open();
    // The picture is saved in the system temporary folder, outside the fixture's folder, so it is
    // kept after the test.
    const QImage shot = d.grab().toImage();
    const QString out = QDir::tempPath() + QStringLiteral("/frmExport.png");
    QVERIFY(shot.save(out));
    qInfo("dialog picture: %s (%dx%d)", qPrintable(out), shot.width(), shot.height());
    QList<QWidget *> controls{d.optStaticPage(), d.optDynamicPage(),  d.frmDynPage(),
                              d.chkCreateCss(),  d.chkCreateJS(),     d.chkSorting(),
                              d.cmbPageFormat(), d.txtPageLanguage(), d.frmMainFileInfo(),
                              d.btnExport(),     d.btnCancel()};
    // Each label must be at least as wide as its size hint, so its text is not cut, and is then
    // added to the overlap check.
    for (const char *name : {"lblPageFormat", "lblPageLanguage"}) {
        auto *label = d.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
        controls << label;
    }
    // Every widget must lie inside the dialog, and each pair is checked once for overlap: 13
    // widgets give 78 pairs.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY(d.rect().contains(controls[i]->geometry()));
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QLatin1Char('/') + controls[j]->objectName()));
    }
    // The long label is wrapped, not cut.
    auto *label = d.findChild<QLabel *>(QStringLiteral("lblOtherFilesDir"));
    QVERIFY(label);
    // A label at least as tall as heightForWidth at its width shows every wrapped line.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

// QTEST_MAIN creates the QApplication and runs every test slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPropertiesExport)
#include "tst_properties_export.moc"
