#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Instance_Movie.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Hud.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;
using Petalwick::Hud;

namespace {

struct HudCase {
    const char* what;
    float timeLeft;
    bool relaxed;
    int32_t level;
    int32_t credits;
    int32_t dice;
    // What the HUD's parts show; the minutes and seconds only on the timed clock.
    uint32_t clockFrame;
    const char* minutes;
    const char* seconds;
    const char* points;
    const char* dieces;
};

} // namespace

// The HUD shows the current profile's money (with thousands separators) and its dice from the
// left, and the time left of its level, or the relaxed look; a time no clock can show is shown as 0 or as the most
// the clock holds.
TEST(HudTest, TheHudShowsTheCurrentProfile)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann"}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    Hud* hud = game.GetMap()->GetHud();
    ASSERT_NE(hud, nullptr);
    Petalwick::ProfileInfo* info = Petalwick::GetCurrentProfileInfo();
    ASSERT_NE(info, nullptr);

    const float infinity = std::numeric_limits<float>::infinity();
    const HudCase cases[] = {
        {"125.9 s left shows 2:05", 125.9f, false, 1, 100, 0, 0, " 2", "05", "100   ", "0 "},
        {"a second short of a minute", 59.99f, false, 1, 100, 0, 0, " 0", "59", "100   ", "0 "},
        {"the relaxed look", 125.9f, true, 1, 100, 0, 1, "", "", "100   ", "0 "},
        {"no record of the level shows 0:00", 125.9f, false, 33, 100, 0, 0, " 0", "00", "100   ", "0 "},
        {"thousands separators and dice", 600.0f, false, 1, 12345, 7, 0, "10", "00", "12,345 ", "7 "},
        {"a negative time shows 0:00", -5.0f, false, 1, 0, 0, 0, " 0", "00", "0     ", "0 "},
        {"an endless time shows 0:00", infinity, false, 1, 0, 0, 0, " 0", "00", "0     ", "0 "},
        {"no number of seconds shows 0:00", std::numeric_limits<float>::quiet_NaN(), false, 1, 0, 0, 0, " 0", "00", "0     ", "0 "},
        {"a time past the clock shows its most", 1.0e9f, false, 1, 0, 0, 0, "99", "59", "0     ", "0 "},
    };
    for (const HudCase& c : cases) {
        SCOPED_TRACE(c.what);
        info->m_CurrentLevelNumber = c.level;
        info->m_Relaxed = c.relaxed;
        info->m_Credits = c.credits;
        info->m_BluebirdsFound = c.dice;
        if (Petalwick::LevelInfo* level = info->GetCurrentLevelInfo()) {
            level->m_TimeLeft = c.timeLeft;
        }
        hud->RefreshAll();
        // The numbers made on a change of the clock's frame lay themselves out when ready.
        game.Step(2);
        auto* clock = game.FindMovie("_dialogs.MapScreen.hud.clock");
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(clock->GetVisible());
        EXPECT_EQ(clock->GetFrame(), c.clockFrame);
        EXPECT_EQ(GameDriver::ShownNumber(game.Find("_dialogs.MapScreen.hud.clock.minutes")), c.minutes);
        EXPECT_EQ(GameDriver::ShownNumber(game.Find("_dialogs.MapScreen.hud.clock.seconds")), c.seconds);
        EXPECT_EQ(GameDriver::ShownNumber(game.Find("_dialogs.MapScreen.hud.points")), c.points);
        EXPECT_EQ(GameDriver::ShownNumber(game.Find("_dialogs.MapScreen.hud.dieces")), c.dieces);
    }
}
