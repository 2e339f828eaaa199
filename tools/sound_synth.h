#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The typewriter's recorded-sounding samples, synthesised from fixed seeds so that every build carries
// exactly the same sounds.
namespace qf::synth {

// Every sample the program carries, by file name without ".wav".
const std::vector<std::string> &soundNames();

// 16-bit mono samples at 44.1 kHz; throws std::invalid_argument for a name not in soundNames().
std::vector<std::int16_t> synthesize(const std::string &name);

// A canonical 44-byte-header RIFF/WAVE file of 16-bit mono 44.1 kHz PCM.
std::string wavFile(const std::vector<std::int16_t> &pcm);

} // namespace qf::synth
