// The writer's road prints no warning of Qt: each one is a drawing, layout or object fault of ours.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/overlay_layer.h"
#include "app/search_overlay.h"
#include "app/typewriter_screen_view.h"
#include "app/book_screen_view.h"
#include "book/book_spaces.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

QStringList warnings;

// A machine without a sound server or runtime folder warns about it; that is the machine, not the program.
bool fromTheMachine(const QString &message) {
    return message.startsWith(QLatin1String("PulseAudioService:")) ||
           message.startsWith(QLatin1String("QStandardPaths:"));
}

void collect(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !fromTheMachine(message)) warnings << message;
}

class QtWarningsTest : public ::testing::Test {
protected:
    void SetUp() override {
        warnings.clear();
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    QtMessageHandler previous = nullptr;
    FrameHarness app{programParts()};
};

TEST_F(QtWarningsTest, NoneFromStartToLibraryBookTypewriterAndSearch) {
    app.startOnRememberedWorkspace();
    ASSERT_EQ(app.frame->screen(), AppFrame::Screen::Library);
    QTest::qWait(50);
    EXPECT_EQ(warnings, QStringList()) << "start-up to the library";

    warnings.clear();
    const Book shelved = awaitTask(app.store()->createBook(QStringLiteral("Put away")));
    awaitTask(app.store()->setShelved(shelved.id, true));
    Book book = awaitTask(app.store()->createBook(QStringLiteral("Quiet")));
    book.spark.text = QStringLiteral("a quiet evening");
    awaitTask(app.store()->saveBook(book));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceTitlePage))));
    QTest::qWait(50);
    EXPECT_EQ(warnings, QStringList()) << "opening a book";

    // The outline with a part, a chapter and a sheet in its strip.
    warnings.clear();
    BookSession &session = static_cast<BookScreenView &>(app.frame->bookView()).session();
    session.showSpace(spaceStructure);
    session.addPart();
    const QString part = app.frame->bookView().openBook()->structure.value(0).id;
    session.addChapter(part);
    session.addBlankSheet(app.frame->bookView().openBook()->structure.value(1).id);
    QTest::qWait(100);
    EXPECT_EQ(warnings, QStringList()) << "the structure outline";
    session.showSpace(spaceTitlePage);

    warnings.clear();
    awaitTask(app.frame->books().typeAtLastPlace());
    ASSERT_EQ(app.frame->screen(), AppFrame::Screen::Typewriter);
    auto &typewriter = static_cast<TypewriterScreenView *>(app.frame->typewriterView())->screen();
    for (const QChar c : QStringLiteral("A quiet start.")) typewriter.typingLoop().typeCharacter(QString(c), 1000);
    QTest::qWait(200);
    EXPECT_EQ(warnings, QStringList()) << "a visit to the typewriter with typing";

    // The library as a writer with books sees it: the continue card and a shelved folder.
    warnings.clear();
    awaitTask(app.frame->showLibrary());
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("library-with-books"));
    EXPECT_EQ(warnings, QStringList()) << "the library with books";

    warnings.clear();
    app.key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<SearchBox *>(app.frame->overlay().content()) != nullptr; }));
    auto *box = qobject_cast<SearchBox *>(app.frame->overlay().content());
    QTest::keyClicks(box->field(), QStringLiteral("quiet"));
    ASSERT_TRUE(waitUntil([&] { return box->rowCount() > 0; }));
    EXPECT_EQ(warnings, QStringList()) << "the search overlay";
}

} // namespace
} // namespace qf::test
