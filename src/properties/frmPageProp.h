#pragma once
// frmPageProp: the page properties dialog ("Main Page settings"). Edits the
// page's own fields - title and meta texts, colours, link colours, background
// picture, the four code blocks, the id prefix, keywords and inheritance -
// in place on "Ok"; "Cancel" stores nothing. The events "..." opens the
// events editor, which writes the page's sEvents itself on its own "Ok", so
// that change stays even when this dialog is cancelled.
//
// The openers copy the page before (CopyPage), then mark the document
// changed when PagePropertiesDiffer says so, and repaint the page.
#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace qob {

struct Settings;
class Interaction;
class PicturePreview;
class TempFolder;
class clsPage;
class ctlButton;
class ctlButtonImage;
class ctlButtonImage3;
class ctlText;

class frmPageProp : public QDialog {
    Q_OBJECT
public:
    // Every argument must outlive the dialog. `settings` keeps the picture
    // folder (sRecentImages); `temp` receives the background's temporary
    // picture file; errors go to `ui`.
    frmPageProp(clsPage &page, Settings &settings, TempFolder &temp, Interaction &ui, QWidget *parent = nullptr);

    // Replace the nested dialogs and pickers; for tests and hosts.
    // The colour picker of a swatch (afterwards the swatch shows the colour).
    void SetPickColour(std::function<void(ctlButtonImage *)> pick) { m_pickColour = std::move(pick); }
    // The open dialog of the background picture: a path, "" when cancelled.
    void SetBrowse(std::function<QString(QWidget *)> browse) { m_browse = std::move(browse); }
    // The HTML editor: the edited text, or the text unchanged.
    void SetEditHTML(std::function<QString(const QString &)> edit) { m_editHTML = std::move(edit); }
    // The events editor on the page's own events.
    void SetEditEvents(std::function<void(clsPage &)> edit) { m_editEvents = std::move(edit); }

    ctlText *txtTitle() const { return m_txtTitle; }
    ctlText *txtDescription() const { return m_txtDescription; }
    ctlText *txtAuthor() const { return m_txtAuthor; }
    ctlText *txtCopyRight() const { return m_txtCopyRight; }
    ctlButtonImage *picForeColor() const { return m_picForeColor; }
    ctlButtonImage *picBackColor() const { return m_picBackColor; }
    ctlButtonImage *picLink() const { return m_picLink; }
    ctlButtonImage *picVLink() const { return m_picVLink; }
    ctlButtonImage *picALink() const { return m_picALink; }
    ctlText *txtBackGround() const { return m_txtBackGround; }
    ctlButton *btnSfoglia() const { return m_btnSfoglia; }
    PicturePreview *picShow() const { return m_picShow; }
    // The four code boxes in the order top, head, end of body, end of page,
    // and their "..." buttons.
    enum CodeBlock { TopPage, HeadHTML, EndBody, BottomPage, CodeBlockCount };
    ctlText *CodeBox(CodeBlock block) const { return m_codeBoxes[block]; }
    ctlButton *CodeButton(CodeBlock block) const { return m_codeButtons[block]; }
    ctlText *txtPageEvents() const { return m_txtPageEvents; }
    ctlButton *btnPageEvents() const { return m_btnPageEvents; }
    ctlText *txtPagePrefix() const { return m_txtPagePrefix; }
    QPlainTextEdit *txtKeywords() const { return m_txtKeywords; }
    ctlButtonImage3 *chkInherits() const { return m_chkInherits; }
    QWidget *lblInherit() const { return m_lblInherit; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }
    // True after a background picture was chosen and previewed.
    bool BackgroundLoaded() const { return m_backgroundLoaded; }

    // The buttons' actions.
    void Ok();
    void InheritNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadValues();
    void ShowEventsText();
    void OnBrowse();
    void OnEditCode(CodeBlock block);
    void OnEditEvents();

    clsPage &m_page;
    Settings &m_settings;
    TempFolder &m_temp;
    Interaction &m_ui;
    bool m_backgroundLoaded = false;
    std::function<void(ctlButtonImage *)> m_pickColour;
    std::function<QString(QWidget *)> m_browse;
    std::function<QString(const QString &)> m_editHTML;
    std::function<void(clsPage &)> m_editEvents;

    ctlText *m_txtTitle = nullptr;
    ctlText *m_txtDescription = nullptr;
    ctlText *m_txtAuthor = nullptr;
    ctlText *m_txtCopyRight = nullptr;
    ctlButtonImage *m_picForeColor = nullptr;
    ctlButtonImage *m_picBackColor = nullptr;
    ctlButtonImage *m_picLink = nullptr;
    ctlButtonImage *m_picVLink = nullptr;
    ctlButtonImage *m_picALink = nullptr;
    ctlText *m_txtBackGround = nullptr;
    ctlButton *m_btnSfoglia = nullptr;
    PicturePreview *m_picShow = nullptr;
    ctlText *m_codeBoxes[CodeBlockCount] = {};
    ctlButton *m_codeButtons[CodeBlockCount] = {};
    ctlText *m_txtPageEvents = nullptr;
    ctlButton *m_btnPageEvents = nullptr;
    ctlText *m_txtPagePrefix = nullptr;
    QPlainTextEdit *m_txtKeywords = nullptr;
    ctlButtonImage3 *m_chkInherits = nullptr;
    QWidget *m_lblInherit = nullptr;
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// Opens the dialog modally on the page; true when "Ok" was pressed.
bool EditPageProperties(clsPage &page, Settings &settings, TempFolder &temp, Interaction &ui,
                        QWidget *parent = nullptr);

} // namespace qob
