// What each rule of a popup frame asks of the scene before its actions run.
#include <algorithm>
#include <string_view>

#include "engine/core/StringUtil.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/FindListEntry.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/RandomValue.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

constexpr std::u16string_view kWinGroup[] = {u"check_win_snf", u"check_escape", u"check_honeymoon"};
constexpr std::u16string_view kEventGroup[] = {u"check_phone_call",   u"check_immediate_phone_call",
                                               u"check_immediate_cas", u"check_hrs_cas",
                                               u"check_cas",           u"check_lobby_cas",
                                               u"check_your_room_1_phone"};
constexpr std::u16string_view kStoryFlagPrefix = u"TI_";
// A call comes with this chance per playing step once most of the scene is found.
constexpr float kCallChance = 0.001f;
// The reminder holds from its fifth test of a visit on.
constexpr int32_t kRemindAfterTests = 4;

template <size_t Count>
bool IsOneOf(const std::u16string_view (&ids)[Count], const String& id)
{
    return std::find(std::begin(ids), std::end(ids), id.View()) != std::end(ids);
}

bool ChanceHits()
{
    return RandomFloatInRange(0.0f, 1.0f) < kCallChance;
}

// Items left strictly below 80 % of the scene's items, the product truncated, all unsigned.
bool MostlyFound(const SceneInfo& scene)
{
    // Example: 12 items give 9.6, cut to 9, so at most 8 may be left. With no items the bound is 0
    // and the test fails, since no unsigned count is below it.
    const auto bound = static_cast<uint32_t>(static_cast<double>(scene.m_Items) * 0.8);
    return scene.m_ItemsToWin < bound;
}

// A call may come: most of the scene found and the chance hits, or only a few items left.
bool CallDue(const SceneInfo& scene, uint32_t fewLeft)
{
    // The chance is drawn only when the first test passes. With fewLeft 3, a scene with 3 or fewer
    // items left, even 0, is due whatever the draw gives.
    return (MostlyFound(scene) && ChanceHits()) || scene.m_ItemsToWin <= fewLeft;
}

// The token with the escape item's name is looked up first, and the find list only when there is
// no such token. No puzzle, no escape item or no entry gives false.
bool EscapeFound(const SceneInfo& scene, const Puzzle* puzzle)
{
    const PuzzleItem* escape = puzzle ? puzzle->FindEscapeItem() : nullptr;
    if (!escape) {
        return false;
    }
    const FindListEntry* entry = scene.FindTokenByName(escape->GetId());
    if (!entry) {
        entry = scene.FindListEntryByName(escape->GetId());
    }
    return entry && entry->m_Found;
}

// A popup that cannot be found counts as not disabled, so a rule that waits for it does not hold.
bool PopupDisabled(const Puzzle* puzzle, const char16_t* id)
{
    const Popup* popup = puzzle ? puzzle->FindAnyPopup(String(id)) : nullptr;
    return popup && popup->IsDisabled();
}

// One zone still at frame index 0 fails the test, as does a missing scene popup or current frame.
// A frame without zones passes.
bool AllZonesMoved(const Puzzle* puzzle, const char16_t* scenePopupId)
{
    const ScenePopup* popup = puzzle ? puzzle->FindScenePopup(String(scenePopupId)) : nullptr;
    const PopupFrame* frame = popup ? popup->GetCurrentFrame() : nullptr;
    if (!frame) {
        return false;
    }
    const auto& zones = frame->GetZones();
    return std::all_of(zones.begin(), zones.end(),
                       [](const std::unique_ptr<PopupActiveZone>& zone) { return zone->GetFrameIndex() != 0; });
}

} // namespace

bool PopupCondition::IsWinGroup() const
{
    return IsOneOf(kWinGroup, m_Id);
}

bool PopupCondition::IsEventGroup() const
{
    // An id in neither list and without the prefix, such as phone_remind, belongs to the plain
    // group.
    return IsOneOf(kEventGroup, m_Id) || KavellEngine::StartsWith(m_Id.View(), kStoryFlagPrefix);
}

bool PopupCondition::IsSatisfied(IPuzzleBoard& board) const
{
    if (m_Disabled) {
        return false;
    }
    const SceneInfo* scene = board.GetScene();
    ProfileInfo* profile = board.GetProfile();
    const Popup* popup = m_Frame ? m_Frame->GetPopup() : nullptr;
    const Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    // The rules that wait for their first action fire once: running it completes it.
    const bool firstOpen = !m_Actions.empty() && !m_Actions.front()->m_Complete;
    const bool noPopupOpen = !(puzzle && puzzle->GetCurrentPopup());
    const std::u16string_view id = m_Id.View();

    // No items may be left, and a scene with an escape also needs that escape scene completed; if
    // it cannot be found, the rule fails.
    if (id == u"check_win_snf") {
        const SceneInfo* escape = scene ? scene->GetEscape() : nullptr;
        return scene && scene->m_ItemsToWin == 0 && (!scene->m_HasEscape || (escape && escape->m_Status == kSceneCompleted)) &&
               firstOpen;
    }
    if (id == u"check_escape") {
        return firstOpen && scene && EscapeFound(*scene, puzzle);
    }
    if (id == u"check_honeymoon") {
        return firstOpen && profile && profile->GetHoneymoonSceneName() != u"honey_moon_scene_1";
    }
    if (id == u"check_phone_call") {
        return firstOpen && noPopupOpen && scene && CallDue(*scene, 3);
    }
    if (id == u"check_immediate_phone_call") {
        return firstOpen && noPopupOpen;
    }
    if (id == u"check_your_room_1_phone") {
        return firstOpen && noPopupOpen && PopupDisabled(puzzle, u"Gift_popup") && PopupDisabled(puzzle, u"TV_popup");
    }
    // The CAS rules share this gate and do not look at firstOpen or noPopupOpen, so they can hold
    // again after their actions have run.
    const bool casAllowed = puzzle && puzzle->CanCallCAS();
    if (id == u"check_immediate_cas") {
        return casAllowed;
    }
    if (id == u"check_hrs_cas") {
        return casAllowed && AllZonesMoved(puzzle, u"zones_spopup");
    }
    if (id == u"check_cas" || id == u"check_lobby_cas") {
        // With 3 items left both rules are due, with 10 only check_lobby_cas is. A scene the
        // profile names as a CAS scene needs neither the count nor the chance.
        const uint32_t fewLeft = id == u"check_cas" ? 3 : 10;
        return casAllowed && scene && (CallDue(*scene, fewLeft) || (profile && profile->IsCASScene(scene)));
    }
    if (KavellEngine::StartsWith(id, kStoryFlagPrefix)) {
        // The whole id, prefix included, is the key looked up in the profile.
        return profile && profile->GetTransmitedInfo(m_Id);
    }
    if (id == u"phone_remind") {
        return board.CountRemindTest() > kRemindAfterTests;
    }
    // A rule with any other id and no triggers holds at once. Nothing here stops a repeat: the
    // rule holds at each later test while its triggers stay complete.
    return std::all_of(m_Triggers.begin(), m_Triggers.end(), [](const PopupAction* trigger) { return trigger->m_Complete; });
}

} // namespace Petalwick
