/*
 * Writes down the hooks a popup calls on its panel as lines of text, so that a test can compare
 * them in order. The hooks append to one shared list, which TakeCalls hands over and empties. The
 * visit count rises with the activate message and goes through SaveState and LoadState; the load
 * count is not saved. The loaders at the end read the definitions first and the meta data that
 * refers to them second.
 */
#include "tests/game/scenes/RecordingPanel.h"

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"

namespace PetalwickTest {

using namespace KavellEngine;
using namespace Petalwick;

KAVELL_IMPLEMENT_INSTANCE_CLASS(RecordingPanel, Petalwick::PopupPanel, u"RecordingPanel", nullptr)

namespace {

const String kVisits(u"m_Visits");
const String kValue(u"value");

} // namespace

bool RecordingPanel::LoadState(const XmlNode& element)
{
    ++loads;
    Reset();
    String text;
    const XmlNode* member = element.FindChild(kVisits.View());
    if (member && member->GetAttribute(text, kValue)) {
        const int32_t read = ParseInt(text.View());
        // Only text that formats back to itself counts: "3" is kept, while "03", "3x" and "-1"
        // give 0. A bad count does not fail the load.
        visits = read >= 0 && text == Format(u"%d", read) ? read : 0;
    }
    return true;
}

void RecordingPanel::SaveState(XmlNode& popupElement) const
{
    XmlNode* member = AppendNamedChild(kVisits, *AppendStateElement(popupElement));
    member->SetAttribute(kValue, Format(u"%d", visits));
    member->SetAttribute(String(u"type"), String(u"int"));
}

void RecordingPanel::CheckCompletion(Popup& popup)
{
    Log("CheckCompletion " + popup.GetId().ToUtf8());
}

void RecordingPanel::OnAction(PopupAction& action, Puzzle* puzzle)
{
    // A finished event "x" sent without a puzzle becomes "Action x again without puzzle"; other
    // kinds are logged by number.
    const std::string what = action.m_Kind == PopupAction::kEvent ? action.m_EventName.ToUtf8() : "kind " + std::to_string(action.m_Kind);
    Log("Action " + what + (action.m_Complete ? " again" : "") + (puzzle ? "" : " without puzzle"));
}

void RecordingPanel::OnPanelEvent(std::unique_ptr<PopupAction> action, Puzzle*)
{
    Log("Event " + action->m_EventName.ToUtf8());
}

void RecordingPanel::SendMessage(const String& message)
{
    if (message == u"OnPopupActivate") {
        ++visits;
    }
    Log("Message " + message.ToUtf8());
    PopupPanel::SendMessage(message);
}

std::vector<std::string> RecordingPanel::TakeCalls()
{
    std::vector<std::string> taken;
    // The swap leaves the list empty, so the next call returns just what was logged since this
    // one.
    taken.swap(calls);
    return taken;
}

bool LoadDefinitions(DefinitionLibrary& library, XmlCache& cache, const char16_t* definitions, const char16_t* meta)
{
    XmlNode definitionsRoot;
    XmlNode metaRoot;
    return definitionsRoot.Parse(String(definitions).ToUtf8(), false) && LoadLibraryFile(library, definitionsRoot) &&
           metaRoot.Parse(String(meta).ToUtf8(), false) && LoadDefinitionLibraries(library, cache, nullptr, &metaRoot, false);
}

bool LoadPanelDefinitions(DefinitionLibrary& library, XmlCache& cache)
{
    return LoadDefinitions(library, cache, RecordingPanel::kDefinitions, RecordingPanel::kMeta);
}

} // namespace PetalwickTest
