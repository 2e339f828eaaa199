#pragma once

#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

namespace qf {

// One entry of the menu of a sheet, stack or card.
struct SheetMenuEntry {
    QString label;
    std::function<void()> action;
    bool dangerous = false; // drawn in the warning colour
};

// Opens the menu of a sheet, stack or card at a global position, closing any other such menu first.
// The menu belongs to `owner` and goes when it closes; nothing opens for no entries.
void openSheetMenu(QWidget *owner, const QPoint &globalPosition, const QList<SheetMenuEntry> &entries);

// The menu of a sheet, stack or card open now, if any.
QMenu *openedSheetMenu();

// The keys of an object on a desk: Enter opens it, the Menu key or Shift+F10 opens its menu.
bool isOpenKey(const QKeyEvent &event);
bool isMenuKey(const QKeyEvent &event);

} // namespace qf
