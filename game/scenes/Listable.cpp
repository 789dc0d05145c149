/*
 * Picks a popup's find list, keeps its counts, and shows and saves it. BuildFindList gathers the
 * current frame's zones, enters the chosen ones through AddEntry, disables the leftovers and
 * copies m_ItemsToFound into the scene. MarkFound later lowers that count and the scene's in step,
 * and FillHudList draws the entries by their position. Neither m_ItemsInScene nor m_ItemsToFound
 * is worked out from the zones, so both must be set before the build.
 */
#include "game/scenes/Listable.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/SerialMembers.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/shell/CrtShuffle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

// These are the names in the save. ReadListState also spells out the first two as literals for its
// lookup, so a rename must change both places.
const String kItemsInScene(u"m_ItemsInScene");
const String kItemsToFound(u"m_ItemsToFound");
const String kFindList(u"m_FindList");

// The first zone of the frame with that id.
const PopupActiveZone* FindFrameZone(const PopupFrame& frame, const String& id)
{
    for (const std::unique_ptr<PopupActiveZone>& zone : frame.GetZones()) {
        if (zone->GetId() == id) {
            return zone.get();
        }
    }
    return nullptr;
}

// Does nothing when the id is not among the candidates, as for a fixed zone that is not listable.
void RemoveCandidate(std::vector<PopupActiveZone*>& candidates, const String& id)
{
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&id](const PopupActiveZone* zone) { return zone->GetId() == id; });
    if (found != candidates.end()) {
        candidates.erase(found);
    }
}

} // namespace

void Listable::AddEntry(const PopupActiveZone& zone)
{
    m_Entries.push_back(std::make_unique<FindListEntry>(zone.GetViewName(), String(), zone.GetId(), false));
}

void Listable::BuildFindList(Popup& popup)
{
    // Entries are added to those already in m_Entries; nothing is cleared here.
    const PuzzleItem* escape = popup.GetPuzzle() ? popup.GetPuzzle()->FindEscapeItem() : nullptr;
    if (const PopupFrame* frame = popup.GetCurrentFrame()) {
        std::vector<PopupActiveZone*> candidates;
        for (const std::unique_ptr<PopupActiveZone>& zone : frame->GetZones()) {
            if (zone->IsListable()) {
                candidates.push_back(zone.get());
            }
        }
        int32_t picked = 0;
        // Searches all zones of the frame, listable or not. Taking the zone out of the candidates
        // keeps it from being drawn again or disabled below; an id the frame lacks is passed over.
        const auto pickAlways = [&](const String& id) {
            if (const PopupActiveZone* zone = FindFrameZone(*frame, id)) {
                AddEntry(*zone);
                ++picked;
                RemoveCandidate(candidates, id);
            }
        };
        if (escape) {
            pickAlways(escape->GetId());
        }
        for (const String& id : m_FixedIds) {
            pickAlways(id);
        }
        // The fixed picks count towards the total but are not limited by it: with m_ItemsInScene
        // at 12, an escape item and three fixed ids leave eight to draw, and with more fixed picks
        // than the total none are drawn.
        while (picked < m_ItemsInScene && !candidates.empty()) {
            const size_t index = KavellEngine::RandomInt(static_cast<uint32_t>(candidates.size() - 1));
            AddEntry(*candidates[index]);
            ++picked;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Zones that did not make the list cannot be clicked.
        for (PopupActiveZone* zone : candidates) {
            zone->SetDisabled(true);
        }
    }
    // The fixed entries were added before the random ones, so without a shuffle they would stand
    // at the top of the list.
    if (!m_FixedIds.empty()) {
        KavellEngine::CrtSeed(Platform::System().TickCount());
        CrtShuffle(m_Entries);
    }
    // The escape item is entered first, which would give it away. A single entry has no other
    // place to go, hence the size check.
    if (escape && m_Entries.size() > 1) {
        KavellEngine::CrtSeed(Platform::System().TickCount());
        const String& escapeId = escape->GetId();
        CrtShuffleUntilFirstIsNot(
            m_Entries, [&escapeId](const auto& entry) { return entry->m_ID == escapeId; }, kMaxEscapeShuffles);
    }
    // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned number.
    if (SceneInfo* scene = GetListScene()) {
        scene->m_ItemsToWin = static_cast<uint32_t>(std::max(m_ItemsToFound, 0));
        scene->m_InitialItemsToWin = scene->m_ItemsToWin;
    }
}

bool Listable::MarkFound(const String& itemId, bool commit)
{
    // Entries already found are passed over, so reporting the same find again returns false and
    // lowers nothing.
    const auto found = std::find_if(m_Entries.begin(), m_Entries.end(), [&itemId](const auto& entry) {
        return !entry->m_Found && entry->m_ID == itemId;
    });
    if (found == m_Entries.end()) {
        return false;
    }
    if (commit) {
        FindListEntry& entry = **found;
        // An entry with a count of 3 takes three commits: the first two only lower it and the
        // third marks it found. A count of 0 is found at once.
        if (entry.m_Count > 0) {
            --entry.m_Count;
        }
        if (entry.m_Count == 0) {
            entry.m_Found = true;
        }
        // Each commit lowers the total by one, even while the entry's own count is still above
        // zero. The check keeps the total from going negative.
        if (m_ItemsToFound > 0) {
            if (SceneInfo* scene = GetListScene()) {
                scene->DecrementItemsToWin();
            }
            --m_ItemsToFound;
        }
    }
    return true;
}

void Listable::FillHudList()
{
    const auto* list = InstanceAs<Instance_Movie>(m_List);
    // Entry 0 goes to "findList0" and so on. An entry without a slot is skipped, and slots beyond
    // the last entry are left as they are.
    for (size_t index = 0; index < m_Entries.size() && list; ++index) {
        auto* slot = InstanceAs<Instance_Movie>(
            list->FindChildByPath(KavellEngine::Format(u"findList%d", static_cast<int>(index))));
        auto* text = ChildAs<Instance_Text>(slot, u"text");
        if (!text) {
            continue;
        }
        const FindListEntry& entry = *m_Entries[index];
        slot->SetFrame(entry.m_Found ? 1 : 0);
        text->SetColor(entry.m_Found ? kFoundColour : kUnfoundColour);
        text->SetTextString(entry.m_Name);
    }
}

void Listable::WriteListCounts(XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_ItemsInScene, kItemsInScene, &element);
    KavellEngine::WriteIntMember(m_ItemsToFound, kItemsToFound, &element);
}

void Listable::WriteFindList(XmlNode& element) const
{
    KavellEngine::WriteObjectVectorMember(m_Entries, kFindList, &element);
}

void Listable::ReadListState(const XmlNode& element)
{
    KavellEngine::ReadIntMember(m_ItemsInScene, kItemsInScene, Member(element, u"m_ItemsInScene"));
    KavellEngine::ReadIntMember(m_ItemsToFound, kItemsToFound, Member(element, u"m_ItemsToFound"));
    // Cleared so that no entry from before the load stays in the list.
    m_Entries.clear();
    KavellEngine::ReadObjectVectorMember(m_Entries, kFindList, &element);
}

} // namespace Petalwick
