#pragma once

#include <QEasingCurve>

namespace qf::theme {

// The interface's standard ease for its short transitions: slow at both ends, quick in between.
QEasingCurve standardEase();

} // namespace qf::theme
