#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/HexiomGame.h"
#include "game/minigames/PipesPP.h"
#include "game/minigames/TangramPP.h"
#include "game/minigames/Tangrams.h"
#include "game/minigames/LobbyDialog.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/LobbyPattern.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/ShredderPP.h"
#include "game/minigames/ShredderStripe.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/plays/LobbyOfficePlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::Format;
using KavellEngine::String;
using KavellTest::GameDriver;
using namespace Petalwick;

// The office of the sample's lobby, played from the map at level 5: its corners hold the
// mini-games, each played to its end as a player does, with the mouse.
namespace {

constexpr char kOffice[] = "office";

class OfficePlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same boards in every run, whatever ran before.
        KavellEngine::GetThreadRandom().Seed(31);
        game.SeedStore({{.name = "Ann", .level = 5, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(KavellTest::EnterLobbyOffice(game));
        puzzle = game.GetBoard()->GetPuzzle();
        ASSERT_NE(puzzle, nullptr);
    }

    static std::string In(const std::string& path) { return std::string(kOffice) + "." + path; }
    template <typename T>
    T* Get(const std::string& path) const
    {
        return dynamic_cast<T*>(game.Find(In(path)));
    }
    // Clicks a zone of the office and steps until the popup it opens is shown.
    Popup* Open(const std::string& zone, const char16_t* popup)
    {
        Popup* opened = KavellTest::OpenOfficePopup(game, zone, popup);
        EXPECT_NE(opened, nullptr) << zone;
        return opened;
    }
    std::string ZoneMessage(const String& zone) const
    {
        const PopupActiveZone* found = puzzle->FindActiveZone(zone, true);
        return found ? found->GetMessageText1().ToUtf8() : std::string("(no zone)");
    }
    static bool IsPlaying(const char16_t* sound) { return KavellEngine::Audio::Get()->IsSoundPlaying(String(sound)); }
    static void CentreOf(KavellEngine::Instance_Base& instance, int& x, int& y) { KavellTest::ScreenCentre(instance, x, y); }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Puzzle* puzzle = nullptr;
};

} // namespace

// The computer refuses a wrong login and gives its button back; the squares set to the heart of
// the shredded page unlock it, and closing its welcome wins the office.
TEST_F(OfficePlayTest, TheLobbyComputerTakesThePasswordAndWinsTheOffice)
{
    Popup* computer = Open("screen", u"computer_popup");
    ASSERT_NE(computer, nullptr);
    auto* screen = Get<LobbyGame>("computer_popup.screen");
    ASSERT_NE(screen, nullptr);
    LobbyDialog* answer = screen->GetDialog();
    ASSERT_NE(answer, nullptr);
    EXPECT_FALSE(answer->GetVisible());

    ASSERT_TRUE(game.ClickCentre(In("computer_popup.screen.login_bttn")));
    EXPECT_TRUE(answer->GetVisible());
    EXPECT_TRUE(IsPlaying(u"wrong_password"));
    ASSERT_TRUE(game.ClickCentre(In("computer_popup.screen.lobby_dialog.ok_bttn")));
    EXPECT_FALSE(answer->GetVisible());
    EXPECT_TRUE(Get<KavellEngine::Button>("computer_popup.screen.login_bttn")->GetEnabled());

    for (int32_t square = 0; square < kLobbySquareCount; ++square) {
        for (int32_t look = 0; look < LobbyPasswordLooks()[static_cast<size_t>(square)]; ++look) {
            ASSERT_TRUE(game.ClickCentre(In(Format(u"computer_popup.screen.cell_%02d", square).ToUtf8())));
        }
    }
    EXPECT_EQ(screen->GetCurrentPattern(), screen->GetTargetPattern());
    EXPECT_TRUE(IsPlaying(u"square_comp_screen_on_click"));
    game.MoveMouse(1010, 740);
    game.Step(5);

    // The heart as the page shows it: the squares take the colours of their looks.
    const GameDriver::Frame frame = game.Capture();
    const KavellTest::SampleImage rose("office/images/computer_square_3.png");
    const KavellTest::SampleImage dark("office/images/computer_square_0.png");
    int x = 0;
    int y = 0;
    CentreOf(*game.Find(In("computer_popup.screen.cell_12")), x, y);
    int darkX = 0;
    int darkY = 0;
    CentreOf(*game.Find(In("computer_popup.screen.cell_00")), darkX, darkY);
    KavellTest::CheckPixels(frame, {{x, y, KavellTest::Rgb(rose.At(24, 24)), "the middle square, rose"},
                                    {darkX, darkY, KavellTest::Rgb(dark.At(24, 24)), "the first square, dark"}});
    KavellTest::MatchGolden(frame, "office_computer_golden.png");

    ASSERT_TRUE(game.ClickCentre(In("computer_popup.screen.login_bttn")));
    EXPECT_TRUE(screen->IsSolved());
    EXPECT_TRUE(IsPlaying(u"computer_puzzle_solved"));
    EXPECT_EQ(dynamic_cast<KavellEngine::Instance_Text*>(answer->FindChildByPath(String(u"text")).GetAs<KavellEngine::Instance_Base>())
                  ->GetTextString()
                  .ToUtf8(),
              "Reservations found! Welcome to the resort.\nClick to continue...");
    EXPECT_EQ(ZoneMessage(String(u"screen")), "That's it! Now the computer is unlocked!");
    EXPECT_FALSE(game.GetBoard()->IsWonOrWinning());
    ASSERT_TRUE(game.ClickCentre(In("computer_popup.screen.lobby_dialog.ok_bttn")));
    ASSERT_NE(game.GetBoard(), nullptr);
    EXPECT_TRUE(game.GetBoard()->IsWonOrWinning());
    // The won office's message leads back to the map, and the office is saved as completed.
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "lobby_office", "m_Status"), "3");
}

