/*
 * Hosts one content widget over a painted backdrop, filling the window above the screens. present
 * reparents the content, deletes earlier content when it differs, and raises the layer. place
 * sizes and positions the content whenever new content arrives, the layer resizes, or the content
 * asks for layout. m_content is a QPointer, so content deleted elsewhere reads as null.
 */
#include "app/overlay_layer.h"

#include "theme/palette.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qf {

OverlayLayer::OverlayLayer(QWidget *parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Overlay"));
    hide();
}

void OverlayLayer::present(QWidget *content, Look look) {
    m_look = look;
    present(content);
}

void OverlayLayer::present(QWidget *content) {
    // Presenting the same widget again keeps it rather than deleting it.
    if (m_content != content) discardContent();
    m_content = content;
    content->setParent(this);
    content->show();
    place();
    show();
    // Raised so it stacks above the sibling screens.
    raise();
}

void OverlayLayer::conceal() { hide(); }

void OverlayLayer::dismiss() {
    hide();
    discardContent();
}

// Later, not now: the content may be dismissed from one of its own buttons' signals.
void OverlayLayer::discardContent() {
    if (!m_content) return;
    m_content->hide();
    m_content->deleteLater();
    m_content = nullptr;
}

void OverlayLayer::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), theme::hexColor(m_look == Look::Centred ? u"#00000080" : u"#00000073"));
}

void OverlayLayer::resizeEvent(QResizeEvent *) { place(); }

void OverlayLayer::mousePressEvent(QMouseEvent *event) {
    event->accept(); // nothing below the layer takes the press
    // Presses on the content that it does not accept itself also reach the layer, so only presses
    // outside its geometry count as the backdrop.
    if (!m_content || !m_content->geometry().contains(event->position().toPoint())) emit backdropPressed();
}

bool OverlayLayer::event(QEvent *event) {
    // The content asks for a new size when it changes (a line shown, a list filled).
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void OverlayLayer::place() {
    if (!m_content) return;
    // The box is capped at 92 % of the layer's width. On a 1000 px layer with a size hint of 600,
    // a minimum of 400 and no maximum, it gets 600 (at most 920).
    const int widest = int(width() * 0.92);
    const int wanted = std::max(m_content->sizeHint().width(), m_content->minimumWidth());
    const int boxWidth = std::min({wanted, m_content->maximumWidth(), widest});
    const QLayout *layout = m_content->layout();
    // When the layout supports height-for-width, wrapped text gets its real height at the chosen
    // width.
    const int boxHeight = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(boxWidth)
                                                                 : m_content->sizeHint().height();
    const int left = (width() - boxWidth) / 2;
    // Centred clamps the top at 0 when the box is taller than the layer.
    const int top = m_look == Look::Centred ? std::max(0, (height() - boxHeight) / 2) : int(height() * 0.15);
    m_content->setGeometry(left, top, boxWidth, boxHeight);
}

} // namespace qf
