#pragma once

#include "app/dialogs/paper_box.h"
#include "model/desk/manuscript.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qf {

class AppFrame;
class PathLine;
class WorkspaceSettingsFile;

// The desk settings box: the workspace folder with its change button, the Markdown export switch, the
// author the manuscript exports name, and the archive of the open book.
class DeskSettingsBox : public PaperBox {
    Q_OBJECT
public:
    DeskSettingsBox(const QString &root, bool exportOn, bool bookOpen, QWidget *parent = nullptr);

    QCheckBox *exportBox() const { return m_export; }
    PathLine *pathLine() const { return m_path; }
    QPushButton *archiveButton() const { return m_archive; }
    QLabel *archiveHint() const { return m_hint; }
    QLineEdit *authorName() const { return m_authorName; }
    QPlainTextEdit *authorContact() const { return m_authorContact; }
    void showArchived(const QString &copyPath);
    // The author as stored; the fields take edits once it is shown.
    void showAuthor(const ManuscriptAuthor &author);

signals:
    void changeFolder();
    void exportSwitched(bool on);
    void archive();
    void closed();
    // The author's fields were left, or the box went, with something changed in them.
    void authorEdited(ManuscriptAuthor author);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void commitAuthor();

    PathLine *m_path;
    QCheckBox *m_export;
    QLineEdit *m_authorName;
    QPlainTextEdit *m_authorContact;
    std::optional<ManuscriptAuthor> m_shownAuthor; // none until the stored author is shown
    QPushButton *m_archive;
    QLabel *m_hint;
};

void openDeskSettings(AppFrame &frame);

// The author kept in the workspace settings; no author when there are no settings.
QCoro::Task<ManuscriptAuthor> storedAuthor(WorkspaceSettingsFile &settings);

} // namespace qf
