#pragma once
// frmLabel: the label text editor ("Label Properties"). Edits the formatted
// text of one label on a work area drawn by the program itself: every
// character carries its own font, colours and link (LabelTextBuffer), the
// lines wrap at characters, and the caret, selection and link markers are
// painted here.
//
// The formatting controls show the format of the character at the caret and
// format what is typed next; a formatting command changes only the selected
// characters. "Ok" writes sFormattedText, sText, iTextAlign and
// sShadowedText; "Cancel" writes nothing. Closing in any way stores the work
// area and selection colours in the settings store.
//
// The openers compare the label's formatted text and alignment with their
// values before the dialog to decide whether the page changed.
#include "document/LabelTextBuffer.h"
#include "generate/TextSurface.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QScrollBar;

namespace qob {

struct FontChoice;
struct Settings;
class Interaction;
class SettingsStore;
class clsObjInfo;
class clsPage;
class ctlButton;
class ctlButtonImage;
class ctlButtonImage3;
class ctlFlatCombo;
class ctlText;
class LabelWorkArea;

class frmLabel : public QDialog {
    Q_OBJECT
public:
    // `label` is a label object (type 2) of `page`; everything must outlive
    // the dialog. `settings` gives the default text colour, `store` keeps the
    // work area and selection colours, `ui` hears errors of the events editor.
    frmLabel(clsObjInfo &label, clsPage &page, Settings &settings, SettingsStore &store, Interaction &ui,
             QWidget *parent = nullptr);
    ~frmLabel() override;

    // Not empty when the label's text could not be read (a broken format
    // code): the dialog then holds no text and must not be shown.
    const QString &LoadError() const { return m_loadError; }

    // Replace the nested dialogs; for tests and hosts.
    // The colour picker of a swatch (afterwards the swatch shows the colour).
    void SetPickColour(std::function<void(ctlButtonImage *)> pick) { m_pickColour = std::move(pick); }
    // The font dialog: true when confirmed, with `font` updated.
    void SetChooseFont(std::function<bool(QWidget *, FontChoice &)> choose) { m_chooseFont = std::move(choose); }
    // The events editor on the label's sEvents.
    void SetEditEvents(std::function<void(clsObjInfo &)> edit) { m_editEvents = std::move(edit); }

    QLabel *lblId() const { return m_lblId; }
    QGroupBox *fraLink() const { return m_fraLink; }
    ctlText *txtLinkName() const { return m_txtLinkName; }
    ctlText *txtLinkTo() const { return m_txtLinkTo; }
    ctlFlatCombo *cmbTarget() const { return m_cmbTarget; }
    ctlText *txtLinkEventsShow() const { return m_txtLinkEventsShow; }
    ctlText *txtLinkEvents() const { return m_txtLinkEvents; }
    ctlButton *btnEvents() const { return m_btnEvents; }
    ctlButton *btnClearLink() const { return m_btnClearLink; }
    ctlButton *btnCreateLink() const { return m_btnCreateLink; }
    ctlFlatCombo *cmbFontFace() const { return m_cmbFontFace; }
    ctlFlatCombo *cmbFontSize() const { return m_cmbFontSize; }
    ctlButtonImage *picForeColor() const { return m_picForeColor; }
    ctlButtonImage *picBackColor() const { return m_picBackColor; }
    ctlButtonImage3 *chkFontTranspBack() const { return m_chkFontTranspBack; }
    ctlButtonImage3 *chkFontBold() const { return m_chkFontBold; }
    ctlButtonImage3 *chkFontItalic() const { return m_chkFontItalic; }
    ctlButtonImage3 *chkFontUnderline() const { return m_chkFontUnderline; }
    ctlButtonImage3 *chkFontStrike() const { return m_chkFontStrike; }
    ctlButtonImage *picTextSelectionColor() const { return m_picTextSelectionColor; }
    ctlButtonImage *picTextBackcolor() const { return m_picTextBackcolor; }
    // Alignment buttons 0 (left), 1 (centre), 2 (right).
    ctlButtonImage3 *btnAlign(int index) const { return m_btnAlign[index]; }
    QWidget *picWork() const;
    QScrollBar *VScroll() const { return m_VScroll; }
    QLabel *lblCoord() const { return m_lblCoord; }
    QLabel *lblTime() const { return m_lblTime; }
    QLabel *lblNumChars() const { return m_lblNumChars; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }

