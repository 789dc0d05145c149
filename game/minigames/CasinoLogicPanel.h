#pragma once

#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The logic of a casino scene, the panel of its scene popup "CasinoLogic_spopup": it starts the
// room's animations, opens the table with the games not yet finished ("twentyone_popup",
// "perfectmatch_popup", "slotmachine_popup"), keeps which are finished with the scene's save,
// and once all three are finished closes the table and wins the scene.
class CasinoLogicPanel : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(CasinoLogicPanel)

    static constexpr char16_t kPopupId[] = u"CasinoLogic_spopup";

    virtual void Place() { MoveTo(kPanelX, kPanelY); }

    // The game of that popup is over: its zone goes dead, it counts as finished and its popup
    // closes; the third finished game wins the scene.
    void FinishMinigame(Popup& popup);
    // The table's zone of the game hosted by the popup of that id; other ids name none.
    void SetGameZoneDisabled(const KavellEngine::String& popupId, bool disabled);
    void CloseTableAndWin();

    bool IsStarted() const { return m_Started; }
    bool m_TwentyOneWasFinished = false;
    bool m_PerfectMatchWasFinished = false;
    bool m_SlotMachineWasFinished = false;

    // PopupPanel: the logic popup's frames start the scene (0) and open the table (1).
    void OnPopupFrame(int32_t index) override;
    // The popup's notices are the panel's own, not its children's; it heeds none of them.
    void SendMessage(const KavellEngine::String& message) override { OnMessage(message, this); }
    void OnMessage(const KavellEngine::String&, KavellEngine::Container*) override {}
    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;

private:
    void StartScene();
    void OpenTable();
    void StartAnimation(const char16_t* scenePopup, float speed) const;
    // The scene popup of that id goes to the frame; nothing without it.
    void ScenePopupTo(const char16_t* id, int32_t frame) const;
    bool* FinishedFlag(const KavellEngine::String& popupId);

    bool m_Started = false;
};

} // namespace Petalwick
