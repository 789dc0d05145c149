#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/LobbyDialog.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/LobbyPattern.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

constexpr float kSquareStep = 44;

// The login screen "screen" in a popup: 25 squares of four looks, 40 pixels each, and the
// login button below them; the answer dialog is made by the game from its definition.
class LobbyGameTest : public KavellTest::MinigameTest {
protected:
    void SetUp() override
    {
        MinigameTest::SetUp();
        LoadDefinitions(
            "<Definition type='movie' name='Square' length='4' fps='60'/>"
            "<Definition type='movie' name='LoginArt' length='3' fps='60'/>"
            "<Definition type='movie' name='lobby_dialog_s26' length='1' fps='60'>"
            "<Instance type='library' instancename='ok_bttn' definition='LoginArt' depth='2' create='0' death='1' "
            "regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 60 60'/></Instance>"
            "<Instance type='text' instancename='text' text='' face='DejaVu Sans' size='16' color='0' align='left' "
            "width='180' height='40' depth='1' create='0' death='1' regx='0' regy='0'>"
            "<Frame alpha='100' transform='1 0 0 1 10 10'/></Instance></Definition>");
        LoadMeta("<Definition name='LoginArt'><Nuggets><MovieClassNugget><MovieClassName>Button</MovieClassName>"
                 "</MovieClassNugget></Nuggets></Definition>"
                 "<Definition name='lobby_dialog_s26'><Nuggets><MovieClassNugget><MovieClassName>LobbyDialog"
                 "</MovieClassName></MovieClassNugget></Nuggets></Definition>");
        game = Make<LobbyGame>(*Make(Root(), u"popup"), u"screen");
        Box(*game, 500, 400, u"bg");
        for (int32_t square = 0; square < kLobbySquareCount; ++square) {
            auto* cell = Make(*game, std::u16string(Format(u"cell_%02d", square).View()), SquareX(square), SquareY(square),
                              "Square", nullptr);
            Box(*cell, 40, 40);
        }
        Box(*Make<Button>(*game, u"login_bttn", 300, 300, "LoginArt", nullptr), 100, 30);
        Step(2);
        dialog = game->GetDialog();
        ASSERT_NE(dialog, nullptr);
        // The answer's picture, and its button's.
        Box(*dialog, 200, 100, u"back");
        Box(*dynamic_cast<Instance_Movie*>(dialog->FindChildByPath(String(u"ok_bttn")).GetAs<Instance_Base>()), 60, 20);
    }

    static float SquareX(int32_t square) { return 20 + kSquareStep * static_cast<float>(square % 5); }
    static float SquareY(int32_t square) { return 20 + kSquareStep * static_cast<float>(square / 5); }
    Instance_Movie* Square(int32_t square) const
    {
        return dynamic_cast<Instance_Movie*>(game->FindChildByPath(Format(u"cell_%02d", square)).GetAs<Instance_Base>());
    }
    Button* Login() const { return dynamic_cast<Button*>(game->FindChildByPath(String(u"login_bttn")).GetAs<Instance_Base>()); }
    void ClickSquare(int32_t square, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            ClickAt(SquareX(square) + 20, SquareY(square) + 20);
        }
    }
    void PressLogin() { ClickAt(350, 315); }
    // Sets every square to the look the password wants of it.
    void EnterPassword()
    {
        for (int32_t square = 0; square < kLobbySquareCount; ++square) {
            ClickSquare(square, LobbyPasswordLooks()[static_cast<size_t>(square)]);
        }
    }
    std::string Answer() const
    {
        return dynamic_cast<Instance_Text*>(dialog->FindChildByPath(String(u"text")).GetAs<Instance_Base>())->GetTextString().ToUtf8();
    }
    // A click on the answer's picture, away from its button.
    void ClickAnswer() { ClickAt(dialog->GetX() + 5, dialog->GetY() + 95); }

    LobbyGame* game = nullptr;
    LobbyDialog* dialog = nullptr;
};

} // namespace

