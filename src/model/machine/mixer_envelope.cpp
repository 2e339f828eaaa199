#include "model/machine/mixer_envelope.h"

#include <algorithm>
#include <cmath>

namespace qf {
namespace {

// The value on an exponential ramp from `from` to `to`, at `share` (0 to 1) of the way.
double exponentialRamp(double from, double to, double share)
{
    return from * std::pow(to / from, share);
}

} // namespace

FadeEnvelope::FadeEnvelope(double peak, double endSeconds)
    : m_peak(peak)
    , m_end(std::max(endSeconds, riseSeconds))
{
}

double FadeEnvelope::at(double seconds) const
{
    if (!(m_peak > 0)) // an exponential ramp cannot reach zero or cross it
        return 0;
    if (seconds <= 0)
        return floor;
    if (seconds < riseSeconds)
        return exponentialRamp(floor, m_peak, seconds / riseSeconds);
    if (seconds < m_end)
        return exponentialRamp(m_peak, floor, (seconds - riseSeconds) / (m_end - riseSeconds));
    return floor;
}

} // namespace qf
