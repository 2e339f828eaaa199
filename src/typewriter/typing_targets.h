#pragma once

#include <QString>

#include "model/machine/sheet.h"

namespace qf {

class Machine;

// The paper view as the typing loop drives it. Every placement reads the machine's state.
class PaperTarget {
public:
    virtual ~PaperTarget() = default;

    // Adds one glyph on top of the typed ones.
    virtual void addStrike(double row, int col, const Strike &strike) = 0;
    // Places the paper and carriage for the machine's position: a carriage step (animate), a paper move, both or neither.
    virtual void applyTransform(const Machine &machine, bool animate, bool paperMove) = 0;
    // Runs the two-stage carriage return motion to the machine's new line and left margin.
    virtual void carriageReturn(const Machine &machine) = 0;
    // Lights or darkens the bell zone of the field scale.
    virtual void setBellLit(bool on) = 0;
    // Redraws every glyph of the machine's sheet (or hides the paper when none is in) and places it at rest.
    virtual void rebuild(const Machine &machine) = 0;
    // Shows the page-end mark and the loose look exactly when loose.
    virtual void endMarkToggle(bool loose) = 0;
    // Places the stops, bell zone, callout, type holder and the paper's shading for the machine's state.
    virtual void layoutChrome(const Machine &machine) = 0;
    // Recomputes the page rows from the cell size and sizes the paper to them.
    virtual void layoutPaper() = 0;
    // Lines of the page on screen, as the last layoutPaper computed them.
    virtual int pageRows() const = 0;
};

// The sound engine's play operations, one per mechanical event.
class SoundTarget {
public:
    virtual ~SoundTarget() = default;

    // A type bar hitting the platen (heavier keys sound lower), followed by the escapement.
    virtual void playStrike(const QString &character) = 0;
    // The space bar, when the carriage actually moved.
    virtual void playSpace() = 0;
    // The backspace key.
    virtual void playBackspace() = 0;
    // The carriage return lever's ratchet.
    virtual void playReturn() = 0;
    // The margin bell.
    virtual void playBell() = 0;
    // A key that did not act: at the stop or past the bottom.
    virtual void playLocked() = 0;
    // A platen click; direction +1 forward, -1 back.
    virtual void playPlaten(int direction, bool half) = 0;
    // The Shift key going down or coming up.
    virtual void playShift(bool down) = 0;
    // The sheet leaving the machine.
    virtual void playEject() = 0;
    // A type bar striking the bare platen.
    virtual void playNoPaper() = 0;
};

} // namespace qf
