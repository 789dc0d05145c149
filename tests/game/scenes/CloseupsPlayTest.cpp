#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/CombinationCloseUp.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/Jeweler1.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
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
// order, the wheels of the safe, the wall safe and the wooden box rest on the frames that show
// their combinations and each popup has moved on to show it open, the album opens over the room
// and lets it go on, and the call after both codes wins the room.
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
    // Each lock rests on the frames that show its combination, and its popup has moved on: a
    // safe wheel rests on frame 2k, which shows k + 1 (0 on frame 18); a box reel on frame
    // 2 (k - 1), which shows k.
    const struct {
        const char* closeUp;
        const char* className;
        const char* keyboard;
        std::vector<int32_t> combination;
        std::vector<uint32_t> restingFrames;
        int32_t openFrame;
    } locks[] = {
        {"safe_popup.safe", "Safe", "safe_keyboard", {4, 0, 7}, {6, 18, 12}, 1},
        {"safelock_popup.lock", "SafeLock", "safe_keyboard", {2, 5, 8, 1}, {2, 8, 14, 0}, 2},
        {"woodenbox_popup.box", "WoodenBox", "keyboard", {3, 1, 6}, {4, 0, 10}, 2},
    };
    for (const auto& lock : locks) {
        const std::string path = std::string("closeups.") + lock.closeUp;
        const auto* closeUp = dynamic_cast<const Petalwick::CombinationCloseUp*>(game.Find(path));
        const auto* popup = dynamic_cast<const Petalwick::Popup*>(game.Find(path.substr(0, path.rfind('.'))));
        ASSERT_NE(closeUp, nullptr) << lock.closeUp;
        ASSERT_NE(popup, nullptr) << lock.closeUp;
        EXPECT_STREQ(closeUp->GetClass()->GetName(), lock.className);
        EXPECT_TRUE(closeUp->GetWheels().Shows(lock.combination)) << lock.closeUp;
        EXPECT_EQ(popup->GetFrameIndex(), lock.openFrame) << lock.closeUp;
        for (size_t wheel = 1; wheel <= lock.restingFrames.size(); ++wheel) {
            const auto* movie = game.FindMovie(path + "." + lock.keyboard + ".number_" + std::to_string(wheel));
            ASSERT_NE(movie, nullptr) << lock.closeUp << " " << wheel;
            EXPECT_EQ(movie->GetFrame(), lock.restingFrames[wheel - 1]) << lock.closeUp << " " << wheel;
        }
    }
    EXPECT_EQ(SavedStatus("closeups_room_7"), "3");
}

