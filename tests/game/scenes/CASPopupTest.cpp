/*
 * Opens a survey popup on a recording board and checks what its buttons do to the player's money,
 * the board and the popup that follows. SetUp loads the definitions once; Fresh then builds a new
 * profile, board and puzzle, which a table test repeats for each row. A test opens the popup,
 * steps its state machine through the pause and the fade, and hands it a button directly. The
 * results are read from the profile, from the calls the board recorded and from the frames of the
 * two popups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "game/scenes/CASPopup.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"
#include "tests/game/scenes/RecordingPanel.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// Two pages showing one panel of buttons, and the scene popup that moves on when a choice ends.
const char16_t kSurveyDefinitions[] =
    u"<library><Definition type='movie' name='cas_page' length='1' fps='30'>"
    u"<Instance type='library' instancename='choice_2' definition='Cross' depth='1' create='0' death='8' regx='0' "
    u"regy='0'><Frame alpha='100' transform='1 0 0 1 10 10'/></Instance></Definition>"
    u"<Definition type='movie' name='survey_popup' length='2' fps='30'>"
    u"<Instance type='library' instancename='cas' definition='cas_page' depth='1' create='0' death='8' regx='0' "
    u"regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance></Definition>"
    u"<Definition type='movie' name='cas_logic_spopup' length='2' fps='30'/></library>";
// Gives the page the class Panel, which the choice test relies on when it casts the child "cas".
const char16_t kSurveyMeta[] = u"<meta><Definition name='cas_page'><Nuggets><MovieClassNugget><MovieClassName>Panel"
                               u"</MovieClassName></MovieClassNugget></Nuggets></Definition></meta>";

// Both popups have two frames, numbered from 1 here, while GetFrameIndex counts from 0: frame 2 is
// index 1.
const char* const kSurveyPuzzle = R"(<PUZZLE name="survey">
    <CAS_POPUP id="survey_popup" external="true" frame="1"><FRAME number="1"/><FRAME number="2"/></CAS_POPUP>
    <SCENE_POPUP id="cas_logic_spopup" external="true" frame="1"><FRAME number="1"/><FRAME number="2"/></SCENE_POPUP>
</PUZZLE>)";

class CASPopupTest : public PetalwickTest::PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        ASSERT_TRUE(PetalwickTest::LoadDefinitions(*ui.GetDefinitionLibrary(), data.cache, kSurveyDefinitions, kSurveyMeta));
        ASSERT_NO_FATAL_FAILURE(Fresh());
    }
    void Fresh()
    {
        // A row may have changed the money, so the profile starts from its defaults again.
        profile = ProfileInfo();
        NewBoard();
        ASSERT_TRUE(LoadFile(kSurveyPuzzle));
        Step();
        GetPuzzle()->InitializePopups();
        // Drops the calls made during the set-up, so that later comparisons see only what the test
        // caused.
        board->TakeCalls();
    }
    // Looked up anew on each call, so a test that runs Fresh again gets the popup of the current
    // puzzle.
    CASPopup& Survey() const { return *dynamic_cast<CASPopup*>(GetPuzzle()->FindPopup(u"survey_popup")); }
    ScenePopup& Logic() const { return *GetPuzzle()->FindScenePopup(u"cas_logic_spopup"); }
    // Opened by its rule, then the pause and the fade to the end.
    void OpenAndWait()
    {
        GetPuzzle()->OpenPopup(u"survey_popup");
        // With a delay of 60 this makes 72 updates: 61 for the pause and 11 for a fade that adds
        // 0.1 a frame.
        for (int frame = 0; frame < CASPopup::kFadeDelay + 1 + 11; ++frame) {
            // The qualified call runs the state machine's own Update and bypasses any override.
            Survey().StateMachine::Update();
        }
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(Survey().GetState(), CASPopup::kShown);
        board->TakeCalls();
    }
    // Calls the popup's listener method directly, with no mouse involved. A button that the popup
    // lacks is created under the wanted name, since the popup acts on the name; a second click on
    // that name finds the same button again.
    void Click(const std::string& buttonName)
    {
        const String name = Utf8ToWide(buttonName);
        WeakHandle made = Survey().FindChildByPath(name);
        if (!made.IsValid()) {
            made = Survey().CreateChild(String(u"Cross"), name, Button::StaticClass());
        }
        auto* button = dynamic_cast<Button*>(made.GetAs<Instance_Base>());
        ASSERT_NE(button, nullptr);
        Survey().OnButtonClicked(button);
    }
};

using Strings = std::vector<std::string>;

} // namespace

// The name splits at "_" into four parts, the last two being location and variant. For example,
// cas_end_lobby_bb pays 200, so 100 becomes 300, and cas_end_bakery_ab takes 25, so 100 becomes
// 75. An unknown location or variant changes no money but still closes the popup.
TEST_F(CASPopupTest, AnEndButtonPaysOrChargesByItsLocationAndVariant)
{
    struct Case {
        const char* button;
        int32_t money;
        int32_t moneyAfter;
        Strings calls;
    };
    // The calls are compared in order, with UpdateHelpButtons last in each row. A charge is
    // reported in full even when the player cannot pay it: the theater row shows -250 although
    // only 100 is taken.
    const Case cases[] = {
        {"cas_end_lobby_bb", 100, 300, {"Credits 200 effect shown", "UpdateHelpButtons"}},
        {"cas_end_boutique_a", 0, 50, {"Credits 50 effect shown", "UpdateHelpButtons"}},
        {"cas_end_bakery_ab", 100, 75, {"Credits -25 shown", "UpdateHelpButtons"}},
        // More than the player has: the money goes to 0, not below.
        {"cas_end_theater_aa", 100, 0, {"Credits -250 shown", "UpdateHelpButtons"}},
        {"cas_end_pool_ab", 100, 100, {"UpdateHelpButtons"}},
        {"cas_end_high_a", 100, 100, {"WinScene", "UpdateHelpButtons"}},
        {"cas_end_moon_aa", 100, 100, {"UpdateHelpButtons"}},
        {"cas_end_lobby_cc", 100, 100, {"UpdateHelpButtons"}},
        // Names of another shape still end the choice, and earn nothing.
        {"cas_end_lobby", 100, 100, {"UpdateHelpButtons"}},
        {"cas_end_lobby_bb_extra", 100, 100, {"UpdateHelpButtons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        // Set after Fresh, which would otherwise replace the profile and this amount with it.
        profile.m_Credits = c.money;
        ASSERT_NO_FATAL_FAILURE(OpenAndWait());
        // Opening marks the scene in the profile and closing takes the mark away, as checked again
        // after the click.
        EXPECT_TRUE(profile.IsCASScene(&scene));
        Click(c.button);
        EXPECT_EQ(profile.m_Credits, c.moneyAfter);
        EXPECT_EQ(board->TakeCalls(), c.calls);
        EXPECT_FALSE(Survey().IsOpen());
        EXPECT_FALSE(Survey().GetVisible());
        EXPECT_EQ(Survey().GetState(), CASPopup::kClosed);
        EXPECT_FALSE(profile.IsCASScene(&scene));
        // The scene popup moves to its second frame even when the choice earned nothing.
        EXPECT_EQ(Logic().GetFrameIndex(), 1);
    }
}

TEST_F(CASPopupTest, ItFadesInAfterAPauseAndTakesNoClickUntilItIsShown)
{
    GetPuzzle()->OpenPopup(u"survey_popup");
    CASPopup& survey = Survey();
    EXPECT_TRUE(profile.IsCASScene(&scene));
    // Only the last call is checked, so opening may record others before it.
    EXPECT_EQ(board->TakeCalls().back(), "UpdateHelpButtons");
    EXPECT_EQ(survey.GetState(), CASPopup::kFadingIn);
    EXPECT_TRUE(survey.GetVisible());
    EXPECT_FLOAT_EQ(survey.GetOpacity(), 0.0f);
    // The pause runs from 60 down to -1: 61 frames without a change.
    for (int frame = 0; frame < CASPopup::kFadeDelay + 1; ++frame) {
        survey.StateMachine::Update();
    }
    EXPECT_FLOAT_EQ(survey.GetOpacity(), 0.0f);
    // This button would pay 200 once the popup is shown, so an accepted click would show in the
    // money compared at the end.
    Click("cas_end_lobby_bb");
    survey.StateMachine::Update();
    EXPECT_NEAR(survey.GetOpacity(), 0.1f, 1e-6);
    Click("cas_end_lobby_bb");
    // The count bounds the loop should the fade never finish; otherwise it stops as soon as the
    // state changes.
    for (int frame = 0; frame < 10 && survey.GetState() == CASPopup::kFadingIn; ++frame) {
        survey.StateMachine::Update();
    }
    EXPECT_EQ(survey.GetState(), CASPopup::kShown);
    EXPECT_FLOAT_EQ(survey.GetOpacity(), 1.0f);
    // Neither click during the pause nor the one in the fade did anything.
    EXPECT_EQ(profile.m_Credits, ProfileInfo().m_Credits);
    EXPECT_TRUE(survey.IsOpen());
    EXPECT_TRUE(survey.EatsMouse(survey.GetHandle()));
}

TEST_F(CASPopupTest, AChoiceButtonTurnsToItsPageAndItsPanelReportsToThePopup)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndWait());
    auto* page = dynamic_cast<Panel*>(Survey().FindChildByPath(u"cas").GetAs<Instance_Base>());
    ASSERT_NE(page, nullptr);
    auto* choice = dynamic_cast<Button*>(page->FindChildByPath(u"choice_2").GetAs<Instance_Base>());
    ASSERT_NE(choice, nullptr);
    // The cast selects the popup's ButtonListener base, the type the button holds. The button sits
    // inside the page, yet it reports to the popup around it.
    EXPECT_EQ(choice->GetButtonListener(), static_cast<ButtonListener*>(&Survey()));
    Survey().OnButtonClicked(choice);
    EXPECT_EQ(Survey().GetFrameIndex(), 1);
    EXPECT_TRUE(Survey().IsOpen());
    // Pages the name does not give turn nowhere.
    for (const char* name : {"choice_9", "choice_0", "choice_x", "choice_", "choice_2x"}) {
        SCOPED_TRACE(name);
        Click(name);
        EXPECT_EQ(Survey().GetFrameIndex(), 1);
    }
}

TEST_F(CASPopupTest, ItClosesWithTheSceneSetUpAndIsSavedAsACASPopup)
{
    EXPECT_EQ(Survey().GetState(), CASPopup::kClosed);
    EXPECT_FALSE(Survey().GetVisible());
    EXPECT_FALSE(profile.IsCASScene(&scene));
    const std::string saved = SavedText();
    // The id is searched from this element onwards, so the same id in an earlier element would not
    // count.
    const size_t element = saved.find("<CAS_POPUP ");
    ASSERT_NE(element, std::string::npos) << saved;
    EXPECT_NE(saved.find("id=\"survey_popup\"", element), std::string::npos) << saved;
}
