#include "typewriter/paper_shadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qf {

namespace {

// One pass of a running-sum box blur of width 2r + 1 over `count` samples spaced `stride` apart.
void boxPass(uchar *line, int count, int stride, int r, std::vector<int> &scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * stride];
    const int width = 2 * r + 1;
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < count) ? scratch[i] : 0;
    for (int i = 0; i < count; ++i) {
        line[i * stride] = uchar((sum + width / 2) / width);
        const int out = i - r, in = i + r + 1;
        sum += (in < count ? scratch[in] : 0) - (out >= 0 ? scratch[out] : 0);
    }
}

} // namespace

void blurAlpha(QImage &alpha8, double sigma) {
    if (sigma <= 0.2) return;
    // Three boxes of width w give the variance of a Gaussian: 3 (w^2 - 1) / 12 = sigma^2.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<int> scratch;
    const int w = alpha8.width(), h = alpha8.height(), bpl = int(alpha8.bytesPerLine());
    uchar *bits = alpha8.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxPass(bits + y * bpl, w, 1, r, scratch);
        for (int x = 0; x < w; ++x) boxPass(bits + x, h, bpl, r, scratch);
    }
}

namespace {

QImage alphaOfPath(const QPainterPath &shape, double scale) {
    const QRectF box = shape.boundingRect();
    QImage alpha((box.size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    QPainter p(&alpha);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(-box.topLeft());
    p.fillPath(shape, Qt::black);
    return alpha;
}

} // namespace

SoftShadow::SoftShadow(const QPainterPath &shape, QPointF offset, double blur, const QColor &color, double scale)
    : SoftShadow(alphaOfPath(shape, scale), shape.boundingRect().topLeft(), offset, blur, color, scale) {}

SoftShadow::SoftShadow(const QImage &drawing, QPointF drawingTopLeft, QPointF offset, double blur,
                       const QColor &color, double scale) {
    const int reach = int(std::ceil((1.5 * blur + 2) * scale));
    QImage alpha(drawing.width() + 2 * reach, drawing.height() + 2 * reach, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.drawImage(QRect(reach, reach, drawing.width(), drawing.height()), drawing);
    }
    blurAlpha(alpha, blur / 2 * scale);

    m_image = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    {
        QPainter p(&m_image);
        p.drawImage(0, 0, alpha);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(m_image.rect(), color);
    }
    m_image.setDevicePixelRatio(scale);
    m_topLeft = drawingTopLeft + offset - QPointF(reach, reach) / scale;
}

void SoftShadow::paint(QPainter &painter, QPointF origin) const {
    if (!m_image.isNull()) painter.drawImage(origin + m_topLeft, m_image);
}

} // namespace qf
