#pragma once
// One running editor per user: a later start hands its file name to the
// running one and ends.
//
// The running instance holds a lock file ("instance.lock") in the program's
// temporary folder for its whole run, listens on a local socket and writes
// the socket's token (upper-case hexadecimal, no prefix, no leading zeros)
// as the one line of "session.tmp". A later start that cannot take the lock
// writes its command line into "open.tmp" (when it has one and
// "session.tmp" exists) and sends the running instance a short message; the
// running instance then reads "open.tmp" itself. The message carries no
// data, and the socket lives inside the owner-only temporary folder and
// accepts only this user, so only this user's files are ever acted on.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace qob {

class TempFolder;

// "session.tmp", "open.tmp" and the lock file, in the temporary folder.
inline constexpr const char *kSessionFileName = "session.tmp";
inline constexpr const char *kOpenFileName = "open.tmp";
inline constexpr const char *kInstanceLockName = "instance.lock";

// Held by the running instance for its whole run.
class InstanceLock {
public:
    explicit InstanceLock(const TempFolder &temp);
    // True when no other instance of this user runs; the lock is then held
    // until this object goes. A lock left by an instance that died is taken over.
    bool TryLock();

private:
    QLockFile m_lock;
};

// The later start's side: when `commandLine` is not empty and "session.tmp"
// names a running instance, writes "open.tmp" and sends the message. True
// when the message was delivered. Never shows anything.
bool HandOverToRunningInstance(const TempFolder &temp, const QString &commandLine);

// A token as "session.tmp" holds it: 1 to 16 upper-case hexadecimal digits.
bool IsValidSessionToken(const QString &token);

// The running instance's side: listens for the message of a later start.
class InstanceListener : public QObject {
    Q_OBJECT
public:
    explicit InstanceListener(TempFolder &temp, QObject *parent = nullptr);
    ~InstanceListener() override;

    // Starts listening and writes "session.tmp"; false when neither worked.
    bool Start();
    QString Token() const { return m_token; }
    // The name a later start connects to; "" while not listening.
    QString ServerName() const;

    // What the running instance does on a message: the text of "open.tmp"
    // without its trailing CR LF pairs ("" when the file is missing), the
    // file deleted. Throws QobError when it cannot be read.
    static QString TakeOpenFile(const TempFolder &temp);

signals:
    // A later start has left a command line in "open.tmp".
    void HandOverArrived();

private:
    void OnNewConnection();

    TempFolder &m_temp;
    std::unique_ptr<QLocalServer> m_server;
    QString m_token;
};

} // namespace qob
