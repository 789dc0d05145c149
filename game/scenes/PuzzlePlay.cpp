// What the puzzle does while its scene is played: clicks on its items, hints inside popups and
// whether a call may come.
#include "engine/core/Random.h"
#include "engine/render/Audio.h"
#include "engine/scene/Instance_Base.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;

namespace {

// An item whose instance is gone or is no Instance_Base counts as missed, so OnSceneClick passes
// over it.
bool PointInPicture(const PuzzleItem& item, float x, float y)
{
    auto* picture = item.GetInstance().GetAs<Instance_Base>();
    return picture && BoxOf(*picture).Contains(x, y);
}

// Appends to the list without clearing it, which lets CollectHintableZones gather from several
// popups in a row. A popup without a current frame adds nothing.
void CollectEnabledHintable(const Popup& popup, std::vector<PopupActiveZone*>& out)
{
    if (PopupFrame* frame = popup.GetCurrentFrame()) {
        for (const std::unique_ptr<PopupActiveZone>& zone : frame->GetZones()) {
            if (!zone->IsDisabled() && zone->IsHintable()) {
                out.push_back(zone.get());
            }
        }
    }
}

} // namespace

// Returns whether an item took the click. Items under the pointer are asked in the order of
// m_Items, and the first one that settles the click ends the search.
bool Puzzle::OnSceneClick()
{
    float x = 0.0f;
    float y = 0.0f;
    if (!PointerInRoot(x, y)) {
        return false;
    }
    // Hits are gathered before any is acted on, so OnClicked and PutIntoInventory never run while
    // m_Items is being walked.
    std::vector<PuzzleItem*> hit;
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        if (item->IsOnScene() && PointInPicture(*item, x, y) && item->HitTest(x, y)) {
            hit.push_back(item.get());
        }
    }
    for (PuzzleItem* item : hit) {
        // With no room in the inventory a use item stays where it lies instead of leaving the
        // scene for nowhere; the click is still the item's.
        if (item->GetKind() == kItemUsable && !HasInventoryRoom()) {
            return true;
        }
        // An item that refuses the click lets it fall through to the next hit under the same
        // point.
        if (!item->OnClicked()) {
            continue;
        }
        switch (item->GetKind()) {
        case kItemEscape:
        case kItemLogic:
        case kItemStatic:
            return true;
        case kItemActivator:
            // The click is used up even when a popup is already open; a second one is just not
            // opened over it.
            if (!GetCurrentPopup()) {
                OpenPopup(item->GetPopupId());
            }
            return true;
        case kItemUsable:
            PutIntoInventory(*item);
            return true;
        default:
            break;
        }
    }
    return false;
}

// An open popup hides the scene popups from hints: only its own zones are offered, even if it has
// none to give.
void Puzzle::CollectHintableZones(std::vector<PopupActiveZone*>& out) const
{
    if (Popup* open = GetCurrentPopup()) {
        CollectEnabledHintable(*open, out);
        return;
    }
    for (ScenePopup* popup : GetPopupList()) {
        CollectEnabledHintable(*popup, out);
    }
}

bool Puzzle::HasHintableZones() const
{
    std::vector<PopupActiveZone*> zones;
    CollectHintableZones(zones);
    return !zones.empty();
}

void Puzzle::PlayHint()
{
    IPuzzleBoard* board = GetBoard();
    std::vector<PopupActiveZone*> zones;
    CollectHintableZones(zones);
    if (!board || zones.empty()) {
        return;
    }
    // Stays null unless the special case below finds its zone, in which case the random pick is
    // skipped.
    PopupActiveZone* chosen = nullptr;
    // The last ice cream of the gelato scene waits behind the way out of the chocolate counter.
    const SceneInfo* scene = board->GetScene();
    if (scene && scene->GetName() == u"gelato_scene_1" && scene->m_ItemsToWin == 1) {
        const ScenePopup* chocolate = FindScenePopup(String(u"chocolate_spopup"));
        if (chocolate && chocolate->GetCurrentFrame() && chocolate->GetCurrentFrame()->GetNumber() == 1) {
            for (PopupActiveZone* zone : zones) {
                if (zone->GetId() == u"click_to_goto_escape") {
                    chosen = zone;
                    break;
                }
            }
        }
    }
    if (!chosen) {
        // The argument is the last valid index, 2 for three zones. The return on an empty list
        // above keeps size() - 1 from wrapping round.
        chosen = zones[KavellEngine::RandomInt(static_cast<uint32_t>(zones.size() - 1))];
    }
    board->StartPuzzleHint(*chosen);
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(u"start_hint"), false);
    }
}

// A call is refused while the mobile popup shows frame index 2 or 3, while a popup is open, or
// until the popups are ready.
bool Puzzle::CanCallCAS() const
{
    if (const ScenePopup* mobile = FindScenePopup(String(u"mobile_spopup"))) {
        const int32_t index = mobile->GetFrameIndex();
        if (mobile->GetCurrentFrame() && (index == 2 || index == 3)) {
            return false;
        }
    }
    return !GetCurrentPopup() && ArePopupsReady();
}

} // namespace Petalwick
