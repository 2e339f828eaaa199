#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace qf {

// What a screen reader sees of a scroll area: its viewport, then the containers of its shown scroll
// bars and its shown corner widget, as Qt shows it. Qt 6.4's own answers a child index past these with
// whatever memory lies past its list, and a reader asks by such an index whenever a scroll bar hid
// since it counted the children (a screen left, a page grown short): the program fell over. Here such
// an index finds no child.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    QAbstractScrollArea *area() const;
    QWidgetList parts() const;
};

// Puts ScrollAreaAccessible in the place of Qt's for every scroll area that Qt would give its own
// (plain and QScrollArea-based ones; item views and text edits keep theirs). Once, after the
// application is made.
void installScrollAreaAccessible();

} // namespace qf
