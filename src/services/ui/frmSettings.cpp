/*
 * Builds the options dialog that edits a Settings object in place. The constructor creates the
 * named controls, lays them out in a fixed-size grid and calls LoadValues, which translates the
 * form and copies the settings into the controls. Reset reloads the controls the same way after
 * ResetSettings. Ok checks the page language first and, only if it passes, writes every control
 * back into the Settings object and accepts. Message boxes, the colour picker and the file dialog
 * are reached through function members set in the constructor.
 */
#include "services/ui/frmSettings.h"

#include "controls/ctlButton.h"
#include "controls/ctlButtonImage.h"
#include "controls/ctlButtonImage3.h"
#include "controls/ctlFlatCombo.h"
#include "controls/ctlNumInc.h"
#include "controls/ctlText.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/DialogInteraction.h"
#include "services/ui/Dialogs.h"
#include "services/ui/FormSupport.h"
#include "services/ui/PageFormatChoice.h"
#include "services/ui/TranslateForm.h"
#include "services/ui/frmColors.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace qob {
namespace {

constexpr int kRowHeight = 20;
// Language tags are short; a longer text is no tag anyway.
constexpr int kPageLanguageMaxLength = 35;

// The plain text format keeps a translated caption that contains markup-like characters from being
// shown as rich text.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(kRowHeight);
    return label;
}

// A ctlButtonImage3 turned into a check button by MakeCheckButton; its state is read with Pressed
// and set with SetPressed.
ctlButtonImage3 *MakeCheck(QWidget *parent, const char *name)
{
    auto *check = new ctlButtonImage3(parent);
    check->setObjectName(QLatin1String(name));
    MakeCheckButton(check);
    return check;
}

// Left without an object name, so TranslateForm passes over these separators.
QFrame *MakeLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Each entry pairs the text shown in the file dialog with its pattern; the second entry lets any
// file be chosen.
QList<FileFilter> BrowserFileFilter()
{
    return {{QStringLiteral("Applications (*.exe)"), QStringLiteral("*.exe")},
            {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}};
}

