/*
 * Writes the bound book into an in-memory PDF of A4 pages, measuring everything in px of 96 to the
 * inch and scaling the painter to the writer's resolution on each page. Each add call opens its
 * pages through startPage, which begins the painter on its first call, asks the writer for a new
 * page after that, and paints the paper colour. Calls are expected in reading order, and finish
 * must come last: it ends the painter and drops the writer so the bytes in the buffer are
 * complete.
 */
#include "book/bound/bound_pdf.h"

#include "theme/faces.h"
#include "typewriter/strike_drawing.h"

#include <QPageLayout>

#include <algorithm>
#include <cmath>

namespace qf {

using namespace theme;

namespace {

// Pages are laid out in px of 96 to the inch, as the screen's sizes are given.
constexpr double pagePx = 96;
// A4 in px: 210 mm comes to about 793.7 px and 297 mm to about 1122.5 px.
const QSizeF a4Px(210 / 25.4 * pagePx, 297 / 25.4 * pagePx);
constexpr double pageMargin = 72;
constexpr double contentsLineHeight = 26;
constexpr double contentsTop = pageMargin + 64;

const QColor ink(0x2a, 0x26, 0x22);

// With these sizes, (1122.5 - 136 - 72) / 26 is about 35.2, so 35 lines fit on a page.
int contentsLinesPerPage() { return int((a4Px.height() - contentsTop - pageMargin) / contentsLineHeight); }

} // namespace

BoundPdf::BoundPdf(QString title, QString typeface, double cellWidth)
    : m_typeface(std::move(typeface)), m_cellWidth(cellWidth) {
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("quirefold"));
}

// Rounds up and never answers less than one, to match addContents, which always paints at least
// one page: 0 lines give 1 page, 35 give 1, 36 give 2.
int BoundPdf::contentsPages(qsizetype lines) {
    return std::max(1, int((lines + contentsLinesPerPage() - 1) / contentsLinesPerPage()));
}

void BoundPdf::startPage() {
    if (!m_started) {
        m_painter.begin(m_writer.get());
        m_started = true;
    } else {
        m_writer->newPage();
    }
    // The painter works in px. Resetting before scaling on every page keeps the scale of earlier
    // pages from stacking on this one.
    const double scale = m_writer->resolution() / pagePx;
    m_painter.resetTransform();
    m_painter.scale(scale, scale);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_painter.fillRect(QRectF(QPointF(), a4Px), exportPaperColor());
}

void BoundPdf::addCover(const QString &title, const QString &promise) {
    startPage();
    const QRectF column(pageMargin, a4Px.height() * 0.3, a4Px.width() - 2 * pageMargin, a4Px.height() * 0.6);
    m_painter.setPen(ink);
    m_painter.setFont(faceFont(Face::Display, 34, QFont::Medium));
    QRectF titleBox;
    // titleBox receives the space the wrapped title takes, so the promise starts 24 px below it
    // however many lines the title needs.
    m_painter.drawText(column, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title, &titleBox);
    if (promise.isEmpty()) return;
    QColor faded = ink;
    faded.setAlphaF(0.85);
    m_painter.setPen(faded);
    m_painter.setFont(faceFont(Face::Interface, 17));
    m_painter.drawText(column.adjusted(0, titleBox.height() + 24, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       promise);
}

void BoundPdf::addContents(const QList<PdfContentsLine> &lines) {
    const int perPage = contentsLinesPerPage();
    const double left = pageMargin + 24, right = a4Px.width() - pageMargin;
    // The first == 0 test gives an empty list one page that still carries the heading.
    for (qsizetype first = 0; first == 0 || first < lines.size(); first += perPage) {
        startPage();
        m_painter.setPen(ink);
        m_painter.setFont(faceFont(Face::Display, 24, QFont::DemiBold));
        m_painter.drawText(QPointF(pageMargin, pageMargin + 28), QStringLiteral("Contents"));
        for (qsizetype i = first; i < std::min(lines.size(), first + perPage); ++i) {
            const PdfContentsLine &line = lines[i];
            const double y = contentsTop + (i - first) * contentsLineHeight;
            QColor colour = ink;
            // A chapter line with no page number is drawn faded; part lines never are.
            if (!line.isPart && !line.page) colour.setAlphaF(0.45);
            m_painter.setPen(colour);
            m_painter.setFont(faceFont(Face::Interface, 15, line.isPart ? QFont::DemiBold : QFont::Normal));
            const double x = line.isPart ? pageMargin : left;
            const QString number = line.page ? QString::number(*line.page) : QString();
            const double numberWidth = m_painter.fontMetrics().horizontalAdvance(number);
            // The title is cut with an ellipsis so that 24 px stay free before the right-aligned
            // page number.
            const QString title = m_painter.fontMetrics().elidedText(line.title, Qt::ElideRight,
                                                                     int(right - x - numberWidth - 24));
            m_painter.drawText(QPointF(x, y), title);
            if (line.page) m_painter.drawText(QPointF(right - numberWidth, y), number);
        }
    }
}

void BoundPdf::addSheet(const Sheet &sheet) {
    startPage();
    // The typed page fills the width of the paper; a longer page than the machine's is made to fit.
    double lastRow = sheet.rows() - 1;
    // The rows counted are the sheet's own, or more if any strike lies below them; a fractional
    // row is rounded down to the row it falls in.
    for (const SheetCell &cell : sheet.entries()) lastRow = std::max(lastRow, cell.row);
    const QSizeF typed(m_cellWidth * pageCols, (std::floor(lastRow) + 1) * lineHeightPx);
    // Scaling by the smaller ratio keeps the whole typed area on the paper. When the height limits
    // it, the narrower result is centred by the translate below, and it stays at the top.
    const double fit = std::min(a4Px.width() / typed.width(), a4Px.height() / typed.height());
    m_painter.save();
    m_painter.translate((a4Px.width() - typed.width() * fit) / 2, 0);
    m_painter.scale(fit, fit);
    paintStrikes(m_painter, sheet, m_cellWidth, m_typeface);
    m_painter.restore();
}

QByteArray BoundPdf::finish() {
    // A document with nothing added still gets one blank page in the paper colour. The painter
    // ends before the writer is destroyed, and the writer before the buffer closes, because each
    // one writes into the next.
    if (!m_started) startPage();
    m_painter.end();
    m_writer.reset();
    m_buffer.close();
    return m_bytes;
}

} // namespace qf