// A pattern is 25 tokens of a square's two-digit number and its look, 124 characters; a click
// replaces one token.
TEST(LobbyPatternTest, PatternsAreTokensOfSquaresAndLooks)
{
    LobbyLooks looks = {};
    looks[7] = 3;
    String pattern = MakeLobbyPattern(looks);
    EXPECT_EQ(pattern.View().size(), 124u);
    EXPECT_EQ(pattern.ToUtf8().substr(0, 34), "00_0 01_0 02_0 03_0 04_0 05_0 06_0");
    EXPECT_EQ(pattern.ToUtf8().substr(35, 4), "07_3");
    EXPECT_TRUE(ReplaceLobbyToken(pattern, String(u"07"), 3, 0));
    EXPECT_EQ(pattern, MakeLobbyPattern(LobbyLooks{}));
    EXPECT_FALSE(ReplaceLobbyToken(pattern, String(u"07"), 3, 0));
    EXPECT_EQ(MakeLobbyPattern(LobbyPasswordLooks()).View().size(), 124u);
}

// Each click turns a square to its next look; four bring it and the pattern back.
TEST_F(LobbyGameTest, FourClicksBringASquareBack)
{
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_FALSE(dialog->GetInputEnabled());
    const String start = game->GetCurrentPattern();
    ClickSquare(12);
    EXPECT_EQ(Square(12)->GetFrame(), 1u);
    const String once = game->GetCurrentPattern();
    EXPECT_NE(once, start);
    EXPECT_NE(once.ToUtf8().find("12_1"), std::string::npos);
    ClickSquare(12, 3);
    EXPECT_EQ(Square(12)->GetFrame(), 0u);
    EXPECT_EQ(game->GetCurrentPattern(), start);
    ClickSquare(3, 5);
    EXPECT_EQ(Square(3)->GetFrame(), 1u);
    LobbyLooks looks = {};
    looks[3] = 1;
    EXPECT_EQ(game->GetCurrentPattern(), MakeLobbyPattern(looks));
}

// A wrong login resets every square, those that were right too, and answers so; while the
// answer shows the squares take no clicks and the button waits.
TEST_F(LobbyGameTest, AWrongLoginResetsEverySquare)
{
    EnterPassword();
    ClickSquare(12);
    EXPECT_EQ(Square(12)->GetFrame(), 0u);
    PressLogin();
    EXPECT_FALSE(game->IsSolved());
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_TRUE(dialog->GetInputEnabled());
    EXPECT_FALSE(dialog->GetSuccess());
    EXPECT_EQ(Answer(), "Incorrect Password!\nClick to continue...");
    EXPECT_FALSE(Login()->GetEnabled());
    EXPECT_EQ(game->GetCurrentPattern(), MakeLobbyPattern(LobbyLooks{}));
    for (int32_t square = 0; square < kLobbySquareCount; ++square) {
        EXPECT_EQ(Square(square)->GetFrame(), 0u) << square;
    }
    // The answer lies over the squares: a click there does not reach them.
    ClickSquare(18);
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_EQ(Square(18)->GetFrame(), 0u);
}

// Closing the answer to a wrong login, by its button or by a click on it, gives the button
// back, so the password still unlocks the computer; only the exact password does.
TEST_F(LobbyGameTest, TheAnswerToAWrongLoginLeavesThePuzzleSolvable)
{
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "closed by a click on the answer" : "closed by its button");
        PressLogin();
        ASSERT_TRUE(dialog->GetVisible());
        if (byClick) {
            ClickAnswer();
        } else {
            ClickAt(dialog->GetX() + 90, dialog->GetY() + 70);
        }
        EXPECT_FALSE(dialog->GetVisible());
        EXPECT_FALSE(dialog->GetInputEnabled());
        EXPECT_TRUE(Login()->GetEnabled());
    }

    // One square a look short fails.
    EnterPassword();
    ClickSquare(12, 3);
    PressLogin();
    EXPECT_FALSE(game->IsSolved());
    ClickAnswer();

    EnterPassword();
    EXPECT_EQ(game->GetCurrentPattern(), game->GetTargetPattern());
    PressLogin();
    EXPECT_TRUE(game->IsSolved());
    EXPECT_TRUE(dialog->GetSuccess());
    EXPECT_EQ(Answer(), "Reservations found! Welcome to the resort.\nClick to continue...");
    ClickAnswer();
    EXPECT_FALSE(dialog->GetVisible());
    // Solved, the squares and the button change nothing any more.
    ClickSquare(0);
    EXPECT_EQ(Square(0)->GetFrame(), 0u);
    EXPECT_EQ(game->GetCurrentPattern(), game->GetTargetPattern());
    EXPECT_FALSE(Login()->GetEnabled());
}
