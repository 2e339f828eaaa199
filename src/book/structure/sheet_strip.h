#pragma once

#include "book/objects/sheet_view.h"
#include "model/desk/stacks.h"

#include <QStringList>
#include <QWidget>

namespace qf {

class StripFlow;

// The band under a chapter bar holding its sheets: a wrapping row of single sheets and stacks when the
// chapter is open, a thin empty band when it is closed.
class SheetStrip : public QWidget {
    Q_OBJECT
public:
    SheetStrip(QString chapterId, bool open, const QList<SheetGroup> &groups, const SheetViewHandlers &handlers,
               const SheetViewStyle &style, QWidget *parent = nullptr);

    const QString &chapterId() const { return m_chapterId; }
    bool isOpen() const { return m_open; }
    // The box the sheets are drawn in, and their flow (none when closed).
    QWidget *band() const { return m_band; }
    StripFlow *flow() const { return m_flow; }
    // The drawn sheets and stacks, in order, leaving out a placeholder.
    QList<SheetView *> views() const;

private:
    QString m_chapterId;
    bool m_open;
    QWidget *m_band;
    StripFlow *m_flow = nullptr;
};

} // namespace qf
