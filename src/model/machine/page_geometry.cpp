/*
 * Sizes the on-screen page from a cell size, with 82 columns across and the rows cut to A4
 * proportions. For example, the fallback cells of 12 by 31 px give 984 px across, 44 rows, and
 * 1364 px down.
 */
#include "model/machine/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace qf {

int pageRowsFor(double cellWidth, double lineHeight) {
    const double rows = std::floor(cellWidth * pageCols * 297 / 210 / lineHeight);
    // A zero or infinite line height gives a non-finite count, which is replaced by minPageRows.
    // Any count below it is raised to it.
    return std::isfinite(rows) ? std::max(minPageRows, int(rows)) : minPageRows;
}

PageGeometry pageGeometry(std::optional<double> charWidth, std::optional<double> lineHeight) {
    const auto usable = [](std::optional<double> v) { return v && std::isfinite(*v) && *v > 0; };
    PageGeometry g;
    g.charWidth = usable(charWidth) ? *charWidth : 12;
    g.lineHeight = usable(lineHeight) ? *lineHeight : lineHeightPx;
    g.w = g.charWidth * pageCols;
    g.h = pageRowsFor(g.charWidth, g.lineHeight) * g.lineHeight;
    return g;
}

} // namespace qf
