#pragma once

#include <QImage>
#include <QSize>

namespace qf {

// The dark desk behind the machine, lit by a warm lamp and darkening towards the edges, over a fine grain.
QImage deskBackdrop(QSize size, double devicePixelRatio);

// A seamless 220 px tile of fine dark grain.
const QImage &deskGrainTile();

} // namespace qf
