/*
 * Builds the structure space: a scroll area holding either an empty-state text or an OutlineTree,
 * plus a round add button pinned at the top right that opens a paper menu. The tree receives
 * makeStrip, which builds each chapter's SheetStrip from the book's order, the stack map and the
 * sheet in the typewriter. makeStrip also wires the strip's open, unstack and cut actions to the
 * callbacks. Each menu entry goes to choose, which finds the focused part or chapter and either
 * fires a callback or tells the writer what to select first.
 */
#include "book/structure/structure_space.h"

#include "book/objects/round_add_button.h"
#include "book/objects/sheet_previews.h"
#include "book/structure/outline_tree.h"
#include "book/structure/sheet_strip.h"
#include "model/desk/outline_edits.h"
#include "shell/dialogs.h"
#include "storage/cut_record.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/paper_menu.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace qf {

using namespace theme;

namespace {

const QString entryPart = QStringLiteral("Part");
const QString entryChapter = QStringLiteral("Chapter");
const QString entrySheet = QStringLiteral("Sheet");
const QString entryUnsorted = QStringLiteral("From unsorted");
const QString entryDesk = QStringLiteral("From the desk");
const QString entryFile = QStringLiteral("From a file");
constexpr int addMenuWidth = 200; // the paper, at least

QWidget *emptyText() {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, int(rem(2)), 0, int(rem(2)));
    column->addWidget(new MutedLabel(QStringLiteral("Empty so far. Add a part or a chapter.")));
    return box;
}

} // namespace

const QStringList &StructureSpace::addEntries() {
    static const QStringList entries{entryPart, entryChapter, entrySheet, entryUnsorted, entryDesk, entryFile};
    return entries;
}

StructureSpace::StructureSpace(const OpenBook &book, const BookScreenState &state, const BookCallbacks &callbacks,
                               const std::optional<SheetInTypewriter> &inTypewriter, QWidget *parent)
    : QWidget(parent), m_structure(book.structure), m_focus(state.structureFocus), m_callbacks(callbacks) {
    setAccessibleName(QStringLiteral("Structure"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(rem(1)), int(rem(0.75)), int(rem(1)), int(rem(1)));

    m_scroller = new QScrollArea;
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, int(rem(4.5)), 0);
    // With an empty outline no tree is made, so tree() returns null.
    if (topLevelItems(m_structure).isEmpty()) {
        pageColumn->addWidget(emptyText());
    } else {
        // One SheetPreviews, parented to the space, serves the preview requests of every strip.
        auto *previews = new SheetPreviews(callbacks.loadSheetTexts, this);
        const SheetViewStyle style{PreviewCut::FirstLines, false, true, previews->request()};
        const StackLookup stackOf = stackLookup(state.stackMap);
        const auto makeStrip = [&](const QString &chapterId, bool open) {
            const SheetViewHandlers handlers{
                [onOpen = callbacks.onOpenStructureSheet, chapterId](const QString &first) {
                    fire(onOpen, first, chapterId);
                },
                callbacks.onUnstackSheets,
                [onCut = callbacks.onCutSheets](const QStringList &ids) { fire(onCut, ids, QString(originStructure)); },
                {}};
            StripSheets sheets;
            const QStringList placed = book.order.sheetsOf(chapterId);
            // Groups are built only for open chapters; a closed strip shows only the count.
            if (open) sheets.groups = groupStacks(placed, stackOf);
            sheets.count = int(placed.size());
            // A typewriter sheet goes only into the strip of its own chapter.
            if (inTypewriter && inTypewriter->chapterId == chapterId) sheets.inTypewriter = inTypewriter->sheetId;
            return new SheetStrip(chapterId, open, sheets, handlers, style);
        };
        m_tree = new OutlineTree(book, state, callbacks, makeStrip);
        m_tree->setScroller(m_scroller);
        pageColumn->addWidget(m_tree);
    }
    pageColumn->addStretch();
    m_scroller->setWidget(page);
    column->addWidget(m_scroller);

    m_add = new RoundAddButton(QStringLiteral("Add"), this);
    m_menu = new PaperMenu(this, addMenuWidth);
    m_menu->setAccessibleName(QStringLiteral("Add"));
    for (const QString &entry : addEntries())
        connect(m_menu->addItem(entry), &QAction::triggered, this, [this, entry] { choose(entry); });
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        // A click while the menu is open only closes it. Both branches return bool so the lambda
        // has one return type.
        if (m_menu->isVisible()) return m_menu->close();
        // The paper's right edge sits 0.75 rem from the space's right edge, the same inset as the
        // button, and 4.25 rem down.
        const QPoint corner(width() - int(rem(0.75)) - m_menu->paperSize().width(), int(rem(4.25)));
        m_menu->popupPaperAt(mapToGlobal(corner));
        return true;
    });
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_add->setAccessibleDescription(QStringLiteral("expanded")); });
    connect(m_menu, &QMenu::aboutToHide, this, [this] { m_add->setAccessibleDescription(QStringLiteral("collapsed")); });
    // The button is in no layout, so it is raised to stay above the scroller it overlaps.
    m_add->raise();
}

void StructureSpace::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Being outside the layout, the button is moved back to the top-right corner on every resize.
    m_add->move(width() - int(rem(0.75)) - m_add->width(), int(rem(0.75)));
}

void StructureSpace::choose(const QString &entry) {
    // target is worked out first, though the Part and Chapter entries do not use it.
    const std::optional<QString> target = targetChapter(m_structure, m_focus.partId, m_focus.chapterId);
    if (entry == entryPart) return fire(m_callbacks.onAddPart);
    if (entry == entryChapter) {
        const ChapterPlace place = chapterPlace(m_structure, m_focus.partId);
        // When chapterPlace cannot settle on a part, the writer is asked to select one and nothing
        // is added.
        if (place.ask) return tell(QStringLiteral("Select a part to add the chapter to."));
        return fire(m_callbacks.onAddChapter, place.partId);
    }
    // A file import is fired even with no target chapter; the empty optional is passed on.
    if (entry == entryFile) return fire(m_callbacks.onImportTextFile, target);
    if (!target) return tell(QStringLiteral("Select a chapter to add to."));
    if (entry == entrySheet) return fire(m_callbacks.onAddBlankSheet, *target);
    // Only "From unsorted" and "From the desk" reach this line; the entry text tells the callback
    // which source to pick from.
    fire(m_callbacks.onPickSheets, entry, *target);
}

void StructureSpace::tell(const QString &message) { NativeDialogs(window()).message(message); }

} // namespace qf
