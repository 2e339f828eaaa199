/*
 * Tests export copies. exportCopyName maps a Markdown path inside a book to a flat name that joins
 * its folders with "__". It answers nullopt for bookkeeping, conflicts, trash, import originals
 * and the book's README. writeMirrors with the switch on fills .typewriter/git-export with such
 * copies plus a README of its own; with it off that folder is left untouched.
 */
#include "storage/export_copies.h"

#include "storage/mirror_write.h"

#include "storage/mirror_books.h"
#include "storage/mirror_workspace.h"

using namespace qf;
using namespace qf::test;

// The book-name prefix is dropped from every name, and a file at the top level keeps its own name.
TEST(ExportCopyName, FlattensBookMarkdownAndLeavesBookkeepingAndTrashOut) {
    const struct {
        QString path;
        std::optional<QString> name;
    } cases[] = {
        {"Novel/Рукопись/00 Arrival/Dawn -- chap-bbb.md", "Рукопись__00 Arrival__Dawn -- chap-bbb.md"},
        {"Novel/Дневник/2024-03-05.md", "Дневник__2024-03-05.md"},
        {"Novel/Титульный лист.md", "Титульный лист.md"},
        {"Novel/Рукопись/Корзина яблок -- chap-eee.md", "Рукопись__Корзина яблок -- chap-eee.md"},
        {"Novel/.typewriter/conflicts/sheet.md", std::nullopt},
        {"Novel/Корзина/1700000000000-Novel_README.md", std::nullopt},
        {"Novel/README.md", std::nullopt},
        {"Novel/.typewriter/project.json", std::nullopt},
        {"Novel/Импорт/Оригиналы/draft.md-0123456789abcdef", std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(exportCopyName("Novel", c.path), c.name) << c.path.toStdString();
}

namespace {

class ExportCopies : public MirrorWorkspace {
protected:
    // exportCopies is passed through mirrorOptions as the switch under test.
    void mirror(bool exportCopies) {
        awaitTask(writeMirrors(fs, fullBook(), mirrorOptions(march5, exportCopies)));
    }
};

} // namespace

TEST_F(ExportCopies, WithTheSwitchOnEveryMarkdownFileIsCopiedFlat) {
    mirror(true);
    const QString exported = "Novel/.typewriter/git-export/";
    EXPECT_EQ(text(exported + "README.md"), "# Git / Obsidian\n\nCopy *.md from this folder into a repository, or "
                                            "enable Obsidian Git on the book root.\n\nBook root: `Novel`\n");
    // The expected name carries the mirror's own file name, and the copy must be byte-equal to its
    // source.
    EXPECT_EQ(text(exported + "Рукопись__00 Arrival__Book 1_ Dawn -- chap-bbb.md"),
              text("Novel/Рукопись/00 Arrival/Book 1_ Dawn -- chap-bbb.md"));
    EXPECT_EQ(text(exported + "Дневник__2024-03-05.md"), text("Novel/Дневник/2024-03-05.md"));
    EXPECT_TRUE(exists(exported + "Рукопись__00 Не разобранное__01 unsorted.md"));
    EXPECT_TRUE(exists(exported + "Материалы__Заметки__note-123.md"));
}

TEST_F(ExportCopies, WithTheSwitchOffTheExportFolderIsLeftAlone) {
    // A file writeMirrors never writes shows whether stale exports are removed, and neither
    // setting removes it.
    put("Novel/.typewriter/git-export/Old.md", "kept");
    mirror(false);
    EXPECT_EQ(names("Novel/.typewriter/git-export"), QStringList{"Old.md"});
    mirror(true);
    EXPECT_EQ(text("Novel/.typewriter/git-export/Old.md"), "kept"); // nothing is removed
}
