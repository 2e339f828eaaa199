#include "shell/single_program.h"

#include "shell/platform/app_identifier.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace qf {

namespace {

const QByteArray comeForward = QByteArrayLiteral("come forward\n");

QString placeIn(const QString &folder, const char *suffix) {
    return folder.isEmpty() ? QString() : folder + u'/' + appIdentifier + QLatin1String(suffix);
}

} // namespace

QString runtimeFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

SingleProgram::SingleProgram(const QString &folder, QObject *parent)
    : QObject(parent), m_socketPath(placeIn(folder, ".socket")), m_lockPath(placeIn(folder, ".lock")),
      m_lock(m_lockPath) {
    // A lock is stale only when its process is gone, never by its age: the program runs for days.
    m_lock.setStaleLockTime(0);
}

SingleProgram::~SingleProgram() {
    // The socket goes before the lock: a start that takes the lock next makes a socket of its own at
    // the same path, which closing ours afterwards would remove.
    delete m_server;
    m_lock.unlock();
}

SingleProgram::Claim SingleProgram::claim(int answerMs) {
    if (m_lockPath.isEmpty()) {
        qWarning("quirefold: no runtime folder; a second start will not find this program");
        return Claim::Owner;
    }
    const QDeadlineTimer deadline(answerMs);
    for (;;) {
        if (m_lock.tryLock(0)) return own();
        if (m_lock.error() != QLockFile::LockFailedError) {
            qWarning("quirefold: cannot lock %s; a second start will not find this program", qUtf8Printable(m_lockPath));
            return Claim::Owner;
        }
        if (askToComeForward(int(deadline.remainingTime()))) return Claim::Forwarded;
        if (deadline.hasExpired()) return Claim::Unanswered;
        // The program holding the lock is between taking it and listening, or is just ending.
        QThread::msleep(20);
    }
}

SingleProgram::Claim SingleProgram::own() {
    // Holding the lock, any socket still there was left by a run that ended without closing it.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *caller = m_server->nextPendingConnection()) listenTo(caller);
    });
    if (!m_server->listen(m_socketPath))
        qWarning("quirefold: cannot listen on %s (%s); a second start will not find this program",
                 qUtf8Printable(m_socketPath), qUtf8Printable(m_server->errorString()));
    return Claim::Owner;
}

bool SingleProgram::askToComeForward(int waitMs) const {
    const int wait = std::max(waitMs, 1);
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(wait)) return false;
    socket.write(comeForward);
    if (!socket.waitForBytesWritten(wait)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(wait);
    return true;
}

void SingleProgram::listenTo(QLocalSocket *caller) {
    connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
    connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
        while (caller->canReadLine())
            if (caller->readLine() == comeForward) emit forwardRequested();
        // A long line without an end is no request of ours.
        if (caller->bytesAvailable() > comeForward.size()) caller->abort();
    });
}

} // namespace qf
