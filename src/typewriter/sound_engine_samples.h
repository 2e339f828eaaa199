#pragma once

#include "model/machine/mixer_sample.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace qf {

// Decoded recordings by name ("key-01", "bell", ...).
using SampleBank = QHash<QString, std::shared_ptr<const PcmSample>>;

// The built-in sound folder.
inline const QString builtInSoundFolder = QStringLiteral(":/assets/sounds");

// The machine's nine recordings, each kept as "<name>.wav".
const QStringList &soundSampleNames();

// Reads and decodes every recording in the folder once. One that is missing or cannot be decoded is left out
// without a word: whatever uses it stays silent and the rest plays.
SampleBank loadSampleBank(const QString &folder);

} // namespace qf
