#include "editor/frmContainer.h"

#include "editor/frmContainer_Shared.h"
#include "editor/frmEditor.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace qob {
namespace {

// Lays the editor windows that are not minimised side by side across the
// window area, in rows (horizontally) or in columns.
void TileEditors(const QList<frmEditor *> &editors, const QRect &area, bool horizontally)
{
    QList<QMdiSubWindow *> windows;
    for (frmEditor *editor : editors)
        if (!editor->SubWindow()->isMinimized())
            windows << editor->SubWindow();
    if (windows.isEmpty())
        return;
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (horizontally)
            windows[i]->setGeometry(0, i * (area.height() / n), area.width(), area.height() / n);
        else
            windows[i]->setGeometry(i * (area.width() / n), 0, area.width() / n, area.height());
    }
}

} // namespace

// ---- window arrangement -----------------------------------------------------------------

void frmContainer::TileHorizontally()
{
    TileEditors(EditorWindows(), m_mdi->viewport()->rect(), true);
}

void frmContainer::TileVertically()
{
    TileEditors(EditorWindows(), m_mdi->viewport()->rect(), false);
}

void frmContainer::Cascade()
{
    // In stacking order, the front window last, each one a title bar lower
    // and further right than the one before. All take one size: the area
    // less the steps, but the size of a new window where the area has room
    // for it; where the steps would leave the area they start again.
    QList<QMdiSubWindow *> windows;
    const auto stacked = m_mdi->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow *window : stacked) {
        const frmEditor *editor = EditorOf(window);
        if (editor && !editor->property(kClosedProperty).toBool() && !window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    const int n = int(windows.size());
    const int width = std::max(area.width() - (n - 1) * step, std::min(kEditorWidth, area.width()));
    const int height = std::max(area.height() - (n - 1) * step, std::min(kEditorHeight, area.height()));
    const int places = 1 + std::max(0, std::min(area.width() - width, area.height() - height) / step);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *window = windows[i];
        window->showNormal();
        const int offset = (i % places) * step;
        window->setGeometry(offset, offset, width, height);
        window->raise();
    }
}

void frmContainer::ArrangeIcons()
{
    // Minimised windows in a row along the bottom, left to right.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (frmEditor *editor : EditorWindows()) {
        QMdiSubWindow *window = editor->SubWindow();
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

} // namespace qob
