#include <gtest/gtest.h>

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Profile.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/Audio.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/Slider.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

constexpr const char* kDialog = "_dialogs.OptionsDialog";

std::string InDialog(const std::string& child)
{
    return std::string(kDialog) + "." + child;
}

float ClassVolume(const char16_t* soundClass)
{
    return KavellEngine::Audio::Get()->GetClassVolume(String(soundClass));
}

// The options of a stored player who plays relaxed, without balloons and without the message
// bar, at music 0.3 and effects 0.8, opened from the main menu over the map.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann", .relaxed = true}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        profile = game.GetGame()->GetProfileMgr()->GetCurrentProfile();
        info = Petalwick::GetCurrentProfileInfo();
        ASSERT_TRUE(profile && info);
        profile->m_MusicVolume = 0.3;
        profile->m_EffectsVolume = 0.8;
        info->m_TutorialBalloonsEnable = false;
        info->m_LockMessages = true;
        ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.mainMenu"));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.MainMenuDialog"); }, 60));
        Open();
    }

    void Open()
    {
        ASSERT_TRUE(game.ClickCentre("_dialogs.MainMenuDialog.optionsButton"));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kDialog); }, 60));
        dialog = dynamic_cast<Petalwick::OptionsDialog*>(game.Find(kDialog));
        ASSERT_NE(dialog, nullptr);
    }
    void Close(const char* button)
    {
        ASSERT_TRUE(game.ClickCentre(InDialog(button)));
        ASSERT_TRUE(game.StepUntil([&] { return !game.Find(kDialog); }, 60));
    }
    bool Checked(const char* box) const
    {
        const auto* checkBox = dynamic_cast<KavellEngine::CheckBox*>(game.Find(InDialog(box)));
        return checkBox && checkBox->GetChecked();
    }
    float SliderValue(const char* slider) const
    {
        return dynamic_cast<KavellEngine::ISlider*>(game.Find(InDialog(slider)))->GetValue();
    }
    // Drags the slider's knob to the given place along its track, 0 to 1.
    void MoveSlider(const char* slider, float place)
    {
        const std::string path = InDialog(slider);
        float left = 0, top = 0, right = 0, bottom = 0;
        game.Find(path + "._handle")->GetBounds(left, top, right, bottom);
        const int y = static_cast<int>((top + bottom) / 2);
        float trackLeft = 0, trackTop = 0, trackRight = 0, trackBottom = 0;
        game.Find(path)->GetBounds(trackLeft, trackTop, trackRight, trackBottom);
        const float knob = right - left;
        const int to = static_cast<int>(trackLeft + knob / 2 + place * (trackRight - trackLeft - knob));
        game.Drag(static_cast<int>((left + right) / 2), y, to, y);
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    KavellEngine::IProfile* profile = nullptr;
    Petalwick::ProfileInfo* info = nullptr;
    Petalwick::OptionsDialog* dialog = nullptr;
};

} // namespace

// The dialog shows the player's settings: the display as it is, the record's three flags (the
// message bar as the opposite of its lock) and both volumes on sliders of 0 to 100.
TEST_F(OptionsDialogTest, TheDialogShowsThePlayersSettings)
{
    EXPECT_FALSE(Checked("_UI_FullScreen"));
    EXPECT_TRUE(Checked("_UI_Relaxed"));
    EXPECT_FALSE(Checked("_UI_TutorialBalloons"));
    EXPECT_FALSE(Checked("_UI_MessageBar"));
    EXPECT_FLOAT_EQ(SliderValue("musicSlider"), 30.0f);
    EXPECT_FLOAT_EQ(SliderValue("effectsSlider"), 80.0f);
    EXPECT_TRUE(dialog->IsLive());
    EXPECT_DOUBLE_EQ(dialog->GetSavedMusicVolume(), 0.3);
    EXPECT_DOUBLE_EQ(dialog->GetSavedEffectsVolume(), 0.8);
}

