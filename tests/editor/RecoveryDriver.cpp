// qob_recovery_driver: the editor program's own run (RunProgram: single
// instance, context, frame start, event loop) with a scripted user, for the
// crash test (tst_editor_crash). One mode per start:
//
//   edit FILE   opens FILE, selects everything and moves it with the arrow
//               key, writes the page as it is then to $QOB_DRIVER_OUT, prints
//               "EDITED" and goes on running (until it is killed)
//   list        prints the copies offered at start ("OFFERED n", then
//               "COPY <error or original path>" per copy), keeps them, ends
//   recover     recovers every copy offered, prints "OFFERED n" and
//               "RECOVERED <name> <1 when changed>", writes the recovered
//               page to $QOB_DRIVER_OUT; on the input line "save" it saves
//               the page, prints "SAVED" and ends as "Exit" does
#include "editor/EditorRecovery.h"
#include "editor/PageCanvas.h"
#include "editor/ProgramStart.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "editor/modLoadSave.h"
#include "project/ProjectWriter.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace qob;

namespace {

void Say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void WritePageOut(frmEditor &editor)
{
    SilentInteraction silent;
    const QString error = SaveProjectFile(qEnvironmentVariable("QOB_DRIVER_OUT"), editor.Page(), false, silent);
    if (!error.isEmpty())
        Say(QStringLiteral("ERROR ") + error);
}

// Closes the frame as "Exit" does once the event loop runs.
void CloseSoon(frmContainer &frame)
{
    QTimer::singleShot(0, &frame, [&frame] { frame.close(); });
}

void ChooseAll(frmContainer &frame, RecoveryAction action)
{
    frame.Recovery().chooseRecovery = [action](const std::vector<RecoveryEntry> &entries) {
        Say(QStringLiteral("OFFERED %1").arg(entries.size()));
        for (const RecoveryEntry &e : entries)
            Say(QStringLiteral("COPY ") + (e.IsReadable() ? e.record.sOriginalPath : e.sError));
        return std::vector<RecoveryAction>(entries.size(), action);
    };
}

void Edit(frmContainer &frame)
{
    frmEditor *editor = frame.EditorWindows().value(0);
    if (!editor) {
        Say(QStringLiteral("ERROR no window"));
        return;
    }
    editor->Action(frmEditor::Command::SelectAll)->trigger();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(editor->Canvas()->picWork(), &press);
    }
    WritePageOut(*editor);
    Say(QStringLiteral("EDITED"));
}

void RecoverAndWait(frmContainer &frame)
{
    frmEditor *editor = frame.EditorWindows().value(0);
    if (!editor) {
        Say(QStringLiteral("ERROR nothing recovered"));
        CloseSoon(frame);
        return;
    }
    WritePageOut(*editor);
    Say(QStringLiteral("RECOVERED %1 %2").arg(editor->Document().FileName()).arg(int(editor->UnsavedData())));
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &frame);
    QObject::connect(input, &QSocketNotifier::activated, &frame, [&frame, editor, input] {
        char buffer[64] = {};
        if (::read(STDIN_FILENO, buffer, sizeof buffer - 1) <= 0 || QByteArray(buffer).trimmed() != "save")
            return;
        input->setEnabled(false);
        Say(SaveEditor(editor->Context(), frame, *editor) ? QStringLiteral("SAVED") : QStringLiteral("ERROR save"));
        frame.close();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    ProgramHooks hooks;
    QString commandLine;
    if (mode == QLatin1String("edit")) {
        commandLine = args.value(1);
        hooks.beforeLoad = [](frmContainer &frame) { ChooseAll(frame, RecoveryAction::Later); };
        hooks.afterShow = Edit;
    } else if (mode == QLatin1String("list")) {
        hooks.beforeLoad = [](frmContainer &frame) { ChooseAll(frame, RecoveryAction::Later); };
        hooks.afterShow = CloseSoon;
    } else if (mode == QLatin1String("recover")) {
        hooks.beforeLoad = [](frmContainer &frame) { ChooseAll(frame, RecoveryAction::Recover); };
        hooks.afterShow = RecoverAndWait;
    } else {
        Say(QStringLiteral("ERROR unknown mode"));
        return 2;
    }
    return RunProgram(app, commandLine, hooks);
}
