/*
 * Reads the RIFF chunks that follow the 12-byte header and returns the samples of the first "data"
 * chunk as a PcmSample. A "fmt " chunk must come first and must describe mono 16-bit PCM at
 * `mixerRate`. A bad header, an overlong chunk, a wrong format or a misplaced or empty "data"
 * chunk gives no sample.
 */
#include "model/machine/wav.h"

#include <QtEndian>

namespace qf {
namespace {

constexpr quint16 pcmTag = 1;

bool isMonoPcm16(const uchar *fmt, quint32 length)
{
    // The fields read end at offset 16, so a shorter body cannot describe the format.
    if (length < 16)
        return false;
    const auto tag = qFromLittleEndian<quint16>(fmt);
    const auto channels = qFromLittleEndian<quint16>(fmt + 2);
    const auto rate = qFromLittleEndian<quint32>(fmt + 4);
    // A block align of 2 means one channel of two bytes per frame.
    const auto blockAlign = qFromLittleEndian<quint16>(fmt + 12);
    const auto bits = qFromLittleEndian<quint16>(fmt + 14);
    return tag == pcmTag && channels == 1 && rate == quint32(mixerRate) && blockAlign == 2 && bits == 16;
}

} // namespace

std::optional<PcmSample> decodeWav(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    if (size < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE")
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());

    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= size) {
        const QByteArray id = bytes.sliced(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(data + at + 4);
        const qsizetype body = at + 8;
        // The unsigned 32-bit length is compared in 64 bits, so a huge length cannot wrap around.
        // A chunk that claims more bytes than remain rejects the file.
        if (length > quint64(size - body))
            return {};
        if (id == "fmt ") {
            if (!isMonoPcm16(data + body, length))
                return {};
            haveFormat = true;
        } else if (id == "data") {
            // A "data" chunk seen before any format, or one with an odd byte count, cannot hold
            // whole 16-bit frames.
            if (!haveFormat || length == 0 || length % 2 != 0)
                return {};
            PcmSample sample;
            sample.frames.resize(length / 2);
            // Converts little-endian bytes to host order, one frame per two bytes: 88200 bytes
            // give 44100 frames.
            qFromLittleEndian<qint16>(data + body, qsizetype(sample.frames.size()), sample.frames.data());
            return sample;
        }
        // A 3-byte chunk whose body starts at 20 puts the next chunk at 24.
        at = body + length + (length & 1); // chunks are padded to an even length
    }
    return {};
}

} // namespace qf
