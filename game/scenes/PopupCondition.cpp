/*
 * Turns a CONDITION element into a popup frame's rule and back. Reading resolves each trigger id
 * to an action of the frame's zones, so those zones must already be read, then takes the rule's
 * own actions. A failed read can leave the rule half filled, and the caller should drop it.
 * Writing stores the triggers by id again.
 */
#include "game/scenes/PopupCondition.h"

#include "engine/core/XmlNode.h"
#include "game/scenes/PopupFrame.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kCondition(u"CONDITION");
const String kTrigger(u"TRIGGER");
const String kId(u"id");
const String kDisabled(u"is_disabled");
const String kTrue(u"true");

} // namespace

bool ReadPopupCondition(PopupCondition& condition, const XmlNode& element)
{
    if (!element.GetAttribute(condition.m_Id, kId)) {
        return false;
    }
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kTrigger) {
            continue;
        }
        String id;
        // A rule without a frame cannot resolve a trigger, so it reads only when it has no TRIGGER
        // child. The pointer stays owned by its zone.
        PopupAction* trigger = child->GetAttribute(id, kId) && condition.m_Frame
                                   ? condition.m_Frame->FindActionById(id)
                                   : nullptr;
        if (!trigger) {
            return false;
        }
        condition.m_Triggers.push_back(trigger);
    }
    if (!ReadPopupActions(element, nullptr, &condition, condition.m_Actions) || condition.m_Actions.empty()) {
        return false;
    }
    String disabled;
    // Only the exact word "true" disables the rule.
    condition.m_Disabled = element.GetAttribute(disabled, kDisabled) && disabled == kTrue;
    return true;
}

void WritePopupCondition(const PopupCondition& condition, XmlNode& parent)
{
    XmlNode* element = AppendNamedChild(kCondition, parent);
    element->SetAttribute(kId, condition.m_Id);
    for (const PopupAction* trigger : condition.m_Triggers) {
        AppendNamedChild(kTrigger, *element)->SetAttribute(kId, trigger->m_Id);
    }
    WritePopupActions(condition.m_Actions, *element);
    if (condition.m_Disabled) {
        element->SetAttribute(kDisabled, kTrue);
    }
}

} // namespace Petalwick
