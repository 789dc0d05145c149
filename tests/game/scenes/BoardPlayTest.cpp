#include <gtest/gtest.h>

#include "engine/render/Audio.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Location.h"
#include "game/shell/LocationView.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/RandomState.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using KavellTest::StoreView;
using Petalwick::Board;
using Petalwick::Item;

namespace {

constexpr uint32_t kFoundColour = 0x7792ae;
constexpr uint32_t kUnfoundColour = 0x000f64;

bool ViewLit(GameDriver& game, const std::string& view)
{
    const auto* location = dynamic_cast<Petalwick::LocationView*>(game.Find("_dialogs.MapScreen.locations." + view));
    return location && location->IsActive() && location->GetVisible();
}

Petalwick::SceneInfo* ProfileScene(const char16_t* location, const char16_t* scene)
{
    Petalwick::Locations* locations = Petalwick::GetCurrentProfileLocations();
    Petalwick::Location* found = locations ? locations->FindByTitle(String(location)) : nullptr;
    return found ? found->FindScene(String(scene)) : nullptr;
}

} // namespace

// A plain scene from a lit location: its sound, its effect and the loading overlay come first,
// then the scene with a running clock and its list. Every listed item is found by a click on
// its pixels: it grows, shrinks and goes, and its row greys; the last find returns to the map,
// saved, where the scene's location is no longer lit and the other scene of the level still is.
TEST(BoardPlayTest, APlainSceneIsPlayedThroughToTheMapAndSaved)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.letter_welcome"); }, 60));
    ASSERT_TRUE(game.ClickCentre("_dialogs.letter_welcome.map_letter_OK_bttn"));
    KavellEngine::Audio* audio = KavellEngine::Audio::Get();
    EXPECT_TRUE(audio->IsSoundPlaying(String(u"ui_48_round_finished")));
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*game.GetMap(), "kvr3_hearts_map_1"));
    ASSERT_TRUE(game.StepUntil([&] { return game.GetGame()->GetLoadingOverlay() != nullptr; }, 300));
    EXPECT_EQ(game.GameState(), Petalwick::Game::kScene);
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 60));
    EXPECT_FALSE(game.GetMap()->GetVisible());

    Board& board = *game.GetBoard();
    const Petalwick::SceneInfo& scene = *board.GetScene();
    EXPECT_EQ(scene.m_Name, u"lobby_scene_1");
    EXPECT_EQ(scene.m_ItemsToWin, 10u);
    ASSERT_EQ(game.FindListRows().size(), scene.m_FindList.size());
    for (const GameDriver::ListRow& row : game.FindListRows()) {
        EXPECT_FALSE(row.found) << row.text;
        EXPECT_EQ(row.colour, kUnfoundColour) << row.text;
    }
    // The clock runs and shows whole seconds.
    const float before = Petalwick::GetCurrentProfileInfo()->GetCurrentLevelInfo()->m_TimeLeft;
    game.Step(120);
    EXPECT_NEAR(Petalwick::GetCurrentProfileInfo()->GetCurrentLevelInfo()->m_TimeLeft, before - 2.0f, 1.5f / 60.0f);
    const std::string clock = GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.time_panel.minutes")) + ":" +
                              GameDriver::ShownNumber(game.Find("lobby.ISpyPanel.top.time_panel.seconds"));
    EXPECT_EQ(clock, "14:58");

    int finds = 0;
    while (!game.WantedItems().empty()) {
        const KavellTest::FindResult result = KavellTest::FindFirstWanted(game);
        ASSERT_TRUE(result.clicked) << "find " << finds;
        ++finds;
        // A group's row greys once the last of its items is found.
        const bool done = scene.m_FindList[result.entry]->m_Found;
        const GameDriver::ListRow row = game.FindListRows()[result.entry];
        EXPECT_EQ(row.found, done) << row.text;
        EXPECT_EQ(row.frame, done ? 1u : 0u) << row.text;
        EXPECT_EQ(row.colour, done ? kFoundColour : kUnfoundColour) << row.text;
    }
    EXPECT_EQ(finds, 10);
    // The scene is won once the last find has played its animation.
    EXPECT_EQ(game.BoardState(), Board::kPlaying);
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    EXPECT_EQ(game.GetBoard(), nullptr);
    EXPECT_EQ(game.GetGame()->GetLoadingOverlay(), nullptr);
    EXPECT_FALSE(ViewLit(game, "lobby"));
    EXPECT_TRUE(ViewLit(game, "bakery"));
    const auto store = game.ReadStore();
    StoreView view(store.get());
    EXPECT_EQ(view.SceneMember("Ann", "lobby_scene_1", "m_Status"), "3");
    EXPECT_EQ(view.SceneMember("Ann", "lobby_scene_1", "m_ItemsToWin"), "0");
    EXPECT_EQ(view.SceneMember("Ann", "bakery_scene_1", "m_Status"), "0");
}

