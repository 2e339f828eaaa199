// A writer at the machine, for the kill test: the real frame, store and typing loop on a workspace of
// the test's, typing about 20 keys a second with returns and ejects until it is killed; or importing a
// long text into a chapter of the book until it is killed.
//
//   crash_typist type    WORKSPACE DATA_HOME BOOK_ID LOG SEED   types; every strike that landed goes to LOG
//   crash_typist import  WORKSPACE DATA_HOME BOOK_ID TEXT CHAPTER  imports the file TEXT into CHAPTER, exits 0
//   crash_typist recover WORKSPACE DATA_HOME BOOK_ID             opens the book, leaves it saved, exits 0
//
// A log line is "<ms since epoch> <sheet id> <row> <col> <character>", written as the strike lands.
#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/typewriter_screen_view.h"
#include "book/book_spaces.h"
#include "shell/builtin_fonts.h"
#include "shell/main_window.h"
#include "shell/platform/chooser.h"
#include "shell/platform/local_store.h"
#include "theme/application_look.h"
#include "typewriter/machine_panel_bottom.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_flows.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

namespace qf {
namespace {

class NoChooser : public Chooser {
public:
    QFuture<QStringList> open(const ChooserRequest &) override { return QtFuture::makeReadyFuture(QStringList()); }
};

const QStringList words{QStringLiteral("the"),   QStringLiteral("night"), QStringLiteral("fell"),
                        QStringLiteral("over"),  QStringLiteral("a"),     QStringLiteral("quiet"),
                        QStringLiteral("harbour"), QStringLiteral("and"), QStringLiteral("lamps"),
                        QStringLiteral("burned"), QStringLiteral("low")};

class Typist : public QObject {
public:
    Typist(AppFrame &frame, QString bookId, QString logPath, quint32 seed)
        : m_frame(frame), m_bookId(std::move(bookId)), m_log(logPath), m_random(seed) {
        m_log.open(QIODevice::WriteOnly | QIODevice::Append);
        connect(&m_keys, &QTimer::timeout, this, &Typist::nextKey);
    }

    QCoro::Task<void> typeUntilKilled() {
        const bool opened = co_await m_frame.books().openBook(m_bookId, BookTarget::atTypewriter());
        if (!opened) QCoreApplication::exit(2);
        m_keys.start(50);
    }

private:
    TypewriterScreen &screen() const {
        return static_cast<TypewriterScreenView &>(m_frame.typewriter()).screen();
    }

    void nextKey() {
        TypewriterScreen &machineScreen = screen();
        const VisitFlows &visits = machineScreen.visits();
        if (m_frame.screen() != AppFrame::Screen::Typewriter || visits.isEjecting() || !visits.session()) return;
        if (m_pending.isEmpty()) m_pending = words[m_random.bounded(int(words.size()))] + u' ';
        if (++m_keysOnLine > 48) {
            m_keysOnLine = 0;
            machineScreen.typingLoop().pressEnter();
            if (++m_lines % 9 == 0) emit machineScreen.bottomPanel().ejectPressed();
            return;
        }
        const QString key = m_pending.left(1);
        m_pending.remove(0, 1);
        const Machine &machine = machineScreen.machine();
        const double row = machine.row();
        const int col = machine.col();
        const qsizetype before = machine.sheet().get(row, col).size();
        const QString sheetId = visits.session()->liveSheetId;
        machineScreen.typingLoop().typeCharacter(key, QDateTime::currentMSecsSinceEpoch());
        const QList<Strike> after = machine.sheet().get(row, col);
        if (key == u" " || after.size() <= before || after.last().ch != key) return;
        m_log.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                        .arg(QDateTime::currentMSecsSinceEpoch())
                        .arg(sheetId)
                        .arg(row)
                        .arg(col)
                        .arg(key)
                        .toUtf8());
        m_log.flush();
    }

    AppFrame &m_frame;
    QString m_bookId;
    QFile m_log;
    QRandomGenerator m_random;
    QTimer m_keys;
    QString m_pending;
    int m_keysOnLine = 0;
    int m_lines = 0;
};

QCoro::Task<void> recover(AppFrame &frame, QString bookId) {
    const bool opened = co_await frame.books().openBook(bookId, BookTarget::inSpace(spaceTitlePage));
    if (opened) co_await frame.books().leaveBook();
    QCoreApplication::exit(opened && frame.screen() == AppFrame::Screen::Library ? 0 : 3);
}

// The import as the outline's "From a file" makes it, with the file already chosen.
QCoro::Task<void> import(AppFrame &frame, QString bookId, QString textPath, QString chapterId) {
    const bool opened = co_await frame.books().openBook(bookId, BookTarget::inSpace(spaceStructure));
    QFile file(textPath);
    if (!opened || !file.open(QIODevice::ReadOnly)) QCoreApplication::exit(3);
    const ChosenText text{QFileInfo(textPath).fileName(), QString::fromUtf8(file.readAll())};
    try {
        co_await frame.books().importIntoOpenBook(bookId, text, chapterId, spaceStructure);
        QCoreApplication::exit(0);
    } catch (...) {
        QCoreApplication::exit(4);
    }
}

QCoro::Task<void> run(AppFrame &frame, QStringList args, std::unique_ptr<Typist> &typist) {
    co_await frame.start();
    if (args[1] == u"recover") {
        co_await recover(frame, args[4]);
        co_return;
    }
    if (args[1] == u"import") {
        co_await import(frame, args[4], args[5], args[6]);
        co_return;
    }
    typist = std::make_unique<Typist>(frame, args[4], args[5], args[6].toUInt());
    co_await typist->typeUntilKilled();
}

} // namespace
} // namespace qf

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quirefold"));
    const QStringList args = app.arguments();
    if (args.size() < 5 || (args[1] != u"recover" && args.size() < 7)) {
        std::fprintf(stderr, "usage: crash_typist type|import|recover WORKSPACE DATA_HOME BOOK_ID [LOG SEED|TEXT CHAPTER]\n");
        return 64;
    }
    qputenv("XDG_DATA_HOME", args[3].toUtf8());
    qf::registerBuiltinFonts();
    qf::theme::applyApplicationLook(app);
    const QString data = qf::appDataFolder();
    QDir().mkpath(data);
    QFile settings(data + QStringLiteral("/workspace.json"));
    if (settings.open(QIODevice::WriteOnly)) settings.write(QStringLiteral(R"({"rootPath":"%1"})").arg(args[2]).toUtf8());
    settings.close();

    qf::MainWindow window;
    qf::NoChooser chooser;
    auto *frame = new qf::AppFrame({chooser, data});
    window.setCentralWidget(frame);
    window.show();
    std::unique_ptr<qf::Typist> typist;
    qf::run(*frame, args, typist);
    return app.exec();
}
