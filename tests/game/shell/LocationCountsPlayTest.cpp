#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/Board.h"
#include "game/shell/Game.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellTest::GameDriver;

namespace {

struct Counts {
    std::string found;
    std::string total;
};

std::string Trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What the location's circle on the map shows: the items found and the items to find.
Counts MapCounts(GameDriver& game, const std::string& view)
{
    const std::string circle = "_dialogs.MapScreen.locations." + view + ".circle.";
    return {Trimmed(GameDriver::ShownNumber(game.Find(circle + "number_1"))),
            Trimmed(GameDriver::ShownNumber(game.Find(circle + "number_2")))};
}

// Into the location's scene from the map, past the balloons that greet it, until it takes input.
bool EnterPastBalloons(GameDriver& game, const std::string& view)
{
    if (!game.ClickCentre("_dialogs.MapScreen.locations." + view + ".bg")) {
        return false;
    }
    return game.StepUntil(
        [&] {
            for (const KavellEngine::Instance_Base* screen : game.FindMovie("_dialogs")->GetChildren()) {
                const std::string name = screen->GetName().ToUtf8();
                if (name.ends_with("Balloon") && game.IsScreenOpen("_dialogs." + name)) {
                    game.AnswerScreen(name);
                }
            }
            const Petalwick::Board* board = game.GetBoard();
            return game.BoardPlays() && board->IsInputReady();
        },
        600);
}

struct LevelCase {
    int32_t level;
    std::vector<const char*> views;
};

} // namespace

// The find-list scenes of the locations count their items on the map before the player has
// been there, as they will count them once entered: the count the scene sets up, none found.
TEST(LocationCountsPlayTest, ALocationsFindListShowsItsCountOnTheMapBeforeTheFirstVisit)
{
    const LevelCase cases[] = {
        {8, {"lobby", "bakery", "reception"}},
        {9, {"lobby", "bakery", "reception"}},
        {10, {"lobby", "bakery", "reception"}},
        {11, {"lobby", "bakery", "reception"}},
    };
    for (const LevelCase& c : cases) {
        KavellTest::TempFolder user;
        GameDriver game(user.Path());
        ASSERT_TRUE(KavellTest::StartPlayer(game, c.level));
        for (const char* view : c.views) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", " + view);
            const Counts before = MapCounts(game, view);
            ASSERT_TRUE(EnterPastBalloons(game, view));
            const Petalwick::SceneInfo& scene = *game.GetBoard()->GetScene();
            ASSERT_EQ(scene.m_CircleIcon, 0) << scene.m_Name.ToUtf8();
            EXPECT_GT(scene.m_InitialItemsToWin, 0u) << scene.m_Name.ToUtf8();
            EXPECT_EQ(before.found, "0") << scene.m_Name.ToUtf8();
            EXPECT_EQ(before.total, std::to_string(scene.m_InitialItemsToWin)) << scene.m_Name.ToUtf8();
            const std::string found = std::to_string(scene.m_InitialItemsToWin - scene.m_ItemsToWin);
            const std::string total = std::to_string(scene.m_InitialItemsToWin);
            // Back on the map the circle shows the scene's own count.
            game.GetGame()->CloseBoard(false);
            ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 300));
            const Counts after = MapCounts(game, view);
            EXPECT_EQ(after.found, found);
            EXPECT_EQ(after.total, total);
        }
    }
}
