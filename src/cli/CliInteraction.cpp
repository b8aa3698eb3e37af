/*
 * Reports errors, questions and id conflicts on stderr. Each error is counted, and every question
 * gets the fixed answer, except that Cancel becomes No when the question offers no Cancel.
 */
#include "cli/CliInteraction.h"

namespace qob {
namespace {
QTextStream &Err()
{
    // One stream on stderr, shared by all instances.
    static QTextStream err(stderr);
    return err;
}
} // namespace

void CliInteraction::ShowError(const QString &text)
{
    ++m_errors;
    Err() << "error: " << text << Qt::endl;
}

Interaction::Answer CliInteraction::Ask(const QString &text, bool withCancel)
{
    const Answer a = (!withCancel && m_answer == Answer::Cancel) ? Answer::No : m_answer;
    Err() << "question: " << text << " -> " << (a == Answer::Yes ? "Yes" : a == Answer::No ? "No" : "Cancel")
          << Qt::endl;
    return a;
}

void CliInteraction::ShowIdConflicts(const QString &report) { Err() << "id conflicts:\n" << report << Qt::endl; }

} // namespace qob
