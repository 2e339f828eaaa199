// The sound through a real sound server, a PulseAudio of the test's own on a null sink whose monitor is recorded:
// the output rests while nothing sounds, and a sound after the rest is heard whole, as one while it runs is. Run by
// `make check-sound`, which installs PulseAudio and sets QUIREFOLD_CHECK_SOUND; skipped otherwise, as the sound
// breaks up on a machine too busy to keep the device's small buffer filled, rest or no rest.
#include "model/machine/mixer.h"
#include "support/sound_server.h"
#include "typewriter/audio_output.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace qf;

namespace {

constexpr qint16 toneValue = 8192; // a quarter of full scale
constexpr qsizetype toneFrames = 8820; // 0.2 s

Voice tone()
{
    return Voice{.sample = std::make_shared<const PcmSample>(PcmSample{std::vector<qint16>(toneFrames, toneValue)})};
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// A sound in a recording: where it begins, how many frames of it are heard and their mean level.
struct HeardSound {
    qsizetype start;
    qsizetype frames;
    double level;
};

// Gaps shorter than this belong to the sound they interrupt.
constexpr qsizetype soundsApart = mixerRate / 4;
// Recordings made until one holds both sounds whole: a busy moment can break one up.
constexpr int attempts = 4;

// The server's null sink as heard through its monitor, 16-bit mono at the mixer's rate, from the moment it is made.
class Recording {
public:
    explicit Recording(const test::SoundServer &server)
    {
        // Into a file, so that the recorder never waits for us and nothing recorded is dropped.
        m_recorder.setStandardOutputFile(recorded());
        m_recorder.start(tool("parec"),
            {QStringLiteral("--server=") + server.address(),
                QStringLiteral("--device=%1.monitor").arg(QLatin1String(test::SoundServer::sinkName)),
                QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                QStringLiteral("--rate=%1").arg(mixerRate), QStringLiteral("--latency-msec=10")});
        // Heard from here on once the monitor delivers.
        m_isRecording = m_recorder.waitForStarted(10000)
            && QTest::qWaitFor([this] { return QFileInfo(recorded()).size() > 0; }, 10000);
    }
    ~Recording()
    {
        m_recorder.kill();
        m_recorder.waitForFinished(5000);
    }

    bool isRecording() const { return m_isRecording; }

    // The sounds heard so far.
    std::vector<HeardSound> heard()
    {
        QFile file(recorded());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const auto *frames = reinterpret_cast<const qint16 *>(bytes.constData());
        const qsizetype count = bytes.size() / 2;
        std::vector<HeardSound> heard;
        qsizetype lastHeard = -soundsApart;
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(frames[i]) < 256)
                continue;
            if (i - lastHeard >= soundsApart)
                heard.push_back({i, 0, 0});
            heard.back().frames += 1;
            heard.back().level += frames[i] / 32768.0;
            lastHeard = i;
        }
        for (HeardSound &sound : heard)
            sound.level /= double(sound.frames);
        return heard;
    }

private:
    QString recorded() const { return m_file.filePath(QStringLiteral("heard.raw")); }

    QTemporaryDir m_file;
    QProcess m_recorder;
    bool m_isRecording = false;
};

class SoundDevice : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUIREFOLD_CHECK_SOUND"))
            GTEST_SKIP() << "run by make check-sound";
        ASSERT_TRUE(test::SoundServer::isInstalled() && !tool("pactl").isEmpty() && !tool("parec").isEmpty())
            << "needs PulseAudio and its tools";
        m_server.emplace();
        qputenv("PULSE_SERVER", m_server->address().toUtf8());
    }

    // Whether the server holds our stream corked, "yes" or "no"; empty while there is none.
    QString corked() const
    {
        QProcess pactl;
        pactl.start(tool("pactl"),
            {QStringLiteral("--server=") + m_server->address(), QStringLiteral("list"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished(10000);
        for (const QString &line : QString::fromUtf8(pactl.readAllStandardOutput()).split(u'\n')) {
            if (line.trimmed().startsWith(QLatin1String("Corked:")))
                return line.section(u':', 1).trimmed();
        }
        return {};
    }

    // As a play does: the voice handed over, then the output woken.
    static void play(Mixer &mixer, AudioOutput &output)
    {
        mixer.start({tone()});
        output.resume();
    }

    std::optional<test::SoundServer> m_server;
};

// A sound after a rest is heard from its first frame to its last at its level, as one while the output runs is.
TEST_F(SoundDevice, RestsInSilenceAndASoundAfterTheRestIsHeardWholeAsOneWhileItRuns)
{
    Mixer mixer;
    AudioOutput output(mixer, QStringLiteral(QUIREFOLD_AUDIO_MODULE));
    output.open();
    const double level = toneValue / 32768.0;
    std::string recorded;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return corked() == QLatin1String("yes"); }, 15000))
            << "the output did not rest: " << corked().toStdString();
        Recording recording(*m_server);
        ASSERT_TRUE(recording.isRecording());
        play(mixer, output);
        EXPECT_EQ(corked(), QLatin1String("no"));
        QTest::qWait(500); // the first sound has ended; the output runs on
        play(mixer, output);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording.heard().size() >= 2; }, 5000));
        QTest::qWait(1000); // the second sound has been played out

        const std::vector<HeardSound> heard = recording.heard();
        const auto isWhole = [&](const HeardSound &sound) {
            return sound.frames == toneFrames && std::abs(sound.level - level) < 0.005;
        };
        if (heard.size() == 2 && isWhole(heard[0]) && isWhole(heard[1]))
            return;
        recorded += "\n attempt " + std::to_string(attempt + 1) + ":";
        for (const HeardSound &sound : heard)
            recorded += " " + std::to_string(sound.frames) + " frames at " + std::to_string(sound.level);
    }
    ADD_FAILURE() << "no recording held both sounds of " << toneFrames << " frames at " << level << ":" << recorded;
}

} // namespace
