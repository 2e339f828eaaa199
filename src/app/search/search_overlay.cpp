/*
 * SearchBox is a dialog with a query field over a column of hit rows. presentSearch wires each
 * text change to runSearch, which asks the store and hands the hits back through showHits.
 * showHits drops any answer to a query the field no longer holds. Choosing a row leads to openHit,
 * which closes the overlay, stores the live sheet when it belongs to the hit's book, and opens
 * that book. A QPointer guard keeps a late answer from reaching a deleted box.
 */
#include "app/search/search_overlay.h"

#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/overlay_layer.h"
#include "app/search/search_row.h"
#include "theme/faces.h"
#include "theme/metrics.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

QString spaceForHit(const SearchHit &hit) {
    // Scenes open in the structure space and sheets in bound; any other kind opens in spark.
    if (hit.kind == u"scene") return QStringLiteral("structure");
    if (hit.kind == u"sheet") return QStringLiteral("bound");
    return QStringLiteral("spark");
}

SearchBox::SearchBox(QWidget *parent) : DialogBox(parent) {
    setObjectName(QStringLiteral("search-box"));
    setAccessibleName(QStringLiteral("Search"));
    column()->setSpacing(0);
    m_field = new QLineEdit;
    m_field->setFont(faceFont(Face::Interface, remPx));
    m_field->setPlaceholderText(QStringLiteral("Find a spark, note, scene, or text…"));
    m_field->setAccessibleName(QStringLiteral("Search"));
    m_field->installEventFilter(this);
    column()->addWidget(m_field);
    column()->addSpacing(qRound(rem(0.5)));
    m_list = new QWidget;
    m_list->setAccessibleName(QStringLiteral("Hits"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column()->addWidget(m_list);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBox::queryChanged);
}

void SearchBox::showHits(const QString &query, const QList<SearchHit> &hits) {
    // Answers can arrive out of order. If "a" is answered after the field already holds "ab", that
    // answer is dropped.
    if (query != m_field->text()) return;
    m_answeredQuery = query;
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // Later: the row may be the one whose click brought us here.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (const SearchHit &hit : hits) {
        auto *row = new SearchRow(hit);
        // Each row's click is forwarded as the box's chosen signal.
        connect(row, &SearchRow::clicked, this, &SearchBox::chosen);
        m_rows->addWidget(row);
    }
}

int SearchBox::rowCount() const { return m_rows->count(); }

void SearchBox::showEvent(QShowEvent *event) {
    DialogBox::showEvent(event);
    // Focus goes to the field on show, so typing starts the search at once.
    m_field->setFocus();
}

// Escape in the field empties it, as search fields do; the overlay stays.
bool SearchBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_field->clear();
        // Consumed, so Escape never reaches the dialog or the overlay.
        return true;
    }
    return DialogBox::eventFilter(watched, event);
}

namespace {

// A search that fails leaves the list as it was, without a word.
QCoro::Task<void> runSearch(AppFrame &frame, QPointer<SearchBox> box, QString query) {
    QList<SearchHit> hits;
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await frame.store();
        hits = co_await store->search(query);
    } catch (...) {
        co_return;
    }
    // The box may have been deleted while the search was awaited; the guard is null then.
    if (box) box->showHits(query, hits);
}

QCoro::Task<void> openHit(AppFrame &frame, SearchHit hit) {
    // Dismissed first. The box is only deleted later, and the hit was copied into this coroutine,
    // so both stay usable.
    frame.overlay().dismiss();
    try {
        TypewriterView *typewriter = frame.typewriterView();
        // The sheet in the machine is written only when the typewriter is showing the same book
        // the hit opens.
        if (frame.screen() == AppFrame::Screen::Typewriter && typewriter && typewriter->visitBookId() == hit.bookId)
            co_await typewriter->storeLiveSheet();
        co_await frame.books().openBook(hit.bookId, BookTarget::inSpace(spaceForHit(hit)));
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> presentSearch(AppFrame &frame) {
    try {
        // Awaited once so that a store which fails to open never gets a box.
        co_await frame.store();
    } catch (...) {
        co_return; // the store has shown what went wrong
    }
    auto *box = new SearchBox;
    const QPointer<SearchBox> guard(box);
    QObject::connect(box, &SearchBox::queryChanged, box,
                     [&frame, guard](const QString &text) { runSearch(frame, guard, text); });
    QObject::connect(box, &SearchBox::chosen, box, [&frame](const SearchHit &hit) { openHit(frame, hit); });
    OverlayLayer &overlay = frame.overlay();
    // With the box as context, this connection ends when the box is deleted; without that, every
    // search opened would add another handler to the overlay.
    QObject::connect(&overlay, &OverlayLayer::backdropPressed, box, [&overlay] { overlay.dismiss(); });
    overlay.present(box, OverlayLayer::Look::Top);
}

} // namespace

// The returned task is discarded; the search presents itself once the store is ready.
void openSearch(AppFrame &frame) { presentSearch(frame); }

} // namespace qf
