/*
 * Reads and writes the machine's settings as one JSON object under settingsKey in the local store.
 * loadSettings starts from the given defaults and replaces a known field only when the stored
 * value is usable. Empty text, text that fails to parse, or JSON that is not an object gives back
 * the defaults unchanged. Stored fields it does not know are kept in extra, and settingsToJson
 * writes them back, so a load followed by a save keeps them. saveSettings stores the compact form
 * of settingsToJson.
 */
#include "model/machine/machine_settings.h"

#include "model/machine/typefaces.h"
#include "shell/platform/local_store.h"

#include <cmath>
#include <limits>

namespace qf {
namespace {

// The fields read into their own members. Any other stored key goes to extra, and an extra entry
// with one of these names is never written over the real field.
constexpr const char *knownFields[] = {"volume", "seed", "leftMargin", "rightMargin", "typeface", "machineZoom"};

bool isKnownField(const std::string &key) {
    for (const char *field : knownFields)
        if (key == field) return true;
    return false;
}

// A stored value as a number, the way a script converts one: numeric text gives its number,
// null, false and blank text give 0, true gives 1, anything else is not a number.
double toNumber(const Json &value) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_null()) return 0;
    if (value.is_string()) {
        const QString text = textOf(value).trimmed();
        if (text.isEmpty()) return 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? number : nan;
    }
    return nan;
}

double storedNumber(const Json &stored, const char *field, double fallback) {
    // Only a JSON number counts here, so a stored "0.5" string keeps the default. machineZoom is
    // the one field that converts text.
    if (!stored.contains(field) || !stored[field].is_number()) return fallback;
    return stored[field].get<double>();
}

} // namespace

MachineSettings loadSettings(const LocalStore &store, const MachineSettings &defaults) {
    const QString text = store.value(settingsKey);
    if (text.isEmpty()) return defaults;
    Json stored;
    try {
        stored = parseJson(text.toUtf8());
    } catch (const std::exception &) {
        return defaults;
    }
    if (!stored.is_object()) return defaults;

    MachineSettings s = defaults;
    s.volume = storedNumber(stored, "volume", defaults.volume);
    s.seed = storedNumber(stored, "seed", defaults.seed);
    s.leftMargin = storedNumber(stored, "leftMargin", defaults.leftMargin);
    s.rightMargin = storedNumber(stored, "rightMargin", defaults.rightMargin);
    if (stored.contains("typeface")) s.typeface = textOf(stored["typeface"]);
    // A stored key not in the typeface table falls back to the caller's default, and to
    // defaultTypeface when that default is not a known key either.
    if (!isTypefaceKey(s.typeface)) s.typeface = isTypefaceKey(defaults.typeface) ? defaults.typeface : defaultTypeface;

    if (stored.contains("machineZoom")) {
        const double zoom = toNumber(stored["machineZoom"]);
        // Out-of-range zooms are pulled into range: 2 gives 1.42 and true gives 1. A value that is
        // not a number, such as "abc" or an object, resets the zoom to 1 rather than to the
        // default.
        s.machineZoom = std::isfinite(zoom) ? std::clamp(zoom, minMachineZoom, maxMachineZoom) : 1;
    }

    for (const auto &[key, value] : stored.items())
        if (!isKnownField(key)) s.extra[key] = value;
    return s;
}

Json settingsToJson(const MachineSettings &s) {
    Json json = {
        {"volume", s.volume},       {"seed", s.seed},         {"leftMargin", s.leftMargin},
        {"rightMargin", s.rightMargin}, {"typeface", s.typeface.toStdString()}, {"machineZoom", s.machineZoom},
    };
    // An extra that is not an object is skipped. Known names in it are skipped too, so the fields
    // above always win.
    if (s.extra.is_object())
        for (const auto &[key, value] : s.extra.items())
            if (!isKnownField(key)) json[key] = value;
    return json;
}

void saveSettings(LocalStore &store, const MachineSettings &settings) {
    store.setValue(settingsKey, QString::fromUtf8(writeJson(settingsToJson(settings), JsonLayout::Compact)));
}

} // namespace qf
