#pragma once

#include <QString>
#include <QThread>

#include <atomic>

namespace qf {

class AudioSink;
class Mixer;

// Plays a mixer through the system's default audio device. The mix is rendered on a thread of its own, so a busy
// interface thread never starves it. That thread loads the audio module and looks the device up, which can take a
// while, and nobody waits for it: plays made meanwhile queue in the mixer and sound once the device runs. Without
// the module or a device that takes our formats the output closes: silence, and no error. While the mix is at
// rest the device is suspended and the audio thread sleeps; resume() wakes both.
class AudioOutput {
public:
    // About 23 ms at 44.1 kHz (the sound server may trim it a little): a key sounds well within the time a strike
    // feels immediate, while the audio thread, topping it up every few ms, still has slack on a loaded machine.
    static constexpr int bufferFrames = 1024;

    // Through the audio module at `modulePath`, once open() is called; plays made before then queue in the mixer.
    // No module, or one that cannot be loaded, leaves the output closed.
    AudioOutput(Mixer &mixer, const QString &modulePath);
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // The module beside the program, or where it is installed; empty when there is none.
    static QString installedModule();

    // Loads the module and opens the device on the audio thread. Once only.
    void open();

    // True while a sink pulls the mixer (running or suspended) or is still being opened; false without a device
    // or once the sink has failed.
    bool isOpen() const;
    // Asks a sink that is suspended or at rest to run again, and keeps the mix awake for the plays that follow;
    // never waits for it.
    void resume();

private:
    Mixer &m_mixer;
    QString m_modulePath;
    QThread m_thread;
    QObject *m_context = nullptr; // lives on the audio thread and owns the sink there
    AudioSink *m_sink = nullptr;  // touched on the audio thread only
    std::atomic<bool> m_open = false;
};

} // namespace qf
