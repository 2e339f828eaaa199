/*
 * Builds a scroll view whose canvas holds one tilted widget per desk item, and sends the events of
 * the viewport, the canvas and every object through one event filter. A press on the bare canvas
 * pans the view through its scroll bars. A press on an object's drawing starts an ObjectDrag that
 * moves it and, for a paper with sheets, marks a glue target; the release either glues or reports
 * the new place. The copy of the items in `m_items` follows every move and sticker edit, and the
 * canvas is refitted after each change of place or viewport size.
 */
#include "book/desk_space.h"

#include "book/desk_sticker.h"
#include "book/model/desk_geometry.h"
#include "book/model/desk_items.h"
#include "book/round_add_button.h"
#include "book/sheet_previews.h"
#include "book/sheet_view.h"
#include "storage/cut_record.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace qf {

using namespace theme;

namespace {

constexpr double addButtonInset = rem(0.75);
constexpr double hintTextSize = rem(0.72);
constexpr double keyCapTextSize = rem(0.68);
// In desk pixels; a nudge never takes x or y below 0.
constexpr double nudgeStep = 8; // an arrow key's move of the focused object

// The colour comes from the hint bar's style sheet, not from the label.
QLabel *hintText(const QString &text) {
    auto *label = new QLabel(text);
    label->setFont(faceFont(Face::Interface, hintTextSize));
    return label;
}

// Under the desk: how threads are drawn and removed, with the key cap "Del".
QWidget *hintBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("deskHint"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The keyCap rule reaches only the label given that object name, so the two text labels stay
    // unframed.
    bar->setStyleSheet(QStringLiteral("#deskHint { background: #26000000; border-top: 1px solid #995a5348; }"
                                      "#deskHint QLabel { color: #bff2ead8; }"
                                      "#deskHint QLabel#keyCap { border: 1px solid #59f2ead8; border-radius: 2px;"
                                      " padding: 0px 4px; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(int(rem(0.75)), int(rem(0.4)), int(rem(0.75)), int(rem(0.4)));
    // No spacing, so the three labels read as one sentence with the framed key cap inside it.
    row->setSpacing(0);
    row->addWidget(hintText(QStringLiteral("Edge dots: drag a thread to another object. Line: click to select, ")));
    QLabel *keyCap = hintText(QStringLiteral("Del"));
    keyCap->setObjectName(QStringLiteral("keyCap"));
    keyCap->setFont(faceFont(Face::Interface, keyCapTextSize));
    row->addWidget(keyCap);
    row->addWidget(hintText(QStringLiteral(" or right-click to remove.")));
    row->addStretch();
    return bar;
}

} // namespace

DeskSpace::DeskSpace(const Desk &desk, const StackMap &stackMap, const BookCallbacks &callbacks, QWidget *parent)
    : QWidget(parent), m_callbacks(callbacks), m_items(desk.items), m_view(new QScrollArea(this)),
      m_canvas(new QWidget), m_previews(new SheetPreviews(callbacks.loadSheetTexts, this)) {
    setAccessibleName(QStringLiteral("Desk"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view->setFrameShape(QFrame::NoFrame);
    // Not resizable: the canvas size is set by fitCanvas alone, so the view scrolls once the desk
    // outgrows it.
    m_view->setWidgetResizable(false);
    QPalette ground = m_view->viewport()->palette();
    ground.setColor(QPalette::Window, hexColor(u"#2a241c"));
    m_view->viewport()->setPalette(ground);
    m_view->viewport()->setAutoFillBackground(true);
    m_view->viewport()->setCursor(Qt::OpenHandCursor);
    // Watched only for its resize, which eventFilter turns into fitCanvas.
    m_view->viewport()->installEventFilter(this);
    m_view->setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false);
    column->addWidget(m_view, 1);
    column->addWidget(hintBar());

    // Objects are made in item order, so index i of m_objects and of m_items name the same object;
    // nudge and the drag code rely on this.
    for (const DeskItem &item : m_items) {
        TiltedObject *object = item.kind == kindPaper ? paperView(item, stackMap)
                                                      : stickerView(item);
        object->installEventFilter(this);
        m_objects.append(object);
    }
    // The canvas filter does the panning on presses over bare desk.
    m_canvas->installEventFilter(this);

    // A child of this widget, not of the canvas, so it keeps its corner while the desk scrolls;
    // resizeEvent places it.
    auto *add = new RoundAddButton(QStringLiteral("Add"), this);
    m_addMenu = new QMenu(add);
    m_addMenu->addAction(QStringLiteral("Sheet"), this, [this] { fire(m_callbacks.onDeskAddSheet, placementStart()); });
    m_addMenu->addAction(QStringLiteral("Card"), this, [this] { fire(m_callbacks.onDeskAddCard, placementStart()); });
    connect(add, &QAbstractButton::clicked, this, [this] {
        // Right edge of the menu under the right edge of the button, opened rem(1.25) below the
        // button's top.
        m_addMenu->popup(m_addButton->mapToGlobal(QPoint(m_addButton->width() - m_addMenu->sizeHint().width(),
                                                         m_addButton->height() + int(rem(1.25)))));
    });
    m_addButton = add;
}

TiltedObject *DeskSpace::stickerView(const DeskItem &item) {
    return new DeskSticker(item, [this, id = item.id](const QString &text) {
        // The item is found again by id when the text arrives, so the edit lands in the copy this
        // widget keeps.
        m_items[indexOf(id)].text = text;
        fire(m_callbacks.onDeskStickerText, id, text);
    }, m_canvas);
}

// Linear search over the items; -1 when no item has the id.
qsizetype DeskSpace::indexOf(const QString &itemId) const {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == itemId) return i;
    return -1;
}

TiltedObject *DeskSpace::paperView(const DeskItem &item, const StackMap &stackMap) {
    const QStringList sheetIds = paperSheetIds(item);
    std::optional<QString> stackId;
    // A stack is looked up only for papers of two or more sheets, by their first sheet.
    if (sheetIds.size() >= 2 && stackMap.contains(sheetIds.first())) stackId = stackMap.value(sheetIds.first());
    const SheetViewHandlers handlers{
        [open = m_callbacks.onDeskOpenPaper, id = item.id](const QString &) { fire(open, id); },
        m_callbacks.onUnstackSheets,
        [cut = m_callbacks.onCutSheets](const QStringList &ids) { fire(cut, ids, QString(originDesk)); }, {}};
    const SheetViewStyle style{PreviewCut::FirstCharacters, true, true, m_previews->request()};
    auto *paper = new SheetView(sheetIds, stackId, handlers, style, m_canvas);
    paper->setTilt(rotationOf(item));
    paper->placeDrawingAt({item.x, item.y});
    return paper;
}

// The scroll values are the desk coordinates of the visible top left corner; scrolled to (300,
// 120) this gives (300, 120) plus searchStartOffset.
QPointF DeskSpace::placementStart() const {
    return QPointF(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()) + searchStartOffset;
}

// Each side takes the larger of the rounded-up extent and the viewport: extent 812.4 by 500 in a
// 700 by 600 viewport gives 813 by 600, so the canvas always covers the view and gets the presses
// that pan it.
void DeskSpace::fitCanvas() {
    const QSizeF extent = deskExtent(m_items);
    const QSize visible = m_view->viewport()->size();
    m_canvas->resize(std::max(int(std::ceil(extent.width())), visible.width()),
                     std::max(int(std::ceil(extent.height())), visible.height()));
}

void DeskSpace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_addButton->move(width() - m_addButton->width() - int(addButtonInset), int(addButtonInset));
    // Raised so it stays above the scroll view.
    m_addButton->raise();
    fitCanvas();
}

bool DeskSpace::eventFilter(QObject *watched, QEvent *event) {
    // The viewport's size settles after this widget's own resize: the canvas follows it.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) fitCanvas();
    // The canvas events all go to filterCanvas, and only TiltedObjects this widget made go to
    // filterObject.
    if (watched == m_canvas) return filterCanvas(event);
    if (auto *object = qobject_cast<TiltedObject *>(watched); object && m_objects.contains(object))
        return filterObject(object, event);
    return false;
}

bool DeskSpace::filterObject(TiltedObject *object, QEvent *event) {
    // Every key press goes to nudge; only the mouse cases below use the mouse cast.
    if (event->type() == QEvent::KeyPress) return nudge(object, *static_cast<QKeyEvent *>(event));
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left press inside the drawing starts a drag; a press elsewhere in the widget's
        // rectangle starts none.
        if (mouse->button() == Qt::LeftButton && object->hitsDrawing(mouse->position()))
            m_drag.emplace(object, mouse->globalPosition());
        break;
    case QEvent::MouseMove:
        if (m_drag && m_drag->object() == object) moveGrabbed(mouse->globalPosition());
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_drag && m_drag->object() == object) releaseGrabbed();
        break;
    default: break;
    }
    // False, so the object still receives its events after the filter.
    return false;
}

