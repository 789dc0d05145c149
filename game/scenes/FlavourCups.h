#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/scenes/ListPopupable.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// A list of ten flavours that the player matches with cups: a flavour zone brought to a cup zone
// (a zone "flavor_<name>_..." whose action targets "cup_...") ticks the flavour off. Each
// flavour is one movie of that name under the panel's "list", with a "text" and a "stick".
// Clicks pass through the panel to the popup's zones.
class FlavourCups : public LocationPanel, public ListPopupable {
public:
    static constexpr size_t kFlavours = 10;
    // The list's hidden text that the tool tips measure their texts with.
    static constexpr char16_t kMeasuringName[] = u"_gelato_1_list_fake_text";

    bool EatsMouse(const KavellEngine::WeakHandle&) override { return false; }
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

    bool IsFlavourFound(size_t index) const { return m_Found[index]; }
    int32_t GetFlavoursLeft() const { return m_FlavoursLeft; }

protected:
    FlavourCups(const std::array<const char16_t*, kFlavours>& movies, const std::array<const char16_t*, kFlavours>& members,
                int32_t counted);

    // Every flavour unfound, and the scene counting the flavours shown at the start.
    void ResetFlavours();
    void ReadFlavours(const KavellEngine::XmlNode& element);
    void WriteFlavours(KavellEngine::XmlNode& element) const;
    // The flavour of that movie name shown found or not; a flavour that turns found counts once.
    // True when it turned found now.
    virtual bool SetFlavour(const KavellEngine::String& name, bool found);
    // The found colour goes to the movie's text.
    virtual void ColourFound(KavellEngine::Instance_Movie& movie);
    // Shows the stored flags; each found one counts off.
    void ShowFlavours();
    // The cups' set-up once the panel is ready: the stored flags shown, and the side panel deaf
    // while the cups are played.
    void SetUpCups();
    // The "text" of each flavour movie (by name) shows the text at the same place, and the tool
    // tips are built again for what the list now says.
    void ShowListTexts(const std::vector<KavellEngine::String>& names, const std::vector<KavellEngine::String>& texts);
    // With every flavour found the puzzle's board wins the scene.
    void WinWhenAllFound(Puzzle* puzzle) const;
    // Whether the action is a match, a flavour zone acting on a cup, and of which flavour.
    static bool MatchedFlavour(const PopupAction& action, KavellEngine::String& flavour);
    // A match ticks its flavour off; one that turned found lowers the scene's items to win.
    void TakeMatch(const PopupAction& action);
    KavellEngine::Instance_Movie* FindFlavourMovie(const KavellEngine::String& name) const;

    std::array<const char16_t*, kFlavours> m_Movies;
    std::array<const char16_t*, kFlavours> m_Members;
    std::array<bool, kFlavours> m_Found = {};
    int32_t m_FlavoursLeft = static_cast<int32_t>(kFlavours);
    int32_t m_Counted;
};

} // namespace Petalwick
