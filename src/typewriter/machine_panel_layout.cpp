/*
 * Lays out the machine panel's controls. CentredFlowLayout packs its items into rows by their size
 * hints and centres each row, and its arrange both measures the height needed for a rectangle and,
 * when place is true, sets each item's geometry. PanelGroup stacks a fixed-height caption above a
 * row widget whose horizontal layout receives controls through addControl.
 */
#include "typewriter/machine_panel_layout.h"

#include "theme/faces.h"
#include "theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qf {

namespace {

constexpr int groupSidePadding = 18;
constexpr int rowMinimumHeight = 40;
constexpr int controlGap = 8;

} // namespace

QSize CentredFlowLayout::sizeHint() const {
    QSize size;
    for (const QLayoutItem *item : items()) {
        const QSize hint = item->sizeHint();
        // The hint is every item on one line: the widths summed, and the height of the tallest
        // item.
        size = QSize(size.width() + hint.width(), std::max(size.height(), hint.height()));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize CentredFlowLayout::minimumSize() const {
    QSize size;
    // The minimum is only the widest and the tallest single item, because a narrower width just
    // wraps onto more rows.
    for (const QLayoutItem *item : items()) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int CentredFlowLayout::arrange(const QRect &rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows of items that fit the width; an item wider than the width gets a row of its own.
    QList<QList<QLayoutItem *>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem *item : items()) {
        const int width = item->sizeHint().width();
        // The empty-row check puts at least one item in every row. With an area 100 wide and
        // widths 60, 50 and 120, the rows are [60], [50] and [120].
        if (!rows.last().isEmpty() && rowWidth + width > area.width()) {
            rows.append(QList<QLayoutItem *>());
            rowWidth = 0;
        }
        rows.last().append(item);
        rowWidth += width;
    }
    int y = area.top();
    for (const QList<QLayoutItem *> &row : rows) {
        int width = 0, height = 0;
        for (const QLayoutItem *item : row) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        // Negative slack from an overwide item is clamped, so the item starts at the left edge and
        // not before it.
        int x = area.left() + std::max(0, (area.width() - width) / 2);
        if (place) {
            for (QLayoutItem *item : row) {
                const QSize hint = item->sizeHint();
                // Each item gets the row's full height, so shorter items stand as tall as the
                // tallest one in their row.
                item->setGeometry(QRect(QPoint(x, y), QSize(hint.width(), height)));
                x += hint.width();
            }
        }
        y += height;
    }
    // The vertical margins removed at the start are added back, so the result is the layout's
    // whole height.
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

PanelGroup::PanelGroup(const QString &label, bool first, QWidget *parent) : QWidget(parent), m_first(first) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(groupSidePadding, 0, groupSidePadding, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label.toUpper(), this);
    caption->setFont(theme::capitalsFont(theme::Face::Label, 11, QFont::Bold, 0.2));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, theme::color(theme::Token::OnDeskFaint));
    caption->setPalette(palette);
    // A blank label still takes its line, so every row of controls stands at one height; a group given more
    // height than it needs (a taller group shares its line) gives it to its controls, so labels stay level.
    caption->setFixedHeight(caption->fontMetrics().height());
    column->addWidget(caption, 0, Qt::AlignLeft);
    m_row = new QHBoxLayout;
    m_row->setSpacing(controlGap);
    m_row->setContentsMargins(0, 0, 0, 0);
    auto *row = new QWidget(this);
    row->setLayout(m_row);
    // The row keeps 40 px of height even when its controls are shorter, so groups of small
    // controls still match the others.
    row->setMinimumHeight(rowMinimumHeight);
    column->addWidget(row);
}

void PanelGroup::addControl(QWidget *control) { m_row->addWidget(control, 0, Qt::AlignVCenter); }

void PanelGroup::paintEvent(QPaintEvent *) {
    // The first group draws no hairline; every later group draws a one-pixel line down its left
    // side.
    if (m_first) return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), theme::color(theme::Token::Hair));
}

} // namespace qf
