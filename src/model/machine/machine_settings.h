#pragma once

#include "shell/platform/json.h"

#include <QString>

namespace qf {

class LocalStore;

inline constexpr double minMachineZoom = 0.78;
inline constexpr double maxMachineZoom = 1.42;
inline constexpr double machineZoomStep = 0.08;
inline const QString settingsKey = QStringLiteral("typewriter.settings.v1");

struct MachineSettings {
    double volume = 0.62;
    double seed = 1947;
    double leftMargin = 10;
    double rightMargin = 75;
    QString typeface = QStringLiteral("courier-times");
    double machineZoom = 1;
    Json extra = Json::object(); // fields found in the stored text that this version does not know, kept as found
};

MachineSettings loadSettings(const LocalStore &store, const MachineSettings &defaults = {});
void saveSettings(LocalStore &store, const MachineSettings &settings);

Json settingsToJson(const MachineSettings &settings);

} // namespace qf
