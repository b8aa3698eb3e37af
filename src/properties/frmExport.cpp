/*
 * Implements the export dialog, which shows a page's export options, checks them and runs the
 * export. LoadValues copies page.oExport into the controls, with the settings' format and language
 * filling in for a page that has none. UpdateEnabling keeps the dependent controls in step with
 * the radio buttons and the format, and ControlValues reads everything back into a clsExport.
 * Export validates, asks before overwriting and calls ExportPage inside an ExportGuard, and
 * success closes the dialog. Every close passes through done, which writes the control values back
 * into page.oExport whether the user exported or cancelled.
 */
#include "properties/frmExport.h"

#include "controls/ctlButton.h"
#include "controls/ctlFlatCombo.h"
#include "generate/modExport.h"
#include "model/clsExport.h"
#include "model/clsPage.h"
#include "services/FileUtils.h"
#include "services/Interaction.h"
#include "services/Language.h"
#include "services/Paths.h"
#include "services/Settings.h"
#include "services/ui/BalloonTip.h"
#include "services/ui/Dialogs.h"
#include "services/ui/ExportGuard.h"
#include "services/ui/PageFormatChoice.h"
#include "services/ui/TranslateForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qob {
namespace {

// The height of text boxes, combos and browse buttons; kBoxWidth is the width of the path text
// boxes.
constexpr int kRowHeight = 21;
constexpr int kBoxWidth = 330;
// Language tags are short; a longer text is no tag anyway.
constexpr int kPageLanguageMaxLength = 35;

// Ends each line of the validation text, which is shown as one error message.
const QString kCrLf = QStringLiteral("\r\n");

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *MakeTextBox(QWidget *parent, const char *name)
{
    auto *box = Named(new QLineEdit(parent), name);
    box->setFixedSize(kBoxWidth, kRowHeight);
    return box;
}

ctlButton *MakeBrowseButton(QWidget *parent, const char *name)
{
    auto *button = Named(new ctlButton(QStringLiteral("..."), parent), name);
    button->setFixedSize(24, kRowHeight);
    return button;
}

// A text box with its "..." button on one row.
QHBoxLayout *BrowseRow(QLineEdit *box, ctlButton *button)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(box);
    row->addWidget(button);
    row->addStretch(1);
    return row;
}

// The extension a filter appends: "*.htm" gives ".htm"; "" for "All Files".
QString FilterExtension(const FileFilter &filter)
{
    return filter.pattern == QLatin1String("*.*") ? QString() : filter.pattern.mid(1);
}

// A translated message looked up by id, with the English text as fallback.
QString Message(const char *id, const char *english)
{
    return TranslateMessage(QLatin1String(id), QLatin1String(english));
}

} // namespace

// The dynamic page extensions in combo order. clsExport::iPageType is the index into this list, so
// 0 stands for ".asp".
QStringList ExportPageTypes()
{
    return {QStringLiteral(".asp"), QStringLiteral(".php"), QStringLiteral(".cfm"), QStringLiteral(".jsp")};
}

clsExport WithFormatDefaults(clsExport options, const Settings &settings)
{
    // Only a page whose format is unset takes defaults: the settings' format when it is modern,
    // classic otherwise, and the settings' page language. A page with a format of its own keeps
    // both.
    if (options.iPageFormat == clsExport::kFormatUnset) {
        options.iPageFormat =
            settings.iPageFormat == clsExport::kFormatModern ? clsExport::kFormatModern : clsExport::kFormatClassic;
        options.sLanguage = settings.sPageLanguage;
    }
    return options;
}

bool SameStoredSettings(const clsExport &a, const clsExport &b)
{
    // True when the two option sets differ at most in page format and language, since those two
    // are copied from a into a copy of b before the comparison.
    clsExport stored = b;
    stored.iPageFormat = a.iPageFormat;
    stored.sLanguage = a.sLanguage;
    return a == stored;
}

