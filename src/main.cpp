#include "shell/main_window.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Start-up failures end the process with status 101 and one line on stderr, never an abort or core dump.
[[noreturn]] void failStart(const QString &what) {
    std::fprintf(stderr, "running the application failed: %s\n", qUtf8Printable(what));
    std::fflush(stderr);
    std::_Exit(101);
}

// Qt reports a missing display or platform plugin as a fatal message and then aborts; during start-up
// that message becomes the one line on stderr instead.
void startUpMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) failStart(message.section(u'\n', 0, 0));
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

} // namespace

int main(int argc, char **argv) {
    try {
        const QtMessageHandler previous = qInstallMessageHandler(startUpMessages);
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("quirefold"));
        QApplication::setApplicationVersion(QStringLiteral("0.1.0"));

        qf::MainWindow window;
        window.show();
        if (!window.isVisible()) failStart(QStringLiteral("the main window could not be shown"));
        qInstallMessageHandler(previous);
        return app.exec();
    } catch (const std::exception &error) {
        failStart(QString::fromUtf8(error.what()));
    } catch (...) {
        failStart(QStringLiteral("unknown error"));
    }
}
