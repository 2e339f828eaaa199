#pragma once

#include <QPoint>

class QWidget;

namespace qf {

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
