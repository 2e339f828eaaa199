/*
 * Keeps a single armed fault plan behind a mutex. An atomic flag lets faultFor return at once
 * while nothing is armed. Each call for the planned step advances the count and fails while the
 * count lies in the planned window.
 */
#include "shell/platform/file_faults.h"

#include <atomic>
#include <mutex>

namespace qf::file_faults {
namespace {

struct Plan {
    Step step = Step::Write;
    int nth = 0;
    int error = 0;
    int times = 1;
    int seen = 0;
    bool struck = false;
};

std::atomic<bool> armed{false}; // steps run on the storage worker while a test arms from its own thread
std::mutex planLock;
Plan plan;

} // namespace

void arm(Step step, int nth, int error, int times) {
    const std::lock_guard lock(planLock);
    // Arming resets the count and the struck flag, so each new plan counts from 1.
    plan = {step, nth, error, times, 0, false};
    armed = true;
}

void disarm() {
    const std::lock_guard lock(planLock);
    armed = false;
}

bool struck() {
    const std::lock_guard lock(planLock);
    return plan.struck;
}

int faultFor(Step step) {
    if (!armed.load(std::memory_order_relaxed)) return 0;
    const std::lock_guard lock(planLock);
    // Checked again under the lock, since disarm may run between the relaxed load and taking the
    // lock.
    if (!armed || step != plan.step) return 0;
    ++plan.seen;
    // With nth 3 and times 2, the third and fourth calls fail, while the first, second and fifth
    // onward return 0.
    if (plan.seen < plan.nth || plan.seen >= plan.nth + plan.times) return 0;
    plan.struck = true;
    return plan.error;
}

} // namespace qf::file_faults
