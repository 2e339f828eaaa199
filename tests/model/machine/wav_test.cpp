/*
 * Feeds decodeWav well-formed and damaged files built with wavBytes. A sample is expected only for
 * mono 16-bit PCM at 44100 Hz with at least one whole frame, and unknown chunks are skipped.
 */
#include "model/machine/wav.h"

#include "model/machine/wav_bytes.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

const std::vector<qint16> someFrames{0, 1200, -32768, 32767, -5};

TEST(Wav, DecodesMonoPcm16AndSkipsUnknownChunks)
{
    QByteArray bytes = wavBytes(someFrames);
    // An odd-sized chunk (padded) between format and data, as recorders write them.
    const qsizetype dataAt = bytes.indexOf("data");
    // The LIST chunk claims 3 bytes but takes 4 with its pad byte, so the decoder must round odd
    // chunk sizes up to find the data.
    QByteArray list = "LIST";
    appendLe32(list, 3);
    list += QByteArray("abc\0", 4);
    bytes.insert(dataAt, list);

    const auto sample = decodeWav(bytes);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->frames, someFrames);
    // Five frames at 44100 Hz last 5 / 44100 seconds.
    EXPECT_DOUBLE_EQ(sample->seconds(), 5.0 / 44100);
}

struct Damage {
    const char *what;
    QByteArray bytes;
};

// Parameterised over Damage so each refusal is reported with its own label.
class WavRefuses : public testing::TestWithParam<Damage> {};

TEST_P(WavRefuses, GivesNoSample)
{
    EXPECT_FALSE(decodeWav(GetParam().bytes)) << GetParam().what;
}

// Overwrites the 32-bit length after the data tag. The five frames take 10 bytes, so 9 leaves half
// a frame and 0xffffffff runs past the end.
QByteArray withDataLength(quint32 length)
{
    QByteArray bytes = wavBytes(someFrames);
    qToLittleEndian(length, bytes.data() + bytes.indexOf("data") + 4);
    return bytes;
}

// Renaming the format chunk turns it into an unknown chunk, so the data arrives with no format
// before it.
QByteArray withoutFormat()
{
    QByteArray bytes = wavBytes(someFrames);
    bytes.replace("fmt ", "junk");
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Wav, WavRefuses,
    testing::Values(Damage{"empty", {}},
        Damage{"not RIFF", QByteArray("RIFX") + wavBytes(someFrames).mid(4)},
        Damage{"random bytes", QByteArray("\x13\x37 typewriter bell, honestly \xff\xfe")},
        Damage{"stereo", wavBytes(someFrames, {.channels = 2})},
        Damage{"8-bit", wavBytes(someFrames, {.bits = 8})},
        Damage{"48 kHz", wavBytes(someFrames, {.rate = 48000})},
        Damage{"float", wavBytes(someFrames, {.tag = 3})},
        Damage{"cut off inside the data", wavBytes(someFrames).chopped(3)},
        Damage{"data length past the end", withDataLength(0xffffffff)},
        Damage{"half a frame", withDataLength(9)},
        Damage{"no frames", wavBytes({})},
        Damage{"data before any format", withoutFormat()}));

} // namespace
