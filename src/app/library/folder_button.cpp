/*
 * Draws a folder from a cached pixmap and animates a small rise on hover. The pixmap comes from
 * the Drawing callback and is drawn again only when the device pixel ratio changes or setFaded
 * clears it. paintEvent draws it at folderRect, which moves up with lift. Hover is tracked by hand
 * from mouse moves over the folder alone, and the rise animation always runs from its current
 * value to the new target.
 */
#include "app/library/folder_button.h"

#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <cmath>

namespace qf {

namespace {

constexpr double hoverRise = 3;
constexpr int riseMs = 120;
// Faded folders are painted at 72% opacity, after every pixel has been moved a fifth of the way
// toward grey.
constexpr double fadedOpacity = 0.72;
constexpr double fadedDesaturation = 0.2;

QImage desaturated(QImage image, double amount) {
    // The conversion comes first so that every scan line holds 32-bit pixels, which lets the cast
    // to QRgb below read each pixel whole.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const double grey = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            // Moves each channel toward the weighted grey by amount. With amount 0.2, a red of 200
            // and a grey of 100 gives 200 + (100 - 200) * 0.2 = 180. Alpha is kept, and because
            // the grey is a weighted mean of premultiplied channels, no result exceeds the alpha.
            const auto mix = [&](int c) { return int(std::lround(c + (grey - c) * amount)); };
            line[x] = qRgba(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)), qAlpha(p));
        }
    }
    return image;
}

} // namespace

FolderButton::FolderButton(Drawing drawing, double restingLift, QWidget *parent)
    : QAbstractButton(parent), m_drawing(std::move(drawing)), m_restingLift(restingLift) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The widget's size is fixed to the footprint, which has room for the rise and for the shadow.
    setFixedSize(footprint());
    m_rise.setDuration(riseMs);
    m_rise.setStartValue(0.0);
    // Both ends start at 0, so the folder rests until the pointer first reaches it.
    m_rise.setEndValue(0.0);
    connect(&m_rise, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize FolderButton::footprint() {
    const QMarginsF reach = folderReach();
    // The width adds side room on both sides; the height adds headroom above and the drawing's
    // reach below.
    return theme::ceilSize({folderWidth + 2 * sideRoom, headroom + folderHeight + reach.bottom()});
}

double FolderButton::lift() const { return m_restingLift + m_rise.currentValue().toDouble(); }

QRectF FolderButton::folderRect() const {
    // Lift moves the folder up into the headroom while the widget itself stays in place.
    return {sideRoom, headroom - lift(), folderWidth, folderHeight};
}

void FolderButton::setFaded(bool faded) {
    m_faded = faded;
    // Clearing the cache makes image() draw the pixmap again, with or without desaturation.
    m_image = {};
    update();
}

const QPixmap &FolderButton::image() {
    const qreal scale = devicePixelRatioF();
    // The cached pixmap is reused only while it matches the current device pixel ratio, so moving
    // to a screen with another scale draws it again.
    if (!m_image.isNull() && m_image.devicePixelRatio() == scale) return m_image;
    const QMarginsF reach = folderReach();
    const QSizeF size(folderWidth + reach.left() + reach.right(), folderHeight + reach.top() + reach.bottom());
    // The image covers the folder plus its reach on every side, in device pixels, which is why the
    // drawing is given the folder's top left offset by the reach.
    QImage drawn(theme::ceilSize(size * scale), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(Qt::transparent);
    {
        // The painter is scoped so that it ends before the image is desaturated or converted.
        QPainter painter(&drawn);
        m_drawing(painter, {reach.left(), reach.top()});
    }
    if (m_faded) drawn = desaturated(drawn, fadedDesaturation);
    m_image = QPixmap::fromImage(drawn);
    return m_image;
}

void FolderButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_faded) painter.setOpacity(fadedOpacity);
    const QRectF folder = folderRect();
    const QMarginsF reach = folderReach();
    // Offsetting by the reach puts the folder part of the image exactly on folderRect.
    painter.drawPixmap(folder.topLeft() - QPointF(reach.left(), reach.top()), image());
    if (theme::showsFocusRing(*this)) {
        // The focus ring is painted at full opacity, even on a faded folder.
        painter.setOpacity(1);
        theme::paintFocusRing(painter, folder.adjusted(-4, -4, 4, 4), theme::controlRadius);
    }
}

// Only the folder's current rect takes clicks, and that rect moves with the lift.
bool FolderButton::hitButton(const QPoint &position) const { return folderRect().contains(position); }

void FolderButton::mouseMoveEvent(QMouseEvent *event) {
    // Hover follows the folder's rect rather than the whole widget, so pointing at the shadow area
    // never raises the folder.
    setHovered(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void FolderButton::leaveEvent(QEvent *event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void FolderButton::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_rise.stop();
    // Starting from the current value means a rise reversed midway goes back from where it stands,
    // without a jump.
    m_rise.setStartValue(m_rise.currentValue());
    m_rise.setEndValue(hovered ? hoverRise : 0.0);
    m_rise.start();
}

void FolderButton::contextMenuEvent(QContextMenuEvent *event) {
    event->accept(); // no menu of the system's
    // The event is accepted even outside the folder, so it is not passed to the parent; only a
    // press on the folder emits the menu request.
    if (hitButton(event->pos())) emit menuRequested(event->globalPos());
}

} // namespace qf
