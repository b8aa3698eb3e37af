/*
 * Lets the user decide, copy by copy, what becomes of autosaved page copies. The constructor keeps
 * the entries with one action per entry, all Later, then lists the first batch. ListNext adds up
 * to kMaxListed rows, each carrying its entry's index, and selects them all. Recover and Discard
 * go through Decide, which records the action for each selected row and removes that row. When the
 * list empties, the next batch is listed, or the dialog accepts when no entries are left.
 * UpdateButtons sets the buttons from the rows that are selected.
 */
#include "editor/frmRecovery.h"

#include "controls/ctlButton.h"
#include "editor/VisibleCaption.h"
#include "services/Language.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qob {
namespace {

// Column 0 keeps the row's index into m_entries under this role, so a row stays tied to its entry
// after other rows are removed.
constexpr int kEntryRole = Qt::UserRole;

} // namespace

frmRecovery::frmRecovery(const std::vector<RecoveryEntry> &entries, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_entries(entries),
      m_actions(entries.size(), RecoveryAction::Later)
{
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Recover Pages"));

    auto *title = new QLabel(QStringLiteral("QOB Editor did not end normally. These pages had changes that were "
                                            "not saved; their last autosaved copies can be recovered."),
                             this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstCopies"));
    m_list->setRootIsDecorated(false);
    // Extended selection lets one button press decide many rows.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({TranslateMessage(QStringLiteral("0606"), QStringLiteral("Page")),
                             TranslateMessage(QStringLiteral("0607"), QStringLiteral("Original File")),
                             TranslateMessage(QStringLiteral("0608"), QStringLiteral("Saved"))});
    m_list->setMinimumSize(560, 160);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_lblMore = new QLabel(this);
    m_lblMore->setObjectName(QStringLiteral("lblMore"));
    m_lblMore->setTextFormat(Qt::PlainText);
    m_lblMore->setWordWrap(true);

    m_btnRecover = MakeFormButton(this, "btnRecover", QStringLiteral("Recover"), 80);
    m_btnRecover->SetDefault(true);
    m_btnDiscard = MakeFormButton(this, "btnDiscard", QStringLiteral("Discard"), 80);
    m_btnLater = MakeFormButton(this, "btnLater", QStringLiteral("Later"), 80);
    m_btnLater->SetCancel(true);
    connect(m_btnRecover, &ctlButton::Click, this, &frmRecovery::Recover);
    connect(m_btnDiscard, &ctlButton::Click, this, &frmRecovery::Discard);
    connect(m_btnLater, &ctlButton::Click, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmRecovery::UpdateButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRecover);
    buttons->addWidget(m_btnDiscard);
    buttons->addWidget(m_btnLater);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_lblMore);
    layout->addLayout(buttons);

    TranslateForm(this);
    // Lists the first batch, which also sets the buttons' state and the note about further copies.
    ListNext();
}

void frmRecovery::ListNext()
{
    const QLocale locale;
    // Blocks itemSelectionChanged while rows are added and selected; UpdateButtons runs once at
    // the end instead.
    const QSignalBlocker quiet(m_list);
    // With 250 entries, the first call lists 0 to 99, the next 100 to 199, and the third lists 200
    // to 249, since end is min(250, 300) = 250.
    const std::size_t end = std::min(m_entries.size(), m_listed + kMaxListed);
    for (; m_listed < end; ++m_listed) {
        const RecoveryEntry &e = m_entries[m_listed];
        QString caption = e.record.sCaption;
        // Drops the trailing "*" that an unsaved caption carries.
        if (caption.endsWith(QLatin1Char('*')))
            caption.chop(1);
        const QString original = e.record.sOriginalPath.isEmpty()
            ? TranslateMessage(QStringLiteral("0609"), QStringLiteral("(never saved)"))
            : e.record.sOriginalPath;
        // For a copy that cannot be read, the Page column shows the error and the Original File
        // column stays empty. The Saved time is shown either way, in local time and short format.
        auto *item = new QTreeWidgetItem(
            m_list, {VisibleCaption(e.IsReadable() ? caption : e.sError), e.IsReadable() ? VisibleCaption(original) : QString(),
                     locale.toString(e.record.dtSaved.toLocalTime(), QLocale::ShortFormat)});
        item->setData(0, kEntryRole, int(m_listed));
        if (!e.IsReadable()) {
            item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
            item->setToolTip(0, VisibleCaption(e.sError));
        }
        // Each new row starts selected, so pressing Recover at once acts on the whole batch.
        item->setSelected(true);
    }
    // With 250 entries and the first batch listed, waiting is 150 and the note names 150 more
    // copies.
    const std::size_t waiting = m_entries.size() - m_listed;
    // Computed, so not one of the form's designed texts: empty when hidden.
    m_lblMore->setText(waiting == 0 ? QString()
                                    : TranslateMessageWith(QStringLiteral("0612"),
                                                           QStringLiteral("%1 more copies are listed when these are decided."),
                                                           QString::number(waiting)));
    m_lblMore->setVisible(waiting > 0);
    UpdateButtons();
}

void frmRecovery::Recover()
{
    Decide(RecoveryAction::Recover);
}

void frmRecovery::Discard()
{
    Decide(RecoveryAction::Discard);
}

void frmRecovery::Decide(RecoveryAction action)
{
    // The selection is taken before the loop because deleting items changes it.
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    {
        // One change of the selection for all rows, not one per row.
        const QSignalBlocker quiet(m_list);
        for (QTreeWidgetItem *item : selected) {
            const auto index = std::size_t(item->data(0, kEntryRole).toInt());
            // A copy that cannot be read can only be discarded.
            if (action == RecoveryAction::Recover && !m_entries[index].IsReadable())
                continue;
            // Rows that Recover skipped stay listed and selected, with their action still Later.
            m_actions[index] = action;
            delete item;
        }
    }
    // An emptied list with entries left brings the next batch. ListNext updates the buttons
    // itself, hence the return.
    if (m_list->topLevelItemCount() == 0 && m_listed < m_entries.size()) {
        ListNext();
        return;
    }
    // Every entry is decided, so the dialog accepts. UpdateButtons still runs on the empty
    // selection.
    if (m_list->topLevelItemCount() == 0)
        accept();
    UpdateButtons();
}

void frmRecovery::UpdateButtons()
{
    bool readable = false;
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Recover is enabled when at least one selected row is readable, and Discard whenever anything
    // is selected. With one readable and one unreadable row selected, both are enabled, and
    // Recover acts only on the readable row.
    for (const QTreeWidgetItem *item : selected)
        readable = readable || m_entries[std::size_t(item->data(0, kEntryRole).toInt())].IsReadable();
    m_btnRecover->setEnabled(readable);
    m_btnDiscard->setEnabled(!selected.isEmpty());
}

} // namespace qob