bool DeskSpace::nudge(TiltedObject *object, const QKeyEvent &key) {
    QPointF step;
    switch (key.key()) {
    case Qt::Key_Left: step = {-nudgeStep, 0}; break;
    case Qt::Key_Right: step = {nudgeStep, 0}; break;
    case Qt::Key_Up: step = {0, -nudgeStep}; break;
    case Qt::Key_Down: step = {0, nudgeStep}; break;
    default: return false;
    }
    DeskItem &item = m_items[m_objects.indexOf(object)];
    // Each coordinate is clamped at 0: x = 5 with Left gives max(0, -3) = 0.
    item.x = std::max(0.0, item.x + step.x());
    item.y = std::max(0.0, item.y + step.y());
    object->placeDrawingAt({item.x, item.y});
    // Refitted before scrolling, so a canvas that has to grow for the object does so before
    // ensureWidgetVisible brings it into view.
    fitCanvas();
    m_view->ensureWidgetVisible(object, 0, 0);
    fire(m_callbacks.onDeskMoveItem, item.id, QPointF(item.x, item.y));
    // True consumes the arrow key, so it does not also reach the object or scroll the view.
    return true;
}

QList<SheetView *> DeskSpace::gluablePapers(const TiltedObject *object) const {
    QList<SheetView *> papers;
    for (TiltedObject *other : m_objects)
        if (auto *paper = qobject_cast<SheetView *>(other); paper && other != object && !paper->sheetIds().isEmpty())
            papers.append(paper);
    return papers;
}

