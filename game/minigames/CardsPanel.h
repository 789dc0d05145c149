#pragma once

#include <array>
#include <cstdint>

#include "game/scenes/ICasinoGame.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The panel of "Cards_spopup": twenty playing cards hidden in a casino scene. Each card's zone
// "card_" + name, once disabled by its action, turns the card of that name in "cards_container"
// face up and counts it among the scene's items; the twentieth wins the scene.
class CardsPanel : public LocationPanel, public ICasinoGame {
    KAVELL_DECLARE_INSTANCE_CLASS(CardsPanel)

    static constexpr size_t kCardCount = 20;
    static const std::array<const char16_t*, kCardCount> kCardNames;

    virtual void FinishCards();
    // Every card's zone loses its picture, stopping at the first card without zone or picture.
    void DisableCardZones();

    int32_t GetFoundCount() const { return m_FoundCardsNumber; }
    bool IsCardFound(size_t index) const { return m_FoundCards[index]; }

    // PopupPanel
    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    // ICasinoGame, the scene's panic: the cards still hidden go and the cards are finished.
    void GiveUp() override;

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

private:
    void ShowCard(size_t index) const;

    int32_t m_FoundCardsNumber = 0;
    std::array<bool, kCardCount> m_FoundCards{};
    std::array<KavellEngine::WeakHandle, kCardCount> m_Cards;
    bool m_Done = false;
};

} // namespace Petalwick
