/*
 * Shows the desk as a canvas inside a scroll area. Each desk item becomes a tilted object on the
 * canvas: papers as sheet views, cards as stickers. A thread layer over them draws the links.
 * m_items is a working copy of the desk's items, index-aligned with m_objects, updated on each
 * move or edit and reported through the book's callbacks. Event filters on the viewport, the
 * canvas, each object and the whole application route input: thread selection and removal, drawing
 * threads from edge ports, dragging and gluing papers, panning the bare canvas and arrow-key
 * nudges. The opening scroll is applied once the bars know the canvas, and given up at the first
 * mouse press.
 */
#include "book/desk/desk_space.h"

#include "book/book_screen.h"
#include "book/desk/desk_object_menu.h"
#include "book/desk/desk_sticker.h"
#include "book/desk/desk_threads.h"
#include "book/objects/round_add_button.h"
#include "book/objects/sheet_previews.h"
#include "book/objects/sheet_view.h"
#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"
#include "storage/cut_record.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_menu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace qf {

using namespace theme;

namespace {

// The add button's distance from the desk's top and right edges.
constexpr double addButtonInset = rem(0.75);
constexpr int addMenuWidth = 160; // the paper, at least
constexpr double hintTextSize = rem(0.72);
constexpr double keyCapTextSize = rem(0.68);
constexpr double nudgeStep = 8; // an arrow key's move of the focused object

// Hands every event of the application to a function, as an event filter.
class EventHook : public QObject {
public:
    // The hook's answer is the filter's: true swallows the event.
    EventHook(std::function<bool(QObject *, QEvent *)> hook, QObject *parent) : QObject(parent), m_hook(std::move(hook)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_hook(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_hook;
};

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
    bar->setStyleSheet(QStringLiteral("#deskHint { background: #26000000; border-top: 1px solid #995a5348; }"
                                      "#deskHint QLabel { color: #bff2ead8; }"
                                      "#deskHint QLabel#keyCap { border: 1px solid #59f2ead8; border-radius: 2px;"
                                      " padding: 0px 4px; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(int(rem(0.75)), int(rem(0.4)), int(rem(0.75)), int(rem(0.4)));
    // No spacing between the three labels, so the framed key cap reads as a word in the sentence.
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

// m_objects is filled in the order of m_items, so an object's index in m_objects is its item's
// index; filterObject, nudge and the drag code rely on it.
DeskSpace::DeskSpace(const Desk &desk, const Outline &structure, const BookScreenState &state,
                     const BookCallbacks &callbacks, const std::optional<QString> &paperInTypewriter, QWidget *parent)
    : QWidget(parent), m_callbacks(callbacks), m_structure(structure), m_items(desk.items),
      m_view(new QScrollArea(this)), m_canvas(new QWidget), m_previews(new SheetPreviews(callbacks.loadSheetTexts, this)),
      m_openScroll(state.deskScroll), m_itemToShow(state.deskItemToShow) {
    setAccessibleName(QStringLiteral("Desk"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view->setFrameShape(QFrame::NoFrame);
    // The canvas is sized by fitCanvas, not stretched by the view.
    m_view->setWidgetResizable(false);
    m_view->setFocusPolicy(Qt::NoFocus); // Tab goes from object to object, the view scrolling to each
    QPalette ground = m_view->viewport()->palette();
    ground.setColor(QPalette::Window, hexColor(u"#2a241c"));
    m_view->viewport()->setPalette(ground);
    m_view->viewport()->setAutoFillBackground(true);
    m_view->viewport()->setCursor(Qt::OpenHandCursor);
    // The viewport's resizes drive fitCanvas and settleView, and its presses end the search for
    // the opening scroll.
    m_view->viewport()->installEventFilter(this);
    m_view->setWidget(m_canvas);
    m_canvas->setAutoFillBackground(false);
    column->addWidget(m_view, 1);
    column->addWidget(hintBar());

    for (DeskItem &item : m_items) {
        // The rotation is kept in the working copy so that later geometry uses the same tilt.
        item.rotation = rotationOf(item);
        // An empty optional never equals an id, so no paper is marked when the typewriter holds
        // none.
        TiltedObject *object = item.kind == kindPaper ? paperView(item, state.stackMap, item.id == paperInTypewriter)
                                                      : stickerView(item);
        object->installEventFilter(this);
        object->setMouseTracking(true);
        m_objects.append(object);
    }
    // Made after the objects, the thread layer is the canvas's last child and so is stacked above
    // them.
    m_threads = new DeskThreads(m_items, desk.links, m_canvas);
    m_canvas->installEventFilter(this);
    m_canvas->setMouseTracking(true);
    // Thread keys are heard wherever the focus is in the window.
    m_threadKeys = new EventHook([this](QObject *watched, QEvent *event) { return threadKey(watched, event); }, this);
    // The destructor deletes this hook first, so no application event reaches threadKey while the
    // desk's members are being destroyed.
    qApp->installEventFilter(m_threadKeys);
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Every change of either bar reports both values, so the book can reopen at the same
            // scroll.
            fire(m_callbacks.onDeskScroll,
                 QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()));
        });
        // The scroll the drawing opens with can be set once the bars know the canvas.
        connect(bar, &QScrollBar::rangeChanged, this, &DeskSpace::settleView);
    }

    auto *add = new RoundAddButton(QStringLiteral("Add"), this);
    m_addMenu = new PaperMenu(add, addMenuWidth);
    m_addMenu->setAccessibleName(QStringLiteral("Add"));
    connect(m_addMenu->addItem(QStringLiteral("Sheet")), &QAction::triggered, this,
            [this] { fire(m_callbacks.onDeskAddSheet, placementStart()); });
    connect(m_addMenu->addItem(QStringLiteral("Card")), &QAction::triggered, this,
            [this] { fire(m_callbacks.onDeskAddCard, placementStart()); });
    connect(add, &QAbstractButton::clicked, this, [this] {
        // Clicking the button while the menu shows closes it; both branches return bool only
        // because close does.
        if (m_addMenu->isVisible()) return m_addMenu->close();
        // The menu's right edge is kept 0.75 rem from the desk's right edge, 4.25 rem down.
        const QPoint corner(width() - int(rem(0.75)) - m_addMenu->paperSize().width(), int(rem(4.25)));
        m_addMenu->popupPaperAt(mapToGlobal(corner));
        return true;
    });
    connect(m_addMenu, &QMenu::aboutToShow, add, [add] { add->setAccessibleDescription(QStringLiteral("expanded")); });
    connect(m_addMenu, &QMenu::aboutToHide, add, [add] { add->setAccessibleDescription(QStringLiteral("collapsed")); });
    m_addButton = add;
}

DeskSpace::~DeskSpace() {
    delete m_threadKeys;
    // The cross cursor pushed by startLinking is popped if the desk goes away mid-thread, so the
    // application's cursor stack stays balanced.
    if (m_linkSource) QApplication::restoreOverrideCursor();
}

TiltedObject *DeskSpace::stickerView(const DeskItem &item) {
    const QString id = item.id;
    // The handlers capture the item's id, not an index, and look the item up when they are called.
    const StickerHandlers handlers{[this, id](const QString &text) {
                                       m_items[indexOf(id)].text = text;
                                       fire(m_callbacks.onDeskStickerText, id, text);
                                   },
                                   [this, id](const QPoint &at) { openObjectMenu(id, at); }};
    return new DeskSticker(item, handlers, m_canvas);
}

// A linear search that answers -1 when the id is not on the desk.
qsizetype DeskSpace::indexOf(const QString &itemId) const {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == itemId) return i;
    return -1;
}

TiltedObject *DeskSpace::paperView(const DeskItem &item, const StackMap &stackMap, bool inTypewriter) {
    const QStringList sheetIds = paperSheetIds(item);
    std::optional<QString> stackId;
    // A stack is looked up only for a paper of two or more sheets, keyed by its first sheet.
    if (sheetIds.size() >= 2 && stackMap.contains(sheetIds.first())) stackId = stackMap.value(sheetIds.first());
    const SheetViewHandlers handlers{
        [open = m_callbacks.onDeskOpenPaper, id = item.id](const QString &) { fire(open, id); },
        m_callbacks.onUnstackSheets,
        [cut = m_callbacks.onCutSheets](const QStringList &ids) { fire(cut, ids, QString(originDesk)); }, {}};
    const SheetViewStyle style{PreviewCut::FirstCharacters, true, true, m_previews->request()};
    auto *paper = new SheetView(sheetIds, stackId, handlers, style, m_canvas);
    paper->setTilt(rotationOf(item));
    paper->placeDrawingAt({item.x, item.y});
    if (inTypewriter) paper->markInTypewriter(false);
    return paper;
}

QPointF DeskSpace::placementStart() const {
    // New sheets and cards start near the visible corner: scrolled to (300, 120), they are placed
    // at that point plus searchStartOffset.
    return QPointF(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()) + searchStartOffset;
}

void DeskSpace::fitCanvas() {
    // The canvas covers the items' extent, rounded up, and is never smaller than the viewport: an
    // extent of 1234.2 × 600 in a 900 × 700 viewport gives 1235 × 700. The thread layer is kept at
    // the canvas's size.
    const QSizeF extent = deskExtent(m_items);
    const QSize visible = m_view->viewport()->size();
    m_canvas->resize(std::max(int(std::ceil(extent.width())), visible.width()),
                     std::max(int(std::ceil(extent.height())), visible.height()));
    m_threads->resize(m_canvas->size());
}

QSize DeskSpace::settledViewport() const {
    // The bars may not show yet: they will wherever the canvas overflows.
    QSize size = m_view->maximumViewportSize();
    const int bar = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const QSize canvas = m_canvas->size();
    if (canvas.width() > size.width()) size.rheight() -= bar;
    if (canvas.height() > size.height()) size.rwidth() -= bar;
    return size;
}

void DeskSpace::settleView() {
    // Called on every range change and viewport resize until settled, each time starting again
    // from the same stored scroll.
    if (m_settled) return;
    QPointF origin = m_openScroll;
    // An item to show moves the stored scroll only as far as scrollToShow needs to bring its box
    // into the viewport the bars will leave; an id no longer on the desk leaves the stored scroll
    // as it is.
    if (m_itemToShow) {
        const qsizetype index = indexOf(*m_itemToShow);
        if (index >= 0)
            origin = scrollToShow(QRectF(origin, QSizeF(settledViewport())), deskItemBox(m_items[index]));
    }
    const QPoint wanted(int(std::lround(origin.x())), int(std::lround(origin.y())));
    m_view->horizontalScrollBar()->setValue(wanted.x());
    m_view->verticalScrollBar()->setValue(wanted.y());
    // Until the view is shown, its bars may not know the canvas yet and keep other values.
    m_settled = isVisible() && wanted == QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
}

void DeskSpace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_addButton->move(width() - m_addButton->width() - int(addButtonInset), int(addButtonInset));
    m_addButton->raise();
    fitCanvas();
}

bool DeskSpace::eventFilter(QObject *watched, QEvent *event) {
    // Once the writer takes the desk in hand, the opening scroll is no longer sought.
    if (event->type() == QEvent::MouseButtonPress) m_settled = true;
    // The viewport's size settles after this widget's own resize: the canvas follows it.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fitCanvas();
        settleView();
    }
    // On the bare canvas, a thread under the pointer takes the event before panning does.
    if (watched == m_canvas) return filterThreads(m_canvas, event) || filterCanvas(event);
    // Only the desk's own objects are handled here; any other widget's events pass on.
    if (auto *object = qobject_cast<TiltedObject *>(watched); object && m_objects.contains(object))
        return filterObject(object, event);
    return false;
}

