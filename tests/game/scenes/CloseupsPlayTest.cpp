#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Logger.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/Jeweler1.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/Safe.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/YourRoom2.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "tests/game/scenes/SceneEnd.h"
#include "tests/game/scenes/plays/CloseupsRoomPlay.h"
#include "tests/game/scenes/plays/CloseupsTraysPlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

// Level 7 of the sample from the map: the sitting room in the lobby, the jeweller in the bakery.
class CloseupsPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .level = 7, .tutorialBalloons = false}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
    }
    bool Enter(const std::string& view, const char16_t* scene)
    {
        if (!game.EnterScene(view) || game.GetBoard()->GetScene()->m_Name != String(scene)) {
            const KavellEngine::Logger* logger = KavellEngine::Logger::Get();
            ADD_FAILURE() << "not in the scene; the log's last line: " << (logger ? logger->GetLastLine().ToUtf8() : "");
            return false;
        }
        // Popups take presses once the scene has settled.
        game.Step(10);
        return true;
    }
    std::string SavedStatus(const char* scene)
    {
        EXPECT_TRUE(KavellTest::LeaveWonScene(game));
        const auto store = game.ReadStore();
        return KavellTest::StoreView(store.get()).SceneMember("Ann", scene, "m_Status");
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// The bracelet's charms are collected into the profile, the cupboard door's picture is put in
// order, the safe's wheels rest on the frames that show its combination and its door opens, the
// album opens over the room and lets it go on, and the call after both codes wins the room.
TEST_F(CloseupsPlayTest, TheSittingRoomIsWonByTheCall)
{
    ASSERT_TRUE(Enter("lobby", u"closeups_room_7"));
    ASSERT_TRUE(KavellTest::PlayCloseupsRoom(game));
    const Petalwick::ProfileInfo* profile = game.GetBoard()->GetProfile();
    ASSERT_NE(profile, nullptr);
    const std::map<String, int32_t> charms = {{String(u"bell"), 1}, {String(u"heart"), 1}, {String(u"rose"), 1}};
    EXPECT_EQ(profile->m_CharmsMap, charms);
    for (const char* charm : {"rose", "heart", "bell"}) {
        const auto* shown = game.Find(std::string("closeups.closeups_bracelet_panel.bracelet.charms.") + charm);
        ASSERT_NE(shown, nullptr) << charm;
        EXPECT_TRUE(shown->GetVisible()) << charm;
    }
    const auto* cupboard = dynamic_cast<const Petalwick::CupboardPP*>(game.Find("closeups.closeups_cupboard_panel"));
    ASSERT_NE(cupboard, nullptr);
    EXPECT_TRUE(cupboard->WasWin());
    EXPECT_EQ(cupboard->GetPositions(), Petalwick::OrderedTiles(Petalwick::kCupboardPieces));
    const auto* safe = dynamic_cast<const Petalwick::Safe*>(game.Find("closeups.safe_popup.safe"));
    const auto* safePopup = dynamic_cast<const Petalwick::Popup*>(game.Find("closeups.safe_popup"));
    ASSERT_NE(safe, nullptr);
    ASSERT_NE(safePopup, nullptr);
    EXPECT_TRUE(safe->GetWheels().Shows({4, 0, 7}));
    EXPECT_EQ(safePopup->GetFrameIndex(), 1);
    // A wheel rests on frame 2k, which shows k + 1.
    const uint32_t restingFrames[] = {6, 18, 12};
    for (int wheel = 1; wheel <= 3; ++wheel) {
        const auto* movie = dynamic_cast<const KavellEngine::Instance_Movie*>(
            game.Find("closeups.safe_popup.safe.safe_keyboard.number_" + std::to_string(wheel)));
        ASSERT_NE(movie, nullptr) << wheel;
        EXPECT_EQ(movie->GetFrame(), restingFrames[wheel - 1]) << wheel;
    }
    EXPECT_EQ(SavedStatus("closeups_room_7"), "3");
}

// A wrong pair first, then each tray's pair; the message after the last wins the visit and
// puts the box away.
TEST_F(CloseupsPlayTest, TheJewellersVisitIsWonByItsTrays)
{
    ASSERT_TRUE(Enter("bakery", u"closeups_trays_7"));
    ASSERT_TRUE(KavellTest::PlayCloseupsTrays(game));
    EXPECT_EQ(SavedStatus("closeups_trays_7"), "3");
}

// The telephone half dialled: the room's code taken, the line's half typed on the display.
TEST_F(CloseupsPlayTest, ThePhoneCloseUpLooksAsDrawn)
{
    ASSERT_TRUE(Enter("lobby", u"closeups_room_7"));
    ASSERT_TRUE(game.ClickCentre("closeups.closeups_spopup.phone"));
    ASSERT_TRUE(game.StepUntil([&] { return game.GetBoard()->GetPuzzle()->GetCurrentPopup() != nullptr; }, 120));
    game.Step(30);
    for (const char key : std::string("31427")) {
        ASSERT_TRUE(game.ClickCentre(std::string("closeups.phone_popup.logic.keyboard.key_") + key)) << key;
        game.Step(3);
    }
    auto* phone = dynamic_cast<Petalwick::YourRoom2*>(game.Find("closeups.closeups_phone_panel"));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->GetStage(), 1);
    EXPECT_EQ(phone->GetEntry().GetEntered(), u"27");
    game.MoveMouse(1000, 20);
    game.Step(30);

    const GameDriver::Frame frame = game.Capture();
    ASSERT_GT(frame.width, 0);
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    game.Find("closeups.phone_popup.logic.screen.numbers_1")->GetBounds(left, top, right, bottom);
    const int x = static_cast<int>(left);
    const int y = static_cast<int>(top);
    // The display's sheet holds digit d at (30 d, 0): the 2's bottom bar is lit at (10, 30) where
    // the 7 has none, and (20, 28) is dark beside the 7's stem where the 2's bar would be lit.
    const KavellTest::SampleImage digits("closeups/images/display_digits.png");
    using KavellTest::Rgb;
    KavellTest::CheckPixels(frame, {
        {x + 10, y + 30, Rgb(digits.At(60 + 10, 30)), "the display's first place, a 2"},
        {x + 40 + 20, y + 28, Rgb(digits.At(210 + 20, 28)), "the second place, a 7"},
        {x + 40 + 15, y + 28, Rgb(digits.At(210 + 15, 28)), "the 7's stem"},
    });
    if (HasFailure()) {
        return;
    }
    KavellTest::MatchGolden(frame, "closeups_phone_golden.png");
}
