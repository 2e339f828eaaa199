#pragma once

#include "model/machine/machine_event.h"
#include "model/machine/sheet.h"
#include "shell/platform/json.h"

#include <QList>
#include <optional>

namespace qf {

struct MachineSettings;

// The stored part of the machine's state, kept with every sheet record.
struct MachineSnapshot {
    double row = 6;
    int col = 10;
    double leftMargin = 10;
    double rightMargin = 75;
    double lineSpacing = 1;
    bool shiftLocked = false;
    bool marginReleased = false;
    bool hasPaper = true;
    double paperFeed = 6;
    Ribbon ribbonColor = Ribbon::Black;
    double ribbonWear = 0;
    double machineSeed = 1947;
    Sheet sheet; // stored in its JSON form

    // The stored form: every field in the order above, the sheet as its JSON.
    Json toJSON() const;
    // Fields that are missing or of the wrong kind keep their initial values; nullopt when the value is
    // not an object or holds no readable sheet.
    static std::optional<MachineSnapshot> fromJSON(const Json &value);
    // The same with the sheet read already: `value` gives the other fields.
    static MachineSnapshot fromJSON(const Json &value, Sheet sheet);
};

struct EjectedSheet {
    Sheet sheet;
    MachineEvents events;
};

// Force of a strike from the typing rhythm: fast typing strikes lighter, an unhurried strike heaviest.
double strikeWeight(qint64 now, qint64 last);

// A manual typewriter: carriage, platen, margin stops with release, bell, ribbon and the sheet it holds.
// Every operation changes the state and reports what happened; the machine never calls out.
//
// The sheet in the machine is laid on the page shown on screen (`setPageRows`). A sheet taller than that
// page keeps its lower lines aside, out of reach of the type, and gets them back in `wholeSheet`,
// `snapshot` and `ejectPaper`, or on the page when it grows again: nothing typed below is ever lost.
class Machine {
public:
    // `now` is the key's time stamp in ms, for the typing-rhythm weight.
    MachineEvents strike(const QString &character, qint64 now);
    MachineEvents space();
    MachineEvents backspace();
    MachineEvents carriageReturn();
    MachineEvents platen(int direction, bool half);
    MachineEvents insertPaper();
    // Nothing when no paper is in; otherwise the whole sheet that left the machine.
    std::optional<EjectedSheet> ejectPaper();
    MachineEvents releaseMargin();
    // Lays the sheet on a page of `rows` lines (at least 12).
    void setPageRows(int rows);

    // The stored state with the whole sheet.
    MachineSnapshot snapshot() const;
    // Takes every stored field and re-arms the bell; the page is not laid out again here, so callers
    // follow with setPageRows.
    void restore(const MachineSnapshot &snapshot);

    bool pastBottom() const;
    bool isLoose() const;
    bool canAdvance() const;

    // The page under the type: what the paper view draws and where strikes land.
    const Sheet &sheet() const { return m_state.sheet; }
    // The page together with any lines kept aside below it, at the size of the sheet as it came in.
    Sheet wholeSheet() const;

    double row() const { return m_state.row; }
    int col() const { return m_state.col; }
    double leftMargin() const { return m_state.leftMargin; }
    double rightMargin() const { return m_state.rightMargin; }
    double lineSpacing() const { return m_state.lineSpacing; }
    bool shiftLocked() const { return m_state.shiftLocked; }
    bool marginReleased() const { return m_state.marginReleased; }
    bool hasPaper() const { return m_state.hasPaper; }
    double paperFeed() const { return m_state.paperFeed; }
    Ribbon ribbonColor() const { return m_state.ribbonColor; }
    double ribbonWear() const { return m_state.ribbonWear; }
    double machineSeed() const { return m_state.machineSeed; }
    int pageRows() const { return m_pageRows; }

    void setLineSpacing(double spacing) { m_state.lineSpacing = spacing; }
    void setRibbonColor(Ribbon ribbon) { m_state.ribbonColor = ribbon; }
    void setMachineSeed(double seed) { m_state.machineSeed = seed; }
    void setLeftMargin(double column) { m_state.leftMargin = column; }
    void setRightMargin(double column) { m_state.rightMargin = column; }

private:
    double endOfPageDrift() const;
    MachineEvents stepRight(MachineEvents events);
    void loadBlankSheet();
    int leftMarginColumn() const;

    MachineSnapshot m_state; // the stored fields; its sheet is the page under the type
    int m_pageRows = nominalRows;
    bool m_bellRungThisLine = false;
    qint64 m_lastStrikeAt = 0;

    // Cells that do not fit the page, and the size of the sheet as it came in.
    QList<SheetCell> m_offPage;
    int m_wholeCols = pageCols;
    int m_wholeRows = nominalRows;
};

// The settings' seed and margins win over those stored with a sheet.
void applySettingsToMachine(Machine &machine, const MachineSettings &settings);

} // namespace qf
