/*
 * Builds the screen of an open book as a top bar over a row that holds the space rail and the
 * drawing of the chosen space. Each draw first commits the field being edited and turns off the
 * callbacks of the previous drawing through a shared flag. It then marks the bar and rail afresh
 * and swaps in a newly built area for the space, which mainArea picks by the space's key. Escape
 * goes back through the drawing's callbacks unless a text field, list, combo or spin box has the
 * focus.
 */
#include "book/book_screen.h"

#include "book/book_top_bar.h"
#include "book/bound/bound_book.h"
#include "book/desk/desk_space.h"
#include "book/space_rail.h"
#include "book/structure/structure_space.h"
#include "book/title/journal_space.h"
#include "book/title/title_page.h"
#include "book/unsorted/cut_space.h"
#include "book/unsorted/unsorted_desk.h"
#include "model/desk/typewriter_visit.h"
#include "theme/plain_label.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

namespace qf {

using namespace theme;

namespace {

// A space that is not built yet: its place title over its hint.
QWidget *placeHolder(const BookSpace &space) {
    // The margins match those of padded, so a space not built yet sits where a built one would.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(int(rem(1.25)), int(rem(1)), int(rem(1.25)), int(rem(1)));
    column->addWidget(plainLabel(placeTitle(space), faceFont(Face::Display, rem(1.6)), color(Token::OnDesk)));
    // The stretch keeps the title at the top of the column instead of spreading it down the area.
    column->addStretch();
    return box;
}

// The padded main area: a margin of 1 rem by 1.25 rem, scrolled as a whole.
QWidget *padded(QWidget *content) {
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the page follows the viewport's size and scrolls only when its content needs
    // more room than the viewport gives.
    scroll->setWidgetResizable(true);
    // Neither the viewport nor the page fills its background, so what the screen paints behind
    // them shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(int(rem(1.25)), int(rem(1)), int(rem(1.25)), int(rem(1)));
    column->addWidget(content);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);
    return scroll;
}

} // namespace

bool isTextEntry(const QWidget *widget) {
    // qobject_cast gives null for a null widget, so having no focus at all counts as no text
    // entry. Item views count as entries too, so Escape reaches a list instead of leaving the
    // book.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
}

// The top bar and the rail are made once here; draw replaces only the widget that follows the rail
// in m_columns.
BookScreen::BookScreen(QWidget *parent) : DeskSurface(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new BookTopBar;
    column->addWidget(m_topBar);
    m_columns = new QHBoxLayout;
    m_columns->setSpacing(0);
    m_rail = new SpaceRail;
    m_columns->addWidget(m_rail);
    // Stretch 1: the row of rail and drawing takes all the height below the bar.
    column->addLayout(m_columns, 1);
    // Click focus lets the screen itself take the focus from a field when the bare screen is
    // clicked, so Escape then reaches keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
}

void BookScreen::commitEdits() {
    QWidget *focused = QApplication::focusWidget();
    // Only a widget inside this screen loses the focus; focus in another window is left alone.
    if (focused && isAncestorOf(focused)) focused->clearFocus();
}

void BookScreen::draw(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
                      const BookSources &sources) {
    // Clearing the focus below can run a callback that asks for a redraw; that nested call returns
    // here, and the drawing already under way serves for it.
    if (m_drawingNow) return;
    m_drawingNow = true;
    commitEdits();

    *m_live = false;
    m_live = std::make_shared<bool>(true);
    m_callbacks = whileLive(callbacks, m_live);

    // The bar and the rail stay and are marked afresh; only the space's own area is built anew.
    const BookSpace &space = bookSpace(state.space, state.leaf);
    m_topBar->showPlace(shownBookTitle(book.book.title, book.book.spark.text), space, m_callbacks);
    m_rail->showPlace(state.space, state.leaf, int(state.cutRecords.size()), m_callbacks);
    QWidget *main = mainArea(book, state, space, m_callbacks, sources);
    // A wide space fills the area as it is; any other space gets padded's margins and scroll area.
    QWidget *drawing = space.wide ? main : padded(main);

    if (m_drawing) {
        // Later, not now: events and accessibility requests for the old area may still be queued.
        m_columns->removeWidget(m_drawing);
        // Hidden at once, so it neither shows nor takes input until the event loop deletes it.
        m_drawing->hide();
        m_drawing->deleteLater();
    }
    m_drawing = drawing;
    // Stretch 1 gives the drawing all the width beside the rail.
    m_columns->addWidget(drawing, 1);
    m_drawingNow = false;
}

QWidget *BookScreen::mainArea(const OpenBook &book, const BookScreenState &state, const BookSpace &space,
                              const BookCallbacks &callbacks, const BookSources &sources) {
    // Only the space that matches the typewriter sheet's place is shown that sheet. For example, a
    // sheet at DeskPaper reaches DeskSpace as its desk item id, while UnsortedDesk gets none.
    const std::optional<SheetInTypewriter> inTypewriter = sheetInTypewriterOf(book, state);
    const auto inTypewriterAt = [&](SheetInTypewriter::Place place) {
        return inTypewriter && inTypewriter->place == place ? inTypewriter : std::nullopt;
    };
    if (space.key == spaceTitlePage) return new TitlePage(book, callbacks);
    if (space.key == spaceJournal) return new JournalSpace(book.journal, callbacks);
    if (space.key == spaceManuscript) {
        const auto unsorted = inTypewriterAt(SheetInTypewriter::Place::Unsorted);
        return new UnsortedDesk(book.order.unsorted, state.stackMap, callbacks,
                                unsorted ? std::optional(unsorted->sheetId) : std::nullopt);
    }
    if (space.key == spaceDesk) {
        const auto paper = inTypewriterAt(SheetInTypewriter::Place::DeskPaper);
        return new DeskSpace(book.desk, book.structure, state, callbacks, paper ? paper->deskItemId : std::nullopt);
    }
    if (space.key == spaceCut) return new CutSpace(state.cutRecords, callbacks);
    if (space.key == spaceStructure)
        return new StructureSpace(book, state, callbacks, inTypewriterAt(SheetInTypewriter::Place::Chapter));
    if (space.key == spaceBound) return new BoundBook(book, callbacks, sources);
    // Any key not matched above gets the placeholder.
    return placeHolder(space);
}

// The sheet left in the typewriter, unless the writer cut it since.
std::optional<SheetInTypewriter> sheetInTypewriterOf(const OpenBook &book, const BookScreenState &state) {
    QStringList cut;
    // Only sheet payloads count; cut desk items are not passed on.
    for (const CutRecord &record : state.cutRecords)
        if (const auto *sheet = std::get_if<SheetRecord>(&record.payload)) cut.append(sheet->id);
    return sheetInTypewriter(book.book, book.structure, book.order, book.desk, cut);
}

bool BookScreen::escape() {
    if (isTextEntry(QApplication::focusWidget())) return false;
    // Without a back callback the key is not consumed either, and it goes on to the base class.
    if (!m_callbacks.onBack) return false;
    m_callbacks.onBack();
    return true;
}

void BookScreen::keyPressEvent(QKeyEvent *event) {
    // Escape is consumed only when escape() acted; otherwise it goes to DeskSurface like any other
    // key.
    if (event->key() == Qt::Key_Escape && escape()) return;
    DeskSurface::keyPressEvent(event);
}

} // namespace qf
