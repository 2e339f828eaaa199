#include "app/dialogs/desk_settings.h"

#include "app/app_frame.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/path_line.h"
#include "app/overlay_layer.h"
#include "storage/workspace_choosers.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/shadow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

namespace {

// The switch's words, with the export folder set as code; a click on them flips the box.
class SwitchCaption : public QLabel {
public:
    explicit SwitchCaption(QCheckBox *box) : m_box(box) {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        setText(QStringLiteral("Copy Markdown into <code>.typewriter/git-export/</code> (Git / Obsidian)"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { m_box->toggle(); }

private:
    QCheckBox *m_box;
};

QHBoxLayout *switchRow(QCheckBox *box) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(new SwitchCaption(box), 1);
    return row;
}

} // namespace

DeskSettingsBox::DeskSettingsBox(const QString &root, bool exportOn, bool bookOpen, QWidget *parent)
    : PaperBox(rem(1.25), liftShadow(), parent) {
    setObjectName(QStringLiteral("desk-settings"));
    setAccessibleName(QStringLiteral("Desk settings"));
    setMinimumWidth(320);
    setMaximumWidth(520);
    QVBoxLayout *items = column();
    items->addWidget(dialogHeading(QStringLiteral("Desk settings")));
    items->addWidget(dialogMutedLine(QStringLiteral("Workspace folder")));
    m_path = new PathLine;
    m_path->setObjectName(QStringLiteral("ws-path"));
    m_path->setText(root);
    items->addWidget(m_path);
    auto *change = plainButton(QStringLiteral("Change…"));
    addButtonRow(items, {change});
    items->addWidget(dialogMutedLine(QStringLiteral("Saving")));
    m_export = new QCheckBox;
    m_export->setObjectName(QStringLiteral("desk-settings-row"));
    m_export->setAccessibleName(QStringLiteral("Copy Markdown into .typewriter/git-export/ (Git / Obsidian)"));
    m_export->setChecked(exportOn);
    items->addLayout(switchRow(m_export));
    items->addWidget(dialogMutedLine(QStringLiteral("Author")));
    m_authorName = new QLineEdit;
    m_authorName->setAccessibleName(QStringLiteral("Author name"));
    m_authorName->setPlaceholderText(QStringLiteral("Name"));
    items->addWidget(m_authorName);
    m_authorContact = new QPlainTextEdit;
    m_authorContact->setAccessibleName(QStringLiteral("Author contact"));
    m_authorContact->setPlaceholderText(QStringLiteral("Address, telephone, e-mail"));
    m_authorContact->setTabChangesFocus(true);
    m_authorContact->setFixedHeight(m_authorContact->fontMetrics().lineSpacing() * 3 +
                                    2 * (m_authorContact->frameWidth() + int(m_authorContact->document()->documentMargin())));
    m_authorContact->installEventFilter(this);
    items->addWidget(m_authorContact);
    // Until the stored author is shown, an edit could overwrite it.
    m_authorName->setEnabled(false);
    m_authorContact->setEnabled(false);
    m_archive = plainButton(QStringLiteral("Archive this book…"));
    m_archive->setEnabled(bookOpen);
    addButtonRow(items, {m_archive});
    m_hint = dialogMutedLine({});
    m_hint->setObjectName(QStringLiteral("ws-backup-hint"));
    m_hint->hide();
    items->addWidget(m_hint);
    auto *close = mainButton(QStringLiteral("Close"));
    addButtonRow(items, {close});

    connect(change, &QPushButton::clicked, this, &DeskSettingsBox::changeFolder);
    connect(m_export, &QCheckBox::toggled, this, &DeskSettingsBox::exportSwitched);
    connect(m_archive, &QPushButton::clicked, this, &DeskSettingsBox::archive);
    connect(m_authorName, &QLineEdit::editingFinished, this, &DeskSettingsBox::commitAuthor);
    connect(close, &QPushButton::clicked, this, &DeskSettingsBox::closed);
}

void DeskSettingsBox::showArchived(const QString &copyPath) {
    m_hint->setText(QStringLiteral("Copy: ") + copyPath);
    m_hint->show();
}

void DeskSettingsBox::showAuthor(const ManuscriptAuthor &author) {
    m_shownAuthor = author;
    m_authorName->setText(author.name);
    m_authorContact->setPlainText(author.contact);
    m_authorName->setEnabled(true);
    m_authorContact->setEnabled(true);
}

void DeskSettingsBox::commitAuthor() {
    if (!m_shownAuthor) return;
    const ManuscriptAuthor typed{m_authorName->text(), m_authorContact->toPlainText()};
    if (typed == *m_shownAuthor) return;
    m_shownAuthor = typed;
    emit authorEdited(typed);
}

bool DeskSettingsBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_authorContact && event->type() == QEvent::FocusOut) commitAuthor();
    return PaperBox::eventFilter(watched, event);
}

