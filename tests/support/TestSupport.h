#pragma once
// Shared test helpers: fixture paths, a recording interaction, image comparison.
#include "services/Interaction.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace qobtest {

// Path of a file under tests/data.
QString DataPath(const QString &relative);

// Records everything shown; answers questions from a queue (default No).
class RecordingInteraction : public qob::Interaction {
public:
    QStringList errors, questions, statuses, conflicts;
    // The titles of the questions asked with a title of their own.
    QStringList titles;
    QList<int> progress;
    std::deque<Answer> answers;
    // Run at each progress value shown, after it is recorded.
    std::function<void(int)> onProgress;

    void ShowError(const QString &text) override { errors << text; }
    Answer Ask(const QString &text, bool) override
    {
        questions << text;
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    Answer AskWithTitle(const QString &title, const QString &text) override
    {
        titles << title;
        return Ask(text, false);
    }
    void SetStatusText(const QString &text) override { statuses << text; }
    void ShowProgress(int percent) override
    {
        progress << percent;
        if (onProgress)
            onProgress(percent);
    }
    void ShowIdConflicts(const QString &report) override { conflicts << report; }
};

// Compares two images pixel by pixel (RGB only). Each channel may differ by
// at most `tolerance`; at most `maxBadPixels` may exceed it. On failure the
// actual image is saved beside the expected one as "<name>.actual.png" and a
// description is returned; on success the result is empty.
QString CompareImages(const QImage &actual, const QImage &expected, const QString &name,
                      int tolerance = 0, int maxBadPixels = 0);

} // namespace qobtest
