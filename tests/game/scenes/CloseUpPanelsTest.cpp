/*
 * Checks three close-up panels, a safe, a set of bells and a phone, on a small movie library built
 * in code instead of a game's own scenes. Each test opens a popup by name, finds the panel inside
 * it by instance path, presses its buttons and reads back the panel's state and the popup's frame.
 * Solving the safe or the bells moves their popup from frame 0 to frame 1. The paths in the tests
 * must match the entry names given in the library, or the lookups come back null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "game/scenes/PhoneKeys.h"
#include "game/scenes/Safe.h"
#include "game/scenes/TheaterBells.h"
#include "tests/game/minigames/CasinoWorld.h"
#include "tests/game/scenes/PopupPanelFixture.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;

// Entries go into the movie named just before them, so the order of calls matters here. Wheels are
// numbered from 1, bells and phone keys from 0.
LibraryText CloseUpLibrary()
{
    LibraryText text;
    text.Movie("Key", 3, "Button").Movie("Wheel", 10).Movie("Handle", 4).Movie("Bell", 5).Movie("Label", 2);
    text.Movie("Turner", 3, "Button").Entry("label", "Label");
    text.Movie("SafeKeys", 1, "Container");
    for (int i = 1; i <= 3; ++i) {
        text.Entry("number_" + std::to_string(i), "Wheel", 40 * i, 0).Entry("click_number_" + std::to_string(i), "Key", 40 * i, 60);
    }
    // Sits among the wheel keys, so its path is safe_keyboard.click_Safe, while the handle it
    // moves is a child of the safe itself.
    text.Entry("click_Safe", "Key", 200, 60);
    text.Movie("SafeMovie", 1, "Safe").Entry("safe_keyboard", "SafeKeys").Entry("safe_handle", "Handle");
    text.Movie("safe_popup", 3).Entry("safe", "SafeMovie");
    text.Movie("BellsMovie", 1, "TheaterBells").Entry("turner", "Turner");
    for (int i = 0; i < 4; ++i) {
        text.Entry("button_" + std::to_string(i), "Key", 50 * i, 0).Entry("bell_" + std::to_string(i), "Bell", 50 * i, 80);
    }
    text.Movie("bells_popup", 2).Entry("bells", "BellsMovie");
    text.Movie("Digits", 1, "BitmapNumber");
    text.Movie("PhoneMovie", 1, "PhoneKeys");
    for (int i = 0; i < 10; ++i) {
        text.Entry("key" + std::to_string(i), "Key", 30 * i, 0);
    }
    text.Entry("key_sharp", "Key", 0, 40).Entry("pad", "Key", 40, 40);
    // The display is a sibling of the keys, so the test looks for it on the popup and not on the
    // phone.
    text.Movie("phone_popup", 1).Entry("Number", "Digits").Entry("keys", "PhoneMovie");
    return text;
}

class CloseUpPanelsTest : public PopupPanelFixture {
protected:
    void SetUp() override { SetUpCasino(CloseUpLibrary()); }
};

// Clicks on the safe's wheels, a click during a turn lost, and the handle pulled.
TEST_F(CloseUpPanelsTest, TheSafeOpensOnItsCombinationAndJigglesOtherwise)
{
    // The number passed with the name equals the frame count the library gives this popup.
    Petalwick::Popup* popup = Open("safe_popup", 3);
    ASSERT_NE(popup, nullptr);
    auto* safe = Find<Petalwick::Safe>(*popup, "safe");
    ASSERT_NE(safe, nullptr);
    auto* wheel = Find<Instance_Movie>(*safe, "safe_keyboard.number_1");
    auto* handle = Find<Instance_Movie>(*safe, "safe_handle");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(handle, nullptr);

    Press(*safe, "safe_keyboard.click_number_1");
    EXPECT_TRUE(wheel->GetPlaying());
    EXPECT_FLOAT_EQ(wheel->GetFrameMultiplier(), Petalwick::Safe::kTurnSpeed);
    Press(*safe, "safe_keyboard.click_number_1"); // lost: the wheel still turns
    // A wheel starts at 1, so one counted press gives 2; had the second press counted too, this
    // would be 3.
    EXPECT_EQ(safe->GetWheels().GetValue(1), 2);

    Press(*safe, "safe_keyboard.click_Safe");
    EXPECT_TRUE(handle->GetPlaying());
    // The handle moves even on a wrong combination; only the popup's frame tells whether the safe
    // opened.
    EXPECT_EQ(popup->GetFrameIndex(), 0);

    // Wheels to 4, 0, 7: the first from 2 on, the second wraps past 9.
    const int turns[3] = {2, 9, 6};
    // Wheel 2 goes nine steps on from 1 and reaches 0; wheel 3 goes six and reaches 7. Without
    // stopping the movie before each press, the presses after the first would be lost, as above.
    for (int n = 1; n <= 3; ++n) {
        auto* turning = Find<Instance_Movie>(*safe, "safe_keyboard.number_" + std::to_string(n));
        for (int i = 0; i < turns[n - 1]; ++i) {
            turning->SetPlaying(false); // the last turn has finished
            Press(*safe, "safe_keyboard.click_number_" + std::to_string(n));
        }
    }
    EXPECT_EQ(safe->GetWheels().GetValue(1), 4);
    EXPECT_EQ(safe->GetWheels().GetValue(2), 0);
    EXPECT_EQ(safe->GetWheels().GetValue(3), 7);
    Press(*safe, "safe_keyboard.click_Safe");
    EXPECT_EQ(popup->GetFrameIndex(), 1);
}

TEST_F(CloseUpPanelsTest, TheBellsAreSolvedByTheLastThreePressed)
{
    Petalwick::Popup* popup = Open("bells_popup", 2);
    ASSERT_NE(popup, nullptr);
    auto* bells = Find<Petalwick::TheaterBells>(*popup, "bells");
    ASSERT_NE(bells, nullptr);
    EXPECT_EQ(bells->GetState(), Petalwick::TheaterBells::kWaiting);
    Petalwick::SceneInfo& info = scene;
    // Set to a value other than 0, so that the 0 read at the end can only come from solving the
    // bells.
    info.m_BttnType = 1;

    // The handle rings the sequence, and the bells are shut while it plays.
    Press(*bells, "turner");
    EXPECT_EQ(bells->GetState(), Petalwick::TheaterBells::kDemonstration);
    EXPECT_FALSE(Find<Component>(*bells, "button_0")->GetEnabled());
    EXPECT_TRUE(Find<Instance_Movie>(*bells, "bell_2")->GetPlaying());
    for (int32_t bell : Petalwick::TheaterBells::kSequence) {
        // The test reports the end of each bell's movie itself, with that movie's handle; the
        // state goes back to waiting once the whole sequence has been reported.
        bells->OnTimelineStop(Find<Instance_Movie>(*bells, "bell_" + std::to_string(bell))->GetHandle());
    }
    EXPECT_EQ(bells->GetState(), Petalwick::TheaterBells::kWaiting);

    // A wrong bell, then the sequence.
    for (int32_t bell : {1, 2, 0, 3}) {
        // After 1, 2, 0 the panel must still be waiting; the 3 then makes the last three 2, 0, 3,
        // and the wrong 1 in front no longer counts.
        ASSERT_EQ(bells->GetState(), Petalwick::TheaterBells::kWaiting);
        Press(*bells, "button_" + std::to_string(bell));
        EXPECT_EQ(bells->GetState(), Petalwick::TheaterBells::kRinging);
        bells->OnTimelineStop(Find<Instance_Movie>(*bells, "bell_" + std::to_string(bell))->GetHandle());
    }
    EXPECT_TRUE(bells->IsSolved());
    EXPECT_EQ(bells->GetState(), Petalwick::TheaterBells::kFinished);
    EXPECT_EQ(info.m_BttnType, 0);
    EXPECT_EQ(popup->GetFrameIndex(), 1);
}

TEST_F(CloseUpPanelsTest, ThePhoneShowsWhatIsDialledAndStartsOver)
{
    Petalwick::Popup* popup = Open("phone_popup", 1);
    ASSERT_NE(popup, nullptr);
    auto* phone = Find<Petalwick::PhoneKeys>(*popup, "keys");
    auto* number = Find<BitmapNumber>(*popup, "Number");
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->GetVisible());
    for (char digit : std::string("12345678")) {
        Press(*phone, std::string("key") + digit);
    }
    EXPECT_TRUE(number->GetVisible());
    // A number holds seven digits: 1234567 has gone and the eighth digit stands alone as the start
    // of a new one.
    EXPECT_EQ(phone->GetDialer().GetDialled(), u"8");
    Press(*phone, "pad"); // not a key: only the click sound
    EXPECT_EQ(phone->GetDialer().GetDialled(), u"8");
    Press(*phone, "key_sharp");
    EXPECT_FALSE(number->GetVisible());
    EXPECT_TRUE(phone->GetDialer().GetDialled().empty());
}

} // namespace
} // namespace PetalwickTest
