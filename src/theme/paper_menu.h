#pragma once

#include <QMenu>

namespace qf::theme {

// A menu on a slip of paper that floats above the screen: items in ink, the highlighted one marked with a
// red bar, dangerous ones in red. Where the window system blends translucent windows, the window is
// larger than the paper by the room its soft shadow needs; where it does not, that room would show as a
// black frame, so the paper is the whole window and casts no shadow.
class PaperMenu : public QMenu {
    Q_OBJECT
public:
    // Whether the menu casts its soft shadow: as the window system allows, or as told (a picture of the
    // menu drawn into another, a test of either look).
    enum class Shadow { IfTheWindowSystemBlends, Always, Never };
    static constexpr int defaultMinimumWidth = 210;

    explicit PaperMenu(QWidget *parent = nullptr, int minimumPaperWidth = defaultMinimumWidth,
                       Shadow shadow = Shadow::IfTheWindowSystemBlends);
    bool castsShadow() const { return m_shadow; }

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

private:
    QMargins shadowRoom() const;

    bool m_shadow;
};

} // namespace qf::theme
