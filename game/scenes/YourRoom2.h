#pragma once

#include "game/scenes/CodeEntry.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The phone of your room: two codes typed in turn on the keypad "logic.keyboard", three digits
// and then four, shown on "logic.screen" ("numbers_1"... and the stage on "labels"). "c" clears
// the entry; after the second code it wins the scene.
class YourRoom2 : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(YourRoom2)

    static constexpr char16_t kFirstCode[] = u"314";
    static constexpr char16_t kSecondCode[] = u"2718";

    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnPopupFrame(int32_t index) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

    int32_t GetStage() const { return m_Code.GetStage(); }
    bool WasWin() const { return m_WasWin; }
    const CodeEntry& GetEntry() const { return m_Code.GetEntry(); }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

private:
    void ClearDisplay();
    void ShowStage() const;
    KavellEngine::Instance_Movie* GetScreen() const;

    TwoStageCode m_Code{kFirstCode, kSecondCode};
    bool m_WasWin = false;
    int32_t m_CurrentFrame = -1;
    KavellEngine::WeakHandle m_Keyboard;
    KavellEngine::WeakHandle m_Screen;
    KavellEngine::WeakHandle m_Labels;
};

} // namespace Petalwick
