#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/scene/CheckBox.h"
#include "game/scenes/Board.h"
#include "game/scenes/FreezerCupboardPP.h"
#include "game/scenes/FreezerPanel.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/PhoneKeys.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/TheaterBells.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/plays/CloseupsKitchenPlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

constexpr char kBoard[] = "closeups_kitchen.";

// Level 7 of the sample from the map: the caterer's kitchen at the reception.
class CloseupsKitchenPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .level = 7, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        if (!game.EnterScene("reception") || game.GetBoard()->GetScene()->m_Name != String(u"closeups_kitchen_7")) {
            const KavellEngine::Logger* logger = KavellEngine::Logger::Get();
            FAIL() << "not in the kitchen; the log's last line: " << (logger ? logger->GetLastLine().ToUtf8() : "");
        }
        // Popups take presses once the scene has settled.
        game.Step(10);
    }
    Petalwick::Popup& Popup(const char16_t* id)
    {
        Petalwick::Popup* popup = game.GetBoard()->GetPuzzle()->FindAnyPopup(String(id));
        EXPECT_NE(popup, nullptr) << String(id).ToUtf8();
        return popup ? *popup : *missing;
    }
    template <typename T>
    T* Find(const std::string& path)
    {
        return dynamic_cast<T*>(game.Find(kBoard + path));
    }
    // The frames the freezer lock's two places show: 0 blank, d + 1 the digit d.
    std::vector<uint32_t> FreezerDisplay()
    {
        std::vector<uint32_t> shown;
        for (const char* place : {"numbers_1", "numbers_2"}) {
            const auto* movie = Find<KavellEngine::Instance_Movie>(std::string("kitchen_freezer_popup.freezer.screen.") + place);
            shown.push_back(movie ? movie->GetFrame() : 99);
        }
        return shown;
    }
    // Into the freezer's lock the way a player gets there: the bells, then the monitor.
    bool ReachTheFreezerLock()
    {
        return KavellTest::RingTheBellsBack(game) && KavellTest::CloseKitchenCloseUp(game, "kitchen_bells_popup") &&
               KavellTest::DialOnTheKitchenPhone(game, "5551234") &&
               KavellTest::CloseKitchenCloseUp(game, "kitchen_phone_popup") &&
               KavellTest::OpenKitchenCloseUp(game, "click_panel", u"kitchen_freezer_popup");
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    Petalwick::Popup* missing = nullptr;
};

} // namespace

