#pragma once

#include "storage/timed_save.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// Save timers on a clock the test moves by hand: `advance` fires every timer that falls due, in time
// order, and lets the event loop run after each so the saves they start can go ahead.
namespace qf::test {

class ManualClock {
public:
    using ms = std::chrono::milliseconds;

    SaveTimerFactory factory() {
        return [this](ms interval, bool repeating, std::function<void()> onTimeout) {
            auto timer = std::make_unique<Timer>(*this, interval, repeating, std::move(onTimeout));
            m_timers.push_back(timer.get());
            return timer;
        };
    }

    ms now() const { return m_now; }

    void advance(ms step) {
        const ms until = m_now + step;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : m_timers)
                if (timer->due && *timer->due <= until && (!next || *timer->due < *next->due)) next = timer;
            if (!next) break;
            m_now = *next->due;
            next->due = next->repeating ? std::optional(m_now + next->interval) : std::nullopt;
            next->onTimeout();
            QCoreApplication::processEvents();
        }
        m_now = until;
    }

private:
    struct Timer : SaveTimer {
        Timer(ManualClock &clock, ms interval, bool repeating, std::function<void()> onTimeout)
            : clock(clock), interval(interval), repeating(repeating), onTimeout(std::move(onTimeout)) {}
        ~Timer() override { std::erase(clock.m_timers, this); }
        void start() override { due = clock.m_now + interval; }
        void stop() override { due.reset(); }

        ManualClock &clock;
        ms interval;
        bool repeating;
        std::function<void()> onTimeout;
        std::optional<ms> due;
    };

    ms m_now{0};
    std::vector<Timer *> m_timers;
};

} // namespace qf::test
