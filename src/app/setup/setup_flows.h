#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

class AppFrame;

// Choosing the workspace folder: on the setup card, and again from the error panel when the folder
// could not be reached.
class SetupFlows {
public:
    explicit SetupFlows(AppFrame &frame) : m_frame(frame) {}

    // The folder picked on the setup card but not yet confirmed.
    const std::optional<QString> &chosenFolder() const { return m_chosen; }
    void forgetChosenFolder() { m_chosen.reset(); }
    void setChosenFolder(const QString &folder) { m_chosen = folder; }

    QCoro::Task<void> chooseFolder();
    // "Continue": the chosen folder becomes the workspace, remembered for the next start.
    QCoro::Task<void> proceed();
    // "Choose folder again…": a new store, on the folder chosen or the same one, saves the open book again.
    QCoro::Task<void> chooseFolderAgain();

private:
    QCoro::Task<void> rememberRoot(QString root);

    AppFrame &m_frame;
    std::optional<QString> m_chosen;
};

} // namespace qf
