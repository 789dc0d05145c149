/*
 * Converts popup actions between ACTION elements and PopupAction objects. ReadPopupActions gives
 * each new action its zone and condition before ReadPopupAction fills it, because the id is
 * expanded through the zone's template parameters. Writing goes the other way and leaves out
 * optional values that are empty or unset. The complete flag travels with the action, so a written
 * script remembers which actions have already run.
 */
#include "game/scenes/PopupAction.h"

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/PopupActiveZone.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kAction(u"ACTION");
const String kComplete(u"complete");
const String kGotoFrame(u"goto_frame");
const String kEvent(u"event");
const String kTake(u"take");
const String kDrag(u"drag");
const String kTarget(u"target");
const String kFrame(u"frame");
const String kSpeed(u"speed");
const String kParam1(u"action_param_1");
const String kParam2(u"action_param_2");
const String kParam3(u"action_param_3");
const String kId(u"id");
const String kTrue(u"true");

void SetIfNotEmpty(XmlNode& element, const String& name, const String& value)
{
    if (!value.IsEmpty()) {
        element.SetAttribute(name, value);
    }
}

} // namespace

void PopupAction::SetEvent(const String& name)
{
    // Only the kind and the name change; a target or parameters set earlier stay as they are.
    m_Kind = kEvent;
    m_EventName = name;
}

bool ReadPopupAction(const XmlNode& element, PopupAction& action)
{
    String value;
    action.m_Complete = element.GetAttribute(value, kComplete) && value == kTrue;
    // The kinds are tried in a fixed order and the first attribute found wins: an element with
    // both goto_frame and event becomes a goto_frame action, and its event is not read.
    if (element.FindAttribute(kGotoFrame)) {
        action.m_Kind = PopupAction::kGotoFrame;
        action.m_GotoFrame = element.GetAttributeUInt(kGotoFrame);
    } else if (element.GetAttribute(value, kEvent)) {
        action.m_Kind = PopupAction::kEvent;
        action.m_EventName = value;
        element.GetAttribute(action.m_Target, kTarget);
        action.m_Frame = element.FindAttribute(kFrame) ? element.GetAttributeUInt(kFrame) : 0;
        action.m_Speed = element.GetAttributeFloat(kSpeed, kUnsetValue);
        element.GetAttribute(action.m_Param1, kParam1);
        element.GetAttribute(action.m_Param2, kParam2);
        element.GetAttribute(action.m_Param3, kParam3);
    } else if (element.GetAttribute(value, kTake)) {
        action.m_Kind = PopupAction::kTake;
        action.m_Item = value;
    } else if (element.GetAttribute(value, kDrag)) {
        action.m_Kind = PopupAction::kDrag;
        action.m_Item = value;
    } else {
        return false;
    }
    if (element.GetAttribute(value, kId)) {
        // For a zone whose param_1 is "door", the id "$param_1$" becomes "door". Without a zone
        // the text is kept literally.
        action.m_Id = action.m_Zone ? action.m_Zone->ExpandParameter(value) : value;
    }
    return true;
}

void WritePopupAction(const PopupAction& action, XmlNode& parent)
{
    XmlNode* element = AppendNamedChild(kAction, parent);
    switch (action.m_Kind) {
    case PopupAction::kGotoFrame:
        element->SetAttribute(kGotoFrame, Format(u"%d", action.m_GotoFrame));
        break;
    case PopupAction::kEvent:
        element->SetAttribute(kEvent, action.m_EventName);
        SetIfNotEmpty(*element, kTarget, action.m_Target);
        if (action.m_Frame != 0) {
            element->SetAttribute(kFrame, Format(u"%d", action.m_Frame));
        }
        // Zero is a real speed and is written; only the exact marker value counts as unset.
        if (IsSetValue(action.m_Speed)) {
            element->SetAttribute(kSpeed, Format(u"%f", action.m_Speed));
        }
        SetIfNotEmpty(*element, kParam1, action.m_Param1);
        SetIfNotEmpty(*element, kParam2, action.m_Param2);
        SetIfNotEmpty(*element, kParam3, action.m_Param3);
        break;
    case PopupAction::kTake:
        element->SetAttribute(kTake, action.m_Item);
        break;
    default:
        element->SetAttribute(kDrag, action.m_Item);
        break;
    }
    SetIfNotEmpty(*element, kId, action.m_Id);
    if (action.m_Complete) {
        element->SetAttribute(kComplete, kTrue);
    }
}

bool ReadPopupActions(const XmlNode& element, PopupActiveZone* zone, PopupCondition* condition, PopupActionList& out)
{
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kAction) {
            continue;
        }
        auto action = std::make_unique<PopupAction>();
        action->m_Zone = zone;
        action->m_Condition = condition;
        // A failure discards this action, but those read before it stay in the caller's list.
        if (!ReadPopupAction(*child, *action)) {
            return false;
        }
        out.push_back(std::move(action));
    }
    return true;
}

void WritePopupActions(const PopupActionList& actions, XmlNode& parent)
{
    for (const std::unique_ptr<PopupAction>& action : actions) {
        WritePopupAction(*action, parent);
    }
}

} // namespace Petalwick
