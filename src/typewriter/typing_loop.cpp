/*
 * Turns key presses and platen turns into machine calls and hands each batch of events the machine
 * returns to the sound and paper targets. After each batch it refreshes the paper chrome, the word
 * count and the sheet-changed callback. Every input method checks the shown flag first, so keys
 * and knob turns do nothing while the screen is hidden. relayout always passes the new page rows
 * to the machine but only redraws while shown. The keyboard handlers wrap the same input methods,
 * so keys and the platen knob reach the machine along one path.
 */
#include "typewriter/typing_loop.h"

#include "model/machine/machine.h"
#include "model/machine/word_count.h"
#include "typewriter/typing_targets.h"

#include <QKeyEvent>
#include <algorithm>

namespace qf {

namespace {

using Type = MachineEvent::Type;

// True when any event in the batch has the given type: routeEvents uses it to learn of a return
// before walking the batch, and typeCharacter uses it to tell whether a space was refused.
bool holds(const MachineEvents &events, Type type) {
    return std::any_of(events.begin(), events.end(), [type](const MachineEvent &e) { return e.type == type; });
}

} // namespace

TypingLoop::TypingLoop(Machine &machine, PaperTarget &paper, SoundTarget &sound)
    : m_machine(machine), m_paper(paper), m_sound(sound) {}

// The callbacks are public std::function fields that may be left empty; calling an empty one
// throws std::bad_function_call, so each call is checked first.
void TypingLoop::notify(const std::function<void()> &notification) {
    if (notification) notification();
}

void TypingLoop::reportWordCount() {
    if (onWordCount) onWordCount(sheetWords(m_machine.wholeSheet()));
}

void TypingLoop::routeEvents(const MachineEvents &events) {
    // A return carries its own line feed motion.
    const bool returned = holds(events, Type::Returned);
    // Set only by a line feed or a forward platen click; the past-bottom check at the end runs
    // only then, so a strike, a backspace or a backward turn never asks for an eject.
    bool fedForward = false;
    for (const MachineEvent &e : events) {
        switch (e.type) {
        case Type::Struck:
            // A strike on the bare platen only sounds: no glyph is drawn and onTyped is not
            // raised, so the panels stay as they are.
            if (e.noPaper) {
                m_sound.playNoPaper();
                break;
            }
            m_sound.playStrike(e.strike.ch);
            notify(onTyped);
            m_paper.addStrike(e.row, e.col, e.strike);
            break;
        case Type::Escaped:
            m_paper.applyTransform(m_machine, true, false);
            break;
        case Type::Backspaced:
            m_sound.playBackspace();
            m_paper.applyTransform(m_machine, true, false);
            break;
        case Type::Locked:
            m_sound.playLocked();
            // A refused key at the foot of the page asks for the eject again, so a writer who
            // keeps typing past the bottom still gets the sheet out.
            if (m_machine.pastBottom()) notify(onPastBottom);
            break;
        case Type::Bell:
            m_sound.playBell();
            m_paper.setBellLit(true);
            break;
        case Type::Platen:
            m_sound.playPlaten(e.direction, e.half);
            m_paper.applyTransform(m_machine, false, true);
            fedForward = fedForward || e.direction > 0;
            break;
        case Type::LineFeed:
            // With a return in the same batch, carriageReturn below moves the paper in its own
            // two-stage motion, so the line feed does not place it a second time; fedForward is
            // still set.
            if (!returned) m_paper.applyTransform(m_machine, false, true);
            fedForward = true;
            break;
        case Type::Returned:
            m_sound.playReturn();
            m_paper.setBellLit(false);
            m_paper.carriageReturn(m_machine);
            break;
        case Type::PaperEjected:
            m_sound.playEject();
            m_paper.rebuild(m_machine);
            break;
        case Type::PaperInserted:
            m_paper.rebuild(m_machine);
            break;
        case Type::MarginReleased:
            break; // the stops show it in the chrome below
        }
    }
    // These run once per batch, after every event, so the chrome, the count and the listener all
    // see the machine's final state.
    m_paper.endMarkToggle(m_machine.isLoose());
    m_paper.layoutChrome(m_machine);
    reportWordCount();
    if (onSheetChanged) onSheetChanged(events);
    if (m_shown && fedForward && m_machine.pastBottom()) notify(onPastBottom);
}

void TypingLoop::typeCharacter(const QString &character, qint64 keyTime) {
    if (!m_shown) return;
    if (character != u" ") {
        routeEvents(m_machine.strike(character, keyTime));
        return;
    }
    // The space sound plays after the batch is routed and only when no Locked event came back, so
    // a space at the stop gives the locked sound alone.
    const MachineEvents events = m_machine.space();
    routeEvents(events);
    if (!holds(events, Type::Locked)) m_sound.playSpace();
}

void TypingLoop::pressEnter() {
    if (m_shown) routeEvents(m_machine.carriageReturn());
}

void TypingLoop::pressBackspace() {
    if (m_shown) routeEvents(m_machine.backspace());
}

void TypingLoop::releaseMargin() {
    if (m_shown) routeEvents(m_machine.releaseMargin());
}

void TypingLoop::pressShift(bool down) {
    if (m_shown) m_sound.playShift(down);
}

void TypingLoop::turnPlaten(int direction, bool half) {
    if (m_shown) routeEvents(m_machine.platen(direction, half));
}

// layoutPaper goes first so pageRows reflects the new cell size before the machine takes it; the
// machine's page size follows even while hidden, so the next visit opens on the right page.
void TypingLoop::relayout() {
    m_paper.layoutPaper();
    m_machine.setPageRows(m_paper.pageRows());
    if (!m_shown) return;
    m_paper.rebuild(m_machine);
    m_paper.applyTransform(m_machine, false, false);
    reportWordCount();
}

// The lambdas capture this, so the handlers are tied to this loop's lifetime; listening lets the
// keyboard layer skip keys while the screen is hidden.
KeyboardHandlers TypingLoop::keyboardHandlers() {
    return {
        .onPrintable = [this](const QString &ch,
                              const QKeyEvent &event) { typeCharacter(ch, static_cast<qint64>(event.timestamp())); },
        .onEnter = [this](const QKeyEvent &) { pressEnter(); },
        .onBackspace = [this](const QKeyEvent &) { pressBackspace(); },
        .onMarginRelease = [this](const QKeyEvent &) { releaseMargin(); },
        .onShift = [this](bool down, const QKeyEvent &) { pressShift(down); },
        .listening = [this] { return m_shown; },
    };
}

} // namespace qf