// The stripes come out of the shredder's bin in an order that leaves none at home; swapping
// them two at a time locks each that lands at home, until the page is whole.
TEST_F(OfficePlayTest, TheShreddedPageIsPiecedBackTogether)
{
    Popup* shredder = Open("click_to_show_shredder_popup", u"shredder_popup");
    ASSERT_NE(shredder, nullptr);
    ASSERT_TRUE(game.ClickCentre(In("shredder_popup.bin")));
    game.Step(3);
    EXPECT_EQ(shredder->GetCurrentFrame()->GetNumber(), 2u);
    auto* page = Get<ShredderGame>("shredder_popup.shredder.shredder_game_logic");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetGameState(), ShredderGame::kPlaying);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(page->IsInPlace(i)) << i;
    }

    int swaps = 0;
    for (int32_t place = 0; place < 5 && page->GetGameState() == ShredderGame::kPlaying; ++place) {
        if (page->IsInPlace(place)) {
            continue;
        }
        const std::vector<int32_t> order = page->GetOrder();
        const auto home = static_cast<int32_t>(std::find(order.begin(), order.end(), place) - order.begin());
        for (int32_t stripe : {order[static_cast<size_t>(place)], place}) {
            ASSERT_TRUE(game.ClickCentre(In(Format(u"shredder_popup.shredder.shredder_game_logic.stripe_%d", stripe).ToUtf8())));
        }
        game.Step();
        ++swaps;
        if (page->GetGameState() == ShredderGame::kSolved) {
            break;
        }
        EXPECT_TRUE(page->IsInPlace(place)) << place;
        EXPECT_EQ(page->GetStripe(place)->GetStripeState(), ShredderStripe::kInPlace);
        EXPECT_NE(home, place);
    }
    // No stripe starts at home: a cycle of five takes four swaps, a pair and a cycle of three three.
    EXPECT_GE(swaps, 3);
    EXPECT_LE(swaps, 4);
    ASSERT_EQ(page->GetGameState(), ShredderGame::kSolved);
    EXPECT_EQ(page->GetFrame(), ShredderGame::kSolvedFrame);
    EXPECT_EQ(shredder->GetCurrentFrame()->GetMessageText1().ToUtf8(),
              "It seemed impossible, but the paper was pieced back together,");
    EXPECT_FALSE(puzzle->FindActiveZone(String(u"click_to_show_shredder_popup"), true)->IsGlowable());
    game.MoveMouse(1010, 740);
    game.Step(5);

    // The whole page stands where the first stripe stood.
    const GameDriver::Frame frame = game.Capture();
    const KavellTest::SampleImage whole("office/images/shredder_page.png");
    float x = 0;
    float y = 0;
    page->LocalToGlobal(x, y);
    KavellTest::CheckPixels(frame, {{int(x) + 182, int(y) + 173, KavellTest::Rgb(whole.At(182, 173)), "the heart's rose middle"},
                                    {int(x) + 5, int(y) + 5, KavellTest::Rgb(whole.At(5, 5)), "the paper"}});
    KavellTest::MatchGolden(frame, "office_shredder_golden.png");
}

