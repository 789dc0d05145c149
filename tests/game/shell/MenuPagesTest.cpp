#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/ProfileMgr.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/CreditsDialog.h"
#include "game/shell/Game.h"
#include "game/shell/HighScores.h"
#include "game/shell/HighScoresDialog.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::CreditsDialog;

namespace {

// The help, the credits and the high scores, opened from the main menu over the map of a
// stored player.
class MenuPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
        ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.mainMenu"));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.MainMenuDialog"); }, 60));
    }

    // Clicks the menu's button; the dialog's instance is there at once, before it is ready.
    KavellEngine::Instance_Base* Show(const char* button, const char* dialog)
    {
        EXPECT_TRUE(game.ClickCentre(std::string("_dialogs.MainMenuDialog.") + button));
        return game.Find(std::string("_dialogs.") + dialog);
    }
    bool Enabled(const std::string& path) const
    {
        const auto* component = dynamic_cast<KavellEngine::Component*>(game.Find(path));
        return component && component->GetEnabled();
    }
    // Takes a widget out of a dialog that is not ready yet, as if its definition lacked it.
    void RemoveFromDefinition(const std::string& dialog, const std::string& widget)
    {
        KavellEngine::Instance_Movie* movie = game.FindMovie("_dialogs." + dialog);
        KavellEngine::Instance_Base* child = game.Find("_dialogs." + dialog + "." + widget);
        ASSERT_TRUE(movie && child);
        // Instances of a timeline are removed only from a movie whose timeline stands still.
        movie->SetFrozen(true);
        child->RemoveFromParent(false);
        ASSERT_EQ(game.Find("_dialogs." + dialog + "." + widget), nullptr);
    }
    std::string Text(const std::string& path) const
    {
        const auto* text = dynamic_cast<KavellEngine::Instance_Text*>(game.Find(path));
        return text ? text->GetTextString().ToUtf8() : "(none)";
    }

    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// The help's pages turn with Previous and Next, each enabled only while there is a page that
// way: Previous is off on the first page, Next on the last.
TEST_F(MenuPagesTest, HelpPagesTurnAndTheButtonsStopAtTheEnds)
{
    Show("helpbutton", "HelpDialog");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.HelpDialog"); }, 60));
    const KavellEngine::Instance_Movie* pages = game.FindMovie("_dialogs.HelpDialog.helpFrames");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetNumFrames(), 3u);
    struct Case {
        const char* click;
        uint32_t page;
        bool prev;
        bool next;
    };
    const Case cases[] = {{nullptr, 0, false, true},   {"nextButton", 1, true, true}, {"nextButton", 2, true, false},
                          {"prevButton", 1, true, true}, {"prevButton", 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click ? c.click : "opened");
        if (c.click) {
            ASSERT_TRUE(game.ClickCentre(std::string("_dialogs.HelpDialog.") + c.click));
        }
        EXPECT_EQ(pages->GetFrame(), c.page);
        EXPECT_EQ(Enabled("_dialogs.HelpDialog.prevButton"), c.prev);
        EXPECT_EQ(Enabled("_dialogs.HelpDialog.nextButton"), c.next);
    }
    // A disabled button turns nothing.
    ASSERT_TRUE(game.ClickCentre("_dialogs.HelpDialog.prevButton"));
    EXPECT_EQ(pages->GetFrame(), 0u);
    ASSERT_TRUE(game.ClickCentre("_dialogs.HelpDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.HelpDialog"); }, 60));
}

// A dialog whose definition lacks a widget it works with closes as it opens, and the log names
// the widget.
TEST_F(MenuPagesTest, ADialogMissingAWidgetClosesWithALogLine)
{
    struct Case {
        const char* button;
        const char* dialog;
        const char* widget;
    };
    for (const Case& c : {Case{"helpbutton", "HelpDialog", "helpFrames"}, Case{"helpbutton", "HelpDialog", "nextButton"},
                          Case{"optionsButton", "OptionsDialog", "_UI_MessageBar"},
                          Case{"optionsButton", "OptionsDialog", "effectsSlider"}}) {
        SCOPED_TRACE(std::string(c.dialog) + " without " + c.widget);
        ASSERT_NE(Show(c.button, c.dialog), nullptr);
        RemoveFromDefinition(c.dialog, c.widget);
        game.Step();
        const std::string logged = KavellEngine::Logger::Get()->GetLastLine().ToUtf8();
        EXPECT_NE(logged.find(std::string("\"") + c.widget + "\""), std::string::npos) << logged;
        ASSERT_TRUE(game.StepUntil([&] { return !game.Find(std::string("_dialogs.") + c.dialog); }, 60));
        EXPECT_TRUE(game.IsScreenOpen("_dialogs.MainMenuDialog"));
    }
}

