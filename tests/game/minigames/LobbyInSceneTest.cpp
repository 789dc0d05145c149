/*
 * Plays the lobby computer inside a whole puzzle, to check what a login does beyond the mini-game
 * itself. The fixture writes the screen, its popup and the answer dialog as XML, loads a puzzle
 * with one zone in a room popup and one mini-game popup, and then clicks through the user
 * interface with the mouse. The single test runs once for each way of closing the answer and
 * watches two results: the message texts of the zone "screen", and the calls that the board logs.
 * It expects the message to change at the right login, but the win only once the answer is closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "game/minigames/LobbyDialog.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/LobbyPattern.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/PopupActiveZone.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The lobby computer in a mini-game popup of the scene's puzzle: the board hears the win, and
// the computer's zone in the scene gets the message of an unlocked computer.
class LobbyInSceneTest : public PetalwickTest::PuzzleFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The order matters: definitions and their classes are loaded before the puzzle whose popups
    // are built from them, and boxes are given only once the popups' instances exist. A failed
    // assert here ends the setup, and GoogleTest then skips the test body, so the tests may use
    // the pointers unchecked.
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        std::string squares;
        // Square 7, for example, becomes the instance "cell_07" at 108, 64: column 2 and row 1 of
        // a five-wide grid.
        for (int32_t square = 0; square < kLobbySquareCount; ++square) {
            squares += "<Instance type='library' instancename='" + Format(u"cell_%02d", square).ToUtf8() +
                       "' definition='Square' depth='1' create='0' death='1' regx='0' regy='0'><Frame alpha='100' "
                       "transform='1 0 0 1 " + std::to_string(SquareX(square)) + " " + std::to_string(SquareY(square)) +
                       "'/></Instance>";
        }
        XmlNode library;
        ASSERT_TRUE(library.Parse(
            "<l><Definition type='movie' name='Square' length='4' fps='60'/>"
            "<Definition type='movie' name='LoginArt' length='3' fps='60'/>"
            "<Definition type='movie' name='lobby_screen' length='1' fps='60'>" + squares +
                "<Instance type='library' instancename='login_bttn' definition='LoginArt' depth='2' create='0' "
                "death='1' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 300 300'/></Instance></Definition>"
                "<Definition type='movie' name='lobby_popup' length='1' fps='60'><Instance type='library' "
                "instancename='screen' definition='lobby_screen' depth='1' create='0' death='1' regx='0' regy='0'>"
                "<Frame alpha='100' transform='1 0 0 1 0 0'/></Instance></Definition>"
                "<Definition type='movie' name='lobby_dialog_s26' length='1' fps='60'>"
                "<Instance type='library' instancename='ok_bttn' definition='LoginArt' depth='2' create='0' death='1' "
                "regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 60 60'/></Instance></Definition></l>",
            false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), library));
        XmlNode meta;
        // The class names decide what each movie is made as; without LobbyGame on "lobby_screen"
        // the cast below would give null.
        ASSERT_TRUE(meta.Parse("<m><Definition name='LoginArt'><Nuggets><MovieClassNugget><MovieClassName>Button"
                               "</MovieClassName></MovieClassNugget></Nuggets></Definition>"
                               "<Definition name='lobby_screen'><Nuggets><MovieClassNugget><MovieClassName>LobbyGame"
                               "</MovieClassName></MovieClassNugget></Nuggets></Definition>"
                               "<Definition name='lobby_dialog_s26'><Nuggets><MovieClassNugget><MovieClassName>"
                               "LobbyDialog</MovieClassName></MovieClassNugget></Nuggets></Definition></m>",
                               false));
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), data.cache, nullptr, &meta, false));
        ASSERT_TRUE(LoadFile(R"(<PUZZLE name="test">
            <SCENE_POPUP id="room_spopup" external="true" frame="1"><FRAME number="1">
                <ACTIVE_ZONE id="screen" type="click"><MESSAGE text1="A computer" text2="It wants a password"/></ACTIVE_ZONE>
            </FRAME></SCENE_POPUP>
            <MINIGAME_POPUP id="lobby_popup" external="true" frame="1"><FRAME number="1"/></MINIGAME_POPUP>
            </PUZZLE>)"));
        Step();
        // The popups must report themselves ready before they are initialised.
        ASSERT_TRUE(GetPuzzle()->ArePopupsReady());
        GetPuzzle()->InitializePopups();
        Step();
        popup = GetPuzzle()->GetMinigamePopups().front();
        // Checked here because ComputerZone() dereferences the same lookup without a test.
        ASSERT_NE(GetPuzzle()->FindActiveZone(String(u"screen"), true), nullptr);
        game = dynamic_cast<LobbyGame*>(BoardChild("lobby_popup.screen"));
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->GetDialog(), nullptr);
        // The definitions carry no pictures, so these boxes give the mouse something to hit. Their
        // sizes fix the points that the tests click.
        GiveBox("lobby_popup.screen", 500, 400);
        for (int32_t square = 0; square < kLobbySquareCount; ++square) {
            GiveBox("lobby_popup.screen." + Format(u"cell_%02d", square).ToUtf8(), 40, 40);
        }
        GiveBox("lobby_popup.screen.login_bttn", 100, 30);
        GiveBox("lobby_popup.screen.lobby_dialog", 200, 100);
        GiveBox("lobby_popup.screen.lobby_dialog.ok_bttn", 60, 20);
        // The backgrounds lie under the squares and the buttons.
        for (const char* path : {"lobby_popup.screen.box", "lobby_popup.screen.lobby_dialog.box"}) {
            Instance_Base* box = board->FindChildByPath(String::FromAscii(path)).GetAs<Instance_Base>();
            ASSERT_NE(box, nullptr) << path;
            box->MoveToBack();
        }
        popup->Open();
        Step();
        // Drops the calls logged while setting up and opening, so that a test sees just its own.
        board->TakeCalls();
    }

    // A step of 44 with boxes of 40 leaves a gap of 4 between squares, so a click at a square's
    // centre hits no neighbour.
    static int SquareX(int32_t square) { return 20 + 44 * (square % 5); }
    static int SquareY(int32_t square) { return 20 + 44 * (square / 5); }
    // Takes a point in the game's own coordinates, which LocalToGlobal turns into screen
    // coordinates in place. The step afterwards lets the tree update before the test looks at the
    // result.
    void ClickAt(float x, float y)
    {
        float globalX = x;
        float globalY = y;
        game->LocalToGlobal(globalX, globalY);
        PointAt(static_cast<int>(globalX), static_cast<int>(globalY));
        ui.OnMouseDown(0, 0);
        ui.OnMouseUp(0, 0);
        Step();
    }
    // Clicks add to the look a square already has, so this gives the password only when every
    // square starts at look 0.
    void EnterPassword()
    {
        for (int32_t square = 0; square < kLobbySquareCount; ++square) {
            for (int32_t look = 0; look < LobbyPasswordLooks()[static_cast<size_t>(square)]; ++look) {
                ClickAt(static_cast<float>(SquareX(square) + 20), static_cast<float>(SquareY(square) + 20));
            }
        }
    }
    // The middle of the login button: placed at 300, 300 with a box of 100 by 30.
    void PressLogin() { ClickAt(350, 315); }
    LobbyDialog& Dialog() const { return *game->GetDialog(); }
    PopupActiveZone& ComputerZone() const { return *GetPuzzle()->FindActiveZone(String(u"screen"), true); }

    Popup* popup = nullptr;
    LobbyGame* game = nullptr;
};

} // namespace

// A wrong login leaves the scene as it was; the right one unlocks the computer's message, and
// closing its answer, by the button or by a click on it, wins the scene once.
TEST_P(LobbyInSceneTest, TheRightLoginUnlocksTheComputerAndClosingItsAnswerWinsTheScene)
{
    const bool byButton = GetParam();
    // No square has been clicked yet, so this login is a wrong one.
    PressLogin();
    ASSERT_TRUE(Dialog().GetVisible());
    // The button lies at 60, 60 in the dialog and measures 60 by 20, so 90, 70 is its middle.
    ClickAt(Dialog().GetX() + 90, Dialog().GetY() + 70);
    EXPECT_FALSE(Dialog().GetVisible());
    EXPECT_EQ(ComputerZone().GetMessageText1().ToUtf8(), "A computer");
    EXPECT_TRUE(board->TakeCalls().empty());

    EnterPassword();
    PressLogin();
    ASSERT_TRUE(game->IsSolved());
    EXPECT_EQ(ComputerZone().GetMessageText1().ToUtf8(), "That's it! Now the computer is unlocked!");
    // The second text was "It wants a password"; unlocking has to clear it as well as replace the
    // first.
    EXPECT_EQ(ComputerZone().GetMessageText2().ToUtf8(), "");
    EXPECT_TRUE(board->TakeCalls().empty()) << "the scene waits for the answer to close";
    if (byButton) {
        ClickAt(Dialog().GetX() + 90, Dialog().GetY() + 70);
    } else {
        // Inside the dialog's 200 by 100 box but left of and below its button, so the answer
        // itself takes the click.
        ClickAt(Dialog().GetX() + 5, Dialog().GetY() + 95);
    }
    EXPECT_FALSE(Dialog().GetVisible());
    // Comparing the whole list also catches a second win or an unexpected call. Taking the calls
    // empties the log for the check after the next login.
    EXPECT_EQ(board->TakeCalls(), std::vector<std::string>{"WinScene"});
    PressLogin();
    EXPECT_TRUE(board->TakeCalls().empty());
}

// Bool() runs the test with false and true, named "Click" and "Button" in the results.
INSTANTIATE_TEST_SUITE_P(ClosedBy, LobbyInSceneTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Button" : "Click"; });
