#pragma once

namespace qf::test {

// Switches accessibility on as a screen reader would, so that every accessibility event reaches Qt's
// update handler, and installs the guard there that fails the running test when an event is raised
// off the interface thread. Every test program with a QApplication runs with it.
void guardTestAccessibility();

} // namespace qf::test
