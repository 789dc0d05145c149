#pragma once

#include <vector>

#include "game/scenes/FlavourCups.h"

namespace Petalwick {

// The second parlour: ten flavours listed in a foreign language until the player clicks the zone
// "click_to_translate"; the tool tips follow the language shown.
class Gelato2 : public FlavourCups {
    KAVELL_DECLARE_INSTANCE_CLASS(Gelato2)

    static constexpr char16_t kTranslateZone[] = u"click_to_translate";

    Gelato2();

    void Reset() override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    virtual void FillNames();
    void ApplyTranslation();

    bool IsTranslated() const { return m_IsTranslated; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;
    // A flavour movie without "text" shows its name in "text2".
    void ColourFound(KavellEngine::Instance_Movie& movie) override;

private:
    bool m_IsTranslated = false;
    std::vector<KavellEngine::String> m_Translated;
    std::vector<KavellEngine::String> m_Foreign;
    std::vector<KavellEngine::String> m_Names;
};

} // namespace Petalwick
