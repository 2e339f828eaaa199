/*
 * Builds a chapter's strip. A closed chapter gets only a thin Band whose note counts its sheets.
 * An open chapter gets a Band whose layout is a StripFlow of SheetViews, one per group, with the
 * sheet left in the typewriter added last. The Band's note is also its accessible name, which
 * note() reads back. views() walks the flow's items and returns the drawn groups without the
 * typewriter view.
 */
#include "book/structure/sheet_strip.h"

#include "book/structure/strip_flow.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"

#include <QBoxLayout>
#include <QPainter>

namespace qf {

using namespace theme;

namespace {

constexpr double singleTilt = -0.6;
constexpr double noteSize = rem(0.72);

// The band: faint when closed; its note, when it has one, set small in the muted desk colour. The note
// of an open strip shows only while nothing lies in it, so a sheet dragged in takes its place.
class Band : public QWidget {
public:
    Band(bool open, QString note) : m_open(open), m_note(std::move(note)) { setAccessibleName(m_note); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (!m_open) painter.fillRect(rect(), hexColor(u"#e8dcc40f"));
        // On an open strip the StripFlow is the band's layout, so the note stops painting once any
        // view is in the flow. A closed band gets no layout, so layout() is null there and its
        // count note always paints.
        if (m_note.isEmpty() || (layout() && layout()->count() > 0)) return;
        painter.setFont(faceFont(Face::Interface, noteSize, QFont::Normal, 0.02));
        painter.setPen(mutedColor());
        const int inset = m_open ? int(rem(0.5)) : int(rem(0.35));
        painter.drawText(rect().adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_note);
    }

private:
    bool m_open;
    QString m_note;
};

// count is the number of placed sheets, and the typewriter sheet is named apart from it. For
// example, count 3 with a sheet in the typewriter gives "3 sheets · 1 in the typewriter", and
// count 0 gives "No sheets".
QString countNote(const StripSheets &sheets) {
    QString note = sheets.count == 0   ? QStringLiteral("No sheets")
                   : sheets.count == 1 ? QStringLiteral("1 sheet")
                                       : QStringLiteral("%1 sheets").arg(sheets.count);
    if (sheets.inTypewriter) note += QStringLiteral(" · 1 in the typewriter");
    return note;
}

} // namespace

const QString SheetStrip::dropHint = QStringLiteral("No sheets yet: drag sheets here, or add one with +");

SheetStrip::SheetStrip(QString chapterId, bool open, const StripSheets &sheets, const SheetViewHandlers &handlers,
                       const SheetViewStyle &style, QWidget *parent)
    : QWidget(parent), m_chapterId(std::move(chapterId)), m_open(open) {
    setAccessibleName(QStringLiteral("Sheets"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    // A strip holding only its typewriter sheet is not empty, so it shows no drop hint.
    const bool empty = sheets.groups.isEmpty() && !sheets.inTypewriter;
    // A closed strip gets the count note, an open empty strip gets the drop hint, and any other
    // open strip gets an empty note, so its Band paints no text.
    m_band = new Band(open, !open ? countNote(sheets) : empty ? dropHint : QString());
    if (!open) {
        column->setContentsMargins(int(rem(1.25)), int(rem(0.25)), 0, 0);
        m_band->setMinimumHeight(int(rem(1.15)));
        column->addWidget(m_band);
        // A closed strip stops here: m_flow and m_inTypewriter stay null, so views() returns an
        // empty list.
        return;
    }
    column->setContentsMargins(int(rem(2.5)), int(rem(0.65)), 0, int(rem(0.25)));
    m_band->setMinimumHeight(int(rem(2.5)));
    // Parenting the flow to the band makes it the band's layout. SheetView::room is passed so the
    // space a tilted sheet draws beyond its box overlaps the gaps.
    m_flow = new StripFlow(int(rem(0.65)), SheetView::room, int(rem(2.5)), m_band);
    m_flow->setContentsMargins(int(rem(0.35)), int(rem(0.35)), int(rem(0.35)), int(rem(0.35)));
    for (const SheetGroup &group : sheets.groups) {
        auto *view = new SheetView(group.sheetIds, group.stackId, handlers, style);
        // Only single sheets are tilted; piles are left as SheetView draws them.
        if (!view->isPile()) view->setTilt(singleTilt);
        m_flow->addWidget(view);
    }
    if (sheets.inTypewriter) {
        // This view gets no stack id and only the open handler; the other three handlers are left
        // empty.
        m_inTypewriter = new SheetView({*sheets.inTypewriter}, std::nullopt, {handlers.open, {}, {}, {}}, style);
        m_inTypewriter->markInTypewriter(true);
        m_inTypewriter->setTilt(singleTilt);
        m_flow->addWidget(m_inTypewriter);
    }
    column->addWidget(m_band);
}

QString SheetStrip::note() const { return m_band->accessibleName(); }

QList<SheetView *> SheetStrip::views() const {
    QList<SheetView *> found;
    if (!m_flow) return found;
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *view = qobject_cast<SheetView *>(m_flow->itemAt(i)->widget()); view && view != m_inTypewriter)
            found.append(view);
    return found;
}

} // namespace qf
