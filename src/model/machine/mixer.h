#pragma once

#include "model/machine/mixer_voice.h"

#include <atomic>
#include <vector>

namespace qf {

// Mixes the voices of the machine's sounds into one mono stream under a master gain. Plays are handed over from the
// interface thread through a lock-free list, so a key press never waits for the audio thread; render() runs on the
// audio thread and owns everything else. Its clock counts the frames rendered: a voice's delay counts from the
// first frame of the render that picks it up.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    void setMasterGain(float gain);
    float masterGain() const;

    // Any thread. The voices of one call are picked up together, so their delays stay exact relative to each other.
    void start(std::vector<Voice> voices);

    // Audio thread only: writes the next `frames` frames of the mix.
    void render(float *out, qsizetype frames);

private:
    struct Batch {
        std::vector<Voice> voices;
        Batch *next = nullptr;
    };

    void pickUpStarted();

    std::atomic<Batch *> m_started{nullptr};
    std::atomic<float> m_master{1};
    std::vector<PlayingVoice> m_playing;
    qint64 m_clock = 0;
};

} // namespace qf
