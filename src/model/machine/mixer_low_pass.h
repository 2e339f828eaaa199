#pragma once

namespace qf {

// Second-order low-pass (the audio cookbook biquad) at a fixed cutoff and quality; keeps its own history.
class LowPass {
public:
    LowPass(double cutoffHz, double q, double sampleRate);

    float process(float x);

private:
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_z1 = 0, m_z2 = 0;
};

} // namespace qf
