#pragma once

class QApplication;

namespace qf::theme {

// The base rules of every screen: the desk's colours and the interface face at 15 px, on one style that looks
// the same on every platform. Call once, after the built-in fonts are registered.
void applyApplicationLook(QApplication &application);

} // namespace qf::theme
