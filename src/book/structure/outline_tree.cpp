/*
 * Builds and drives the outline of parts and chapters. One OutlineRow is made per top-level item:
 * a part's row holds its open chapters' rows in a body column, and a chapter's row holds the strip
 * from makeStrip. Bar signals become callbacks. A drag starts from a row's grip, or from moving a
 * pressed sheet past dragThreshold. While it lasts, the tree filters every application event and
 * hands moves and the release to the OutlineDrag. Alt with an arrow moves the focused row or sheet
 * by a step.
 */
#include "book/structure/outline_tree.h"

#include "book/objects/sheet_view.h"
#include "book/structure/outline_bar.h"
#include "book/structure/row_drag.h"
#include "book/structure/sheet_drag.h"
#include "book/structure/sheet_strip.h"
#include "model/desk/outline_edits.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace qf {

using namespace theme;

namespace {

// The row that takes the keyboard focus in the next drawing, after it was moved by the keys.
std::optional<QString> &rowToRefocus() {
    // Function statics outlive the tree, which the callbacks may delete and rebuild; the next tree
    // takes each value and clears it.
    static std::optional<QString> id;
    return id;
}

// The row whose chevron turns in the next drawing, after it was opened or closed.
std::optional<QString> &rowTurned() {
    static std::optional<QString> id;
    return id;
}

std::optional<Step> stepOf(const QKeyEvent &event) {
    if (!(event.modifiers() & Qt::AltModifier)) return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up: return Step::Up;
    case Qt::Key_Down: return Step::Down;
    case Qt::Key_Left: return Step::Left;
    case Qt::Key_Right: return Step::Right;
    default: return std::nullopt;
    }
}

// Walks up from the focused widget, so focus on a title or chevron still finds its row; gives null
// outside any row.
OutlineRow *rowAround(QWidget *widget) {
    while (widget && !qobject_cast<OutlineRow *>(widget)) widget = widget->parentWidget();
    return qobject_cast<OutlineRow *>(widget);
}

} // namespace

QRect boxIn(const QWidget *widget, const QWidget *ancestor) {
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

OutlineRow::OutlineRow(const StructureItem &item, std::optional<QString> partId, OutlineBar *bar, QWidget *under,
                       QWidget *parent)
    : QWidget(parent), m_id(item.id), m_part(item.kind == kindPart), m_partId(std::move(partId)), m_bar(bar),
      m_under(under) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_part) {
        column->addWidget(bar);
        column->addWidget(under);
    } else {
        auto *indented = new QHBoxLayout;
        indented->addSpacing(int(rem(1.25)));
        indented->addWidget(bar);
        column->addLayout(indented);
        column->addWidget(under);
    }
}

QVBoxLayout *OutlineRow::bodyColumn() const { return m_part ? static_cast<QVBoxLayout *>(m_under->layout()) : nullptr; }

OutlineTree::OutlineTree(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
                         const StripMaker &makeStrip, QWidget *parent)
    : QWidget(parent), m_structure(book.structure), m_order(book.order), m_stackMap(state.stackMap),
      m_callbacks(callbacks), m_turned(std::exchange(rowTurned(), std::nullopt)) {
    setAccessibleName(QStringLiteral("Outline"));
    setMaximumWidth(maxWidth);
    m_column = new QVBoxLayout(this);
    // Room for the rings of focused bars and the tabs of chapter bars.
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(int(rem(0.65)));
    for (const StructureItem &item : topLevelItems(m_structure))
        m_column->addWidget(makeRow(item, std::nullopt, book, state, makeStrip));
    m_column->addStretch();
    // The sheet in the typewriter stands in no list: it is taken up, never dragged.
    for (SheetView *view : findChildren<SheetView *>())
        if (!view->isInTypewriter()) view->installEventFilter(this);
    focusAfterDraw(state.titleToFocus);
}

OutlineTree::~OutlineTree() {
    // A tree destroyed during a drag still undoes the closed-hand cursor set in startDrag.
    if (m_drag) QApplication::restoreOverrideCursor();
}

