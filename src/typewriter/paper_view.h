#pragma once

#include "model/machine/sheet_caret.h"
#include "typewriter/paper_chrome.h"
#include "typewriter/paper_motion.h"
#include "typewriter/paper_sheet.h"
#include "typewriter/typing_targets.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace qf {

class PlatenKnob;

// The machine as the writer sees it: the desk, the sheet in the platen with its typed glyphs, and the parts
// around the print point. The print point stays put; the paper and the carriage move. Typed glyphs live on
// one cached layer that each strike adds to, and the sheet as shown is kept as one picture, so a carriage
// step only copies it.
class PaperView : public QWidget, public PaperTarget {
    Q_OBJECT
public:
    explicit PaperView(QWidget *parent = nullptr);
    ~PaperView() override;

    // PaperTarget
    void addStrike(double row, int col, const Strike &strike) override;
    void applyTransform(const Machine &machine, bool animate, bool paperMove) override;
    void carriageReturn(const Machine &machine) override;
    void setBellLit(bool on) override;
    void rebuild(const Machine &machine) override;
    void endMarkToggle(bool loose) override;
    void layoutChrome(const Machine &machine) override;
    void layoutPaper() override;
    int pageRows() const override { return m_pageRows; }

    // Sets the cell size, publishes it and lays the paper out again; at start and after a typeface change.
    void measure();
    void setTypeface(const QString &typefaceKey);
    // Scales the machine about the print point; eases there unless `animate` is false.
    void setZoom(double zoom, bool animate = true);

    Glyph makeGlyph(double row, int col, const Strike &strike) const { return m_sheet.makeGlyph(row, col, strike); }

    double charWidth() const { return m_charWidth; }
    double lineHeight() const { return m_lineHeight; }
    PlatenKnob *knob() const { return m_knob; }
    void setClock(MotionClock clock);

    // Where things are shown now, in widget px before the zoom.
    QPointF printPoint() const;
    QPointF paperTopLeft() const;
    double carriageX() const; // the paper's left edge, which the carriage parts follow
    const ChromeState &chrome() const { return m_chrome; }
    // What screen readers hear of the sheet: its typed lines, the carriage's place as the caret.
    TextWithCaret typedText() const;
    // The cell at the print point, in the view.
    QRectF caretRect() const;
    bool paperShown() const { return m_hasPaper; }
    bool isLoose() const { return m_sheet.isLoose(); }

signals:
    // The cell size that pages drawn elsewhere take.
    void cellSizePublished(double charWidth, double lineHeight);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LayerFrame frame() const;
    QPointF paperOffset() const; // the paper's top-left as shown now, in layer px
    QPointF restingOffset(const Machine &machine) const;
    void animateTo(QPointF target, int durationMs, const QEasingCurve &curve);
    void motionStarted();
    void frameTick();
    void placeKnob();
    void announceText(const QString &before);

    MotionClock m_clock = steadyClock();
    double m_charWidth = cellWidthPx;
    double m_lineHeight = lineHeightPx;
    int m_pageRows;
    PaperSheet m_sheet;
    MachineChrome m_machineChrome;
    ChromeState m_chrome;
    bool m_hasPaper = false;
    Sheet m_typed;       // the sheet as struck so far, for its text
    double m_caretRow = 0; // the machine's place, where the next letter strikes
    int m_caretCol = 0;

    Motion m_paperX; // the paper's left edge and with it the carriage, relative to the print point
    Motion m_paperY; // the paper's top, relative to the print point
    Motion m_zoom;
    QTimer m_frames;

    QImage m_backdrop;
    PlatenKnob *m_knob;
};

} // namespace qf