// The credits wait 120 steps, fade a page in over 50, hold it 800 and fade it out over 67, then
// the next page comes; after the last the first again. A click while a page holds starts its
// fade-out at the next step; a click while it fades in does nothing.
TEST_F(MenuPagesTest, TheCreditsRunOnTheirTimings)
{
    auto* credits = dynamic_cast<CreditsDialog*>(Show("creditsbutton", "CreditsDialog"));
    ASSERT_NE(credits, nullptr);
    game.Step();
    ASSERT_EQ(credits->GetPageCount(), 4u);
    EXPECT_EQ(static_cast<int>(credits->GetY()), CreditsDialog::kTop);
    auto page = [&](int number) { return game.Find("_dialogs.CreditsDialog.credits" + std::to_string(number)); };
    for (int number = 0; number < 4; ++number) {
        EXPECT_FLOAT_EQ(page(number)->GetOpacity(), 0.0f);
    }
    EXPECT_EQ(credits->GetCurrentPage(), 0);
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kFirstWait);

    // The show takes one step in each fixed step of the game: the first, in which the dialog
    // became ready, and then one a step.
    EXPECT_EQ(credits->GetCounter(), CreditsDialog::kFirstWaitSteps - 1);
    game.Step(9);
    EXPECT_EQ(credits->GetCounter(), CreditsDialog::kFirstWaitSteps - 10);
    // The long waits go through the show's own per-step update as the engine calls it, without a
    // frame drawn for each step.
    auto advance = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            credits->OnUpdate(credits->GetHandle());
        }
    };

    // Steps counted from the first, and where the show stands after them.
    struct Mark {
        int steps;
        int page;
        int phase;
        float opacity;
    };
    const Mark marks[] = {
        {120, 0, CreditsDialog::kFirstWait, 0.0f},  {121, 0, CreditsDialog::kFadingIn, 0.0f},
        {122, 0, CreditsDialog::kFadingIn, 0.02f},  {170, 0, CreditsDialog::kFadingIn, 0.98f},
        {171, 0, CreditsDialog::kHolding, 1.0f},    {971, 0, CreditsDialog::kHolding, 1.0f},
        {972, 0, CreditsDialog::kFadingOut, 1.0f},  {973, 0, CreditsDialog::kFadingOut, 0.985f},
        {1038, 0, CreditsDialog::kFadingOut, 0.01f}, {1039, 1, CreditsDialog::kFadingIn, 0.0f},
    };
    int stepped = 10;
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.steps);
        advance(mark.steps - stepped);
        stepped = mark.steps;
        EXPECT_EQ(credits->GetCurrentPage(), mark.page);
        EXPECT_EQ(credits->GetPhase(), mark.phase);
        EXPECT_NEAR(page(0)->GetOpacity(), mark.page == 0 ? mark.opacity : 0.0f, 1e-4);
    }

    // Page 1 fades in; a click then changes nothing.
    game.Step(10);
    game.Click(512, 300);
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kFadingIn);
    game.Step(40);
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kHolding);
    EXPECT_FLOAT_EQ(page(1)->GetOpacity(), 1.0f);
    // Held for a while, a click moves on at the next step.
    advance(100);
    game.Click(512, 300);
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kHolding);
    game.Step();
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kFadingOut);
    advance(67);
    EXPECT_EQ(credits->GetCurrentPage(), 2);

    // After the last page, the first again.
    for (int next : {3, 0}) {
        advance(50);
        game.Click(512, 300);
        advance(1 + 67);
        EXPECT_EQ(credits->GetCurrentPage(), next);
    }
    ASSERT_TRUE(game.ClickCentre("_dialogs.CreditsDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.CreditsDialog"); }, 60));
}

// Credits without pages have nothing to show: the dialog stays idle and can be closed.
TEST_F(MenuPagesTest, CreditsWithoutPagesStayIdle)
{
    auto* credits = dynamic_cast<CreditsDialog*>(Show("creditsbutton", "CreditsDialog"));
    ASSERT_NE(credits, nullptr);
    for (int number = 0; number < 4; ++number) {
        RemoveFromDefinition("CreditsDialog", "credits" + std::to_string(number));
    }
    game.Step(20);
    EXPECT_EQ(credits->GetPageCount(), 0u);
    EXPECT_EQ(credits->GetCurrentPage(), CreditsDialog::kNoPage);
    EXPECT_EQ(credits->GetPhase(), CreditsDialog::kIdle);
    game.Click(512, 300);
    game.Step();
    ASSERT_TRUE(game.ClickCentre("_dialogs.CreditsDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.CreditsDialog"); }, 60));
}

// The high scores show the table row by row: "1. name" and the time as hours and minutes; rows
// the table does not fill keep the definition's text.
TEST_F(MenuPagesTest, HighScoresShowTheTableInHoursAndMinutes)
{
    Show("highScoresButton", "Menu_HighScoresDialog");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_HighScoresDialog"); }, 60));
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.name1"), "1. Primrose");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score1"), "4 : 00");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score4"), "6 : 30");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.name8"), "8. Clementine");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score8"), "13 : 20");
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_HighScoresDialog.cancelButton"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.Menu_HighScoresDialog"); }, 60));

    Petalwick::HighScores* table = Petalwick::HighScores::Find(*game.GetGame()->GetProfileMgr());
    ASSERT_NE(table, nullptr);
    table->m_ScoreList.clear();
    table->AddEntry(String(u"Quick"), 3599);
    table->AddEntry(String(u"Slow"), 36000);
    Show("highScoresButton", "Menu_HighScoresDialog");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_HighScoresDialog"); }, 60));
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.name1"), "1. Quick");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score1"), "0 : 59");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.name2"), "2. Slow");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score2"), "10 : 00");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.name3"), "3. -");
    EXPECT_EQ(Text("_dialogs.Menu_HighScoresDialog.score3"), "- : --");
}

TEST(HighScoresDialog, TimesShowAsHoursAndMinutes)
{
    struct Case {
        uint32_t seconds;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0 : 00"}, Case{59, "0 : 00"}, Case{3599, "0 : 59"}, Case{3600, "1 : 00"},
                          Case{14400, "4 : 00"}, Case{36000, "10 : 00"}, Case{4000000000u, "1111111 : 06"}}) {
        EXPECT_EQ(Petalwick::HighScoresDialog::RowTime(c.seconds).ToUtf8(), c.shown) << c.seconds;
    }
    EXPECT_EQ(Petalwick::HighScoresDialog::RowName(0, String(u"Ann")).ToUtf8(), "1. Ann");
    EXPECT_EQ(Petalwick::HighScoresDialog::RowName(7, String()).ToUtf8(), "8. ");
}
