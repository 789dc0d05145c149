#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/XmlNode.h"
#include "game/minigames/HexiomPP.h"
#include "game/minigames/PipesPP.h"
#include "game/minigames/ShredderPP.h"
#include "game/minigames/TangramPP.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "tests/game/minigames/MinigameTestTree.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The hosts of the mini-games on their own, without a popup: what they read, keep and write.
class HostPanelsTest : public KavellTest::MinigameTest {
protected:
    template <typename Host>
    Host* MakeHost()
    {
        return Make<Host>(Root(), u"host");
    }
    // The POPUP_PANEL element a host wrote into a popup's element, as text.
    template <typename Host>
    static std::string Saved(const Host& host)
    {
        XmlNode popup(u"POPUP");
        host.SaveState(popup);
        const XmlNode* element = popup.FindChild(u"POPUP_PANEL");
        String text;
        if (element) {
            element->ToString(text);
        }
        return text.ToUtf8();
    }
    static std::unique_ptr<XmlNode> Element(const std::string& text)
    {
        auto element = std::make_unique<XmlNode>();
        EXPECT_TRUE(element->Parse(text, false)) << text;
        return element;
    }
    static void Report(PopupPanel& host, const char16_t* event)
    {
        PopupAction action;
        action.SetEvent(String(event));
        host.OnAction(action, nullptr);
    }
};

std::string PositionsElement(const std::vector<int32_t>& states)
{
    std::string text = "<POPUP_PANEL name='pipes_logic'><m_Position>";
    for (size_t i = 0; i < states.size(); ++i) {
        text += "<m_Position" + std::to_string(i) + " value='" + std::to_string(states[i]) + "' type='int'/>";
    }
    return text + "</m_Position><m_WasWin value='0' type='bool'/></POPUP_PANEL>";
}

} // namespace

// A fresh wiring turns each piece of the target 0 to 3 quarter turns; a saved one comes back as
// written, and one that is not a known state for each of the 35 pieces starts afresh.
TEST_F(HostPanelsTest, TheWiringIsReadBackOnlyWhenEveryPieceIsKnown)
{
    GetThreadRandom().Seed(7);
    PipesPP* host = MakeHost<PipesPP>();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->LoadState(*Element("<POPUP_PANEL name='pipes_logic'/>")));
    int turned = 0;
    for (size_t i = 0; i < PipesTarget().size(); ++i) {
        int32_t state = host->GetPositions()[i];
        int turns = 0;
        while (state != PipesTarget()[i] && turns < 4) {
            state = RotatePipeState(state);
            ++turns;
        }
        EXPECT_EQ(state, PipesTarget()[i]) << i;
        turned += turns;
    }
    EXPECT_GT(turned, 0);

    std::vector<int32_t> saved(PipesTarget().begin(), PipesTarget().end());
    saved[0] = RotatePipeState(saved[0]);
    ASSERT_TRUE(host->LoadState(*Element(PositionsElement(saved))));
    EXPECT_EQ(std::vector<int32_t>(host->GetPositions().begin(), host->GetPositions().end()), saved);
    EXPECT_NE(Saved(*host).find("<m_Position0 type=\"int\" value=\"" + std::to_string(saved[0]) + "\""), std::string::npos);

    const struct {
        const char* what;
        std::vector<int32_t> states;
    } broken[] = {
        {"a piece short", std::vector<int32_t>(saved.begin(), saved.end() - 1)},
        {"a piece too many", [&] { auto more = saved; more.push_back(1); return more; }()},
        {"a state beyond the pieces", [&] { auto wrong = saved; wrong[4] = 15; return wrong; }()},
        {"a negative state", [&] { auto wrong = saved; wrong[4] = -1; return wrong; }()},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host->LoadState(*Element(PositionsElement(saved))));
        ASSERT_TRUE(host->LoadState(*Element(PositionsElement(c.states))));
        EXPECT_NE(std::vector<int32_t>(host->GetPositions().begin(), host->GetPositions().end()), c.states);
        EXPECT_FALSE(host->WasWon());
    }
}

// Only a click event naming one of the 35 pieces turns a piece; nothing turns once won.
TEST_F(HostPanelsTest, OnlyAClickOnAPieceTurnsIt)
{
    PipesPP* host = MakeHost<PipesPP>();
    std::vector<int32_t> start(PipesTarget().begin(), PipesTarget().end());
    start[14] = RotatePipeState(start[14]);
    start[0] = RotatePipeState(start[0]);
    ASSERT_TRUE(host->LoadState(*Element(PositionsElement(start))));
    for (const char16_t* event : {u"change_pipe_frame_35", u"change_pipe_frame_-1", u"change_pipe_frame_x", u"SOLVED"}) {
        Report(*host, event);
    }
    EXPECT_EQ(std::vector<int32_t>(host->GetPositions().begin(), host->GetPositions().end()), start);
    Report(*host, u"change_pipe_frame_14");
    EXPECT_EQ(host->GetPositions()[14], RotatePipeState(start[14]));
}

