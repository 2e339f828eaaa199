#pragma once

#include <QAudioDevice>
#include <QThread>

#include <atomic>

namespace qf {

class Mixer;
class SinkWorker;

// Plays a mixer through an audio device. The mix is rendered on a thread of its own, so a busy interface thread never
// starves it. Without a device, or with one that takes none of our formats, the output stays closed: silence, and no
// error.
class AudioOutput {
public:
    // About 23 ms at 44.1 kHz (the sound server may trim it a little): a key sounds well within the time a strike
    // feels immediate, while the audio thread, topping it up every few ms, still has slack on a loaded machine.
    static constexpr int bufferFrames = 1024;

    AudioOutput(Mixer &mixer, const QAudioDevice &device);
    // On the system's default device, looked up on the audio thread: asking the sound server can take a
    // while, and nobody waits for it. Open until the lookup finds no device that takes our formats.
    explicit AudioOutput(Mixer &mixer);
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // True while a sink pulls the mixer (running or suspended); false without a device or once the sink has failed.
    bool isOpen() const;
    // Asks a suspended sink to run again; never waits for it.
    void resume();

private:
    void start(SinkWorker *worker);

    QThread m_thread;
    SinkWorker *m_worker = nullptr;
    std::atomic<bool> m_open = false;
};

} // namespace qf