// Each close-up opens once the one before is solved and moves on when it is: the bells to the
// cook's note, which turns the help button from panic to hint; the phone to the monitor, which
// opens the freezer's cupboard and lock; the lock to the note inside, which unlatches the back
// door; the front desk's number dialled before that leaves the door locked, and after it wins.
TEST_F(CloseupsKitchenPlayTest, TheKitchenIsWonThroughItsBackDoor)
{
    Petalwick::SceneInfo& scene = *game.GetBoard()->GetScene();
    Petalwick::Popup& bells = Popup(u"kitchen_bells_popup");
    Petalwick::Popup& phone = Popup(u"kitchen_phone_popup");
    Petalwick::Popup& freezer = Popup(u"kitchen_freezer_popup");
    Petalwick::Popup& monitor = Popup(u"Screen_spopup");
    Petalwick::Popup& cupboard = Popup(u"freezer_cupboard_spopup");
    Petalwick::Popup& pause = Popup(u"pause_logic_spopup");
    Petalwick::Popup& door = Popup(u"escape_out_spopup");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(scene.m_BttnType, 1);
    EXPECT_TRUE(phone.IsDisabled());
    EXPECT_TRUE(freezer.IsDisabled());
    ASSERT_TRUE(game.ClickCentre(std::string(kBoard) + "kitchen_spopup.phone"));
    game.Step(30);
    EXPECT_EQ(game.GetBoard()->GetPuzzle()->GetCurrentPopup(), nullptr) << "the phone opened before the bells rang";

    ASSERT_TRUE(KavellTest::RingTheBellsBack(game));
    EXPECT_TRUE(Find<Petalwick::TheaterBells>("kitchen_bells_popup.bells")->IsSolved());
    EXPECT_EQ(bells.GetFrameIndex(), 1);
    EXPECT_EQ(scene.m_BttnType, 0);
    EXPECT_FALSE(phone.IsDisabled());
    ASSERT_TRUE(KavellTest::CloseKitchenCloseUp(game, "kitchen_bells_popup"));

    // The front desk first: the latch holds.
    ASSERT_TRUE(KavellTest::DialOnTheKitchenPhone(game, "5559876"));
    EXPECT_EQ(door.GetFrameIndex(), 0);
    EXPECT_EQ(cupboard.GetFrameIndex(), 0);
    ASSERT_TRUE(KavellTest::CloseKitchenCloseUp(game, "kitchen_phone_popup"));
    ASSERT_TRUE(KavellTest::DialOnTheKitchenPhone(game, "5551234"));
    EXPECT_EQ(monitor.GetFrameIndex(), 1);
    EXPECT_EQ(phone.GetFrameIndex(), 1);
    EXPECT_EQ(cupboard.GetFrameIndex(), 1);
    EXPECT_FALSE(freezer.IsDisabled());
    ASSERT_TRUE(KavellTest::CloseKitchenCloseUp(game, "kitchen_phone_popup"));

    // The first and the last place start right, and locked.
    auto* panel = Find<Petalwick::FreezerCupboardPP>("kitchen_cupboard_panel");
    ASSERT_NE(panel, nullptr);
    const Petalwick::TilePositions targets = panel->GetGoodPositions();
    for (const int32_t place : {0, 19}) {
        EXPECT_TRUE(Petalwick::IsTileRight(panel->GetPositions(), targets, place)) << place;
        const auto* piece = Find<KavellEngine::CheckBox>(
            "freezer_cupboard_spopup.freezer_cupboard_logic.item_" + std::to_string(place + 1));
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->GetEnabled()) << place;
    }
    ASSERT_TRUE(KavellTest::SortTheFreezerCupboard(game));
    EXPECT_EQ(panel->GetPositions(), targets);
    EXPECT_EQ(cupboard.GetFrameIndex(), 1);

    ASSERT_TRUE(KavellTest::OpenKitchenCloseUp(game, "click_panel", u"kitchen_freezer_popup"));
    ASSERT_TRUE(KavellTest::TypeOnTheFreezerLock(game, "42e"));
    EXPECT_TRUE(Find<Petalwick::FreezerPanel>("kitchen_freezer_popup.freezer")->IsSolved());
    EXPECT_EQ(pause.GetFrameIndex(), 1);
    EXPECT_EQ(freezer.GetFrameIndex(), 1);
    EXPECT_EQ(door.GetFrameIndex(), 2);
    EXPECT_FALSE(game.GetBoard()->IsWonOrWinning());
    ASSERT_TRUE(KavellTest::CloseKitchenCloseUp(game, "kitchen_freezer_popup"));

    ASSERT_TRUE(KavellTest::DialOnTheKitchenPhone(game, "5559876"));
    EXPECT_EQ(door.GetFrameIndex(), 3);
    EXPECT_EQ(phone.GetFrameIndex(), 2);
    ASSERT_TRUE(game.StepUntil([&] { return game.GetBoard()->IsWonOrWinning(); }, 120));
    ASSERT_TRUE(KavellTest::LeaveWonScene(game));
    const auto store = game.ReadStore();
    EXPECT_EQ(KavellTest::StoreView(store.get()).SceneMember("Ann", "closeups_kitchen_7", "m_Status"), "3");
}

