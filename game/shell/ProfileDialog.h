#pragma once

#include <cstdint>

#include "engine/scene/Screen.h"

namespace KavellEngine {
class IProfile;
class TextField;
}

namespace Petalwick {

// The profile dialog, "Menu_ProfileDialog": on its first-profile page (frame 1) the player makes
// the first profile; on its list page (frame 0) six slots of a field and a radio button each
// choose another profile, make a new one or delete one. Every slot acts on the profile behind
// it, never on the text its field shows, which a long name does not fit.
class ProfileDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(ProfileDialog)

    static constexpr int32_t kSlotCount = 6;
    static constexpr uint32_t kCurrentProfileColour = 0xBF1D4F;
    static constexpr uint32_t kOtherProfileColour = 0x000F64;

    // Shows the dialog on its list page, from the HUD or the main menu.
    static void ShowListPage();

    virtual bool IsFirstProfilePage() const { return GetFrame() != 0; }
    virtual void CreateProfileFromDialog();

    // A field asking for the focus selects its slot.
    void SetFocus(KavellEngine::Component* component) override;
    void Update() override;
    void Close(int32_t result) override;
    void OnShow() override;
    void OnScreenMessage(const KavellEngine::String& message, const KavellEngine::String& argument) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    void OnRadioButtonSelected(KavellEngine::RadioButton* radioButton) override;

    int32_t GetSelectedSlot() const { return m_SelectedSlot; }
    int32_t GetCurrentSlot() const { return m_CurrentSlot; }
    bool IsNewNameMode() const { return m_NewNameMode; }
    const KavellEngine::String& GetEnteredName() const { return m_EnteredName; }

private:
    // The profile shown in the slot (from 0), or null for an empty slot.
    KavellEngine::IProfile* SlotProfile(int32_t slot) const;
    KavellEngine::String SlotText(int32_t slot) const;
    KavellEngine::TextField* SlotField(int32_t slot) const;
    KavellEngine::RadioButton* SlotRadio(int32_t slot) const;
    void RefreshSlots();
    void UpdateButtons();

    int32_t m_SelectedSlot = 0;
    int32_t m_CurrentSlot = 0;
    KavellEngine::String m_EnteredName;
    KavellEngine::WeakHandle m_SelectedText;
    bool m_NewNameMode = false;
};

} // namespace Petalwick
