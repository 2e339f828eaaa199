#include "typewriter/audio_output.h"

#include "typewriter/model/mixer.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <optional>

namespace qf {
namespace {

// How often the audio thread tops the device's buffer up: a few times per buffer length.
constexpr int feedIntervalMs = 5;

std::optional<QAudioFormat> playableFormat(const QAudioDevice &device)
{
    if (device.isNull())
        return {};
    for (int channels : {1, 2}) {
        QAudioFormat format;
        format.setSampleRate(mixerRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(format))
            return format;
    }
    return {};
}

} // namespace

// Owns the sink on the audio thread; created there, and deleted there when the thread ends. It writes the mix into
// the sink whenever the device has room, so the buffer never holds more than its small size and the mixer's clock
// runs with the output's. (The sink's own pulling stalls on small buffers with some sound servers.)
class SinkWorker : public QObject {
public:
    // Without a device, the default one is looked up when the worker starts.
    SinkWorker(Mixer &mixer, std::optional<QAudioDevice> device, std::optional<QAudioFormat> format,
        std::atomic<bool> &open)
        : m_mixer(mixer)
        , m_device(std::move(device))
        , m_format(format)
        , m_open(open)
    {
    }

    void start()
    {
        if (!m_device) {
            m_device = QMediaDevices::defaultAudioOutput();
            m_format = playableFormat(*m_device);
        }
        if (!m_format) {
            m_open = false;
            return;
        }
        m_sink = new QAudioSink(*m_device, *m_format, this);
        m_sink->setBufferSize(AudioOutput::bufferFrames * m_format->bytesPerFrame());
        // Started and never stopped by us: a stopped sink is one that failed, and plays stop queueing up for it.
        connect(m_sink, &QAudioSink::stateChanged, this,
            [this](QAudio::State state) { m_open = state != QAudio::StoppedState; });
        m_input = m_sink->start();
        m_open = m_input && m_sink->state() != QAudio::StoppedState;
        if (!m_open)
            return;
        auto *timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &SinkWorker::feed);
        timer->start(feedIntervalMs);
        feed();
    }

    void resume()
    {
        if (m_sink && m_sink->state() == QAudio::SuspendedState)
            m_sink->resume();
    }

private:
    void feed()
    {
        if (m_sink->state() == QAudio::SuspendedState || m_sink->state() == QAudio::StoppedState)
            return;
        const int frameBytes = m_format->bytesPerFrame();
        const qsizetype frames = m_sink->bytesFree() / frameBytes;
        if (frames <= 0)
            return;
        m_mix.resize(frames);
        m_mixer.render(m_mix.data(), frames);
        m_bytes.resize(frames * frameBytes);
        const int channels = m_format->channelCount();
        auto *out = reinterpret_cast<qint16 *>(m_bytes.data());
        for (float x : m_mix) {
            const auto value = qint16(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
            std::fill_n(out, channels, value);
            out += channels;
        }
        m_input->write(m_bytes);
    }

    Mixer &m_mixer;
    std::optional<QAudioDevice> m_device;
    std::optional<QAudioFormat> m_format;
    std::atomic<bool> &m_open;
    QAudioSink *m_sink = nullptr;
    QIODevice *m_input = nullptr;
    std::vector<float> m_mix;
    QByteArray m_bytes;
};

AudioOutput::AudioOutput(Mixer &mixer, const QAudioDevice &device)
{
    const auto format = playableFormat(device);
    if (!format)
        return;
    start(new SinkWorker(mixer, device, format, m_open));
}

AudioOutput::AudioOutput(Mixer &mixer)
{
    start(new SinkWorker(mixer, std::nullopt, std::nullopt, m_open));
}

void AudioOutput::start(SinkWorker *worker)
{
    m_open = true; // until the sink says otherwise, so the first plays wait for it rather than vanish
    m_worker = worker;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("audio"));
    m_thread.start(QThread::TimeCriticalPriority);
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->start(); }, Qt::QueuedConnection);
}

AudioOutput::~AudioOutput()
{
    m_thread.quit();
    m_thread.wait();
}

bool AudioOutput::isOpen() const
{
    return m_open;
}

void AudioOutput::resume()
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->resume(); }, Qt::QueuedConnection);
}

} // namespace qf
