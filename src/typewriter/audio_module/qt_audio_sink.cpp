// The audio module: the program's only use of Qt Multimedia, loaded by the audio thread at run time.
#include "typewriter/audio_sink.h"

#include "model/machine/mixer_sample.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace qf {
namespace {

// How often the audio thread tops the device's buffer up: a few times per buffer length.
constexpr int feedIntervalMs = 5;
// Feeds the device gets to report that it has played out what it held before the sink suspends it anyway: many
// buffer lengths.
constexpr int drainFeedsAtMost = 20;

std::optional<QAudioFormat> playableFormat(const QAudioDevice &device) {
    if (device.isNull()) return {};
    for (int channels : {1, 2}) {
        QAudioFormat format;
        format.setSampleRate(mixerRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(format)) return format;
    }
    return {};
}

// Writes the mix into the sink whenever the device has room, so the buffer never holds more than its small
// size and the mixer's clock runs with the output's. (The sink's own pulling stalls on small buffers with some
// sound servers.) Once the mix is at rest the device plays out what it holds and the sink is suspended, which
// stops its timer, ours and the sound server's stream: silence costs no wakeup. A resume() starts it again and
// writes the mix at once into the empty buffer, so the sound that woke it is the first heard. The device starts
// playing its empty buffer before the resume returns and skips what comes late by as much, so that write begins with
// as much silence as the resume took: the skipped part is silence, never the start of the sound.
class QtAudioSink : public AudioSink {
public:
    QtAudioSink(const AudioSinkRequest &request, const QAudioDevice &device, const QAudioFormat &format)
        : m_render(request.render), m_open(*request.open), m_format(format), m_sink(new QAudioSink(device, format, this)) {
        m_sink->setBufferSize(request.bufferFrames * m_format.bytesPerFrame());
        // Started and never stopped by us: a stopped sink is one that failed, and plays stop queueing up for it.
        connect(m_sink, &QAudioSink::stateChanged, this,
                [this](QAudio::State state) { m_open = state != QAudio::StoppedState; });
        m_input = m_sink->start();
        m_open = m_input && m_sink->state() != QAudio::StoppedState;
        if (!m_open) return;
        m_feeding.setTimerType(Qt::PreciseTimer);
        connect(&m_feeding, &QTimer::timeout, this, [this] { feed(); });
        m_feeding.start(feedIntervalMs);
        feed();
    }

    void resume() override {
        if (m_sink->state() == QAudio::StoppedState) return;
        qsizetype leadFrames = 0;
        if (m_resting || m_sink->state() == QAudio::SuspendedState) {
            const auto waking = std::chrono::steady_clock::now();
            wake();
            leadFrames = qsizetype(std::chrono::duration<double>(std::chrono::steady_clock::now() - waking).count()
                                   * m_format.sampleRate());
        }
        m_draining = false;
        feed(leadFrames);
    }

private:
    // Writes `leadFrames` of silence, at most a buffer's worth, before the mix.
    void feed(qsizetype leadFrames = 0) {
        if (m_resting || m_sink->state() == QAudio::SuspendedState || m_sink->state() == QAudio::StoppedState) return;
        if (m_draining) {
            // Once the device has said it ran dry, no such report can come after the suspend (see wake()).
            if (m_sink->state() == QAudio::IdleState || ++m_drainFeeds > drainFeedsAtMost) rest();
            return;
        }
        const int frameBytes = m_format.bytesPerFrame();
        const qsizetype frames = m_sink->bytesFree() / frameBytes;
        if (frames <= 0) return;
        const qsizetype lead = std::min(leadFrames, frames);
        m_mix.assign(size_t(lead + frames), 0.0f);
        const bool sounding = m_render(m_mix.data() + lead, frames);
        m_bytes.resize((lead + frames) * frameBytes);
        const int channels = m_format.channelCount();
        auto *out = reinterpret_cast<qint16 *>(m_bytes.data());
        for (float x : m_mix) {
            const auto value = qint16(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
            std::fill_n(out, channels, value);
            out += channels;
        }
        m_input->write(m_bytes);
        m_draining = !sounding;
        m_drainFeeds = 0;
    }

    void rest() {
        m_draining = false;
        m_resting = true;
        m_feeding.stop();
        m_sink->suspend();
    }

    void wake() {
        // The sound server reports an underrun from a thread of its own, and one that comes after the suspend makes
        // the sink take itself for running and ignore a resume. Suspended once more, it resumes; once resumed, it
        // reports running until it next plays.
        for (int tries = 0; tries < 3 && m_sink->state() != QAudio::ActiveState; ++tries) {
            if (m_sink->state() != QAudio::SuspendedState) m_sink->suspend();
            m_sink->resume();
        }
        m_resting = false;
        if (!m_feeding.isActive()) m_feeding.start(feedIntervalMs);
    }

    std::function<bool(float *, qsizetype)> m_render;
    std::atomic<bool> &m_open;
    QAudioFormat m_format;
    QAudioSink *m_sink;
    QIODevice *m_input = nullptr;
    QTimer m_feeding;
    bool m_draining = false; // the mix is at rest: the device plays out what it holds, then the sink rests
    int m_drainFeeds = 0;
    bool m_resting = false;  // suspended by us, whatever state the sink reports
    std::vector<float> m_mix;
    QByteArray m_bytes;
};

} // namespace
} // namespace qf

extern "C" Q_DECL_EXPORT qf::AudioSink *quirefoldOpenAudioSink(const qf::AudioSinkRequest &request) {
    // Asking the sound server for its default device can take a while; the audio thread waits, nobody else.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const std::optional<QAudioFormat> format = qf::playableFormat(device);
    if (!format) return nullptr;
    return new qf::QtAudioSink(request, device, *format);
}
