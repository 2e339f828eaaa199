/*
 * Models the typewriter carriage and its page. Each key action updates the MachineSnapshot state
 * and returns the events it caused. Each strike is imprinted on the sheet with a weight taken from
 * the time since the last strike, an ink opacity taken from the ribbon and its wear, and glyph
 * offsets taken from the machine seed. When the page height changes, cells that no longer fit are
 * kept in offPage_. wholeSheet joins them back with the page, so snapshot and ejectPaper return
 * everything that was typed. Snapshots convert to and from JSON, and a missing or non-finite field
 * keeps its default.
 */
#include "typewriter/model/machine.h"

#include "typewriter/model/glyph_variation.h"
#include "typewriter/model/machine_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qf {

namespace {

using Type = MachineEvent::Type;

// At this rate the wear reaches its cap of 1 after about 2858 strikes (1 / 0.00035 ≈ 2857.1).
constexpr double wearPerStrike = 0.00035;
constexpr int bellColumnsBeforeMargin = 8;
constexpr int releaseColumns = 6;
constexpr int looseRows = 3;
constexpr double driftPerRow = 0.35;

MachineEvent event(Type type) {
    MachineEvent e;
    e.type = type;
    return e;
}

MachineEvent columnEvent(Type type, int col) {
    MachineEvent e = event(type);
    e.col = col;
    return e;
}

MachineEvent struckEvent(double row, int col, const Strike &strike, bool noPaper) {
    MachineEvent e = columnEvent(Type::Struck, col);
    e.row = row;
    e.strike = strike;
    e.noPaper = noPaper;
    return e;
}

// A column from a number that may come from a settings file or a stored record.
int columnOf(double value) {
    // The negated test also catches NaN, which gives column 0. The 1e9 cap keeps the cast within
    // the range of int.
    if (!(value > 0)) return 0;
    return static_cast<int>(std::min(std::floor(value), 1e9));
}

// The correction tape always covers; ribbon ink follows the force of the strike and fades with wear.
double inkOpacity(Ribbon ribbon, double weight, double wear) {
    if (ribbon == Ribbon::Correction) return 0.92;
    // Weight 1 with no wear gives 1.0. Weight 0.42 at full wear gives (0.55 + 0.189) × 0.3 ≈ 0.22,
    // which is raised to the 0.28 floor.
    return std::max(0.28, (0.55 + weight * 0.45) * (1 - std::min(1.0, wear) * 0.7));
}

bool fitsGrid(const SheetCell &cell, int cols, int rows) {
    return cell.row >= 0 && cell.row < rows && cell.col >= 0 && cell.col < cols;
}

Json cellToJson(const SheetCell &cell) {
    Json strikes = Json::array();
    for (const Strike &strike : cell.strikes) strikes.push_back(strikeToJson(strike));
    return Json{{"row", cell.row}, {"col", cell.col}, {"strikes", std::move(strikes)}};
}

double numberOr(const Json &object, const char *key, double fallback) {
    auto it = object.find(key);
    // Infinities and NaN fall back to the default, so they never reach the machine's state.
    return it != object.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

bool flagOr(const Json &object, const char *key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace

double strikeWeight(qint64 now, qint64 last) {
    // A time of zero or below on either side gives the middle weight 0.78. Otherwise a gap of 100
    // ms gives 0.58, 300 ms gives 0.72 and 500 ms gives 1.
    if (now <= 0 || last <= 0) return 0.78;
    const qint64 gap = now - last;
    if (gap < 70) return 0.42;
    if (gap < 140) return 0.58;
    if (gap > 480) return 1;
    return 0.72;
}

bool Machine::pastBottom() const { return state_.row >= state_.sheet.rows(); }

// Paper counts as loose in the last three rows of the sheet.
bool Machine::isLoose() const { return state_.hasPaper && state_.row >= state_.sheet.rows() - looseRows; }

bool Machine::canAdvance() const {
    if (pastBottom()) return false;
    // Without release, a right margin of 72 lets strikes reach column 71. With release and 80
    // columns, the limit becomes min(80, 78), so strikes reach column 77.
    if (!state_.marginReleased) return state_.col < state_.rightMargin;
    return state_.col < std::min<double>(state_.sheet.cols(), state_.rightMargin + releaseColumns);
}

double Machine::endOfPageDrift() const {
    // On a 60-row sheet, row 58 drifts (58 − 57) × 0.35 = 0.35 rows lower.
    return isLoose() ? (state_.row - (state_.sheet.rows() - looseRows)) * driftPerRow : 0;
}

int Machine::leftMarginColumn() const { return columnOf(state_.leftMargin); }

MachineEvents Machine::stepRight(MachineEvents events) {
    ++state_.col;
    events.append(columnEvent(Type::Escaped, state_.col));
    // The bell rings once per line; with a right margin of 72 it rings on reaching column 64.
    if (!bellRungThisLine_ && state_.col >= state_.rightMargin - bellColumnsBeforeMargin) {
        bellRungThisLine_ = true;
        events.append(event(Type::Bell));
    }
    return events;
}

MachineEvents Machine::strike(const QString &character, qint64 now) {
    if (!state_.hasPaper) {
        // Without paper, the strike is reported at zero opacity with noPaper set. Nothing is
        // imprinted, the ribbon does not wear, and the strike time is not recorded.
        const Strike blank{.ch = character, .opacity = 0};
        return {struckEvent(state_.row, state_.col, blank, true)};
    }
    if (!canAdvance()) return {event(Type::Locked)};

    const double weight = strikeWeight(now, lastStrikeAt_);
    lastStrikeAt_ = now;
    const GlyphOffsets offsets = glyphVariation(state_.machineSeed, character);
    const double opacity = inkOpacity(state_.ribbonColor, weight, state_.ribbonWear);
    const Strike struck{character,   weight,  offsets.dx, offsets.dy + endOfPageDrift(),
                        offsets.rot, opacity, state_.ribbonColor};
    state_.sheet.imprint(state_.row, state_.col, struck);
    state_.ribbonWear = std::min(1.0, state_.ribbonWear + wearPerStrike);
    // The Struck event carries the column that was struck; the Escaped event added by stepRight
    // carries the next one.
    return stepRight({struckEvent(state_.row, state_.col, struck, false)});
}

MachineEvents Machine::space() {
    if (!canAdvance()) return {event(Type::Locked)};
    return stepRight({});
}

MachineEvents Machine::backspace() {
    state_.col = std::max(0, state_.col - 1);
    // Backspacing ends any margin release.
    state_.marginReleased = false;
    return {columnEvent(Type::Backspaced, state_.col)};
}

MachineEvents Machine::carriageReturn() {
    // The row may reach sheet.rows(), one past the last row, where pastBottom then locks strikes
    // and spaces.
    state_.row = std::clamp<double>(state_.row + state_.lineSpacing, 0, state_.sheet.rows());
    state_.col = leftMarginColumn();
    bellRungThisLine_ = false;
    state_.marginReleased = false;
    MachineEvent lineFeed = event(Type::LineFeed);
    lineFeed.row = state_.row;
    return {lineFeed, columnEvent(Type::Returned, state_.col)};
}

MachineEvents Machine::platen(int direction, bool half) {
    const double step = half ? state_.lineSpacing * 0.5 : state_.lineSpacing;
    state_.row = std::clamp<double>(state_.row + direction * step, 0, state_.sheet.rows());
    // paperFeed keeps the furthest row reached going forwards, and only while paper is in.
    if (direction > 0 && state_.hasPaper) state_.paperFeed = std::max(state_.paperFeed, state_.row);
    bellRungThisLine_ = false;
    MachineEvent turned = event(Type::Platen);
    turned.row = state_.row;
    turned.half = half;
    turned.direction = direction;
    return {turned};
}

void Machine::loadBlankSheet() {
    state_.sheet = Sheet(pageCols, pageRows_);
    offPage_.clear();
    wholeCols_ = pageCols;
    wholeRows_ = pageRows_;
}

MachineEvents Machine::insertPaper() {
    loadBlankSheet();
    state_.hasPaper = true;
    state_.row = 0;
    state_.col = leftMarginColumn();
    state_.paperFeed = 0;
    bellRungThisLine_ = false;
    state_.marginReleased = false;
    return {event(Type::PaperInserted)};
}

std::optional<EjectedSheet> Machine::ejectPaper() {
    if (!state_.hasPaper) return std::nullopt;
    EjectedSheet ejected{wholeSheet(), {event(Type::PaperEjected)}};
    loadBlankSheet();
    state_.hasPaper = false;
    state_.row = 0;
    state_.col = leftMarginColumn();
    state_.paperFeed = 0;
    return ejected;
}

MachineEvents Machine::releaseMargin() {
    state_.marginReleased = true;
    return {event(Type::MarginReleased)};
}

void Machine::setPageRows(int rows) {
    const int r = std::max(minPageRows, rows);
    // Nothing is rebuilt when both the wanted height and the current sheet already match.
    if (pageRows_ == r && state_.sheet.rows() == r) return;
    pageRows_ = r;

    Sheet page(pageCols, r);
    QList<SheetCell> aside;
    bool pageLinesSetAside = false;
    auto lay = [&](const SheetCell &cell, bool fromPage) {
        // A cell that fits the new grid is imprinted on the new page; any other cell is set aside.
        // fromPage notes that a set-aside cell came from the current page.
        if (fitsGrid(cell, pageCols, r)) {
            for (const Strike &strike : cell.strikes) page.imprint(cell.row, cell.col, strike);
        } else {
            aside.append(cell);
            pageLinesSetAside = pageLinesSetAside || fromPage;
        }
    };
    for (const SheetCell &cell : state_.sheet.entries()) lay(cell, true);
    for (const SheetCell &cell : std::as_const(offPage_)) lay(cell, false);

    // Lines typed on a taller page need that page's height to be kept.
    if (pageLinesSetAside) {
        // The whole sheet grows to the old page's size, so lines set aside keep their place when
        // the sheet is joined again.
        wholeRows_ = std::max(wholeRows_, state_.sheet.rows());
        wholeCols_ = std::max(wholeCols_, state_.sheet.cols());
    }
    state_.sheet = std::move(page);
    offPage_ = std::move(aside);
    // A row below a now shorter page is pulled back to the page's last row.
    if (state_.row >= r) state_.row = r - 1;
}

Sheet Machine::wholeSheet() const {
    const Sheet &page = state_.sheet;
    // With nothing set aside and no larger whole size, the page itself is the whole sheet.
    if (offPage_.isEmpty() && wholeCols_ <= page.cols() && wholeRows_ <= page.rows()) return page;

    Sheet whole(std::max(wholeCols_, page.cols()), std::max(wholeRows_, page.rows()));
    auto fitsWhole = [&](const SheetCell &cell) { return fitsGrid(cell, whole.cols(), whole.rows()); };
    if (!std::all_of(offPage_.begin(), offPage_.end(), fitsWhole)) {
        // Cells outside any grid come only from a damaged record; keep them as they were read.
        Json json = page.toJSON();
        json["cols"] = whole.cols();
        json["rows"] = whole.rows();
        for (const SheetCell &cell : offPage_) json["cells"].push_back(cellToJson(cell));
        return Sheet::fromJSON(json);
    }
    // Page cells are imprinted first and cells from off the page after them, all on one grid.
    for (const QList<SheetCell> *cells : {&page.entries(), &offPage_})
        for (const SheetCell &cell : *cells)
            for (const Strike &strike : cell.strikes) whole.imprint(cell.row, cell.col, strike);
    return whole;
}

MachineSnapshot Machine::snapshot() const {
    MachineSnapshot stored = state_;
    // The stored sheet is the whole one, so cells kept off the page survive a save. restore then
    // takes that whole sheet as the page.
    stored.sheet = wholeSheet();
    return stored;
}

void Machine::restore(const MachineSnapshot &snapshot) {
    state_ = snapshot;
    // After a restore nothing is set aside, and the whole size equals the restored sheet's size.
    offPage_.clear();
    wholeCols_ = state_.sheet.cols();
    wholeRows_ = state_.sheet.rows();
    bellRungThisLine_ = false;
}

Json MachineSnapshot::toJSON() const {
    return Json{{"row", row},
                {"col", col},
                {"leftMargin", leftMargin},
                {"rightMargin", rightMargin},
                {"lineSpacing", lineSpacing},
                {"shiftLocked", shiftLocked},
                {"marginReleased", marginReleased},
                {"hasPaper", hasPaper},
                {"paperFeed", paperFeed},
                {"ribbonColor", ribbonKey(ribbonColor).toStdString()},
                {"ribbonWear", ribbonWear},
                {"machineSeed", machineSeed},
                {"sheet", sheet.toJSON()}};
}

std::optional<MachineSnapshot> MachineSnapshot::fromJSON(const Json &value) {
    // A value that is not an object, has no sheet, or has a sheet whose parse throws gives no
    // snapshot at all.
    if (!value.is_object() || !value.contains("sheet")) return std::nullopt;
    Sheet sheet;
    try {
        sheet = Sheet::fromJSON(value["sheet"]);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return fromJSON(value, std::move(sheet));
}

MachineSnapshot MachineSnapshot::fromJSON(const Json &value, Sheet sheet) {
    MachineSnapshot s;
    s.sheet = std::move(sheet);
    // The row is kept non-negative, and the column passes through columnOf, so a stored NaN or
    // negative value becomes 0.
    s.row = std::max(0.0, numberOr(value, "row", s.row));
    s.col = columnOf(numberOr(value, "col", s.col));
    s.leftMargin = numberOr(value, "leftMargin", s.leftMargin);
    s.rightMargin = numberOr(value, "rightMargin", s.rightMargin);
    s.lineSpacing = numberOr(value, "lineSpacing", s.lineSpacing);
    s.shiftLocked = flagOr(value, "shiftLocked", s.shiftLocked);
    s.marginReleased = flagOr(value, "marginReleased", s.marginReleased);
    s.hasPaper = flagOr(value, "hasPaper", s.hasPaper);
    s.paperFeed = numberOr(value, "paperFeed", s.paperFeed);
    s.ribbonColor = ribbonFromKey(textOf(value.value("ribbonColor", Json())));
    s.ribbonWear = numberOr(value, "ribbonWear", s.ribbonWear);
    s.machineSeed = numberOr(value, "machineSeed", s.machineSeed);
    return s;
}

void applySettingsToMachine(Machine &machine, const MachineSettings &settings) {
    machine.setMachineSeed(settings.seed);
    machine.setLeftMargin(settings.leftMargin);
    machine.setRightMargin(settings.rightMargin);
}

} // namespace qf
