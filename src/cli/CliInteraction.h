#pragma once
// The command-line tool's user: error boxes go to stderr as "error: TEXT",
// questions get a fixed answer, status text and progress are not shown.
#include "services/Interaction.h"

#include <QTextStream>

namespace qob {

class CliInteraction : public Interaction {
public:
    explicit CliInteraction(Answer fixedAnswer = Answer::No) : m_answer(fixedAnswer) {}

    void ShowError(const QString &text) override;
    Answer Ask(const QString &text, bool withCancel) override;
    void SetStatusText(const QString &) override {}
    void ShowProgress(int) override {}
    void ShowIdConflicts(const QString &report) override;

    int errorCount() const { return m_errors; }

private:
    Answer m_answer;
    int m_errors = 0;
};

} // namespace qob
