#pragma once

#include "model/machine/mixer_sample.h"

#include <QByteArray>

#include <optional>

namespace qf {

// Reads a RIFF/WAVE file holding 16-bit PCM, mono, 44.1 kHz. Any other format, damaged bytes or an empty recording
// give no sample: whatever needs it stays silent.
std::optional<PcmSample> decodeWav(const QByteArray &bytes);

} // namespace qf
