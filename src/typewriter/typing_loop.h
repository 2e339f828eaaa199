#pragma once

#include "model/machine/machine_event.h"
#include "typewriter/keyboard.h"

#include <QtGlobal>
#include <functional>

namespace qf {

class Machine;
class PaperTarget;
class SoundTarget;

// The heart of the typewriter screen: feeds the machine from the keyboard and the platen knob and
// hands every batch of events it reports to the sound engine and the paper view, within the event.
class TypingLoop {
public:
    TypingLoop(Machine &machine, PaperTarget &paper, SoundTarget &sound);

    // A strike landed on paper (the machine panels hide).
    std::function<void()> onTyped;
    // The sheet in the machine may have changed: raised after every routed batch, with the batch.
    std::function<void(const MachineEvents &events)> onSheetChanged;
    // The print line is past the bottom of the page (the screen ejects the sheet).
    std::function<void()> onPastBottom;
    // The words of the whole sheet in the machine, after every batch and every layout while shown.
    std::function<void(int words)> onWordCount;

    // Keys and platen turns reach the machine only while the typewriter screen shows.
    void setScreenShown(bool shown) { m_shown = shown; }
    bool screenShown() const { return m_shown; }

    // Sounds, draws and reports one batch of machine events.
    void routeEvents(const MachineEvents &events);

    // A printable character: the space bar steps the carriage, anything else strikes at `keyTime` (ms).
    void typeCharacter(const QString &character, qint64 keyTime);
    void pressEnter();
    void pressBackspace();
    void releaseMargin();
    void pressShift(bool down);
    // A turn of the platen knob; direction +1 feeds the paper forward.
    void turnPlaten(int direction, bool half);

    // Lays the paper out for the current cell size and adapts the machine's page to it.
    void relayout();

    // The key actions as handlers for attachKeyboard; they listen while the screen shows.
    KeyboardHandlers keyboardHandlers();

private:
    static void notify(const std::function<void()> &notification);
    void reportWordCount();

    Machine &m_machine;
    PaperTarget &m_paper;
    SoundTarget &m_sound;
    bool m_shown = false;
};

} // namespace qf
