/*
 * Each test gets a fresh workspace store, a book named "Novel" and a screen built over them, in
 * that order, because every step awaits its task before the test body runs. The screen reaches the
 * store, book and stack map only through hooks that read this fixture's members on each call, so a
 * test that reassigns `book` or `screen` needs no rewiring. Store errors collect in `errors` and
 * failed screen flows in `failedFlows`; TearDown drops the screen before it closes the store.
 */
#pragma once

#include "shell/platform/local_store.h"
#include "storage/storage_worker.h"
#include "storage/workspace_store.h"
#include "support/await_task.h"
#include "typewriter/downloader.h"
#include "typewriter/sound_engine.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A typewriter screen on a real workspace store in a temporary folder, with one open book, a silent
// sound engine and a download that keeps the bytes.
namespace qf::test {

// Keeps every offered download in order: `names[i]` is the suggested name for `files[i]`.
class KeptDownloads : public Downloader {
public:
    void offer(const QString &suggestedName, const QByteArray &bytes) override {
        names.append(suggestedName);
        files.append(bytes);
    }
    QStringList names;
    QList<QByteArray> files;
};

class TypewriterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(workspace.isValid());
        // Each storage error message is appended, so a test can read what the store reported
        // without the test failing at that point.
        store = awaitTask(WorkspaceStore::open(workspace.path(), worker, [this](const StorageError &error) {
            errors.append(error.message());
        }));
        const Book created = awaitTask(store->createBook(QStringLiteral("Novel")));
        book = awaitTask(store->loadBook(created.id));
        screen = makeScreen();
    }

    // The screen goes first because its hooks still point at `store`; the null check covers a
    // SetUp that stopped before the store was opened.
    void TearDown() override {
        screen.reset();
        if (store) store->close();
    }

    std::unique_ptr<TypewriterScreen> makeScreen() {
        // The lambdas capture `this`, so `book = reread()` in a test is seen on the next hook
        // call; `openBook` gives null while `book` is empty.
        TypewriterHooks hooks{
            .store = [this] { return store; },
            .openBook = [this] { return book ? &*book : nullptr; },
            .stackMap = [this] { return &stackMap; },
            .onError = [this](std::exception_ptr) { ++failedFlows; },
        };
        auto made = std::make_unique<TypewriterScreen>(local, sound, downloads, hooks);
        made->resize(1280, 800);
        // The screen shows itself only when it reports `opened`, so `isVisible()` tells a test
        // that an open went through.
        QObject::connect(made.get(), &TypewriterScreen::opened, made.get(), &QWidget::show);
        return made;
    }

    QString folder() const { return book->book.folderName; }

    std::optional<SheetRecord> stored(const QString &sheetId) { return awaitTask(store->loadSheet(folder(), sheetId)); }

    // A sheet record on disk holding the text on its first line, in a stack when given.
    QString storeSheet(const QString &text, std::optional<QString> stackId = std::nullopt) {
        SheetRecord record = newSheetRecord();
        // One character per column on row 0, starting at column 10: "AB" puts A at (0, 10) and B
        // at (0, 11).
        for (int i = 0; i < text.size(); ++i) record.sheet.imprint(0, 10 + i, Strike{.ch = text.mid(i, 1)});
        record.stackId = std::move(stackId);
        awaitTask(store->saveSheet(folder(), record));
        return record.id;
    }

    void type(const QString &text) {
        for (const QChar c : text) screen->typingLoop().typeCharacter(QString(c), 1000);
    }

    QString liveSheetId() const { return screen->visits().session()->liveSheetId; }

    // The book as the next opening reads it from disk.
    OpenBook reread() { return *awaitTask(store->loadBook(book->book.id)); }

    // Members initialize top to bottom: `appData` comes before `local`, whose path is built from
    // it, and `screen` comes last, so it is destroyed first.
    QTemporaryDir workspace;
    StorageWorker worker;
    std::shared_ptr<WorkspaceStore> store;
    std::optional<OpenBook> book;
    StackMap stackMap;
    QStringList errors;
    int failedFlows = 0;
    QTemporaryDir appData;
    LocalStore local{appData.filePath(QStringLiteral("local.json"))};
    SoundEngine sound;
    KeptDownloads downloads;
    std::unique_ptr<TypewriterScreen> screen;
};

} // namespace qf::test
