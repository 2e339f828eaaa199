#pragma once

#include "app/app_frame.h"
#include "theme/application_look.h"
#include "shell/builtin_fonts.h"
#include "shell/main_window.h"
#include "shell/platform/chooser.h"
#include "shell/platform/local_store.h"
#include "support/await_task.h"
#include "typewriter/machine_panel_top.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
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

// Whether a one-line field cuts its text off: wider than the field and not being edited. A field that
// shows its text otherwise than as it stands (elided) tells what it shows by the property "shownText".
inline bool cutsItsText(const QLineEdit *field) {
    if (field->hasFocus() || !field->isVisible()) return false;
    const QVariant shown = field->property("shownText");
    const QString text = shown.isValid() ? shown.toString() : field->text();
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    constexpr int fieldMargin = 2; // a line edit keeps 2 px free at each side of its text
    return field->fontMetrics().horizontalAdvance(text) > contents.width() - 2 * fieldMargin;
}

// The texts cut off, once the layouts have settled: wrapped labels given less height than their lines
// take, one-line labels narrower than their text, and one-line fields that cut their text.
inline QStringList clippedTexts(const QWidget *within) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList clipped;
    for (const QLabel *label : within->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                           : label->width() < label->minimumSizeHint().width();
        if (cut) clipped << label->text();
    }
    for (const QLineEdit *field : within->findChildren<QLineEdit *>())
        if (cutsItsText(field)) clipped << field->text();
    return clipped;
}

// What a widget that shows words says, or nothing for a widget that shows none.
inline QString shownWords(const QWidget *widget) {
    if (const auto *label = qobject_cast<const QLabel *>(widget)) return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget)) return field->text();
    if (const auto *title = qobject_cast<const VisitTitleLine *>(widget))
        return (title->bookName() + u' ' + title->location()).trimmed();
    if (widget->inherits("qf::theme::TextWidget")) return widget->accessibleName();
    return {};
}

// Sibling widgets showing words that lie over one another, as "first | second".
inline QStringList overlappingTexts(const QWidget *within) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList overlaps;
    QList<const QWidget *> parents{within};
    for (const QWidget *child : within->findChildren<QWidget *>()) parents.append(child);
    for (const QWidget *parent : parents) {
        if (!parent->isVisible()) continue;
        QList<const QWidget *> texts;
        for (const QObject *child : parent->children()) {
            const auto *widget = qobject_cast<const QWidget *>(child);
            if (widget && !widget->isWindow() && widget->isVisible() && !shownWords(widget).isEmpty())
                texts.append(widget);
        }
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                if (texts[i]->geometry().intersects(texts[j]->geometry()))
                    overlaps << shownWords(texts[i]) + QStringLiteral(" | ") + shownWords(texts[j]);
    }
    return overlaps;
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
