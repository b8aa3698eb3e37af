#pragma once
// frmExport: the export dialog. It edits the export settings of one page
// (clsPage::oExport) and exports the page with them.
//
// The controls are filled from the page's settings when the dialog is made;
// closing it in any way ("Export", "Cancel", Escape, the close box) stores
// every control back into them, so "Cancel" keeps what the user typed. The
// "Export" button validates (messages 0309, 0310 and 0311 in one box), asks
// message 0008 before an existing target is replaced, exports (the dynamic
// pages' questions 0300 and 0301 come from the export) and closes on
// success; otherwise the dialog stays open. While the export runs the
// frame's progress bar shows it, and Escape or "Cancel" stops it.
//
// The page format and the page language are the page's for this session
// only (the project file keeps neither). A page that has none yet shows the
// options' defaults ("PAGEFORMAT", "PAGELANGUAGE"); it takes them as its
// own when it is exported, or when the user changed them before closing.
// The language counts only for the modern format: its box is enabled and
// checked (message 0316) only then.
//
// The dialog also serves "Export Fast": made and never shown, Export() and
// StoreSettings() run as if the user had pressed "Export" and closed it.
#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qob {

class clsExport;
class clsPage;
class ctlButton;
class ctlFlatCombo;
struct ExportEnvironment;
struct Settings;

class frmExport : public QDialog {
    Q_OBJECT
public:
    // `page`, `settings` (its sRecentExport) and `env` must outlive the
    // dialog; env.ui shows its messages and questions.
    frmExport(clsPage &page, Settings &settings, ExportEnvironment &env, QWidget *parent = nullptr);
    ~frmExport() override;

    // The save-file dialog of the two "..." file buttons: title, initial
    // folder, initial file name and the 1-based filter (0: the first); sets
    // the chosen filter and returns the chosen path, or "" when cancelled.
    using FilePicker = std::function<QString(QWidget *owner, const QString &title, const QString &initialFolder,
                                             const QString &initialName, int &filterIndex)>;
    // The folder browser of the other-files "..." button: the chosen folder, or "".
    using FolderPicker = std::function<QString(QWidget *owner)>;
    // Replace the pickers; for tests.
    void SetPickFile(FilePicker pick) { m_pickFile = std::move(pick); }
    void SetPickFolder(FolderPicker pick) { m_pickFolder = std::move(pick); }

    QRadioButton *optStaticPage() const { return m_optStaticPage; }
    QRadioButton *optDynamicPage() const { return m_optDynamicPage; }
    QGroupBox *frmDynPage() const { return m_frmDynPage; }
    QRadioButton *optDynMainPage() const { return m_optDynMainPage; }
    QRadioButton *optDynIncludedPage() const { return m_optDynIncludedPage; }
    QLineEdit *txtIncludedFileName() const { return m_txtIncludedFileName; }
    ctlButton *btnIncludedFileName() const { return m_btnIncludedFileName; }
    QCheckBox *chkRegen() const { return m_chkRegen; }
    ctlFlatCombo *cmbDynPageType() const { return m_cmbDynPageType; }
    QCheckBox *chkCreateCss() const { return m_chkCreateCss; }
    QCheckBox *chkCreateJS() const { return m_chkCreateJS; }
    QCheckBox *chkSorting() const { return m_chkSorting; }
    ctlFlatCombo *cmbPageFormat() const { return m_cmbPageFormat; }
    QLineEdit *txtPageLanguage() const { return m_txtPageLanguage; }
    QGroupBox *frmMainFileInfo() const { return m_frmMainFileInfo; }
    QLineEdit *txtPathFileName() const { return m_txtPathFileName; }
    ctlButton *btnSfogliaFileName() const { return m_btnSfogliaFileName; }
    QLineEdit *txtOtherFilesDir() const { return m_txtOtherFilesDir; }
    ctlButton *btnFilesDir() const { return m_btnFilesDir; }
    ctlButton *btnExport() const { return m_btnExport; }
    ctlButton *btnCancel() const { return m_btnCancel; }

    // The "Export" button's action.
    void Export();
    // Every control into the page's export settings.
    void StoreSettings();
    // The settings as the controls show them.
    clsExport ControlValues() const;
    // Whether an export of this dialog succeeded.
    bool Exported() const { return m_exported; }
    // Whether an export is running now.
    bool Exporting() const { return m_exporting; }

    // The messages of the "Export" button's checks, each ended by CR LF;
    // "" when the controls pass.
    QString ValidationMessages() const;

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void LoadValues();
    void UpdateEnabling();
    void BrowseFile(QLineEdit *box, const QString &savedName, bool setFilesDir);
    void BrowseFolder();
    void Cancel();

    clsPage &m_page;
    Settings &m_settings;
    ExportEnvironment &m_env;
    FilePicker m_pickFile;
    FolderPicker m_pickFolder;
    bool m_exporting = false;
    bool m_exported = false;
    bool m_centred = false;
    // The format and language shown for a page that had none (the options'
    // defaults); kFormatUnset when the page had its own.
    qint32 m_defaultFormat = -1;
    QString m_defaultLanguage;

    QRadioButton *m_optStaticPage = nullptr;
    QRadioButton *m_optDynamicPage = nullptr;
    QGroupBox *m_frmDynPage = nullptr;
    QRadioButton *m_optDynMainPage = nullptr;
    QRadioButton *m_optDynIncludedPage = nullptr;
    QLineEdit *m_txtIncludedFileName = nullptr;
    ctlButton *m_btnIncludedFileName = nullptr;
    QCheckBox *m_chkRegen = nullptr;
    ctlFlatCombo *m_cmbDynPageType = nullptr;
    QCheckBox *m_chkCreateCss = nullptr;
    QCheckBox *m_chkCreateJS = nullptr;
    QCheckBox *m_chkSorting = nullptr;
    ctlFlatCombo *m_cmbPageFormat = nullptr;
    QLineEdit *m_txtPageLanguage = nullptr;
    QGroupBox *m_frmMainFileInfo = nullptr;
    QLineEdit *m_txtPathFileName = nullptr;
    ctlButton *m_btnSfogliaFileName = nullptr;
    QLineEdit *m_txtOtherFilesDir = nullptr;
    ctlButton *m_btnFilesDir = nullptr;
    ctlButton *m_btnExport = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// The page type list of the dialog, in index order: ".asp", ".php", ".cfm", ".jsp".
QStringList ExportPageTypes();

// `options` with the page format and language an export takes: its own
// when it has a format, else the options' defaults.
clsExport WithFormatDefaults(clsExport options, const Settings &settings);

// Whether two export settings are the same in everything the project file
// keeps: all but the page format and language.
bool SameStoredSettings(const clsExport &a, const clsExport &b);

} // namespace qob
