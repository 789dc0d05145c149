#pragma once

#include <cstdint>

namespace KavellEngine {
class CheckBox;
}

namespace Petalwick {

class Popup;
class PopupFrame;

// The step of a popup from one tray to the next, for the puzzles that show one tray per popup
// frame. The panel counts the next tray at once, so that the frame it then enters binds that
// tray; the frame change itself waits at least for the panel's next step, since it may delete
// the tray whose piece is still handling the click, and longer when the finished tray stays in
// view a while.
class TrayStepper {
public:
    // The popup moves on once `steps` more steps of the panel have run (0: at its next step).
    void Begin(int32_t steps)
    {
        m_Pending = true;
        m_Countdown = steps;
    }
    // A move read back from a save: the wait is not saved, so a pending move runs out at the
    // first step.
    void SetPending(bool pending) { m_Pending = pending; }
    bool IsPending() const { return m_Pending; }
    // Whether the wait of a move begun in this visit still runs.
    bool IsWaiting() const { return m_Countdown >= 0; }
    // One step of the panel: once the wait of a pending move runs out, the popup goes to its next
    // frame. True when it did. Without a popup nothing counts down.
    bool Step(Popup* popup);

private:
    bool m_Pending = false;
    int32_t m_Countdown = -1;
};

// Gives a piece of a tray a zone of its own name in the popup's frame, unless the frame has one,
// so that the hint can point at it. The zone lives with the frame and is not saved.
void AddTrayHintZone(PopupFrame& frame, KavellEngine::CheckBox& piece);

} // namespace Petalwick
