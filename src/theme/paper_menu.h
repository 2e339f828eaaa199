#pragma once

#include <QMenu>

namespace qf::theme {

// A menu on a slip of paper that floats above the screen: items in ink, the highlighted one marked with a
// red bar, dangerous ones in red. The window is larger than the paper by the room its shadow needs.
class PaperMenu : public QMenu {
    Q_OBJECT
public:
    explicit PaperMenu(QWidget *parent = nullptr);

    // An item with an optional tag at its right (a shortcut or a format, in the muted style).
    QAction *addItem(const QString &label, const QString &tag = {});
    // An item whose action destroys or removes something.
    QAction *addDangerousItem(const QString &label);

    // The paper within the menu's window, and its size before the menu is shown.
    QRect paperRect() const;
    QSize paperSize() const;
    // Opens the menu with the paper's top-left corner at a global position.
    void popupPaperAt(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

} // namespace qf::theme
