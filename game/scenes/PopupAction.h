#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class PopupActiveZone;
class PopupCondition;

// A position, size or speed that the data leaves unset.
constexpr float kUnsetValue = -999.999f;
inline bool IsSetValue(float value) { return value != kUnsetValue; }

// One command of a popup's script (an ACTION element): it runs when its frame is entered, its
// zone is clicked, used or pressed, or its condition holds. Owned by the list of the zone, frame
// or condition that holds it; its only state is whether it has run to its end.
class PopupAction {
public:
    enum Kind : int32_t { kGotoFrame = 0, kEvent = 1, kTake = 2, kDrag = 3 };

    PopupAction() = default;

    // Makes the action an event of that name (mini-games and call_event_in_PP report so).
    void SetEvent(const KavellEngine::String& name);
    static void Delete(PopupAction* action) { delete action; }

    KavellEngine::String m_Target;
    // 1-based frame of the frame-changing events; 0 when absent.
    uint32_t m_Frame = 0;
    float m_Speed = kUnsetValue;
    KavellEngine::String m_Param1;
    KavellEngine::String m_Param2;
    KavellEngine::String m_Param3;
    PopupActiveZone* m_Zone = nullptr;
    int32_t m_Kind = kEvent;
    KavellEngine::String m_EventName;
    // 1-based frame of a goto_frame action.
    uint32_t m_GotoFrame = 0;
    // The item of take and drag.
    KavellEngine::String m_Item;
    KavellEngine::String m_Id;
    bool m_Complete = false;
    PopupCondition* m_Condition = nullptr;
};

using PopupActionList = std::vector<std::unique_ptr<PopupAction>>;

// Reads an ACTION element into the action, whose zone (if any) is set already: a zone's action
// takes its id through the zone's template parameters. False when it names no kind.
bool ReadPopupAction(const KavellEngine::XmlNode& element, PopupAction& action);
void WritePopupAction(const PopupAction& action, KavellEngine::XmlNode& parent);
// Reads every ACTION child in order, each owned by the zone and the condition given; false at
// the first that fails.
bool ReadPopupActions(const KavellEngine::XmlNode& element, PopupActiveZone* zone, PopupCondition* condition,
                      PopupActionList& out);
void WritePopupActions(const PopupActionList& actions, KavellEngine::XmlNode& parent);

} // namespace Petalwick
