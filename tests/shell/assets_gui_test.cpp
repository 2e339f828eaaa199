/*
 * Checks the assets built into the program's resources: that every file is present and stored as
 * expected, and that the icons and lockups have their sizes. It also checks that the sounds match
 * their synthesis and have the timing and spectra they are meant to have, and that the fonts
 * register as the faces their names say. Small signal helpers turn a decoded WAV into samples in
 * [-1, 1) and measure peak, RMS and single-frequency magnitude over windows given in milliseconds
 * at 44.1 kHz.
 */
#include "model/machine/wav.h"
#include "shell/app_icon.h"
#include "shell/builtin_fonts.h"
#include "tools/sound_synth.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QResource>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace qf {
namespace {

// Gives an empty array when the resource cannot be opened, so the decoding and font checks fail on
// it rather than crash.
QByteArray resource(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- presence ------------------------------------------------------------------------------------------------

const QStringList fontFiles = {
    "CourierPrime-Regular.ttf", "CourierPrime-Bold.ttf",       "PTMono-Regular.ttf",
    "AnonymousPro-Regular.ttf", "OldStandard-Regular.ttf",     "OldStandard-Italic.ttf",
    "OldStandard-Bold.ttf",     "Tinos-Regular.ttf",           "Tinos-Bold.ttf",
    "PT_Sans-Web-Regular.ttf",  "PT_Sans-Web-Italic.ttf",      "PT_Sans-Web-Bold.ttf",
    "PT_Sans-Narrow-Web-Regular.ttf", "PT_Sans-Narrow-Web-Bold.ttf"};

// Compressed, except the faces: a start loads those in place instead of unpacking megabytes first.
TEST(BuiltinAssets, EveryFileTheProgramNeedsIsCarriedCompressedButTheFaces) {
    QStringList paths;
    for (const QString &font : fontFiles) paths << ":/assets/fonts/" + font;
    paths << ":/assets/fonts/OFL.txt" << ":/assets/fonts/ParaType-Free-Font-License.txt";
    for (const std::string &name : synth::soundNames())
        paths << ":/assets/sounds/" + QString::fromStdString(name) + ".wav";
    paths << ":/assets/sounds/README.md";
    for (const char *image : {"icon.svg", "icon-32.png", "icon-48.png", "icon-256.png", "key-mark.svg",
                              "lockup-horizontal-dark.svg", "lockup-horizontal-light.svg",
                              "lockup-stacked-dark.svg", "lockup-stacked-light.svg"})
        paths << QString(":/assets/images/") + image;

    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        QResource file(path);
        ASSERT_TRUE(file.isValid());
        EXPECT_GT(file.uncompressedSize(), 0);
        if (path.endsWith(".ttf")) {
            EXPECT_EQ(file.compressionAlgorithm(), QResource::NoCompression);
            // Equal pointers mean the face is served straight from the program's memory, with no
            // uncompressed copy.
            EXPECT_EQ(file.uncompressedData().constData(), reinterpret_cast<const char *>(file.data()))
                << "the face is copied out of the program instead of read in place";
        } else if (path.endsWith(".wav") || path.endsWith(".svg") || path.endsWith(".txt")) {
            // PNG files are left out of the compression check, and only the listed text-like and
            // audio types must be compressed.
            EXPECT_NE(file.compressionAlgorithm(), QResource::NoCompression);
        }
    }
}

TEST(BuiltinAssets, IconBitmapsHaveTheirSizesAndTheIconServesEverySize) {
    for (int size : {32, 48, 256}) {
        const QImage image(QString(":/assets/images/icon-%1.png").arg(size));
        ASSERT_EQ(image.size(), QSize(size, size));
        // The corners stay clear around the rounded tile; the centre is the black cap of the key.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // A gray value under 80 at the middle pixel stands for the dark centre of the icon.
        EXPECT_LT(qGray(image.pixel(size / 2, size / 2)), 80);
    }
    const QIcon icon = appIcon();
    ASSERT_FALSE(icon.isNull());
    // Sizes 16 and 128 have no bitmap of their own, yet the icon must still give pixmaps of
    // exactly those sizes.
    for (int size : {16, 32, 48, 128, 256}) EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size)) << size;
}