// A board reported solved twice counts once; the flags are saved and read back.
TEST_F(HostPanelsTest, TheElevatorsBoardsAreCountedOnceEach)
{
    HexiomPP* host = MakeHost<HexiomPP>();
    ASSERT_TRUE(host->LoadState(*Element("<POPUP_PANEL name='hexiom_logic'/>")));
    Report(*host, u"game2");
    Report(*host, u"game2");
    Report(*host, u"game4");
    EXPECT_FALSE(host->IsGameWon(String(u"game1")));
    EXPECT_TRUE(host->IsGameWon(String(u"game2")));
    EXPECT_FALSE(host->IsGameWon(String(u"game4")));
    const std::string saved = Saved(*host);
    EXPECT_NE(saved.find("<m_IsGame2Win type=\"bool\" value=\"1\""), std::string::npos) << saved;
    HexiomPP* again = Make<HexiomPP>(Root(), u"again");
    ASSERT_TRUE(again->LoadState(*Element(saved)));
    EXPECT_TRUE(again->IsGameWon(String(u"game2")));
    EXPECT_FALSE(again->IsGameWon(String(u"game3")));
}

// The shredder's order and state come back as saved; an order that does not hold each stripe
// once, or a state the game does not know, starts the shredder afresh.
TEST_F(HostPanelsTest, TheShreddersOrderIsReadBackOnlyWhenWhole)
{
    ShredderPP* host = MakeHost<ShredderPP>();
    ASSERT_TRUE(host->LoadState(*Element("<POPUP_PANEL name='shredder_logic'/>")));
    EXPECT_TRUE(host->GetStripesOrder().empty());
    EXPECT_EQ(host->GetGameState(), 1);
    host->SetGameProgress({2, 0, 1, 3, 4}, 1);
    const std::string saved = Saved(*host);
    ShredderPP* again = Make<ShredderPP>(Root(), u"again");
    ASSERT_TRUE(again->LoadState(*Element(saved)));
    EXPECT_EQ(again->GetStripesOrder(), (std::vector<int32_t>{2, 0, 1, 3, 4}));
    EXPECT_EQ(again->GetGameState(), 1);

    const struct {
        const char* what;
        std::vector<int32_t> order;
        int32_t state;
    } broken[] = {
        {"a stripe twice", {2, 2, 1, 3, 4}, 1},
        {"a stripe beyond the five", {0, 1, 2, 3, 5}, 1},
        {"a stripe short", {0, 1, 2, 3}, 1},
        {"a state the game does not know", {2, 0, 1, 3, 4}, 7},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        host->SetGameProgress(c.order, c.state);
        ShredderPP* read = Make<ShredderPP>(Root(), u"read");
        ASSERT_TRUE(read->LoadState(*Element(Saved(*host))));
        EXPECT_TRUE(read->GetStripesOrder().empty());
        EXPECT_EQ(read->GetGameState(), 1);
        read->RemoveFromParent(true);
        Step();
    }
}

// Taking up a piece is the script's disable_zone of the zone "<a>_<b>_<n>"; once solved, the
// lock hears nothing more. The pieces and the win are saved.
TEST_F(HostPanelsTest, TheLockKeepsThePiecesTakenUp)
{
    TangramPP* host = MakeHost<TangramPP>();
    ASSERT_TRUE(host->LoadState(*Element("<POPUP_PANEL name='tangram_logic'/>")));
    Report(*host, u"disable_zone");
    EXPECT_EQ(host->GetUsablePieces(), (std::array<bool, 6>{}));
    for (const char16_t* zone : {u"tangram_piece_3", u"tangram_piece_7", u"tangram_piece_x", u"piece_3", u"a_b_6"}) {
        PopupActiveZone owner(nullptr);
        owner.SetId(String(zone));
        PopupAction action;
        action.SetEvent(String(u"disable_zone"));
        action.m_Zone = &owner;
        host->OnAction(action, nullptr);
    }
    EXPECT_EQ(host->GetUsablePieces(), (std::array<bool, 6>{false, false, true, false, false, true}));
    Report(*host, u"SOLVED");
    EXPECT_TRUE(host->WasWon());
    const std::string saved = Saved(*host);
    EXPECT_NE(saved.find("<m_WasWin type=\"bool\" value=\"1\""), std::string::npos) << saved;
    TangramPP* again = Make<TangramPP>(Root(), u"again");
    ASSERT_TRUE(again->LoadState(*Element(saved)));
    EXPECT_TRUE(again->WasWon());
}
