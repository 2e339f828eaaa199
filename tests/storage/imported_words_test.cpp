#include "storage/workspace_choosers.h"

#include "store_fixture.h"

#include <QRegularExpression>

using namespace qf;
using namespace qf::test;

namespace {

// Answers with the one file given.
class OneFileChooser : public Chooser {
public:
    explicit OneFileChooser(QString path) : m_path(std::move(path)) {}
    QFuture<QStringList> open(const ChooserRequest &) override { return QtFuture::makeReadyFuture(QStringList{m_path}); }

private:
    QString m_path;
};

QStringList wordsOf(const QString &text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

class ImportedWords : public StoreFixture {};

} // namespace

// The opening chapters of a novel as a plain-text edition gives them: a byte-order mark, CRLF line
// ends, one chapter wrapped a little wider than a typed line, the other a paragraph to a line.
TEST_F(ImportedWords, ANovelArrivesWordForWordAcrossItsSheets) {
    const QString path = QStringLiteral(QF_STORAGE_FIXTURES "/pride_and_prejudice_chapters_1_2.txt");
    OneFileChooser chooser(path);
    const std::optional<ChosenText> file = awaitTask(chooseTextFile(chooser, worker));
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->contents.startsWith(QChar(0xFEFF)));
    ASSERT_TRUE(file->contents.contains(QStringLiteral("\r\n")));

    const Book book = createBook(QStringLiteral("Pride and Prejudice"));
    const QStringList ids =
        awaitTask(store->importPlainText(book.folderName, file->name, file->contents, std::nullopt, {}));
    ASSERT_GE(ids.size(), 3); // the words cross sheet ends, not only line ends

    QString typed;
    for (const QString &id : ids) {
        const std::optional<SheetRecord> sheet = awaitTask(store->loadSheet(book.folderName, id));
        ASSERT_TRUE(sheet.has_value()) << id.toStdString();
        typed += sheetText(sheet->sheet) + u'\n';
    }
    EXPECT_FALSE(typed.contains(QChar(0xFEFF)));
    EXPECT_FALSE(typed.contains(u'\r'));
    const QStringList source = wordsOf(file->contents.mid(1));
    const QStringList imported = wordsOf(typed);
    EXPECT_EQ(imported.size(), source.size());
    for (qsizetype i = 0; i < std::min(source.size(), imported.size()); ++i)
        ASSERT_EQ(imported[i], source[i]) << "word " << i << " of " << source.size();
}
