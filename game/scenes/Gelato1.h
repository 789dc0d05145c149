#pragma once

#include "game/scenes/FlavourCups.h"

namespace Petalwick {

// The ice-cream parlour: eight flavours at first; with two left the phone rings (the scene popup
// "mobile_spopup" moves on), and the player's answer adds strawberry and vanilla.
class Gelato1 : public FlavourCups {
    KAVELL_DECLARE_INSTANCE_CLASS(Gelato1)

    static constexpr char16_t kPhonePopup[] = u"mobile_spopup";
    // The scene popup whose panel the answer to the phone reaches, and its button.
    static constexpr char16_t kFlavoursPopup[] = u"flavors_spopup";
    static constexpr char16_t kPhoneButton[] = u"gelato_phone_OK_bttn";
    static constexpr int32_t kPhoneAt = 2;

    Gelato1();

    void Reset() override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    virtual void FillNames();
    // The last two flavours are shown and their zones can be played.
    void AddExtraFlavours();
    void ShowExtraFlavours(bool shown);

    bool WasPhone() const { return m_WasPhone; }
    bool WasAdd() const { return m_WasAdd; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

private:
    bool m_WasPhone = false;
    bool m_WasAdd = false;
    std::vector<KavellEngine::String> m_Texts;
    std::vector<KavellEngine::String> m_Names;
};

} // namespace Petalwick
