#pragma once
// frmShowMessage: the modal window that lists id conflicts (objects of a
// page, and of its imported pages, that share an id).
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace qob {

class ctlButton;

class frmShowMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmShowMessage(const QString &report, QWidget *parent = nullptr);

    QPlainTextEdit *txtMessage() const { return m_txtMessage; }
    ctlButton *btnClose() const { return m_btnClose; }

private:
    QPlainTextEdit *m_txtMessage = nullptr;
    ctlButton *m_btnClose = nullptr;
};

// Shows the report modally over `owner`.
void ShowIdConflictWindow(QWidget *owner, const QString &report);

} // namespace qob
