#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::kSamplePuzzle;

namespace {

using Strings = std::vector<std::string>;

class PopupTest : public PetalwickTest::PuzzleFixture {
protected:
    // Loads the file, lets the popups report ready and initialises them, as the board does.
    void Start(const std::string& xml)
    {
        ASSERT_TRUE(LoadFile(xml));
        Step();
        ASSERT_TRUE(GetPuzzle()->ArePopupsReady());
        GetPuzzle()->InitializePopups();
        board->TakeCalls();
    }
    Popup& Find(const char16_t* id) const { return *GetPuzzle()->FindAnyPopup(id); }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (const std::string& call : board->TakeCalls()) {
            if (call.rfind("MessageScreen ", 0) == 0) {
                names.push_back(call.substr(14));
            }
        }
        return names;
    }
};

} // namespace

TEST_F(PopupTest, OnlyOneCloseUpIsOpenAndOnlyItsOwnCloseForgetsIt)
{
    Start(kSamplePuzzle);
    Puzzle& puzzle = *GetPuzzle();
    Popup& closeup = Find(u"closeup_popup");
    Popup& drawer = Find(u"drawer_popup");
    EXPECT_FALSE(closeup.GetVisible());
    EXPECT_TRUE(Find(u"room_spopup").GetVisible());

    puzzle.OpenPopup(u"closeup_popup");
    Step();
    EXPECT_EQ(puzzle.GetCurrentPopup(), &closeup);
    EXPECT_TRUE(closeup.IsOpen());
    EXPECT_TRUE(closeup.GetVisible());
    puzzle.OpenPopup(u"drawer_popup");
    EXPECT_FALSE(drawer.IsOpen());

    // Another popup closing leaves the open one current, so a second one cannot open beside it.
    drawer.Close();
    EXPECT_EQ(puzzle.GetCurrentPopup(), &closeup);
    puzzle.OpenPopup(u"drawer_popup");
    EXPECT_FALSE(drawer.IsOpen());

    // The close cross of the border closes the popup the player sees.
    auto* cross = dynamic_cast<Button*>(closeup.FindDescendant(String(u"cross")).GetAs<Instance_Base>());
    ASSERT_NE(cross, nullptr);
    board->TakeCalls();
    cross->Click(0);
    EXPECT_FALSE(closeup.IsOpen());
    EXPECT_EQ(puzzle.GetCurrentPopup(), nullptr);
    EXPECT_EQ(board->TakeCalls(), (Strings{"UpdateHelpButtons"}));

    // A disabled close-up neither opens nor glints.
    drawer.SetDisabled(true);
    puzzle.OpenPopup(u"drawer_popup");
    EXPECT_EQ(puzzle.GetCurrentPopup(), nullptr);
}

TEST_F(PopupTest, AnActivatorOpensItsCloseUpOnceAndOtherItemsTakeTheirClicks)
{
    Start(kSamplePuzzle);
    Puzzle& puzzle = *GetPuzzle();
    board->SetPosition(0, 0);
    GiveBox("cabinet", 100, 100);
    BoardChild("cabinet")->SetPosition(300, 300);
    PointAt(350, 350);
    EXPECT_TRUE(puzzle.OnSceneClick());
    EXPECT_EQ(puzzle.GetCurrentPopup(), &Find(u"closeup_popup"));
    EXPECT_EQ(board->TakeCalls(), (Strings{"RaisePanel", "ArmMiss", "UpdateHelpButtons"}));
    // The second click is taken and opens nothing more.
    EXPECT_TRUE(puzzle.OnSceneClick());
    EXPECT_TRUE(board->TakeCalls().empty());
    // Beside the cabinet, no item takes the click.
    PointAt(250, 350);
    EXPECT_FALSE(puzzle.OnSceneClick());
}

TEST_F(PopupTest, FrameChangesThatFramesAskForRunAfterTheFrameInOrderAndACycleEnds)
{
    Start(R"(<PUZZLE><POPUP id="closeup_popup" external="true" frame="1">
        <FRAME number="1"><ACTION event="show" target="a"/><ACTION goto_frame="2"/><ACTION goto_frame="3"/>
            <ACTION event="show" target="a done"/></FRAME>
        <FRAME number="2"><ACTION event="show" target="b"/><ACTION goto_frame="4"/></FRAME>
        <FRAME number="3"><ACTION event="show" target="c"/></FRAME>
        <FRAME number="4"><ACTION event="show" target="d"/></FRAME>
    </POPUP><SCENE_POPUP id="room_spopup" external="true" frame="1">
        <FRAME number="1"><ACTION event="show" target="loop"/><ACTION goto_frame="2"/></FRAME>
        <FRAME number="2"><ACTION goto_frame="1"/></FRAME>
    </SCENE_POPUP></PUZZLE>)");
    Popup& closeup = Find(u"closeup_popup");
    Shown();
    closeup.GotoFrame(0);
    // Each frame is entered after the one that asked for it, its own requests first.
    EXPECT_EQ(Shown(), (Strings{"a", "a done", "b", "d", "c"}));
    EXPECT_EQ(closeup.GetCurrentFrame()->GetNumber(), 3u);
    EXPECT_EQ(closeup.GetFrameIndex(), 2);

    // Frames that send each other round stop after a bounded number of changes.
    Find(u"room_spopup").GotoFrame(0);
    const Strings loops = Shown();
    EXPECT_EQ(loops.size(), static_cast<size_t>(Popup::kMaxFrameChanges / 2));
}

