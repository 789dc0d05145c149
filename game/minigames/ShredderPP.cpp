/*
 * Carries the shredder's progress between the popup's saved state and the running game. LoadState
 * fills the order and state from XML, OnPopupFrame passes them to the game when its frame comes
 * up, SetGameProgress takes them back, and SaveState writes them out. Loading has to come before
 * the game frame for a saved puzzle to be resumed.
 */
#include "game/minigames/ShredderPP.h"

#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/Popup.h"
#include "game/scenes/ShredderStripeOrder.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ShredderPP, PopupPanel, u"ShredderPP", &RegisterShredderPPScript)

namespace {

const String kOrderMember(u"mv_StripesOrder");
const String kStateMember(u"m_GameState");

} // namespace

void ShredderPP::SetGameProgress(const std::vector<int32_t>& order, int32_t state)
{
    mv_StripesOrder = order;
    m_GameState = state;
}

bool ShredderPP::LoadState(const XmlNode& element)
{
    // An element without children carries no progress, so the current members stay as they are.
    if (element.GetChildren().empty()) {
        return true;
    }
    std::vector<int32_t> order;
    KavellEngine::ReadIntVectorMember(order, kOrderMember, &element);
    int32_t state = ShredderGame::kPlaying;
    KavellEngine::ReadIntMember(state, kStateMember, element.FindChild(kStateMember));
    // A saved order that does not hold each stripe once, or a state the game does not know,
    // starts the shredder afresh.
    const bool known = state == ShredderGame::kPlaying || state == ShredderGame::kSolved;
    // An empty order is accepted with either known state, while a state of 0 (kNotTold) is refused
    // even if the order is complete.
    if (!known || (!order.empty() && !IsCompleteStripeOrder(order))) {
        mv_StripesOrder.clear();
        m_GameState = ShredderGame::kPlaying;
        return true;
    }
    mv_StripesOrder = order;
    m_GameState = state;
    return true;
}

void ShredderPP::SaveState(XmlNode& popupElement) const
{
    XmlNode* element = AppendStateElement(popupElement);
    KavellEngine::WriteIntVectorMember(mv_StripesOrder, kOrderMember, element);
    KavellEngine::WriteIntMember(m_GameState, kStateMember, element);
}

void ShredderPP::OnPopupFrame(int32_t index)
{
    const Popup* owner = GetOwnerPopup();
    // Other frames, or a panel without an owner popup, hand nothing over.
    if (index != kGameFrame || !owner) {
        return;
    }
    if (auto* game = InstanceAs<ShredderGame>(owner->FindDescendant(String(u"shredder_game_logic")))) {
        game->SetSavedState(mv_StripesOrder, m_GameState);
    }
}

} // namespace Petalwick
