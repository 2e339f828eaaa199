#pragma once

#include "storage/store_errors.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

// A countdown the timed save runs on; tests drive their own instead of waiting for real time.
class SaveTimer {
public:
    virtual ~SaveTimer() = default;
    virtual void start() = 0; // (re)starts the countdown from its full interval
    virtual void stop() = 0;
};

using SaveTimerFactory = std::function<std::unique_ptr<SaveTimer>(
    std::chrono::milliseconds interval, bool repeating, std::function<void()> onTimeout)>;

// Timers of the event loop of the thread that makes them.
std::unique_ptr<SaveTimer> makeQtSaveTimer(std::chrono::milliseconds interval, bool repeating,
                                           std::function<void()> onTimeout);

inline constexpr std::chrono::milliseconds saveDelay{1000}; // after the last edit
inline constexpr std::chrono::milliseconds saveTick{5000};  // at the latest

// Collects edits into saves: one second after the last edit, at the latest at the next five-second
// tick, and whenever the application loses the focus. Everyone who asks for a save while one runs
// waits for that same one. A failed save is reported once, and the edits stay marked so the next
// occasion saves them again.
//
// Held by shared pointer: a save under way keeps it alive, so dropping it mid-save is safe.
class TimedSave : public std::enable_shared_from_this<TimedSave> {
public:
    using Pass = std::function<QCoro::Task<void>()>; // one save of everything marked so far

    static std::shared_ptr<TimedSave> create(Pass pass, StoreErrorSink onError,
                                             const SaveTimerFactory &timers = makeQtSaveTimer);

    // From now on saves run: on the tick, after edits, on focus loss and on request.
    void start();
    // No timer fires again and no further pass begins; a pass under way ends on its own.
    void stop();
    bool isWatching() const { return m_watching; }

    bool isDirty() const { return m_dirty; }
    void markDirty();
    void focusLost();

    // Nothing while stopped; otherwise the running save, started when none runs. Throws its failure.
    QCoro::Task<void> flush();
    // The save under way, if one is, has ended; none is started. Its failure went to the error sink.
    QCoro::Task<void> runningSaveEnded();

private:
    TimedSave(Pass pass, StoreErrorSink onError);
    QCoro::Task<void> runFlushLoop(QPromise<void> done);

    Pass m_pass;
    StoreErrorSink m_onError;
    std::unique_ptr<SaveTimer> m_debounce;
    std::unique_ptr<SaveTimer> m_tick;
    bool m_watching = false;
    bool m_dirty = false;
    std::optional<QFuture<void>> m_running;
};

} // namespace qf
