/*
 * Each key operation checks the paper and carriage state in m_state, changes it and returns the
 * events it produced. strike and space both move on through stepRight, which also rings the bell
 * once per line. setPageRows lays the sheet on the page: cells that do not fit go into m_offPage,
 * m_wholeCols/m_wholeRows keep the larger size, and wholeSheet puts both back together for
 * snapshot and ejectPaper. MachineSnapshot reads JSON leniently, field by field.
 */
#include "model/machine/machine.h"

#include "model/machine/glyph_variation.h"
#include "model/machine/machine_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qf {

namespace {

using Type = MachineEvent::Type;

// Each inked strike adds this to ribbonWear, up to 1, so a fresh ribbon reaches full wear after
// 2858 strikes.
constexpr double wearPerStrike = 0.00035;
// With the default right margin of 75, the bell rings once the carriage reaches column 67.
constexpr int bellColumnsBeforeMargin = 8;
// With the margin released, the carriage can run this many columns past the right margin but never
// past the sheet's last column.
constexpr int releaseColumns = 6;
// The last three rows are loose, and each strike there drops by a further 0.35 per row below the
// first loose row. Example: on a 60-row sheet, row 59 drifts by 0.7.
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
    // The negated comparison sends NaN as well as zero and negative values to column 0. Large
    // values are capped at 1e9 before the cast so it stays within int.
    if (!(value > 0)) return 0;
    return static_cast<int>(std::min(std::floor(value), 1e9));
}