// Presses on the wall safe's wheels and then on the wooden box's reels, each row going on from
// where the row before left them, with what the wheels show, the frames they rest on, the
// popup's frame and whether the listening device answered the row's last press.
TEST_F(CloseupsPlayTest, PressesOnTheLockAndTheBoxReachTheirFrames)
{
    using KavellTest::WheelByWheel;
    struct Row {
        const char* what;
        std::vector<int> presses;
        std::vector<int32_t> shown;
        std::vector<uint32_t> frames;
        int32_t popupFrame;
        bool deviceAnswers;
    };
    const Row lockRows[] = {
        {"nine turns show 0", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1}, {18, 0, 0, 0}, 1, false},
        {"one more wraps 0 to 1", {1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 1, false},
        {"a wheel at its digit lights the lamp, the others wrong", {2, 2, 2, 2}, {1, 5, 1, 1}, {0, 8, 0, 0}, 1, true},
        {"a wrong code keeps the door shut", WheelByWheel({1, 0, 6}), {2, 5, 7, 1}, {2, 8, 12, 0}, 1, false},
        {"the last wheel to its digit opens the door", {3}, {2, 5, 8, 1}, {2, 8, 14, 0}, 2, true},
    };
    const Row boxRows[] = {
        {"eight turns show 9", {1, 1, 1, 1, 1, 1, 1, 1}, {9, 1, 1}, {16, 0, 0}, 0, false},
        {"one more wraps 9 to 1, never 0", {1}, {1, 1, 1}, {0, 0, 0}, 0, false},
        {"a wrong code keeps the lid down", WheelByWheel({2, 0, 4}), {3, 1, 5}, {4, 0, 8}, 0, false},
        {"the right code lifts the lid", {3}, {3, 1, 6}, {4, 0, 10}, 2, false},
    };
    const auto play = [&](const std::string& popupName, const std::string& closeUpName, const std::string& keyboardName,
                          const std::string& button, const auto& rows) {
        const std::string popupPath = "closeups." + popupName;
        const auto* popup = dynamic_cast<const Petalwick::Popup*>(game.Find(popupPath));
        const std::string closeUpPath = popupPath + "." + closeUpName;
        const auto* closeUp = dynamic_cast<const Petalwick::CombinationCloseUp*>(game.Find(closeUpPath));
        const KavellEngine::Instance_Movie* lamp = game.FindMovie(closeUpPath + ".device.anim");
        ASSERT_NE(popup, nullptr) << popupName;
        ASSERT_NE(closeUp, nullptr) << popupName;
        const std::string keyboard = closeUpPath + "." + keyboardName + ".";
        for (const Row& row : rows) {
            ASSERT_FALSE(row.presses.empty()) << row.what;
            const std::vector<int> before(row.presses.begin(), row.presses.end() - 1);
            ASSERT_TRUE(KavellTest::TurnCloseUpWheels(game, keyboard, button, before)) << row.what;
            // The lamp's answer to an earlier wheel is over before the row's last press.
            ASSERT_TRUE(!lamp || game.StepUntil([&] { return !lamp->GetPlaying(); }, 120)) << row.what;
            ASSERT_TRUE(KavellTest::TurnCloseUpWheels(game, keyboard, button, {row.presses.back()})) << row.what;
            if (lamp) {
                EXPECT_EQ(game.StepUntil([&] { return lamp->GetPlaying(); }, 5), row.deviceAnswers) << row.what;
            }
            // Time for the lid to lift, had it been asked to.
            game.Step(80);
            std::vector<int32_t> shown;
            std::vector<uint32_t> frames;
            for (int32_t wheel = 1; wheel <= closeUp->GetWheels().GetCount(); ++wheel) {
                shown.push_back(closeUp->GetWheels().GetValue(wheel));
                const KavellEngine::Instance_Movie* movie = game.FindMovie(keyboard + "number_" + std::to_string(wheel));
                ASSERT_NE(movie, nullptr) << row.what;
                frames.push_back(movie->GetFrame());
            }
            EXPECT_EQ(shown, row.shown) << row.what;
            EXPECT_EQ(frames, row.frames) << row.what;
            EXPECT_EQ(popup->GetFrameIndex(), row.popupFrame) << row.what;
        }
    };

    ASSERT_TRUE(Enter("lobby", u"closeups_room_7"));
    ASSERT_TRUE(KavellTest::OpenRoomCloseUp(game, "wall_safe", u"safelock_popup"));
    // The wheels come with the device put on the lock.
    EXPECT_EQ(game.Find("closeups.safelock_popup.lock"), nullptr);
    ASSERT_TRUE(game.ClickCentre("closeups.safelock_popup.listening_device"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("closeups.safelock_popup.lock") != nullptr; }, 60));
    game.Step(2);
    play("safelock_popup", "lock", "safe_keyboard", "click_number_", lockRows);
    ASSERT_TRUE(game.ClickCentre("closeups.safelock_popup.frame.cross"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.GetBoard()->GetPuzzle()->GetCurrentPopup(); }, 120));
    ASSERT_TRUE(KavellTest::OpenRoomCloseUp(game, "click_wooden_box", u"woodenbox_popup"));
    play("woodenbox_popup", "box", "keyboard", "turn_reel_", boxRows);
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
    int x = 0;
    int y = 0;
    ASSERT_TRUE(game.FindTopLeft("closeups.phone_popup.logic.screen.numbers_1", x, y));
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
