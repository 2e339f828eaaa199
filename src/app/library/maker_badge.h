#pragma once

#include <QAbstractButton>
#include <QString>

class QVariantAnimation;

namespace qf {

// The maker's web site, as the badge links to it.
QString makerSiteAddress();

// The maker's credit: an outlined pill with the monogram cut out of a disc and two lines of lettering,
// drawn in the widget's text colour. At rest it may stand back at 72 % opacity; under the pointer or
// with the focus it shows fully and rises by a pixel.
class MakerBadge : public QAbstractButton {
    Q_OBJECT
public:
    enum class Rest { Dimmed, Opaque };

    // Room around the drawing for the focus outline and the rise.
    static constexpr int outlineRoom = 5;

    explicit MakerBadge(int height = 28, Rest rest = Rest::Dimmed, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // 0 at rest, 1 under the pointer or with the focus.
    double lift() const { return m_lift; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void settle();

    int m_height;
    Rest m_rest;
    double m_lift = 0;
    QVariantAnimation *m_motion;
};

// Opens the maker's site with the system's handler; when the URL opener refuses or fails, the site
// is handed to the desktop directly.
void openMakerSite();
// Makes every badge in the area open the maker's site when clicked.
void wireBadges(QWidget *area);

} // namespace qf
