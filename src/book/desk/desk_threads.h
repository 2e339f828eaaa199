#pragma once

#include "model/desk/desk.h"
#include "model/desk/desk_links.h"

#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qf {

// The layer of a desk above its objects, in desk pixels: the port dots of the objects the pointer is
// over (of all while a thread is drawn), the threads with the selected one highlighted, and the rubber
// thread being drawn. It takes no pointer events itself: the desk asks it what lies under the pointer.
// Each thread's curve is kept until one of its objects moves, and only what changed is repainted.
class DeskThreads : public QWidget {
    Q_OBJECT
public:
    // `items` are the desk's objects, kept by the caller for the layer's life; a moved one is announced.
    DeskThreads(const QList<DeskItem> &items, const QList<DeskLink> &links, QWidget *parent);

    const QList<DeskLink> &links() const { return m_links; }
    const std::optional<QString> &selected() const { return m_selected; }
    bool isLinking() const { return m_rubber.has_value(); }

    // The topmost thread whose picking band holds a point, if any.
    std::optional<QString> linkAt(const QPointF &point) const;
    // The side of the object whose port dot holds a point, if any.
    std::optional<Side> portAt(const QString &itemId, const QPointF &point) const;

    void select(const std::optional<QString> &linkId);
    void addLink(const DeskLink &link);
    void removeLink(const QString &linkId);
    // The threads of a moved object follow it.
    void itemMoved(const QString &itemId);
    // The object being dragged: its threads are painted afresh on every move, the others kept as an image.
    void setMovingItem(const std::optional<QString> &itemId);
    // Fades the port dots of an object in or out.
    void showPorts(const QString &itemId, bool shown);

    // The rubber thread from a source port, to the pointer or to a target's port.
    void startRubber(const QString &sourceId, Side side);
    void moveRubber(const QPointF &pointer, const std::optional<LinkTarget> &target);
    void endRubber();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Thread {
        DeskLink link;
        std::optional<QPainterPath> curve; // none when an object is gone or it waits to be laid anew
        QPolygonF line;                    // the curve flattened, for picking
        QRectF bounds;                     // what it paints, with its shadow
        QRegion area;                      // the same, closely along the curve
    };
    struct Rubber {
        QString sourceId;
        Side side;
        std::optional<LinkTarget> target;
        QPainterPath curve;
    };

    const DeskItem *item(const QString &id) const;
    void lay(Thread &thread) const;
    QRectF portsArea(const QString &itemId) const;
    QRectF rubberArea() const;
    void setPortOpacity(const QString &itemId, double opacity);
    void paintPorts(QPainter &painter, const QRectF &area) const;
    bool isMoving(const Thread &thread) const;
    void paintThreads(QPainter &painter, const QRegion &region, bool moving) const;
    // The image of the threads that stay, over the visible part of the layer.
    void keepStill(const QRect &visible);
    void forgetStill();

    const QList<DeskItem> &m_items;
    QHash<QString, qsizetype> m_itemIndex;
    QList<DeskLink> m_links;
    QList<Thread> m_threads;
    std::optional<QString> m_selected;
    std::optional<Rubber> m_rubber;
    QHash<QString, double> m_portOpacity; // objects whose dots show, at least faintly
    QHash<QString, QPointer<QVariantAnimation>> m_fades;
    std::optional<QString> m_movingItem;
    QPixmap m_still;     // the threads that stay while an object moves
    QRect m_stillArea;   // where that image lies
};

} // namespace qf
