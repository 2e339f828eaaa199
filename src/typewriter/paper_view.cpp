/*
 * Shows the sheet in the typewriter. The paper's offset from the print point and the zoom are
 * Motions read against an injectable clock at each paint, and a precise 16 ms timer keeps
 * repainting while any of them runs. Machine events rebuild or extend the PaperSheet and keep a
 * copy of the Sheet for screen-reader text and caret events. Each paint places the platen knob
 * widget, draws the backdrop, platen and shadow around the opaque sheet rectangle, then the sheet,
 * and the machine's front last.
 */
#include "typewriter/paper_view.h"

#include "model/machine/machine.h"
#include "typewriter/paper_accessible.h"
#include "typewriter/paper_desk.h"
#include "typewriter/platen_knob.h"

#include <QAccessible>
#include <QPainter>
#include <QResizeEvent>

namespace qf {

namespace {

constexpr double printLineDrop = 20; // the print line's top lies this far above the print point
constexpr int stepMs = 55;
constexpr int feedMs = 140;
constexpr int stepAndFeedMs = 280;
constexpr int returnFeedMs = 140;
constexpr int returnSweepMs = 280;
constexpr int zoomMs = 280;
constexpr double knobSize = 58;

// The easing curves are built once on first use and shared by every view.
struct Curves {
    QEasingCurve step = cubicBezier(0.2, 0.7, 0.3, 1);
    QEasingCurve easeOut = cubicBezier(0, 0, 0.58, 1);
    QEasingCurve returnSweep = cubicBezier(0.22, 0.61, 0.36, 1);
    QEasingCurve zoom = cubicBezier(0.18, 0.9, 0.28, 1);
};

const Curves &curves() {
    static const Curves all;
    return all;
}

// Paints with the clip set in turn to each band of `area` around `hole`, so what the opaque hole hides is
// never drawn.
template <class Paint>
void paintAround(QPainter &painter, const QRectF &area, const QRectF &hole, const Paint &paint) {
    // With no hole, the whole area is painted once without a clip.
    if (hole.isEmpty()) {
        paint();
        return;
    }
    // The top and bottom bands span the full width and the side bands only the hole's height, so
    // no two bands overlap.
    const QRectF bands[] = {
        QRectF(area.left(), area.top(), area.width(), hole.top() - area.top()),
        QRectF(area.left(), hole.bottom(), area.width(), area.bottom() - hole.bottom()),
        QRectF(area.left(), hole.top(), hole.left() - area.left(), hole.height()),
        QRectF(hole.right(), hole.top(), area.right() - hole.right(), hole.height()),
    };
    for (const QRectF &band : bands) {
        const QRectF visible = band.intersected(area);
        if (visible.isEmpty()) continue;
        painter.setClipRect(visible);
        paint();
    }
    // Clipping is switched off so that later drawing is not held to the last band.
    painter.setClipping(false);
}

} // namespace

PaperView::PaperView(QWidget *parent) : QWidget(parent), m_pageRows(pageRowsFor(m_charWidth, m_lineHeight)) {
    // No background is cleared before a paint; the paint itself covers every pixel, including the
    // opaque sheet.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    // At rest, the print point sits ten cells in from the sheet's left edge, at the first line.
    m_paperX.stopAt(-10 * m_charWidth);
    m_paperY.stopAt(-printLineDrop);
    m_zoom.stopAt(1);
    // The timer fires about 60 times a second while any motion runs.
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &PaperView::frameTick);

    PlatenKnob::Options knobOptions;
    knobOptions.size = knobSize;
    knobOptions.stub = KnobStub::Fade;
    m_knob = new PlatenKnob(knobOptions, this);

    PaperAccessible::install();
    setAccessibleName(QStringLiteral("Sheet in the machine"));
    setFocusPolicy(Qt::StrongFocus);
}

PaperView::~PaperView() = default;

void PaperView::setClock(MotionClock clock) {
    m_clock = clock;
    // m_clock keeps a copy of the clock and the knob gets the moved one, so both read the same
    // time.
    m_knob->setClock(std::move(clock));
}

// On an 800 × 600 widget the print point is at (400, 330).
QPointF PaperView::printPoint() const { return {0.5 * width(), 0.55 * height()}; }

QPointF PaperView::paperOffset() const {
    const qint64 now = m_clock();
    return {m_paperX.valueAt(now), m_paperY.valueAt(now)};
}

