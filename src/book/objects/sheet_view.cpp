/*
 * Draws a sheet, or a fanned pile of sheets, as a tilted desk object, and connects it to preview
 * loading, the sheet menu and the typewriter mark. The constructor sizes the drawing from the
 * layer count and then asks for each layer's text through the style's preview request. fill cuts
 * each answer into m_previews and repaints, and for layer 0 it also renews the accessible
 * description. paintDrawing lays the layers back to front in layerOrder, each one turned a little
 * more, and adds the glue mark, the typewriter tape and the focus ring. The menu offers Restore
 * alone, or Unstack and Move to cut, depending on which handlers are set.
 */
#include "book/objects/sheet_view.h"

#include "book/objects/sheet_menu.h"
#include "model/desk/sheet_preview.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow.h"
#include "theme/shadow_effect.h"
#include "theme/tape_label.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qf {

using namespace theme;

namespace {

constexpr double previewPadding = rem(0.35);
constexpr double previewSize = rem(0.55);
constexpr double previewLineHeight = 1.3;
constexpr double blankOpacity = 0.45;
const QString blankSheet = QStringLiteral("Blank sheet");
const QString notLoaded = QStringLiteral("…");

// The glue target's mark: a dashed outline 4 px off the drawing over a soft glow.
constexpr double glueOutlineOffset = 4;
constexpr double glueOutlineWidth = 2;
constexpr double glueGlowSpread = 6;

// Each place in the pile turns 0.35 degrees more than the one below it, starting from -0.6: places
// 0, 1 and 2 get -0.6, -0.25 and 0.1 degrees.
double layerTilt(int layer) { return -0.6 + 0.35 * layer; }

QFont previewFont(bool paperFace) {
    if (paperFace) return faceFont(Face::Paper, previewSize);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(std::lround(previewSize))); // Qt takes whole pixels
    return font;
}

void paintPreview(QPainter &painter, const QRectF &sheet, const QString &text, bool faded, const QFont &font) {
    const QRectF content = sheet.adjusted(previewPadding, previewPadding, -previewPadding, -previewPadding);
    painter.save();
    painter.setClipRect(content);
    painter.setFont(font);
    QColor ink = color(Token::InkSheet);
    if (faded) ink.setAlphaF(blankOpacity);
    painter.setPen(ink);
    const QFontMetricsF metrics(font);
    // Each line takes the preview size times 1.3. The leading splits the height beyond the font's
    // own height evenly, so the baseline sits at top + leading + ascent.
    const double lineHeight = previewSize * previewLineHeight;
    const double leading = (lineHeight - metrics.height()) / 2;
    double top = content.top();
    for (const QString &line : text.split(u'\n')) {
        // Drawing stops once a line would start below the content box, and the clip rect cuts off
        // a last line that is only partly inside.
        if (top > content.bottom()) break;
        painter.drawText(QPointF(content.left(), top + leading + metrics.ascent()), line);
        top += lineHeight;
    }
    painter.restore();
}

void paintSheet(QPainter &painter, const QRectF &sheet, const Shadow &shadow) {
    const QPainterPath shape = roundedBox(sheet, paperRadius);
    paintShadow(painter, shape, shadow);
    painter.fillPath(shape, color(Token::PaperAged));
    painter.setPen(QPen(hexColor(u"#0000001f"), 1));
    // The border is drawn on a box inset by half a pixel, so the 1 px pen falls on whole pixels.
    painter.drawPath(roundedBox(sheet.adjusted(0.5, 0.5, -0.5, -0.5), paperRadius));
}

void paintGlueMark(QPainter &painter, const QRectF &drawing) {
    painter.save();
    const double glow = glueGlowSpread;
    painter.fillPath(roundedBox(drawing.adjusted(-glow, -glow, glow, glow), glow), hexColor(u"#c8aa5a38"));
    QPen pen(hexColor(u"#c8aa5ae6"), glueOutlineWidth, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Adding half the pen width puts the dash's inner edge exactly at the offset: 4 + 1 = 5 px out
    // from the drawing.
    const double off = glueOutlineOffset + glueOutlineWidth / 2;
    painter.drawRect(drawing.adjusted(-off, -off, off, off));
    painter.restore();
}

int layersOf(const QStringList &sheetIds, const std::optional<QString> &stackId) {
    if (sheetIds.isEmpty()) return 1; // a desk paper holding no sheet yet still lies there, showing "…"
    // Only a stack id with two or more sheets draws one layer per sheet: three ids with a stack id
    // give 3 layers, while three ids without one give 1.
    return stackId && sheetIds.size() >= 2 ? int(sheetIds.size()) : 1;
}

} // namespace

