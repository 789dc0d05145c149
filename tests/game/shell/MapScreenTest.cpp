#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Hud.h"
#include "game/shell/Location.h"
#include "game/shell/LocationView.h"
#include "game/shell/Locations.h"
#include "game/shell/MainMenuDialog.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/plays/FindListPlay.h"
#include "tests/game/scenes/plays/SceneVisit.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::MapScreen;

namespace {

constexpr const char* kLobby = "_dialogs.MapScreen.locations.lobby";
constexpr const char* kBakery = "_dialogs.MapScreen.locations.bakery";

// The sample map's two locations as their views show them; an unlit view is hidden, and its
// icon and background are not looked at.
struct ViewLook {
    bool active;
    int32_t circle = -1;
    uint32_t background = 0;
};

ViewLook Look(GameDriver& game, const std::string& view)
{
    const auto* location = dynamic_cast<Petalwick::LocationView*>(game.Find(view));
    const Instance_Movie* circle = game.FindMovie(view + ".circle");
    const Instance_Movie* background = game.FindMovie(view + ".bg");
    return {location && location->IsActive() && location->GetVisible(), circle ? static_cast<int32_t>(circle->GetFrame()) : -1,
            background ? background->GetFrame() : 99u};
}

class MapScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
    }

    Petalwick::ProfileInfo& Record() { return *Petalwick::GetCurrentProfileInfo(); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// Winning a level moves the profile to the next level the data defines and lights its views;
// "map.gotolevel" takes only levels of 1 to 32.
TEST_F(MapScreenTest, LevelsAdvanceToDefinedLevelsAndLightTheirViews)
{
    struct Case {
        const char* command;
        int32_t level;
        ViewLook lobby;
        ViewLook bakery;
    };
    const Case cases[] = {
        {"", 1, {true, 0, 0}, {true, 0, 0}},
        // Level 2: the lobby's second scene and the bakery's crisis, in the crisis look.
        {"map.winlevel", 2, {true, 0, 0}, {true, 2, 3}},
        {"map.gotolevel 0", 2, {true, 0, 0}, {true, 2, 3}},
        {"map.gotolevel 33", 2, {true, 0, 0}, {true, 2, 3}},
        // Level 3: the casino's room in the lobby, in the casino look; the bakery has no scene.
        {"map.winlevel", 3, {true, 1, 0}, {false}},
        // Level 4: the storeroom in the lobby, in the puzzle look; the bakery has no scene.
        {"map.winlevel", 4, {true, 3, 0}, {false}},
        // Level 5: the lobby's office, a puzzle scene.
        {"map.winlevel", 5, {true, 3, 0}, {false}},
        // Level 6 is the reception's alone.
        {"map.winlevel", 6, {false}, {false}},
        // Level 7: the close-ups, the sitting room in the lobby and the jeweller's visit in the
        // bakery, both in the puzzle look.
        {"map.winlevel", 7, {true, 3, 0}, {true, 3, 0}},
        // Level 8: the counting locations, the lobby's bags and the bakery's eggs, in the find-list look.
        {"map.winlevel", 8, {true, 0, 0}, {true, 0, 0}},
        // Level 9: the gallery in the lobby and the bakery's list of what the crisis lost, both in the
        // find-list look.
        {"map.winlevel", 9, {true, 0, 0}, {true, 0, 0}},
        // The last level is the airport's alone.
        {"map.gotolevel 32", 32, {false}, {false}},
        // Level 1 is won already: entering the map moves on to level 2 at once, itself won.
        {"map.gotolevel 1", 2, {false}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        game.Console(c.command);
        game.Step(2);
        EXPECT_EQ(Record().m_CurrentLevelNumber, c.level);
        EXPECT_EQ(game.MapState(), MapScreen::kRunning);
        for (const auto& [view, expected] : {std::pair{kLobby, c.lobby}, std::pair{kBakery, c.bakery}}) {
            const ViewLook look = Look(game, view);
            EXPECT_EQ(look.active, expected.active) << view;
            if (expected.active) {
                EXPECT_EQ(look.circle, expected.circle) << view;
                EXPECT_EQ(look.background, expected.background) << view;
            }
        }
    }
    // A new level starts from the money the profile has when it begins.
    EXPECT_EQ(Record().m_BeginCredits, Record().m_Credits);
}

TEST_F(MapScreenTest, TheHoneymoonCommandSwitchesBetweenTheTwoScenesAndBack)
{
    const String before = Record().m_HoneymoonSceneName;
    game.Console("map.changeHoneymoon");
    EXPECT_EQ(Record().m_HoneymoonSceneName, u"santarini_scene_1");
    game.Console("map.changeHoneymoon");
    EXPECT_EQ(Record().m_HoneymoonSceneName, before);
    Record().m_HoneymoonSceneName = String(u"somewhere_else");
    game.Console("map.changeHoneymoon");
    EXPECT_EQ(Record().m_HoneymoonSceneName, u"honey_moon_scene_1");
}

// A find-list scene's circle shows the items found and the items to find.
TEST_F(MapScreenTest, AViewCountsTheItemsFound)
{
    Petalwick::SceneInfo* scene = game.GetMap()->GetLocations().FindByTitle(String(u"Bakery"))->GetProfileScene();
    ASSERT_NE(scene, nullptr);
    scene->m_InitialItemsToWin = 12;
    scene->m_ItemsToWin = 5;
    dynamic_cast<Petalwick::LocationView*>(game.Find(kBakery))->Refresh();
    game.Step(2);
    EXPECT_EQ(GameDriver::ShownNumber(game.Find(std::string(kBakery) + ".circle.number_1")), " 7");
    EXPECT_EQ(GameDriver::ShownNumber(game.Find(std::string(kBakery) + ".circle.number_2")), "12");
}

// The view's background follows the mouse; pressing and letting go elsewhere enters nothing.
TEST_F(MapScreenTest, AViewAnswersTheMouseOnItsBackground)
{
    const auto* background = game.FindMovie(std::string(kBakery) + ".bg");
    ASSERT_NE(background, nullptr);
    game.MoveMouse(836, 360);
    EXPECT_EQ(background->GetFrame(), 1u);
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"ui_53_unlocked_location_on_mouse_over")));
    game.Windows().LastWindow()->UserButton(0, true);
    game.Pump();
    EXPECT_EQ(background->GetFrame(), 2u);
    game.MoveMouse(500, 700);
    game.Windows().LastWindow()->UserButton(0, false);
    game.Pump();
    EXPECT_EQ(background->GetFrame(), 0u);
    EXPECT_EQ(game.MapState(), MapScreen::kRunning);
}

