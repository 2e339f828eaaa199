/*
 * Gives a scroll area an accessible interface whose children are worked out afresh from the widget
 * at every query, so the count, the lookup by index, the lookup by object and the lookup by point
 * all agree with what is shown at that moment. A file-local factory hands this interface out in
 * place of Qt's for the two scroll area class names, once installScrollAreaAccessible has
 * registered it.
 */
#include "shell/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace qf {

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea *area)
    : QAccessibleWidget(area, QAccessible::Client) {}

QAbstractScrollArea *ScrollAreaAccessible::area() const { return static_cast<QAbstractScrollArea *>(object()); }

QWidgetList ScrollAreaAccessible::parts() const {
    QWidgetList parts;
    if (QWidget *viewport = area()->viewport()) parts.append(viewport);
    // A shown scroll bar is listed through its parent widget, the container the scroll area holds
    // it in, not as the bar itself.
    for (const QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
        if (bar && bar->isVisible()) parts.append(bar->parentWidget());
    if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible()) parts.append(corner);
    return parts;
}

bool ScrollAreaAccessible::isValid() const { return QAccessibleWidget::isValid() && area()->viewport(); }

int ScrollAreaAccessible::childCount() const { return int(parts().size()); }

QAccessibleInterface *ScrollAreaAccessible::child(int index) const {
    const QWidgetList shown = parts();
    // The index is checked against the list just built, so an index counted before a bar hid gives
    // no child.
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (!child || !child->object()) return -1;
    // An object that is no widget, or no current part, gives -1.
    return int(parts().indexOf(qobject_cast<QWidget *>(child->object())));
}

QAccessibleInterface *ScrollAreaAccessible::childAt(int x, int y) const {
    if (!area()->isVisible()) return nullptr;
    for (QWidget *part : parts())
        if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(part);
    return nullptr;
}

namespace {

// Asked for each class of an object from the most derived up, before Qt's own: the two names under which
// Qt gives a scroll area its interface.
QAccessibleInterface *scrollAreaAccessible(const QString &className, QObject *object) {
    // Any other class name gets nullptr, which leaves the object to the next factory or to Qt.
    if (className != u"QAbstractScrollArea" && className != u"QScrollArea") return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

void installScrollAreaAccessible() { QAccessible::installFactory(&scrollAreaAccessible); }

} // namespace qf