// Each of the elevator's three boards is solved by dragging tiles onto each other; a solved
// board takes no more drags and gives its board's message.
TEST_F(OfficePlayTest, TheElevatorsBoardsAreSolvedByDraggingTheirTiles)
{
    ASSERT_NE(Open("elevator", u"hexiom_popup"), nullptr);
    for (const char* name : {"game1", "game2", "game3"}) {
        SCOPED_TRACE(name);
        auto* board = Get<HexiomGame>(std::string("hexiom_popup.") + name);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->GetInputEnabled());
        ASSERT_FALSE(KavellTest::HexiomSolvingOrder(board->GetBoard()).empty());
        ASSERT_TRUE(KavellTest::SolveHexiomBoard(game, *board));
        EXPECT_TRUE(board->GetBoard().IsSolved());
        EXPECT_FALSE(board->GetInputEnabled());
        EXPECT_EQ(ZoneMessage(String::FromAscii(name)),
                  "|S|MSG|There! That should trigger the elevator doors to open. Fingers crossed...|");
    }
    EXPECT_TRUE(IsPlaying(u"one_hexion_finished"));
    // The host lit a bulb for each board, counts none left, and opened the elevator.
    for (const char* bulb : {"game1_bulb", "game2_bulb", "game3_bulb"}) {
        EXPECT_EQ(Get<KavellEngine::Instance_Movie>(std::string("hexiom_popup.") + bulb)->GetFrame(), 1u) << bulb;
    }
    EXPECT_EQ(Get<KavellEngine::Instance_Text>("hexiom_logic.list.count")->GetTextString().ToUtf8(), "0");
    EXPECT_EQ(puzzle->FindScenePopup(String(u"Hole_spopup"))->GetFrameIndex(), 1);
    EXPECT_EQ(puzzle->FindScenePopup(String(u"pause_logic_spopup"))->GetFrameIndex(), 1);
    game.MoveMouse(1010, 740);
    game.Step(5);
    const GameDriver::Frame frame = game.Capture();
    const KavellTest::SampleImage panel("office/images/hexiom_panel.png");
    float x = 0;
    float y = 0;
    game.Find(In("hexiom_popup.game_bounds"))->LocalToGlobal(x, y);
    KavellTest::CheckPixels(frame, {{int(x) + 280, int(y) + 120, KavellTest::Rgb(panel.At(280, 120)), "the panel between the boards"}});
    KavellTest::MatchGolden(frame, "office_hexiom_golden.png");
}

