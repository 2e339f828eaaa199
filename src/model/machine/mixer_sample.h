#pragma once

#include <QtGlobal>

#include <vector>

namespace qf {

// Every recording and the mixer itself run at this rate, so samples play without conversion.
inline constexpr int mixerRate = 44100;

// A decoded recording: 16-bit mono frames.
struct PcmSample {
    std::vector<qint16> frames;

    double seconds() const { return double(frames.size()) / mixerRate; }
};

} // namespace qf
