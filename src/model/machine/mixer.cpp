/*
 * Carries plays from any thread to the audio thread and mixes them there. start() pushes each
 * non-empty call as one batch onto an atomic linked stack. render() swaps out the whole stack,
 * turns every voice into a PlayingVoice scheduled at the clock plus its delay, and sums the live
 * voices. It then applies the master gain and advances the clock. The quiet-frame count that
 * render keeps is what isAtRest compares against the rest period.
 */
#include "model/machine/mixer.h"

#include <algorithm>
#include <cmath>

namespace qf {

Mixer::Mixer()
{
    // Room for 64 sounding voices up front, so adding voices on the audio thread seldom has to
    // grow the vector.
    m_playing.reserve(64);
}

Mixer::~Mixer()
{
    // Frees batches that were started but never picked up by a render.
    for (Batch *batch = m_started.exchange(nullptr); batch;)
        delete std::exchange(batch, batch->next);
}

void Mixer::setMasterGain(float gain)
{
    m_master.store(gain, std::memory_order_relaxed);
}

float Mixer::masterGain() const
{
    return m_master.load(std::memory_order_relaxed);
}

void Mixer::start(std::vector<Voice> voices)
{
    // Voices without a sample or with no frames are dropped, and a call left empty allocates
    // nothing.
    std::erase_if(voices, [](const Voice &voice) { return !voice.sample || voice.sample->frames.empty(); });
    if (voices.empty())
        return;
    auto *batch = new Batch{std::move(voices)};
    batch->next = m_started.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads the current head into batch->next, so each retry
    // links the batch on top. The release pairs with the acquire exchange in pickUpStarted, so the
    // voices are fully visible when taken.
    while (!m_started.compare_exchange_weak(batch->next, batch, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

void Mixer::pickUpStarted()
{
    // The one consumer takes the whole list at once, so pushes never race with a partial removal.
    Batch *batch = m_started.exchange(nullptr, std::memory_order_acquire);
    if (batch)
        m_lastPickUp.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    while (batch) {
        for (Voice &voice : batch->voices) {
            // A delay is counted from this render's first frame: 0.1 s gives 4410 frames at 44100
            // Hz, and a negative delay starts at once.
            const qint64 delay = std::llround(std::max(0.0, voice.delaySeconds) * mixerRate);
            m_playing.emplace_back(std::move(voice), m_clock + delay);
        }
        delete std::exchange(batch, batch->next);
    }
}

std::chrono::steady_clock::time_point Mixer::lastPickUp() const
{
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(m_lastPickUp.load(std::memory_order_relaxed)));
}

void Mixer::wake()
{
    m_woken.store(true, std::memory_order_relaxed);
}

void Mixer::render(float *out, qsizetype frames)
{
    // Read and cleared before mixing, so a wake counts once, for this render.
    const bool woken = m_woken.exchange(false, std::memory_order_relaxed);
    pickUpStarted();
    std::fill(out, out + frames, 0.0f);
    for (auto voice = m_playing.begin(); voice != m_playing.end();) {
        if (voice->mixInto(out, m_clock, frames))
            ++voice;
        else
            voice = m_playing.erase(voice);
    }
    const float master = masterGain();
    std::transform(out, out + frames, out, [master](float x) { return x * master; });
    m_clock += frames;
    // Only a render with no voice left and no wake adds to the quiet count. At 44100 Hz, rest
    // needs 66150 such frames.
    m_quietFrames = woken || !m_playing.empty() ? 0 : m_quietFrames + frames;
}

bool Mixer::isAtRest() const
{
    constexpr qint64 restFrames = qint64(restAfterSeconds * mixerRate);
    return m_quietFrames >= restFrames && !m_woken.load(std::memory_order_relaxed)
        && !m_started.load(std::memory_order_relaxed);
}

} // namespace qf
