/*
 * Shows the publish check's findings for an editor's page in a dialog, one list line per finding,
 * with the finding's object id kept in the line's data. A double click looks that id up among the
 * page's objects, makes that object the only selection, settles the document, scrolls to the
 * object and redraws the editor. ShowPublishCheck opens the dialog modeless beside the editor and
 * deletes it on close. PublishCheckAllowsExport runs it modally, and only when there are findings.
 * The editor is held through a QPointer, so a double click after the editor is gone does nothing.
 */
#include "editor/frmPublishCheck.h"

#include "controls/ctlButton.h"
#include "document/PageDocument.h"
#include "editor/frmEditor.h"
#include "model/ObjectOperations.h"
#include "model/PageGeometry.h"
#include "model/clsPage.h"
#include "services/Language.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qob {

namespace {

// The role under which each line keeps its finding's object id, as a string that is empty when the
// finding names no object.
constexpr int kObjectIdRole = Qt::UserRole;

} // namespace

frmPublishCheck::frmPublishCheck(frmEditor &editor, const std::vector<PublishFinding> &findings, bool beforeExport,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_editor(&editor)
{
    setObjectName(QStringLiteral("frmPublishCheck"));
    setWindowTitle(QStringLiteral("Check Before Publishing"));

    auto *intro = new QLabel(QStringLiteral("Double-click a line to select its object."), this);
    intro->setObjectName(QStringLiteral("lblFindings"));
    intro->setWordWrap(true);

    m_lstFindings = new QListWidget(this);
    m_lstFindings->setObjectName(QStringLiteral("lstFindings"));
    m_lstFindings->setWordWrap(true);
    m_lstFindings->setMinimumSize(520, 220);
    for (const PublishFinding &finding : findings) {
        auto *item = new QListWidgetItem(finding.text, m_lstFindings);
        item->setData(kObjectIdRole, finding.objectId);
    }
    // The first line is made current only when there is one, since an empty list has no row 0.
    if (m_lstFindings->count() > 0)
        m_lstFindings->setCurrentRow(0);
    connect(m_lstFindings, &QListWidget::itemDoubleClicked, this, &frmPublishCheck::SelectObjectOf);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Before an export, "Export Anyway" accepts, which exec() reports as QDialog::Accepted. Cancel
    // and Close both reject.
    if (beforeExport) {
        m_btnExport = MakeFormButton(this, "btnExport", QStringLiteral("Export Anyway"), 100);
        connect(m_btnExport, &ctlButton::Click, this, &QDialog::accept);
        buttons->addWidget(m_btnExport);
        m_btnClose = MakeFormButton(this, "btnCancel", QStringLiteral("Cancel"), 100);
    } else {
        m_btnClose = MakeFormButton(this, "btnClose", QStringLiteral("Close"), 100);
    }
    m_btnClose->SetCancel(true);
    // Escape always presses the close button, but it is the default button only when no export
    // waits on the answer.
    m_btnClose->SetDefault(!beforeExport);
    connect(m_btnClose, &ctlButton::Click, this, &QDialog::reject);
    buttons->addWidget(m_btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(intro);
    layout->addWidget(m_lstFindings, 1);
    layout->addLayout(buttons);

    // Runs after every child has been made and given its object name.
    TranslateForm(this);
}

void frmPublishCheck::SelectObjectOf(QListWidgetItem *item)
{
    // The QPointer is null when the editor closed after the dialog opened.
    if (!item || !m_editor)
        return;
    const QString id = item->data(kObjectIdRole).toString();
    // Lines that name no object, such as the "nothing to mend" line, select nothing.
    if (id.isEmpty())
        return;
    PageDocument &doc = m_editor->Document();
    clsPage &page = doc.Page();
    for (const auto &object : page.CollObjects) {
        // The page's own objects: the check names them by their qualified id.
        if (QualifiedId(page.sPrefix, object->sId) != id)
            continue;
        // Every selection is cleared first so that only the found object stays selected. The
        // document then settles the change before the scroll and the full redraw.
        SelectAll(page, false);
        object->bSelected = true;
        doc.Settle();
        m_editor->ScrollToObject(*object);
        m_editor->RedrawPage();
        // The first object with the id ends the search.
        return;
    }
}

void ShowPublishCheck(frmEditor &editor)
{
    std::vector<PublishFinding> findings = CheckBeforePublishing(editor.Document().Page());
    // An empty check still opens the window, with one line that has an empty object id, so a
    // double click on it does nothing.
    if (findings.empty())
        findings.push_back({PublishFinding::Kind::NoAltText, QString(),
                            TranslateMessage(QStringLiteral("0340"), QStringLiteral("The check found nothing to mend."))});
    // As a child of the editor, the dialog goes away with the editor at the latest.
    // WA_DeleteOnClose frees it when the user closes it first.
    auto *window = new frmPublishCheck(editor, findings, false, &editor);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

bool PublishCheckAllowsExport(frmEditor &editor)
{
    const std::vector<PublishFinding> findings = CheckBeforePublishing(editor.Document().Page());
    // With no findings the export goes on and nothing is shown.
    if (findings.empty())
        return true;
    // A modal dialog on the stack, parented to the editor's top-level window. Only "Export Anyway"
    // makes exec() return Accepted.
    frmPublishCheck window(editor, findings, true, editor.window());
    return window.exec() == QDialog::Accepted;
}

} // namespace qob
