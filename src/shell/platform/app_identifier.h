#pragma once

#include <QString>

namespace qf {

// The application's identifier. It names the data folder, the running program's place in the runtime
// folder and the desktop entry, so it never changes between releases: settings and the remembered
// workspace would be lost, and a newer release would not find an older one running.
inline const QString appIdentifier = QStringLiteral("com.tallowmere.typewriter");

} // namespace qf
