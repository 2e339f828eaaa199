/*
 * Header-only helpers that assemble RIFF WAVE bytes in memory, writing every integer little-endian
 * as the format requires.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <vector>

// Builds WAV files in tests: a format chunk with the given fields, then the frames as the data chunk.
struct WavLayout {
    // Tag 1 is PCM; the defaults describe mono 16-bit audio at 44100 Hz.
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 44100;
    quint16 bits = 16;
};

inline void appendLe16(QByteArray &bytes, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    bytes.append(b, 2);
}

inline void appendLe32(QByteArray &bytes, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    bytes.append(b, 4);
}

inline QByteArray wavBytes(const std::vector<qint16> &frames, WavLayout layout = {})
{
    QByteArray fmt;
    appendLe16(fmt, layout.tag);
    appendLe16(fmt, layout.channels);
    appendLe32(fmt, layout.rate);
    // Bytes per frame, then bytes per second: mono 16-bit gives 2 and 44100 * 2 = 88200.
    const quint16 blockAlign = layout.channels * layout.bits / 8;
    appendLe32(fmt, layout.rate * blockAlign);
    appendLe16(fmt, blockAlign);
    appendLe16(fmt, layout.bits);

    QByteArray data;
    // Frames are always written as 16-bit samples whatever bits says, so layouts differ only in
    // their format fields.
    for (qint16 f : frames)
        appendLe16(data, quint16(f));

    QByteArray body = "WAVE";
    body += "fmt ";
    appendLe32(body, quint32(fmt.size()));
    body += fmt;
    body += "data";
    appendLe32(body, quint32(data.size()));
    body += data;

    QByteArray file = "RIFF";
    // The RIFF size counts everything after itself: the WAVE tag, both chunk headers and their
    // bodies.
    appendLe32(file, quint32(body.size()));
    return file + body;
}
