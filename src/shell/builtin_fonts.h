#pragma once

namespace qf {

// The fonts carried in the program, loaded into the application's font database so the interface and the
// paper never depend on the faces the machine happens to have. They are read in place from the program's
// built-in files. A font that cannot be loaded is reported on the log; text then falls back to the next
// family in its list. Call after the QApplication exists.

// The faces a first screen may show; before any screen measures text.
void registerFirstFonts();
// The italics, which no first screen shows: the program loads them once its first screen is painted.
void registerLaterFonts();
// Both.
void registerBuiltinFonts();

} // namespace qf
