#pragma once

#include "book/book_callbacks.h"
#include "book/book_sources.h"
#include "book/book_screen_state.h"
#include "model/desk/typewriter_visit.h"
#include "storage/workspace_store.h"

#include "theme/desk_surface.h"

#include <memory>

class QHBoxLayout;

namespace qf {

class BookTopBar;
class SpaceRail;

// The screen of one open book: the top bar, the rail of spaces and the chosen space. The bar and the
// rail live as long as the screen; the chosen space's area is made anew from the open book and the
// screen state on every `draw`.
class BookScreen : public theme::DeskSurface {
    Q_OBJECT
public:
    explicit BookScreen(QWidget *parent = nullptr);

    // Replaces the drawing. A field still being edited is committed first, through the callbacks, and a
    // redraw they ask for meanwhile is this one.
    void draw(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
              const BookSources &sources = {});

    // Escape leaves the book unless the focus is in a text field or list; answers whether it did.
    bool escape();

    // Commits what is typed into the field that has the focus, as leaving it would.
    void commitEdits();

    // The latest drawing of the chosen space, for tests and the frame.
    QWidget *drawing() const { return m_drawing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *mainArea(const OpenBook &book, const BookScreenState &state, const BookSpace &space,
                      const BookCallbacks &callbacks, const BookSources &sources);

    BookTopBar *m_topBar;
    SpaceRail *m_rail;
    QHBoxLayout *m_columns;
    QWidget *m_drawing = nullptr;
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);
    BookCallbacks m_callbacks;
    bool m_drawingNow = false;
};

// The sheet left in the typewriter and where the book shows it; none when the writer cut it.
std::optional<SheetInTypewriter> sheetInTypewriterOf(const OpenBook &book, const BookScreenState &state);

// Whether keys go to a text field, list, combo or spin box rather than to the screen.
bool isTextEntry(const QWidget *widget);

} // namespace qf
