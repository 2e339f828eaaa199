#pragma once

#include <QPalette>
#include <QWidget>

class QPainter;

namespace qf::theme {

enum class PaperTone { Fresh, Aged };

// A sheet of paper: ground, grain and a faint vignette, 1 px corners. The shadow is the caller's to add
// (paintShadow with sheetShadow(), or the widget below), so stacked sheets can share one.
void paintPaperSurface(QPainter &painter, const QRectF &sheet, PaperTone tone = PaperTone::Fresh);

// Colours for widgets on paper: ink on the paper ground.
QPalette paperPalette();

// A sheet lying on the desk, with its shadow; children take the ink colour.
class PaperSurface : public QWidget {
    Q_OBJECT
public:
    explicit PaperSurface(PaperTone tone = PaperTone::Fresh, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaperTone m_tone;
};

} // namespace qf::theme