// The other scene of the level, jumbled: its entry balloon comes first on every visit, the list
// shows scrambled names, and winning the last scene of the level lights the next level.
TEST(BoardPlayTest, WinningTheLastSceneOfALevelLightsTheNextLevel)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game));
    Petalwick::GetCurrentProfileLocations()->FindByTitle(String(u"Lobby"))->CompleteScene(String(u"lobby_scene_1"));
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.bakery.bg"));
    ASSERT_TRUE(game.AnswerScreen("Game_EnterJumbledLevelBalloon", 400));
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 60));
    Board& board = *game.GetBoard();
    const Petalwick::FindList& list = board.GetScene()->m_FindList;
    const std::vector<GameDriver::ListRow> rows = game.FindListRows();
    ASSERT_EQ(rows.size(), list.size());
    for (size_t index = 0; index < rows.size(); ++index) {
        const Petalwick::FindListEntry& entry = *list[index];
        EXPECT_FALSE(entry.m_JumbledName.IsEmpty()) << entry.m_Name.ToUtf8();
        EXPECT_EQ(rows[index].text, entry.GetShownText().ToUtf8());
        // Every name but a group's count keeps its letters and its first one.
        EXPECT_EQ(entry.m_JumbledName.View().size(), entry.m_Name.View().size());
        EXPECT_EQ(entry.m_JumbledName.View().front(), entry.m_Name.View().front());
    }
    ASSERT_TRUE(KavellTest::FindEverything(game));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    EXPECT_EQ(Petalwick::GetCurrentProfileInfo()->m_CurrentLevelNumber, 2);
    EXPECT_TRUE(ViewLit(game, "lobby"));
    EXPECT_TRUE(ViewLit(game, "bakery"));
    EXPECT_EQ(game.GetMap()->GetLocations().FindByTitle(String(u"Lobby"))->GetProfileScene()->m_Name, u"lobby_scene_2");
}