QPointF DeskSpace::deskPoint(const QPointF &global) const { return m_canvas->mapFromGlobal(global); }

bool DeskSpace::threadKey(QObject *watched, QEvent *event) {
    // ShortcutOverride is answered as well as KeyPress: accepting it keeps a shortcut on Delete,
    // Backspace or Escape from taking the key, and the KeyPress that follows does the work.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // The key acts only while a thread is selected, the event is aimed at a widget in this desk's
    // window, and the desk is showing.
    if (!m_threads->selected() || !widget || widget->window() != window() || !isVisible()) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool removes = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
    // A focused text entry keeps Delete and Backspace for its own text.
    if ((!removes && key->key() != Qt::Key_Escape) || isTextEntry(QApplication::focusWidget())) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Escape drops the selection only: the book stays open.
    if (removes)
        removeThread(*m_threads->selected());
    else
        m_threads->select(std::nullopt);
    return true;
}

bool DeskSpace::filterThreads(QWidget *watched, QEvent *event) {
    // While a thread is being drawn, an object dragged or the desk panned, the threads ignore the
    // pointer.
    if (m_linkSource || m_drag || m_panFrom) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        const std::optional<QString> link = m_threads->linkAt(deskPoint(mouse->globalPosition()));
        if (!link) return false;
        m_threads->select(link);
        return true;
    }
    case QEvent::ContextMenu: {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        // Only a menu asked for with the mouse removes a thread; the keyboard's menu key does not.
        if (menu->reason() != QContextMenuEvent::Mouse) return false;
        const std::optional<QString> link = m_threads->linkAt(deskPoint(menu->globalPos()));
        if (!link) return false;
        removeThread(*link);
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Hovering counts only with no button held, and the move is never consumed.
        if (mouse->buttons() != Qt::NoButton) return false;
        const bool overThread = m_threads->linkAt(deskPoint(mouse->globalPosition())).has_value();
        // m_pointing is the one widget showing the pointing cursor; moving onto a thread over
        // another widget first gives the previous one its cursor back.
        if (overThread && m_pointing != watched) {
            if (m_pointing) m_pointing->unsetCursor();
            m_pointing = watched;
            watched->setCursor(Qt::PointingHandCursor);
        } else if (!overThread && m_pointing == watched) {
            m_pointing = nullptr;
            // The objects keep their grab cursor; the bare desk takes the view's.
            if (watched == m_canvas)
                watched->unsetCursor();
            else
                watched->setCursor(Qt::OpenHandCursor);
        }
        return false;
    }
    default: return false;
    }
}

