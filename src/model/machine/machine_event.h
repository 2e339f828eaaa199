#pragma once

#include "model/machine/sheet.h"

namespace qf {

// What one machine operation reports, in the order it happened. Only the payload fields of
// the event's type carry meaning; the others keep their defaults.
struct MachineEvent {
    enum class Type {
        Struck,         // row, col, strike, noPaper
        Escaped,        // col: the carriage stepped on to this column
        Locked,         // the key did not act (at the stop, or past the bottom)
        Bell,           // the margin bell rang
        Backspaced,     // col
        LineFeed,       // row: new print line after a carriage return
        Returned,       // col: the left margin
        Platen,         // row, half, direction
        PaperInserted,
        PaperEjected,
        MarginReleased,
    };

    Type type = Type::Locked;
    double row = 0;
    int col = 0;
    Strike strike;
    bool noPaper = false;
    bool half = false;
    int direction = 0; // +1 forward (down the sheet), -1 back
};

using MachineEvents = QList<MachineEvent>;

} // namespace qf
