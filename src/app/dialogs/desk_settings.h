#pragma once

#include "app/dialogs/paper_box.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace qf {

class AppFrame;
class PathLine;

// The desk settings box: the workspace folder with its change button, the Markdown export switch and
// the archive of the open book.
class DeskSettingsBox : public PaperBox {
    Q_OBJECT
public:
    DeskSettingsBox(const QString &root, bool exportOn, bool bookOpen, QWidget *parent = nullptr);

    QCheckBox *exportBox() const { return m_export; }
    PathLine *pathLine() const { return m_path; }
    QPushButton *archiveButton() const { return m_archive; }
    QLabel *archiveHint() const { return m_hint; }
    void showArchived(const QString &copyPath);

signals:
    void changeFolder();
    void exportSwitched(bool on);
    void archive();
    void closed();

private:
    PathLine *m_path;
    QCheckBox *m_export;
    QPushButton *m_archive;
    QLabel *m_hint;
};

void openDeskSettings(AppFrame &frame);

} // namespace qf
