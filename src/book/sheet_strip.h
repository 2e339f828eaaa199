#pragma once

#include <QStringList>
#include <QWidget>

namespace qf {

// The band under a chapter bar holding its sheets: a wrapping row when the chapter is open, a thin
// empty band when it is closed.
class SheetStrip : public QWidget {
    Q_OBJECT
public:
    SheetStrip(QString chapterId, bool open, QWidget *parent = nullptr);

    const QString &chapterId() const { return m_chapterId; }
    bool isOpen() const { return m_open; }
    // The box the sheets are drawn in.
    QWidget *band() const { return m_band; }

private:
    QString m_chapterId;
    bool m_open;
    QWidget *m_band;
};

} // namespace qf
