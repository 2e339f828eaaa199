#include "model/machine/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

using namespace qf;

namespace {

std::shared_ptr<const PcmSample> sampleOf(std::vector<qint16> frames)
{
    return std::make_shared<const PcmSample>(PcmSample{std::move(frames)});
}

std::shared_ptr<const PcmSample> constant(qint16 value, qsizetype frames)
{
    return sampleOf(std::vector<qint16>(frames, value));
}

std::shared_ptr<const PcmSample> sine(double hz, double seconds)
{
    std::vector<qint16> frames(std::size_t(seconds * mixerRate));
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = qint16(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * double(i) / mixerRate)));
    return sampleOf(std::move(frames));
}

std::vector<float> render(Mixer &mixer, qsizetype frames, qsizetype block = 512)
{
    std::vector<float> out(frames);
    for (qsizetype at = 0; at < frames; at += block)
        mixer.render(out.data() + at, std::min(block, frames - at));
    return out;
}

double rms(const std::vector<float> &out, qsizetype from, qsizetype to)
{
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(out[i]) * out[i];
    return std::sqrt(sum / double(to - from));
}

struct Placement {
    double rate;
    double delaySeconds;
    qsizetype firstFrame;
    qsizetype frames;
};

class MixerPlacement : public testing::TestWithParam<Placement> {};

