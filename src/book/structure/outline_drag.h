#pragma once

#include <QLayout>
#include <QPixmap>
#include <QPoint>

namespace qf {

// How opaque the image that follows the pointer is, and the placeholder left in the flow.
inline constexpr double floatingOpacity = 0.92, placeholderOpacity = 0.45;

// The widget as it draws itself, on a clear ground: not the window's ground where it draws nothing, and
// nothing of what lies around it.
QPixmap pictureOf(QWidget &widget);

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

// Where in a layout a placeholder stands after `index` of its widgets of type T, the dragged one left
// out: the layout position of the next such widget, or the end.
template <class T>
int positionAfter(const QLayout &layout, qsizetype index, const QWidget *dragged) {
    qsizetype seen = 0;
    for (int i = 0; i < layout.count(); ++i) {
        const auto *widget = qobject_cast<const T *>(layout.itemAt(i)->widget());
        if (!widget || widget == dragged) continue;
        if (seen++ == index) return i;
    }
    return layout.count();
}

} // namespace qf
