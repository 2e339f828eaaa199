#pragma once

#include "book/bound/typescript_page.h"
#include "model/machine/page_geometry.h"
#include "model/manuscript/outline.h"

#include <QCache>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace qf {

// The body of the bound book: part and chapter headings and a page per sheet, one below the other,
// growing as the sheets arrive. A page is the typewriter's sheet, its text set as typed (see
// `TypescriptPage`); where the view is narrower than a sheet, pages are shown smaller, never cut or
// wrapped. A book of hundreds of pages stays one widget: only the pages in view are painted, and a
// page's text is set once and kept while it is near the view.
class BoundPages : public QWidget {
    Q_OBJECT
public:
    explicit BoundPages(PageGeometry page, QWidget *parent = nullptr);

    // A heading is a label named by its anchor: "bound-part-" or "bound-ch-" and the item's id.
    void addPartHeading(const StructureItem &part);
    void addChapterHeading(const StructureItem &chapter);
    void addPage(const QString &text);
    // While true, "Loading text…" stands below what has arrived.
    void setLoading(bool loading);

    bool isLoading() const { return !m_loading->isHidden(); }
    qsizetype pageCount() const { return m_texts.size(); }
    // Where a page is shown, at the scale the view's width allows.
    QRectF pageRect(qsizetype page) const;
    // How large pages are shown: 1, or less where the view is narrower than a sheet.
    double scale() const;
    // The page's text as set; kept while the page is near the view.
    const TypescriptPage &typescript(qsizetype page);
    // How many pages have their text laid out now.
    int laidOutPages() const { return m_layouts.size(); }

signals:
    void headingAdded(const QString &anchor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        QLabel *heading = nullptr; // none for a page
        qsizetype page = -1;
        double marginAbove = 0;
        double marginBelow = 0;
        double top = 0;
        double height = 0;
    };

    void addHeading(const QString &anchor, const QString &title, double pixelSize, QFont::Weight weight,
                    double above);
    void append(Item item);
    void relayout();
    void placeItem(Item &item, double &bottom, double &pendingMargin);
    QSize headingSize(const QLabel *heading) const;
    void paintPage(QPainter &painter, qsizetype page, const QRectF &box);

    PageGeometry m_page;
    QList<Item> m_items;
    QStringList m_texts;
    QList<int> m_rows; // of each page, known as it arrives
    QCache<qsizetype, TypescriptPage> m_layouts;
    QLabel *m_loading;
};

} // namespace qf