SheetView::SheetView(QStringList sheetIds, std::optional<QString> stackId, SheetViewHandlers handlers,
                     SheetViewStyle style, QWidget *parent)
    : TiltedObject(drawingSize(layersOf(sheetIds, stackId)), parent), m_sheetIds(std::move(sheetIds)),
      m_stackId(std::move(stackId)), m_handlers(std::move(handlers)), m_style(std::move(style)) {
    // m_previews sets layerCount, so it is sized with the same layersOf call that sized the
    // drawing.
    m_previews.resize(layersOf(m_sheetIds, m_stackId));
    if (m_style.loose) setCursor(Qt::OpenHandCursor);
    describe();
    // A view without sheets keeps its single layer at "…", because nothing is requested for it.
    if (!m_style.preview || m_sheetIds.isEmpty()) return;
    for (int layer = 0; layer < m_previews.size(); ++layer)
        m_style.preview(m_sheetIds[layer], [self = QPointer(this), layer](const QString &text) {
            if (self) self->fill(layer, text);
        });
}

QSizeF SheetView::drawingSize(int layers) {
    const int extra = std::max(0, layers - 1);
    // Example: 3 layers give 123 + 10 × 2 = 143 by 174 + 6 × 2 = 186 px.
    return {sheetSize.width() + layerStep.x() * extra, sheetSize.height() + layerStep.y() * extra};
}

void SheetView::setGlueTarget(bool target) {
    // An unchanged flag skips repaintDrawing, which would throw away the kept image.
    if (m_glueTarget == target) return;
    m_glueTarget = target;
    repaintDrawing();
}

QString SheetView::previewText(int layer) const {
    // value() returns an empty optional for a layer out of range, so such a layer reads "…" as
    // well.
    const std::optional<QString> &text = m_previews.value(layer);
    if (!text) return notLoaded;
    return text->isEmpty() ? blankSheet : *text;
}

bool SheetView::previewsFilled() const {
    return std::all_of(m_previews.begin(), m_previews.end(), [](const auto &text) { return text.has_value(); });
}

void SheetView::fill(int layer, const QString &text) {
    // The stored value is the cut preview, not the full text, and previewText and layerOrder read
    // only that.
    m_previews[layer] = m_style.cut == PreviewCut::FirstLines ? firstLinesPreview(text) : firstCharactersPreview(text);
    // Only the first layer feeds the accessible description.
    if (layer == 0) describe();
    repaintDrawing();
}

void SheetView::describe() {
    if (m_inTypewriter)
        setAccessibleName(QStringLiteral("Sheet in the typewriter"));
    else
        setAccessibleName(isPile() ? QStringLiteral("Stack of %1 sheets").arg(layerCount()) : QStringLiteral("Sheet"));
    // The description is the first line of layer 0's preview, so it reads "…" until that text
    // arrives.
    setAccessibleDescription(previewText(0).section(u'\n', 0, 0));
}

const QString SheetView::inTypewriterText = QStringLiteral("In the typewriter");

namespace {

// The tape on the sheet left in the typewriter: small enough that its words fit across the sheet.
const TapeLabelLook inTypewriterTape{9, 0, true};

QSizeF tapeStrip() {
    // The tape may be at most 8 px narrower than the sheet, so its words fit across it.
    return tapeLabelSize(SheetView::inTypewriterText, inTypewriterTape, SheetView::sheetSize.width() - 8);
}

} // namespace

void SheetView::markInTypewriter(bool clickTakesUp) {
    m_inTypewriter = true;
    m_clickTakesUp = clickTakesUp;
    if (clickTakesUp) setCursor(Qt::PointingHandCursor);
    describe();
    repaintDrawing();
}

QList<int> SheetView::layerOrder() const {
    QList<int> order;
    // Layers whose text has not arrived yet do not count as blank. Example: of four layers, if
    // layer 2 is loaded and empty, the order is 2, 0, 1, 3.
    for (int layer = 0; layer < layerCount(); ++layer)
        if (m_previews[layer] && m_previews[layer]->isEmpty()) order.append(layer);
    for (int layer = 0; layer < layerCount(); ++layer)
        if (!order.contains(layer)) order.append(layer);
    return order;
}