// A click on a location whose scene has a letter opens the letter; its button enters the scene,
// which shows the icon after the letter from then on.
TEST_F(MapScreenTest, ALetterComesBeforeItsScene)
{
    ASSERT_TRUE(game.ClickCentre(std::string(kLobby) + ".bg"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.letter_welcome"); }, 60));
    EXPECT_EQ(game.MapState(), MapScreen::kRunning);
    ASSERT_TRUE(game.ClickCentre("_dialogs.letter_welcome.map_letter_OK_bttn"));
    // The hearts rise over the view before the scene opens.
    bool hearts = false;
    for (const auto* child : game.FindMovie("_dialogs.MapScreen")->GetChildren()) {
        hearts = hearts || KavellEngine::StartsWith(child->GetName().View(), u"kvr3_hearts_map_1");
    }
    EXPECT_TRUE(hearts);
    const Petalwick::SceneInfo* scene = game.GetMap()->GetLocations().FindByTitle(String(u"Lobby"))->GetProfileScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->m_NeedToShowLetter);
    EXPECT_EQ(scene->m_CircleIcon, scene->m_CircleAfterLetterIcon);
    EXPECT_EQ(game.MapState(), MapScreen::kEnteringScene);
    // The scene is entered once the hearts over the view have faded.
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 400));
    EXPECT_TRUE(game.GetGame()->IsLibraryLoaded(String(u"lobby")));
    EXPECT_EQ(game.GameState(), Petalwick::Game::kScene);
    EXPECT_FALSE(game.GetMap()->GetVisible());
}

// A balloon shows once per profile, and not at all while balloons are off.
TEST_F(MapScreenTest, ABalloonShowsOncePerProfile)
{
    const String balloon(u"Map_LobbyIntroduceBalloon");
    Record().m_TutorialBalloonsEnable = false;
    game.GetMap()->ShowBalloonOnce(balloon, 580, 360, 0);
    EXPECT_FALSE(Record().IsTutorialShown(balloon));
    EXPECT_EQ(game.Find("_dialogs.Map_LobbyIntroduceBalloon"), nullptr);
    Record().m_TutorialBalloonsEnable = true;
    game.GetMap()->ShowBalloonOnce(balloon, 580, 360, 0);
    EXPECT_TRUE(Record().IsTutorialShown(balloon));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Map_LobbyIntroduceBalloon"); }, 60));
    EXPECT_FLOAT_EQ(game.Find("_dialogs.Map_LobbyIntroduceBalloon")->GetX(), 580.0f);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Map_LobbyIntroduceBalloon.okButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.Map_LobbyIntroduceBalloon"); }, 60));
    game.GetMap()->ShowBalloonOnce(balloon, 580, 360, 0);
    game.Step(2);
    EXPECT_EQ(game.Find("_dialogs.Map_LobbyIntroduceBalloon"), nullptr);
}

