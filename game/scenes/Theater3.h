#pragma once

#include <array>

#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The theatre's six props to find, each a movie of its own under the panel's "list" ticked off by
// its "stick" when the popup script reports it with remove_item_from_find_list. The count of
// props left is not saved but counted again from the saved flags when the panel is ready.
class Theater3 : public LocationPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(Theater3)

    static constexpr size_t kItems = 6;
    static constexpr char16_t kRecheckPopup[] = u"Theater3_spopup";

    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;

    virtual void UpdateItem(const KavellEngine::String& name, bool found, bool take);
    virtual void Win(Puzzle* puzzle);
    virtual void UpdateCount() {}
    virtual void ShowStick(KavellEngine::Instance_Movie* movie, bool shown);

    int32_t GetItemsToFind() const { return m_ItemsToFind; }
    bool IsItemFound(size_t index) const { return m_Found[index]; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

private:
    std::array<bool, kItems> m_Found = {};
    int32_t m_ItemsToFind = static_cast<int32_t>(kItems);
};

} // namespace Petalwick
