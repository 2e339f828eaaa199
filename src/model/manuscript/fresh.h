#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace qf {

// What a rule draws from the world: new identifiers and the present time. Rules take both as
// parameters defaulting to these, so callers under test pass fixed values.
using IdSource = std::function<QString()>;

// A random version-4 UUID: 36 characters, lower-case hexadecimal with hyphens.
QString randomId();

// Milliseconds since 1970 UTC, from the system clock.
qint64 nowMs();

} // namespace qf
