#include <gtest/gtest.h>

#include <string>

#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/LevelList.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/plays/ScenePlays.h"
#include "tests/game/scenes/plays/SceneVisit.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;
using KavellTest::StoreView;
using Petalwick::Game;

namespace {

constexpr char kPlayer[] = "Rosalind";

// The first start of the game on an empty store: the intro skipped with a click, the first
// player's name typed into the profile dialog, and on the map the opening letter read; then, from
// the main menu, the tutorial balloons switched off in the options.
void FirstStart(GameDriver& game)
{
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StepUntil([&] { return game.GameState() == Game::kIntro; }, 10));
    game.Step(10);
    game.Click(512, 384);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ProfileDialog"); }, 500));
    game.Type(kPlayer);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ProfileDialog.okButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns() && game.IsScreenOpen("_dialogs.letter_dosier"); }, 100));
    ASSERT_TRUE(game.ClickCentre("_dialogs.letter_dosier.dosier_letter_OK_bttn"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.letter_dosier"); }, 60));

    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.mainMenu"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.MainMenuDialog"); }, 60));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MainMenuDialog.optionsButton"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.OptionsDialog"); }, 60));
    ASSERT_TRUE(game.ClickOpaque("_dialogs.OptionsDialog._UI_TutorialBalloons"));
    ASSERT_TRUE(game.ClickCentre("_dialogs.OptionsDialog.okButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.OptionsDialog"); }, 60));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MainMenuDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.MainMenuDialog") && game.MapRuns(); }, 60));

    EXPECT_FALSE(Petalwick::GetCurrentProfileInfo()->m_TutorialBalloonsEnable);
    const auto store = game.ReadStore();
    const StoreView view(store.get());
    EXPECT_EQ(view.CurrentProfile(), kPlayer);
    EXPECT_EQ(view.RecordMember(kPlayer, "m_CurrentLevelNumber"), "1");
}

// The map's view of the location of that title.
std::string ViewOf(GameDriver& game, const KavellEngine::String& title)
{
    const Petalwick::Location* location = game.GetMap()->GetLocations().FindByTitle(title);
    return location ? location->m_ViewName.ToUtf8() : std::string();
}

} // namespace

// The sample game from its first start to its end: every level that levels.xml defines, in order,
// each scene of a level entered from the map and won by the player's moves; after each scene the
// store on disk holds it completed, and after each level the next level is current. The last
// level ends the game with its dialog.
TEST(WholeGamePlayTest, TheSampleGameIsPlayedFromTheFirstStartToItsEnd)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_NO_FATAL_FAILURE(FirstStart(game));

    const Petalwick::LevelList& levels = game.GetMap()->GetLevels();
    ASSERT_FALSE(levels.m_Levels.empty());
    for (const auto& level : levels.m_Levels) {
        SCOPED_TRACE("level " + std::to_string(level->m_Number));
        ASSERT_EQ(game.GetMap()->GetCurrentLevelNumber(), level->m_Number);
        for (const Petalwick::LevelEntry& entry : level->m_Entries) {
            const std::string scene = entry.m_SceneName.ToUtf8();
            SCOPED_TRACE(scene);
            const KavellTest::ScenePlay play = KavellTest::FindScenePlay(scene);
            if (!play) {
                GTEST_SKIP() << "played up to level " << level->m_Number << ", whose scene " << scene
                             << " has no play yet";
            }
            ASSERT_TRUE(KavellTest::EnterSceneFromMap(game, ViewOf(game, entry.m_LocationTitle), scene));
            ASSERT_TRUE(play(game));
            ASSERT_TRUE(KavellTest::LeaveWonSceneForMap(game));
            // The won scene is saved with the level it was won in, and with the options chosen.
            const auto store = game.ReadStore();
            const StoreView view(store.get());
            EXPECT_EQ(view.SceneMember(kPlayer, scene, "m_Status"), "3");
            EXPECT_EQ(view.RecordMember(kPlayer, "m_CurrentLevelNumber"), std::to_string(level->m_Number));
            EXPECT_EQ(view.RecordMember(kPlayer, "m_TutorialBalloonsEnable"), "0");
        }
    }
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Game_YouWonDialog"); }, 300));
    ASSERT_TRUE(game.AnswerScreen("Game_YouWonDialog"));
}
