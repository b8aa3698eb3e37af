/*
 * Builds the recent-files submenus with four fixed entries, fills them from a list of paths, and
 * keeps the settings' sRecentFiles list free of case-insensitive duplicates, newest first and at
 * most kRecentFileCount long. OpenRecentFile opens a path that is still a file; otherwise it
 * reports the error, drops the path from the list and refreshes the frame's menu and every editor
 * window's menu.
 */
#include "editor/frmContainer.h"

#include "editor/frmEditor.h"
#include "services/Language.h"
#include "services/Settings.h"
#include "services/ui/AppContext.h"
#include "services/ui/TranslateForm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace qob {

// ---- recent files ---------------------------------------------------------------------

QMenu *frmContainer::BuildRecentMenu(QMenu *parentMenu, QObject *owner, std::array<QAction *, 4> &entries)
{
    // The submenu starts disabled (see the end of this method) and is enabled only once
    // ShowRecentFiles finds a non-empty path.
    auto *menu = new QMenu(QStringLiteral("Recent files"), parentMenu);
    menu->setObjectName(QStringLiteral("mnuRecentFiles"));
    // A disabled action that only serves as a header; like the entries, it belongs to owner rather
    // than to the menu.
    auto *title = new QAction(QStringLiteral("Recent List"), owner);
    title->setObjectName(QStringLiteral("mnuRecentList"));
    title->setEnabled(false);
    menu->addAction(title);
    menu->addSeparator();
    for (int i = 0; i < 4; ++i) {
        auto *entry = new QAction(owner);
        entry->setObjectName(QStringLiteral("mnuRecent"));
        // All four entries share the object name mnuRecent, so only the index 1 to 4 set here
        // tells them apart.
        SetControlIndex(entry, i + 1);
        entry->setVisible(false);
        menu->addAction(entry);
        entries[std::size_t(i)] = entry;
    }
    parentMenu->addMenu(menu);
    menu->setEnabled(false);
    return menu;
}

void frmContainer::ShowRecentFiles(QMenu *menu, const std::array<QAction *, 4> &entries, const QStringList &files)
{
    for (int i = 0; i < 4; ++i) {
        // value() gives an empty string past the end of the list, so a list shorter than four
        // hides the remaining entries.
        const QString file = files.value(i);
        QAction *entry = entries[std::size_t(i)];
        // The entry's text is the path itself: no "&" access keys.
        entry->setText(QString(file).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The data holds the raw path, without the doubled ampersands, for the handler that opens
        // it.
        entry->setData(file);
        entry->setVisible(!file.isEmpty());
    }
    bool any = false;
    // The whole list is checked, not only its first four paths.
    for (const QString &file : files)
        any = any || !file.isEmpty();
    menu->setEnabled(any);
}

void frmContainer::OpenRecentFile(const QString &path)
{
    // isFile() is false both for a missing path and for a folder.
    if (QFileInfo(path).isFile()) {
        OpenProjectWindow(path);
        return;
    }
    m_ctx.UI().ShowError(TranslateMessageWith(QStringLiteral("0014"), QStringLiteral("File '%1' does not exist."), path));
    RemoveRecentFile(path);
    RefreshRecentMenus();
}

void frmContainer::AddRecentFile(const QString &path)
{
    QStringList &files = m_ctx.settings.sRecentFiles;
    // A path already listed, in any letter case, makes the method return early: it keeps its old
    // place and is not moved to the front.
    for (const QString &file : files)
        if (file.compare(path, Qt::CaseInsensitive) == 0)
            return;
    files.prepend(path);
    // The oldest paths, at the end, are dropped until the cap holds.
    while (files.size() > kRecentFileCount)
        files.removeLast();
}

void frmContainer::RemoveRecentFile(const QString &path)
{
    // Removes every entry that matches the path, ignoring letter case.
    m_ctx.settings.sRecentFiles.removeIf(
        [&path](const QString &file) { return file.compare(path, Qt::CaseInsensitive) == 0; });
}

void frmContainer::RefreshRecentMenus()
{
    ShowRecentFiles(m_recentMenu, m_recent, m_ctx.settings.sRecentFiles);
    for (frmEditor *editor : EditorWindows())
        editor->RefreshRecentMenu(m_ctx.settings.sRecentFiles);
}

} // namespace qob
