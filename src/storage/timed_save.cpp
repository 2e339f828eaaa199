/*
 * Turns marked edits into saves, started by two timers and by explicit requests, with at most one
 * save loop running at a time. markDirty restarts the one-shot debounce, the repeating tick
 * flushes only when edits are marked, and both timers end in flush. flush either waits on the loop
 * already running, found through m_running, or starts runFlushLoop with a promise whose future
 * every caller awaits. The loop repeats the pass while edits keep being marked, then clears
 * m_running and settles the promise. Each coroutine holds a shared_from_this lease, so the object
 * outlives a save under way.
 */
#include "storage/timed_save.h"

#include <QTimer>
#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

class QtSaveTimer : public SaveTimer {
public:
    QtSaveTimer(std::chrono::milliseconds interval, bool repeating, std::function<void()> onTimeout) {
        m_timer.setInterval(interval);
        m_timer.setSingleShot(!repeating);
        // The timer is the connection's context, so the callback runs on the timer's thread and is
        // dropped together with the timer.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTimeout));
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<SaveTimer> makeQtSaveTimer(std::chrono::milliseconds interval, bool repeating,
                                           std::function<void()> onTimeout) {
    return std::make_unique<QtSaveTimer>(interval, repeating, std::move(onTimeout));
}

TimedSave::TimedSave(Pass pass, StoreErrorSink onError) : m_pass(std::move(pass)), m_onError(std::move(onError)) {}

std::shared_ptr<TimedSave> TimedSave::create(Pass pass, StoreErrorSink onError, const SaveTimerFactory &timers) {
    std::shared_ptr<TimedSave> save(new TimedSave(std::move(pass), std::move(onError)));
    // The timers belong to the object and die with it, so their callbacks may hold it plainly.
    TimedSave *self = save.get();
    // Each markDirty restarts this single-shot countdown, so it fires one full delay after the
    // last edit, not after the first.
    save->m_debounce = timers(saveDelay, false, [self] { self->flush(); });
    save->m_tick = timers(saveTick, true, [self] {
        if (self->m_dirty) self->flush();
    });
    return save;
}

void TimedSave::start() {
    m_watching = true;
    m_tick->start();
}

void TimedSave::stop() {
    m_watching = false;
    m_debounce->stop();
    m_tick->stop();
}

void TimedSave::markDirty() {
    m_dirty = true;
    m_debounce->start();
}

void TimedSave::focusLost() {
    if (m_watching) flush();
}

QCoro::Task<void> TimedSave::flush() {
    const auto lease = shared_from_this();
    if (!m_watching) co_return;
    if (m_running) {
        // Copied before awaiting, because the loop resets m_running when it ends.
        const QFuture<void> running = *m_running;
        co_await running;
        co_return;
    }
    QPromise<void> done;
    const QFuture<void> running = done.future();
    // Set before the loop starts: a loop that ends at once resets it itself, while setting it
    // afterwards would leave a finished future there and no later flush would start a loop.
    m_running = running;
    done.start();
    runFlushLoop(std::move(done)); // runs on by itself, and may end before it returns
    co_await running;
}

QCoro::Task<void> TimedSave::runningSaveEnded() {
    const auto lease = shared_from_this();
    if (!m_running) co_return;
    const QFuture<void> running = *m_running;
    try {
        co_await running;
    } catch (...) { // reported to the error sink by the loop that ran it
    }
}

QCoro::Task<void> TimedSave::runFlushLoop(QPromise<void> done) {
    const auto lease = shared_from_this();
    std::exception_ptr failure;
    try {
        // Edits marked while a pass runs make the loop run once more.
        while (m_dirty && m_watching) {
            m_dirty = false;
            co_await m_pass();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    m_running.reset();
    if (failure) {
        // The edits stay marked so the next tick or flush saves them again; the error is reported
        // only while watching.
        m_dirty = true;
        if (m_watching) reportFailure(m_onError, failure);
        done.setException(failure);
    }
    done.finish();
}

} // namespace qf