TEST(BuiltinAssets, LockupsKeepTheirProportions) {
    const struct {
        const char *file;
        QSize size;
    } lockups[] = {{"lockup-horizontal-dark.svg", {1632, 380}},
                   {"lockup-horizontal-light.svg", {1632, 380}},
                   {"lockup-stacked-dark.svg", {1272, 720}},
                   {"lockup-stacked-light.svg", {1272, 720}}};
    for (const auto &lockup : lockups) {
        const QImage image(QString(":/assets/images/") + lockup.file);
        EXPECT_EQ(image.size(), lockup.size) << lockup.file;
    }
}

// ---- sounds --------------------------------------------------------------------------------------------------

std::vector<double> samplesOf(const std::string &name) {
    const auto decoded = decodeWav(resource(":/assets/sounds/" + QString::fromStdString(name) + ".wav"));
    if (!decoded) return {};
    std::vector<double> out;
    // Dividing by 32768 maps the 16-bit range to [-1, 1).
    for (qint16 frame : decoded->frames) out.push_back(frame / 32768.0);
    return out;
}

// At 44.1 kHz a millisecond holds 44.1 samples, rounded to the nearest: 39 ms gives 1720.
int samplesIn(double ms) { return int(std::lround(ms * 44.1)); }

double peakOf(const std::vector<double> &s, double fromMs = 0, double toMs = 1e9) {
    double peak = 0;
    // The end is clamped to the signal's length, so the default toMs of 1e9 means up to the last
    // sample.
    for (int i = samplesIn(fromMs); i < std::min<int>(int(s.size()), samplesIn(toMs)); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

double rmsOf(const std::vector<double> &s, double fromMs, double toMs) {
    double sum = 0;
    const int from = samplesIn(fromMs), to = std::min<int>(int(s.size()), samplesIn(toMs));
    for (int i = from; i < to; ++i) sum += s[i] * s[i];
    // `max(1, ...)` keeps an empty or reversed window from dividing by zero; the sum stays 0 and
    // so does the result.
    return std::sqrt(sum / std::max(1, to - from));
}

// Magnitude of one frequency in a Hann-windowed stretch of the signal.
double magnitudeAt(const std::vector<double> &s, double hz, double fromMs, double toMs) {
    const int from = samplesIn(fromMs), to = std::min<int>(int(s.size()), samplesIn(toMs));
    std::complex<double> sum;
    for (int i = from; i < to; ++i) {
        // The Hann window tapers the stretch to zero at both ends, so its cut edges do not smear
        // energy into other frequencies.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i - from) / (to - from));
        // The phase uses the absolute sample index, which changes only the phase of the sum, not
        // its magnitude.
        sum += s[i] * window * std::polar(1.0, -2 * std::numbers::pi * hz * i / 44100.0);
    }
    return std::abs(sum);
}

double strongestFrequency(const std::vector<double> &s, double lowHz, double highHz, double fromMs, double toMs) {
    double best = lowHz, bestMagnitude = 0;
    // Scans in 5 Hz steps, so the answer is good to about 5 Hz; on a tie the lower frequency wins,
    // and lowHz comes back when everything is silent.
    for (double hz = lowHz; hz <= highHz; hz += 5) {
        const double m = magnitudeAt(s, hz, fromMs, toMs);
        if (m > bestMagnitude) best = hz, bestMagnitude = m;
    }
    return best;
}

TEST(BuiltinSounds, DecodeAsMonoSixteenBitAtTheirLengths) {
    const struct {
        const char *name;
        double ms;
    } table[] = {{"key-01", 39}, {"key-02", 40},    {"key-03", 41},       {"key-04", 42},
                 {"key-05", 43}, {"space", 42},     {"backspace", 34},    {"return", 400},
                 {"bell", 1200}, {"platen-forward", 90}, {"platen-back", 90}};
    for (const auto &sound : table) {
        // The program's own reader accepts only 16-bit PCM, mono, 44.1 kHz.
        const auto decoded = decodeWav(resource(QString(":/assets/sounds/%1.wav").arg(sound.name)));
        ASSERT_TRUE(decoded) << sound.name;
        // Each length in milliseconds must match the frame count exactly after rounding through
        // `samplesIn`.
        EXPECT_EQ(int(decoded->frames.size()), samplesIn(sound.ms)) << sound.name;
    }
}

TEST(BuiltinSounds, AreExactlyWhatTheSynthesisGivesEveryTime) {
    for (const std::string &name : synth::soundNames()) {
        const std::string once = synth::wavFile(synth::synthesize(name));
        // Two runs of the synthesis in this process must give the same bytes.
        EXPECT_EQ(once, synth::wavFile(synth::synthesize(name))) << name;
        // The build ran the synthesis in another process: same bytes.
        EXPECT_EQ(resource(":/assets/sounds/" + QString::fromStdString(name) + ".wav"),
                  QByteArray::fromStdString(once))
            << name;
    }
    // Only the names the synthesis knows are accepted: key clicks stop at key-05.
    EXPECT_THROW(synth::synthesize("key-06"), std::invalid_argument);
}

TEST(BuiltinSounds, KeyClicksRingInTheBodyAndDieAway) {
    std::vector<std::vector<double>> keys;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "key-0" + std::to_string(i);
        SCOPED_TRACE(name);
        const auto s = samplesOf(name);
        ASSERT_FALSE(s.empty());
        const double lengthMs = s.size() / 44.1;
        // Past the snap, the body resonance carries the sound.
        const double body = strongestFrequency(s, 300, 1500, 8, lengthMs);
        EXPECT_GE(body, 545);
        EXPECT_LE(body, 635);
        // The sound at 20–25 ms has fallen below a tenth of its opening 5 ms.
        EXPECT_LT(rmsOf(s, 20, 25), 0.1 * rmsOf(s, 0, 5));
        // The final millisecond peaks under 1% of the loudest sample, so the click ends without an
        // audible cut.
        EXPECT_LT(peakOf(s, lengthMs - 1), 0.01 * peakOf(s));
        // Each key is compared with every key before it, so no two of the five are identical.
        for (const auto &other : keys) EXPECT_NE(s, other);
        keys.push_back(s);
    }
    double keyPeak = 0;
    for (const auto &k : keys) keyPeak += peakOf(k) / keys.size();
    // The space bar peaks at 0.28–0.4 of the average key peak.
    const double spaceRatio = peakOf(samplesOf("space")) / keyPeak;
    EXPECT_GT(spaceRatio, 0.28);
    EXPECT_LT(spaceRatio, 0.4);
}

TEST(BuiltinSounds, ReturnClicksAtItsRatchetTimesThenFallsSilent) {
    const auto s = samplesOf("return");
    ASSERT_FALSE(s.empty());
    const double loudest = peakOf(s);
    for (double clickMs : {0.0, 30.0, 60.0, 110.0})
        EXPECT_GT(peakOf(s, clickMs, clickMs + 3), 0.4 * loudest) << clickMs;
    // The 10 ms windows at 15 and 45 ms lie between clicks and must stay under 5%.
    for (double gapMs : {15.0, 45.0}) EXPECT_LT(peakOf(s, gapMs, gapMs + 10), 0.05 * loudest) << gapMs;
    // The stop rings on for a while, then the machine is still.
    EXPECT_GT(rmsOf(s, 125, 135), 0.02 * rmsOf(s, 110, 115));
    // From 180 ms on, every sample is exactly zero.
    EXPECT_EQ(peakOf(s, 180), 0);
}

TEST(BuiltinSounds, BellRingsAt2500HzLosingAFifthEvery100Ms) {
    const auto s = samplesOf("bell");
    ASSERT_FALSE(s.empty());
    // With 5 Hz steps, a tolerance of 10 Hz allows the peak to land two steps either side of 2500.
    EXPECT_NEAR(strongestFrequency(s, 1000, 8000, 0, 100), 2500, 10);
    // The octave at 5000 Hz must carry at least a tenth of the fundamental's magnitude.
    EXPECT_GT(magnitudeAt(s, 5000, 0, 100), 0.1 * magnitudeAt(s, 2500, 0, 100));
    for (double t = 100; t < 1000; t += 100) {
        // Each 100 ms window holds about 0.8 of the RMS of the window before it; the last pair
        // compares 900–1000 with 1000–1100 ms, inside the 1200 ms sound.
        const double ratio = rmsOf(s, t + 100, t + 200) / rmsOf(s, t, t + 100);
        EXPECT_NEAR(ratio, 0.8, 0.05) << t;
    }
    EXPECT_EQ(s.back(), 0);
}

// ---- fonts ---------------------------------------------------------------------------------------------------

class BuiltinFonts : public ::testing::Test {
protected:
    // The fonts are registered once for the whole suite, before its first test.
    static void SetUpTestSuite() { registerBuiltinFonts(); }
};

TEST_F(BuiltinFonts, EveryFileIsTheFaceItsNameSays) {
    const struct {
        const char *file, *family;
        QFont::Weight weight;
        QFont::Style style;
    } table[] = {
        {"CourierPrime-Regular.ttf", "Courier Prime", QFont::Normal, QFont::StyleNormal},
        {"CourierPrime-Bold.ttf", "Courier Prime", QFont::Bold, QFont::StyleNormal},
        {"Tinos-Regular.ttf", "Tinos", QFont::Normal, QFont::StyleNormal},
        {"Tinos-Bold.ttf", "Tinos", QFont::Bold, QFont::StyleNormal},
        {"AnonymousPro-Regular.ttf", "Anonymous Pro", QFont::Normal, QFont::StyleNormal},
        {"PTMono-Regular.ttf", "PT Mono", QFont::Normal, QFont::StyleNormal},
        {"OldStandard-Regular.ttf", "Old Standard TT", QFont::Normal, QFont::StyleNormal},
        {"OldStandard-Italic.ttf", "Old Standard TT", QFont::Normal, QFont::StyleItalic},
        {"OldStandard-Bold.ttf", "Old Standard TT", QFont::Bold, QFont::StyleNormal},
        {"PT_Sans-Web-Regular.ttf", "PT Sans", QFont::Normal, QFont::StyleNormal},
        {"PT_Sans-Web-Italic.ttf", "PT Sans", QFont::Normal, QFont::StyleItalic},
        {"PT_Sans-Web-Bold.ttf", "PT Sans", QFont::Bold, QFont::StyleNormal},
        {"PT_Sans-Narrow-Web-Regular.ttf", "PT Sans Narrow", QFont::Normal, QFont::StyleNormal},
        {"PT_Sans-Narrow-Web-Bold.ttf", "PT Sans Narrow", QFont::Bold, QFont::StyleNormal},
    };
    // Keeps the table and the list of font files the same length, so no font file goes unchecked.
    ASSERT_EQ(std::size(table), size_t(fontFiles.size()));
    for (const auto &face : table) {
        SCOPED_TRACE(face.file);
        const QRawFont raw(resource(QString(":/assets/fonts/") + face.file), 12);
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(raw.familyName(), face.family);
        EXPECT_EQ(raw.weight(), face.weight);
        EXPECT_EQ(raw.style(), face.style);

        // After registration, asking for the family and style yields this very file.
        QFont font(face.family);
        font.setWeight(face.weight);
        font.setStyle(face.style);
        // Comparing the "head" tables tells whether the font the family name resolves to is this
        // very file.
        EXPECT_TRUE(QRawFont::fromFont(font).fontTable("head") == raw.fontTable("head"))
            << "the family resolves to another font file";
    }
}

TEST_F(BuiltinFonts, CompositeCyrillicComesFromTinos) {
    const QRawFont pica(resource(":/assets/fonts/CourierPrime-Regular.ttf"), 12);
    for (const char *file : {"Tinos-Regular.ttf", "Tinos-Bold.ttf"}) {
        const QRawFont serif(resource(QString(":/assets/fonts/") + file), 12);
        // U+0400–U+052F spans the Cyrillic and Cyrillic Supplement blocks; the first gap stops the
        // loop, so the failure is reported once.
        for (char16_t u = 0x0400; u <= 0x052F; ++u) {
            ASSERT_TRUE(serif.supportsCharacter(QChar(u))) << file << " U+" << std::hex << int(u);
            ASSERT_FALSE(pica.supportsCharacter(QChar(u))) << std::hex << int(u);
        }
    }

    // Set through a family list as the paper does: Latin from the pica face, Cyrillic from Tinos.
    QFont paper;
    paper.setFamilies({"Courier Prime", "Tinos"});
    paper.setPixelSize(15);
    QTextLayout layout(QStringLiteral("Aж"), paper);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    // Each glyph run carries the raw font it was shaped with, so the families show which face drew
    // each letter.
    for (const QGlyphRun &run : layout.glyphRuns()) families << run.rawFont().familyName();
    families.sort(); // runs come grouped by font, in no set order
    EXPECT_EQ(families.join(", ").toStdString(), "Courier Prime, Tinos");
}

} // namespace
} // namespace qf
