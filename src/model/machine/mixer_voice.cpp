#include "model/machine/mixer_voice.h"

#include <algorithm>
#include <cmath>

namespace qf {

PlayingVoice::PlayingVoice(Voice voice, qint64 startFrame)
    : m_voice(std::move(voice))
    , m_start(startFrame)
{
    if (m_voice.lowPassHz) {
        m_lowPass.emplace(*m_voice.lowPassHz, lowPassQ, mixerRate);
        const double end = std::min(fadeCapSeconds, fadeLengthShare * m_voice.sample->seconds());
        m_envelope.emplace(m_voice.gain, end);
    }
}

float PlayingVoice::sampleAt(double position) const
{
    // Between the last frame and the end the sample fades into the silence that follows it.
    const auto &frames = m_voice.sample->frames;
    const auto index = std::size_t(position);
    const double next = index + 1 < frames.size() ? frames[index + 1] : 0.0;
    const double fraction = position - double(index);
    return float((frames[index] + (next - frames[index]) * fraction) / 32768.0);
}

bool PlayingVoice::mixInto(float *out, qint64 from, qsizetype count)
{
    if (!(m_voice.rate > 0)) // a voice that never advances would never end
        return false;
    const double length = double(m_voice.sample->frames.size());
    for (qsizetype i = std::max<qint64>(0, m_start - from); i < count; ++i) {
        const qint64 elapsed = from + i - m_start;
        // Positions come from the elapsed frames, not a running sum, so long voices do not drift.
        const double position = elapsed * m_voice.rate;
        if (position >= length)
            return false;
        float x = sampleAt(position);
        if (m_lowPass) {
            x = m_lowPass->process(x);
            x *= float(m_envelope->at(double(elapsed) / mixerRate));
        } else {
            x *= float(m_voice.gain);
        }
        out[i] += x;
    }
    return true;
}

} // namespace qf
