/*
 * Keeps which of twenty cards have been found in a casino scene and wins the scene once the set is
 * complete. An action that disables a card's zone reaches OnAction, which marks the card, turns
 * its picture and takes one from the scene's items; CheckCompletion compares the count with twenty
 * and ends the search. The found flags are the state the rest follows: loading rebuilds the count
 * from them, and the pictures are set from them when the panel is ready. Giving up takes the same
 * ending without marking a card.
 */
#include "game/minigames/CardsPanel.h"

#include <algorithm>
#include <vector>

#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupItemView.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(CardsPanel, PopupPanel, u"CardsPanel", &RegisterCardsPanelScript)

const std::array<const char16_t*, CardsPanel::kCardCount> CardsPanel::kCardNames = {
    u"7_hearts",    u"9_spades",   u"Q_diamonds", u"A_clubs",  u"2_hearts",   u"5_spades",    u"A_hearts",
    u"Q_spades",    u"4_hearts",   u"K_spades",   u"6_hearts", u"5_diamonds", u"10_diamonds", u"K_hearts",
    u"4_clubs",     u"K_diamonds", u"3_diamonds", u"J_diamonds", u"10_spades", u"A_diamonds",
};

namespace {

const String kFoundNumber(u"m_FoundCardsNumber");
const String kFoundCards(u"m_FoundCards");
constexpr char16_t kZonePrefix[] = u"card_";

} // namespace

void CardsPanel::Reset()
{
    m_FoundCardsNumber = 0;
    m_FoundCards.fill(false);
    if (SceneInfo* scene = GetScene()) {
        // OnAction takes one item off for each new find, so the scene has to start with as many
        // items as there are cards.
        scene->m_ItemsToWin = kCardCount;
        scene->m_InitialItemsToWin = kCardCount;
    }
}

void CardsPanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    // A shorter saved list is accepted: five entries set cards 0 to 4 and leave the flags behind
    // them as they were.
    std::vector<bool> found;
    KavellEngine::ReadBoolVectorMember(found, kFoundCards, &element);
    // A saved list longer than the cards has nothing to say about the cards beyond them.
    for (size_t i = 0; i < std::min(found.size(), kCardCount); ++i) {
        m_FoundCards[i] = found[i];
    }
    // Each card counts once, so the count is that of the cards found, whatever the save says.
    m_FoundCardsNumber = static_cast<int32_t>(std::count(m_FoundCards.begin(), m_FoundCards.end(), true));
}

void CardsPanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_FoundCardsNumber, kFoundNumber, &element);
    KavellEngine::WriteBoolVectorMember(std::vector<bool>(m_FoundCards.begin(), m_FoundCards.end()), kFoundCards,
                                        &element);
}

void CardsPanel::OnPanelReady()
{
    const KavellEngine::WeakHandle container = FindDescendant(String(u"cards_container"));
    auto* cards = InstanceAs<KavellEngine::Instance_Movie>(container);
    for (size_t i = 0; i < kCardCount; ++i) {
        // Without the container the handles stay empty; ShowCard then passes over the card, while
        // finds are still counted.
        m_Cards[i] = cards ? cards->FindDescendant(String(kCardNames[i])) : KavellEngine::WeakHandle();
        ShowCard(i);
    }
}

void CardsPanel::ShowCard(size_t index) const
{
    if (auto* card = InstanceAs<KavellEngine::Instance_Movie>(m_Cards[index])) {
        card->SetFrame(m_FoundCards[index] ? 1 : 0);
    }
}

void CardsPanel::OnAction(PopupAction& action, Puzzle*)
{
    if (action.m_EventName != u"disable_zone" || action.m_Complete) {
        return;
    }
    // An action on "this" means its own zone. Without a zone the id is empty and ends with no card
    // name.
    const String zoneId = action.m_Target == u"this" ? (action.m_Zone ? action.m_Zone->GetId() : String())
                                                     : action.m_Target;
    // The name is matched at the end of the id, so "card_7_hearts" finds "7_hearts". No name in
    // the list ends with another one, so a zone turns up one card at most.
    for (size_t i = 0; i < kCardCount; ++i) {
        // A card's zone disabled once more (a repeated zone, a reopened popup) is no new find.
        if (m_FoundCards[i] || !KavellEngine::EndsWith(zoneId.View(), kCardNames[i])) {
            continue;
        }
        m_FoundCards[i] = true;
        ++m_FoundCardsNumber;
        ShowCard(i);
        if (SceneInfo* scene = GetScene()) {
            scene->DecrementItemsToWin();
        }
    }
}

void CardsPanel::CheckCompletion(Popup&)
{
    if (!m_Done && m_FoundCardsNumber == static_cast<int32_t>(kCardCount)) {
        // Set before the ending runs, so that a further check cannot win the scene again.
        m_Done = true;
        FinishCards();
    }
}

void CardsPanel::FinishCards()
{
    Popup* owner = GetOwnerPopup();
    if (owner) {
        owner->GotoFrame(1);
    }
    // Without an owner popup the table's popup is left alone, but the board still wins the scene.
    CloseCasinoTableAndWin(owner ? owner->GetPuzzle() : nullptr, GetPuzzleBoard());
}

void CardsPanel::DisableCardZones()
{
    const Popup* owner = GetOwnerPopup();
    const Puzzle* puzzle = owner ? owner->GetPuzzle() : nullptr;
    if (!puzzle) {
        return;
    }
    for (const char16_t* name : kCardNames) {
        PopupActiveZone* zone = puzzle->FindActiveZone(String(kZonePrefix) + std::u16string_view(name), false);
        PopupItemView* view = zone ? zone->GetItemView() : nullptr;
        if (!view) {
            return;
        }
        view->Hide();
    }
}

void CardsPanel::GiveUp()
{
    DisableCardZones();
    // Called directly, so the ending does not depend on the found count.
    FinishCards();
}

} // namespace Petalwick