// The alarm's wiring starts each piece a few quarter turns off; turning every piece back to
// where the wiring wants it disables the alarm, and the host remembers it.
TEST_F(OfficePlayTest, TheSafesAlarmIsDisabledByTurningItsPipes)
{
    Popup* safe = Open("safe", u"pipes_popup");
    ASSERT_NE(safe, nullptr);
    auto* host = dynamic_cast<PipesPP*>(safe->GetPanel());
    ASSERT_NE(host, nullptr);
    ASSERT_FALSE(host->WasWon());
    int turns = 0;
    for (int32_t piece = 0; piece < kPipePieceCount; ++piece) {
        const std::string button = Format(u"pipes_popup.safe_alarm_logic.pipe_%d_%d", piece / 5, piece % 5).ToUtf8();
        for (int tries = 0; tries < 4 && host->GetPositions()[size_t(piece)] != PipesTarget()[size_t(piece)]; ++tries) {
            ASSERT_TRUE(game.ClickCentre(In(button))) << button;
            ++turns;
            EXPECT_EQ(Get<KavellEngine::Instance_Movie>(button + ".label")->GetFrame(),
                      uint32_t(host->GetPositions()[size_t(piece)]));
        }
        EXPECT_EQ(host->GetPositions()[size_t(piece)], PipesTarget()[size_t(piece)]) << piece;
    }
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(host->WasWon());
    EXPECT_EQ(safe->GetFrameIndex(), 2);
    EXPECT_TRUE(IsPlaying(u"alarm_disabled"));
    // A solved wiring turns no more.
    const PipeStates solved = host->GetPositions();
    ASSERT_TRUE(game.ClickCentre(In("pipes_popup.safe_alarm_logic.pipe_0_0")));
    EXPECT_EQ(host->GetPositions(), solved);
    game.MoveMouse(1010, 740);
    game.Step(5);

    // The green lamp of the quiet alarm, and the closed end the wiring starts from.
    const GameDriver::Frame frame = game.Capture();
    const KavellTest::SampleImage off("office/images/pipes_alarm_off.png");
    const KavellTest::SampleImage end("office/images/pipe_11.png");
    float lampX = 0;
    float lampY = 0;
    game.Find(In("pipes_popup.alarm_off"))->LocalToGlobal(lampX, lampY);
    float pipeX = 0;
    float pipeY = 0;
    game.Find(In("pipes_popup.safe_alarm_logic.pipe_0_0"))->LocalToGlobal(pipeX, pipeY);
    KavellTest::CheckPixels(frame, {{int(lampX) + 20, int(lampY) + 20, KavellTest::Rgb(off.At(20, 20)), "the lamp, green"},
                                    {int(pipeX) + 26, int(pipeY) + 26, KavellTest::Rgb(end.At(26, 26)), "the closed end"}});
    KavellTest::MatchGolden(frame, "office_pipes_golden.png");
}

// The lock's pieces are taken up one by one from where they lie and dragged into the outline;
// the last one opens it, and its host moves the scene on.
TEST_F(OfficePlayTest, TheTangramLockIsFilledWithItsPieces)
{
    Popup* lock = Open("archive", u"tangram_popup");
    ASSERT_NE(lock, nullptr);
    auto* host = dynamic_cast<TangramPP*>(lock->GetPanel());
    auto* board = Get<Tangrams>("tangram_popup.logic");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsStarted());
    for (int32_t piece = 1; piece <= Tangrams::kPieceCount; ++piece) {
        ASSERT_TRUE(game.ClickOpaque(In(Format(u"tangram_popup.tangram_piece_%d", piece).ToUtf8())));
        game.Step(2);
        EXPECT_TRUE(host->GetUsablePieces()[size_t(piece - 1)]) << piece;
        EXPECT_TRUE(board->GetPlayerPieces()[size_t(piece - 1)].m_Usable) << piece;
    }
    for (int32_t i = 0; i < Tangrams::kPieceCount; ++i) {
        const TangramPiece& target = board->GetTargetPieces()[size_t(i)];
        KavellTest::DragTangramPieceHome(game, *board, i);
        EXPECT_EQ(board->GetPlayerPieces()[size_t(i)].m_X, target.m_X) << i;
        EXPECT_EQ(board->GetPlayerPieces()[size_t(i)].m_Y, target.m_Y) << i;
    }
    EXPECT_TRUE(host->WasWon());
    EXPECT_FALSE(board->GetInputEnabled());
    EXPECT_EQ(lock->GetCurrentFrame()->GetMessageText1().ToUtf8(), "|S|MSG|Done! Now the door should swing open.|");
    EXPECT_EQ(puzzle->FindScenePopup(String(u"pause_logic_spopup"))->GetFrameIndex(), 1);
    game.MoveMouse(1010, 740);
    game.Step(5);

    // The large triangle lies in the outline: its middle shows its colour where the outline was.
    const GameDriver::Frame frame = game.Capture();
    const KavellTest::SampleImage large("office/images/tangram_piece_3.png");
    const TangramPiece& placed = board->GetPlayerPieces()[3];
    float x = float(placed.m_X * 10 + 20);
    float y = float(placed.m_Y * 10 + 20);
    board->LocalToGlobal(x, y);
    KavellTest::CheckPixels(frame, {{int(x), int(y), KavellTest::Rgb(large.At(82, 82)), "the large triangle's middle"}});
    KavellTest::MatchGolden(frame, "office_tangram_golden.png");
}