QPointF PaperView::paperTopLeft() const { return printPoint() + paperOffset(); }

double PaperView::carriageX() const { return paperTopLeft().x(); }

LayerFrame PaperView::frame() const {
    LayerFrame f;
    f.printPoint = printPoint();
    f.zoom = m_zoom.valueAt(m_clock());
    // Sprites are drawn for the zoom's target, so a zoom motion rebuilds them once rather than
    // every frame.
    f.spriteZoom = m_zoom.target();
    f.devicePixelRatio = devicePixelRatioF();
    return f;
}

QPointF PaperView::restingOffset(const Machine &machine) const {
    // Offsets are negative because the paper moves left and up as typing advances; column 5 with
    // 11.6 px cells gives x = −58.
    return {-machine.col() * m_charWidth, -machine.row() * m_lineHeight - printLineDrop};
}

// ---- layout -------------------------------------------------------------------------------------------

void PaperView::measure() {
    m_charWidth = cellWidthPx;
    m_lineHeight = lineHeightPx;
    m_machineChrome.setCellWidth(m_charWidth);
    emit cellSizePublished(m_charWidth, m_lineHeight);
    layoutPaper();
}

void PaperView::layoutPaper() {
    m_pageRows = pageRowsFor(m_charWidth, m_lineHeight);
    m_sheet.setGeometry(m_charWidth, m_lineHeight, m_pageRows);
    update();
}

void PaperView::setTypeface(const QString &typefaceKey) {
    m_sheet.setTypeface(typefaceKey);
    update();
}

void PaperView::rebuild(const Machine &machine) {
    // The earlier text is only worked out while a screen reader listens.
    const QString before = QAccessible::isActive() ? typedText().text : QString();
    m_sheet.clear();
    m_hasPaper = machine.hasPaper();
    // Without paper, the kept copy is an empty Sheet.
    m_typed = m_hasPaper ? machine.sheet() : Sheet();
    announceText(before);
    if (m_hasPaper) {
        for (const SheetCell &cell : machine.sheet().entries())
            for (const Strike &strike : cell.strikes) m_sheet.add(cell.row, cell.col, strike);
    }
    // A rebuild jumps straight to the resting place, with no motion.
    applyTransform(machine, false, false);
    endMarkToggle(machine.isLoose());
}

void PaperView::addStrike(double row, int col, const Strike &strike) {
    const QString before = QAccessible::isActive() ? typedText().text : QString();
    m_sheet.add(row, col, strike);
    m_typed.imprint(row, col, strike);
    announceText(before);
    update();
}

void PaperView::endMarkToggle(bool loose) {
    m_sheet.setLoose(loose);
    update();
}

void PaperView::layoutChrome(const Machine &machine) {
    m_chrome = chromeFor(machine);
    // A caret event is sent only when the row or column actually changes.
    if (machine.row() != m_caretRow || machine.col() != m_caretCol) {
        m_caretRow = machine.row();
        m_caretCol = machine.col();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, int(typedText().caret));
            QAccessible::updateAccessibility(&moved);
        }
    }
    update();
}

// Screen readers are told what the sheet says now; nothing is worked out while none listens.
void PaperView::announceText(const QString &before) {
    if (!QAccessible::isActive()) return;
    // The change is reported as the whole text replaced from position 0.
    QAccessibleTextUpdateEvent changed(this, 0, before, typedText().text);
    QAccessible::updateAccessibility(&changed);
}

TextWithCaret PaperView::typedText() const {
    if (!m_hasPaper) return {};
    return sheetTextAt(m_typed, m_caretRow, m_caretCol);
}

QRectF PaperView::caretRect() const {
    const LayerFrame f = frame();
    const QPointF topLeft = f.toWidget({0, -printLineDrop});
    // The caret is one cell at the print point, its top printLineDrop above it, scaled with the
    // zoom.
    return {topLeft, QSizeF(m_charWidth, m_lineHeight) * f.zoom};
}

void PaperView::setBellLit(bool on) {
    m_chrome.zoneLit = on;
    update();
}

// ---- motion -------------------------------------------------------------------------------------------

