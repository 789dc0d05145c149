#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/String.h"
#include "game/shell/FindListEntry.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class Popup;
class PopupActiveZone;
class SceneInfo;

// A find list a location keeps inside one of its popups, beside the board's own: the listable
// zones of the popup's frame, some picked at random and some always (the scene's escape item and
// the ids a location names), shown as a column of names in its panel's "list" movie. The popup
// script reports each find; every entry found lowers the scene's items to win.
//
// A mixin of the location panels, which own it; the panel tells it its scene and its list movie.
class Listable {
public:
    static constexpr uint32_t kUnfoundColour = 0x000f64;
    static constexpr uint32_t kFoundColour = 0x7792ae;
    // Draws that may be spent keeping the escape item off the top of the list.
    static constexpr int kMaxEscapeShuffles = 64;

    Listable() = default;
    virtual ~Listable() = default;
    Listable(const Listable&) = delete;
    Listable& operator=(const Listable&) = delete;

    // Fills the entries from the popup's current frame and makes the scene count the entries
    // still to find.
    virtual void BuildFindList(Popup& popup);
    virtual void AddEntry(const PopupActiveZone& zone);
    // Whether an entry not found yet has the id; with commit it is counted found.
    virtual bool MarkFound(const KavellEngine::String& itemId, bool commit);
    // Writes the entries into the slots "findList0", "findList1", ... of the list movie.
    virtual void FillHudList();

    const std::vector<std::unique_ptr<FindListEntry>>& GetEntries() const { return m_Entries; }
    int32_t GetItemsInScene() const { return m_ItemsInScene; }
    int32_t GetItemsToFound() const { return m_ItemsToFound; }

protected:
    // The scene whose items to win the list feeds; null leaves the scene alone.
    virtual SceneInfo* GetListScene() const = 0;

    // The save form: the two counts first, the entries last, the owner's members between them.
    void WriteListCounts(KavellEngine::XmlNode& element) const;
    void WriteFindList(KavellEngine::XmlNode& element) const;
    void ReadListState(const KavellEngine::XmlNode& element);

    KavellEngine::WeakHandle m_List;
    std::vector<std::unique_ptr<FindListEntry>> m_Entries;
    std::vector<KavellEngine::String> m_FixedIds;
    int32_t m_ItemsInScene = 0;
    int32_t m_ItemsToFound = 0;
};

} // namespace Petalwick
