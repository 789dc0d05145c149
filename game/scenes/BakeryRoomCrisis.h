#pragma once

#include <array>
#include <map>

#include "game/scenes/ListPopupable.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// The bakery's crisis: twelve single items and three groups of pieces to find, each a movie of
// its own under the panel's "list" with a tick ("stick"), a name ("text") and, for a group, the
// pieces left ("value"); the panel's "count" shows every piece still to find. The popup script
// reports each find with remove_item_from_find_list and the item's movie name.
class BakeryRoomCrisis : public LocationPanel, public ListPopupable {
    KAVELL_DECLARE_INSTANCE_CLASS(BakeryRoomCrisis)

    static constexpr char16_t kMeasuringName[] = u"_bakery_crisis_list_fake_text";
    static constexpr char16_t kItemsPopup[] = u"bakety_crisis_items_spopup";
    static constexpr size_t kSingles = 12;
    static constexpr size_t kGroups = 3;
    static constexpr int32_t kItemsInAll = 20;

    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

    virtual void UpdateGroup(const KavellEngine::String& name, bool take);
    virtual void UpdateItem(const KavellEngine::String& name, bool found, bool take);
    virtual void UpdateCount();
    virtual void ShowItemDone(KavellEngine::Instance_Movie* movie, bool done);
    virtual void ShowItemCount(KavellEngine::Instance_Movie* movie, int32_t number);

    int32_t GetItemsToFind() const { return m_ItemsToFind; }
    bool WasWin() const { return m_WasWin; }
    bool IsItemFound(size_t index) const { return m_Found[index]; }
    int32_t GetPiecesLeft(size_t group) const { return m_Pieces[group]; }

protected:
    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

private:
    KavellEngine::Instance_Movie* FindItemMovie(const KavellEngine::String& name) const;
    // The tool tips measure the whole names as the list first showed them, so that a name cut
    // once keeps its tool tip through later rebuilds.
    void SetUpToolTips();

    std::array<bool, kSingles> m_Found = {};
    std::array<int32_t, kGroups> m_GroupSizes = {3, 3, 2};
    std::array<int32_t, kGroups> m_Pieces = {3, 3, 2};
    int32_t m_ItemsToFind = kItemsInAll;
    bool m_WasWin = false;
    KavellEngine::WeakHandle m_CountText;
    std::map<KavellEngine::String, KavellEngine::String> m_FullNames;
};

} // namespace Petalwick