// The message box, the error display, the colour picker and the file dialog are held as functions;
// each default calls the real one with this form as owner.
frmSettings::frmSettings(Settings &settings, const QString &languageFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_settings(settings),
      m_languageFolder(languageFolder),
      m_inform([this](const QString &text) {
          QMessageBox::information(this, AttentionTitle(), BoxText(text));
      }),
      m_showError([this](const QString &text) { DialogInteraction(this).ShowError(text); }),
      m_pickColour(PickColour),
      m_browse([](QWidget *owner) {
          // OnBrowse treats an empty result as cancelled.
          return ShowOpenDialog(owner, BrowserFileFilter(), QStringLiteral("Open..."), DialogFlags::ExistingFile,
                                QString());
      })
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Options & Settings"));

    m_chkGridAlign = MakeCheck(this, "chkGridAlign");
    m_chkGridShow = MakeCheck(this, "chkGridShow");
    m_chkOnFlySelection = MakeCheck(this, "chkOnFlySelection");
    m_chkShowPropAfterDraw = MakeCheck(this, "chkShowPropAfterDraw");
    m_chkBackupFiles = MakeCheck(this, "chkBackupFiles");
    m_chkCheckBeforeExport = MakeCheck(this, "chkCheckBeforeExport");
    m_chkSmartGuides = MakeCheck(this, "chkSmartGuides");
    m_chkCustomProp = MakeCheck(this, "chkCustomProp");
    m_chkAltBrowser = MakeCheck(this, "chkAltBrowser");

    m_txtGridWidth = new ctlNumInc(this);
    m_txtGridWidth->setObjectName(QStringLiteral("txtGridWidth"));
    // Grid width runs 2..100; Ok clamps the read number again through ClampGridWidth before
    // storing it.
    m_txtGridWidth->SetMin(2);
    m_txtGridWidth->SetMax(100);
    m_txtGridWidth->setFixedSize(56, kRowHeight);

    // The colour button sits in a thin dark frame, so that light colours
    // stand out from the form.
    auto *gridColorFrame = new QFrame(this);
    // The frame is 42x18 and grey; the 40x16 button placed at 1,1 leaves a one-pixel grey border
    // on every side.
    gridColorFrame->setFixedSize(42, kRowHeight - 2);
    gridColorFrame->setStyleSheet(QStringLiteral("QFrame { background: #808080; }"));
    m_picGridColor = new ctlButtonImage(gridColorFrame);
    m_picGridColor->setObjectName(QStringLiteral("picGridColor"));
    m_picGridColor->setGeometry(1, 1, 40, kRowHeight - 4);

    m_txtAutosave = new ctlNumInc(this);
    m_txtAutosave->setObjectName(QStringLiteral("txtAutosave"));
    // 0..60 minutes, where 0 turns autosave off, as the label says.
    m_txtAutosave->SetMin(0);
    m_txtAutosave->SetMax(60);
    m_txtAutosave->setFixedSize(56, kRowHeight);

    m_cmbPageFormat = new ctlFlatCombo(this);
    m_cmbPageFormat->setObjectName(QStringLiteral("cmbPageFormat"));
    m_cmbPageFormat->setFixedSize(130, kRowHeight);

    m_txtPageLanguage = new ctlText(this);
    m_txtPageLanguage->setObjectName(QStringLiteral("txtPageLanguage"));
    m_txtPageLanguage->setFixedSize(130, kRowHeight);
    // hWnd() gives the wrapped edit, where the length limit, the placeholder, focus and selection
    // are set.
    m_txtPageLanguage->hWnd()->setMaxLength(kPageLanguageMaxLength);

    m_txtBrowser = new ctlText(this);
    m_txtBrowser->setObjectName(QStringLiteral("txtBrowser"));
    m_txtBrowser->SetLocked(true);
    m_txtBrowser->setFixedHeight(kRowHeight);
    m_txtBrowser->setMinimumWidth(220);

    m_btnBrowser = new ctlButton(QStringLiteral("..."), this);
    m_btnBrowser->setObjectName(QStringLiteral("btnBrowser"));
    m_btnBrowser->setFixedSize(24, kRowHeight);

    m_cmbLanguage = new ctlFlatCombo(this);
    m_cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    m_cmbLanguage->setFixedHeight(kRowHeight);

    m_btnOk = new ctlButton(QStringLiteral("Ok"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setFixedSize(80, 23);
    m_btnOk->SetDefault(true);
    m_btnReset = new ctlButton(QStringLiteral("Reset"), this);
    m_btnReset->setObjectName(QStringLiteral("btnReset"));
    m_btnReset->setFixedSize(80, 23);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Column 0 holds the check buttons and column 1 the labels and inputs; column 1 takes all
    // extra width.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // The lambda advances the shared row counter, so rows follow in call order; rows added
    // directly advance it themselves with row++.
    auto addCheckRow = [&](ctlButtonImage3 *check, QLabel *label) {
        grid->addWidget(check, row, 0, Qt::AlignCenter);
        grid->addWidget(label, row, 1);
        ++row;
    };
    addCheckRow(m_chkGridAlign, MakeLabel(this, "lblGridAlign", QStringLiteral("Align To Grid")));
    addCheckRow(m_chkGridShow, MakeLabel(this, "lblShowGrid", QStringLiteral("Show Grid")));
    addCheckRow(m_chkOnFlySelection, MakeLabel(this, "lblOnFlySelection", QStringLiteral("On Fly Selection")));
    addCheckRow(m_chkShowPropAfterDraw,
                MakeLabel(this, "lblShowPropAfterDraw", QStringLiteral("Show Properties after Draw")));
    addCheckRow(m_chkSmartGuides, MakeLabel(this, "lblSmartGuides", QStringLiteral("Smart Guides")));

    auto *gridWidthRow = new QHBoxLayout;
    gridWidthRow->setSpacing(8);
    gridWidthRow->addWidget(MakeLabel(this, "lblGridWidth", QStringLiteral("Grid Width")));
    gridWidthRow->addWidget(m_txtGridWidth);
    gridWidthRow->addSpacing(16);
    gridWidthRow->addWidget(MakeLabel(this, "lblGridColor", QStringLiteral("Grid Color")));
    gridWidthRow->addWidget(gridColorFrame);
    gridWidthRow->addStretch(1);
    // Spans both columns, so grid width and grid colour sit on one line under the checks.
    grid->addLayout(gridWidthRow, row++, 0, 1, 2);

    grid->addWidget(MakeLine(this), row++, 0, 1, 2);
    addCheckRow(m_chkBackupFiles, MakeLabel(this, "lblBackupFiles", QStringLiteral("Backup files")));
    addCheckRow(m_chkCheckBeforeExport,
                MakeLabel(this, "lblCheckBeforeExport", QStringLiteral("Check Before Export")));
    addCheckRow(m_chkCustomProp, MakeLabel(this, "lblCustomProp", QStringLiteral("Double Click Opens Custom Prop.")));
    auto *autosaveRow = new QHBoxLayout;
    autosaveRow->setSpacing(8);
    autosaveRow->addWidget(MakeLabel(this, "lblAutosave", QStringLiteral("Autosave After (Minutes, 0 = Off)")));
    autosaveRow->addWidget(m_txtAutosave);
    autosaveRow->addStretch(1);
    grid->addLayout(autosaveRow, row++, 0, 1, 2);

    grid->addWidget(MakeLine(this), row++, 0, 1, 2);
    auto *pageFormatRow = new QGridLayout;
    pageFormatRow->setHorizontalSpacing(8);
    pageFormatRow->setVerticalSpacing(4);
    pageFormatRow->setColumnStretch(2, 1);
    pageFormatRow->addWidget(MakeLabel(this, "lblPageFormat", QStringLiteral("Page format for new exports")), 0, 0);
    pageFormatRow->addWidget(m_cmbPageFormat, 0, 1);
    pageFormatRow->addWidget(MakeLabel(this, "lblPageLanguage", QStringLiteral("Page language")), 1, 0);
    pageFormatRow->addWidget(m_txtPageLanguage, 1, 1, Qt::AlignLeft);
    grid->addLayout(pageFormatRow, row++, 0, 1, 2);

    grid->addWidget(MakeLine(this), row++, 0, 1, 2);
    grid->addWidget(MakeLabel(this, "lblBrowser", QStringLiteral("Alternative Browser for Preview")), row++, 0, 1, 2);
    auto *browserRow = new QHBoxLayout;
    browserRow->setSpacing(4);
    browserRow->addWidget(m_txtBrowser, 1);
    browserRow->addWidget(m_btnBrowser);
    // The alternative-browser check shares a row with the path field and its browse button.
    grid->addWidget(m_chkAltBrowser, row, 0, Qt::AlignCenter);
    grid->addLayout(browserRow, row++, 1);

    grid->addWidget(MakeLabel(this, "lblLanguage", QStringLiteral("Language Selection")), row++, 0, 1, 2);
    grid->addWidget(m_cmbLanguage, row++, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnReset);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addWidget(MakeLine(this));
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_btnOk, &ctlButton::Click, this, &frmSettings::Ok);
    connect(m_btnReset, &ctlButton::Click, this, &frmSettings::Reset);
    connect(m_btnBrowser, &ctlButton::Click, this, &frmSettings::OnBrowse);
    // The picked colour goes into the button only; it reaches the settings when Ok copies
    // BackColor.
    connect(m_picGridColor, &ctlButtonImage::Click, this, [this] { m_pickColour(m_picGridColor); });

    LoadValues();
}

void frmSettings::LoadValues()
{
    TranslateForm(this);

    // Both lists are cleared first so that each later load, from Reset, rebuilds them instead of
    // appending. The built-in language is always entry 0, followed by the names found in the
    // language folder.
    m_cmbLanguage->Clear();
    m_cmbLanguage->AddItem(QString::fromLatin1(kBuiltInLanguage));
    for (const QString &name : LanguageFileNames(m_languageFolder))
        m_cmbLanguage->AddItem(name);

    const Settings &s = m_settings;
    m_chkGridAlign->SetPressed(s.bGridAlign);
    m_chkGridShow->SetPressed(s.bGridShow);
    m_chkOnFlySelection->SetPressed(s.bOnFlySelection);
    m_chkShowPropAfterDraw->SetPressed(s.bShowPropAfterDraw);
    m_txtGridWidth->SetText(QString::number(s.lGridWidth));
    m_picGridColor->SetBackColor(s.lGridColor);
    m_chkBackupFiles->SetPressed(s.bUseBackup);
    m_chkCheckBeforeExport->SetPressed(s.bCheckBeforeExport);
    m_chkSmartGuides->SetPressed(s.bSmartGuides);
    m_chkCustomProp->SetPressed(s.bDblCustom);
    m_txtAutosave->SetText(QString::number(s.lAutosave));
    m_cmbPageFormat->Clear();
    for (const QString &name : PageFormatNames())
        m_cmbPageFormat->AddItem(name);
    // Only formats 0 and 1 exist here; any other stored value shows as the first entry, and Ok
    // likewise writes back only 0 or 1.
    m_cmbPageFormat->SetListIndex(s.iPageFormat == 1 ? 1 : 0);
    m_txtPageLanguage->SetText(s.sPageLanguage);
    m_txtPageLanguage->hWnd()->setPlaceholderText(PageLanguagePlaceholder());
    m_txtBrowser->SetText(s.sAltBrowser);
    m_chkAltBrowser->SetPressed(s.bUseAltBrowser);

    // The saved language is looked up by exact text; when it is not in the list, entry 0, the
    // built-in language, stays selected.
    int selected = 0;
    for (int i = 0; i < m_cmbLanguage->ListCount(); ++i) {
        if (m_cmbLanguage->List(i) == s.sLanguage) {
            selected = i;
            break;
        }
    }
    m_cmbLanguage->SetListIndex(selected);
}

void frmSettings::Ok()
{
    // A non-empty result is the message to show. Nothing is written to the settings until the page
    // language passes, and the dialog stays open with the text selected for correction.
    const QString refused = PageLanguageError(m_txtPageLanguage->Text());
    if (!refused.isEmpty()) {
        m_showError(refused);
        m_txtPageLanguage->hWnd()->setFocus();
        m_txtPageLanguage->hWnd()->selectAll();
        return;
    }

    Settings &s = m_settings;
    s.bGridAlign = m_chkGridAlign->Pressed();
    s.bGridShow = m_chkGridShow->Pressed();
    s.bOnFlySelection = m_chkOnFlySelection->Pressed();
    s.bShowPropAfterDraw = m_chkShowPropAfterDraw->Pressed();
    s.bUseBackup = m_chkBackupFiles->Pressed();
    s.bCheckBeforeExport = m_chkCheckBeforeExport->Pressed();
    s.bSmartGuides = m_chkSmartGuides->Pressed();
    s.bDblCustom = m_chkCustomProp->Pressed();
    s.lGridColor = m_picGridColor->BackColor();
    // The spinners' text is read as a number and clamped again before storing.
    s.lGridWidth = ClampGridWidth(ctlNumInc::ReadNumber(m_txtGridWidth->Text()));
    s.lAutosave = ClampAutosave(ctlNumInc::ReadNumber(m_txtAutosave->Text()));
    s.iPageFormat = m_cmbPageFormat->ListIndex() == 1 ? 1 : 0;
    // Surrounding spaces are dropped before storing.
    s.sPageLanguage = m_txtPageLanguage->Text().trimmed();

    // An empty entry or the current language changes nothing. A different one shows the restart
    // notice before the new name is stored.
    const QString language = m_cmbLanguage->List(m_cmbLanguage->ListIndex());
    if (!language.isEmpty() && language != s.sLanguage) {
        m_inform(TranslateMessage(QStringLiteral("0500"),
                                  QStringLiteral("You must restart program to apply language settings")));
        s.sLanguage = language;
    }

    s.sAltBrowser = m_txtBrowser->Text();
    s.bUseAltBrowser = m_chkAltBrowser->Pressed();
    // accept runs only after every field has been written.
    accept();
}

void frmSettings::Reset()
{
    // Whatever ResetSettings leaves in the Settings object is there before Ok is pressed;
    // LoadValues then shows it.
    ResetSettings(m_settings);
    LoadValues();
}

void frmSettings::OnBrowse()
{
    const QString path = m_browse(this);
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.isEmpty())
        return;
    m_txtBrowser->SetText(path);
    // Choosing a program also turns the alternative browser on.
    m_chkAltBrowser->SetPressed(true);
}

} // namespace qob
