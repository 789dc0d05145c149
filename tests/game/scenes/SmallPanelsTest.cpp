/*
 * Opens popups whose panel is a bracelet or an empty panel, in a small world built from the
 * definitions below. The fixture parses a popup's settings from text, opens it and steps once
 * before a test looks at the panel. The bracelet tests share the fixture's profile: they fill its
 * charm map, send actions to the panel and compare both the map and the visible charms. The flag
 * test feeds what the panel saved back in as the settings of a second popup.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/BraceletCharm.h"
#include "game/scenes/FakeEmpty.h"
#include "game/scenes/PopupAction.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::BraceletCharm;
using Petalwick::FakeEmpty;

LibraryText SmallPanelLibrary()
{
    // The charms' entry names are what the tests look up, and they match the keys of the profile's
    // charm map. The bare bracelet panel has the same class but no bracelet inside, for the case
    // where there is nothing to show a charm on.
    LibraryText text;
    text.Movie("Charm", 1);
    text.Movie("Charms", 1).Entry("rose", "Charm").Entry("heart", "Charm", 20).Entry("bell", "Charm", 40);
    text.Movie("Bracelet", 1).Entry("charms", "Charms");
    text.Movie("bracelet_panel", 1, "BraceletCharm").Entry("bracelet", "Bracelet");
    text.Movie("bare_bracelet_panel", 1, "BraceletCharm");
    text.Movie("fake_panel", 1, "FakeEmpty");
    text.Movie("charm_popup", 2);
    return text;
}

class SmallPanelsTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override { SetUpCasino(SmallPanelLibrary()); }
    void TearDown() override { TearDownWorld(); }

    // The popup "charm_popup" with the panel its POPUP_PANEL element names.
    Petalwick::Popup* Open(const std::string& panelElement)
    {
        Petalwick::Popup* popup = MakePopup("charm_popup", "charm_popup");
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and null goes back to the test, which stops on it.
        EXPECT_NE(popup, nullptr);
        if (!popup) {
            return nullptr;
        }
        XmlNode node;
        EXPECT_TRUE(node.Parse("<POPUP id=\"charm_popup\" frame=\"1\">" + panelElement +
                                   "<FRAME number=\"1\"/><FRAME number=\"2\"/></POPUP>",
                               false));
        EXPECT_TRUE(popup->ReadSettings(node));
        popup->Open();
        Step();
        return popup;
    }
    void Close(Petalwick::Popup* popup)
    {
        // The panel is taken out on its own as well as the popup, since Shown finds it directly
        // under the board. The step afterwards lets the world run once before a test opens the
        // next popup under the same name.
        if (Petalwick::PopupPanel* panel = popup->GetPanel()) {
            panel->RemoveFromParent(true);
        }
        popup->RemoveFromParent(true);
        Step();
    }
    bool Shown(const std::string& charm) const
    {
        // A charm that is missing and one that is there but invisible both give false.
        const auto* instance = board->FindChildByPath(Utf8ToWide("bracelet_panel.bracelet.charms." + charm))
                                   .GetAs<Instance_Base>();
        return instance && instance->GetVisible();
    }
    // Calls the panel's hook directly, without a puzzle. The defaults make a fresh "add_charm"; a
    // test changes the event name or the complete flag to get an action that must be ignored.
    static void AddCharm(Petalwick::PopupPanel& panel, const char16_t* charm, const char16_t* event = u"add_charm",
                         bool complete = false)
    {
        Petalwick::PopupAction action;
        action.SetEvent(String(event));
        action.m_Target = String(charm);
        action.m_Complete = complete;
        panel.OnAction(action, nullptr);
    }
};

// Only a charm whose profile value is 1 is on the bracelet.
TEST_F(SmallPanelsTest, TheBraceletShowsTheCharmsCollected)
{
    // The map and the bracelet differ on purpose: "lily" is collected but has no clip, and "bell"
    // has a clip but no entry in the map. Neither may upset the charms that match.
    profile.m_CharmsMap = {{String(u"rose"), 1}, {String(u"heart"), 0}, {String(u"lily"), 1}};
    Petalwick::Popup* popup = Open("<POPUP_PANEL name=\"bracelet_panel\"/>");
    ASSERT_NE(popup, nullptr);
    auto* panel = dynamic_cast<BraceletCharm*>(popup->GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetX(), 0.0f);
    EXPECT_EQ(panel->GetY(), 175.0f);
    EXPECT_TRUE(Shown("rose"));
    EXPECT_FALSE(Shown("heart"));
    EXPECT_FALSE(Shown("bell"));
}

// "add_charm" collects its target once, however often it runs; other events and actions that
// had run before change nothing.
TEST_F(SmallPanelsTest, AddingACharmCollectsItInTheProfile)
{
    profile.m_CharmsMap = {{String(u"heart"), 0}};
    Petalwick::Popup* popup = Open("<POPUP_PANEL name=\"bracelet_panel\"/>");
    ASSERT_NE(popup, nullptr);
    Petalwick::PopupPanel* panel = popup->GetPanel();
    ASSERT_NE(panel, nullptr);

    // The event name is one letter too long, so a comparison by prefix would wrongly collect the
    // bell.
    AddCharm(*panel, u"bell", u"add_charms");
    AddCharm(*panel, u"bell", u"add_charm", true);
    EXPECT_EQ(profile.m_CharmsMap.count(String(u"bell")), 0u);
    EXPECT_FALSE(Shown("bell"));

    AddCharm(*panel, u"bell");
    // The second bell must leave the value at 1 rather than count up to 2. The heart starts at 0
    // and must rise to 1, so having an entry is not the same as being collected.
    AddCharm(*panel, u"bell");
    AddCharm(*panel, u"heart");
    const std::map<String, int32_t> expected = {{String(u"bell"), 1}, {String(u"heart"), 1}};
    // Comparing the whole map also catches entries that should not have been added.
    EXPECT_EQ(profile.m_CharmsMap, expected);
    EXPECT_TRUE(Shown("bell"));
    EXPECT_TRUE(Shown("heart"));
    EXPECT_FALSE(Shown("rose"));

    // Without a bracelet to show it on, the charm is still collected.
    Close(popup);
    popup = Open("<POPUP_PANEL name=\"bare_bracelet_panel\"/>");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetPanel(), nullptr);
    AddCharm(*popup->GetPanel(), u"rose");
    // The index operator adds a missing key with 0, so a charm that was not collected fails the
    // comparison.
    EXPECT_EQ(profile.m_CharmsMap[String(u"rose")], 1);
}

// The empty panel writes back the flags its popup showed it with, and a popup read from that
// save shows it the same way.
TEST_F(SmallPanelsTest, TheEmptyPanelKeepsItsDisplayFlagsThroughTheSave)
{
    const struct {
        const char* attributes;
        bool hidden;
        bool modal;
        bool toFront;
    } cases[] = {
        {"", false, false, false},
        {" change_ispy_panel_list_active=\"true\" move_to_front=\"true\"", false, true, true},
        {" move_to_front=\"true\"", false, false, true},
        {" is_hidden=\"true\" change_ispy_panel_list_active=\"true\"", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string element = std::string("<POPUP_PANEL name=\"fake_panel\"") + c.attributes + "/>";
        // The first visit reads the element written by hand, the second the one the first visit
        // saved. A flag lost or gained in saving shows up on the second.
        for (int visit = 0; visit < 2; ++visit) {
            Petalwick::Popup* popup = Open(element);
            ASSERT_NE(popup, nullptr);
            auto* panel = dynamic_cast<FakeEmpty*>(popup->GetPanel());
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->IsHidden(), c.hidden) << visit;
            EXPECT_EQ(panel->IsModal(), c.modal) << visit;
            EXPECT_EQ(panel->IsToFront(), c.toFront) << visit;
            if (!c.hidden) {
                EXPECT_EQ(panel->GetY(), 175.0f);
            }

            XmlNode saved(u"POPUP");
            panel->SaveState(saved);
            const XmlNode* written = saved.FindChild(u"POPUP_PANEL");
            ASSERT_NE(written, nullptr);
            String value;
            // The name has to be saved too, because the next popup finds its panel by it.
            EXPECT_TRUE(written->GetAttribute(value, String(u"name")) && value == u"fake_panel");
            const struct {
                const char16_t* name;
                bool set;
            } flags[] = {{u"is_hidden", c.hidden}, {u"change_ispy_panel_list_active", c.modal}, {u"move_to_front", c.toFront}};
            for (const auto& flag : flags) {
                const bool written_ = written->GetAttribute(value, String(flag.name));
                // A flag that is off must be left out of the save altogether, not written as
                // "false".
                EXPECT_EQ(written_, flag.set) << String(flag.name).ToUtf8();
                if (written_) {
                    EXPECT_EQ(value, u"true");
                }
            }
            String text;
            written->ToString(text);
            // The saved element becomes the panel element of the next visit's popup.
            element = text.ToUtf8();
            Close(popup);
        }
    }
}

} // namespace
} // namespace PetalwickTest
