#pragma once

#include "model/machine/mixer_envelope.h"
#include "model/machine/mixer_low_pass.h"
#include "model/machine/mixer_sample.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace qf {

// What a play asks for: one sample at a level and playback rate, starting after a delay. With a low-pass cutoff the
// sample is filtered and its level follows the fade envelope instead of staying at `gain`.
struct Voice {
    std::shared_ptr<const PcmSample> sample;
    double gain = 1;
    double rate = 1;
    double delaySeconds = 0;
    std::optional<double> lowPassHz;
};

// A voice while it sounds, on the audio thread: reads its sample at its rate (linear interpolation), filters and
// shapes it. It plays to the sample's end.
class PlayingVoice {
public:
    static constexpr double lowPassQ = 0.5;
    // The fade ends after this share of the sample's own length, and never later than the cap.
    static constexpr double fadeLengthShare = 1.15;
    static constexpr double fadeCapSeconds = 1.8;

    PlayingVoice(Voice voice, qint64 startFrame);

    // Adds the voice into out, whose first frame is `from` on the mixer clock. False once the sample has ended.
    bool mixInto(float *out, qint64 from, qsizetype count);

private:
    float sampleAt(double position) const;

    Voice m_voice;
    qint64 m_start;
    std::optional<LowPass> m_lowPass;
    std::optional<FadeEnvelope> m_envelope;
};

} // namespace qf