// Keys pressed on the freezer's lock, one row after the other, and what each row leaves.
TEST_F(CloseupsKitchenPlayTest, TheFreezersLockOpensOnlyOnItsCode)
{
    ASSERT_TRUE(ReachTheFreezerLock());
    auto* lock = Find<Petalwick::FreezerPanel>("kitchen_freezer_popup.freezer");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetCode(), u"42");
    Petalwick::Popup& freezer = Popup(u"kitchen_freezer_popup");
    const Petalwick::GamePanel* side = game.GetBoard()->GetPanel();
    ASSERT_NE(side, nullptr);
    const struct {
        const char* what;
        const char* keys;
        const char16_t* entered;
        std::vector<uint32_t> display;
        bool solved;
        bool hint;
    } rows[] = {
        {"a wrong code clears the display and says how the code is made", "17e", u"", {0, 0}, false, true},
        {"enter on nothing typed", "e", u"", {0, 0}, false, true},
        {"a third digit is refused", "423", u"42", {5, 3}, false, false},
        {"C starts over", "c4", u"4", {5, 0}, false, false},
        {"the code", "2e", u"42", {5, 3}, true, false},
        {"once open every key is ignored", "c7e", u"42", {5, 3}, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        game.Step(300); // the last row's timed message has gone
        ASSERT_TRUE(KavellTest::TypeOnTheFreezerLock(game, row.keys));
        EXPECT_EQ(lock->GetEntry().GetEntered(), row.entered);
        EXPECT_EQ(FreezerDisplay(), row.display);
        EXPECT_EQ(lock->IsSolved(), row.solved);
        EXPECT_EQ(freezer.GetFrameIndex(), row.solved ? 1 : 0);
        EXPECT_EQ(side->GetMessageText1().ToUtf8().find("wrong code") != std::string::npos, row.hint)
            << side->GetMessageText1().ToUtf8();
    }
}

// The telephone in play: the monitor's number half dialled on its display.
TEST_F(CloseupsKitchenPlayTest, ThePhoneCloseUpLooksAsDrawn)
{
    ASSERT_TRUE(KavellTest::RingTheBellsBack(game));
    ASSERT_TRUE(KavellTest::CloseKitchenCloseUp(game, "kitchen_bells_popup"));
    ASSERT_TRUE(KavellTest::DialOnTheKitchenPhone(game, "55512"));
    auto* phone = Find<Petalwick::PhoneKeys>("kitchen_phone_popup.keys");
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->GetDialer().GetDialled(), u"55512");
    game.MoveMouse(1000, 20);
    game.Step(30);

    const GameDriver::Frame frame = game.Capture();
    ASSERT_GT(frame.width, 0);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(game.FindTopLeft(std::string(kBoard) + "kitchen_phone_popup.Number", x, y));
    // The digits' sheet holds digit d at (28 d, 0): at (9, 16) the 5's upright is lit where the 1
    // is dark, at (14, 24) the 1's stem is lit where the 5 is dark, and at (9, 28) the 2's foot is
    // lit; places 6 and 7 are not dialled yet and show the display's own dark.
    const KavellTest::SampleImage digits("closeups_kitchen/images/digits.png");
    const KavellTest::SampleImage display("closeups_kitchen/images/display.png");
    using KavellTest::Rgb;
    ASSERT_NE(Rgb(digits.At(28 * 5 + 9, 16)), Rgb(digits.At(28 * 1 + 9, 16)));
    ASSERT_NE(Rgb(digits.At(28 * 1 + 14, 24)), Rgb(digits.At(28 * 5 + 14, 24)));
    KavellTest::CheckPixels(frame, {
        {x + 9, y + 16, Rgb(digits.At(28 * 5 + 9, 16)), "the first place, a 5"},
        {x + 28 * 3 + 14, y + 24, Rgb(digits.At(28 * 1 + 14, 24)), "the fourth place, a 1"},
        {x + 28 * 4 + 9, y + 28, Rgb(digits.At(28 * 2 + 9, 28)), "the fifth place, a 2"},
        {x + 28 * 5 + 9, y + 16, Rgb(display.At(17 + 28 * 5 + 9, 5 + 16)), "the sixth place, blank"},
    });
    if (HasFailure()) {
        return;
    }
    KavellTest::MatchGolden(frame, "closeups_kitchen_phone_golden.png");
}
