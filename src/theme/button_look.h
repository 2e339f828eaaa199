#pragma once

#include "theme/theme_button.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

namespace qf::theme {

// How a button look is drawn in one state; the widget only lays out and paints what this says.
enum class ButtonState { Normal, Hover, Pressed, Disabled };

struct ButtonSkin {
    QFont font;
    QFont plusFont;     // for "+" signs; the text font where "+" is not set apart
    double lineHeight;  // the text line's height (line height 1: the font size)
    QMarginsF padding;  // inside the border
    double border;      // 0 when the look has none
    double iconGap;
};

struct ButtonColors {
    QColor ground = Qt::transparent;
    QColor text, plus;
    QColor border;      // of the border, or of the inset outline when there is no border; invalid for neither
    bool edges = false; // light inner edge on top, dark at the bottom
    double opacity = 1;
    double sink = 0;    // how far the face moves down while pressed
};

ButtonSkin buttonSkin(ButtonLook look, ButtonSize size);
ButtonColors buttonColors(ButtonLook look, ButtonState state);

} // namespace qf::theme
