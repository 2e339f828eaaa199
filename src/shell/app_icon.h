#pragma once

#include <QIcon>

class QWidget;

namespace qf {

// The program's icon, the key mark on a dark tile: drawn bitmaps at 32, 48 and 256 px, the scalable drawing
// for every other size.
QIcon appIcon();

// Gives the application its icon once `window` has painted its next frame: the icon only names the windows
// to the desktop, so the first screen does not wait for its images.
void wearIconAfterNextPaint(QWidget &window);

} // namespace qf
