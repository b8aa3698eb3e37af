#include "editor/EditorRecovery.h"

#include "controls/ctlStatusButtons.h"
#include "document/PageDocument.h"
#include "editor/AppContext.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "model/ObjectOperations.h"
#include "project/ProjectReader.h"
#include "services/Language.h"

#include <QApplication>
#include <QLocalSocket>

namespace qob {
namespace {

constexpr int kProbeTimeoutMs = 1000;

// An instance runs while its listener answers.
bool ListenerAnswers(const QString &server)
{
    if (server.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(server);
    const bool up = socket.waitForConnected(kProbeTimeoutMs);
    socket.abort();
    return up;
}

std::vector<RecoveryAction> AskWithDialog(QWidget *parent, const std::vector<RecoveryEntry> &entries)
{
    // The start's splash window would stand over the question.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::SplashScreen)
            window->hide();
    frmRecovery dialog(entries, parent);
    dialog.exec();
    return dialog.Actions();
}

} // namespace

std::chrono::milliseconds AutosaveInterval(int minutes, const QString &overrideMs)
{
    bool ok = false;
    const qint64 ms = overrideMs.trimmed().toLongLong(&ok);
    if (ok && ms > 0)
        return std::chrono::milliseconds(ms);
    return std::chrono::minutes(std::max(minutes, 0));
}

EditorRecovery::EditorRecovery(AppContext &context, frmContainer &frame)
    : QObject(&frame), m_ctx(context), m_frame(frame), m_store(context.recoveryFolder), m_saver(m_store)
{
    // Nothing is written before Start names the folder's owner.
    m_saver.SetInterval(std::chrono::milliseconds(0));
    chooseRecovery = [this](const std::vector<RecoveryEntry> &entries) { return AskWithDialog(&m_frame, entries); };
    isInstanceRunning = [this](const RecoveryRecord &record) {
        return (!m_token.isEmpty() && record.sInstance == m_token) || ListenerAnswers(record.sServer);
    };
    connect(&m_saver, &Autosaver::writeFailed, this, [this](const QString &error) {
        m_frame.SetStatusText(TranslateMessageWith(QStringLiteral("0600"), QStringLiteral("Autosave failed: %1"), error));
    });
}

EditorRecovery::~EditorRecovery() = default;

void EditorRecovery::Start(const QString &token, const QString &server)
{
    m_token = token;
    m_saver.SetInstance(token, server);
    QString why;
    if (!m_store.Prepare(&why))
        m_frame.SetStatusText(why);
    ApplySettings();
}

void EditorRecovery::ApplySettings()
{
    m_saver.SetInterval(m_store.IsReady()
                            ? AutosaveInterval(m_ctx.settings.lAutosave, qEnvironmentVariable("QOB_AUTOSAVE_INTERVAL_MS"))
                            : std::chrono::milliseconds(0));
}

void EditorRecovery::OfferRecovery()
{
    if (!m_store.IsReady())
        return;
    std::vector<RecoveryEntry> offered;
    for (RecoveryEntry &entry : m_store.List())
        if (!entry.IsReadable() || !isInstanceRunning(entry.record))
            offered.push_back(std::move(entry));
    if (offered.empty())
        return;
    const std::vector<RecoveryAction> actions = chooseRecovery(offered);
    for (std::size_t i = 0; i < offered.size() && i < actions.size(); ++i) {
        if (actions[i] == RecoveryAction::Discard)
            m_store.Remove(offered[i].sId);
        else if (actions[i] == RecoveryAction::Recover && offered[i].IsReadable())
            Recover(offered[i]);
    }
}

frmEditor *EditorRecovery::Recover(const RecoveryEntry &entry)
{
    const QString &original = entry.record.sOriginalPath;
    return m_frame.OpenWindowWith([&](frmEditor &editor) {
        PageDocument &doc = editor.Document();
        m_frame.windowManager()->AddButtonKey(original.isEmpty() ? doc.sCurrFileName : original, editor.WindowKey());
        if (!original.isEmpty() && m_frame.IsFileOpen(original)) {
            m_ctx.UI().ShowError(
                TranslateMessageWith(QStringLiteral("0005"), QStringLiteral("The file '%1' is already open."), original));
            return false;
        }
        const QString error = OpenProjectDocument(entry.sCopyPath, editor.Page(), m_ctx.UI(), m_ctx.Temp());
        if (!error.isEmpty()) {
            m_ctx.UI().ShowError(error);
            return false;
        }
        // Saving writes to the original; until then it stays as it is.
        if (!original.isEmpty())
            doc.sCurrFileName = original;
        doc.MarkRecovered();
        editor.RefreshPage();
        CheckPageIds(editor.Page(), m_ctx.UI());
        const QString taken = m_saver.Watch(doc, CaptionOf(editor), &entry);
        if (!taken.isEmpty())
            m_frame.SetStatusText(TranslateMessageWith(QStringLiteral("0600"), QStringLiteral("Autosave failed: %1"), taken));
        return true;
    });
}

std::function<QString()> EditorRecovery::CaptionOf(frmEditor &editor) const
{
    return [&editor] { return editor.windowTitle(); };
}

void EditorRecovery::EditorShown(frmEditor &editor)
{
    m_saver.Watch(editor.Document(), CaptionOf(editor));
}

void EditorRecovery::EditorSaved(frmEditor &editor)
{
    m_saver.Discard(editor.Document());
}

void EditorRecovery::EditorClosed(frmEditor &editor)
{
    m_saver.Unwatch(editor.Document());
}

void EditorRecovery::Exit()
{
    m_saver.DiscardAll();
}

} // namespace qob
