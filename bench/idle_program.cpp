// The program's window and frame, built as the program builds them at start, and driven from standard input, so
// that the idle benchmark can walk it through its screens on any platform (on the offscreen one no outside input
// reaches a window). One command a line, each answered with one line once it is done and painted:
//   (at start)             "ready" once the library is painted and the sound has been started
//   desk BOOK_ID           "ready" once the book's desk is painted
//   typewriter             "ready" once the open book's typewriter is painted
//   type LETTERS PAUSE_MS  "delays MS ...": each letter pressed and released on the window as a key, PAUSE_MS
//                          apart; for each, the time from its press until the audio thread took its sound up
//   (end of input)         the program ends
#include "app/app_frame.h"
#include "app/book_flows.h"
#include "book/book_spaces.h"
#include "shell/after_paint.h"
#include "shell/builtin_fonts.h"
#include "shell/choosers.h"
#include "shell/main_window.h"
#include "shell/platform/app_identifier.h"
#include "theme/application_look.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace qf;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Longer than any key can take to be heard, however loaded the machine.
constexpr auto unheardAfter = 2s;

void answer(const QString &line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// The whole window painted afresh, so the answer follows a paint even when the screen was done painting.
void answerPainted(QWidget &window) {
    window.repaint();
    answer(QStringLiteral("ready"));
}

class Driver {
public:
    Driver(MainWindow &window, AppFrame &frame) : m_window(window), m_frame(frame) {}

    QCoro::Task<void> run(QString command) {
        const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("desk")) {
            co_await m_frame.books().openBook(words.value(1), BookTarget::inSpace(spaceDesk));
            answerPainted(m_window);
        } else if (words.value(0) == QLatin1String("typewriter")) {
            co_await m_frame.books().typeAtLastPlace();
            answerPainted(m_window);
        } else if (words.value(0) == QLatin1String("type") && words.size() == 3) {
            const QString delays = co_await type(words[1], std::chrono::milliseconds(words[2].toInt()));
            answer(QStringLiteral("delays") + delays);
        } else {
            answer(QStringLiteral("unknown command: ") + command);
        }
    }

private:
    QCoro::Task<QString> type(QString letters, std::chrono::milliseconds pause) {
        QString delays;
        for (const QChar letter : letters) {
            const auto key = Qt::Key(letter.toUpper().unicode());
            const Clock::time_point pressed = Clock::now();
            QTest::sendKeyEvent(QTest::Press, m_window.windowHandle(), key, QString(letter), Qt::NoModifier);
            while (m_frame.sound().mixer().lastPickUp() < pressed && Clock::now() - pressed < unheardAfter)
                co_await QCoro::sleepFor(1ms);
            const Clock::time_point heard = m_frame.sound().mixer().lastPickUp();
            delays += heard < pressed ? QStringLiteral(" unheard")
                                      : u' ' + QString::number(std::chrono::duration<double, std::milli>(
                                                                   heard - pressed).count(), 'f', 2);
            QTest::sendKeyEvent(QTest::Release, m_window.windowHandle(), key, QString(letter), Qt::NoModifier);
            co_await QCoro::sleepFor(pause);
        }
        co_return delays;
    }

    MainWindow &m_window;
    AppFrame &m_frame;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    theme::applyApplicationLook(app);
    MainWindow window;
    registerFirstFonts();
    NativeChooser chooser(&window);
    auto *frame = new AppFrame({chooser, appDataFolder()});
    window.setCentralWidget(frame);
    window.resize(1280, 800);
    Driver driver(window, *frame);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray unread;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) return QCoreApplication::quit();
        unread.append(bytes, count);
        for (qsizetype end; (end = unread.indexOf('\n')) >= 0; unread.remove(0, end + 1))
            driver.run(QString::fromUtf8(unread.left(end)));
    });

    QCoro::Task<void> starting = frame->start();
    starting.then([&window, frame] {
        window.show();
        window.activateWindow();
        afterNextPaint(window, [&window, frame] {
            frame->startSound();
            registerLaterFonts();
            answerPainted(window);
        });
    });
    return app.exec();
}
