// Clicks that find nothing. A miss far enough from the previous one, or the first after a calm
// while, counts; three that come within a second of each other cost the player time, or money
// when the profile plays relaxed. The first counted misses explain themselves with balloons.
#include "game/scenes/Board.h"

#include <algorithm>
#include <cmath>

#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// Misses closer than this to the previous one are one and the same.
constexpr float kSameMissDistance = 5.0f;
// Seconds after a counted miss in which the next ones add up.
constexpr float kRapidMissSeconds = 1.0f;
constexpr int32_t kMissesForPenalty = 3;
constexpr int32_t kMissesForBalloon = 3;
constexpr float kPenaltySeconds = 30.0f;
constexpr int32_t kPenaltyCredits = 25;
// The money counter on the side panel.
constexpr int32_t kMoneyCounterX = 100;
constexpr int32_t kMoneyCounterY = 84;
constexpr int32_t kBuildAnItemScene = 2;
constexpr int32_t kPanicHelpButton = 1;

} // namespace

void Board::OnMissClick(float x, float y)
{
    if (m_Scene->m_Type == kBuildAnItemScene) {
        return;
    }
    const float distance = std::hypot(x - m_LastMissX, y - m_LastMissY);
    m_LastMissX = x;
    m_LastMissY = y;
    if (m_RapidMisses != 0 && !(distance > kSameMissDistance && m_MissTimer > 0.0f)) {
        return;
    }
    m_MissTimer = kRapidMissSeconds;
    if (++m_RapidMisses >= kMissesForPenalty) {
        ApplyMissClickPenalty();
        m_RapidMisses = 0;
        return;
    }
    OnRapidMiss();
}

void Board::OnRapidMiss()
{
    const String& name = m_Scene->m_Name;
    bool howTo = false;
    if (name == u"hotel_bakery_wedding_crisis") {
        howTo = ShowBalloonOnce(String(u"Game_BakeryCrisisHowToDragBalloon"), 110, 250, 80);
    } else if (name == u"brides_room_wedding_crisis") {
        howTo = ShowBalloonOnce(String(u"Game_BridesRoomCrisisHowToDragBalloon"), 250, 280, 80);
    } else if (name == u"french_bistro_scene_2") {
        // The table's things are found in its close-up: a miss over the room says so.
        const Puzzle* puzzle = Puzzle::Of(*m_Scene);
        const Item* wanted = FindFirstWantedItem();
        if ((!puzzle || !puzzle->GetCurrentPopup()) && wanted && wanted->IsInPopup()) {
            howTo = ShowBalloonOnce(String(u"Game_AboutTableZoomBalloon"), 320, 400, 40);
        }
    }
    if (++m_SingleMisses >= kMissesForBalloon && !howTo) {
        ShowBalloonOnce(String(u"Game_SNFSingleBadClickBalloon"), 160, 134, 20);
    }
    PlaySound(u"ui_60_wrong_action_puzzles");
}

void Board::ApplyMissClickPenalty()
{
    ProfileInfo* info = GetProfile();
    if (!info || m_Scene->m_TimeOff || IsCASScene()) {
        return;
    }
    const bool panicButton = m_Scene->m_BttnType == kPanicHelpButton;
    GamePanel* panel = GetPanel();
    if (!info->m_Relaxed) {
        ShowBalloonOnce(String(panicButton ? u"Game_BadClickingPanicBalloon" : u"Game_BadClickingBalloon"), 120, 34, 20);
        if (LevelInfo* level = GetLevel()) {
            level->ConsumeTime(kPenaltySeconds);
            level->m_RealTime += static_cast<int32_t>(kPenaltySeconds);
        }
        if (panel) {
            panel->StartTimeBlink();
        }
    } else {
        ShowBalloonOnce(String(panicButton ? u"Game_BadClickingPanicRelaxBalloon" : u"Game_BadClickingRelaxBalloon"),
                        120, 34, 20);
        const int32_t before = info->m_Credits;
        info->m_Credits = std::max(0, before - kPenaltyCredits);
        if (panel && before > 0) {
            panel->PlayLostMoneyEffect(kMoneyCounterX, kMoneyCounterY);
        }
        if (panel) {
            panel->UpdateMoney();
        }
    }
    PlaySound(u"random_click_penalty");
}

Item* Board::FindFirstWantedItem() const
{
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (entry && !entry->m_Found) {
            return FindItemByInstanceName(entry->m_ID);
        }
    }
    return nullptr;
}

} // namespace Petalwick
