#include <gtest/gtest.h>

#include "engine/core/ProfileMgr.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/TextField.h"
#include "game/shell/Game.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileDialog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using KavellTest::StoreView;
using Petalwick::ProfileDialog;

namespace {

constexpr const char* kDialog = "_dialogs.Menu_ProfileDialog";
const std::string kLongName = "Bartholomew Featherstonehaugh-Smythe";

// The profile dialog on its list page, opened from the HUD over three stored players.
class ProfileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}, {.name = kLongName}, {.name = "Cleo"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.newPlayer"));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kDialog); }, 60));
        dialog = dynamic_cast<ProfileDialog*>(game.Find(kDialog));
        ASSERT_NE(dialog, nullptr);
    }

    std::string Path(const std::string& child) const { return std::string(kDialog) + "." + child; }
    KavellEngine::TextField* Field(int slot) const
    {
        return dynamic_cast<KavellEngine::TextField*>(game.Find(Path("profile" + std::to_string(slot))));
    }
    std::string FieldText(int slot) const { return Field(slot)->GetText().ToUtf8(); }
    bool Enabled(const std::string& button) const
    {
        const auto* component = dynamic_cast<KavellEngine::Component*>(game.Find(Path(button)));
        return component && component->GetEnabled();
    }
    void ChooseSlot(int slot)
    {
        ASSERT_TRUE(game.ClickCentre(Path("radio" + std::to_string(slot))));
        game.Step();
    }
    // Empties the field of the slot, as Backspace does.
    void ClearField(int slot)
    {
        for (size_t i = Field(slot)->GetText().Length(); i > 0; --i) {
            game.PressKey(8);
        }
        game.Step();
    }
    std::vector<std::string> Profiles() const
    {
        std::vector<std::string> names;
        for (const KavellEngine::IProfile* profile : game.GetGame()->GetProfileMgr()->GetProfiles()) {
            names.push_back(profile->GetName().ToUtf8());
        }
        return names;
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
    ProfileDialog* dialog = nullptr;
};

} // namespace

// The slots show the players, the current one in its colour and chosen; a name too long for
// its field shows cut short; the other slots offer a new profile.
TEST_F(ProfileDialogTest, TheSlotsShowThePlayers)
{
    EXPECT_EQ(dialog->GetFrame(), 0u);
    EXPECT_EQ(FieldText(1), "Ann");
    EXPECT_FALSE(FieldText(2).empty());
    EXPECT_LT(FieldText(2).size(), kLongName.size());
    EXPECT_EQ(kLongName.rfind(FieldText(2), 0), 0u);
    EXPECT_EQ(FieldText(3), "Cleo");
    for (int slot = 4; slot <= 6; ++slot) {
        EXPECT_EQ(FieldText(slot), "New Profile") << slot;
    }
    const auto* current = dynamic_cast<KavellEngine::Instance_Text*>(game.Find(Path("profile1.text")));
    const auto* other = dynamic_cast<KavellEngine::Instance_Text*>(game.Find(Path("profile3.text")));
    EXPECT_EQ(current->GetColour(), ProfileDialog::kCurrentProfileColour);
    EXPECT_EQ(other->GetColour(), ProfileDialog::kOtherProfileColour);
    EXPECT_TRUE(dynamic_cast<KavellEngine::RadioButton*>(game.Find(Path("radio1")))->GetSelected());
    // The current profile cannot be deleted.
    EXPECT_TRUE(Enabled("okButton"));
    EXPECT_FALSE(Enabled("deleteButton"));
}

// An empty slot clears its field for a new name and labels OK for it; OK takes a name that is
// not blank and is no player's already (letter case counts); choosing another slot gives the
// half-typed one its text back.
TEST_F(ProfileDialogTest, ANewNameMustBeNeitherBlankNorTaken)
{
    ChooseSlot(5);
    EXPECT_TRUE(dialog->IsNewNameMode());
    EXPECT_EQ(FieldText(5), "");
    EXPECT_EQ(game.FindMovie(Path("okButton.text"))->GetFrame(), 1u);
    // The field's text drops leading blanks, as every text does.
    struct Case {
        const char* typed;
        const char* shown;
        bool okEnabled;
    };
    for (const Case& c : {Case{"", "", false}, Case{"   ", "", false}, Case{"Ann", "Ann", false}, Case{"Cleo", "Cleo", false},
                          Case{"ann", "ann", true}, Case{" Ann", "Ann", false}, Case{"Ann Lee", "Ann Lee", true}}) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        ClearField(5);
        game.Type(c.typed);
        EXPECT_EQ(FieldText(5), c.shown);
        EXPECT_EQ(Enabled("okButton"), c.okEnabled);
    }
    ChooseSlot(3);
    EXPECT_FALSE(dialog->IsNewNameMode());
    EXPECT_EQ(FieldText(5), "New Profile");
    EXPECT_EQ(game.FindMovie(Path("okButton.text"))->GetFrame(), 0u);
    EXPECT_TRUE(Enabled("deleteButton"));
    // A click into a slot's field chooses that slot.
    ASSERT_TRUE(game.ClickCentre(Path("profile2")));
    EXPECT_EQ(dialog->GetSelectedSlot(), 1);
    EXPECT_TRUE(dynamic_cast<KavellEngine::RadioButton*>(game.Find(Path("radio2")))->GetSelected());
}

// Deleting acts on the player behind the slot, whose name the field shows cut short; the
// deletion is saved; the current player is never deleted.
TEST_F(ProfileDialogTest, DeletingRemovesThePlayerBehindTheSlot)
{
    KavellEngine::BroadcastScreenMessage("Delete Profile");
    EXPECT_EQ(Profiles(), (std::vector<std::string>{"Ann", kLongName, "Cleo"}));

    ChooseSlot(2);
    ASSERT_TRUE(game.ClickCentre(Path("deleteButton")));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ConfirmDeleteDialog"); }, 60));
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ConfirmDeleteDialog.okButton"));
    EXPECT_EQ(Profiles(), (std::vector<std::string>{"Ann", "Cleo"}));
    const auto store = game.ReadStore();
    EXPECT_EQ(StoreView(store.get()).ProfileNames(), (std::vector<std::string>{"Ann", "Cleo"}));
    // The slots are shown again.
    EXPECT_EQ(FieldText(2), "Cleo");
    EXPECT_EQ(FieldText(3), "New Profile");
}

// Choosing another player and OK makes it current and restarts the map for it; choosing the
// current one changes nothing.
TEST_F(ProfileDialogTest, ChoosingAnotherPlayerMakesItCurrent)
{
    ChooseSlot(3);
    ASSERT_TRUE(game.ClickCentre(Path("okButton")));
    EXPECT_EQ(game.GetGame()->GetProfileMgr()->GetCurrentProfile()->GetName(), u"Cleo");
    EXPECT_EQ(game.GameState(), Petalwick::Game::kMap);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns() && !game.Find(kDialog); }, 60));
    const auto store = game.ReadStore();
    EXPECT_EQ(StoreView(store.get()).CurrentProfile(), "Ann") << "the store holds the profile that was left";

    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.newPlayer"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kDialog); }, 60));
    ASSERT_TRUE(game.ClickCentre(Path("okButton")));
    EXPECT_EQ(game.GetGame()->GetProfileMgr()->GetCurrentProfile()->GetName(), u"Cleo");
    EXPECT_EQ(game.MapState(), Petalwick::MapScreen::kRunning);
}
