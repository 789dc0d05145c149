#include <gtest/gtest.h>

#include "game/scenes/Board.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

namespace {

using KavellEngine::String;
using Petalwick::Board;

// Panic in a casino scene skips the scene's game; a scene whose data lacks that game (its card
// panel, its table game, its repair machine) is still won, and the cards and the repair machine
// leave it without its help button.
TEST(CasinoPanicTest, PanicWinsACasinoSceneWhoseGameIsMissing)
{
    const struct {
        const char16_t* scene;
        int32_t buttonAfter;
    } cases[] = {
        {u"casino_scene_1", 2},
        {u"casino_scene_2_3", 0},
        {u"casino_scene_2_4", 0},
        {u"casino_scene_3", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.scene).ToUtf8());
        KavellTest::TempFolder user;
        KavellTest::GameDriver game{user.Path()};
        ASSERT_TRUE(KavellTest::StartPlayer(game, 3));
        // The room of the casino's sample, played under the name of each casino scene.
        Petalwick::SceneInfo scene{String(c.scene), String(u"casino"), 50};
        ASSERT_TRUE(KavellTest::PlayScene(game, scene));
        Board* board = game.GetBoard();
        ASSERT_NE(board, nullptr);
        board->DoPanic();
        EXPECT_TRUE(board->IsWonOrWinning());
        EXPECT_EQ(scene.m_BttnType, c.buttonAfter);
        game.Step(5);
        EXPECT_EQ(scene.m_Status, Petalwick::kSceneCompleted);
    }
}

} // namespace
