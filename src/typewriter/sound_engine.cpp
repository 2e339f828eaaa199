/*
 * Plays the machine's sounds by turning named recordings into Voices, each with a small random
 * change of gain and rate, and handing them to the Mixer, which an AudioOutput pulls from. A live
 * engine starts silent; init starts decoding the recordings on another thread and creates the
 * output. The two seeded constructors render offline with no output, from a bank or from a future
 * bank. Recordings reach m_samples from the m_arriving future, either without blocking in
 * samples() or by waiting in awaitRecordings. The mixer's master gain is always m_volume while
 * sound is on and 0 while it is off.
 */
#include "typewriter/sound_engine.h"

#include "typewriter/audio_output.h"
#include "typewriter/keyboard.h"

#include <algorithm>
#include <cmath>

namespace qf {
namespace {

// Base gain of a key strike. Most other levels are fractions of it.
constexpr double keyLevel = 0.82;
// How long after a strike the escapement sound starts.
constexpr double escapementDelaySeconds = 0.028;
constexpr double bellLowPassHz = 1350;
// Matches the recordings "key-01" to "key-05".
constexpr int keySampleCount = 5;
// Re-draws allowed when the key draw repeats the last one; after that the repeat stands.
constexpr int keyRedraws = 8;

// Index 0 becomes "key-01": one-based and padded to two digits with zeros.
QString keySampleName(int index)
{
    return QStringLiteral("key-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

// Live engines draw from a securely seeded generator. The seeded constructors make the variation
// repeatable.
SoundEngine::SoundEngine()
    : m_random(QRandomGenerator::securelySeeded())
{
}

// Marked initialised, so init() does nothing and setMasterVolume takes effect. Rendering offline
// makes every play heard without an output.
SoundEngine::SoundEngine(SampleBank samples, quint32 seed)
    : m_samples(std::move(samples))
    , m_random(seed)
    , m_initialised(true)
    , m_rendersOffline(true)
{
    applyMaster();
}

// The bank starts empty. samples() takes the future's result once it is ready, and until then
// voices find no recording.
SoundEngine::SoundEngine(std::future<SampleBank> samples, quint32 seed)
    : SoundEngine(SampleBank(), seed)
{
    m_arriving = std::move(samples);
}

SoundEngine::~SoundEngine() = default;

void SoundEngine::init()
{
    init(AudioOutput::installedModule());
}

void SoundEngine::init(const QString &audioModule)
{
    if (m_initialised)
        return;
    initOn(std::make_unique<AudioOutput>(m_mixer, audioModule));
}

void SoundEngine::openOutput()
{
    if (m_output)
        m_output->open();
}

void SoundEngine::initOn(std::unique_ptr<AudioOutput> output)
{
    // Decoding runs on its own thread, so init returns before the recordings are in.
    m_arriving = std::async(std::launch::async, [] { return loadSampleBank(builtInSoundFolder); });
    m_output = std::move(output);
    m_initialised = true;
    applyMaster();
}

void SoundEngine::awaitRecordings()
{
    // get() blocks until decoding ends and leaves the future invalid, so a second call keeps the
    // bank it already has.
    if (m_arriving.valid())
        m_samples = m_arriving.get();
}

const SampleBank &SoundEngine::samples()
{
    // A zero-length wait only polls. Once the result is taken, valid() is false and the check is
    // skipped from then on.
    if (m_arriving.valid() && m_arriving.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_samples = m_arriving.get();
    return m_samples;
}

void SoundEngine::setMasterVolume(double volume)
{
    if (!m_initialised)
        return;
    // Stored settings are not range-checked; a level past 1 would only distort, a negative one invert.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    applyMaster();
}

void SoundEngine::setSoundOn(bool on)
{
    m_soundOn = on;
    applyMaster();
}

void SoundEngine::applyMaster()
{
    m_mixer.setMasterGain(m_soundOn ? float(m_volume) : 0.0f);
}

void SoundEngine::ensureRunning()
{
    if (m_output)
        m_output->resume();
}

double SoundEngine::uniform(double from, double to)
{
    // generateDouble is in [0, 1), so the result lies in [from, to).
    return from + (to - from) * m_random.generateDouble();
}

QString SoundEngine::pickKeySample()
{
    // bounded(5) gives 0 to 4. The last pick comes up again only if the first draw and all 8
    // redraws match it, with a chance of (1/5)^9.
    QString pick = keySampleName(int(m_random.bounded(keySampleCount)));
    for (int redraw = 0; pick == m_lastKeySample && redraw < keyRedraws; ++redraw)
        pick = keySampleName(int(m_random.bounded(keySampleCount)));
    m_lastKeySample = pick;
    return pick;
}

bool SoundEngine::isHeard() const
{
    // A live engine plays only while its output is open.
    return m_rendersOffline || (m_output && m_output->isOpen());
}

std::optional<Voice> SoundEngine::voice(
    const QString &name, double level, std::optional<double> rate, double delaySeconds, std::optional<double> lowPassHz)
{
    // A name missing from the bank, for example before the recordings arrive, gives no voice, and
    // play skips it.
    const auto sample = samples().value(name);
    if (!sample)
        return {};
    // With keyLevel the gain lands between 0.795 and 0.845. A rate left unset is drawn between
    // 0.96 and 1.02.
    const double gain = level * uniform(0.97, 1.03);
    return Voice{
        .sample = sample,
        .gain = gain,
        .rate = rate ? *rate : uniform(0.96, 1.02),
        .delaySeconds = delaySeconds,
        .lowPassHz = lowPassHz,
    };
}

void SoundEngine::play(std::initializer_list<std::optional<Voice>> voices)
{
    if (!isHeard())
        return;
    std::vector<Voice> started;
    for (const auto &voice : voices) {
        if (voice)
            started.push_back(*voice);
    }
    // Handed over together, so the escapement follows the type bar by exactly its delay; and before the output is
    // woken, so that the write that wakes it carries them.
    m_mixer.start(std::move(started));
    ensureRunning();
}

void SoundEngine::playStrike(const QString &character)
{
    // Heavy keys sound softer and lower: 0.82 × 0.92 ≈ 0.754 at rate 0.9.
    const bool heavy = isHeavyKey(character);
    play({
        voice(pickKeySample(), heavy ? keyLevel * 0.92 : keyLevel, heavy ? 0.9 : 0.97),
        voice(QStringLiteral("space"), keyLevel * 0.28, 1.15, escapementDelaySeconds),
    });
}

void SoundEngine::playSpace()
{
    play({voice(QStringLiteral("space"), keyLevel)});
}

void SoundEngine::playBackspace()
{
    play({voice(QStringLiteral("backspace"), keyLevel * 0.9)});
}

void SoundEngine::playReturn()
{
    play({voice(QStringLiteral("return"), 0.55)});
}

void SoundEngine::playBell()
{
    play({voice(QStringLiteral("bell"), 0.1, 0.72, 0, bellLowPassHz)});
}

void SoundEngine::playLocked()
{
    play({voice(QStringLiteral("backspace"), 0.25, 0.7)});
}

void SoundEngine::playPlaten(int direction, bool half)
{
    // Turning up (direction above 0) plays faster, down plays slower, and a half turn plays at
    // about half the level.
    play({voice(QStringLiteral("return"), half ? 0.28 : 0.52, direction > 0 ? 1.1 : 0.9)});
}

void SoundEngine::playShift(bool down)
{
    play({voice(QStringLiteral("return"), 0.22, down ? 0.82 : 1.18)});
}

void SoundEngine::playEject()
{
    play({voice(QStringLiteral("return"), 0.4, 0.62)});
}

void SoundEngine::playNoPaper()
{
    play({voice(QStringLiteral("backspace"), 0.2, 0.55)});
}

} // namespace qf
