#pragma once

#include <QPointer>
#include <QWidget>

namespace qf {

// The one full-window layer above every screen in which dialogs, the search and the error panel
// appear. It holds one piece of content at a time; hiding keeps it until the next one replaces it.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    // Centred on a darker backdrop, or near the top (15 % of the height above it) on a lighter one.
    enum class Look { Centred, Top };

    explicit OverlayLayer(QWidget *parent = nullptr);

    // Replaces the content (the old one is deleted) and shows the layer in the given look.
    void present(QWidget *content, Look look);
    // Shows the content in the look last used, which starts centred.
    void present(QWidget *content);
    // Hides the layer; the content stays.
    void conceal();
    // Hides the layer and deletes the content.
    void dismiss();

    QWidget *content() const { return m_content; }
    Look look() const { return m_look; }

signals:
    // A press on the backdrop outside the content.
    void backdropPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();
    void discardContent();

    QPointer<QWidget> m_content;
    Look m_look = Look::Centred;
};

} // namespace qf
