#pragma once

#include <vector>

#include "engine/core/String.h"
#include "game/scenes/PopupAction.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class IPuzzleBoard;
class PopupFrame;

// A rule of a popup frame (a CONDITION element): its id names the rule, its triggers are actions
// of the frame's zones, and its actions run when the rule holds. The win group is tested when the
// board tests for a win, the event group (calls, the CAS rules, story flags) every playing step,
// and the plain rules whenever the frame's zones have acted.
class PopupCondition {
public:
    explicit PopupCondition(PopupFrame* frame) : m_Frame(frame) {}

    // Whether the rule holds now for the scene on that board; a disabled rule never holds.
    // Testing phone_remind counts one more of the board's reminder tests.
    bool IsSatisfied(IPuzzleBoard& board) const;
    bool IsWinGroup() const;
    bool IsEventGroup() const;

    const KavellEngine::String& GetId() const { return m_Id; }
    PopupFrame* GetFrame() const { return m_Frame; }
    const PopupActionList& GetActions() const { return m_Actions; }
    const std::vector<PopupAction*>& GetTriggers() const { return m_Triggers; }
    bool IsDisabled() const { return m_Disabled; }
    void SetDisabled(bool disabled) { m_Disabled = disabled; }

    PopupActionList m_Actions;
    // Actions of zones of the same frame; not owned.
    std::vector<PopupAction*> m_Triggers;
    KavellEngine::String m_Id;
    PopupFrame* m_Frame = nullptr;
    bool m_Disabled = false;
};

// False for a CONDITION without id or without an action, a trigger that names no zone action of
// the frame, or an action that does not read.
bool ReadPopupCondition(PopupCondition& condition, const KavellEngine::XmlNode& element);
void WritePopupCondition(const PopupCondition& condition, KavellEngine::XmlNode& parent);

} // namespace Petalwick
