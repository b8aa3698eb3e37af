#include "editor/EditorRecovery.h"

#include "controls/ctlStatusButtons.h"
#include "document/PageDocument.h"
#include "editor/frmContainer.h"
#include "editor/frmEditor.h"
#include "model/ObjectOperations.h"
#include "project/ProjectReader.h"
#include "services/Language.h"
#include "services/ui/AppContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qob {
namespace {

// At most this many recovered pages open in one start; the other copies
// chosen stay for the next (each open page holds its pictures in memory).
constexpr int kMaxRecoveredAtOnce = 20;

// An instance runs while its listener is there: a connect to a local
// socket answers at once, without waiting for the other side. Taken
// (accepted or queued) or a full queue: a process holds the listener, the
// instance runs. Refused or no such socket: it is gone. A name without a
// folder lies in the temporary folder, as local sockets name them.
bool ListenerAnswers(const QString &server)
{
    if (server.isEmpty())
        return false;
    const QString path = server.startsWith(QLatin1Char('/')) ? server : QDir::tempPath() + u'/' + server;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool up = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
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
        if (!m_token.isEmpty() && record.sInstance == m_token)
            return true;
        // Many records name one instance: each listener is tried once.
        const auto known = m_probed.find(record.sServer);
        if (known != m_probed.end())
            return known->second;
        const bool up = ListenerAnswers(record.sServer);
        m_probed.emplace(record.sServer, up);
        return up;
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
    // Told once, in a box: the status bar's next text would hide it.
    if (!m_store.Prepare(&why))
        m_ctx.UI().ShowError(why + u'\n' + TranslateMessage(QStringLiteral("0610"), QStringLiteral("Autosave is off.")));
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
    m_probed.clear();
    std::vector<RecoveryEntry> offered;
    for (RecoveryEntry &entry : m_store.List())
        if (!entry.IsReadable() || !isInstanceRunning(entry.record))
            offered.push_back(std::move(entry));
    m_probed.clear();
    if (offered.empty())
        return;
    const std::vector<RecoveryAction> actions = chooseRecovery(offered);
    int opened = 0;
    int kept = 0;
    for (std::size_t i = 0; i < offered.size() && i < actions.size(); ++i) {
        if (actions[i] == RecoveryAction::Discard) {
            m_store.Remove(offered[i].sId);
        } else if (actions[i] == RecoveryAction::Recover && offered[i].IsReadable()) {
            if (opened >= kMaxRecoveredAtOnce)
                ++kept;
            else if (Recover(offered[i]))
                ++opened;
        }
    }
    if (kept > 0)
        m_ctx.UI().ShowError(TranslateMessageWith(
            QStringLiteral("0611"),
            QStringLiteral("%1 pages were recovered. The other %2 copies are kept and offered again at the next start."),
            QString::number(opened), QString::number(kept)));
}

frmEditor *EditorRecovery::Recover(const RecoveryEntry &entry)
{
    const QString &original = entry.record.sOriginalPath;
    return m_frame.OpenWindowWith([&](frmEditor &editor) {
        PageDocument &doc = editor.Document();
        m_frame.windowManager()->AddButtonKey(original.isEmpty() ? doc.FileName() : original, editor.WindowKey());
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
            doc.SetFileName(original);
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