    // The text being edited, the view and what the work area shows.
    const LabelTextBuffer &Text() const { return m_text; }
    int FirstVisibleLine() const { return m_firstVisible; }
    int Alignment() const { return m_alignment; }
    const QImage &WorkImage() const;

    // "Ok": writes the label and closes.
    void Ok();

    void done(int result) override;

private:
    friend class LabelWorkArea;

    QGroupBox *BuildLinkFrame();
    QGroupBox *BuildFormatFrame();

    // ---- work area ----
    void Redraw(bool withCaret);
    bool ScrollTowardCaret();
    void SetFirstVisible(int line);
    void UpdateScrollRange();
    void WorkFocusIn();
    void WorkKey(QKeyEvent *event);
    void WorkMouse(QMouseEvent *event);
    void Copy();
    void Cut();
    void Paste();

    // ---- formatting controls ----
    TextFormat ControlsFormat() const;
    void SetControlsFromText();
    void ShowLinkEvents(const QString &events);
    void ApplyFormat(unsigned fields);
    void OnFaceChosen();
    void OnSizeChosen();
    void ChooseFont();
    void OnColourSwatch(ctlButtonImage *swatch);
    void OnEditEvents();
    void ClearLink();
    void SetAlignment(int alignment);

    clsObjInfo &m_label;
    clsPage &m_page;
    Settings &m_settings;
    SettingsStore &m_store;
    Interaction &m_ui;
    std::function<void(ctlButtonImage *)> m_pickColour;
    std::function<bool(QWidget *, FontChoice &)> m_chooseFont;
    std::function<void(clsObjInfo &)> m_editEvents;

    TextMetricsCache m_metrics;
    QtTextSurface m_measure;
    LabelTextBuffer m_text;
    QString m_loadError;
    int m_firstVisible = 1;
    int m_alignment = 0;
    qint32 m_areaColor = 16777215;
    qint32 m_selColor = 65535;
    // Set while the program sets the formatting controls: they ignore their
    // own change events then.
    bool m_updating = false;
    // Texts of messages 0200 "Row", 0201 "Col" and 0202 "chars".
    QString m_row;
    QString m_col;
    QString m_chars;

    QLabel *m_lblId = nullptr;
    QGroupBox *m_fraLink = nullptr;
    ctlText *m_txtLinkName = nullptr;
    ctlText *m_txtLinkTo = nullptr;
    ctlFlatCombo *m_cmbTarget = nullptr;
    ctlText *m_txtLinkEventsShow = nullptr;
    ctlText *m_txtLinkEvents = nullptr;
    ctlButton *m_btnEvents = nullptr;
    ctlButton *m_btnClearLink = nullptr;
    ctlButton *m_btnCreateLink = nullptr;
    ctlFlatCombo *m_cmbFontFace = nullptr;
    ctlFlatCombo *m_cmbFontSize = nullptr;
    ctlButtonImage *m_picForeColor = nullptr;
    ctlButtonImage *m_picBackColor = nullptr;
    ctlButtonImage3 *m_chkFontTranspBack = nullptr;
    ctlButtonImage3 *m_chkFontBold = nullptr;
    ctlButtonImage3 *m_chkFontItalic = nullptr;
    ctlButtonImage3 *m_chkFontUnderline = nullptr;
    ctlButtonImage3 *m_chkFontStrike = nullptr;
    ctlButtonImage *m_picTextSelectionColor = nullptr;
    ctlButtonImage *m_picTextBackcolor = nullptr;
    ctlButtonImage3 *m_btnAlign[3] = {};
    LabelWorkArea *m_picWork = nullptr;
    QScrollBar *m_VScroll = nullptr;
    QLabel *m_lblCoord = nullptr;
    QLabel *m_lblTime = nullptr;
    QLabel *m_lblNumChars = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// Opens the dialog modally on the label, with the events editor on `page`
// (the page of the active editor window). True when the label's formatted
// text or alignment changed. A label text that cannot be read is reported
// to `ui` and opens nothing.
bool EditLabelProperties(clsObjInfo &label, clsPage &page, Settings &settings, SettingsStore &store,
                         Interaction &ui, QWidget *parent = nullptr);

} // namespace qob
