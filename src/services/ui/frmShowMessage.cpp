/*
 * Builds the fixed-width modal window that shows an id-conflict report: a bold title, a read-only
 * text box holding the report after BoxText, three tips, and a Close button at the right.
 * ShowIdConflictWindow makes the window on the stack over its owner and runs it with exec, so the
 * call returns only once the window is closed. TranslateForm is called last, after every child
 * widget and its text exists.
 */
#include "services/ui/frmShowMessage.h"

#include "controls/ctlButton.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qob {
namespace {

// Labels are plain text, so a tip or report with angle brackets is never read as rich text. They
// wrap so the long tips fit the fixed width.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmShowMessage::frmShowMessage(const QString &report, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmShowMessage"));
    setWindowTitle(QStringLiteral("Attention"));

    QLabel *title = MakeLabel(this, "lblTitle", QStringLiteral("ID Conflict Has Been Detected!"));
    QFont bold = title->font();
    bold.setBold(true);
    // The title is 1.2 times the inherited size; a 9-point font becomes 10.8 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);

    m_txtMessage = new QPlainTextEdit(this);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    // Each report line stays on one line and scrolls sideways instead of wrapping.
    m_txtMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtMessage->setPlainText(BoxText(report));
    m_txtMessage->setMinimumHeight(150);

    QLabel *tip1 = MakeLabel(this, "lblTip1", QStringLiteral("This is a list of objects that have the same id."));
    QLabel *tip2 = MakeLabel(this, "lblTip2",
                             QStringLiteral("Before generate make sure that all objects have a unique id because "
                                            "the generated page MAY NOT BE CORRECT!"));
    QLabel *tip3 = MakeLabel(this, "lblTip3",
                             QStringLiteral("For correct this problem you can rename objects in this page, in all "
                                            "imported pages or change the prefix of imported pages."));

    m_btnClose = new ctlButton(QStringLiteral("Close"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(80, 23);
    m_btnClose->SetDefault(true);
    m_btnClose->SetCancel(true);
    connect(m_btnClose, &ctlButton::Click, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(title);
    // Stretch factor 1: the report box alone takes any extra height the layout gets.
    layout->addWidget(m_txtMessage, 1);
    layout->addWidget(tip1);
    layout->addWidget(tip2);
    layout->addWidget(tip3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    layout->addLayout(buttons);
    // Only the width is fixed; the height follows the layout.
    setFixedWidth(460);

    TranslateForm(this);
}

void ShowIdConflictWindow(QWidget *owner, const QString &report)
{
    // exec blocks until the window closes, and its result is not used.
    frmShowMessage window(report, owner);
    window.exec();
}

} // namespace qob
