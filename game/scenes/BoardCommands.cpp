// The "board." console commands of a running scene.
#include "game/scenes/Board.h"

#include <algorithm>

#include "game/scenes/GamePanel.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// The limits of the gown's two choices in the shop.
constexpr int32_t kGownStyles = 5;
constexpr int32_t kGownColours = 6;
constexpr int32_t kHintsForCommand = 3;

} // namespace

// The first console word picks the branch and the second is its argument. The profile, level and
// panel may each be null, so a branch tests the ones it uses. A word that matches nothing is
// ignored.
void Board::OnCommand(const KavellEngine::StringList& args)
{
    const String command = ConsoleCommandWord(KavellEngine::ConsoleArg(args, 0));
    const String& argument = KavellEngine::ConsoleArg(args, 1);
    ProfileInfo* info = GetProfile();
    LevelInfo* level = GetLevel();
    GamePanel* panel = GetPanel();
    if (command == u"board.winscene") {
        // These are the flags DoPanic sets for the same two scenes, so a scene won by command
        // leaves the same marks in the profile as one ended by panic.
        if (info && m_Scene && m_Scene->m_Name == u"hotel_lobby_scene_2") {
            info->SetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken"), true);
            info->SetTransmitedInfo(String(u"TI_IsWasInstructionToVisitBridesRoom"), true);
        } else if (info && m_Scene && m_Scene->m_Name == u"brides_room_scene_2") {
            info->SetTransmitedInfo(String(u"TI_IsNumberOfBridesRoomShown"), true);
        }
        WinScene();
    } else if (command == u"board.playhint") {
        if (level) {
            // PlayHint refuses to start at zero charges, so the count is filled first. A started
            // flight spends one, 3 to 2, and the second assignment puts it back to 3.
            level->m_Hints = kHintsForCommand;
        }
        PlayHint();
        if (level) {
            level->m_Hints = kHintsForCommand;
        }
    } else if (command == u"board.reconfigurateItemList") {
        if (m_Scene) {
            ReconfigureItemList();
        }
    } else if (command == u"board.addtime") {
        if (level) {
            level->m_TimeLeft += KavellEngine::ParseFloat(argument.View());
        }
    } else if (command == u"board.addcredits") {
        if (info) {
            // Money never goes below nothing.
            const int64_t credits = int64_t(info->m_Credits) + KavellEngine::ParseInt(argument.View());
            // The sum is made in 64 bits, so it can't overflow before the clamp: 100 credits and
            // an argument of -250 give -150, stored as 0.
            info->m_Credits = static_cast<int32_t>(std::clamp<int64_t>(credits, 0, INT32_MAX));
            if (panel) {
                panel->SetMoney(info->m_Credits);
            }
        }
    } else if (command == u"board.changeGown" && info) {
        ShopInfo::BuyStatus gown = info->m_ShopInfo.GetBuyStatus(String(u"Big_Preview_b1"));
        if (!gown.IsValid()) {
            gown.m_num1 = 0;
            gown.m_num2 = 0;
        }
        // Adding 7 and taking the rest by 6 moves the second number one step on and wraps it: 0
        // gives 1, and 5 gives 12 % 6 = 0. The first number stays as it was.
        info->m_ShopInfo.SetBuyStatus(String(u"Big_Preview_b1"), gown.m_num1, (gown.m_num2 + 7) % 6, kGownStyles,
                                      kGownColours);
    }
}

} // namespace Petalwick