// A slider is heard while it moves: the profile and the sound class take its volume at once.
// Cancel puts both volumes back, in the profile and in the sound classes, and ignores the check
// boxes.
TEST_F(OptionsDialogTest, CancelAfterMovingTheSlidersRestoresBothVolumes)
{
    MoveSlider("musicSlider", 1.0f);
    MoveSlider("effectsSlider", 0.0f);
    game.Step();
    EXPECT_FLOAT_EQ(SliderValue("musicSlider"), 100.0f);
    EXPECT_FLOAT_EQ(SliderValue("effectsSlider"), 0.0f);
    EXPECT_DOUBLE_EQ(profile->m_MusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(profile->m_EffectsVolume, 0.0);
    EXPECT_FLOAT_EQ(ClassVolume(u"Music"), 1.0f);
    EXPECT_FLOAT_EQ(ClassVolume(u"Effects"), 0.0f);

    MoveSlider("musicSlider", 0.5f);
    game.Step();
    EXPECT_NEAR(profile->m_MusicVolume, 0.5, 0.02);
    EXPECT_NEAR(ClassVolume(u"Music"), 0.5f, 0.02f);

    ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_Relaxed")));
    ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_MessageBar")));
    EXPECT_FALSE(Checked("_UI_Relaxed"));
    Close("cancelButton");
    EXPECT_DOUBLE_EQ(profile->m_MusicVolume, 0.3);
    EXPECT_DOUBLE_EQ(profile->m_EffectsVolume, 0.8);
    EXPECT_FLOAT_EQ(ClassVolume(u"Music"), 0.3f);
    EXPECT_FLOAT_EQ(ClassVolume(u"Effects"), 0.8f);
    EXPECT_TRUE(info->m_Relaxed);
    EXPECT_TRUE(info->m_LockMessages);
    // Steps after the closing change nothing: the dialog is no longer live.
    game.Step(5);
    EXPECT_DOUBLE_EQ(profile->m_MusicVolume, 0.3);
}

// OK keeps what the dialog shows: the record's flags, the volumes and the display mode. The
// relaxed setting changes the look of the map's clock at once. With full screen unchanged the
// display is left as it is, windowed or full screen; ticked, the game goes full screen.
TEST_F(OptionsDialogTest, OkKeepsTheSettingsAndSwitchesTheDisplayOnlyWhenAsked)
{
    ASSERT_EQ(game.FindMovie("_dialogs.MapScreen.hud.clock")->GetFrame(), 1u) << "the relaxed look";
    struct Case {
        const char* what;
        bool toggleFullScreen;
        bool fullScreenAfter;
    };
    bool first = true;
    for (const Case& c : {Case{"windowed, full screen unchanged", false, false}, Case{"full screen ticked", true, true},
                          Case{"full screen, unchanged", false, true}, Case{"full screen unticked", true, false}}) {
        SCOPED_TRACE(c.what);
        if (!first) {
            Open();
        }
        const bool fullScreenBefore = game.Window()->fullscreen;
        const Platform::IntPoint positionBefore = game.Window()->position;
        if (c.toggleFullScreen) {
            ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_FullScreen")));
        }
        if (first) {
            ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_Relaxed")));
            ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_TutorialBalloons")));
            ASSERT_TRUE(game.ClickOpaque(InDialog("_UI_MessageBar")));
            MoveSlider("effectsSlider", 0.25f);
        }
        Close("okButton");
        EXPECT_EQ(game.Window()->fullscreen, c.fullScreenAfter);
        EXPECT_EQ(game.Engine().IsFullscreen(), c.fullScreenAfter);
        EXPECT_EQ(profile->m_PrefersFullscreen, c.fullScreenAfter);
        if (!c.toggleFullScreen && !fullScreenBefore) {
            EXPECT_EQ(game.Window()->position.x, positionBefore.x);
            EXPECT_EQ(game.Window()->position.y, positionBefore.y);
        }
        EXPECT_FALSE(info->m_Relaxed);
        EXPECT_TRUE(info->m_TutorialBalloonsEnable);
        EXPECT_FALSE(info->m_LockMessages);
        EXPECT_DOUBLE_EQ(profile->m_MusicVolume, 0.3);
        EXPECT_NEAR(profile->m_EffectsVolume, 0.25, 0.02);
        EXPECT_NEAR(ClassVolume(u"Effects"), 0.25f, 0.02f);
        EXPECT_EQ(game.FindMovie("_dialogs.MapScreen.hud.clock")->GetFrame(), 0u) << "the timed look";
        first = false;
    }
}

// The options belong to a profile: before there is one the dialog closes at once, saying why.
TEST(OptionsDialogWithoutProfile, ClosesAtOnceWithALogLine)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StepUntil([&] { return game.GameState() == Petalwick::Game::kIntro; }, 10));
    ASSERT_NE(KavellEngine::_ScreenMgr::Get()->GetScreenInstance(String(u"OptionsDialog")).GetAs<KavellEngine::Instance_Base>(),
              nullptr);
    game.Step();
    const std::string logged = KavellEngine::Logger::Get()->GetLastLine().ToUtf8();
    EXPECT_NE(logged.find("no current profile"), std::string::npos) << logged;
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find(kDialog); }, 30));
    EXPECT_EQ(game.GetGame()->GetProfileMgr()->GetCurrentProfile(), nullptr);
}
