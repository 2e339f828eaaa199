#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace qf {

// The user's runtime folder ($XDG_RUNTIME_DIR), where the running program can be found.
QString runtimeFolder();

// One program per user: two programs on one workspace would interleave their saves with no shared
// write queue. The first start holds a lock file and a local socket in the runtime folder; a later
// start finds it there, asks it to come forward and ends. What a crashed run left behind (a lock of a
// process that is gone, a socket nobody listens on) is taken over. Plain Unix sockets: the network
// module would cost every start more than the whole check.
class SingleProgram : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Owner,      // this process is the program; later starts reach it
        Forwarded,  // another program runs and was asked to come forward
        Unanswered, // another program holds the place but does not answer
    };

    explicit SingleProgram(const QString &folder, QObject *parent = nullptr);
    ~SingleProgram() override;

    // Waits at most `answerMs` for a running program that is still between its lock and its socket.
    Claim claim(int answerMs = 5000);

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lockPath; }

signals:
    // A later start asked this program to come forward.
    void forwardRequested();

private:
    Claim own();
    // Why listening failed; empty once it listens.
    QString listen();
    bool askToComeForward(int waitMs) const;
    void acceptCallers();
    void stopListening();

    QString m_socketPath;
    QString m_lockPath;
    QLockFile m_lock;
    int m_listener = -1;
    QSocketNotifier *m_accepting = nullptr;
};

} // namespace qf
