// A writer who uses no pointer: from the library into a book, through its spaces to the typewriter and
// back, moving with Tab and acting with Enter (Escape opens the machine's panel, as it does for everyone).
#include "frame_harness.h"

#include "app/book_flows.h"
#include "app/dialogs/title_dialog.h"
#include "app/overlay_layer.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/objects/sheet_view.h"
#include "book/space_rail.h"
#include "book/unsorted/unsorted_desk.h"
#include "storage/sheet_record.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/typewriter_screen.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

class KeyboardFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    // Presses Tab until the focus reaches a widget that `is`, at most once round the screen.
    bool tabTo(const std::function<bool(QWidget *)> &is) {
        for (int presses = 0; presses < 60; ++presses) {
            app.key(Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (focused() && is(focused())) return true;
        }
        return false;
    }

    bool tabToNamed(const QString &name) {
        return tabTo([&](QWidget *widget) {
            const auto *button = qobject_cast<QAbstractButton *>(widget);
            return widget->accessibleName() == name || (button && button->text() == name);
        });
    }

    BookScreen *bookScreen() const { return static_cast<BookScreen *>(app.frame->bookView().widget()); }

    TypewriterScreen &typewriter() const {
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }

    FrameHarness app{programParts()};
};

TEST_F(KeyboardFlowTest, LibraryBookSpacesAndTypewriterAreReachedWithTabAndEnter) {
    // The new-book card, then its title field: Enter creates the book.
    ASSERT_TRUE(tabToNamed(QStringLiteral("New manuscript")));
    app.key(Qt::Key_Return);
    TitleDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = qobject_cast<TitleDialog *>(app.frame->overlay().content())); }));
    ASSERT_TRUE(waitUntil([&] { return focused() == dialog->field(); }));
    app.key(Qt::Key_Return); // an empty title makes nothing
    QTest::qWait(50);
    EXPECT_TRUE(app.frame->overlay().isVisible());
    QTest::keyClicks(dialog->field(), QStringLiteral("Harbour"));
    app.key(Qt::Key_Enter); // the keypad's Enter as well
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    const QString bookId = app.frame->bookView().openBook()->book.id;

    // Back to the library and in again through the book's folder.
    ASSERT_TRUE(tabToNamed(QStringLiteral("Library")));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    ASSERT_TRUE(tabToNamed(QStringLiteral("Harbour")));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    EXPECT_EQ(app.frame->bookView().openBook()->book.id, bookId);

    // Every space of the rail.
    for (const QString &label : {QStringLiteral("Journal"), QStringLiteral("Title page"), QStringLiteral("Structure"),
                                 QStringLiteral("Bound"), QStringLiteral("Cut"), QStringLiteral("Unsorted")}) {
        ASSERT_TRUE(tabTo([&](QWidget *widget) {
            auto *item = qobject_cast<RailItem *>(widget);
            return item && item->text() == label;
        })) << label.toStdString();
        app.key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            auto *item = qobject_cast<RailItem *>(focused());
            for (RailItem *shown : bookScreen()->findChildren<RailItem *>())
                if (shown->text() == label) return shown->isActive();
            return item == nullptr;
        })) << label.toStdString();
    }

    // "To the typewriter", a line typed, and back by the panel's way out.
    ASSERT_TRUE(tabToNamed(QStringLiteral("To the typewriter")));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Typewriter; }));
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_U, Qt::Key_S, Qt::Key_K}) app.key(key);
    app.key(Qt::Key_Return); // the carriage returns
    EXPECT_EQ(typewriter().machine().row(), 7);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return typewriter().topPanel().isShown(); }));
    ASSERT_TRUE(waitUntil([&] {
        auto *wayOut = qobject_cast<QAbstractButton *>(focused());
        return wayOut && wayOut->text() == QStringLiteral("Set manuscript aside");
    }));
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));

    // The typed sheet lies in Unsorted; Enter on it opens it in the machine again.
    UnsortedDesk *desk = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        desk = qobject_cast<UnsortedDesk *>(bookScreen()->drawing());
        return desk && desk->objects().size() == 1;
    }));
    ASSERT_TRUE(tabTo([&](QWidget *widget) { return widget == desk->objects().first(); }));
    app.key(Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Typewriter; }));
    EXPECT_EQ(sheetText(typewriter().machine().sheet()).trimmed(), QStringLiteral("dusk"));
}

} // namespace
} // namespace qf::test
