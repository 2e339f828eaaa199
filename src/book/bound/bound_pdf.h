#pragma once

#include "model/machine/sheet.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>

namespace qf {

// A line of the PDF's contents: a part, or a chapter with the page it starts on (none when empty).
struct PdfContentsLine {
    QString title;
    bool isPart = false;
    std::optional<int> page;
};

// The bound book as a PDF of A4 pages, written in memory page by page: a cover, the contents, then one
// page per sheet, drawn strike by strike as the sheet picture is. Its text is real text in embedded faces,
// so it can be selected and searched. Used on one thread from first page to last.
class BoundPdf {
public:
    BoundPdf(QString title, QString typeface, double cellWidth);

    void addCover(const QString &title, const QString &promise);
    // Fills as many pages as the lines need (see `contentsPages`).
    void addContents(const QList<PdfContentsLine> &lines);
    void addSheet(const Sheet &sheet);
    // Ends the document and answers its bytes.
    QByteArray finish();

    // The pages that `lines` of contents fill.
    static int contentsPages(qsizetype lines);

private:
    void startPage();

    QByteArray m_bytes;
    QBuffer m_buffer{&m_bytes};
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_typeface;
    double m_cellWidth;
    bool m_started = false;
};

} // namespace qf