bool DeskSpace::filterObject(TiltedObject *object, QEvent *event) {
    // A key pressed on a focused object goes to nudge, before the index lookup below.
    if (event->type() == QEvent::KeyPress) return nudge(object, *static_cast<QKeyEvent *>(event));
    const QString &id = m_items[m_objects.indexOf(object)].id;
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_threads->showPorts(id, event->type() == QEvent::Enter);
        return false;
    }
    // The cast is null for enter, leave and other non-mouse events, and is read only in the mouse
    // cases.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) break;
        // An edge port under the press starts a thread; failing that, a thread under it is
        // selected; failing that, a press on the object's drawing starts a drag, and the event
        // still goes on to the object.
        if (const std::optional<Side> side = m_threads->portAt(id, deskPoint(mouse->globalPosition()))) {
            startLinking(id, *side);
            return true;
        }
        if (filterThreads(object, event)) return true;
        if (object->hitsDrawing(mouse->position())) m_drag.emplace(object, mouse->globalPosition());
        break;
    case QEvent::MouseMove:
        // Qt sends the moves and the release to the widget that was pressed, so a thread being
        // drawn is followed through the source object's events.
        if (m_linkSource) {
            moveLinking(mouse->globalPosition());
            return true;
        }
        // Moves over any other object only update the thread hover cursor.
        if (m_drag && m_drag->object() == object) moveGrabbed(mouse->globalPosition());
        else filterThreads(object, event);
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton) break;
        if (m_linkSource) {
            endLinking(mouse->globalPosition());
            return true;
        }
        if (m_drag && m_drag->object() == object) releaseGrabbed();
        break;
    case QEvent::ContextMenu: return filterThreads(object, event);
    default: break;
    }
    return false;
}

