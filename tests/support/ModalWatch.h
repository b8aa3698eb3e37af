#pragma once
// Handling a modal dialog from a test: the dialog's exec() runs its own
// event loop, so the test acts on it from a timer.
#include "Activation.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace qobtest {

// Runs `act` on the modal dialog of type T that is active when the event
// loop next runs (the one the call after this opens); `seen` tells whether
// there was one. Another modal dialog is closed instead.
template <typename T>
void OnModal(std::function<void(T &)> act, bool *seen)
{
    *seen = false;
    QTimer::singleShot(0, [act, seen] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        *seen = dialog != nullptr;
        if (dialog)
            act(*dialog);
        else if (QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    });
}

// Runs `handle` on the modal dialog of type T once it is open and active
// (looked for every 10 ms while the watch lives); records whether one
// opened. A dialog that the handler leaves open, and that is still shown a
// minute later, is rejected so that a failing test ends; one that closed
// but lives on (the command that opened it still running) is left alone.
template <typename T>
struct ModalWatch {
    explicit ModalWatch(std::function<void(T &)> handle)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, handle] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer.stop();
            opened = true;
            if (!MakeActive(dialog))
                qWarning("the dialog did not become active");
            QPointer<T> watched(dialog);
            QTimer::singleShot(60000, dialog, [this, watched] {
                if (!watched || !watched->isVisible())
                    return;
                leftOpen = true;
                watched->reject();
            });
            handle(*dialog);
        });
        timer.start();
    }
    QTimer timer;
    bool opened = false;
    bool leftOpen = false;
};

} // namespace qobtest
