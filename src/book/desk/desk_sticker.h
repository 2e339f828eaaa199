#pragma once

#include "book/objects/tilted_object.h"
#include "model/desk/desk.h"

#include <QPointer>

#include <functional>

namespace qf {

// What a card on the desk reports: its text once typed, and where its menu is asked for.
struct StickerHandlers {
    std::function<void(const QString &text)> storeText;
    std::function<void(const QPoint &globalPosition)> openMenu;
};

// A note card lying on the book's desk: an index card on its own colour, headed "Note…", with its
// text. For screen readers it is "Card", described by its text. Double-click or Enter opens the text
// for typing, upright over the card; leaving it or Escape ends the typing and stores the plain text.
class DeskSticker : public TiltedObject {
    Q_OBJECT
public:
    DeskSticker(const DeskItem &item, StickerHandlers handlers, QWidget *parent = nullptr);

    const QString &itemId() const { return m_itemId; }
    const QString &text() const { return m_text; }
    const QColor &ground() const { return m_ground; }
    // A colour that does not read falls back to the first swatch.
    void setGround(const QString &color);
    bool isEditing() const { return m_editor; }

    bool openMenuAt(const QPoint &globalPosition) override;

protected:
    void paintDrawing(QPainter &painter) override;
    void activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_itemId;
    QString m_text;
    QColor m_ground;
    StickerHandlers m_handlers;
    QPointer<QWidget> m_editor;
};

} // namespace qf
