/*
 * Keeps the interface answering and stoppable while an export runs in the interface thread. The
 * constructor gives the environment a stop check that calls Poll, installs an application-wide
 * event filter and shows the busy pointer, and the destructor undoes all three. Poll lets pending
 * events run at most every 50 ms. While they run, eventFilter swallows user input and turns
 * Escape, or a left click on the stop button, into the stop flag that Poll returns.
 */
#include "services/ui/ExportGuard.h"

#include "generate/modExport.h"
#include "services/Interaction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qob {
namespace {

// The longest the interface goes without handling its events.
constexpr qint64 kEventIntervalMs = 50;

// Key, mouse-button, wheel, context menu, input method, tablet and touch events count as input;
// mouse moves and hovering pass through untouched.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

// The modal widget is taken now, so a modal box the export opens later can be told apart from the
// export dialog.
ExportGuard::ExportGuard(ExportEnvironment &env, QWidget *stopButton)
    : m_env(env),
      m_stopButton(stopButton),
      m_modal(QApplication::activeModalWidget())
{
    m_env.stopRequested = [this] { return Poll(); };
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The export clears the status text when it ends.
    m_env.ui.SetStatusText(QStringLiteral("Exporting... Press Escape to stop."));
    m_sinceEvents.start();
}

ExportGuard::~ExportGuard()
{
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    // Cleared so the environment does not keep a stop check that points at a destroyed guard.
    m_env.stopRequested = nullptr;
}

bool ExportGuard::Poll()
{
    // Events run only once 50 ms have passed since the last run, and calls in between cost one
    // timer read. A stop set by input handled inside processEvents is returned by this same call.
    if (m_sinceEvents.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return m_stop;
}

bool ExportGuard::OverStopButton(const QEvent *event) const
{
    if (!m_stopButton || !m_stopButton->isVisible() || !m_stopButton->isEnabled())
        return false;
    // The cast holds because only a mouse button release reaches this check.
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return m_stopButton->rect().contains(m_stopButton->mapFromGlobal(mouse->globalPosition().toPoint()));
}

bool ExportGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only a close from the window system, such as the title-bar button, is blocked; a close the
    // program asks for itself is not spontaneous and passes.
    const bool closing = type == QEvent::Close && event->spontaneous();
    if (!closing && !IsUserInput(type))
        return QObject::eventFilter(watched, event);
    // A question or error box of the export takes its input as usual.
    if (QApplication::activeModalWidget() != m_modal.data())
        return QObject::eventFilter(watched, event);

    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_stop = true;
    else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
             OverStopButton(event))
        m_stop = true;
    // Accepted, so that no shortcut takes the key; then dropped.
    if (type == QEvent::ShortcutOverride)
        event->accept();
    else if (closing)
        event->ignore();
    return true;
}

} // namespace qob
