/*
 * Follows dialogs through the screen manager: requested, opened, faded in, closed, faded out and
 * removed. The fixture builds two movie definitions and metadata that turns them into
 * ListeningScreen objects with Button children, then creates the manager over that interface. Show
 * requests a screen and sets its options, and Step advances the tree and then the manager, so a
 * screen opens only once a step has run. Sounds and received messages share one log, which the
 * tests compare in order. The last test centres a lone Panel without a manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/XmlCache.h"
#include "engine/scene/Button.h"
#include "engine/scene/Panel.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using Log = std::vector<std::string>;

namespace {

// A screen that writes the messages it is told to a log.
class ListeningScreen : public Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(ListeningScreen)

    void OnScreenMessage(const String& message, const String&) override
    {
        // Null until a test sets it, because the screens are created from metadata by class name
        // and no log can be passed to them then.
        if (log) {
            log->push_back(GetName().ToUtf8() + " " + message.ToUtf8());
        }
    }
    Log* log = nullptr;
};

KAVELL_IMPLEMENT_INSTANCE_CLASS(ListeningScreen, Screen, u"ListeningScreen", nullptr)

// Screens "Dialog" and "Other" (each with an "okButton" and a "quit" button) over the
// background "BlackBack", with the sounds of their events named after the events.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order counts: the definitions have to be in the interface's library before the
        // metadata refers to them, and both before a screen is requested.
        ASSERT_TRUE(ui.Initialize());
        ui.SetScreenSize(1024, 768);
        // Both buttons use the empty movie "Art", which has no size, so a screen's extent comes
        // from their positions, 0 and 50.
        const std::string buttons =
            "<Instance type='library' instancename='okButton' definition='Art' depth='1' create='0' death='1' "
            "regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>"
            "<Instance type='library' instancename='quit' definition='Art' depth='2' create='0' death='1' "
            "regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 50 0'/></Instance>";
        XmlNode file;
        ASSERT_TRUE(file.Parse("<l><Definition type='movie' name='Art' length='3' fps='60'/>"
                               "<Definition type='movie' name='BlackBack' length='1' fps='60'/>"
                               "<Definition type='movie' name='Dialog' length='1' fps='60'>" + buttons + "</Definition>"
                               "<Definition type='movie' name='Other' length='1' fps='60'>" + buttons + "</Definition>"
                               "</l>",
                               false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
        std::string meta = "<m>";
        for (const char* screen : {"Dialog", "Other"}) {
            // The class nugget makes the plain movie a ListeningScreen, and the same nugget on the
            // inner instances makes them Button objects. The dynamic casts in the tests rely on
            // this.
            meta += std::string("<Definition name='") + screen +
                    "'><Nuggets><MovieClassNugget><MovieClassName>ListeningScreen</MovieClassName></MovieClassNugget>"
                    "<SoundEffectNugget><EventName>dlg_open</EventName><SoundName>dlg_open</SoundName></SoundEffectNugget>"
                    "<SoundEffectNugget><EventName>dlg_close</EventName><SoundName>dlg_close</SoundName>"
                    "</SoundEffectNugget></Nuggets>";
            for (const char* button : {"okButton", "quit"}) {
                meta += std::string("<Instance name='") + button +
                        "'><Nuggets><MovieClassNugget><MovieClassName>Button</MovieClassName></MovieClassNugget>"
                        "</Nuggets></Instance>";
            }
            meta += "</Definition>";
        }
        XmlNode metaRoot;
        ASSERT_TRUE(metaRoot.Parse(meta + "</m>", false));
        XmlCache cache;
        ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), cache, nullptr, &metaRoot, false));
        screens = std::make_unique<_ScreenMgr>();
        // One update is run before the manager's dialogs movie is checked for.
        ui.UpdateTree();
        ASSERT_NE(screens->GetDialogs(), nullptr);
        // Drops what the set-up logged, so that tests can compare the whole log.
        log.clear();
    }

    // Runs what the engine runs each step: the tree, then the screens.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            ui.UpdateTree();
            screens->Update();
        }
    }

    // Requests the screen and sets its options before the next Step opens it. A test that needs
    // other options has to pass them here, not after stepping.
    Screen* Show(const char16_t* name, bool modal = true, int32_t openDelay = -1)
    {
        auto* screen = dynamic_cast<Screen*>(screens->GetScreenInstance(String(name)).GetAs<Instance_Base>());
        // An ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(screen, nullptr);
        screen->SetModal(modal);
        screen->SetOpenDelay(openDelay);
        return screen;
    }

    // Destruction runs in reverse order: the manager goes first, then the interface it works on,
    // then the log both may write to.
    Log log;
    KavellTest::SoundLoggingInterface ui{log};
    std::unique_ptr<_ScreenMgr> screens;
};

} // namespace

TEST_F(ScreensTest, AModalScreenWaitsFadesInOpensAndFadesOut)
{
    Screen* dialog = Show(u"Dialog", true, 3);
    EXPECT_TRUE(screens->IsScreenOpen(String(u"Dialog")));
    // A requested screen already counts as open for IsScreenOpen, and GetScreenInstance returns
    // the same one again, but FindScreen does not find it until it has been opened.
    EXPECT_EQ(screens->FindScreen(String(u"Dialog")), nullptr);
    EXPECT_EQ(screens->GetScreenInstance(String(u"Dialog")), dialog->GetHandle());

    // The ready event opens it: background behind everything, on top of the open list.
    Step();
    ASSERT_EQ(screens->GetOpenScreens(), std::vector<Screen*>({dialog}));
    ASSERT_NE(dialog->GetBackground(), nullptr);
    EXPECT_FLOAT_EQ(dialog->GetBackground()->GetOpacity(), 0.5f);
    EXPECT_EQ(dialog->GetDrawOrder().front(), dialog->GetBackground());
    EXPECT_EQ(screens->GetTopModalScreen(), dialog);
    // Centred by the size measured when it opened: its buttons span 50 pixels.
    EXPECT_FLOAT_EQ(dialog->GetX(), 512 - 25);

    std::vector<float> opacities;
    for (int i = 0; i < 15; ++i) {
        Step();
        opacities.push_back(dialog->GetOpacity());
    }
    // Four updates of waiting after the first, then ten of fading.
    EXPECT_EQ(std::vector<float>(opacities.begin(), opacities.begin() + 4), std::vector<float>(4, 0.0f));
    // Index 4 is the first fading update. Ten steps of 0.1 from there reach 1.0 at index 13, and
    // the fifteenth pass checks nothing further.
    EXPECT_NEAR(opacities[4], 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(opacities[13], 1.0f);
    EXPECT_EQ(dialog->GetScreenState(), Screen::kOpen);
    // Compares the whole log, so the opening sound must have played exactly once over all the
    // steps.
    EXPECT_EQ(log, Log({"sound dlg_open"}));

    // "okButton" closes with its click sound and the screen's; the screen fades and goes.
    auto* ok = dynamic_cast<Button*>(dialog->FindChildByPath(String(u"okButton")).GetAs<Instance_Base>());
    ASSERT_NE(ok, nullptr);
    ok->Click(0);
    // Only the last line is checked, as the click may log its own sound first.
    EXPECT_EQ(log.back(), "sound dlg_close");
    EXPECT_EQ(screens->GetClosingScreens(), std::vector<Screen*>({dialog}));
    EXPECT_TRUE(screens->GetOpenScreens().empty());
    // Taken now, because the dialog pointer may not be used once the screen has been removed. The
    // handle can still be asked whether its instance lives.
    const WeakHandle handle = dialog->GetHandle();
    // Closing fades as well: after ten steps the screen is still counted as open, and two more
    // remove it.
    Step(10);
    EXPECT_TRUE(screens->IsScreenOpen(String(u"Dialog")));
    Step(2);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(screens->IsScreenOpen(String(u"Dialog")));
}

TEST_F(ScreensTest, ASecondModalScreenHasAClearBackgroundAndOnlyItTakesEnter)
{
    Screen* dialog = Show(u"Dialog");
    Step();
    Screen* other = Show(u"Other");
    Step();
    // The first modal screen already darkens the display at 0.5, so the second adds nothing and
    // the darkness does not double.
    EXPECT_FLOAT_EQ(other->GetBackground()->GetOpacity(), 0.0f);
    EXPECT_EQ(screens->GetTopModalScreen(), other);
    Step(12);
    // From here the log holds only what the key press causes.
    log.clear();

    // Enter reaches the ok buttons of both, but only the top modal screen's clicks.
    ui.OnKeyDown(13);
    // The closing screen leaves the open list at once, while IsScreenOpen needs the steps below to
    // turn false. One closing sound in the log shows that just one button acted.
    EXPECT_EQ(screens->FindScreen(String(u"Other")), nullptr);
    EXPECT_EQ(screens->FindScreen(String(u"Dialog")), dialog);
    EXPECT_EQ(log, Log({"sound dlg_close"}));
    Step(12);
    EXPECT_FALSE(screens->IsScreenOpen(String(u"Other")));

    // A non-modal screen on top: the modal one below stays the top modal screen, and a plain
    // button closes the non-modal one at once.
    Screen* side = Show(u"Other", false);
    Step();
    EXPECT_EQ(screens->GetTopModalScreen(), dialog);
    EXPECT_EQ(side->GetBackground(), nullptr);
    // Four steps in all are enough here, fewer than the ten updates of a modal fade.
    Step(3);
    EXPECT_EQ(side->GetScreenState(), Screen::kOpen);
    dynamic_cast<Button*>(side->FindChildByPath(String(u"quit")).GetAs<Instance_Base>())->Click(0);
    // The state changes within the click, with no fade, but the manager lets go of the screen only
    // in the next step.
    EXPECT_EQ(side->GetScreenState(), Screen::kClosed);
    Step();
    EXPECT_FALSE(screens->IsScreenOpen(String(u"Other")));
}

TEST_F(ScreensTest, BroadcastsReachOpenScreensOnly)
{
    auto* dialog = dynamic_cast<ListeningScreen*>(Show(u"Dialog"));
    auto* other = dynamic_cast<ListeningScreen*>(Show(u"Other"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(other, nullptr);
    // One log for both screens, so the order in which they receive a message can be checked.
    dialog->log = other->log = &log;
    Step();
    screens->BroadcastMessage(String(u"hello"), String());
    EXPECT_TRUE(screens->HideScreen(String(u"Other"), 0));
    // The second call finds no open screen of that name and reports false.
    EXPECT_FALSE(screens->HideScreen(String(u"Other"), 0));
    // The free function is given no manager, yet it has to reach the screens of the one that the
    // fixture holds.
    BroadcastScreenMessage("bye");
    // The interface writes its sounds to this log too, so the exact match also shows that neither
    // the first step nor HideScreen played one.
    EXPECT_EQ(log, Log({"Dialog hello", "Other hello", "Dialog bye"}));
}

TEST(PanelTest, CentringOnTheDisplay)
{
    KavellTest::CallLog log;
    KavellTest::SoundLoggingInterface ui{log};
    ASSERT_TRUE(ui.Initialize());
    ui.SetScreenSize(1024, 768);
    auto* panel = dynamic_cast<Panel*>(ui.GetRoot()->CreateEmptyChild(String(u"p"), Panel::StaticClass()).GetAs<Instance_Base>());
    ASSERT_NE(panel, nullptr);
    // TestBox is found by its class name, which depends on its registration being linked into the
    // test program.
    dynamic_cast<KavellTest::TestBox*>(panel->CreateEmptyChildOfClass(String(u"b"), String(u"TestBox")).GetAs<Instance_Base>())
        ->SetBox(200, 100);
    // No update runs between SetBox and this call, so the centring has to measure the new size
    // itself: (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334.
    panel->CenterOnScreen();
    EXPECT_FLOAT_EQ(panel->GetX(), 412);
    EXPECT_FLOAT_EQ(panel->GetY(), 334);
}