void DeskSpace::startLinking(const QString &itemId, Side side) {
    m_linkSource = LinkTarget{itemId, side};
    m_threads->startRubber(itemId, side);
    QApplication::setOverrideCursor(Qt::CrossCursor);
}

void DeskSpace::moveLinking(const QPointF &global) {
    const QPointF at = deskPoint(global);
    m_threads->moveRubber(at, findLinkTarget(m_items, at, m_linkSource->itemId));
}

void DeskSpace::endLinking(const QPointF &global) {
    // The link state is cleared and the cursor restored before anything can return early.
    const LinkTarget source = *std::exchange(m_linkSource, std::nullopt);
    QApplication::restoreOverrideCursor();
    m_threads->endRubber();
    // findLinkTarget leaves out the source item, so a thread cannot end on the object it starts
    // from.
    const std::optional<LinkTarget> target = findLinkTarget(m_items, deskPoint(global), source.itemId);
    if (!target) return;
    const Desk tied = addLink(Desk{m_items, m_threads->links()}, source.itemId, target->itemId, source.side,
                              target->side);
    // The link is tried on a copy of the desk; an unchanged link count means addLink added
    // nothing, and nothing is shown or reported; otherwise the new link is the last one.
    if (tied.links.size() == m_threads->links().size()) return;
    m_threads->addLink(tied.links.last());
    fire(m_callbacks.onDeskLinkAdd, tied.links.last());
}

