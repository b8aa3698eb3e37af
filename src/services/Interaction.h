#pragma once
// The one way code below the user interface talks to the user: error and
// question boxes (titled "Attention"), the status text, the progress bar and
// the id-conflict report window. The editor implements it with dialogs, the
// command-line tool with stderr and fixed answers, tests with recorders.
#include <QString>
#include <QtGlobal>

namespace qob {

class Interaction {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Interaction() = default;

    // Error box: error icon, OK.
    virtual void ShowError(const QString &text) = 0;
    // Question box: Yes and No, or Yes, No and Cancel when withCancel.
    virtual Answer Ask(const QString &text, bool withCancel = false) = 0;
    // A Yes/No question box with a title of its own instead of "Attention".
    virtual Answer AskWithTitle(const QString &title, const QString &text)
    {
        Q_UNUSED(title);
        return Ask(text);
    }
    // The frame's status text ("" clears it).
    virtual void SetStatusText(const QString &text) = 0;
    // The frame's progress bar: shown at 1 to 100, hidden for any other value.
    virtual void ShowProgress(int percent) = 0;
    // The modal id-conflict window with its report text.
    virtual void ShowIdConflicts(const QString &report) = 0;
};

// Does nothing and answers No: for code run without a user.
class SilentInteraction : public Interaction {
public:
    void ShowError(const QString &) override {}
    Answer Ask(const QString &, bool) override { return Answer::No; }
    void SetStatusText(const QString &) override {}
    void ShowProgress(int) override {}
    void ShowIdConflicts(const QString &) override {}
};

} // namespace qob
