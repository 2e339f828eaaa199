#pragma once

#include "model/desk/typewriter_visit.h"

#include "book/book_callbacks.h"
#include "book/book_screen_state.h"
#include "storage/workspace_store.h"

#include <QWidget>

class QScrollArea;

namespace qf {

class OutlineTree;
class RoundAddButton;
namespace theme {
class PaperMenu;
}

// The space "structure": the outline of parts, chapters and their sheets, with "+" for adding to it. A
// chapter's sheet left in the typewriter lies at the end of its strip, marked so.
class StructureSpace : public QWidget {
    Q_OBJECT
public:
    StructureSpace(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
                   const std::optional<SheetInTypewriter> &inTypewriter = std::nullopt, QWidget *parent = nullptr);

    OutlineTree *tree() const { return m_tree; }
    RoundAddButton *addButton() const { return m_add; }
    theme::PaperMenu *addMenu() const { return m_menu; }

    // The entries of the add menu, in order.
    static const QStringList &addEntries();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose(const QString &entry);
    void tell(const QString &message);

    Outline m_structure;
    StructureFocus m_focus;
    BookCallbacks m_callbacks;
    OutlineTree *m_tree = nullptr;
    QScrollArea *m_scroller;
    RoundAddButton *m_add;
    theme::PaperMenu *m_menu;
};

} // namespace qf