void DeskSpace::removeThread(const QString &linkId) {
    m_threads->removeLink(linkId);
    fire(m_callbacks.onDeskLinkRemove, linkId);
}

void DeskSpace::changeItem(const QString &itemId, const std::function<void(DeskItem &)> &change) {
    const qsizetype index = indexOf(itemId);
    // An unknown id changes nothing and reports nothing.
    if (index < 0) return;
    change(m_items[index]);
    fire(m_callbacks.onDeskItemChange, m_items[index]);
}

DeskObjectMenu *DeskSpace::objectMenu() const { return m_objectMenu; }

void DeskSpace::openObjectMenu(const QString &itemId, const QPoint &globalPosition) {
    const qsizetype index = indexOf(itemId);
    // value answers null for an index of -1, and qobject_cast answers null for a paper, so only
    // cards open the menu.
    auto *sticker = qobject_cast<DeskSticker *>(m_objects.value(index));
    if (!sticker) return;
    // Only one menu is open at a time.
    if (m_objectMenu) m_objectMenu->close();
    // The menu takes the pointer: the card would not hear it leave.
    m_threads->showPorts(itemId, false);
    const ObjectMenuHandlers handlers{
        [this, itemId](const QStringList &tags) { changeItem(itemId, [&](DeskItem &item) { item.tags = tags; }); },
        [this, itemId](const std::optional<QString> &chapterId) {
            changeItem(itemId, [&](DeskItem &item) { item.nearSceneId = chapterId; });
        },
        [this, itemId, sticker](const QString &color) {
            changeItem(itemId, [&](DeskItem &item) { item.color = color; });
            sticker->setGround(color);
        },
        [cut = m_callbacks.onCutDeskItem, itemId] { fire(cut, itemId); }};
    m_objectMenu = new DeskObjectMenu(m_items[index], m_structure, handlers, this);
    // The menu is a popup window, so it is placed in global coordinates.
    m_objectMenu->move(globalPosition);
    m_objectMenu->show();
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
    // Each press moves 8 px, and a position never goes below zero: an x of 5 with Left goes to 0,
    // not −3.
    item.x = std::max(0.0, item.x + step.x());
    item.y = std::max(0.0, item.y + step.y());
    object->placeDrawingAt({item.x, item.y});
    m_threads->itemMoved(item.id);
    fitCanvas();
    // The view scrolls to keep the nudged object in sight, and the move is reported at each press.
    m_view->ensureWidgetVisible(object, 0, 0);
    fire(m_callbacks.onDeskMoveItem, item.id, QPointF(item.x, item.y));
    return true;
}

