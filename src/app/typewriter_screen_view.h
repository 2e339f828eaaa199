#pragma once

#include "app/screen_views.h"
#include "model/desk/stacks.h"
#include "typewriter/download_dialog.h"

namespace qf {

class TypewriterScreen;

// The typewriter screen in the frame: visits to the frame's open book through the frame's store; a
// visit begun shows the screen, setting the manuscript aside returns to the book, and the frame's
// messages appear in the top panel.
class TypewriterScreenView : public TypewriterView {
public:
    explicit TypewriterScreenView(AppFrame &frame);
    ~TypewriterScreenView() override;

    QWidget *widget() override;
    QCoro::Task<bool> openTypewriter(std::optional<QString> sceneId, QString mode) override;
    QCoro::Task<bool> openSheet(QString sheetId, VisitOrigin origin) override;
    QCoro::Task<bool> openChapterSheet(QString sheetId, QString chapterId) override;
    std::optional<QString> visitBookId() const override;
    QCoro::Task<void> storeLiveSheet() override;
    QCoro::Task<void> writeLiveSheet() override;
    void toggleTopPanel() override;
    PageGeometry pageSize() const override;

    TypewriterScreen &screen() const { return *m_screen; }

private:
    SaveDialogDownloader m_downloads;
    StackMap m_stackMap; // the open book's, rebuilt by every visit
    TypewriterScreen *m_screen; // owned by the frame once taken in
};

} // namespace qf
