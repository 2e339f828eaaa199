#pragma once

// A PulseAudio server of the caller's own, on a null sink whose monitor can be recorded, with idle sinks
// suspended as a desktop has them, reachable at address() and nowhere else: its runtime folder is a temporary one.
// For the sound tests that need a real sound server and for the idle benchmark.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>

namespace qf::test {

class SoundServer {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("pulseaudio")); }
    static bool isInstalled() { return !program().isEmpty(); }

    // Throws when PulseAudio is missing or does not listen within a few seconds.
    SoundServer() {
        if (!isInstalled()) throw std::runtime_error("no sound server: install pulseaudio (the Debian package)");
        QFile(m_folder.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            environment.insert(QLatin1String(name), m_folder.path());
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(program(), {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                                   QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                                   QStringLiteral("module-null-sink sink_name=") + sinkName, QStringLiteral("-L"),
                                   QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket(),
                                   QStringLiteral("-L"), QStringLiteral("module-suspend-on-idle")});
        if (!m_server.waitForStarted(10000)) throw std::runtime_error("the sound server did not start");
        for (int waited = 0; !QFile::exists(socket()); waited += 50) {
            if (waited > 10000 || m_server.state() != QProcess::Running)
                throw std::runtime_error("the sound server did not listen");
            QThread::msleep(50);
        }
    }
    ~SoundServer() {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill();
        m_server.waitForFinished(5000);
    }
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // For PULSE_SERVER, or a client's --server.
    QString address() const { return QStringLiteral("unix:") + socket(); }
    qint64 pid() const { return m_server.processId(); }

    static constexpr const char *sinkName = "quiet";

private:
    QString socket() const { return m_folder.filePath(QStringLiteral("native")); }

    QTemporaryDir m_folder;
    QProcess m_server;
};

} // namespace qf::test