// A 1000-frame constant sample sounds exactly from its delay for 1000 / rate frames, at the voice's gain, even when
// the render blocks cut through it.
TEST_P(MixerPlacement, VoiceSoundsFromItsDelayForItsLengthOverRate)
{
    const Placement p = GetParam();
    Mixer mixer;
    mixer.start({Voice{.sample = constant(16384, 1000), .gain = 0.4, .rate = p.rate, .delaySeconds = p.delaySeconds}});
    const auto out = render(mixer, 6000, 333);

    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < qsizetype(out.size()); ++i) {
        if (out[i] != 0) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    EXPECT_EQ(first, p.firstFrame);
    EXPECT_EQ(last - first + 1, p.frames);
    EXPECT_FLOAT_EQ(out[first + 10], 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerPlacement,
    testing::Values(Placement{1, 0, 0, 1000}, Placement{1.15, 0.028, 1235, 870}, Placement{0.9, 0.028, 1235, 1112},
        Placement{0.5, 0.05, 2205, 2000}));

TEST(Mixer, InterpolatesBetweenFramesAndFadesIntoSilenceAtTheEnd)
{
    Mixer mixer;
    mixer.start({Voice{.sample = sampleOf({0, 1000, 3000}), .rate = 0.5}});
    const auto out = render(mixer, 8);
    const std::vector<float> expected{0, 500, 1000, 2000, 3000, 1500, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(out[i] * 32768, expected[i]) << "frame " << i;
}

TEST(Mixer, MasterGainScalesTheMixAndZeroSilencesIt)
{
    for (float master : {0.0f, 0.62f, 1.0f}) {
        Mixer mixer;
        mixer.setMasterGain(master);
        mixer.start({Voice{.sample = constant(16384, 100), .gain = 0.5},
            Voice{.sample = constant(8192, 100), .gain = 1, .delaySeconds = 0}});
        const auto out = render(mixer, 200);
        EXPECT_FLOAT_EQ(out[50], 0.5f * master) << master;
        EXPECT_EQ(out[150], 0.0f);
    }
}

// Voices handed over from another thread while the audio side renders are each played exactly once.
TEST(Mixer, HandsOverEveryVoiceStartedWhileRendering)
{
    Mixer mixer;
    const auto click = constant(16384, 1);
    constexpr int plays = 5000;
    std::atomic<bool> done = false;
    std::thread interfaceThread([&] {
        for (int i = 0; i < plays; ++i)
            mixer.start({Voice{.sample = click}});
        done = true;
    });
    double heard = 0;
    std::vector<float> block(64);
    for (bool last = false; !last;) {
        last = done.load();
        mixer.render(block.data(), qsizetype(block.size()));
        for (float x : block)
            heard += x;
    }
    interfaceThread.join();
    EXPECT_DOUBLE_EQ(heard, plays * 0.5);
}

// Equal sines above and below the cutoff: the filter keeps the low one and nearly removes the high one.
TEST(Mixer, LowPassLowersHighFrequencies)
{
    auto steadyLevel = [](double hz, std::optional<double> lowPassHz) {
        Mixer mixer;
        mixer.start({Voice{.sample = sine(hz, 0.5), .gain = 0.5, .lowPassHz = lowPassHz}});
        const auto out = render(mixer, mixerRate / 2);
        return rms(out, 882, 1764); // 20 to 40 ms: past the rise, early in the fall
    };
    const double unfiltered = steadyLevel(10000, std::nullopt);
    EXPECT_NEAR(unfiltered, 0.17, 0.01);
    EXPECT_GT(steadyLevel(200, 1350), unfiltered * 0.8);
    EXPECT_LT(steadyLevel(10000, 1350), unfiltered * 0.03);
}

struct Fade {
    double sampleSeconds;
    double fadeEndSeconds;
};

class MixerFade : public testing::TestWithParam<Fade> {};

// A filtered voice rises to its gain in 18 ms, then falls exponentially to silence at 1.15 x the sample's own
// length (never later than 1.8 s), whatever its playback rate, and stays silent while the sample plays on.
TEST_P(MixerFade, RisesThenFadesToSilence)
{
    const Fade f = GetParam();
    Mixer mixer;
    const double gain = 0.1;
    mixer.start({Voice{.sample = constant(32767, qsizetype(f.sampleSeconds * mixerRate)),
        .gain = gain,
        .rate = 0.5,
        .lowPassHz = 1350}});
    const auto out = render(mixer, qsizetype((f.fadeEndSeconds + 0.5) * mixerRate));
    auto at = [&](double seconds) { return double(out[qsizetype(seconds * mixerRate)]); };

    EXPECT_LT(at(0), 0.0001);
    EXPECT_NEAR(at(0.009), std::sqrt(0.0001 * gain), 0.0005);
    EXPECT_NEAR(at(0.018), gain, gain * 0.01);
    const double middleOfFall = (0.018 + f.fadeEndSeconds) / 2;
    EXPECT_NEAR(at(middleOfFall), std::sqrt(0.0001 * gain), 0.0002);
    EXPECT_GT(at(f.fadeEndSeconds - 0.05), 0.0001);
    // Counted in whole steps: added-up hundredths can land a hair short of the end and read past it.
    for (int step = 0; step < 50; ++step) {
        const double t = f.fadeEndSeconds + step * 0.01;
        EXPECT_LE(at(t), 0.00011) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerFade, testing::Values(Fade{1.2, 1.38}, Fade{2.0, 1.8}));

// Frames rendered, in blocks of 441 as a device pulls them, until the mix is at rest; -1 when it never is.
qsizetype framesUntilRest(Mixer &mixer, qsizetype limit = 10 * mixerRate)
{
    std::vector<float> block(441);
    for (qsizetype rendered = 0; rendered <= limit; rendered += qsizetype(block.size())) {
        if (mixer.isAtRest())
            return rendered;
        mixer.render(block.data(), qsizetype(block.size()));
    }
    return -1;
}

struct Waking {
    const char *what;
    std::function<void(Mixer &)> action;
    double quietFromSeconds; // after the action, when the mix falls quiet; the rest begins a rest period later
};

void PrintTo(const Waking &waking, std::ostream *out)
{
    *out << waking.what;
}

class MixerRest : public testing::TestWithParam<Waking> {};

// A mix that has rested is woken at once by a start or a wake, and rests again only after a whole rest period of
// quiet: counted from the end of the last voice, a delayed voice's wait included, or from the wake.
TEST_P(MixerRest, RestsOnlyAfterARestPeriodOfQuiet)
{
    const Waking w = GetParam();
    Mixer mixer;
    ASSERT_GE(framesUntilRest(mixer), 0);
    w.action(mixer);
    EXPECT_FALSE(mixer.isAtRest()) << "woken before the audio side took anything up";
    const double expected = (w.quietFromSeconds + Mixer::restAfterSeconds) * mixerRate;
    const qsizetype rested = framesUntilRest(mixer);
    EXPECT_GE(rested, expected);
    EXPECT_LE(rested, expected + 441);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerRest,
    testing::Values(Waking{"wake", [](Mixer &m) { m.wake(); }, 0},
        Waking{"voice", [](Mixer &m) { m.start({Voice{.sample = constant(16384, 4410)}}); }, 0.1},
        Waking{"slowed voice", [](Mixer &m) { m.start({Voice{.sample = constant(16384, 4410), .rate = 0.5}}); }, 0.2},
        Waking{"delayed voice",
            [](Mixer &m) { m.start({Voice{.sample = constant(16384, 4410), .delaySeconds = 2}}); }, 2.1},
        Waking{"wake, then a voice",
            [](Mixer &m) {
                m.wake();
                m.start({Voice{.sample = constant(16384, 4410)}});
            },
            0.1}),
    [](const testing::TestParamInfo<Waking> &info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// A fresh mix rests a rest period after the audio side begins to pull it; a voice without frames wakes nothing.
TEST(Mixer, AFreshMixRestsAfterARestPeriodAndAnEmptyVoiceKeepsItAtRest)
{
    Mixer mixer;
    EXPECT_FALSE(mixer.isAtRest());
    const qsizetype rested = framesUntilRest(mixer);
    EXPECT_GE(rested, Mixer::restAfterSeconds * mixerRate);
    EXPECT_LE(rested, Mixer::restAfterSeconds * mixerRate + 441);
    mixer.start({Voice{.sample = sampleOf({})}});
    EXPECT_TRUE(mixer.isAtRest());
}

// The audio side stamps the moment it takes started voices up; renders that take nothing up leave the stamp.
TEST(Mixer, StampsWhenTheAudioSideTakesStartedVoicesUp)
{
    using Clock = std::chrono::steady_clock;
    Mixer mixer;
    std::vector<float> block(64);
    mixer.render(block.data(), 64);
    EXPECT_EQ(mixer.lastPickUp(), Clock::time_point());

    const Clock::time_point started = Clock::now();
    mixer.start({Voice{.sample = constant(16384, 1000)}});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    mixer.render(block.data(), 64);
    const Clock::time_point rendered = Clock::now();
    const Clock::time_point pickedUp = mixer.lastPickUp();
    EXPECT_GE(pickedUp - started, std::chrono::milliseconds(2));
    EXPECT_LE(pickedUp, rendered);

    mixer.render(block.data(), 64);
    EXPECT_EQ(mixer.lastPickUp(), pickedUp);
}

} // namespace
