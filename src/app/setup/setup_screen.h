#pragma once

#include "theme/desk_surface.h"

#include <optional>

class QPushButton;

namespace qf {

class PathLine;

// The question asked when no workspace folder is known: where the books should live.
class SetupScreen : public theme::DeskSurface {
    Q_OBJECT
public:
    explicit SetupScreen(QWidget *parent = nullptr);

    // The folder picked but not yet confirmed; "Continue" waits for one.
    void setChosenFolder(const std::optional<QString> &folder);

    QString pathText() const;
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *chooseButton() const { return m_choose; }

signals:
    void chooseFolder();
    void proceed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_card;
    QPushButton *m_choose;
    QPushButton *m_continue;
    PathLine *m_path;
};

} // namespace qf
