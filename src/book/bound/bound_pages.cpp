/*
 * Lays out and paints the body of the bound book without a Qt layout. Headings are child labels
 * placed by hand, and pages are painted directly. Each added heading or page becomes an Item.
 * relayout stacks the items top to bottom with collapsed margins, places the loading line last and
 * fixes the widget's height. paintEvent draws only pages whose shadowed rectangle meets the
 * exposed area. Their TypescriptPage layouts are built on demand and kept in a QCache that holds
 * 12 at the default cost of one each.
 */
#include "book/bound/bound_pages.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/plain_label.h"
#include "theme/shadow.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qf {

using namespace theme;

namespace {

// Headings never grow wider than this, even when the pages are wider.
constexpr double headingsWidth = rem(42);
constexpr double headingPadding = rem(1.25);
constexpr double pageGap = rem(1.5);
constexpr int keptLayouts = 12; // a few screens of pages around the view

// The lines a sheet's text takes: its pages are at least this tall.
int textRows(const QString &text) { return int(text.count(u'\n')) + 1; }

const Shadow &pageShadow() {
    static const Shadow shadow{{{0, 10}, 28, hexColor(u"#00000038")}};
    return shadow;
}

} // namespace

// The loading label is parented to this widget, hidden, and then placed by relayout like the
// items.
BoundPages::BoundPages(PageGeometry page, QWidget *parent)
    : QWidget(parent), m_page(page), m_layouts(keptLayouts), m_loading(new MutedLabel(QStringLiteral("Loading text…"))) {
    m_loading->setParent(this);
    m_loading->setAlignment(Qt::AlignHCenter);
    m_loading->hide();
    setAccessibleName(QStringLiteral("Book text"));
    relayout();
}

void BoundPages::addPartHeading(const StructureItem &part) {
    // Anchor prefixes keep part and chapter anchors apart. "bound-ch-" is the prefix
    // BoundBook::showChapter looks for.
    addHeading(QStringLiteral("bound-part-") + part.id, part.title, rem(1.35), QFont::DemiBold, rem(2));
}

void BoundPages::addChapterHeading(const StructureItem &chapter) {
    addHeading(QStringLiteral("bound-ch-") + chapter.id, chapter.title, rem(1.1), QFont::Medium, rem(1.5));
}

void BoundPages::addHeading(const QString &anchor, const QString &title, double pixelSize, QFont::Weight weight,
                            double above) {
    QLabel *heading = wrappedLabel(title, faceFont(Face::Display, pixelSize, weight), color(Token::OnDesk));
    // No layout manages the heading, so it is parented and shown by hand. Its object name is the
    // anchor, so findChild can find it.
    heading->setParent(this);
    heading->setObjectName(anchor);
    heading->setAccessibleName(title);
    heading->show();
    append({heading, -1, above, rem(0.75)});
    // The signal is emitted after append has laid the heading out, so a listener that scrolls to
    // it gets its final position.
    emit headingAdded(anchor);
}

void BoundPages::addPage(const QString &text) {
    m_texts.append(text);
    // A page is as many rows as the page height holds, or more if the text is longer. With h 990
    // and lineHeight 18 that is 55 rows, and a 70-line text makes it 70.
    m_rows.append(std::max(int(std::lround(m_page.h / m_page.lineHeight)), textRows(text)));
    append({nullptr, m_texts.size() - 1, 0, pageGap});
}

// Pages shrink to fit the width but never grow beyond full size. At width 400 and page width 800
// the scale is 0.5, and a widget of width 0 counts as scale 1.
double BoundPages::scale() const { return width() > 0 ? std::min(1.0, width() / m_page.w) : 1.0; }

void BoundPages::setLoading(bool loading) {
    m_loading->setVisible(loading);
    relayout();
}

void BoundPages::append(Item item) {
    m_items.append(item);
    relayout();
}