// In an ordered scene a find out of turn is refused with its balloon, which holds the scene until
// it is closed; the first wanted item is found. The list shows the translated names until the
// dictionary is found.
TEST(BoardPlayTest, AnOrderedSceneRefusesAFindOutOfTurn)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 2));
    // The scene's list is drawn at random.
    KavellTest::SeedRandom(5);
    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg"));
    ASSERT_TRUE(game.AnswerScreen("Game_EnterOrderedLevelBalloon", 400));
    ASSERT_TRUE(game.StepUntil([&] { return game.BoardPlays(); }, 60));
    Board& board = *game.GetBoard();
    Petalwick::SceneInfo& scene = *board.GetScene();
    EXPECT_EQ(scene.m_Name, u"lobby_scene_2");
    // The dictionary is always wanted; the translated names show until it is found.
    ASSERT_FALSE(scene.m_FindList.empty());
    EXPECT_EQ(scene.m_FindList.front()->m_ID, u"phrasebook_dictionary");
    const auto translated = [&] {
        int count = 0;
        for (const auto& entry : scene.m_FindList) {
            count += entry->m_TranslatedName.IsEmpty() ? 0 : 1;
        }
        return count;
    };
    EXPECT_EQ(translated(), static_cast<int>(scene.m_FindList.size()));
    EXPECT_EQ(game.FindListRows()[1].text, scene.m_FindList[1]->GetShownText().ToUtf8());
    EXPECT_EQ(scene.m_FindList[1]->GetShownName(), scene.m_FindList[1]->m_TranslatedName);

    const std::vector<std::vector<std::string>> wanted = game.WantedItems();
    ASSERT_GE(wanted.size(), 2u);
    const uint32_t toWin = scene.m_ItemsToWin;
    ASSERT_TRUE(game.ClickItem(wanted[1].front()));
    EXPECT_EQ(board.GetState(), Board::kPaused);
    EXPECT_FALSE(scene.m_FindList[1]->m_Found);
    EXPECT_EQ(scene.m_ItemsToWin, toWin);
    EXPECT_EQ(board.FindItemByInstanceName(String::FromAscii(wanted[1].front()))->GetState(), Item::kWaiting);
    ASSERT_TRUE(game.AnswerScreen("Game_OutOfOrderBalloon"));
    EXPECT_TRUE(game.BoardPlays());

    const KavellTest::FindResult first = KavellTest::FindFirstWanted(game);
    ASSERT_TRUE(first.clicked);
    EXPECT_EQ(first.entry, 0u);
    EXPECT_TRUE(scene.m_FindList.front()->m_Found);
    EXPECT_EQ(scene.m_ItemsToWin, toWin - 1);
    EXPECT_EQ(translated(), 0);
    EXPECT_EQ(game.FindListRows()[1].text, scene.m_FindList[1]->m_Name.ToUtf8());
}

// The level clock loses the 32-bit float nearest 1/60 s a play step, so that a 600-second level
// is lost at the 36,007th step; its dialog starts the level over.
TEST(BoardPlayTest, RunningOutOfTimeLosesTheSceneAndRestartsTheLevel)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(KavellTest::StartPlayer(game, 1, 300));
    ASSERT_TRUE(game.EnterScene("lobby"));
    Board& board = *game.GetBoard();
    Petalwick::ProfileInfo& info = *Petalwick::GetCurrentProfileInfo();
    Petalwick::LevelInfo& level = *info.GetCurrentLevelInfo();
    ASSERT_TRUE(KavellTest::FindFirstWanted(game).clicked);
    info.m_Credits = 450;
    // A paused scene keeps its time.
    board.Pause();
    const float paused = level.m_TimeLeft;
    game.Step(30);
    EXPECT_EQ(level.m_TimeLeft, paused);
    board.Resume();
    // Stepped without drawing: only the clock is looked at until the scene is lost.
    level.m_TimeLeft = 600.0f;
    int steps = 0;
    while (board.GetState() == Board::kPlaying && steps < 40000) {
        board.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 36007);
    EXPECT_EQ(board.GetState(), Board::kLost);
    EXPECT_EQ(level.m_TimeLeft, 0.0f);
    ASSERT_TRUE(game.AnswerScreen("Game_YouLoseDialog"));
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 120));
    EXPECT_EQ(info.m_Credits, 300);
    EXPECT_EQ(level.m_TimeLeft, level.m_InitialTime);
    const Petalwick::SceneInfo* scene = ProfileScene(u"Lobby", u"lobby_scene_1");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->m_FindList.empty());
    EXPECT_EQ(scene->m_ItemsToWin, 10u);
    EXPECT_EQ(scene->m_Status, Petalwick::kSceneAvailable);
    const auto store = game.ReadStore();
    EXPECT_EQ(StoreView(store.get()).RecordMember("Ann", "m_Credits"), "300");
}

