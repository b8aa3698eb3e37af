#pragma once
// frmPicture: the picture properties dialog ("Picture Properties"). Edits one
// picture object: its image file, size options, link and alternative text,
// export format, events and effects, with a preview of the image.
//
// "Ok" stores the boxes and options; "Cancel" stores none of them. The
// clipboard, events and effects buttons change the object at once, and
// "Cancel" does not undo them. The openers mark the page changed afterwards
// and repaint the editor.
#include <QDialog>

#include <functional>

class QLabel;
class QRadioButton;

namespace qob {

struct Settings;
class Interaction;
class PicturePreview;
class TempFolder;
class clsObjInfo;
class clsPage;
class ctlButton;
class ctlButtonImage3;
class ctlText;

class frmPicture : public QDialog {
    Q_OBJECT
public:
    // `picture` is a picture object (type 4); everything must outlive the
    // dialog. `settings` keeps the picture folder, `temp` receives temporary
    // picture files, errors go to `ui`.
    frmPicture(clsObjInfo &picture, Settings &settings, TempFolder &temp, Interaction &ui, QWidget *parent = nullptr);
    ~frmPicture() override;

    // Replace the nested dialogs and the clipboard; for tests and hosts.
    void SetBrowse(std::function<QString(QWidget *)> browse) { m_browse = std::move(browse); }
    // The events editor and the effects dialog on the picture. The effects
    // button is enabled while an effects dialog is set.
    void SetEditEvents(std::function<void(clsObjInfo &)> edit) { m_editEvents = std::move(edit); }
    void SetEditEffects(std::function<void(clsObjInfo &)> edit);

    QLabel *lblId() const { return m_lblId; }
    ctlText *txtFileName() const { return m_txtFileName; }
    ctlButton *btnSfoglia() const { return m_btnSfoglia; }
    ctlButtonImage3 *chkOriginalSize() const { return m_chkOriginalSize; }
    ctlButtonImage3 *chkTile() const { return m_chkTile; }
    ctlButtonImage3 *chkProportion() const { return m_chkProportion; }
    PicturePreview *picShow() const { return m_picShow; }
    ctlButton *btnGetPicFromClipboard() const { return m_btnGetPicFromClipboard; }
    ctlText *txtAltText() const { return m_txtAltText; }
    ctlText *txtAName() const { return m_txtAName; }
    ctlText *txtLinkTo() const { return m_txtLinkTo; }
    ctlText *txtTarget() const { return m_txtTarget; }
    ctlText *txtEvents() const { return m_txtEvents; }
    ctlButton *btnEvents() const { return m_btnEvents; }
    ctlText *txtEffects() const { return m_txtEffects; }
    ctlButton *btnEffects() const { return m_btnEffects; }
    QRadioButton *optExpAuto() const { return m_optExpAuto; }
    QRadioButton *optExpJPEG() const { return m_optExpJPEG; }
    QRadioButton *optExpPNG() const { return m_optExpPNG; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }
    // True after a file was chosen and previewed.
    bool FileChosen() const { return m_fileChosen; }

    // The buttons' actions.
    void Ok();
    void GetPictureFromClipboard();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ShowPreview();
    void ShowEffectsText();
    void RebuildObjectBitmap();
    void OnBrowse();

    clsObjInfo &m_object;
    Settings &m_settings;
    TempFolder &m_temp;
    Interaction &m_ui;
    bool m_fileChosen = false;
    std::function<QString(QWidget *)> m_browse;
    std::function<void(clsObjInfo &)> m_editEvents;
    std::function<void(clsObjInfo &)> m_editEffects;

    QLabel *m_lblId = nullptr;
    ctlText *m_txtFileName = nullptr;
    ctlButton *m_btnSfoglia = nullptr;
    ctlButtonImage3 *m_chkOriginalSize = nullptr;
    ctlButtonImage3 *m_chkTile = nullptr;
    ctlButtonImage3 *m_chkProportion = nullptr;
    PicturePreview *m_picShow = nullptr;
    ctlButton *m_btnGetPicFromClipboard = nullptr;
    ctlText *m_txtAltText = nullptr;
    ctlText *m_txtAName = nullptr;
    ctlText *m_txtLinkTo = nullptr;
    ctlText *m_txtTarget = nullptr;
    ctlText *m_txtEvents = nullptr;
    ctlButton *m_btnEvents = nullptr;
    ctlText *m_txtEffects = nullptr;
    ctlButton *m_btnEffects = nullptr;
    QRadioButton *m_optExpAuto = nullptr;
    QRadioButton *m_optExpJPEG = nullptr;
    QRadioButton *m_optExpPNG = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// Opens the dialog modally on the picture, with the events editor on `page`
// (the page of the active editor window) and the effects dialog; true when
// "Ok" was pressed.
bool EditPictureProperties(clsObjInfo &picture, clsPage &page, Settings &settings, TempFolder &temp,
                           Interaction &ui, QWidget *parent = nullptr);

} // namespace qob
