#include "model/machine/mixer_low_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qf {

LowPass::LowPass(double cutoffHz, double q, double sampleRate)
{
    // A cutoff at or beyond Nyquist would make the coefficients blow up; just below it the filter passes everything.
    const double nyquist = sampleRate / 2;
    const double w0 = 2 * std::numbers::pi * std::clamp(cutoffHz, 1.0, nyquist * 0.999) / sampleRate;
    const double alpha = std::sin(w0) / (2 * q);
    const double cosW0 = std::cos(w0);
    const double a0 = 1 + alpha;
    m_b0 = (1 - cosW0) / 2 / a0;
    m_b1 = (1 - cosW0) / a0;
    m_b2 = m_b0;
    m_a1 = -2 * cosW0 / a0;
    m_a2 = (1 - alpha) / a0;
}

float LowPass::process(float x)
{
    // Transposed direct form II: two state values, good numerical behaviour at low cutoffs.
    const double y = m_b0 * x + m_z1;
    m_z1 = m_b1 * x - m_a1 * y + m_z2;
    m_z2 = m_b2 * x - m_a2 * y;
    return float(y);
}

} // namespace qf
