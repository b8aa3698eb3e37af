#pragma once
// frmSettings: the options dialog ("&Options..." of the frame and of every
// editor window). Edits the in-memory settings; nothing reaches the settings
// file before the frame closes. No cancel button: "Ok" takes the values,
// "Reset" puts the defaults in at once, and Escape (like closing the window)
// closes it without taking the values shown. A page language that is not a
// language tag is refused: "Ok" shows why and the dialog stays open, with
// nothing taken.
#include "services/FileUtils.h"

#include <QDialog>

#include <functional>

namespace qob {

struct Settings;
class ctlButton;
class ctlButtonImage;
class ctlButtonImage3;
class ctlFlatCombo;
class ctlNumInc;
class ctlText;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    // `settings` must outlive the dialog; `languageFolder` holds the "*.lng" files.
    frmSettings(Settings &settings, const QString &languageFolder, QWidget *parent = nullptr);

    // Replace the information box (message 0500), the error box (message
    // 0316), the colour picker of the grid colour and the browser file
    // dialog; for tests.
    void SetInform(std::function<void(const QString &)> inform) { m_inform = std::move(inform); }
    void SetShowError(std::function<void(const QString &)> showError) { m_showError = std::move(showError); }
    void SetPickColour(std::function<void(ctlButtonImage *)> pick) { m_pickColour = std::move(pick); }
    void SetBrowse(std::function<QString(QWidget *)> browse) { m_browse = std::move(browse); }

    ctlButtonImage3 *chkGridAlign() const { return m_chkGridAlign; }
    ctlButtonImage3 *chkGridShow() const { return m_chkGridShow; }
    ctlButtonImage3 *chkOnFlySelection() const { return m_chkOnFlySelection; }
    ctlButtonImage3 *chkShowPropAfterDraw() const { return m_chkShowPropAfterDraw; }
    ctlNumInc *txtGridWidth() const { return m_txtGridWidth; }
    ctlButtonImage *picGridColor() const { return m_picGridColor; }
    ctlButtonImage3 *chkBackupFiles() const { return m_chkBackupFiles; }
    ctlButtonImage3 *chkCheckBeforeExport() const { return m_chkCheckBeforeExport; }
    ctlButtonImage3 *chkSmartGuides() const { return m_chkSmartGuides; }
    ctlButtonImage3 *chkCustomProp() const { return m_chkCustomProp; }
    ctlNumInc *txtAutosave() const { return m_txtAutosave; }
    ctlFlatCombo *cmbPageFormat() const { return m_cmbPageFormat; }
    ctlText *txtPageLanguage() const { return m_txtPageLanguage; }
    ctlText *txtBrowser() const { return m_txtBrowser; }
    ctlButton *btnBrowser() const { return m_btnBrowser; }
    ctlButtonImage3 *chkAltBrowser() const { return m_chkAltBrowser; }
    ctlFlatCombo *cmbLanguage() const { return m_cmbLanguage; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnReset() const { return m_btnReset; }

    // The "Ok" and "Reset" buttons' actions.
    void Ok();
    void Reset();

private:
    void LoadValues();
    void OnBrowse();

    Settings &m_settings;
    QString m_languageFolder;
    std::function<void(const QString &)> m_inform;
    std::function<void(const QString &)> m_showError;
    std::function<void(ctlButtonImage *)> m_pickColour;
    std::function<QString(QWidget *)> m_browse;

    ctlButtonImage3 *m_chkGridAlign = nullptr;
    ctlButtonImage3 *m_chkGridShow = nullptr;
    ctlButtonImage3 *m_chkOnFlySelection = nullptr;
    ctlButtonImage3 *m_chkShowPropAfterDraw = nullptr;
    ctlNumInc *m_txtGridWidth = nullptr;
    ctlButtonImage *m_picGridColor = nullptr;
    ctlButtonImage3 *m_chkBackupFiles = nullptr;
    ctlButtonImage3 *m_chkCheckBeforeExport = nullptr;
    ctlButtonImage3 *m_chkSmartGuides = nullptr;
    ctlButtonImage3 *m_chkCustomProp = nullptr;
    ctlNumInc *m_txtAutosave = nullptr;
    ctlFlatCombo *m_cmbPageFormat = nullptr;
    ctlText *m_txtPageLanguage = nullptr;
    ctlText *m_txtBrowser = nullptr;
    ctlButton *m_btnBrowser = nullptr;
    ctlButtonImage3 *m_chkAltBrowser = nullptr;
    ctlFlatCombo *m_cmbLanguage = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnReset = nullptr;
};

// The browse button's filter: "Applications (*.exe)" and "All Files (*.*)".
QList<FileFilter> BrowserFileFilter();

} // namespace qob
