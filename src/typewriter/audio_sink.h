#pragma once

#include <QObject>

#include <atomic>
#include <functional>

namespace qf {

// The audio device as the audio thread drives it. Made by the audio module (audio_module/), which carries
// Qt Multimedia and the sound server's libraries, so the program loads none of them before its first screen.
class AudioSink : public QObject {
public:
    using QObject::QObject;
    // Asks a suspended device, or one at rest, to run again, and writes the mix into it at once.
    virtual void resume() = 0;
};

struct AudioSinkRequest {
    // Writes the next frames of the mix, mono, on the audio thread. False once the mix is at rest: the sink may let
    // the device play out what it holds and stop pulling until resume().
    std::function<bool(float *out, qsizetype frames)> render;
    // Follows the device: false once it turns out to be missing or stops.
    std::atomic<bool> *open = nullptr;
    int bufferFrames = 0;
};

// The module's one entry point, called on the audio thread: the sink on the system's default device, or none
// when no device takes our formats.
using OpenAudioSink = AudioSink *(*)(const AudioSinkRequest &request);
inline constexpr char openAudioSinkSymbol[] = "quirefoldOpenAudioSink";

} // namespace qf
