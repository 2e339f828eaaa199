/*
 * Builds the band under a chapter bar as a vertical layout holding one Band. Its margins and
 * minimum height depend on whether the chapter is open. A closed band is tinted, while an open one
 * is left clear for the sheets laid in it.
 */
#include "book/sheet_strip.h"

#include "theme/metrics.h"
#include "theme/palette.h"

#include <QBoxLayout>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {

class Band : public QWidget {
public:
    explicit Band(bool open) : m_open(open) {}

protected:
    void paintEvent(QPaintEvent *) override {
        // An open band paints nothing, so its ground belongs to the sheets drawn over it.
        if (m_open) return;
        QPainter painter(this);
        painter.fillRect(rect(), hexColor(u"#e8dcc40f"));
    }

private:
    bool m_open;
};

} // namespace

SheetStrip::SheetStrip(QString chapterId, bool open, QWidget *parent)
    : QWidget(parent), m_chapterId(std::move(chapterId)), m_open(open) {
    setAccessibleName(QStringLiteral("Sheets"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_band = new Band(open);
    if (open) {
        column->setContentsMargins(int(rem(2.5)), int(rem(0.65)), 0, int(rem(0.25)));
        m_band->setMinimumHeight(int(rem(2.5)));
    } else {
        column->setContentsMargins(int(rem(1.25)), int(rem(0.25)), 0, 0);
        m_band->setMinimumHeight(int(rem(1.15)));
    }
    column->addWidget(m_band);
}

} // namespace qf