OutlineRow *OutlineTree::makeRow(const StructureItem &item, const std::optional<QString> &partId,
                                 const OpenBook &book, const BookScreenState &state, const StripMaker &makeStrip) {
    const bool part = item.kind == kindPart;
    const bool open = state.expandedIds.contains(item.id);
    const StructureFocus &focus = state.structureFocus;
    const bool focused = part ? focus.partId == item.id && !focus.chapterId : focus.chapterId == item.id;
    auto *bar = new OutlineBar(part ? OutlineBar::Kind::Part : OutlineBar::Kind::Chapter, item.title,
                               {open, m_turned == item.id, focused, outlineSelectable(m_structure)});
    QWidget *under = nullptr;
    if (part) {
        under = new QWidget;
        under->setAccessibleName(QStringLiteral("Part body"));
        auto *body = new QVBoxLayout(under);
        // A closed or empty body has no height, so a dragged chapter finds it right under the bar.
        body->setContentsMargins(int(rem(1.25)), 0, 0, 0);
        body->setSpacing(int(rem(0.5)));
        // A closed part makes no chapter rows; its chapters have rows only while it is open.
        const Outline chapters = open ? scenesOfPart(m_structure, item.id) : Outline();
        // The top margin is added only when chapters are shown, which keeps an empty body at zero
        // height.
        if (!chapters.isEmpty()) body->setContentsMargins(int(rem(1.25)), int(rem(0.5)), 0, 0);
        for (const StructureItem &chapter : chapters) body->addWidget(makeRow(chapter, item.id, book, state, makeStrip));
    } else {
        under = makeStrip(item.id, open);
    }
    auto *row = new OutlineRow(item, partId, bar, under);
    const std::optional<QString> rowPart = part ? std::optional(item.id) : partId;
    const std::optional<QString> rowChapter = part ? std::nullopt : std::optional(item.id);
    connect(bar, &OutlineBar::clicked, this, [this, rowPart, rowChapter] {
        fire(m_callbacks.onStructFocusChange, rowPart, rowChapter);
    });
    connect(bar->title(), &OutlineTitle::focusRowAsked, this, [this, rowPart, rowChapter] {
        fire(m_callbacks.onStructFocusChange, rowPart, rowChapter);
    });
    connect(bar->chevron(), &QAbstractButton::clicked, this, [this, id = item.id, rowPart, rowChapter] {
        // Recorded before firing, since the toggle may rebuild the outline and the new tree reads
        // the id to turn that chevron.
        rowTurned() = id;
        fire(m_callbacks.onStructToggle, id, rowPart, rowChapter);
    });
    connect(bar->title(), &OutlineTitle::committed, this, [this, id = item.id](const QString &title) {
        fire(m_callbacks.onStructureTitleChange, id, title);
    });
    connect(bar->grip(), &OutlineGrip::pressed, this,
            [this, row](QPoint at) { startDrag(std::make_unique<RowDrag>(*this, *row, at)); });
    return row;
}

void OutlineTree::startDrag(std::unique_ptr<OutlineDrag> drag) {
    m_drag = std::move(drag);
    // What was pressed goes out of sight under its placeholder: the tree follows the pointer wherever
    // it goes until the button is let go.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void OutlineTree::relayout(std::initializer_list<QWidget *> changed) {
    for (QWidget *widget : changed)
        for (; widget && widget != this; widget = widget->parentWidget())
            if (widget->layout()) widget->layout()->invalidate();
    layout()->invalidate();
    layout()->activate();
    // Strips that grew or shrank by a line ask their rows for another pass; it runs now, so that
    // what slides aside knows where it comes to rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    update();
}

bool OutlineTree::followDrag(QEvent *event) {
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (event->type() == QEvent::MouseMove) {
        m_drag->move(mouse->globalPosition().toPoint());
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton) return false;
    // The filter and cursor are undone before release, because release may delete the tree.
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    // The release may redraw the outline, which deletes this tree: the drag is taken out first.
    std::unique_ptr<OutlineDrag> drag = std::move(m_drag);
    QPointer<OutlineTree> alive(this);
    drag->release(mouse->globalPosition().toPoint());
    // The QPointer turns null if release deleted the tree, so update runs only on a live one.
    if (alive) update();
    return true;
}