TEST_F(PopupTest, APopupStartsOnItsFrameOfARunAndIsPlacedRightOfTheSidePanel)
{
    Start(R"(<PUZZLE><POPUP id="closeup_popup" external="true" frame="3"><FRAME number="1" interval="4"/></POPUP>
        <POPUP id="drawer_popup" external="false" frame="1" width="300"><FRAME number="1"/></POPUP>
        <MINIGAME_POPUP id="game_popup" external="true" frame="1"><FRAME number="1"/></MINIGAME_POPUP>
        <SCENE_POPUP id="room_spopup" external="true" frame="1" dx="10.7" dy="20.2"><FRAME number="1"/></SCENE_POPUP>
        </PUZZLE>)");
    Popup& closeup = Find(u"closeup_popup");
    ASSERT_EQ(closeup.GetFrames().size(), 4u);
    GetPuzzle()->OpenPopup(u"closeup_popup");
    EXPECT_EQ(closeup.GetCurrentFrame()->GetNumber(), 3u);
    EXPECT_EQ(closeup.GetFrame(), 2u);
    closeup.GotoNextFrame();
    EXPECT_EQ(closeup.GetCurrentFrame()->GetNumber(), 4u);

    // Without a position, a popup is centred right of x = 222 with its own size, also when only
    // its width is given. Its size takes in its border, 23 to the left and 31 above: 423 x 331.
    GiveBox("drawer_popup", 400, 300);
    Popup& drawer = Find(u"drawer_popup");
    drawer.Place();
    EXPECT_FLOAT_EQ(drawer.GetX(), 411.0f);
    EXPECT_FLOAT_EQ(drawer.GetY(), 218.0f);
    // A scene popup goes where its data puts it; a mini-game popup is centred right of x = 200,
    // its border 15 above it.
    EXPECT_FLOAT_EQ(Find(u"room_spopup").GetX(), 10.7f);
    auto& game = *GetPuzzle()->GetMinigamePopups().front();
    GiveBox("game_popup", 200, 100);
    game.Open();
    EXPECT_FLOAT_EQ(game.GetX(), 512.0f);
    EXPECT_FLOAT_EQ(game.GetY(), 326.0f);
}

TEST_F(PopupTest, TheZoneUnderThePointerShowsItsMessageAndGlintsAgainOnlyAfterTheCountdown)
{
    Start(kSamplePuzzle);
    Puzzle& puzzle = *GetPuzzle();
    GiveBox("room_spopup.shelf", 50, 50);
    GiveBox("room_spopup.door", 50, 50);
    GiveBox("room_spopup", 600, 600);
    PopupFrame& room = *Find(u"room_spopup").GetCurrentFrame();
    // The shelf lies at (800, 200) on the screen.
    PointAt(810, 210);
    EXPECT_TRUE(room.ShowHoverMessage());
    EXPECT_EQ(board->shownMessage, "A shelf|");
    PopupActiveZone* shelf = puzzle.FindActiveZone(u"shelf", true);
    EXPECT_EQ(puzzle.GetOverGlowZone(), shelf);
    EXPECT_EQ(puzzle.GetOverGlowCountdown(), Puzzle::kOverGlowFrames);
    for (int frame = 0; frame < 10; ++frame) {
        puzzle.CountDownOverGlow();
        room.ShowHoverMessage();
    }
    EXPECT_EQ(puzzle.GetOverGlowCountdown(), Puzzle::kOverGlowFrames - 10);
    for (int frame = 0; frame <= Puzzle::kOverGlowFrames - 10; ++frame) {
        puzzle.CountDownOverGlow();
    }
    EXPECT_EQ(puzzle.GetOverGlowZone(), nullptr);
    room.ShowHoverMessage();
    EXPECT_EQ(puzzle.GetOverGlowZone(), shelf);

    // The door has a message of its own; between zones the frame's message shows, but not at
    // the popup's border.
    PointAt(610, 210);
    EXPECT_TRUE(room.ShowHoverMessage());
    EXPECT_EQ(board->shownMessage, "A door|$param_9$");
    PointAt(300, 300);
    EXPECT_TRUE(room.ShowHoverMessage());
    EXPECT_EQ(board->shownMessage, "The room|");
    board->shownMessage.clear();
    PointAt(205, 300);
    EXPECT_FALSE(room.ShowHoverMessage());
    EXPECT_TRUE(board->shownMessage.empty());
}

TEST(PopupZoneMask, TheWindowAroundThePointIsClippedToTheMask)
{
    // One opaque pixel at the mask's left edge, row 5 of a 10 x 10 mask.
    std::vector<uint32_t> mask(100, 0x00ffffff);
    mask[5 * 10 + 0] = 0xff000000;
    const struct {
        float x;
        float y;
        bool hit;
    } cases[] = {{2.0f, 5.0f, true},  {3.4f, 5.0f, true},  {3.5f, 5.0f, false}, {-3.4f, 5.0f, true},
                 {-3.5f, 5.0f, false}, {0.0f, 8.0f, true}, {0.0f, 8.6f, false}, {0.0f, 2.4f, false},
                 {0.0f, 2.5f, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
        EXPECT_EQ(MaskHasOpaqueAround(mask, 10, 10, test.x, test.y), test.hit);
    }
    // Alpha 60 is not opaque, 61 is.
    mask[5 * 10 + 0] = 60u << 24;
    EXPECT_FALSE(MaskHasOpaqueAround(mask, 10, 10, 0.0f, 5.0f));
    mask[5 * 10 + 0] = 61u << 24;
    EXPECT_TRUE(MaskHasOpaqueAround(mask, 10, 10, 0.0f, 5.0f));
}
