#pragma once
// "Check Before Publishing": the findings of the check on an editor's page,
// one a line; a double click on a line selects its object in the editor.
// Before an export (the option "Check Before Export") the window asks
// whether to export anyway.
#include "generate/PublishCheck.h"

#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;

namespace qob {

class ctlButton;
class frmEditor;

class frmPublishCheck : public QDialog {
    Q_OBJECT
public:
    // `beforeExport`: the buttons "Export Anyway" and "Cancel" instead of
    // "Close".
    frmPublishCheck(frmEditor &editor, const std::vector<PublishFinding> &findings, bool beforeExport,
                    QWidget *parent = nullptr);

    QListWidget *lstFindings() const { return m_lstFindings; }
    ctlButton *btnExport() const { return m_btnExport; }
    ctlButton *btnClose() const { return m_btnClose; }

private:
    void SelectObjectOf(QListWidgetItem *item);

    QPointer<frmEditor> m_editor;
    QListWidget *m_lstFindings = nullptr;
    ctlButton *m_btnExport = nullptr;
    ctlButton *m_btnClose = nullptr;
};

// The command: checks the editor's page and shows the findings in a window
// of their own beside the editor (a line saying that there are none when
// there are none).
void ShowPublishCheck(frmEditor &editor);

// Before an export: true when the page has no findings or the user chose
// "Export Anyway".
bool PublishCheckAllowsExport(frmEditor &editor);

} // namespace qob
