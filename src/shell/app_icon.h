#pragma once

#include <QIcon>

namespace qf {

// The program's icon, the key mark on a dark tile: drawn bitmaps at 32, 48 and 256 px, the scalable drawing
// for every other size.
QIcon appIcon();

} // namespace qf