void DeskSettingsBox::hideEvent(QHideEvent *event) {
    commitAuthor();
    PaperBox::hideEvent(event);
}

namespace {

// The open store follows the box at once; the stored settings only when there are some.
QCoro::Task<void> switchExport(AppFrame &frame, bool on) {
    if (const std::shared_ptr<WorkspaceStore> &store = frame.storeKeeper().current()) store->setGitMarkdownExport(on);
    WorkspaceSettingsFile::Change change = [on](std::optional<WorkspaceSettings> settings) {
        if (settings) settings->gitMarkdownExport = on;
        return settings;
    };
    try {
        QCoro::Task<void> editing = frame.workspaceSettings().edit(std::move(change));
        co_await std::move(editing);
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> showStoredAuthor(AppFrame &frame, QPointer<DeskSettingsBox> box) {
    try {
        const ManuscriptAuthor author = co_await storedAuthor(frame.workspaceSettings());
        if (box) box->showAuthor(author);
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

// Settings are made for the author when there are none yet, naming the folder in use.
QCoro::Task<void> saveAuthor(AppFrame &frame, ManuscriptAuthor author) {
    WorkspaceSettingsFile::Change change = [author, root = frame.storeKeeper().root()](std::optional<WorkspaceSettings> stored) {
        WorkspaceSettings settings = stored ? *stored : WorkspaceSettings{root};
        settings.authorName = author.name.trimmed();
        settings.authorContact = author.contact;
        return std::optional(settings);
    };
    try {
        QCoro::Task<void> editing = frame.workspaceSettings().edit(std::move(change));
        co_await std::move(editing);
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> archiveOpenBook(AppFrame &frame, QPointer<DeskSettingsBox> box) {
    const OpenBook *open = frame.bookView().openBook();
    if (!open) co_return;
    const QString folder = open->book.folderName;
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await frame.store();
        const QString copy = co_await store->backupBook(folder);
        if (box) box->showArchived(copy);
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

// The open book is written before its store is let go, so nothing typed since the last timed save is lost.
QCoro::Task<void> saveOpenBookNow(AppFrame &frame) {
    const std::shared_ptr<WorkspaceStore> store = frame.storeKeeper().current();
    if (!store || !frame.bookView().openBook()) co_return;
    frame.bookView().commitEdits();
    store->markDirty();
    co_await store->flush();
}

// The root changes only once the settings remember it, so a failure leaves this run as it was.
QCoro::Task<void> changeFolder(AppFrame &frame) {
    try {
        const std::optional<QString> folder = co_await chooseWorkspaceFolder(frame.chooser());
        if (!folder) co_return;
        co_await saveOpenBookNow(frame);
        const std::optional<WorkspaceSettings> stored = co_await frame.workspaceSettings().load();
        WorkspaceSettings settings = stored ? *stored : WorkspaceSettings{};
        settings.rootPath = *folder;
        co_await frame.workspaceSettings().save(settings);
        frame.storeKeeper().setRoot(*folder);
        frame.storeKeeper().drop();
        frame.bookView().close();
        frame.overlay().dismiss();
        co_await frame.showLibrary();
    } catch (...) {
        frame.showFailure(std::current_exception());
    }
}

} // namespace

void openDeskSettings(AppFrame &frame) {
    const std::shared_ptr<WorkspaceStore> &store = frame.storeKeeper().current();
    auto *box = new DeskSettingsBox(frame.storeKeeper().root(), store && store->gitMarkdownExport(),
                                    frame.bookView().openBook() != nullptr);
    const QPointer<DeskSettingsBox> guard(box);
    QObject::connect(box, &DeskSettingsBox::changeFolder, box, [&frame] { changeFolder(frame); });
    QObject::connect(box, &DeskSettingsBox::exportSwitched, box, [&frame](bool on) { switchExport(frame, on); });
    QObject::connect(box, &DeskSettingsBox::archive, box, [&frame, guard] { archiveOpenBook(frame, guard); });
    QObject::connect(box, &DeskSettingsBox::closed, box, [&frame] { frame.overlay().dismiss(); });
    QObject::connect(box, &DeskSettingsBox::authorEdited, box,
                     [&frame](const ManuscriptAuthor &author) { saveAuthor(frame, author); });
    frame.overlay().present(box);
    showStoredAuthor(frame, guard);
}

QCoro::Task<ManuscriptAuthor> storedAuthor(WorkspaceSettingsFile &settings) {
    const std::optional<WorkspaceSettings> stored = co_await settings.load();
    if (!stored) co_return ManuscriptAuthor{};
    co_return ManuscriptAuthor{stored->authorName, stored->authorContact};
}

} // namespace qf
