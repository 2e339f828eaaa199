#pragma once

#include "book/book_callbacks.h"
#include "storage/workspace_store.h"

#include <QWidget>

class QBoxLayout;

namespace qf {

// The space "spark": the title block beside the statistics card, and under a thin rule the way into the
// journal. Drawn whole from the open book; it keeps nothing.
class TitlePage : public QWidget {
    Q_OBJECT
public:
    TitlePage(const OpenBook &book, const BookCallbacks &callbacks, QWidget *parent = nullptr);

    // Where the page is narrower than this, the title block and the card stand in one column.
    static constexpr int narrowPage = 720;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_topRow;
};

} // namespace qf
