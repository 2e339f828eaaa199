#include "app/app_frame.h"
#include "shell/accessibility_guard.h"
#include "shell/scroll_area_accessible.h"
#include "theme/application_look.h"
#include "shell/app_icon.h"
#include "shell/builtin_fonts.h"
#include "shell/after_paint.h"
#include "shell/choosers.h"
#include "shell/main_window.h"
#include "shell/single_program.h"
#include "shell/window_placement.h"
#include "shell/platform/app_identifier.h"
#include "shell/platform/local_store.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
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

// Qt reports a missing display or platform plugin as warnings and then a fatal message that aborts.
// During start-up the fatal message becomes the one line on stderr; the warnings before it are held
// back and only printed once the window stands.
QStringList heldMessages;

// However long the workspace takes to open, the window stands by then.
constexpr std::chrono::milliseconds windowAtTheLatest{250};

void startUpMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) failStart(message.section(u'\n', 0, 0));
    heldMessages << message;
}

} // namespace

int main(int argc, char **argv) {
    try {
        // For start-up benchmarks only: the program ends once its first screen has been painted.
        const bool quitAfterFirstScreen = qEnvironmentVariableIsSet("QUIREFOLD_QUIT_AFTER_FIRST_SCREEN");
        const QtMessageHandler previous = qInstallMessageHandler(startUpMessages);
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("quirefold"));
        QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
        QGuiApplication::setDesktopFileName(qf::appIdentifier);
        qf::installScrollAreaAccessible();
#ifndef NDEBUG
        qf::guardAccessibilityThread(qf::stopAtOffThreadAccessibility);
#endif

        // A second program on the same workspace would interleave its saves with ours.
        qf::SingleProgram single(qf::runtimeFolder());
        switch (single.claim()) {
        case qf::SingleProgram::Claim::Owner: break;
        case qf::SingleProgram::Claim::Forwarded: return 0;
        case qf::SingleProgram::Claim::Unanswered:
            failStart(QStringLiteral("quirefold is already running and does not answer"));
        }
        qf::theme::applyApplicationLook(app);

        qf::MainWindow window;
        qf::registerFirstFonts(); // before the screens measure any text
        qf::NativeChooser chooser(&window);
        auto *frame = new qf::AppFrame({chooser, qf::appDataFolder()});
        window.setCentralWidget(frame);
        qf::restorePlacement(frame->localStore(), window);
        QObject::connect(&single, &qf::SingleProgram::forwardRequested, &window, &qf::MainWindow::comeForward);
        // The window shows with its first screen in it: an empty frame first would be painted for nothing
        // and, on X, make the real one wait for the server to take that. A workspace slow to open still
        // has its window within a moment.
        const auto showWindow = [&window, previous] {
            if (window.isVisible()) return;
            window.show();
            if (!window.isVisible()) failStart(QStringLiteral("the main window could not be shown"));
            // Scroll bars come and go as the layouts settle; settled before the first paint, the window
            // is not painted a second time with its content shifted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            qInstallMessageHandler(previous);
            for (const QString &message : std::as_const(heldMessages)) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        };
        QTimer::singleShot(windowAtTheLatest, &window, showWindow);
        // runs on in the event loop: settings, store, first screen
        QCoro::Task<void> starting = frame->start();
        starting.then([&window, frame, quitAfterFirstScreen, showWindow] {
            showWindow();
            // What the first screen does not need follows it; a benchmark that ends there times none of it.
            if (quitAfterFirstScreen) return qf::exitAfterNextPaint(window);
            qf::afterNextPaint(window, [frame] {
                frame->startSound();
                qf::registerLaterFonts();
            });
            qf::wearIconAfterNextPaint(window);
        });
        const int status = app.exec();
        qf::keepPlacement(frame->localStore(), window);
        return status;
    } catch (const std::exception &error) {
        failStart(QString::fromUtf8(error.what()));
    } catch (...) {
        failStart(QStringLiteral("unknown error"));
    }
}
