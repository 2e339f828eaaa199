#pragma once

#include "book/model/desk.h"
#include "book/tilted_object.h"

namespace qf {

// A note card lying on the book's desk: an index card on its own colour, headed "Note…", with its
// text. For screen readers it is "Card", described by its text.
class DeskSticker : public TiltedObject {
    Q_OBJECT
public:
    explicit DeskSticker(const DeskItem &item, QWidget *parent = nullptr);

    const QString &itemId() const { return m_itemId; }
    const QString &text() const { return m_text; }
    const QColor &ground() const { return m_ground; }

    bool openMenuAt(const QPoint &globalPosition) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void activate() override;

private:
    QString m_itemId;
    QString m_text;
    QColor m_ground;
};

} // namespace qf