void PaperView::applyTransform(const Machine &machine, bool animate, bool paperMove) {
    const QPointF target = restingOffset(machine);
    // There are four cases: no animation and no paper move jumps; both give a 280 ms step and
    // feed; a step alone takes 55 ms; a paper move alone takes 140 ms.
    if (!animate && !paperMove) {
        m_paperX.stopAt(target.x());
        m_paperY.stopAt(target.y());
    } else if (animate && paperMove) {
        animateTo(target, stepAndFeedMs, curves().easeOut);
    } else if (animate) {
        animateTo(target, stepMs, curves().step);
    } else {
        animateTo(target, feedMs, curves().easeOut);
    }
    layoutChrome(machine);
}

void PaperView::animateTo(QPointF target, int durationMs, const QEasingCurve &curve) {
    // The carriage parts follow the paper's x, so they can never come to rest apart from it.
    const qint64 now = m_clock();
    // Each motion starts from the value shown now, so a new motion taking over mid-way does not
    // jump.
    m_paperX.start(m_paperX.valueAt(now), target.x(), now, durationMs, curve);
    m_paperY.start(m_paperY.valueAt(now), target.y(), now, durationMs, curve);
    motionStarted();
}

void PaperView::carriageReturn(const Machine &machine) {
    const qint64 now = m_clock();
    const QPointF target = restingOffset(machine);
    m_paperY.start(m_paperY.valueAt(now), target.y(), now, returnFeedMs, curves().easeOut);
    // The sweep starts 140 ms from now, and until then x holds where it is, so the feed finishes
    // before the carriage sweeps back.
    m_paperX.start(m_paperX.valueAt(now), target.x(), now + returnFeedMs, returnSweepMs, curves().returnSweep);
    motionStarted();
    layoutChrome(machine);
}

void PaperView::setZoom(double zoom, bool animate) {
    const qint64 now = m_clock();
    if (animate)
        m_zoom.start(m_zoom.valueAt(now), zoom, now, zoomMs, curves().zoom);
    else
        m_zoom.stopAt(zoom);
    motionStarted();
}

void PaperView::motionStarted() {
    // The timer is only started if it is idle, so starting several motions does not restart it.
    if (!m_frames.isActive()) m_frames.start();
    update();
}

void PaperView::frameTick() {
    const qint64 now = m_clock();
    // The timer stops once no motion runs; the update still paints the final resting frame.
    if (!m_paperX.runningAt(now) && !m_paperY.runningAt(now) && !m_zoom.runningAt(now)) m_frames.stop();
    update();
}

void PaperView::placeKnob() {
    const LayerFrame f = frame();
    // The knob scales with the zoom: 58 px at zoom 1, 87 px at 1.5.
    const double size = knobSize * f.zoom;
    if (m_knob->knobSize() != size) m_knob->setKnobSize(size);
    // On the platen's right end, its rubber stub over the roller.
    const double platenRight = paperOffset().x() + m_sheet.size().width() + m_machineChrome.platenReach();
    const QPointF frameTopLeft = f.toWidget({platenRight - 37, -67});
    // The widget is moved so that its frame rectangle's top-left, not the widget's own corner,
    // lands on that point.
    const QPoint place = (frameTopLeft - m_knob->frameRect().topLeft()).toPoint();
    if (m_knob->pos() != place) m_knob->move(place);
}

// ---- drawing ------------------------------------------------------------------------------------------

void PaperView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Dropping the backdrop makes paintEvent remake it at the new size.
    m_backdrop = QImage();
}

void PaperView::paintEvent(QPaintEvent *) {
    placeKnob(); // the knob is a widget of its own: it follows the carriage frame by frame
    const LayerFrame f = frame();
    // The backdrop is also remade when the screen's pixel ratio changes.
    if (m_backdrop.isNull() || m_backdrop.devicePixelRatio() != f.devicePixelRatio)
        m_backdrop = deskBackdrop(size(), f.devicePixelRatio);
    QPainter painter(this);
    const QPointF paper = paperOffset();
    // Without paper the hole is empty, so everything is painted unclipped.
    const QRectF sheet = m_hasPaper ? m_sheet.rectInWidget(f, paper) : QRectF();
    paintAround(painter, rect(), sheet, [&] {
        painter.drawImage(QPointF(0, 0), m_backdrop);
        m_machineChrome.paintPlaten(painter, f, paper.x());
        if (m_hasPaper) m_sheet.paintShadow(painter, f, paper);
    });
    // The sheet is drawn after its surroundings and before the machine's front, which lies over
    // it.
    if (m_hasPaper) m_sheet.paintSheet(painter, f, paper, rect());
    m_machineChrome.paintFront(painter, f, paper.x(), m_chrome);
}

} // namespace qf
