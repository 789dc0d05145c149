#pragma once

#include "game/scenes/LocationPanel.h"
#include "game/scenes/TrayMatching.h"
#include "game/scenes/TrayStepper.h"

namespace KavellEngine {
class Container;
}

namespace Petalwick {

// The jeweller's trays: each frame of the popup shows the container "tray_<n>" of check boxes,
// two of which ("combination_1" and "combination_2") belong together. The right pair moves the
// popup to the next tray; the counter in "list" shows the trays left, and the button of
// "you_win_message" after the last tray wins the scene.
class Jeweler1 : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(Jeweler1)

    static constexpr char16_t kFirstOfPair[] = u"combination_1";
    static constexpr char16_t kSecondOfPair[] = u"combination_2";

    void OnPopupFrame(int32_t index) override;
    void OnCheckBoxChanged(KavellEngine::CheckBox* checkBox) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

    const TrayProgress& GetProgress() const { return m_Progress; }
    const TrayTicks& GetTicks() const { return m_Ticks; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override { RefreshCounter(); }

private:
    void BindTray();
    void UntickTray() const;
    void RefreshCounter() const;
    KavellEngine::Container* GetTray() const;

    TrayProgress m_Progress;
    TrayTicks m_Ticks;
    int32_t m_CurrentFrame = -1;
    KavellEngine::WeakHandle m_Tray;
    KavellEngine::WeakHandle m_First;
    KavellEngine::WeakHandle m_Second;
    TrayStepper m_TrayStep;
};

} // namespace Petalwick
