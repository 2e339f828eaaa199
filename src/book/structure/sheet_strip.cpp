#include "book/structure/sheet_strip.h"

#include "book/structure/strip_flow.h"
#include "theme/metrics.h"
#include "theme/palette.h"

#include <QBoxLayout>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {

constexpr double singleTilt = -0.6;

class Band : public QWidget {
public:
    explicit Band(bool open) : m_open(open) {}

protected:
    void paintEvent(QPaintEvent *) override {
        if (m_open) return;
        QPainter painter(this);
        painter.fillRect(rect(), hexColor(u"#e8dcc40f"));
    }

private:
    bool m_open;
};

} // namespace

SheetStrip::SheetStrip(QString chapterId, bool open, const QList<SheetGroup> &groups,
                       const SheetViewHandlers &handlers, const SheetViewStyle &style, QWidget *parent)
    : QWidget(parent), m_chapterId(std::move(chapterId)), m_open(open) {
    setAccessibleName(QStringLiteral("Sheets"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_band = new Band(open);
    if (!open) {
        column->setContentsMargins(int(rem(1.25)), int(rem(0.25)), 0, 0);
        m_band->setMinimumHeight(int(rem(1.15)));
        column->addWidget(m_band);
        return;
    }
    column->setContentsMargins(int(rem(2.5)), int(rem(0.65)), 0, int(rem(0.25)));
    m_band->setMinimumHeight(int(rem(2.5)));
    m_flow = new StripFlow(int(rem(0.65)), SheetView::room, int(rem(2.5)), m_band);
    m_flow->setContentsMargins(int(rem(0.35)), int(rem(0.35)), int(rem(0.35)), int(rem(0.35)));
    for (const SheetGroup &group : groups) {
        auto *view = new SheetView(group.sheetIds, group.stackId, handlers, style);
        if (!view->isPile()) view->setTilt(singleTilt);
        m_flow->addWidget(view);
    }
    column->addWidget(m_band);
}

QList<SheetView *> SheetStrip::views() const {
    QList<SheetView *> found;
    if (!m_flow) return found;
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *view = qobject_cast<SheetView *>(m_flow->itemAt(i)->widget())) found.append(view);
    return found;
}

} // namespace qf
