#pragma once
// ExportGuard: an export run from the editor, which writes its page in the
// user-interface thread, keeps the interface answering and can be stopped.
//
// While a guard lives, the environment asks it before each object whether
// to stop; at most every 50 ms it lets the program handle its pending events
// (painting, the progress bar, timers). User input meanwhile goes nowhere,
// except to a question or error box the export opens: Escape, or a click on
// the stop button, stops the export; every other key, click and window close
// is dropped, so nothing can change the page or start a second export while
// this one runs. The pointer shows the busy shape, and the status text says
// how to stop.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace qob {

struct ExportEnvironment;

class ExportGuard : public QObject {
    Q_OBJECT
public:
    // Hooks into env.stopRequested until destroyed. `stopButton`: a button
    // whose click stops the export (the export dialog's "Cancel"); may be null.
    explicit ExportGuard(ExportEnvironment &env, QWidget *stopButton = nullptr);
    ~ExportGuard() override;
    ExportGuard(const ExportGuard &) = delete;
    ExportGuard &operator=(const ExportGuard &) = delete;

    // Whether the user asked to stop.
    bool StopRequested() const { return m_stop; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Poll();
    bool OverStopButton(const QEvent *event) const;

    ExportEnvironment &m_env;
    QPointer<QWidget> m_stopButton;
    // The modal window open when the export started (the export dialog, or
    // none); a later one is a box the export opened.
    QPointer<QWidget> m_modal;
    QElapsedTimer m_sinceEvents;
    bool m_stop = false;
};

} // namespace qob
