#pragma once

#include "model/machine/mixer_voice.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace qf {

// Mixes the voices of the machine's sounds into one mono stream under a master gain. Plays are handed over from the
// interface thread through a lock-free list, so a key press never waits for the audio thread; render() runs on the
// audio thread and owns everything else. Its clock counts the frames rendered: a voice's delay counts from the
// first frame of the render that picks it up. A mix that has long been quiet is at rest, so that the output need
// not pull silence while the writer thinks.
class Mixer {
public:
    // The mix is at rest once nothing has sounded, waited for its start or woken it for this long; the output may
    // then stop pulling it until the next start() or wake().
    static constexpr double restAfterSeconds = 1.5;

    Mixer();
    ~Mixer();
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    void setMasterGain(float gain);
    float masterGain() const;

    // Any thread. The voices of one call are picked up together, so their delays stay exact relative to each other.
    void start(std::vector<Voice> voices);

    // Any thread: the mix counts as sounding until a rest period after the next render, so an output woken from
    // rest stays up for the plays that follow: a key wakes it on its press, before the key's sound is started.
    void wake();

    // Audio thread only: writes the next `frames` frames of the mix.
    void render(float *out, qsizetype frames);
    // Audio thread only: whether the mix is at rest (above). A start or a wake since the last render ends the rest.
    bool isAtRest() const;

    // Any thread: when render() last took up started voices, on the steady clock. From a key's press to this is
    // how long the key waits to be heard, bar the device's own buffer.
    std::chrono::steady_clock::time_point lastPickUp() const;

private:
    struct Batch {
        std::vector<Voice> voices;
        Batch *next = nullptr;
    };

    void pickUpStarted();

    std::atomic<Batch *> m_started{nullptr};
    std::atomic<float> m_master{1};
    std::atomic<std::chrono::steady_clock::rep> m_lastPickUp{0};
    std::atomic<bool> m_woken{false};
    qint64 m_quietFrames = 0; // rendered since anything last sounded, waited or woke the mix
    std::vector<PlayingVoice> m_playing;
    qint64 m_clock = 0;
};

} // namespace qf
