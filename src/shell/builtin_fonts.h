#pragma once

namespace qf {

// Loads every font carried in the program into the application's font database, so the interface and the
// paper never depend on the faces the machine happens to have. Call once, after the QApplication exists.
// A font that cannot be loaded is reported on the log; text then falls back to the next family in its list.
void registerBuiltinFonts();

} // namespace qf