frmExport::frmExport(clsPage &page, Settings &settings, ExportEnvironment &env, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_page(page),
      m_settings(settings),
      m_env(env),
      m_pickFile([](QWidget *owner, const QString &title, const QString &folder, const QString &name,
                    int &filterIndex) {
          // Save dialog with the export filters, where the path must exist. filterIndex goes in as
          // the preselected filter and is read back by BrowseFile after the call.
          return ShowSaveDialog(owner, ExportFileFilter(), title, DialogFlags::PathMustExist, folder, name,
                                filterIndex);
      }),
      m_pickFolder([this](QWidget *owner) {
          // The folder browser opens where the other files go now, or
          // beside the main file.
          QString start = m_txtOtherFilesDir->text().trimmed();
          if (start.isEmpty())
              start = FolderOf(m_txtPathFileName->text().trimmed(), false);
          return BrowseForFolder(owner, start);
      })
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));

    auto *heading = MakeLabel(this, "lblGenerationType", QStringLiteral("Generation Type"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_optStaticPage = Named(new QRadioButton(QStringLiteral("Static Page"), this), "optStaticPage");
    m_optStaticPage->setToolTip(QStringLiteral("All imported qob objects will be inserted directy into this file."));
    m_optDynamicPage = Named(new QRadioButton(QStringLiteral("Dynami(k) Loaded Page"), this), "optDynamicPage");
    m_optDynamicPage->setToolTip(QStringLiteral(
        "All imported qob objects will be linked in code and loaded at run-time. For this you must have a server "
        "that support dynamic pages. NOTE: because of recursion and to avoid problems, all included pages will (and "
        "must) be generated in the same directory of additional files of the main page."));

    // Options that matter only for a dynamic page; UpdateEnabling disables the whole box for a
    // static one.
    m_frmDynPage = Named(new QGroupBox(QStringLiteral("Dynamic Page Options"), this), "frmDynPage");
    m_optDynMainPage = Named(new QRadioButton(QStringLiteral("This is the main page"), m_frmDynPage), "optDynMainPage");
    m_optDynIncludedPage =
        Named(new QRadioButton(QStringLiteral("This is an included page"), m_frmDynPage), "optDynIncludedPage");
    m_txtIncludedFileName = MakeTextBox(m_frmDynPage, "txtIncludedFileName");
    m_btnIncludedFileName = MakeBrowseButton(m_frmDynPage, "btnIncludedFileName");
    m_chkRegen = Named(new QCheckBox(QStringLiteral("Regenerate all imported qob files"), m_frmDynPage), "chkRegen");
    m_cmbDynPageType = Named(new ctlFlatCombo(m_frmDynPage), "cmbDynPageType");
    m_cmbDynPageType->setFixedSize(80, kRowHeight);

    auto *dynLayout = new QVBoxLayout(m_frmDynPage);
    dynLayout->setSpacing(4);
    dynLayout->addWidget(m_optDynMainPage);
    dynLayout->addWidget(m_optDynIncludedPage);
    dynLayout->addWidget(MakeLabel(m_frmDynPage, "lblIncludedFileName", QStringLiteral("Included page export name:")));
    dynLayout->addLayout(BrowseRow(m_txtIncludedFileName, m_btnIncludedFileName));
    dynLayout->addWidget(m_chkRegen);
    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(MakeLabel(m_frmDynPage, "lblPageType", QStringLiteral("Page Type:")));
    typeRow->addWidget(m_cmbDynPageType);
    typeRow->addStretch(1);
    dynLayout->addLayout(typeRow);

    m_chkCreateCss = Named(new QCheckBox(QStringLiteral("Create external stylesheet file"), this), "chkCreateCss");
    m_chkCreateJS = Named(new QCheckBox(QStringLiteral("Create external qob.js file"), this), "chkCreateJS");
    m_chkSorting = Named(new QCheckBox(QStringLiteral("Sort objects (this may change a little the resulting page)"), this),
                         "chkSorting");

    m_cmbPageFormat = Named(new ctlFlatCombo(this), "cmbPageFormat");
    m_cmbPageFormat->setFixedSize(130, kRowHeight);
    m_txtPageLanguage = Named(new QLineEdit(this), "txtPageLanguage");
    m_txtPageLanguage->setFixedSize(130, kRowHeight);
    m_txtPageLanguage->setMaxLength(kPageLanguageMaxLength);
    auto *formatRows = new QGridLayout;
    formatRows->setHorizontalSpacing(8);
    formatRows->setVerticalSpacing(4);
    formatRows->setColumnStretch(2, 1);
    formatRows->addWidget(MakeLabel(this, "lblPageFormat", QStringLiteral("Page Format:")), 0, 0);
    formatRows->addWidget(m_cmbPageFormat, 0, 1);
    formatRows->addWidget(MakeLabel(this, "lblPageLanguage", QStringLiteral("Page Language:")), 1, 0);
    formatRows->addWidget(m_txtPageLanguage, 1, 1);

    m_frmMainFileInfo = Named(new QGroupBox(QStringLiteral("Main File info"), this), "frmMainFileInfo");
    m_txtPathFileName = MakeTextBox(m_frmMainFileInfo, "txtPathFileName");
    m_btnSfogliaFileName = MakeBrowseButton(m_frmMainFileInfo, "btnSfogliaFileName");
    m_txtOtherFilesDir = MakeTextBox(m_frmMainFileInfo, "txtOtherFilesDir");
    m_btnFilesDir = MakeBrowseButton(m_frmMainFileInfo, "btnFilesDir");
    auto *otherLabel = MakeLabel(m_frmMainFileInfo, "lblOtherFilesDir",
                                 QStringLiteral("Put additional files on this directory (files will be linked to "
                                                "destination file in relative mode); leave blank for use the same dir "
                                                "of the exported file:"));
    otherLabel->setWordWrap(true);
    // kBoxWidth + 28 covers the text box, the 4-pixel spacing and the 24-pixel button, so the text
    // wraps at the width of the row below it.
    otherLabel->setFixedWidth(kBoxWidth + 28);

    auto *fileLayout = new QVBoxLayout(m_frmMainFileInfo);
    fileLayout->setSpacing(4);
    fileLayout->addWidget(MakeLabel(m_frmMainFileInfo, "lblPathFileName", QStringLiteral("Destination filename:")));
    fileLayout->addLayout(BrowseRow(m_txtPathFileName, m_btnSfogliaFileName));
    fileLayout->addSpacing(4);
    fileLayout->addWidget(otherLabel);
    fileLayout->addLayout(BrowseRow(m_txtOtherFilesDir, m_btnFilesDir));

    m_btnExport = Named(new ctlButton(QStringLiteral("Export"), this), "btnExport");
    m_btnExport->setFixedSize(80, 23);
    m_btnExport->SetDefault(true);
    m_btnCancel = Named(new ctlButton(QStringLiteral("Cancel"), this), "btnCancel");
    m_btnCancel->setFixedSize(80, 23);
    m_btnCancel->SetCancel(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnExport);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(m_optStaticPage);
    layout->addWidget(m_optDynamicPage);
    layout->addSpacing(4);
    layout->addWidget(m_frmDynPage);
    layout->addSpacing(4);
    layout->addWidget(m_chkCreateCss);
    layout->addWidget(m_chkCreateJS);
    layout->addWidget(m_chkSorting);
    layout->addSpacing(4);
    layout->addLayout(formatRows);
    layout->addSpacing(4);
    layout->addWidget(m_frmMainFileInfo);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each radio toggle and each format choice re-runs UpdateEnabling.
    connect(m_optStaticPage, &QRadioButton::toggled, this, &frmExport::UpdateEnabling);
    connect(m_optDynamicPage, &QRadioButton::toggled, this, &frmExport::UpdateEnabling);
    connect(m_optDynMainPage, &QRadioButton::toggled, this, &frmExport::UpdateEnabling);
    connect(m_optDynIncludedPage, &QRadioButton::toggled, this, &frmExport::UpdateEnabling);
    connect(m_cmbPageFormat, &ctlFlatCombo::Click, this, &frmExport::UpdateEnabling);
    // Both browse buttons suggest the name last exported under, but only the main file fills in
    // the other-files folder.
    connect(m_btnSfogliaFileName, &ctlButton::Click, this,
            [this] { BrowseFile(m_txtPathFileName, m_page.oExport->sExportedFile, true); });
    connect(m_btnIncludedFileName, &ctlButton::Click, this,
            [this] { BrowseFile(m_txtIncludedFileName, m_page.oExport->sExportedIncludeFile, false); });
    connect(m_btnFilesDir, &ctlButton::Click, this, &frmExport::BrowseFolder);
    connect(m_btnExport, &ctlButton::Click, this, &frmExport::Export);
    connect(m_btnCancel, &ctlButton::Click, this, &frmExport::Cancel);

    // Values are loaded after every control exists and the signals are wired, so the toggles they
    // cause already update the enabling.
    LoadValues();
}

frmExport::~frmExport()
{
    // Removes the balloon tips that LoadValues added.
    RemoveBalloonTips();
}

void frmExport::LoadValues()
{
    // Translation runs first so that the balloon tips take the translated tool tips.
    TranslateForm(this);
    // The two kinds of page explain themselves in balloon tips.
    AddBalloonTip(m_optStaticPage, m_optStaticPage->toolTip(), this);
    AddBalloonTip(m_optDynamicPage, m_optDynamicPage->toolTip(), this);

    // The lists are refilled before their indices are set below.
    m_cmbDynPageType->Clear();
    for (const QString &type : ExportPageTypes())
        m_cmbDynPageType->AddItem(type);
    m_cmbPageFormat->Clear();
    for (const QString &name : PageFormatNames())
        m_cmbPageFormat->AddItem(name);
    m_txtPageLanguage->setPlaceholderText(PageLanguagePlaceholder());

    const clsExport &e = *m_page.oExport;
    m_cmbDynPageType->SetListIndex(e.iPageType);
    m_txtPathFileName->setText(e.sExportedFile);
    m_txtOtherFilesDir->setText(e.sExportedOtherFilesDir);
    m_txtIncludedFileName->setText(e.sExportedIncludeFile);
    // Each pair of radio buttons shares a parent, so checking one clears its partner. Both are set
    // so the result holds in either order.
    m_optDynMainPage->setChecked(e.bDynMainPage);
    m_optDynIncludedPage->setChecked(!e.bDynMainPage);
    m_optDynamicPage->setChecked(e.bDyn);
    m_optStaticPage->setChecked(!e.bDyn);
    m_chkRegen->setChecked(e.bDynAllDep);
    m_chkCreateCss->setChecked(e.bCSSFile);
    m_chkSorting->setChecked(e.bSorting);
    m_chkCreateJS->setChecked(e.bJSFile);
    // Worked case: a page with its format unset, and settings on modern with language "en", shows
    // modern and "en", and m_defaultFormat becomes modern. A page with a format of its own sets
    // m_defaultFormat to unset, which StoreSettings reads as "store what is shown".
    const clsExport shown = WithFormatDefaults(e, m_settings);
    m_defaultFormat = e.iPageFormat == clsExport::kFormatUnset ? shown.iPageFormat : clsExport::kFormatUnset;
    m_defaultLanguage = shown.sLanguage;
    m_cmbPageFormat->SetListIndex(shown.iPageFormat);
    m_txtPageLanguage->setText(shown.sLanguage);
    UpdateEnabling();
}

void frmExport::UpdateEnabling()
{
    // Disabling the group also disables everything in it, including the included-name fields,
    // whatever their own state.
    m_frmDynPage->setEnabled(m_optDynamicPage->isChecked());
    const bool included = m_optDynIncludedPage->isChecked();
    m_txtIncludedFileName->setEnabled(included);
    m_btnIncludedFileName->setEnabled(included);
    // The language applies only to the modern format.
    m_txtPageLanguage->setEnabled(m_cmbPageFormat->ListIndex() == clsExport::kFormatModern);
}

clsExport frmExport::ControlValues() const
{
    clsExport e;
    e.iPageType = m_cmbDynPageType->ListIndex();
    e.sExportedFile = m_txtPathFileName->text();
    e.sExportedOtherFilesDir = m_txtOtherFilesDir->text();
    e.sExportedIncludeFile = m_txtIncludedFileName->text();
    e.bDynMainPage = m_optDynMainPage->isChecked();
    e.bDyn = m_optDynamicPage->isChecked();
    e.bDynAllDep = m_chkRegen->isChecked();
    e.bCSSFile = m_chkCreateCss->isChecked();
    e.bSorting = m_chkSorting->isChecked();
    e.bJSFile = m_chkCreateJS->isChecked();
    // Any index other than modern, including no selection, is stored as classic.
    e.iPageFormat = m_cmbPageFormat->ListIndex() == clsExport::kFormatModern ? clsExport::kFormatModern
                                                                              : clsExport::kFormatClassic;
    e.sLanguage = m_txtPageLanguage->text().trimmed();
    return e;
}

void frmExport::StoreSettings()
{
    clsExport e = ControlValues();
    // A page without a format of its own goes on taking the options'
    // defaults until it is exported or the user picks others.
    if (m_defaultFormat != clsExport::kFormatUnset && !m_exported && e.iPageFormat == m_defaultFormat &&
        e.sLanguage == m_defaultLanguage.trimmed()) {
        // Example: an unset page shows the defaults modern and "en", and the user changes neither
        // and cancels, so the page keeps its unset format and language. The default language is
        // trimmed because ControlValues trims the shown one.
        e.iPageFormat = m_page.oExport->iPageFormat;
        e.sLanguage = m_page.oExport->sLanguage;
    }
    *m_page.oExport = e;
}

// Collects one translated line per problem; an empty result means the values may be exported.
QString frmExport::ValidationMessages() const
{
    QString messages;
    const QString path = m_txtPathFileName->text();
    // Fails when the file-name part of the main path is blank.
    if (FileNameOf(path).trimmed().isEmpty())
        messages += Message("0309", "You must enter the Main File path name.") + kCrLf;
    // The include name is checked only for an included dynamic page.
    if (m_optDynamicPage->isChecked() && m_optDynIncludedPage->isChecked() &&
        FileNameOf(m_txtIncludedFileName->text()).trimmed().isEmpty())
        messages += Message("0310", "You must enter an export name for this include file.") + kCrLf;
    // The folder must be named; the root folder "/" stands for a drive's root,
    // "//" (a network name's start) names none.
    const QString folder = FolderOf(path, false).trimmed();
    const bool root = folder == QLatin1String("/") && FolderOf(path, true) == QLatin1String("/");
    // An empty or one-character folder fails unless it is the root, and "//" fails even though it
    // has two characters.
    if ((folder.size() < 2 && !root) || folder == QLatin1String("//"))
        messages += Message("0311", "You must enter a valid path name.") + kCrLf;
    // The page language is checked only where it is used, for the modern format.
    if (m_cmbPageFormat->ListIndex() == clsExport::kFormatModern) {
        const QString refused = PageLanguageError(m_txtPageLanguage->text());
        if (!refused.isEmpty())
            messages += refused + kCrLf;
    }
    return messages;
}

void frmExport::Export()
{
    // While an export runs, a second Export does nothing and Cancel is ignored too.
    if (m_exporting)
        return;
    Interaction &ui = m_env.ui;
    const QString messages = ValidationMessages();
    if (!messages.isEmpty()) {
        ui.ShowError(messages);
        return;
    }

    // Static pages and dynamic main pages write the main file name; an included page writes its
    // own include name.
    const bool mainFile = m_optStaticPage->isChecked() || m_optDynMainPage->isChecked();
    const QString target = mainFile ? m_txtPathFileName->text() : m_txtIncludedFileName->text();
    // The recent export folder is remembered before the overwrite question, so it is kept even
    // when the user declines.
    if (mainFile)
        m_settings.sRecentExport = FolderOf(target, false);
    if (FileExists(target) &&
        ui.Ask(TranslateMessageWith(QStringLiteral("0008"), QStringLiteral("The file '%1' already exist.[CR]Continue?"),
                                    target)) != Interaction::Answer::Yes)
        return;

    // The export uses the values as shown, not page.oExport, which is updated only when the dialog
    // closes.
    const clsExport options = ControlValues();
    QString error;
    m_exporting = true;
    {
        // The guard lives only for the ExportPage call and is given the Cancel button.
        ExportGuard guard(m_env, m_btnCancel);
        error = ExportPage(m_page, options, m_env);
    }
    m_exporting = false;
    // On an error the dialog stays open with its values and m_exported stays false.
    if (!error.isEmpty()) {
        ui.ShowError(error);
        return;
    }
    // Lets StoreSettings keep the shown format and language even when they equal the defaults.
    m_exported = true;
    accept();
}

void frmExport::Cancel()
{
    // Ignored while an export runs.
    if (!m_exporting)
        reject();
}

// Both accept and reject end here, so every close stores the controls into page.oExport before the
// dialog finishes.
void frmExport::done(int result)
{
    StoreSettings();
    QDialog::done(result);
}

void frmExport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the primary screen's available area at the first show only; later shows keep the
    // position.
    if (m_centred)
        return;
    m_centred = true;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmExport::BrowseFile(QLineEdit *box, const QString &savedName, bool setFilesDir)
{
    const QList<FileFilter> filter = ExportFileFilter();
    // The typed extension chooses the first filter (1-based; 0: none).
    int filterIndex = 0;
    const QString text = box->text();
    // Only the last four characters are compared, so only four-character extensions such as ".htm"
    // can preselect a filter. "index.php" gives ".php" and picks that filter's 1-based index, and
    // with several matches the last one wins.
    if (text.size() > 3) {
        const QString ending = text.right(4).toLower();
        for (qsizetype i = 0; i < filter.size(); ++i) {
            const QString extension = FilterExtension(filter.at(i));
            if (!extension.isEmpty() && extension == ending)
                filterIndex = int(i) + 1;
        }
    }
    QString chosen = m_pickFile(this, Message("0307", "Export To File..."), m_settings.sRecentExport,
                                FileNameOf(savedName), filterIndex);
    if (chosen.isEmpty())
        return;
    // The chosen filter's extension is appended when the name lacks it, ignoring case: "index"
    // with the ".htm" filter becomes "index.htm", and "All Files" adds nothing.
    if (filterIndex >= 1 && filterIndex <= filter.size()) {
        const QString extension = FilterExtension(filter.at(filterIndex - 1));
        if (!extension.isEmpty() && !chosen.toLower().endsWith(extension))
            chosen += extension;
    }
    box->setText(chosen);
    // Only the main file suggests a "files" folder after the chosen file's folder, and only while
    // the other-files folder is empty.
    if (setFilesDir && m_txtOtherFilesDir->text().isEmpty())
        m_txtOtherFilesDir->setText(FolderOf(chosen, true) + QStringLiteral("files"));
}

void frmExport::BrowseFolder()
{
    // A cancelled browser empties the field: the files go beside the page.
    m_txtOtherFilesDir->setText(m_pickFolder(this));
}

} // namespace qob