QSize BoundPages::headingSize(const QLabel *heading) const {
    // The label width is the narrower of 42 rem and the widget's width, less padding on both
    // sides, and never below 1 pixel.
    const double box = std::min(headingsWidth, double(width())) - 2 * headingPadding;
    const int labelWidth = std::max(1, int(box));
    return {labelWidth, heading->heightForWidth(labelWidth)};
}

// Items stand one below the other; the gap between two is the larger of their margins.
void BoundPages::placeItem(Item &item, double &bottom, double &pendingMargin) {
    // A heading's 0.75 rem margin below followed by a page with no margin above gives a 0.75 rem
    // gap. A page's 1.5 rem gap before a chapter heading's 1.5 rem gives 1.5, not 3.
    item.top = bottom + std::max(pendingMargin, item.marginAbove);
    if (item.heading) {
        const QSize size = headingSize(item.heading);
        item.heading->setGeometry(int((width() - size.width()) / 2), int(item.top), size.width(), size.height());
        item.height = size.height();
    } else {
        // Page heights follow the current scale, so a resize changes every page's height.
        item.height = m_rows[item.page] * m_page.lineHeight * scale();
    }
    bottom = item.top + item.height;
    pendingMargin = item.marginBelow;
}

void BoundPages::relayout() {
    double bottom = 0, pendingMargin = 0;
    for (Item &item : m_items) placeItem(item, bottom, pendingMargin);
    // The last item's margin below stays as space at the bottom.
    double height = bottom + pendingMargin;
    if (m_loading->isVisible()) {
        const int loadingHeight = m_loading->sizeHint().height();
        m_loading->setGeometry(0, int(height), width(), loadingHeight);
        height += loadingHeight;
    }
    // The fixed height makes an enclosing scroll area size to all items plus the loading line.
    setFixedHeight(int(std::ceil(height)));
    update();
}

void BoundPages::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Searches the items for this page index. The rectangle is centred and scaled, and it is empty if
// the page was never added.
QRectF BoundPages::pageRect(qsizetype page) const {
    const double shown = scale();
    for (const Item &item : m_items)
        if (item.page == page)
            return {(width() - m_page.w * shown) / 2, item.top, m_page.w * shown, m_rows[page] * m_page.lineHeight * shown};
    return {};
}

const TypescriptPage &BoundPages::typescript(qsizetype page) {
    // object() also marks the layout as recently used. A new layout is inserted at cost one, which
    // may evict the least recently used.
    if (TypescriptPage *kept = m_layouts.object(page)) return *kept;
    auto *set = new TypescriptPage(m_texts[page], m_page);
    m_layouts.insert(page, set);
    return *set;
}

void BoundPages::paintPage(QPainter &painter, qsizetype page, const QRectF &box) {
    QPainterPath shape;
    shape.addRect(box);
    paintShadow(painter, shape, pageShadow());
    painter.fillRect(box, color(Token::Paper));
    painter.setPen(hexColor(u"#0000001a"));
    // The outline is inset by half a pixel so it falls on whole pixels inside the page.
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));

    painter.save();
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    // After the translate and scale, the typescript draws in unscaled page units, clipped to the
    // page.
    painter.scale(scale(), scale());
    painter.setPen(color(Token::Ink));
    painter.setFont(faceFont(Face::Paper, paperTypeSizePx * m_page.charWidth / cellWidthPx));
    typescript(page).draw(painter);
    painter.restore();
}

void BoundPages::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QMarginsF reach = shadowReach(pageShadow());
    for (const Item &item : m_items) {
        // Headings are child widgets that paint themselves, so only pages are drawn here.
        if (item.page < 0) continue;
        const QRectF box = pageRect(item.page);
        // The page rectangle is grown by the shadow's reach, so a page whose shadow alone is
        // exposed still repaints. Pages fully off the exposed area never build a layout.
        if (!(box + reach).intersects(event->rect())) continue;
        paintPage(painter, item.page, box);
    }
}

} // namespace qf