// The correction tape always covers; ribbon ink follows the force of the strike and fades with wear.
double inkOpacity(Ribbon ribbon, double weight, double wear) {
    if (ribbon == Ribbon::Correction) return 0.92;
    // Example: a full-force strike gives 1.0 on a new ribbon and 0.3 at full wear. A weight-0.42
    // strike at full wear would give 0.22, so the floor of 0.28 applies.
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

// Missing keys, non-numbers and non-finite numbers all fall back, so NaN or infinity never reaches
// the state.
double numberOr(const Json &object, const char *key, double fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

bool flagOr(const Json &object, const char *key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace

double strikeWeight(qint64 now, qint64 last) {
    // A zero time stamp, as for the first strike while m_lastStrikeAt is 0, gives 0.78. Example:
    // strikes 100 ms apart weigh 0.58, 300 ms apart 0.72, and more than 480 ms apart 1.
    if (now <= 0 || last <= 0) return 0.78;
    const qint64 gap = now - last;
    if (gap < 70) return 0.42;
    if (gap < 140) return 0.58;
    if (gap > 480) return 1;
    return 0.72;
}

// row can be fractional after half turns, so the sheet is past the bottom once row reaches the row
// count.
bool Machine::pastBottom() const { return m_state.row >= m_state.sheet.rows(); }

bool Machine::isLoose() const { return m_state.hasPaper && m_state.row >= m_state.sheet.rows() - looseRows; }

bool Machine::canAdvance() const {
    if (pastBottom()) return false;
    // Without a release the carriage stops at the right margin: with margin 75, column 74 still
    // prints and column 75 is locked.
    if (!m_state.marginReleased) return m_state.col < m_state.rightMargin;
    return m_state.col < std::min<double>(m_state.sheet.cols(), m_state.rightMargin + releaseColumns);
}

double Machine::endOfPageDrift() const {
    return isLoose() ? (m_state.row - (m_state.sheet.rows() - looseRows)) * driftPerRow : 0;
}

int Machine::leftMarginColumn() const { return columnOf(m_state.leftMargin); }

MachineEvents Machine::stepRight(MachineEvents events) {
    ++m_state.col;
    events.append(columnEvent(Type::Escaped, m_state.col));
    // Only carriageReturn, platen, insertPaper and restore re-arm the bell, so moving back and
    // forth near the margin rings it only once.
    if (!m_bellRungThisLine && m_state.col >= m_state.rightMargin - bellColumnsBeforeMargin) {
        m_bellRungThisLine = true;
        events.append(event(Type::Bell));
    }
    return events;
}

MachineEvents Machine::strike(const QString &character, qint64 now) {
    // Without paper a key still reports a strike, with zero opacity and noPaper set, but nothing
    // is imprinted and the carriage stays where it is.
    if (!m_state.hasPaper) {
        const Strike blank{.ch = character, .opacity = 0};
        return {struckEvent(m_state.row, m_state.col, blank, true)};
    }
    if (!canAdvance()) return {event(Type::Locked)};

    const double weight = strikeWeight(now, m_lastStrikeAt);
    // Only strikes that print update the rhythm; spaces, locked keys and paperless strikes leave
    // it as it was.
    m_lastStrikeAt = now;
    const GlyphOffsets offsets = glyphVariation(m_state.machineSeed, character);
    const double opacity = inkOpacity(m_state.ribbonColor, weight, m_state.ribbonWear);
    // End-of-page drift shifts dy only, never dx or rot.
    const Strike struck{character,   weight,  offsets.dx, offsets.dy + endOfPageDrift(),
                        offsets.rot, opacity, m_state.ribbonColor};
    // The cell is imprinted before stepRight advances, so the Struck event names the struck column
    // and the following Escaped event names the next one.
    m_state.sheet.imprint(m_state.row, m_state.col, struck);
    m_state.ribbonWear = std::min(1.0, m_state.ribbonWear + wearPerStrike);
    return stepRight({struckEvent(m_state.row, m_state.col, struck, false)});
}

MachineEvents Machine::space() {
    if (!canAdvance()) return {event(Type::Locked)};
    return stepRight({});
}

MachineEvents Machine::backspace() {
    // Backspace stops at column 0, is never locked by the margin, and cancels a margin release.
    m_state.col = std::max(0, m_state.col - 1);
    m_state.marginReleased = false;
    return {columnEvent(Type::Backspaced, m_state.col)};
}

MachineEvents Machine::carriageReturn() {
    // Row is clamped to the row count, so a return on the last line goes past the bottom and later
    // keys lock.
    m_state.row = std::clamp<double>(m_state.row + m_state.lineSpacing, 0, m_state.sheet.rows());
    m_state.col = leftMarginColumn();
    m_bellRungThisLine = false;
    m_state.marginReleased = false;
    MachineEvent lineFeed = event(Type::LineFeed);
    lineFeed.row = m_state.row;
    return {lineFeed, columnEvent(Type::Returned, m_state.col)};
}

MachineEvents Machine::platen(int direction, bool half) {
    const double step = half ? m_state.lineSpacing * 0.5 : m_state.lineSpacing;
    m_state.row = std::clamp<double>(m_state.row + direction * step, 0, m_state.sheet.rows());
    // paperFeed keeps the furthest row the paper was fed forward to; turning back never lowers it.
    if (direction > 0 && m_state.hasPaper) m_state.paperFeed = std::max(m_state.paperFeed, m_state.row);
    m_bellRungThisLine = false;
    MachineEvent turned = event(Type::Platen);
    turned.row = m_state.row;
    turned.half = half;
    turned.direction = direction;
    return {turned};
}

void Machine::loadBlankSheet() {
    // Lines kept aside from the old sheet are dropped with it, and the whole size resets to the
    // current page.
    m_state.sheet = Sheet(pageCols, m_pageRows);
    m_offPage.clear();
    m_wholeCols = pageCols;
    m_wholeRows = m_pageRows;
}

MachineEvents Machine::insertPaper() {
    loadBlankSheet();
    m_state.hasPaper = true;
    m_state.row = 0;
    m_state.col = leftMarginColumn();
    m_state.paperFeed = 0;
    m_bellRungThisLine = false;
    m_state.marginReleased = false;
    return {event(Type::PaperInserted)};
}

std::optional<EjectedSheet> Machine::ejectPaper() {
    if (!m_state.hasPaper) return std::nullopt;
    // The whole sheet, lines kept aside included, is taken before the blank page replaces it.
    EjectedSheet ejected{wholeSheet(), {event(Type::PaperEjected)}};
    loadBlankSheet();
    m_state.hasPaper = false;
    m_state.row = 0;
    m_state.col = leftMarginColumn();
    m_state.paperFeed = 0;
    return ejected;
}

MachineEvents Machine::releaseMargin() {
    m_state.marginReleased = true;
    return {event(Type::MarginReleased)};
}

void Machine::setPageRows(int rows) {
    const int r = std::max(minPageRows, rows);
    // The early return needs both the wanted height and the current page's height to match
    // already.
    if (m_pageRows == r && m_state.sheet.rows() == r) return;
    m_pageRows = r;

    Sheet page(pageCols, r);
    QList<SheetCell> aside;
    bool pageLinesSetAside = false;
    auto lay = [&](const SheetCell &cell, bool fromPage) {
        if (fitsGrid(cell, pageCols, r)) {
            for (const Strike &strike : cell.strikes) page.imprint(cell.row, cell.col, strike);
        } else {
            aside.append(cell);
            pageLinesSetAside = pageLinesSetAside || fromPage;
        }
    };
    // Cells parked earlier are laid again along with the page's own cells, so a page that grows
    // takes them back; cells that still do not fit are parked again.
    for (const SheetCell &cell : m_state.sheet.entries()) lay(cell, true);
    for (const SheetCell &cell : std::as_const(m_offPage)) lay(cell, false);

    // Lines typed on a taller page need that page's height to be kept.
    if (pageLinesSetAside) {
        // Only cells that fell off the page in this call widen the whole size; cells parked
        // earlier were counted when they were parked.
        m_wholeRows = std::max(m_wholeRows, m_state.sheet.rows());
        m_wholeCols = std::max(m_wholeCols, m_state.sheet.cols());
    }
    m_state.sheet = std::move(page);
    m_offPage = std::move(aside);
    // Example: with the carriage on row 40, shrinking the page to 30 rows moves it to row 29.
    if (m_state.row >= r) m_state.row = r - 1;
}

Sheet Machine::wholeSheet() const {
    const Sheet &page = m_state.sheet;
    // Nothing is parked and the page is already as large as the sheet was, so the page itself is
    // the whole sheet.
    if (m_offPage.isEmpty() && m_wholeCols <= page.cols() && m_wholeRows <= page.rows()) return page;

    Sheet whole(std::max(m_wholeCols, page.cols()), std::max(m_wholeRows, page.rows()));
    auto fitsWhole = [&](const SheetCell &cell) { return fitsGrid(cell, whole.cols(), whole.rows()); };
    if (!std::all_of(m_offPage.begin(), m_offPage.end(), fitsWhole)) {
        // Cells outside any grid come only from a damaged record; keep them as they were read.
        Json json = page.toJSON();
        json["cols"] = whole.cols();
        json["rows"] = whole.rows();
        for (const SheetCell &cell : m_offPage) json["cells"].push_back(cellToJson(cell));
        return Sheet::fromJSON(json);
    }
    // The page's cells and the parked cells are imprinted into the larger grid, the page's first.
    for (const QList<SheetCell> *cells : {&page.entries(), &m_offPage})
        for (const SheetCell &cell : *cells)
            for (const Strike &strike : cell.strikes) whole.imprint(cell.row, cell.col, strike);
    return whole;
}

MachineSnapshot Machine::snapshot() const {
    MachineSnapshot stored = m_state;
    // The stored copy carries the whole sheet rather than just the page, so lines kept aside
    // survive a save.
    stored.sheet = wholeSheet();
    return stored;
}

void Machine::restore(const MachineSnapshot &snapshot) {
    m_state = snapshot;
    m_offPage.clear();
    // The whole size comes from the restored sheet, so a later smaller setPageRows parks its lower
    // lines. m_pageRows and m_lastStrikeAt stay as they were.
    m_wholeCols = m_state.sheet.cols();
    m_wholeRows = m_state.sheet.rows();
    m_bellRungThisLine = false;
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
    // Only reading the sheet can fail here, and any exception from it gives nullopt; every other
    // field has a fallback.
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
    // Only row and col are bounded: row at zero or above, col through columnOf; the other numbers
    // keep any finite value that was read.
    s.row = std::max(0.0, numberOr(value, "row", s.row));
    s.col = columnOf(numberOr(value, "col", s.col));
    s.leftMargin = numberOr(value, "leftMargin", s.leftMargin);
    s.rightMargin = numberOr(value, "rightMargin", s.rightMargin);
    s.lineSpacing = numberOr(value, "lineSpacing", s.lineSpacing);
    s.shiftLocked = flagOr(value, "shiftLocked", s.shiftLocked);
    s.marginReleased = flagOr(value, "marginReleased", s.marginReleased);
    s.hasPaper = flagOr(value, "hasPaper", s.hasPaper);
    s.paperFeed = numberOr(value, "paperFeed", s.paperFeed);
    // ribbonColor is stored as text by ribbonKey and mapped back by ribbonFromKey.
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
