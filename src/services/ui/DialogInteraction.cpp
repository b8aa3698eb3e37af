#include "services/ui/DialogInteraction.h"

#include "services/ui/FormSupport.h"
#include "services/ui/frmShowMessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace qob {

namespace {

// Room for an extra item beside the title in the title bar: the window's
// icon and its buttons.
constexpr int kTitleBarExtra = 120;

// A box at least as wide as its title needs in the title bar: a short
// message would otherwise give a box whose title is cut.
void FitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A box must not wait where the user cannot see it: behind the start's
// splash window (it stays on top and the box blocks the click that would
// close it), or with a minimised owner, whose boxes the window manager
// keeps minimised with it.
void BringUpOwner(QWidget *owner)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::SplashScreen && window->isVisible())
            window->hide();
    QWidget *top = owner ? owner->window() : nullptr;
    if (top && top->isVisible() && top->isMinimized()) {
        top->showNormal();
        top->raise();
    }
}

} // namespace

void DialogInteraction::ShowError(const QString &text)
{
    BringUpOwner(m_owner);
    QMessageBox box(QMessageBox::Critical, AttentionTitle(), BoxText(text), QMessageBox::Ok, m_owner);
    FitTitle(box);
    box.exec();
}

namespace {

Interaction::Answer AskInBox(QWidget *owner, const QString &title, const QString &text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    BringUpOwner(owner);
    QMessageBox box(QMessageBox::Question, title, BoxText(text), buttons, owner);
    box.setDefaultButton(QMessageBox::Yes);
    FitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Interaction::Answer::Yes;
    case QMessageBox::No:
        return Interaction::Answer::No;
    default:
        // Closing the box: Cancel where there is one, else No.
        return withCancel ? Interaction::Answer::Cancel : Interaction::Answer::No;
    }
}

} // namespace

Interaction::Answer DialogInteraction::Ask(const QString &text, bool withCancel)
{
    return AskInBox(m_owner, AttentionTitle(), text, withCancel);
}

Interaction::Answer DialogInteraction::AskWithTitle(const QString &title, const QString &text)
{
    return AskInBox(m_owner, title, text, false);
}

void DialogInteraction::SetStatusText(const QString &text)
{
    if (m_status)
        m_status(text);
}

void DialogInteraction::ShowProgress(int percent)
{
    if (m_progress)
        m_progress(percent);
}

void DialogInteraction::ShowIdConflicts(const QString &report)
{
    BringUpOwner(m_owner);
    ShowIdConflictWindow(m_owner, report);
}

} // namespace qob
