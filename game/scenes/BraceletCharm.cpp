/*
 * Shows the charms a player owns and records new ones in the profile. OnReady places the panel and
 * looks up the container of the charm pictures once; RefreshCharms then sets their visibility from
 * the profile's map. OnAction writes to that map first and refreshes afterwards, so the pictures
 * follow the profile and keep no state of their own. The profile is reached through the owner
 * popup and its board, and may be missing.
 */
#include "game/scenes/BraceletCharm.h"

#include "engine/core/XmlNode.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/SmallPanelBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BraceletCharm, PopupPanel, u"BraceletCharm", &RegisterBraceletCharmScript)

bool BraceletCharm::LoadState(const KavellEngine::XmlNode& element)
{
    if (element.GetChildren().empty()) {
        Reset();
    }
    return true;
}

void BraceletCharm::SaveState(KavellEngine::XmlNode& popupElement) const
{
    AppendStateElement(popupElement);
}

void BraceletCharm::OnReady(const WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    // Readiness may be reported for another handle; the set-up below is done only for the panel's
    // own.
    if (handle != GetHandle()) {
        return;
    }
    MoveTo(kPanelX, kPanelY);
    const auto* bracelet = InstanceAs<Instance_Movie>(FindDescendant(String(u"bracelet")));
    m_Charms = bracelet ? bracelet->FindDescendant(String(u"charms")) : WeakHandle();
    RefreshCharms();
}

void BraceletCharm::RefreshCharms()
{
    const auto* charms = InstanceAs<Instance_Movie>(m_Charms);
    if (!charms) {
        return;
    }
    const ProfileInfo* profile = GetProfile();
    for (const auto& child : charms->GetChildren()) {
        // Without a profile, or without an entry for the charm, the picture stays hidden.
        bool collected = false;
        if (profile) {
            const auto found = profile->m_CharmsMap.find(child->GetName());
            collected = found != profile->m_CharmsMap.end() && found->second == kCollected;
        }
        child->SetVisible(collected);
    }
}

void BraceletCharm::OnAction(PopupAction& action, Puzzle* puzzle)
{
    if (action.m_Complete || action.m_EventName != u"add_charm") {
        return;
    }
    if (ProfileInfo* profile = GetProfile()) {
        // The index operator adds the charm if it is new and overwrites it otherwise, so a
        // repeated event does no harm.
        profile->m_CharmsMap[action.m_Target] = kCollected;
    }
    RefreshCharms();
    if (ScenePopup* pause = puzzle ? puzzle->FindScenePopup(String(u"pause_logic_spopup")) : nullptr) {
        pause->GotoNextFrame();
    }
}

ProfileInfo* BraceletCharm::GetProfile() const
{
    const Popup* popup = GetOwnerPopup();
    IPuzzleBoard* board = popup ? popup->GetBoard() : nullptr;
    return board ? board->GetProfile() : nullptr;
}

} // namespace Petalwick
