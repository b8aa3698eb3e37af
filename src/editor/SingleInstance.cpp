/*
 * Implements both sides of the single-instance handover. InstanceLock takes a lock file in the
 * temporary folder. A start that cannot take it calls HandOverToRunningInstance, which reads the
 * running instance's token from the session file, writes an absolute path into the open file and
 * sends a fixed message to a socket named from that token. On the running side, InstanceListener
 * picks a random token, listens on a socket in the temporary folder (or a fallback name) and
 * writes the token into the session file. It emits HandOverArrived when a connection's data starts
 * with the message, and TakeOpenFile then reads and deletes the open file.
 */
#include "editor/SingleInstance.h"

#include "services/FileUtils.h"
#include "services/QobError.h"
#include "services/TempFolder.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace qob {
namespace {

// Applies to each wait separately (connect, write, disconnect), so a stuck peer can delay a later
// start by several of these per socket name tried.
constexpr int kConnectTimeoutMs = 2000;
// The whole message: a connection counts only when its data starts with these five bytes; the file
// name itself travels through the open file.
const QByteArray kMessage = QByteArrayLiteral("open\n");

// The socket inside the temporary folder; a plain name (in the system's
// temporary folder) when that path is too long for a local socket.
QString SocketPath(const TempFolder &temp, const QString &token)
{
    // For example, token "1F3A" gives "qob-1F3A.sock" inside the temporary folder.
    return temp.FilePath(QStringLiteral("qob-") + token + QStringLiteral(".sock"));
}

QString FallbackSocketName(const QString &token)
{
    // Carries the user id, so the same token of two users still gives two names.
    return QStringLiteral("qob-editor-%1-%2").arg(TempFolder::CurrentUserId()).arg(token);
}

QString ReadSessionToken(const TempFolder &temp)
{
    // A missing, unreadable or malformed token all come out as "", which makes the handover give
    // up.
    const QString path = temp.FilePath(QString::fromLatin1(kSessionFileName));
    if (!QFileInfo(path).isFile())
        return QString();
    try {
        const QString token = ReadTextFile(path).trimmed();
        return IsValidSessionToken(token) ? token : QString();
    } catch (const QobError &) {
        return QString();
    }
}

// True only when the connection was made and the write was flushed within the timeout; the
// disconnect is awaited only while the socket is still connected.
bool SendMessage(const QString &serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kMessage);
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return sent;
}

} // namespace

InstanceLock::InstanceLock(const TempFolder &temp)
    : m_lock(temp.FilePath(QString::fromLatin1(kInstanceLockName)))
{
    m_lock.setStaleLockTime(0); // only a dead owner makes it stale
}

bool InstanceLock::TryLock()
{
    if (m_lock.tryLock(0))
        return true;
    // Only on LockFailedError (the lock is held) is a stale lock removed and the lock tried once
    // more; any other error gives false at once.
    if (m_lock.error() == QLockFile::LockFailedError && m_lock.removeStaleLockFile())
        return m_lock.tryLock(0);
    return false;
}

bool IsValidSessionToken(const QString &token)
{
    // Anchored, so "ABC" matches, while "abc", "0x1F" and seventeen digits do not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{1,16}$"));
    return pattern.match(token).hasMatch();
}

bool HandOverToRunningInstance(const TempFolder &temp, const QString &commandLine)
{
    // No command line means nothing to hand over. RunProgram ends the later start whatever this
    // returns.
    if (commandLine.isEmpty() || !temp.IsReady())
        return false;
    const QString token = ReadSessionToken(temp);
    if (token.isEmpty())
        return false;
    // The running instance has another working folder: hand over a full path.
    const QString path = QFileInfo(commandLine).absoluteFilePath();
    try {
        // The path is written before the message is sent, so the file is in place when the running
        // instance reacts.
        WriteTextFile(temp.FilePath(QString::fromLatin1(kOpenFileName)), path + QStringLiteral("\r\n"));
    } catch (const QobError &) {
        return false;
    }
    // The listener uses whichever of the two names it could bind, so both are tried in the same
    // order.
    return SendMessage(SocketPath(temp, token)) || SendMessage(FallbackSocketName(token));
}

InstanceListener::InstanceListener(TempFolder &temp, QObject *parent)
    : QObject(parent), m_temp(temp)
{
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::Start()
{
    m_server = std::make_unique<QLocalServer>();
    // Restricts connections to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceListener::OnNewConnection);

    bool listening = false;
    // Up to four random tokens; each first tries the path in the folder, then the fallback name.
    // removeServer clears a leftover socket of the same name before listening.
    for (int attempt = 0; attempt < 4 && !listening; ++attempt) {
        quint64 value = QRandomGenerator::system()->generate64();
        // Keeps the token non-zero; QString::number then gives 1 to 16 digits with no leading
        // zeros, e.g. 0xABC becomes "ABC", which IsValidSessionToken accepts.
        if (value == 0)
            value = 1;
        m_token = QString::number(value, 16).toUpper();
        const QString path = SocketPath(m_temp, m_token);
        QLocalServer::removeServer(path);
        listening = m_server->listen(path);
        if (!listening) {
            QLocalServer::removeServer(FallbackSocketName(m_token));
            listening = m_server->listen(FallbackSocketName(m_token));
        }
    }
    if (!listening) {
        // No token and no session file: later starts find nothing to connect to.
        m_token.clear();
        return false;
    }
    try {
        WriteTextFile(m_temp.FilePath(QString::fromLatin1(kSessionFileName)), m_token + QStringLiteral("\r\n"));
    } catch (const QobError &) {
        return false;
    }
    return true;
}

QString InstanceListener::ServerName() const
{
    return m_server && m_server->isListening() ? m_server->fullServerName() : QString();
}

void InstanceListener::OnNewConnection()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each socket is deleted after its peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only the message counts; anything else is dropped.
        auto consume = [this, socket] {
            // Waits for the whole message unless the peer is gone; a peer that left early has its
            // partial bytes read below and dropped, since they cannot start with the message.
            if (socket->bytesAvailable() < kMessage.size() && socket->state() == QLocalSocket::ConnectedState)
                return;
            // At most 64 bytes are read; only the prefix matters and anything after it is ignored.
            const QByteArray data = socket->read(64);
            if (data.startsWith(kMessage))
                emit HandOverArrived();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, consume);
        // Bytes already buffered when the connection is taken raise no readyRead, so they are
        // handled at once.
        if (socket->bytesAvailable() > 0)
            consume();
    }
}

QString InstanceListener::TakeOpenFile(const TempFolder &temp)
{
    const QString path = temp.FilePath(QString::fromLatin1(kOpenFileName));
    if (!QFileInfo(path).isFile())
        return QString();
    QString text = ReadTextFile(path);
    // Strips every trailing CR LF pair, e.g. "/a/b.qob\r\n\r\n" becomes "/a/b.qob".
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    DeleteFile(path, true);
    return text;
}

} // namespace qob
