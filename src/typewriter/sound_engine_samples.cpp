/*
 * Names the machine's nine recordings and decodes whichever of them a folder holds into a bank
 * keyed by name.
 */
#include "typewriter/sound_engine_samples.h"

#include "model/machine/wav.h"

#include <QFile>

namespace qf {

const QStringList &soundSampleNames()
{
    static const QStringList names{QStringLiteral("key-01"), QStringLiteral("key-02"), QStringLiteral("key-03"),
        QStringLiteral("key-04"), QStringLiteral("key-05"), QStringLiteral("space"), QStringLiteral("backspace"),
        QStringLiteral("return"), QStringLiteral("bell")};
    return names;
}

SampleBank loadSampleBank(const QString &folder)
{
    SampleBank bank;
    for (const QString &name : soundSampleNames()) {
        // For example, the folder ":/assets/sounds" and the name "bell" give
        // ":/assets/sounds/bell.wav".
        QFile file(folder + u'/' + name + QStringLiteral(".wav"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only decoded recordings enter the bank. Each is stored behind a shared pointer to a
        // const sample, so the voices that play it can hold it too.
        if (auto sample = decodeWav(file.readAll()))
            bank.insert(name, std::make_shared<const PcmSample>(std::move(*sample)));
    }
    return bank;
}

} // namespace qf
