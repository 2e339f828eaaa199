#pragma once

#include <QPixmap>
#include <QWidget>

namespace qf::theme {

inline const QString productName = QStringLiteral("quirefold");

// The logo lockups (key mark with the wordmark, side by side or stacked, for dark or light grounds), the key
// mark alone and the application icon.
enum class BrandImage { HorizontalDark, HorizontalLight, StackedDark, StackedLight, KeyMark, AppIcon };

QString brandImagePath(BrandImage image);
// The drawing's own proportions.
QSize brandImageSize(BrandImage image);
// The drawing at a height, its width following its proportions, for a screen scale.
QPixmap brandPixmap(BrandImage image, int height, qreal devicePixelRatio = 1);

// A brand image shown at a fixed height, named by the product for assistive technology.
class BrandImageView : public QWidget {
    Q_OBJECT
public:
    BrandImageView(BrandImage image, int height, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BrandImage m_image;
    QSize m_shownSize;
};

} // namespace qf::theme
