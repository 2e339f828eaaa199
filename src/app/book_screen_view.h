#pragma once

#include "app/screen_views.h"
#include "book/book_session.h"

namespace qf {

class BookScreen;

// The book screen in the frame: the open book's session drawn on the screen, with back, the typewriter,
// the desk settings and failures leading to the frame.
class BookScreenView : public BookView {
public:
    explicit BookScreenView(AppFrame &frame);

    QWidget *widget() override;
    void open(OpenBook book, QList<CutRecord> cutRecords, std::shared_ptr<WorkspaceStore> store,
              std::optional<QString> space) override;
    void close() override { m_session.close(); }
    OpenBook *openBook() override { return m_session.openBook(); }
    void commitEdits() override { m_session.commitEdits(); }
    void redraw() override { m_session.redraw(); }
    void returnFromTypewriter(const VisitReturn &back) override;

    BookSession &session() { return m_session; }

private:
    BookScreen *m_screen; // owned by the frame once taken in
    BookSession m_session;
};

} // namespace qf