void DeskSpace::moveGrabbed(const QPointF &global) {
    // When follow reports no move, neither the item nor the glue mark changes.
    if (!m_drag->follow(global)) return;
    TiltedObject *object = m_drag->object();
    // The place is read back from the widget, so the item holds exactly where the object was
    // drawn.
    DeskItem &item = m_items[m_objects.indexOf(object)];
    const QPointF at = object->drawingPosition();
    item.x = at.x();
    item.y = at.y();
    fitCanvas();
    const auto *paper = qobject_cast<SheetView *>(object);
    // The target is marked again on every move; only papers holding sheets can be glued.
    if (paper && !paper->sheetIds().isEmpty()) m_drag->markTarget(glueTargetFor(object, gluablePapers(object)));
}

void DeskSpace::releaseGrabbed() {
    // The drag is taken out of m_drag first, so m_drag is empty whatever the calls below do.
    ObjectDrag drag = *std::exchange(m_drag, std::nullopt);
    drag.end();
    TiltedObject *object = drag.object();
    if (!object) return;
    // A paper let go over another is glued onto it, also when it was only pressed: the glue redraws the desk.
    if (const auto *paper = qobject_cast<SheetView *>(object); paper && !paper->sheetIds().isEmpty()) {
        if (SheetView *target = glueTargetFor(object, gluablePapers(object))) {
            fire(m_callbacks.onGlueSheets, paper->sheetIds(), target->sheetIds());
            // A glue reports no move: the glued paper's place is not sent.
            return;
        }
    }
    // A press and release without movement reports nothing.
    if (!drag.isMoving()) return;
    const DeskItem &item = m_items[m_objects.indexOf(object)];
    fire(m_callbacks.onDeskMoveItem, item.id, QPointF(item.x, item.y));
}

bool DeskSpace::filterCanvas(QEvent *event) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        m_panFrom = mouse->globalPosition();
        m_view->viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (!m_panFrom) return false;
        // The pointer's travel since the last event, with the start moved up to now: 10 px to the
        // right lowers the horizontal scroll value by 10, so the desk follows the pointer.
        const QPointF travel = mouse->globalPosition() - *std::exchange(m_panFrom, mouse->globalPosition());
        QScrollBar *across = m_view->horizontalScrollBar();
        QScrollBar *down = m_view->verticalScrollBar();
        across->setValue(across->value() - int(std::lround(travel.x())));
        down->setValue(down->value() - int(std::lround(travel.y())));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Ends the pan only if a pan is under way and the left button is the one let go.
        if (!m_panFrom || mouse->button() != Qt::LeftButton) return false;
        m_panFrom.reset();
        m_view->viewport()->setCursor(Qt::OpenHandCursor);
        return true;
    default: return false;
    }
}

} // namespace qf
