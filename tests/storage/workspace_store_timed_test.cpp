/*
 * Drives the store's timed saves with the fixture's clock and a save hook installed through watch.
 * The hook counts saves, notes whether the pending marker exists when each one begins, and can
 * wait on a gate or fail on purpose. Tests move the clock and call flush to wait for whatever save
 * the timers started.
 */
#include "store_fixture.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

class WorkspaceStoreTimedTest : public test::StoreFixture {
protected:
    Book book;
    int saves = 0;
    // How many of the coming saves throw before one writes the book.
    int failuresLeft = 0;
    QList<bool> markerDuringSave;
    // While set, each save waits for this future, which holds the save open.
    std::optional<QFuture<void>> gate;

    void SetUp() override {
        StoreFixture::SetUp();
        book = createBook("Роман");
        ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
        // The hook holds the raw store pointer it was installed on, so a save already under way
        // keeps using that store.
        store->watch([this, watched = store.get()] { return persist(this, watched); });
    }

    // The frame's save of the open book, through the store it was installed on.
    static QCoro::Task<void> persist(WorkspaceStoreTimedTest *test, WorkspaceStore *store) {
        ++test->saves;
        test->markerDuringSave.append(test->markerPresent());
        if (test->gate) co_await *test->gate;
        if (test->failuresLeft > 0) {
            --test->failuresLeft;
            throw StorageError("No space left on device (os error 28)");
        }
        test->book = co_await store->saveBook(test->book, false);
    }

    bool markerPresent() const { return exists("Роман/.typewriter/pending.json"); }

    // Waits for the save the timers began.
    void settle() { awaitTask(store->flush()); }
};

// The second markDirty at 500ms restarts the one-second wait, so the save begins at 1500ms, not
// 1000ms; ten seconds more bring no further save.
TEST_F(WorkspaceStoreTimedTest, EditsHalfASecondApartSaveOnceASecondAfterTheLast) {
    store->markDirty();
    clock.advance(500ms);
    store->markDirty();
    clock.advance(999ms);
    EXPECT_TRUE(store->isDirty()) << "no save began";
    clock.advance(1ms);
    EXPECT_FALSE(store->isDirty());
    settle();
    clock.advance(10s);
    settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(markerDuringSave, QList<bool>{true});
    EXPECT_FALSE(markerPresent());
}

// The failed save keeps the store dirty, is reported once and leaves the marker; four seconds on,
// the retry succeeds and clears both.
TEST_F(WorkspaceStoreTimedTest, AFailedSaveStaysMarkedAndIsRepeatedAtTheNextTick) {
    failuresLeft = 1;
    store->markDirty();
    clock.advance(1s);
    EXPECT_THROW(settle(), StorageError);
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(reported, QStringList{"No space left on device (os error 28)"});
    EXPECT_TRUE(markerPresent()) << "the cut-off save stays visible";

    clock.advance(4s);
    settle();
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(store->isDirty());
    EXPECT_FALSE(markerPresent());
    EXPECT_EQ(reported.size(), 1);
}

// Losing the focus saves with the clock still at zero, without waiting for the timer.
TEST_F(WorkspaceStoreTimedTest, LosingTheFocusSavesAtOnce) {
    store->markDirty();
    store->focusLost();
    settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(clock.now(), 0ms);
}

// The store is closed and dropped while its save waits on the gate; once released, the save throws
// PersistError, nothing is reported, and the book record stays as it was.
TEST_F(WorkspaceStoreTimedTest, AStoreDroppedDuringASaveWritesNothingMore) {
    QPromise<void> open;
    gate = open.future();
    open.start();
    const QString before = readFile("Роман/.typewriter/project.json");

    store->markDirty();
    auto running = store->flush();
    ASSERT_TRUE(waitUntil([this] { return saves == 1; }));
    store->close();
    store.reset(); // the frame lets go; the save under way keeps what it needs
    open.finish();

    EXPECT_THROW(awaitTask(std::move(running)), PersistError);
    clock.advance(10s);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(readFile("Роман/.typewriter/project.json"), before);
}

} // namespace
} // namespace qf
