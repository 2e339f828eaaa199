#include "typewriter/audio_output.h"
#include "typewriter/audio_sink.h"
#include "typewriter/sound_engine.h"

#include "model/machine/wav_bytes.h"

#include <QFile>
#include <QLibrary>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <numbers>

using namespace qf;

namespace {

constexpr qsizetype sampleFrames = 1000;
constexpr qint16 steadyValue = 16384;

// Every test recording is 1000 frames of 0.5 after a first frame whose share of 0.5 names the recording, so what
// is heard tells which recording played (first frame / steady level), at what level (steady level / 0.5) and at
// what rate (1000 frames / frames heard).
std::shared_ptr<const PcmSample> markedSample(int index)
{
    std::vector<qint16> frames(sampleFrames, steadyValue);
    frames[0] = qint16((index + 1) * 1600);
    return std::make_shared<const PcmSample>(PcmSample{std::move(frames)});
}

SampleBank markedBank()
{
    SampleBank bank;
    for (int i = 0; i < soundSampleNames().size(); ++i)
        bank.insert(soundSampleNames()[i], markedSample(i));
    return bank;
}

struct Heard {
    QString sample;
    double level;
    double rate;
    qsizetype start;
};

std::vector<float> render(SoundEngine &engine, double seconds)
{
    std::vector<float> out(qsizetype(seconds * mixerRate));
    constexpr qsizetype block = 441;
    for (qsizetype at = 0; at < qsizetype(out.size()); at += block)
        engine.mixer().render(out.data() + at, std::min(block, qsizetype(out.size()) - at));
    return out;
}

// Splits what the engine plays next into the voices heard, one after the other; needs master 1.
std::vector<Heard> listen(SoundEngine &engine)
{
    const auto out = render(engine, 0.3);
    std::vector<Heard> heard;
    for (qsizetype i = 0; i < qsizetype(out.size()); ++i) {
        if (out[i] == 0)
            continue;
        qsizetype end = i;
        while (end < qsizetype(out.size()) && out[end] != 0)
            ++end;
        const double steady = out[i + 5];
        const int index = int(std::lround(out[i] / steady * steadyValue / 1600)) - 1;
        heard.push_back({soundSampleNames().value(index), steady / 0.5, double(sampleFrames) / double(end - i), i});
        i = end;
    }
    return heard;
}

struct Expected {
    QString sample; // "key" for any of the five key recordings
    double level;
    std::optional<double> rate; // none: the random rate of a play
    qsizetype start = 0;
};

struct Operation {
    const char *name;
    std::function<void(SoundEngine &)> play;
    std::vector<Expected> heard;
};

const Expected escapement{"space", 0.82 * 0.28, 1.15, 1235};

class SoundOperations : public testing::TestWithParam<Operation> {};

TEST_P(SoundOperations, PlayTheirRecordingAtTheirLevelRateAndDelay)
{
    const Operation &op = GetParam();
    SoundEngine engine(markedBank(), 1947);
    engine.setMasterVolume(1);
    op.play(engine);
    const auto heard = listen(engine);

    ASSERT_EQ(heard.size(), op.heard.size()) << op.name;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const Expected &want = op.heard[i];
        SCOPED_TRACE(std::string(op.name) + ", voice " + std::to_string(i));
        if (want.sample == "key")
            EXPECT_TRUE(heard[i].sample.startsWith("key-0")) << heard[i].sample.toStdString();
        else
            EXPECT_EQ(heard[i].sample, want.sample);
        EXPECT_GE(heard[i].level, want.level * 0.97 - 1e-6);
        EXPECT_LT(heard[i].level, want.level * 1.03 + 1e-6);
        if (want.rate) {
            EXPECT_NEAR(heard[i].rate, *want.rate, 0.002);
        } else {
            EXPECT_GE(heard[i].rate, 0.96 - 0.002);
            EXPECT_LT(heard[i].rate, 1.02 + 0.002);
        }
        EXPECT_EQ(heard[i].start, want.start);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundEngine, SoundOperations,
    testing::Values(
        Operation{"strike o", [](SoundEngine &e) { e.playStrike("o"); }, {{"key", 0.82, 0.97}, escapement}},
        Operation{"strike p (heavy)", [](SoundEngine &e) { e.playStrike("p"); }, {{"key", 0.82 * 0.92, 0.9}, escapement}},
        Operation{"strike Q (heavy)", [](SoundEngine &e) { e.playStrike("Q"); }, {{"key", 0.82 * 0.92, 0.9}, escapement}},
        Operation{"space", [](SoundEngine &e) { e.playSpace(); }, {{"space", 0.82, {}}}},
        Operation{"backspace", [](SoundEngine &e) { e.playBackspace(); }, {{"backspace", 0.82 * 0.9, {}}}},
        Operation{"return", [](SoundEngine &e) { e.playReturn(); }, {{"return", 0.55, {}}}},
        Operation{"locked", [](SoundEngine &e) { e.playLocked(); }, {{"backspace", 0.25, 0.7}}},
        Operation{"platen forward", [](SoundEngine &e) { e.playPlaten(1, false); }, {{"return", 0.52, 1.1}}},
        Operation{"platen half back", [](SoundEngine &e) { e.playPlaten(-1, true); }, {{"return", 0.28, 0.9}}},
        Operation{"shift down", [](SoundEngine &e) { e.playShift(true); }, {{"return", 0.22, 0.82}}},
        Operation{"shift up", [](SoundEngine &e) { e.playShift(false); }, {{"return", 0.22, 1.18}}},
        Operation{"eject", [](SoundEngine &e) { e.playEject(); }, {{"return", 0.4, 0.62}}},
        Operation{"no paper", [](SoundEngine &e) { e.playNoPaper(); }, {{"backspace", 0.2, 0.55}}}));

TEST(SoundEngine, StrikesNeverRepeatAKeyRecordingBackToBack)
{
    SoundEngine engine(markedBank(), 1947);
    engine.setMasterVolume(1);
    QString previous;
    QSet<QString> used;
    for (int i = 0; i < 200; ++i) {
        engine.playStrike("o");
        const auto heard = listen(engine);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_NE(heard[0].sample, previous) << "strike " << i;
        previous = heard[0].sample;
        used.insert(previous);
    }
    EXPECT_EQ(used.size(), 5);
}

void playEverything(SoundEngine &engine)
{
    engine.playStrike("o");
    engine.playStrike("p");
    engine.playSpace();
    engine.playBackspace();
    engine.playReturn();
    engine.playBell();
    engine.playLocked();
    engine.playPlaten(1, true);
    engine.playShift(true);
    engine.playEject();
    engine.playNoPaper();
}

double peak(const std::vector<float> &out, qsizetype from = 0, qsizetype to = -1)
{
    to = to < 0 ? qsizetype(out.size()) : to;
    float most = 0;
    for (qsizetype i = from; i < to; ++i)
        most = std::max(most, std::abs(out[i]));
    return most;
}

struct Master {
    bool soundOn;
    double volume;
    double expectedGain;
};

class SoundMaster : public testing::TestWithParam<Master> {};

// The switch "off" wins over any volume; volumes outside 0 to 1 are held to it.
TEST_P(SoundMaster, ScalesEverythingHeard)
{
    const Master m = GetParam();
    SoundEngine engine(markedBank(), 7);
    engine.setSoundOn(m.soundOn);
    engine.setMasterVolume(m.volume);
    engine.playReturn();
    const auto out = render(engine, 0.1);
    EXPECT_NEAR(out[10], 0.55 * 0.5 * m.expectedGain, 0.55 * 0.5 * m.expectedGain * 0.031);
    if (m.expectedGain == 0) {
        playEverything(engine);
        EXPECT_EQ(peak(render(engine, 2)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundEngine, SoundMaster,
    testing::Values(Master{true, 0, 0}, Master{true, 0.62, 0.62}, Master{false, 0.8, 0}, Master{true, 7, 1},
        Master{true, -1, 0}));

TEST(SoundEngine, StartsAtTheDefaultVolume)
{
    SoundEngine engine(markedBank(), 7);
    engine.playReturn();
    EXPECT_NEAR(render(engine, 0.01)[10], 0.55 * 0.5 * 0.62, 0.55 * 0.5 * 0.62 * 0.031);
}

// The recordings load in the background: a key struck before they are in neither waits for them nor sounds, and
// the first key after they arrive is heard.
TEST(SoundEngine, PlaysFromRecordingsThatArriveLater)
{
    std::promise<SampleBank> loading;
    SoundEngine engine(loading.get_future(), 5);
    engine.setMasterVolume(1);
    engine.playStrike("o");
    EXPECT_EQ(peak(render(engine, 0.3)), 0);

    loading.set_value(markedBank());
    engine.playStrike("o");
    const auto heard = listen(engine);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].sample.startsWith("key-"));
    EXPECT_EQ(heard[1].sample, "space");
}

// A bell like the machine's: 2500 Hz with its overtone, fading by a fifth every 100 ms, 1.2 s long.
std::shared_ptr<const PcmSample> bellTone()
{
    std::vector<qint16> frames(qsizetype(1.2 * mixerRate));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double t = double(i) / mixerRate;
        const double tone = 0.7 * std::sin(2 * std::numbers::pi * 2500 * t) + 0.3 * std::sin(2 * std::numbers::pi * 5000 * t);
        frames[i] = qint16(std::lround(32000 * tone * std::pow(0.8, t / 0.1)));
    }
    return std::make_shared<const PcmSample>(PcmSample{std::move(frames)});
}

TEST(SoundEngine, BellIsInaudibleFromOnePointThreeEightSecondsAfterItsStart)
{
    SampleBank bank;
    bank.insert("bell", bellTone());
    SoundEngine engine(bank, 3);
    engine.setMasterVolume(1);
    engine.playBell();
    const auto out = render(engine, 2);
    const auto frame = [](double seconds) { return qsizetype(seconds * mixerRate); };
    EXPECT_GT(peak(out, frame(0.02), frame(0.1)), 0.02);
    EXPECT_LT(peak(out, frame(1.38), -1), 0.0001); // -80 dB: a few steps of 16-bit output
}

QString writeFolder(const QTemporaryDir &dir, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(dir.filePath(it.key()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    return dir.path();
}

// A bell that is missing, or whose file is damaged, is silent; the other recordings still play.
TEST(SoundEngine, AnUnreadableBellLeavesOnlyTheBellSilent)
{
    const QByteArray returnWav = wavBytes(std::vector<qint16>(sampleFrames, steadyValue));
    const QByteArray damagedBell = wavBytes(std::vector<qint16>(sampleFrames, steadyValue)).chopped(101);
    for (const auto &files : {QMap<QString, QByteArray>{{"return.wav", returnWav}},
             QMap<QString, QByteArray>{{"return.wav", returnWav}, {"bell.wav", damagedBell}}}) {
        QTemporaryDir dir;
        const SampleBank bank = loadSampleBank(writeFolder(dir, files));
        EXPECT_EQ(bank.keys(), QList<QString>{"return"});

        SoundEngine engine(bank, 11);
        engine.playBell();
        EXPECT_EQ(peak(render(engine, 2)), 0);
        engine.playReturn();
        EXPECT_GT(peak(render(engine, 0.1)), 0.1);
    }
}

// The recordings built into the program are all in the one format the engine reads.
TEST(SoundEngine, DecodesEveryBuiltInRecording)
{
    const SampleBank bank = loadSampleBank(builtInSoundFolder);
    for (const QString &name : soundSampleNames())
        EXPECT_TRUE(bank.contains(name)) << name.toStdString();
    EXPECT_NEAR(bank.value("bell")->seconds(), 1.2, 0.05);
}

// The audio thread finds the device through the program's audio module; a module that is missing or is no library
// closes the output once the thread has tried it, so plays stop queueing for it.
TEST(SoundEngine, AnAudioModuleThatCannotBeOpenedLeavesTheSoundSilent)
{
    QTemporaryDir dir;
    QFile notALibrary(dir.filePath("quirefold-audio.so"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("no library");
    notALibrary.close();
    for (const QString &module : {dir.filePath("missing.so"), notALibrary.fileName()}) {
        SCOPED_TRACE(module.toStdString());
        Mixer mixer;
        AudioOutput output(mixer, module);
        EXPECT_TRUE(output.isOpen()); // plays queue until it has been tried
        output.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !output.isOpen(); }, 30000));
    }
}

TEST(SoundEngine, TheProgramsAudioModuleOffersTheEntryTheAudioThreadOpensItBy)
{
    QLibrary module(QStringLiteral(QUIREFOLD_AUDIO_MODULE));
    EXPECT_NE(module.resolve(openAudioSinkSymbol), nullptr) << module.errorString().toStdString();
}

// Without an audio device nothing plays and nothing fails; the same before init.
TEST(SoundEngine, WithoutAnAudioDeviceEverythingIsSilent)
{
    Mixer mixer;
    EXPECT_FALSE(AudioOutput(mixer, QString()).isOpen());

    SoundEngine engine;
    playEverything(engine);
    engine.init(QString());
    engine.setMasterVolume(1);
    engine.ensureRunning();
    playEverything(engine);
    EXPECT_EQ(peak(render(engine, 2)), 0);
}

} // namespace
