#include "shell/single_program.h"

#include "shell/platform/app_identifier.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace qf {

namespace {

const QByteArray comeForward = QByteArrayLiteral("come forward\n");

QString placeIn(const QString &folder, const char *suffix) {
    return folder.isEmpty() ? QString() : folder + u'/' + appIdentifier + QLatin1String(suffix);
}

std::optional<sockaddr_un> addressOf(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path)) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

const sockaddr *asSocketAddress(const sockaddr_un &address) { return reinterpret_cast<const sockaddr *>(&address); }

// One caller, read line by line on the interface thread until it hangs up.
class Caller : public QObject {
public:
    Caller(int socket, std::function<void()> request, QObject *parent)
        : QObject(parent), m_socket(socket), m_request(std::move(request)),
          m_readable(socket, QSocketNotifier::Read, this) {
        connect(&m_readable, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override { ::close(m_socket); }

private:
    void read() {
        char chunk[256];
        for (;;) {
            const ssize_t got = ::read(m_socket, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return;
            if (got <= 0) return hangUp(); // what it sent before has been read
            m_pending.append(chunk, got);
            qsizetype end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                if (m_pending.first(end + 1) == comeForward) m_request();
                m_pending.remove(0, end + 1);
            }
            // A long line without an end is no request of ours.
            if (m_pending.size() > comeForward.size()) return hangUp();
        }
    }

    void hangUp() {
        m_readable.setEnabled(false);
        deleteLater();
    }

    int m_socket;
    std::function<void()> m_request;
    QSocketNotifier m_readable;
    QByteArray m_pending;
};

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
    // the same path, which removing ours afterwards would remove.
    stopListening();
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
    QFile::remove(m_socketPath);
    const QString failure = listen();
    if (!failure.isEmpty())
        qWarning("quirefold: cannot listen on %s (%s); a second start will not find this program",
                 qUtf8Printable(m_socketPath), qUtf8Printable(failure));
    return Claim::Owner;
}

QString SingleProgram::listen() {
    const auto address = addressOf(m_socketPath);
    if (!address) return QStringLiteral("the path is too long");
    // Bound in a folder of its own, made the user's alone and only then moved into place: nobody else
    // ever gets a moment to connect.
    const QTemporaryDir privateFolder(QFileInfo(m_socketPath).absolutePath() + u'/');
    const auto bound = addressOf(privateFolder.path() + QStringLiteral("/s"));
    if (!privateFolder.isValid() || !bound) return QStringLiteral("no private folder beside it");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (::bind(socket, asSocketAddress(*bound), sizeof *bound) != 0 || ::listen(socket, SOMAXCONN) != 0 ||
        ::chmod(bound->sun_path, S_IRWXU) != 0 || ::rename(bound->sun_path, address->sun_path) != 0) {
        const QString failure = QString::fromLocal8Bit(std::strerror(errno));
        ::close(socket);
        return failure;
    }
    m_listener = socket;
    m_accepting = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &SingleProgram::acceptCallers);
    return {};
}

void SingleProgram::acceptCallers() {
    for (;;) {
        const int caller = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (caller >= 0) new Caller(caller, [this] { emit forwardRequested(); }, this);
        else if (errno != EINTR) return;
    }
}

void SingleProgram::stopListening() {
    if (m_listener < 0) return;
    delete m_accepting;
    ::close(m_listener);
    m_listener = -1;
    QFile::remove(m_socketPath);
}

bool SingleProgram::askToComeForward(int waitMs) const {
    const auto address = addressOf(m_socketPath);
    if (!address) return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    // Connecting waits while the program's queue of callers is full, and sending while its buffer is:
    // both no longer than the time given.
    const int wait = std::max(waitMs, 1);
    const timeval limit{wait / 1000, (wait % 1000) * 1000};
    bool asked = ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
                 ::connect(socket, asSocketAddress(*address), sizeof *address) == 0;
    for (qsizetype sent = 0; asked && sent < comeForward.size();) {
        const ssize_t now = ::send(socket, comeForward.constData() + sent, size_t(comeForward.size() - sent),
                                   MSG_NOSIGNAL);
        if (now > 0) sent += now;
        else asked = now < 0 && errno == EINTR;
    }
    ::close(socket);
    return asked;
}

} // namespace qf