// The lobby won, its end message goes back to the map on the player's press; the release that
// follows lands on the map but is no click there, so no balloon opens to catch the player's
// next click on a location.
TEST_F(MapScreenTest, TheReleaseThatEndsASceneBringsNoBalloon)
{
    ASSERT_TRUE(KavellTest::EnterSceneFromMap(game, "lobby", "lobby_scene_1"));
    // The scene's own balloons are not what this is about; the map's come on again.
    KavellTest::AnswerOpenScreens(game);
    Record().m_TutorialBalloonsEnable = false;
    ASSERT_TRUE(KavellTest::PlayFindList(game));
    Record().m_TutorialBalloonsEnable = true;
    const std::string message = std::string("_dialogs.") + String(Petalwick::SceneCompleteMessage::kScreenName).ToUtf8();
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(message); }, 900));
    game.Step(Petalwick::SceneCompleteMessage::kIgnoredFrames + 1);
    game.Press(600, 400);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 900));
    game.Release();
    game.Step(60);
    EXPECT_FALSE(Record().IsTutorialShown(String(u"Map_LobbyIntroduceBalloon")));
    EXPECT_EQ(game.Find("_dialogs.Map_LobbyIntroduceBalloon"), nullptr);
    // The next click on a location is the location's.
    ASSERT_TRUE(game.ClickCentre(std::string(kBakery) + ".bg"));
    EXPECT_TRUE(game.StepUntil([&] { return game.MapState() == MapScreen::kEnteringScene || game.BoardPlays(); }, 60));
}

// On a map without a letter open, a release on the ground at level 1 brings the balloon.
TEST_F(MapScreenTest, TheLobbyBalloonComesWithAReleaseOnTheMap)
{
    const String balloon(u"Map_LobbyIntroduceBalloon");
    game.Click(600, 740);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Map_LobbyIntroduceBalloon"); }, 120));
    EXPECT_TRUE(Record().IsTutorialShown(balloon));
}

// Level 32 with the honeymoon won shows the fireworks and the dialog once, even while the pointer
// over the HUD has its movie on another frame; they come again only after a record that has not
// finished was current in between.
TEST_F(MapScreenTest, TheEndOfTheGameIsCelebratedOnce)
{
    Record().m_CurrentLevelNumber = MapScreen::kLastLevel;
    Record().m_HoneymoonSceneComplete = true;
    game.Step(2);
    const Instance_Movie* hud = game.FindMovie("_dialogs.MapScreen.hud");
    EXPECT_EQ(hud->GetFrame(), 1u);
    EXPECT_NE(game.Find("_dialogs.MapScreen.kvr3_firework_end_1"), nullptr);
    EXPECT_NE(game.Find("_dialogs.Game_YouWonDialog"), nullptr);
    // No second show while the game stays won.
    auto fireworks = [&game = game] {
        int count = 0;
        for (const auto* child : game.FindMovie("_dialogs.MapScreen")->GetChildren()) {
            count += child->GetName() == u"kvr3_firework_end_1" ? 1 : 0;
        }
        return count;
    };
    game.Step(10);
    EXPECT_EQ(fireworks(), 1);
    Record().m_HoneymoonSceneComplete = false;
    game.Step(2);
    EXPECT_EQ(hud->GetFrame(), 0u);
    EXPECT_EQ(fireworks(), 0);
}

// The HUD's menu button opens the main menu as not coming from a scene, centred on the screen;
// its cancel button closes it.
TEST_F(MapScreenTest, TheHudOpensTheMainMenu)
{
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.mainMenu"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.MainMenuDialog"); }, 60));
    const auto* menu = dynamic_cast<Petalwick::MainMenuDialog*>(game.Find("_dialogs.MainMenuDialog"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsOpenedFromScene());
    EXPECT_FLOAT_EQ(menu->GetX(), static_cast<float>(static_cast<int>((1024.0f - menu->GetScreenWidth()) / 2.0f)));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MainMenuDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.MainMenuDialog"); }, 60));
}
