#pragma once

#include "book/book_screen.h"
#include "book/book_session.h"
#include "storage/text_import_pages.h"

#include "theme/application_look.h"
#include "shell/builtin_fonts.h"
#include "support/await_task.h"
#include "support/captured_downloads.h"
#include "support/qt_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A book screen in a window, with a session holding a book made by the real store on a temporary
// folder, and the frame's hooks recorded.
namespace qf::test {

class BookFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerBuiltinFonts();
        theme::applyApplicationLook(*qApp);
    }

    QTemporaryDir dir;
    StorageWorker worker;
    QStringList reported;
    QStringList openedSheets; // sheets the screen asked the typewriter to open
    QStringList openedPapers; // desk papers so asked, as "sheet id@item id"
    std::shared_ptr<WorkspaceStore> store;
    BookScreen screen;
    int backs = 0;
    qint64 clock = 1'736'089'629'000; // 2025-01-05 15:07:09 UTC
    int ids = 0;
    std::shared_ptr<CapturedDownloads> downloads = std::make_shared<CapturedDownloads>();
    BookSession session{screen, {[this] { ++backs; }, {}, {}, [this](std::exception_ptr) { reported.append("failed"); },
                                 [this] { return QStringLiteral("entry-%1").arg(++ids); }, [this] { return clock; },
                                 [this](const QString &sheetId) { openedSheets.append(sheetId); }, downloads, {},
                                 [] { return pageGeometry(cellWidthPx, lineHeightPx); }, {}, {},
                                 [this](const QString &sheetId, const QString &itemId) {
                                     openedPapers.append(sheetId + "@" + itemId);
                                 },
                                 {}}};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store = awaitTask(WorkspaceStore::open(
            dir.path(), worker, [this](const StorageError &error) { reported.append(error.message()); }));
        screen.resize(1280, 800);
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    void TearDown() override {
        screen.hide();
        settle();
        // Writes still under way (a save with its mirror takes several turns on the worker) end before
        // the worker goes. Jobs run in order, so an empty job ends after every job before it.
        for (int round = 0; round < 10; ++round) {
            QFuture<void> barrier = worker.run([] {});
            while (!barrier.isFinished()) QTest::qWait(5);
            settle();
        }
        session.close();
        store->close();
        // Flows still under way (a save with its mirror takes many turns on the worker, and closing
        // the session writes what it holds) end before the worker goes: a flow resumed in a later
        // test would hand its next job to a worker that is gone. Jobs run in order, so an empty job
        // ends after every job before it.
        for (int round = 0; round < 20; ++round) {
            QFuture<void> barrier = worker.run([] {});
            while (!barrier.isFinished()) QTest::qWait(5);
            settle();
        }
    }

    // Opens a new book of the store, after `prepare` has changed its loaded records.
    void openBook(const QString &title, const std::function<void(OpenBook &)> &prepare = {},
                  QList<CutRecord> cuts = {}, const std::optional<QString> &space = std::nullopt) {
        const Book made = awaitTask(store->createBook(title));
        std::optional<OpenBook> book = awaitTask(store->loadBook(made.id));
        ASSERT_TRUE(book);
        if (prepare) prepare(*book);
        session.open(*book, std::move(cuts), store, space);
        settle();
    }

    Book &book() { return session.openBook()->book; }

    // Sheets reading "Text of <id>", saved to a book's folder with their stacks.
    void saveSheets(const OpenBook &open, const QHash<QString, std::optional<QString>> &stacks) {
        for (auto it = stacks.begin(); it != stacks.end(); ++it) {
            SheetRecord record = newSheetRecord();
            record.id = it.key();
            record.sheet = textToSheet("Text of " + it.key()).sheet;
            record.stackId = it.value();
            awaitTask(store->saveSheet(open.book.folderName, record));
        }
    }

    // Lets deferred deletions, queued focus changes and the store's writes run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    template <class T>
    T *find(const QString &accessibleName) const {
        for (T *widget : all<T>())
            if (widget->accessibleName() == accessibleName) return widget;
        return nullptr;
    }

    // The screen's widgets, leaving out the areas of earlier drawings that wait to be deleted.
    template <class T>
    QList<T *> all() const {
        QList<T *> found;
        for (T *widget : screen.findChildren<T *>())
            if (!insideDiscardedArea(widget)) found.append(widget);
        return found;
    }

    bool insideDiscardedArea(const QWidget *widget) const {
        while (widget && widget->parentWidget() != &screen) widget = widget->parentWidget();
        return widget && !widget->isVisibleTo(&screen);
    }

    QStringList labelTexts() const {
        QStringList texts;
        for (QLabel *label : all<QLabel>()) texts.append(label->text());
        return texts;
    }

    // Types into a one-line field and commits it, as leaving the field with Enter does.
    static void typeInto(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    // Pictures of the screen for a look by eye, where BOOK_GRAB_DIR names a folder.
    void grab(const QString &name) {
        settle();
        const QString folder = qEnvironmentVariable("BOOK_GRAB_DIR");
        if (!folder.isEmpty()) screen.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
    }
};

} // namespace qf::test