// The whole office played as the whole game plays it, every corner and then the computer; the
// won office is saved as completed.
TEST_F(OfficePlayTest, EveryCornerAndThenTheComputerWinTheOffice)
{
    ASSERT_TRUE(KavellTest::PlayLobbyOffice(game));
    // The computer's popup stays up under the won scene's message.
    for (const char16_t* popup : {u"hexiom_popup", u"pipes_popup", u"tangram_popup", u"shredder_popup"}) {
        EXPECT_FALSE(puzzle->FindPopup(String(popup))->IsOpen()) << String(popup).ToUtf8();
    }
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "lobby_office", "m_Status"), "3");
}

namespace {

// Swaps the first stripe out of place with the one that belongs there; false when a click missed.
bool SwapFirstStripeHome(GameDriver& game, const ShredderGame& page)
{
    int32_t place = 0;
    while (place < 5 && page.IsInPlace(place)) {
        ++place;
    }
    const std::vector<int32_t> order = page.GetOrder();
    for (int32_t stripe : {order[static_cast<size_t>(place)], place}) {
        if (!game.ClickCentre(Format(u"office.shredder_popup.shredder.shredder_game_logic.stripe_%d", stripe).ToUtf8())) {
            return false;
        }
    }
    game.Step();
    return true;
}

std::vector<bool> LockedStripes(const ShredderGame& page)
{
    std::vector<bool> locked;
    for (int32_t i = 0; i < 5; ++i) {
        locked.push_back(page.GetStripe(i)->GetStripeState() == ShredderStripe::kInPlace);
    }
    return locked;
}

} // namespace

