#include "app/screen_views.h"

#include "app/dialogs/about_box.h"
#include "app/dialogs/desk_settings.h"
#include "app/search/search_overlay.h"

#include <QWidget>

namespace qf {

namespace {

class PlaceholderBookView : public BookView {
public:
    PlaceholderBookView() { m_widget->setAccessibleName(QStringLiteral("Book")); }

    QWidget *widget() override { return m_widget; }
    // Cut records, the store and the space are ignored; only the book is kept.
    void open(OpenBook book, QList<CutRecord>, std::shared_ptr<WorkspaceStore>, std::optional<QString>) override {
        m_book = std::move(book);
    }
    void close() override { m_book.reset(); }
    // Points into the optional, so it stays valid until the next close or open.
    OpenBook *openBook() override { return m_book ? &*m_book : nullptr; }
    void commitEdits() override {}
    void redraw() override {}
    void returnFromTypewriter(const VisitReturn &) override {}

private:
    QWidget *m_widget = new QWidget; // the frame takes it into its screens
    std::optional<OpenBook> m_book;
};

class PlaceholderTypewriterView : public TypewriterView {
public:
    PlaceholderTypewriterView() { m_widget->setAccessibleName(QStringLiteral("Typewriter")); }

    QWidget *widget() override { return m_widget; }
    // Every visit reports true, as if it had happened, though nothing is drawn.
    QCoro::Task<bool> openTypewriter(std::optional<QString>, QString) override { co_return true; }
    QCoro::Task<bool> openSheet(QString, VisitOrigin) override { co_return true; }
    QCoro::Task<bool> openChapterSheet(QString, QString) override { co_return true; }
    // No book is ever reported as having a sheet in the machine.
    std::optional<QString> visitBookId() const override { return std::nullopt; }
    QCoro::Task<void> storeLiveSheet() override { co_return; }
    QCoro::Task<void> writeLiveSheet() override { co_return; }
    void toggleTopPanel() override {}

private:
    QWidget *m_widget = new QWidget; // the frame takes it into its screens
};

} // namespace

FrameParts placeholderParts() {
    return {[](AppFrame &) { return std::make_unique<PlaceholderBookView>(); },
            [](AppFrame &) { return std::make_unique<PlaceholderTypewriterView>(); },
            openSearch,
            openDeskSettings,
            openAboutBox};
}

} // namespace qf
