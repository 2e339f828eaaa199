/*
 * Starts a thread of its own that loads the sink module and hands the sink a render callback that
 * pulls frames from the mixer. The constructor only records the path. open() starts the thread and
 * queues the loading onto it, so the caller never waits. The atomic open flag is shared by both
 * threads: the sink clears it when its device fails, and the load step clears it when no sink
 * comes back.
 */
#include "typewriter/audio_output.h"

#include "model/machine/mixer.h"
#include "typewriter/audio_sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace qf {

AudioOutput::AudioOutput(Mixer &mixer, const QString &modulePath) : m_mixer(mixer), m_modulePath(modulePath) {
    // Open until the sink says otherwise, so the first plays wait for it rather than vanish.
    m_open = !modulePath.isEmpty();
}

void AudioOutput::open() {
    if (!m_open || m_context) return;
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("audio"));
    m_thread.start(QThread::TimeCriticalPriority);
    QMetaObject::invokeMethod(m_context, [this] {
        // Never unloaded: the sink's code must outlive the thread's last event.
        QLibrary module(m_modulePath);
        const auto openSink = reinterpret_cast<OpenAudioSink>(module.resolve(openAudioSinkSymbol));
        const auto render = [this](float *out, qsizetype frames) {
            m_mixer.render(out, frames);
            return !m_mixer.isAtRest();
        };
        // The sink gets the address of m_open, so it can close the output from its own side later.
        AudioSinkRequest request{render, &m_open, bufferFrames};
        m_sink = openSink ? openSink(request) : nullptr;
        if (m_sink) m_sink->setParent(m_context);
        else m_open = false;
    });
}

AudioOutput::~AudioOutput() {
    // Quitting emits finished, which deletes the context and, as its child, the sink.
    m_thread.quit();
    m_thread.wait();
}

QString AudioOutput::installedModule() {
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString &path : {program.filePath(QStringLiteral("quirefold-audio.so")),
                                program.filePath(QStringLiteral(QUIREFOLD_INSTALLED_AUDIO_MODULE))})
        if (QFile::exists(path)) return QDir::cleanPath(path);
    return {};
}

bool AudioOutput::isOpen() const { return m_open; }

void AudioOutput::resume() {
    m_mixer.wake();
    if (m_context)
        QMetaObject::invokeMethod(m_context, [this] {
            if (m_sink) m_sink->resume();
        });
}

} // namespace qf