bool OutlineTree::eventFilter(QObject *watched, QEvent *event) {
    // While a drag is under way, every filtered event from any object goes to followDrag.
    if (m_drag) return followDrag(event);
    auto *view = qobject_cast<SheetView *>(watched);
    if (!view) return false;
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Tracking starts only for a left press on the sheet's drawing, as hitsDrawing judges it.
        if (mouse->button() == Qt::LeftButton && view->hitsDrawing(mouse->position())) {
            m_pressed = view;
            m_pressedAt = mouse->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseMove:
        // The drag starts once the pointer's Manhattan distance from the press reaches
        // dragThreshold; smaller movements still count as a click.
        if (m_pressed == view && (mouse->globalPosition().toPoint() - m_pressedAt).manhattanLength() >= dragThreshold) {
            m_pressed.clear();
            // The drag begins at the press point and is moved to the current point at once, so the
            // image does not lag one move behind.
            startDrag(std::make_unique<SheetDrag>(*this, *view, m_pressedAt));
            m_drag->move(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    // Any release ends tracking, so a later move without a press cannot start a drag.
    case QEvent::MouseButtonRelease: m_pressed.clear(); break;
    default: break;
    }
    return false;
}

QList<OutlineRow *> OutlineTree::rows() const {
    QList<OutlineRow *> found;
    for (OutlineRow *row : findChildren<OutlineRow *>()) found.append(row);
    return found;
}

OutlineRow *OutlineTree::row(const QString &id) const {
    for (OutlineRow *row : rows())
        if (row->id() == id) return row;
    return nullptr;
}

void OutlineTree::focusAfterDraw(const std::optional<QString> &titleId) {
    // Taken and cleared once per tree, so a refocus asked before a rebuild applies only to the
    // next tree.
    std::optional<QString> moved = std::exchange(rowToRefocus(), std::nullopt);
    if (!titleId && !moved) return;
    // A zero timer sets focus once control returns to the event loop, after construction; with the
    // tree as context, the call is dropped if the tree is gone first.
    QTimer::singleShot(0, this, [this, titleId, moved] {
        if (titleId)
            if (OutlineRow *row = this->row(*titleId)) {
                row->bar()->title()->setFocus(Qt::OtherFocusReason);
                row->bar()->title()->selectAll();
            }
        if (!moved) return;
        // A moved id names either a row or, after a sheet move, a sheet: rows are tried first,
        // then any sheet view holding that id.
        if (OutlineRow *row = this->row(*moved)) return row->bar()->setFocus(Qt::TabFocusReason);
        for (SheetView *view : findChildren<SheetView *>())
            if (view->sheetIds().contains(*moved)) view->setFocus(Qt::TabFocusReason);
    });
}

void OutlineTree::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (OutlineRow *row : rows()) {
        if (!row->isVisible()) continue;
        const QRect bar = boxIn(row->bar(), this);
        // The tree paints before its children, so the bar covers the part of the tab that lies
        // under it.
        if (!row->isPart()) paintChapterTab(painter, bar);
        if (!row->bar()->isFocused()) continue;
        QPainterPath glow;
        // The focus mark is a soft fill 6 pixels out and a 2-pixel outline 4 pixels out; the
        // tree's 12-pixel margins leave room for both.
        glow.addRoundedRect(QRectF(bar).adjusted(-6, -6, 6, 6), 6, 6);
        painter.fillPath(glow, hexColor(u"#d9b7742e"));
        painter.setPen(QPen(hexColor(u"#b8914f"), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(bar).adjusted(-4, -4, 4, 4), 3, 3);
    }
    // A dashed outline 3 pixels around the drag's placeholder, drawn only while the placeholder is
    // shown.
    if (m_drag && m_drag->placeholder()->isVisible()) {
        painter.setPen(QPen(hexColor(u"#5a78968c"), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(boxIn(m_drag->placeholder(), this)).adjusted(-3, -3, 3, 3));
    }
}

void OutlineTree::keyPressEvent(QKeyEvent *event) {
    const std::optional<Step> step = stepOf(*event);
    auto *sheet = qobject_cast<SheetView *>(QApplication::focusWidget());
    if (sheet && sheet->isInTypewriter()) return QWidget::keyPressEvent(event); // it moves with the machine
    // The strip is looked for two parents up from the sheet; anything else there gives null, and
    // the key falls through to the row handling below.
    auto *strip = sheet ? qobject_cast<SheetStrip *>(sheet->parentWidget()->parentWidget()) : nullptr;
    if (step && strip) {
        event->accept();
        const std::optional<SheetDrop> drop = sheetStep(m_structure, m_order, strip->chapterId(), sheet->sheetIds(),
                                                        stackLookup(m_stackMap), *step);
        if (!drop) return;
        // The first of the moved sheets takes focus in the drawing that follows the move.
        rowToRefocus() = sheet->sheetIds().first();
        fire(m_callbacks.onMoveSheetInStructure, sheet->sheetIds(), drop->chapterId, drop->beforeId);
        return;
    }
    OutlineRow *row = rowAround(QApplication::focusWidget());
    if (!step || !row) return QWidget::keyPressEvent(event);
    event->accept();
    const std::optional<RowDrop> drop = rowStep(m_structure, row->id(), *step);
    if (!drop) return;
    rowToRefocus() = row->id();
    // The callback receives the whole outline as applyDrop rebuilds it, not just the single move.
    fire(m_callbacks.onStructureChange, applyDrop(m_structure, drop->parentId, drop->ids));
}

} // namespace qf
