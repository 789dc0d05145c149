#pragma once

#include "game/scenes/ListPopupable.h"
#include "game/scenes/Listable.h"
#include "game/scenes/LocationPanel.h"

namespace KavellEngine {
class Instance_Text;
}

namespace Petalwick {

// A location whose popup holds a find list of its own, built at the popup's first frame change
// from the listable zones of that frame and kept in the save from then on. The popup script
// reports each find with remove_item_from_find_list; the location wins when nothing is left to
// find (each location adds its own conditions).
class FindListLocation : public LocationPanel, public Listable, public ListPopupable {
public:
    void OnPopupFrame(int32_t frameIndex) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    // The list, then the number of items still to find in the panel's "count".
    void FillHudList() override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

    bool WasWin() const { return m_WasWin; }

protected:
    // The measuring movie of the list's font, and the scene popup whose completion a find
    // re-checks (null: none).
    FindListLocation(const char16_t* measuringName, const char16_t* recheckPopup, bool keepsWon);

    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;
    SceneInfo* GetListScene() const override { return GetScene(); }
    // The list and nothing else left to find.
    bool IsListDone() const { return IsBoardSetUp() && m_ItemsToFound == 0; }

    bool m_WasWin = false;
    KavellEngine::WeakHandle m_CountText;

private:
    void SetUpToolTips();

    const char16_t* m_MeasuringName;
    const char16_t* m_RecheckPopup;
    // Whether the location keeps a won flag in its save.
    bool m_KeepsWon;
};

} // namespace Petalwick
