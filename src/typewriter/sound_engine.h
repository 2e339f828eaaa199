#pragma once

#include "model/machine/mixer.h"
#include "typewriter/sound_engine_samples.h"
#include "typewriter/typing_targets.h"

#include <QRandomGenerator>

#include <future>
#include <initializer_list>
#include <memory>
#include <optional>

namespace qf {

class AudioOutput;

// The machine's voice: short recordings played as voices through one master level, each play varied a little in
// level and pitch so that no two strikes sound alike. Every play returns at once; the mix happens on the audio
// thread.
class SoundEngine final : public SoundTarget {
public:
    static constexpr double defaultVolume = 0.62;

    // Silent until init().
    SoundEngine();
    // Plays straight into mixer() without any audio output, from the given recordings and random seed, so that the
    // sound can be rendered offline.
    SoundEngine(SampleBank samples, quint32 seed);
    // The same with recordings still on their way: plays stay silent until they are in, and never wait for them.
    SoundEngine(std::future<SampleBank> samples, quint32 seed);
    ~SoundEngine() override;

    // Prepares the audio output on the default device and starts decoding the built-in recordings alongside, so
    // that the start goes on meanwhile. Plays queue for the output until openOutput() and then sound; without a
    // usable device every play stays silent. Once: a later call does nothing.
    void init();
    // The same through the given audio module; none leaves every play silent.
    void init(const QString &audioModule);
    // Opens the output on a thread of its own, which loads the sound server's libraries and asks it for the
    // device. The start does it once its first screen is painted, so that screen does not wait for them.
    void openOutput();
    // Waits for the recordings still being decoded. The typewriter's screen calls it when it is first built, long
    // after the decoding began, so the recordings are in before any key can be struck.
    void awaitRecordings();

    // The master level, linear from 0 to 1. Ignored before init().
    void setMasterVolume(double volume);
    // The sound switch: while off the master is 0, whatever volume is set meanwhile.
    void setSoundOn(bool on);
    bool isSoundOn() const { return m_soundOn; }

    // Resumes an output that is suspended or at rest. Called with every play, and by the screen on user
    // interaction, so that a key's press wakes the output before the key's sound is started.
    void ensureRunning();

    // One of the five key recordings, hardly ever the one played last.
    QString pickKeySample();

    Mixer &mixer() { return m_mixer; }

    void playStrike(const QString &character) override;
    void playSpace() override;
    void playBackspace() override;
    void playReturn() override;
    void playBell() override;
    void playLocked() override;
    void playPlaten(int direction, bool half) override;
    void playShift(bool down) override;
    void playEject() override;
    void playNoPaper() override;

private:
    void initOn(std::unique_ptr<AudioOutput> output);
    // The recordings, once they are in; none before.
    const SampleBank &samples();
    std::optional<Voice> voice(const QString &name, double level, std::optional<double> rate = {},
        double delaySeconds = 0, std::optional<double> lowPassHz = {});
    void play(std::initializer_list<std::optional<Voice>> voices);
    bool isHeard() const;
    void applyMaster();
    double uniform(double from, double to);

    Mixer m_mixer;
    std::unique_ptr<AudioOutput> m_output; // after the mixer: stops pulling before the mixer goes
    SampleBank m_samples;
    std::future<SampleBank> m_arriving;
    QRandomGenerator m_random;
    QString m_lastKeySample;
    bool m_initialised = false;
    bool m_rendersOffline = false;
    bool m_soundOn = true;
    double m_volume = defaultVolume;
};

} // namespace qf
