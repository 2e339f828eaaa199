/*
 * Checks TimedSave's timing on a manual clock. A save runs one second after the last edit, or at
 * the next tick during a burst of edits. A failure is reported once and retried, and flush and
 * focus loss save at once. Saves and recordSave stand in for the save pass: they note the clock
 * time of each call, optionally wait on a gate and fail a set number of times. Nothing is saved
 * before start() or after stop().
 */
#include "storage/timed_save.h"

#include "manual_clock.h"
#include "support/await_task.h"
#include "support/qt_print.h"

#include <QPromise>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

// A pass that records when it ran and, while a gate is set, waits for the test to open it.
struct Saves {
    test::ManualClock &clock;
    std::vector<std::chrono::milliseconds> at = {};
    int failuresLeft = 0;
    std::optional<QFuture<void>> gate = {};
};

QCoro::Task<void> recordSave(Saves *saves) {
    saves->at.push_back(saves->clock.now());
    // While a gate is set, the pass holds here until the test finishes its promise, so a test can
    // act while a save is under way.
    if (saves->gate) co_await *saves->gate;
    if (saves->failuresLeft > 0) {
        --saves->failuresLeft;
        throw PersistError("Book/.typewriter/project.json", "No space left on device (os error 28)");
    }
}

class TimedSaveTest : public ::testing::Test {
protected:
    test::ManualClock clock;
    Saves saves{clock};
    QStringList reported;
    // The timer comes from the manual clock, so the test moves time only with advance().
    std::shared_ptr<TimedSave> timed = TimedSave::create(
        [this] { return recordSave(&saves); },
        [this](const StorageError &error) { reported.append(error.message()); }, clock.factory());
};

TEST_F(TimedSaveTest, EditsHalfASecondApartSaveOnceASecondAfterTheLast) {
    timed->start();
    timed->markDirty();
    clock.advance(500ms);
    timed->markDirty();
    clock.advance(999ms);
    EXPECT_TRUE(saves.at.empty());
    clock.advance(1ms);
    clock.advance(10s); // two ticks with nothing marked
    // The second mark at 500ms restarts the one-second wait, so the only save falls at 1500ms.
    EXPECT_EQ(saves.at, std::vector{1500ms});
    EXPECT_FALSE(timed->isDirty());
}

TEST_F(TimedSaveTest, ABurstOfEditsSavesNoLaterThanTheNextTick) {
    timed->start();
    for (int i = 0; i < 15; ++i) {
        timed->markDirty();
        clock.advance(400ms);
    }
    ASSERT_FALSE(saves.at.empty());
    // Marks 400ms apart never leave a second of quiet, so the tick at 5000ms is what saves.
    EXPECT_EQ(saves.at.front(), 5000ms);
}

TEST_F(TimedSaveTest, AFailedSaveIsReportedOnceAndRepeatedAtTheNextTick) {
    saves.failuresLeft = 1;
    timed->start();
    timed->markDirty();
    clock.advance(1s);
    EXPECT_TRUE(timed->isDirty());
    EXPECT_EQ(reported, QStringList{"No space left on device (os error 28)"});
    clock.advance(4s);
    // The failed save at 1000ms leaves the book dirty. The tick at 5000ms runs the save again, and
    // that success is not reported.
    EXPECT_EQ(saves.at, (std::vector{1000ms, 5000ms}));
    EXPECT_FALSE(timed->isDirty());
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(TimedSaveTest, FlushFailsWithTheFailureOfTheSave) {
    saves.failuresLeft = 1;
    timed->start();
    timed->markDirty();
    EXPECT_THROW(awaitTask(timed->flush()), PersistError);
    // A failed flush leaves the mark set, so a later save will try again.
    EXPECT_TRUE(timed->isDirty());
}

TEST_F(TimedSaveTest, CallersWaitForTheOneRunningSaveAndLaterEditsSaveOnceMore) {
    QPromise<void> gate;
    saves.gate = gate.future();
    gate.start();
    timed->start();
    timed->markDirty();
    auto first = timed->flush();
    auto second = timed->flush();
    timed->focusLost();
    // Two flushes and a focus loss during one running save start no second save.
    EXPECT_EQ(saves.at.size(), 1u);

    timed->markDirty(); // while the save runs
    gate.finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // The mark made during the run causes exactly one more save after the first ends.
    EXPECT_EQ(saves.at.size(), 2u);
    EXPECT_FALSE(timed->isDirty());
}

TEST_F(TimedSaveTest, NothingIsSavedBeforeStartOrAfterStop) {
    timed->markDirty();
    clock.advance(6s);
    awaitTask(timed->flush());
    timed->focusLost();
    // Before start(), marks are kept, but neither ticks, flush nor focus loss run a save.
    EXPECT_TRUE(saves.at.empty());

    timed->start();
    timed->stop();
    clock.advance(6s);
    timed->focusLost();
    awaitTask(timed->flush());
    EXPECT_TRUE(saves.at.empty());
    EXPECT_TRUE(timed->isDirty());
}

TEST_F(TimedSaveTest, LosingTheFocusSavesWhatIsMarked) {
    timed->start();
    timed->focusLost();
    // A focus loss with nothing marked saves nothing.
    EXPECT_TRUE(saves.at.empty());
    timed->markDirty();
    timed->focusLost();
    // Events are processed before checking, which lets a save queued by the focus loss run.
    QCoreApplication::processEvents();
    EXPECT_EQ(saves.at, std::vector{0ms});
}

TEST_F(TimedSaveTest, ASaveUnderWayWhenStoppedEndsWithoutAReport) {
    QPromise<void> gate;
    saves.gate = gate.future();
    saves.failuresLeft = 1;
    gate.start();
    timed->start();
    timed->markDirty();
    auto running = timed->flush();
    timed->markDirty();
    timed->stop();
    timed.reset(); // the frame lets go; the save under way keeps what it needs
    gate.finish();
    // The running flush still receives the failure, but the report callback is not called after
    // stop(), and the later mark starts no new save.
    EXPECT_THROW(awaitTask(std::move(running)), PersistError);
    EXPECT_EQ(saves.at.size(), 1u);
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace
} // namespace qf
