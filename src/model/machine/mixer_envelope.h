#pragma once

namespace qf {

// The level of a filtered voice: an exponential rise from near silence to the peak in 18 ms, then an exponential fall
// back to near silence at the end time, where it stays. A sound that fades like this never clicks on or off.
class FadeEnvelope {
public:
    static constexpr double floor = 0.0001;
    static constexpr double riseSeconds = 0.018;

    FadeEnvelope(double peak, double endSeconds);

    double at(double seconds) const;

private:
    double m_peak;
    double m_end;
};

} // namespace qf