// The shredder's host keeps the page as it was left: after two swaps the popup opened again, and
// the office after the game is started again, show the same order with the stripes at home
// locked, and the page is finished from there.
TEST_F(OfficePlayTest, TheShreddedPageIsFoundAsItWasLeft)
{
    Popup* shredder = Open("click_to_show_shredder_popup", u"shredder_popup");
    ASSERT_NE(shredder, nullptr);
    ASSERT_TRUE(game.ClickCentre(In("shredder_popup.bin")));
    game.Step(3);
    auto* page = Get<ShredderGame>("shredder_popup.shredder.shredder_game_logic");
    auto* host = dynamic_cast<ShredderPP*>(shredder->GetPanel());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(host, nullptr);
    // No stripe starts at home, so two swaps leave the page unfinished.
    ASSERT_TRUE(SwapFirstStripeHome(game, *page));
    ASSERT_TRUE(SwapFirstStripeHome(game, *page));
    ASSERT_EQ(page->GetGameState(), ShredderGame::kPlaying);
    const std::vector<int32_t> order = page->GetOrder();
    const std::vector<bool> locked = LockedStripes(*page);
    EXPECT_GE(std::count(locked.begin(), locked.end(), true), 2);
    EXPECT_EQ(host->GetStripesOrder(), order) << "each swap is reported to the host";
    EXPECT_EQ(host->GetGameState(), int32_t(ShredderGame::kPlaying));

    ASSERT_TRUE(KavellTest::CloseOfficePopup(game, "shredder_popup"));
    ASSERT_NE(Open("click_to_show_shredder_popup", u"shredder_popup"), nullptr);
    page = Get<ShredderGame>("shredder_popup.shredder.shredder_game_logic");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOrder(), order);
    EXPECT_EQ(LockedStripes(*page), locked);
    game.Step(2);
    game.Close();

    GameDriver again(user.Path());
    ASSERT_TRUE(again.StartOnMap());
    ASSERT_TRUE(KavellTest::EnterLobbyOffice(again));
    Popup* reopened = KavellTest::OpenOfficePopup(again, "click_to_show_shredder_popup", u"shredder_popup");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetCurrentFrame()->GetNumber(), 2u) << "the bin stays emptied";
    auto* restored = dynamic_cast<ShredderGame*>(again.Find(In("shredder_popup.shredder.shredder_game_logic")));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetOrder(), order);
    EXPECT_EQ(LockedStripes(*restored), locked);
    for (int swaps = 0; swaps < 3 && restored->GetGameState() == ShredderGame::kPlaying; ++swaps) {
        ASSERT_TRUE(SwapFirstStripeHome(again, *restored));
    }
    EXPECT_EQ(restored->GetGameState(), ShredderGame::kSolved);
    auto* restoredHost = dynamic_cast<ShredderPP*>(reopened->GetPanel());
    ASSERT_NE(restoredHost, nullptr);
    EXPECT_EQ(restoredHost->GetGameState(), int32_t(ShredderGame::kSolved));
    EXPECT_EQ(restoredHost->GetStripesOrder(), std::vector<int32_t>({0, 1, 2, 3, 4}));
}

// With balloons on, the first piece taken up in the archive tells how the lock is played, once:
// the balloon opens at its place over the office, and no piece taken after it opens it again.
TEST(OfficeBalloonTest, TheFirstPieceTakenUpExplainsTheLock)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .level = 5, .tutorialBalloons = true}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    ASSERT_TRUE(KavellTest::EnterLobbyOffice(game));
    // Opening the lock shows its message, whose balloon the opening answers.
    ASSERT_NE(KavellTest::OpenOfficePopup(game, "archive", u"tangram_popup"), nullptr);
    EXPECT_EQ(game.Find("_dialogs.Game_AboutHintMessagesBalloon"), nullptr);
    const String balloon(u"Game_TangramsBalloon");
    ProfileInfo* info = GetCurrentProfileInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsTutorialShown(balloon));

    ASSERT_TRUE(game.ClickOpaque("office.tangram_popup.tangram_piece_1"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Game_TangramsBalloon"); }, 120));
    const KavellEngine::Instance_Base* shown = game.Find("_dialogs.Game_TangramsBalloon");
    EXPECT_EQ(shown->GetX(), 6.0f);
    EXPECT_EQ(shown->GetY(), 100.0f);
    EXPECT_TRUE(info->IsTutorialShown(balloon));
    ASSERT_TRUE(game.AnswerScreen("Game_TangramsBalloon"));

    ASSERT_TRUE(game.ClickOpaque("office.tangram_popup.tangram_piece_2"));
    game.Step(120);
    EXPECT_EQ(game.Find("_dialogs.Game_TangramsBalloon"), nullptr);
    auto* board = dynamic_cast<Tangrams*>(game.Find("office.tangram_popup.logic"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->GetPlayerPieces()[0].m_Usable);
    EXPECT_TRUE(board->GetPlayerPieces()[1].m_Usable);
}
