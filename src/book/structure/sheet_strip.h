#pragma once

#include "book/objects/sheet_view.h"
#include "model/desk/stacks.h"

#include <QStringList>
#include <QWidget>

namespace qf {

class StripFlow;

// What a chapter's strip shows: its sheets grouped into singles and stacks (when it is open), how many
// it holds, and its sheet left in the typewriter, which stands in no list.
struct StripSheets {
    QList<SheetGroup> groups;
    int count = 0;
    std::optional<QString> inTypewriter;
};

// The band under a chapter bar holding its sheets: a wrapping row of single sheets and stacks when the
// chapter is open, with a hint where sheets may be dropped when it has none; a thin band with the
// number of its sheets when it is closed. The chapter's sheet in the typewriter lies last, marked so.
class SheetStrip : public QWidget {
    Q_OBJECT
public:
    SheetStrip(QString chapterId, bool open, const StripSheets &sheets, const SheetViewHandlers &handlers,
               const SheetViewStyle &style, QWidget *parent = nullptr);

    const QString &chapterId() const { return m_chapterId; }
    bool isOpen() const { return m_open; }
    // The box the sheets are drawn in, and their flow (none when closed).
    QWidget *band() const { return m_band; }
    StripFlow *flow() const { return m_flow; }
    // The drawn sheets and stacks, in order, leaving out a placeholder and the sheet in the typewriter.
    QList<SheetView *> views() const;
    SheetView *sheetInTypewriter() const { return m_inTypewriter; }
    // What the band says: the drop hint of an open chapter without sheets, the count of a closed one.
    QString note() const;

    static const QString dropHint;

private:
    QString m_chapterId;
    bool m_open;
    QWidget *m_band;
    StripFlow *m_flow = nullptr;
    SheetView *m_inTypewriter = nullptr;
};

} // namespace qf
