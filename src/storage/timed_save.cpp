#include "storage/timed_save.h"

#include <QTimer>
#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

class QtSaveTimer : public SaveTimer {
public:
    QtSaveTimer(std::chrono::milliseconds interval, bool repeating, std::function<void()> onTimeout) {
        timer_.setInterval(interval);
        timer_.setSingleShot(!repeating);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTimeout));
    }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<SaveTimer> makeQtSaveTimer(std::chrono::milliseconds interval, bool repeating,
                                           std::function<void()> onTimeout) {
    return std::make_unique<QtSaveTimer>(interval, repeating, std::move(onTimeout));
}

TimedSave::TimedSave(Pass pass, StoreErrorSink onError) : pass_(std::move(pass)), onError_(std::move(onError)) {}

std::shared_ptr<TimedSave> TimedSave::create(Pass pass, StoreErrorSink onError, const SaveTimerFactory &timers) {
    std::shared_ptr<TimedSave> save(new TimedSave(std::move(pass), std::move(onError)));
    // The timers belong to the object and die with it, so their callbacks may hold it plainly.
    TimedSave *self = save.get();
    save->debounce_ = timers(saveDelay, false, [self] { self->flush(); });
    save->tick_ = timers(saveTick, true, [self] {
        if (self->dirty_) self->flush();
    });
    return save;
}

void TimedSave::start() {
    watching_ = true;
    tick_->start();
}

void TimedSave::stop() {
    watching_ = false;
    debounce_->stop();
    tick_->stop();
}

void TimedSave::markDirty() {
    dirty_ = true;
    debounce_->start();
}

void TimedSave::focusLost() {
    if (watching_) flush();
}

QCoro::Task<void> TimedSave::flush() {
    const auto lease = shared_from_this();
    if (!watching_) co_return;
    if (running_) {
        const QFuture<void> running = *running_;
        co_await running;
        co_return;
    }
    QPromise<void> done;
    const QFuture<void> running = done.future();
    running_ = running;
    done.start();
    runFlushLoop(std::move(done)); // runs on by itself, and may end before it returns
    co_await running;
}

QCoro::Task<void> TimedSave::runningSaveEnded() {
    const auto lease = shared_from_this();
    if (!running_) co_return;
    const QFuture<void> running = *running_;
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
        while (dirty_ && watching_) {
            dirty_ = false;
            co_await pass_();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    running_.reset();
    if (failure) {
        dirty_ = true;
        if (watching_) reportFailure(onError_, failure);
        done.setException(failure);
    }
    done.finish();
}

} // namespace qf
