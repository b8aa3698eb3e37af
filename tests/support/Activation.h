#pragma once
// Making a window the active one in a test without leaving a request
// behind: the platform carries out an activation request later, so one made
// while the window is already active could take the activation back from a
// dialog opened in the meantime.
#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace qobtest {

// Activates the window of `widget` unless it is active already, and waits
// until the application has made it its active window; false when it did
// not become active within 10 s.
inline bool MakeActive(QWidget *widget)
{
    QWidget *window = widget->window();
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    // The application's active window, not the platform's word: offscreen,
    // the platform calls a window active as soon as it was asked to be.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10000);
}

} // namespace qobtest
