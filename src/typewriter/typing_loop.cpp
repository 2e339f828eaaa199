#include "typewriter/typing_loop.h"

#include "typewriter/model/machine.h"
#include "typewriter/model/word_count.h"
#include "typewriter/typing_targets.h"

#include <QKeyEvent>
#include <algorithm>

namespace qf {

namespace {

using Type = MachineEvent::Type;

bool holds(const MachineEvents &events, Type type) {
    return std::any_of(events.begin(), events.end(), [type](const MachineEvent &e) { return e.type == type; });
}

} // namespace

TypingLoop::TypingLoop(Machine &machine, PaperTarget &paper, SoundTarget &sound)
    : machine_(machine), paper_(paper), sound_(sound) {}

void TypingLoop::notify(const std::function<void()> &notification) {
    if (notification) notification();
}

void TypingLoop::reportWordCount() {
    if (onWordCount) onWordCount(sheetWords(machine_.wholeSheet()));
}

void TypingLoop::routeEvents(const MachineEvents &events) {
    // A return carries its own line feed motion.
    const bool returned = holds(events, Type::Returned);
    bool fedForward = false;
    for (const MachineEvent &e : events) {
        switch (e.type) {
        case Type::Struck:
            if (e.noPaper) {
                sound_.playNoPaper();
                break;
            }
            sound_.playStrike(e.strike.ch);
            notify(onTyped);
            paper_.addStrike(e.row, e.col, e.strike);
            break;
        case Type::Escaped:
            paper_.applyTransform(machine_, true, false);
            break;
        case Type::Backspaced:
            sound_.playBackspace();
            paper_.applyTransform(machine_, true, false);
            break;
        case Type::Locked:
            sound_.playLocked();
            if (machine_.pastBottom()) notify(onPastBottom);
            break;
        case Type::Bell:
            sound_.playBell();
            paper_.setBellLit(true);
            break;
        case Type::Platen:
            sound_.playPlaten(e.direction, e.half);
            paper_.applyTransform(machine_, false, true);
            fedForward = fedForward || e.direction > 0;
            break;
        case Type::LineFeed:
            if (!returned) paper_.applyTransform(machine_, false, true);
            fedForward = true;
            break;
        case Type::Returned:
            sound_.playReturn();
            paper_.setBellLit(false);
            paper_.carriageReturn(machine_);
            break;
        case Type::PaperEjected:
            sound_.playEject();
            paper_.rebuild(machine_);
            break;
        case Type::PaperInserted:
            paper_.rebuild(machine_);
            break;
        case Type::MarginReleased:
            break; // the stops show it in the chrome below
        }
    }
    paper_.endMarkToggle(machine_.isLoose());
    paper_.layoutChrome(machine_);
    reportWordCount();
    if (onSheetChanged) onSheetChanged(events);
    if (shown_ && fedForward && machine_.pastBottom()) notify(onPastBottom);
}

void TypingLoop::typeCharacter(const QString &character, qint64 keyTime) {
    if (!shown_) return;
    if (character != u" ") {
        routeEvents(machine_.strike(character, keyTime));
        return;
    }
    const MachineEvents events = machine_.space();
    routeEvents(events);
    if (!holds(events, Type::Locked)) sound_.playSpace();
}

void TypingLoop::pressEnter() {
    if (shown_) routeEvents(machine_.carriageReturn());
}

void TypingLoop::pressBackspace() {
    if (shown_) routeEvents(machine_.backspace());
}

void TypingLoop::releaseMargin() {
    if (shown_) routeEvents(machine_.releaseMargin());
}

void TypingLoop::pressShift(bool down) {
    if (shown_) sound_.playShift(down);
}

void TypingLoop::turnPlaten(int direction, bool half) {
    if (shown_) routeEvents(machine_.platen(direction, half));
}

void TypingLoop::relayout() {
    paper_.layoutPaper();
    machine_.setPageRows(paper_.pageRows());
    if (!shown_) return;
    paper_.rebuild(machine_);
    paper_.applyTransform(machine_, false, false);
    reportWordCount();
}

KeyboardHandlers TypingLoop::keyboardHandlers() {
    return {
        .onPrintable = [this](const QString &ch,
                              const QKeyEvent &event) { typeCharacter(ch, static_cast<qint64>(event.timestamp())); },
        .onEnter = [this](const QKeyEvent &) { pressEnter(); },
        .onBackspace = [this](const QKeyEvent &) { pressBackspace(); },
        .onMarginRelease = [this](const QKeyEvent &) { releaseMargin(); },
        .onShift = [this](bool down, const QKeyEvent &) { pressShift(down); },
        .listening = [this] { return shown_; },
    };
}

} // namespace qf
