/*
 * Keeps at most one sheet menu open, through a single static QPointer that becomes null once the
 * menu is deleted on close. Also tells which keys open a desk object and which open its menu.
 */
#include "book/objects/sheet_menu.h"

#include "theme/paper_menu.h"

#include <QKeyEvent>
#include <QPointer>

namespace qf {

namespace {

QPointer<QMenu> &current() {
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace

void openSheetMenu(QWidget *owner, const QPoint &globalPosition, const QList<SheetMenuEntry> &entries) {
    if (entries.isEmpty()) return;
    // Closing the earlier menu deletes it through WA_DeleteOnClose, and that deletion clears the
    // pointer.
    if (QMenu *other = current()) other->close();
    auto *menu = new theme::PaperMenu(owner);
    menu->setObjectName(QStringLiteral("sheet-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SheetMenuEntry &entry : entries) {
        QAction *action = entry.dangerous ? menu->addDangerousItem(entry.label) : menu->addItem(entry.label);
        // With the menu as the context, each entry's connection goes when the menu is deleted.
        QObject::connect(action, &QAction::triggered, menu, entry.action);
    }
    current() = menu;
    menu->popupPaperAt(globalPosition);
}

QMenu *openedSheetMenu() { return current(); }

bool isOpenKey(const QKeyEvent &event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

bool isMenuKey(const QKeyEvent &event) {
    // Shift must be the only modifier: Ctrl+Shift+F10 does not open the menu.
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

} // namespace qf
