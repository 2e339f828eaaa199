#pragma once

#include <QPalette>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace qf::theme {

// The desk ground: the desk colour under the lamp's warm light, darkening towards the edges, with a fine grain.
void paintDeskSurface(QPainter &painter, const QRectF &area);

// Colours for widgets on the desk: light text on the dark ground.
QPalette deskPalette();

// A screen root with the desk ground; its children take the desk's text colour and the interface face.
class DeskSurface : public QWidget {
    Q_OBJECT
public:
    explicit DeskSurface(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_ground; // drawn again only when the size changes
    QSize m_drawnStraight; // the size whose first frame was drawn without the image
};

} // namespace qf::theme
