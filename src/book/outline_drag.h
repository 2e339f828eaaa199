#pragma once

#include <QPoint>

class QWidget;

namespace qf {

// How opaque the image that follows the pointer is, and the placeholder left in the flow.
inline constexpr double floatingOpacity = 0.92, placeholderOpacity = 0.45;

// A drag under way in the outline, of a row or of sheets. The tree takes the pointer while it lasts
// and paints the placeholder's outline.
class OutlineDrag {
public:
    virtual ~OutlineDrag() = default;
    virtual void move(QPoint globalPosition) = 0;
    // Ends the drag; raises what the drop changes, which may redraw the outline.
    virtual void release(QPoint globalPosition) = 0;
    virtual QWidget *placeholder() const = 0;
};

} // namespace qf
