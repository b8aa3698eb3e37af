#pragma once
// frmHTMLEditor: the modal editor of a block of raw HTML (HTML block objects
// and the page's four code blocks). It edits a text and gives it back; it
// knows nothing about the object or page the text belongs to.
//
// A bar of buttons inserts ready-made fragments at the caret (replacing the
// selection). While the dialog is open, Tab types a tab character into the
// text wherever the focus is in the dialog, and Shift+Tab / Ctrl+Tab do
// nothing; auto-repeated Tabs move the focus as usual.
#include <QDialog>

class QPlainTextEdit;

namespace qob {

class ctlButton;

class frmHTMLEditor : public QDialog {
    Q_OBJECT
public:
    // The fragment buttons, left to right.
    enum Fragment { Table, Script, Style, Applet, Form, Flash, Sound, ScriptLink, StyleLink, FragmentCount };

    explicit frmHTMLEditor(const QString &text, QWidget *parent = nullptr);
    ~frmHTMLEditor() override;

    // The text handed in after "Cancel" or closing, the box's text after "Ok".
    QString Result() const { return m_result; }

    // The fragment a button inserts; every line ends with CR LF.
    static QString FragmentText(Fragment fragment);

    QPlainTextEdit *txtText() const { return m_txtText; }
    ctlButton *FragmentButton(Fragment fragment) const { return m_fragmentButtons[fragment]; }
    ctlButton *btnOk() const { return m_btnOk; }
    ctlButton *btnCancel() const { return m_btnCancel; }

    void Ok();
    void InsertFragment(Fragment fragment);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void InstallKeyFilter(bool on);

    QString m_result;
    bool m_filtering = false;
    QPlainTextEdit *m_txtText = nullptr;
    ctlButton *m_fragmentButtons[FragmentCount] = {};
    ctlButton *m_btnOk = nullptr;
    ctlButton *m_btnCancel = nullptr;
};

// Opens the editor modally on `text`: the edited text after "Ok", the text
// unchanged after "Cancel" or closing. `accepted` (when given) tells which.
QString EditHTMLText(const QString &text, QWidget *parent = nullptr, bool *accepted = nullptr);

} // namespace qob