QList<SheetView *> DeskSpace::gluablePapers(const TiltedObject *object) const {
    QList<SheetView *> papers;
    // Papers that hold sheets, other than the object being moved.
    for (TiltedObject *other : m_objects)
        if (auto *paper = qobject_cast<SheetView *>(other); paper && other != object && !paper->sheetIds().isEmpty())
            papers.append(paper);
    return papers;
}

void DeskSpace::moveGrabbed(const QPointF &global) {
    const bool wasMoving = m_drag->isMoving();
    // Nothing changes while follow answers false.
    if (!m_drag->follow(global)) return;
    TiltedObject *object = m_drag->object();
    DeskItem &item = m_items[m_objects.indexOf(object)];
    if (!wasMoving) {
        // The lifted object comes on top of the others, still under the threads.
        m_threads->raise();
        m_threads->setMovingItem(item.id);
    }
    // The working copy takes the object's new drawing position, so the threads and the canvas
    // extent follow it on every move.
    const QPointF at = object->drawingPosition();
    item.x = at.x();
    item.y = at.y();
    m_threads->itemMoved(item.id);
    fitCanvas();
    const auto *paper = qobject_cast<SheetView *>(object);
    // Only a paper holding sheets looks for a paper to glue onto, and the one it would join is
    // marked.
    if (paper && !paper->sheetIds().isEmpty()) m_drag->markTarget(glueTargetFor(object, gluablePapers(object)));
}
void DeskSpace::releaseGrabbed() {
    // The drag is cleared first, so no later event sees it.
    ObjectDrag drag = *std::exchange(m_drag, std::nullopt);
    drag.end();
    m_threads->setMovingItem(std::nullopt);
    TiltedObject *object = drag.object();
    if (!object) return;
    // A paper let go over another is glued onto it, also when it was only pressed: the glue redraws the desk.
    if (const auto *paper = qobject_cast<SheetView *>(object); paper && !paper->sheetIds().isEmpty()) {
        if (SheetView *target = glueTargetFor(object, gluablePapers(object))) {
            fire(m_callbacks.onGlueSheets, paper->sheetIds(), target->sheetIds());
            return;
        }
    }
    // A press without movement reports no move.
    if (!drag.isMoving()) return;
    const DeskItem &item = m_items[m_objects.indexOf(object)];
    fire(m_callbacks.onDeskMoveItem, item.id, QPointF(item.x, item.y));
}

bool DeskSpace::filterCanvas(QEvent *event) {
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        // A press on the bare canvas drops the thread selection and starts panning.
        m_threads->select(std::nullopt);
        m_panFrom = mouse->globalPosition();
        m_view->viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (!m_panFrom) return false;
        // The last position is swapped for the current one, so each move scrolls by the step since
        // the previous move: the pointer going 30 px right lowers the horizontal bar by 30, and
        // the desk follows the hand.
        const QPointF travel = mouse->globalPosition() - *std::exchange(m_panFrom, mouse->globalPosition());
        QScrollBar *across = m_view->horizontalScrollBar();
        QScrollBar *down = m_view->verticalScrollBar();
        across->setValue(across->value() - int(std::lround(travel.x())));
        down->setValue(down->value() - int(std::lround(travel.y())));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release ends panning only if a press on the canvas started it.
        if (!m_panFrom || mouse->button() != Qt::LeftButton) return false;
        m_panFrom.reset();
        m_view->viewport()->setCursor(Qt::OpenHandCursor);
        return true;
    default: return false;
    }
}

} // namespace qf