// The sheet in the typewriter is taken up with one click; other sheets open on a double-click.
void SheetView::mouseReleaseEvent(QMouseEvent *event) {
    // A left release on the drawing activates the view only when it was marked with clickTakesUp.
    // Every other release goes to TiltedObject.
    if (m_clickTakesUp && event->button() == Qt::LeftButton && hitsDrawing(event->position())) {
        activate();
        return;
    }
    TiltedObject::mouseReleaseEvent(event);
}

void SheetView::paintDrawing(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(drawingTransform());
    const QRectF drawing = drawingRect();
    if (m_glueTarget) paintGlueMark(painter, drawing);
    const QFont font = previewFont(m_style.paperFace);
    const QList<int> order = layerOrder();
    for (int place = 0; place < layerCount(); ++place) {
        // `place` is the position in the pile counted from the back; `layer` is the sheet drawn
        // there.
        const int layer = order[place];
        painter.save();
        QRectF sheet(QPointF(), sheetSize);
        if (isPile()) {
            // Each place turns about its own centre, later ones lying on top.
            const QPointF centre = sheet.center() + layerStep * place;
            painter.translate(centre);
            painter.rotate(layerTilt(place));
            painter.translate(-sheet.center());
        }
        // Piles and sheets that are not loose get the sheet view shadow; only a loose single sheet
        // gets the deeper loose shadow.
        paintSheet(painter, sheet, isPile() || !m_style.loose ? sheetViewShadow() : looseObjectShadow());
        const bool blank = m_previews[layer] && m_previews[layer]->isEmpty();
        // The tape on the sheet in the typewriter covers the top of the page: its lines start below it.
        const bool taped = m_inTypewriter && place == layerCount() - 1;
        // The tape reaches from a third of its height above the sheet to two-thirds below the
        // sheet's top edge, so the text starts two-thirds of a strip lower. Previews that are
        // blank or not yet loaded are drawn faded.
        paintPreview(painter, taped ? sheet.adjusted(0, tapeStrip().height() * 2 / 3, 0, 0) : sheet,
                     previewText(layer), blank || !m_previews[layer], font);
        painter.restore();
    }
    if (m_inTypewriter) {
        // A strip of tape across the top of the sheet, as a note stuck on it.
        const QSizeF strip = tapeStrip();
        // The strip is centred across the sheet and raised by a third of its height, so its top
        // third sticks out above the page.
        paintTapeLabel(painter, QRectF(QPointF((sheetSize.width() - strip.width()) / 2, -strip.height() / 3), strip),
                       inTypewriterText, inTypewriterTape);
    }
    // The focus ring sits 3 px outside the drawing, with the paper's corner radius.
    if (showsFocusRing(*this)) paintFocusRing(painter, drawing.adjusted(-3, -3, 3, 3), paperRadius);
}

void SheetView::activate() {
    // Only the first sheet opens, even for a pile. Nothing happens without a handler or without
    // sheets.
    if (m_handlers.open && !m_sheetIds.isEmpty()) m_handlers.open(m_sheetIds.first());
}

bool SheetView::openMenuAt(const QPoint &globalPosition) {
    // The handlers may replace this view: the entries hold copies taken now.
    QList<SheetMenuEntry> entries;
    // A restore handler makes Restore the only entry; Unstack and Move to cut are offered only
    // when it is unset.
    if (m_handlers.restore) {
        entries.append({QStringLiteral("Restore"), m_handlers.restore});
    } else {
        // Unstack needs both a stack id and a real pile, so a stack id with a single sheet does
        // not offer it.
        if (m_handlers.unstack && m_stackId && isPile())
            entries.append({QStringLiteral("Unstack"),
                            [handler = m_handlers.unstack, stackId = *m_stackId, ids = m_sheetIds] { handler(stackId, ids); }});
        if (m_handlers.cut && !m_sheetIds.isEmpty())
            entries.append(
                {QStringLiteral("Move to cut"), [handler = m_handlers.cut, ids = m_sheetIds] { handler(ids); }, true});
    }
    openSheetMenu(this, globalPosition, entries);
    // Returning false for an empty menu lets TiltedObject ignore the context menu event.
    return !entries.isEmpty();
}

} // namespace qf
