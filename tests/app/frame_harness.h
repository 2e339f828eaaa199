#pragma once

#include "app/app_frame.h"
#include "theme/application_look.h"
#include "shell/builtin_fonts.h"
#include "shell/main_window.h"
#include "shell/platform/chooser.h"
#include "shell/platform/local_store.h"
#include "support/await_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrent>

#include <functional>

namespace qf::test {

// Answers each request with the next prepared paths; nothing prepared is a cancel.
class FakeChooser : public Chooser {
public:
    QList<QStringList> answers;
    QList<ChooserRequest> requests;

    QFuture<QStringList> open(const ChooserRequest &request) override {
        requests << request;
        return QtFuture::makeReadyFuture(answers.isEmpty() ? QStringList() : answers.takeFirst());
    }
};

// Lets the event loop run until the condition holds; false when it never does.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// The wrapped texts given less height than their lines take, once the layouts have settled: text cut off.
inline QStringList clippedTexts(const QWidget *within) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList clipped;
    for (const QLabel *label : within->findChildren<QLabel *>())
        if (label->wordWrap() && label->isVisible() && label->height() < label->heightForWidth(label->width()))
            clipped << label->text();
    return clipped;
}

// A label showing exactly the text, as typed (never as markup).
inline bool hasLabel(const QWidget *within, const QString &text) {
    for (const QLabel *label : within->findChildren<QLabel *>())
        if (label->text() == text && label->textFormat() == Qt::PlainText) return true;
    return false;
}

// The frame in the program's window, with its data folder and a workspace folder of its own.
class FrameHarness {
public:
    explicit FrameHarness(FrameParts parts = placeholderParts()) {
        static const bool looked = [] {
            registerBuiltinFonts();
            theme::applyApplicationLook(*qApp);
            return true;
        }();
        (void)looked;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        frame = new AppFrame({chooser, appDataFolder(), std::move(parts)});
        window.setCentralWidget(frame);
        window.show();
        window.activateWindow();
        QTest::qWaitForWindowExposed(&window);
    }
    // Flows still running finish before the frame goes: a flow resumed after it would write into a
    // frame that is gone. Jobs run in order, so an empty job ends after every job before it.
    ~FrameHarness() {
        // A save under way resumes into the frame when its writes end, so it ends before the frame goes.
        // None is started: a frame that goes without saving is how a test stands for a kill.
        if (const std::shared_ptr<WorkspaceStore> store = frame->storeKeeper().current())
            awaitTask(store->runningSaveEnded());
        for (int round = 0; round < 4; ++round) {
            QFuture<void> barrier = frame->worker().run([] {});
            while (!barrier.isFinished()) QTest::qWait(5);
            QTest::qWait(10);
        }
    }

    QString root() const { return workspace.path(); }

    void rememberWorkspace(const QString &rootPath) {
        QDir().mkpath(appDataFolder());
        QFile file(appDataFolder() + QStringLiteral("/workspace.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral(R"({"rootPath":"%1"})").arg(rootPath).toUtf8());
    }

    QString storedSettings() const {
        QFile file(appDataFolder() + QStringLiteral("/workspace.json"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    void start() { awaitTask(frame->start()); }

    // A start on a workspace remembered from an earlier run, as most starts are.
    void startOnRememberedWorkspace() {
        rememberWorkspace(root());
        start();
    }

    // The store, opening it when needed.
    std::shared_ptr<WorkspaceStore> store() { return awaitTask(frame->store()); }

    // Keys beyond ASCII go in as events of their own: the test library's key click takes ASCII only.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (key < 0x80 || key >= Qt::Key_Escape) {
            QTest::keyClick(window.windowHandle(), Qt::Key(key), modifiers);
            return;
        }
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, window.windowHandle(), Qt::Key(key), QString(QChar(key)).toLower(), modifiers);
    }

    template <class Button = QAbstractButton>
    Button *button(QWidget *within, const QString &text) {
        for (Button *b : within->findChildren<Button *>())
            if (b->text() == text || b->accessibleName() == text) return b;
        return nullptr;
    }

    QTemporaryDir dataHome;
    QTemporaryDir workspace;
    FakeChooser chooser;
    MainWindow window;
    AppFrame *frame;
};

} // namespace qf::test
