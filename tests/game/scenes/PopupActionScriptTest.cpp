/*
 * Runs popup actions one at a time through ExecutePopupAction and checks what they change in the
 * puzzle, the scene and the board, and whether they end up complete. The board logs the requests
 * it gets as lines of text, which Calls takes and the tests compare. Tests that execute actions
 * begin with Fresh, since actions leave lasting changes behind. The large table gives each row a
 * puzzle of its own; later tests cover repeated runs, targets filled in during execution and the
 * other kinds of action. The last test needs no puzzle and only reads actions from XML and writes
 * them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::kSamplePuzzle;

namespace {

// Every action runs in the close-up "closeup_popup", as an action of its zone "lever" or of its
// frame, over a puzzle freshly read from the sample file with every popup initialised.
class PopupActionScriptTest : public PetalwickTest::PuzzleFixture {
protected:
    void Fresh()
    {
        // The scene belongs to the fixture and outlives the board, so counts and flags that an
        // earlier row changed in it have to be overwritten too.
        scene.CopyFrom(SceneInfo(u"test_scene", u"test", 1));
        NewBoard();
        ASSERT_TRUE(LoadFile(kSamplePuzzle));
        Step();
        GetPuzzle()->InitializePopups();
        // Loading and initialising may log calls of their own; they are dropped so that a test
        // compares only what its action caused.
        board->TakeCalls();
    }
    // These helpers return references, so the id must exist in the sample puzzle. They search
    // again at each call and so reach the current puzzle after another Fresh; a reference kept
    // from before it would not.
    Popup& Closeup() const { return *GetPuzzle()->FindPopup(u"closeup_popup"); }
    ScenePopup& Room() const { return *GetPuzzle()->FindScenePopup(u"room_spopup"); }
    PopupActiveZone& Zone(const char16_t* id) const { return *GetPuzzle()->FindActiveZone(id, false); }
    uint32_t PictureFrame(const char16_t* zone) const
    {
        auto* movie = dynamic_cast<Instance_Movie*>(Zone(zone).GetPicture().GetAs<Instance_Base>());
        EXPECT_NE(movie, nullptr);
        // Movie frames count from 0, so an action's frame 3 shows up here as 2. A picture that is
        // no movie also gives 0, but the expectation above has already failed the test by then.
        return movie ? movie->GetFrame() : 0u;
    }
    // Runs the event; true when it ran to its end.
    bool Run(PopupAction& action, bool onZone)
    {
        // Without a zone the action counts as one of the close-up's frame, and "this" then means
        // the popup or its item instead of the lever.
        ExecutePopupAction(action, onZone ? &Zone(u"lever") : nullptr, &Closeup());
        return action.m_Complete;
    }
    // Taking the calls empties the log, so a second look sees only what was logged in between.
    std::vector<std::string> Calls() { return board->TakeCalls(); }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(PopupActionScriptTest, EachEventDoesWhatItNamesAndStopsWhenItsTargetIsMissing)
{
    // One row of the table: the fields of the action, whether the lever runs it, whether it should
    // complete, and the check made afterwards.
    struct Case {
        const char* event;
        const char* target;
        uint32_t frame;
        const char* p1;
        const char* p2;
        const char* p3;
        bool onZone;
        bool completes;
        std::function<void()> check;
        // Runs before the action. Rows that switch something on use it to switch that thing off
        // first, as the check would otherwise pass without the action doing anything.
        std::function<void()> before = [] {};
    };
    // The table is built before any puzzle is loaded, so the lambdas may only look things up when
    // they are run. Rows that expect no completion have a target that cannot be found or used,
    // such as "this" for goto_frame when no zone runs the action.
    const Case cases[] = {
        {"goto_frame", "this", 3, "", "", "", true, true, [&] { EXPECT_EQ(PictureFrame(u"lever"), 2u); }},
        {"goto_frame", "key", 2, "", "", "", false, true, [&] { EXPECT_EQ(PictureFrame(u"key"), 1u); }},
        {"goto_frame", "this", 2, "", "", "", false, false, [] {}},
        {"goto_frame", "nowhere", 2, "", "", "", false, false, [] {}},
        {"close", "this", 0, "", "", "", false, true, [&] {
             EXPECT_FALSE(Closeup().IsOpen());
             // Closing has to clear the puzzle's current popup as well as the popup's own open
             // state.
             EXPECT_EQ(GetPuzzle()->GetCurrentPopup(), nullptr);
         }},
        {"close", "room_spopup", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Room().GetVisible()); }},
        {"show", "lobby_letter", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"MessageScreen lobby_letter"}); }},
        {"show_popup", "drawer_popup", 0, "", "", "", false, true, [&] {
             // The action is complete, yet straight after it the close-up is still the current
             // popup.
             EXPECT_EQ(GetPuzzle()->GetCurrentPopup()->GetId(), u"closeup_popup");
         }},
        {"change_item_frame", "this", 3, "", "", "", false, true, [&] { EXPECT_EQ(BoardChild("cabinet")->GetFrame(), 2u); }},
        {"change_item_frame", "nothing", 3, "", "", "", false, false, [] {}},
        {"change_popup_frame", "closeup_popup", 3, "", "", "", false, true, [&] {
             // The action's frame is a position counted from 1, not the number written on the
             // frame: position 3 is index 2, and the frame there happens to carry the number 2.
             EXPECT_EQ(Closeup().GetFrameIndex(), 2);
             EXPECT_EQ(Closeup().GetCurrentFrame()->GetNumber(), 2u);
         }},
        {"change_popup_frame", "room_spopup", 2, "", "", "", false, true, [&] {
             EXPECT_EQ(Room().GetCurrentFrame()->GetNumber(), 2u);
             EXPECT_EQ(Calls(), Strings{"UpdateHelpButtons"});
         }},
        {"goto_popup_frame", "closeup_popup", 4, "", "", "", false, true, [&] {
             // Position and number differ here: the fourth frame of the close-up carries the
             // number 5.
             EXPECT_EQ(Closeup().GetCurrentFrame()->GetNumber(), 5u);
         }},
        {"goto_zone_frame", "key", 2, "", "", "", false, true, [&] {
             // goto_zone_frame moves the zone's picture and its frame index together, both to 1
             // for frame 2.
             EXPECT_EQ(PictureFrame(u"key"), 1u);
             EXPECT_EQ(Zone(u"key").GetFrameIndex(), 1);
         }},
        {"change_zone_frame", "key", 3, "", "", "", false, true, [&] {
             // change_zone_frame moves only the index, to 2 for frame 3, and leaves the picture on
             // its first frame.
             EXPECT_EQ(PictureFrame(u"key"), 0u);
             EXPECT_EQ(Zone(u"key").GetFrameIndex(), 2);
         }},
        {"start_animation", "closeup_popup", 0, "1", "3", "", false, true, [&] {
             EXPECT_TRUE(Closeup().GetPlaying());
             EXPECT_FALSE(Closeup().GetReverse());
             // Two parameters give a range for the multiplier, from 1 up to but not including 3.
             // It takes the place of the action's speed, which at 0.25 would lie below the range.
             EXPECT_GE(Closeup().GetFrameMultiplier(), 1.0f);
             EXPECT_LT(Closeup().GetFrameMultiplier(), 3.0f);
         }},
        {"start_animation_back", "lever", 0, "", "", "", false, true, [&] {
             auto* lever = dynamic_cast<Instance_Movie*>(Zone(u"lever").GetPicture().GetAs<Instance_Base>());
             EXPECT_TRUE(lever->GetPlaying());
             EXPECT_TRUE(lever->GetReverse());
             // With no range given, the multiplier is the speed that the loop below sets on each
             // action.
             EXPECT_FLOAT_EQ(lever->GetFrameMultiplier(), 0.25f);
         }},
        {"start_animation", "nothing", 0, "", "", "", false, false, [] {}},
        {"stop_animation", "this", 0, "", "", "", false, true, [&] {
             EXPECT_FALSE(Closeup().GetPlaying());
             // The request has to go too, not just the playing state, as the popup keeps the two
             // apart.
             EXPECT_FALSE(Closeup().IsAnimationRequested());
         }},
        {"stop_animation", "nothing", 0, "", "", "", false, false, [] {}},
        {"disable_popup", "closeup_popup", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Closeup().IsDisabled()); }},
        {"disable_popup", "room_spopup", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Room().IsDisabled()); }},
        {"enable_popup", "this", 0, "", "", "", false, true, [&] { EXPECT_FALSE(Closeup().IsDisabled()); },
         [&] { Closeup().SetDisabled(true); }},
        {"disable_zone", "key", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Zone(u"key").IsDisabled()); }},
        {"enable_zone", "this", 0, "", "", "", true, true, [&] { EXPECT_FALSE(Zone(u"lever").IsDisabled()); },
         [&] { Zone(u"lever").SetDisabled(true); }},
        {"goto_escape", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"GotoEscape"}); }},
        {"from_escape", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"WinScene"}); }},
        {"flash_map_bttn_and_complete", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"WinScene"}); }},
        {"take_item_under_cursor", "rag", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"CursorItem rag"}); }},
        {"remove_item_under_cursor", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"CursorItem none"}); }},
        {"goto_next_frame_popup", "room_spopup", 0, "", "", "", false, true, [&] {
             EXPECT_EQ(Room().GetCurrentFrame()->GetNumber(), 2u);
         }},
        {"test_win", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"CheckWin"}); }},
        {"remove_item_from_snf_find_list", "shelf", 0, "", "", "", false, true, [&] {
             // Aimed at the shelf by its id from a frame, the removal completes although the row
             // lists no wanted zone. The next test shows the same event waiting when the shelf's
             // own zone runs it with "this".
             EXPECT_EQ(scene.m_ItemsToWin, 999u);
         }},
        {"disable_condition", "lever_pulled", 0, "", "", "", false, true, [&] {
             EXPECT_TRUE(GetPuzzle()->FindCondition(u"lever_pulled")->IsDisabled());
         }},
        {"enable_condition", "nothing", 0, "", "", "", false, false, [] {}},
        {"disable_condition", "this", 0, "", "", "", false, false, [] {}},
        {"eat_mouse_popup", "room_spopup", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Room().IsMouseEating()); }},
        {"dont_eat_mouse_popup", "this", 0, "", "", "", false, true, [&] { EXPECT_FALSE(Closeup().IsMouseEating()); }},
        {"move_to_back_popup", "closeup_popup", 0, "", "", "", false, true, [&] {
             // The draw order runs from back to front, so the popup sent to the back comes first
             // in it.
             EXPECT_EQ(board->GetDrawOrder().front(), &Closeup());
         }},
        {"move_to_front_popup", "drawer_popup", 0, "", "", "", false, true, [&] {
             EXPECT_EQ(board->GetDrawOrder().back(), GetPuzzle()->FindPopup(u"drawer_popup"));
         }},
        {"set_TI_to_true", "TI_IsDoorOpen", 0, "", "", "", false, true, [&] {
             EXPECT_TRUE(profile.GetTransmitedInfo(String(u"TI_IsDoorOpen")));
         }},
        {"enable_snf", "this", 0, "false", "true", "false", false, true, [&] {
             // The parameters say what to enable while the scene stores what is disabled, so
             // "false", "true", "false" become true, false, true. The row after this one aims at
             // another popup, and there the scene's flag stays false although the parameter is the
             // same.
             EXPECT_TRUE(scene.m_IsSNFDisabled);
             EXPECT_FALSE(scene.m_IsSNFDiecesDisabled);
             EXPECT_TRUE(scene.m_IsSNFCouponsDisabled);
         }},
        {"enable_snf", "room_spopup", 0, "false", "false", "false", false, true, [&] { EXPECT_FALSE(scene.m_IsSNFDisabled); }},
        {"enable_puzzle_snf", "this", 0, "no", "", "", false, true, [&] { EXPECT_FALSE(GetPuzzle()->IsSnfEnabled()); }},
        {"resync_hints", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"UpdateHelpButtons"}); }},
        {"change_zone_message", "this", 0, "Pull it", "gently", "", true, true, [&] {
             EXPECT_EQ(Zone(u"lever").GetMessageText1(), u"Pull it");
             EXPECT_EQ(Zone(u"lever").GetMessageText2(), u"gently");
         }},
        {"change_zone_message", "shelf", 0, "Dusty", "", "", false, true, [&] {
             EXPECT_EQ(Zone(u"shelf").GetMessageText1(), u"Dusty");
         }},
        {"change_zone_message", "room_spopup", 0, "A room", "", "", false, true, [&] {
             // When the target names a popup and not a zone, the message goes to the popup's
             // current frame.
             EXPECT_EQ(Room().GetCurrentFrame()->GetMessageText1(), u"A room");
         }},
        {"change_scene_icon", "crisis", 0, "", "", "", false, true, [&] { EXPECT_EQ(scene.m_CircleIcon, 2); }},
        {"change_scene_icon", "tea", 0, "", "", "", false, true, [&] { EXPECT_EQ(scene.m_CircleIcon, 4); }},
        {"change_hint_bttn", "panic", 0, "", "", "", false, true, [&] {
             EXPECT_EQ(scene.m_BttnType, 1);
             EXPECT_EQ(Calls(), Strings{"UpdateHelpButtons"});
         }},
        {"set_is_glowable", "lever", 0, "true", "", "", false, true, [&] { EXPECT_TRUE(Zone(u"lever").IsGlowable()); }},
        {"set_is_hintable", "lever", 0, "yes", "", "", false, true, [&] { EXPECT_FALSE(Zone(u"lever").IsHintable()); }},
        {"set_is_item", "this", 0, "true", "", "", true, true, [&] { EXPECT_TRUE(Zone(u"lever").IsItem()); }},
        {"glow_zone", "key", 0, "true", "", "", false, false, [] {}},
        {"call_tutorial", "Game_LeverBalloon", 0, "10", "", "", false, true, [&] {
             // A position needs both coordinates: with only "10" given, both are passed on as -1,
             // and so is the last value.
             EXPECT_EQ(Calls(), Strings{"Balloon Game_LeverBalloon -1,-1 -1"});
         }},
        {"call_tutorial", "Game_LeverBalloon", 0, "10", "20", "", false, true, [&] {
             EXPECT_EQ(Calls(), Strings{"Balloon Game_LeverBalloon 10,20 -1"});
         }},
        {"call_tutorial", "Game_LeverBalloon", 0, "10", "20", "5", false, true, [&] {
             // The third parameter becomes the last value of the call, which is -1 when the
             // parameter is empty.
             EXPECT_EQ(Calls(), Strings{"Balloon Game_LeverBalloon 10,20 5"});
         }},
        {"call_dialog", "Game_DrawerDialog", 0, "", "", "", false, true, [&] {
             // A dialog pauses unless its first parameter says "false", as the next row does.
             EXPECT_EQ(Calls(), Strings{"Dialog Game_DrawerDialog paused"});
         }},
        {"call_dialog", "Game_DrawerDialog", 0, "false", "", "", false, true, [&] {
             EXPECT_EQ(Calls(), Strings{"Dialog Game_DrawerDialog"});
         }},
        {"enable_messages", "", 0, "false", "", "", false, true, [&] {
             EXPECT_FALSE(board->messagesEnabled);
             EXPECT_EQ(Calls(), Strings{"RefreshMessageArea"});
         }},
        {"hide_lucky_dices", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"HideLuckyDice"}); }},
        {"enable_lucky_dices", "", 0, "false", "", "", false, true, [&] { EXPECT_FALSE(scene.m_DicesAllow); }},
        {"hide_coupons", "", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"HideCoupons"}); }},
        {"enable_coupons", "", 0, "", "", "", false, true, [&] { EXPECT_TRUE(scene.m_CouponsAllow); },
         [&] { scene.m_CouponsAllow = false; }},
        {"add_ambient", "rain", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"AddAmbient rain started"}); }},
        {"add_ambient", "rain", 0, "false", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"AddAmbient rain"}); }},
        {"remove_ambient", "rain", 0, "", "", "", false, true, [&] { EXPECT_EQ(Calls(), Strings{"RemoveAmbient rain"}); }},
        {"clear_zone_completes", "key", 0, "", "", "", false, true, [&] {
             for (const auto& each : Zone(u"key").GetActions()) {
                 // The loop below marks these actions complete before the event runs, so finding
                 // them unmarked shows that the event did it.
                 EXPECT_FALSE(each->m_Complete);
             }
         }},
        {"call_event_in_PP", "closeup_popup", 0, "opened", "", "", false, true, [] {}},
        {"a_location_of_its_own", "", 0, "", "", "", false, true, [&] { EXPECT_TRUE(Calls().empty()); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.event) + " " + test.target);
        Fresh();
        // The close-up has to be open before the action runs, or the rows that close it or look at
        // the current popup would prove nothing.
        GetPuzzle()->OpenPopup(u"closeup_popup");
        for (const auto& each : Zone(u"key").GetActions()) {
            each->m_Complete = true;
        }
        test.before();
        // Opening the popup and preparing the row may have logged calls, which must not mix with
        // those of the action.
        board->TakeCalls();
        PopupAction action;
        action.m_EventName = Utf8ToWide(test.event);
        action.m_Target = Utf8ToWide(test.target);
        action.m_Frame = test.frame;
        // A speed other than 1 makes it visible whether an action used it; the backward animation
        // expects exactly this value.
        action.m_Speed = 0.25f;
        // The parameters are plain text. For set_is_hintable even "yes" ends up as false, while an
        // empty parameter leaves enable_coupons switching on and add_ambient starting its sound.
        action.m_Param1 = Utf8ToWide(test.p1);
        action.m_Param2 = Utf8ToWide(test.p2);
        action.m_Param3 = Utf8ToWide(test.p3);
        // This is an expectation and not an assertion, so the row's check and the remaining rows
        // still run when the completion is wrong.
        EXPECT_EQ(Run(action, test.onZone), test.completes);
        test.check();
    }
}

TEST_F(PopupActionScriptTest, ActionsOfTheFindListAndOfRulesAnswerForTheirZoneAndCondition)
{
    Fresh();
    PopupActiveZone& shelf = Zone(u"shelf");
    Popup& room = Room();
    // The board's find list does not want the shelf's item yet: the action waits.
    PopupAction commit;
    commit.SetEvent(u"remove_item_from_snf_find_list");
    commit.m_Target = u"this";
    // A known count shows whether the item was taken off: it must stay at 4 while the action waits
    // and be 3 once it is done.
    scene.m_ItemsToWin = 4;
    ExecutePopupAction(commit, &shelf, &room);
    EXPECT_FALSE(commit.m_Complete);
    board->wantedZones = {"shelf"};
    // An action that did not complete can be run again as it is; the same object succeeds now that
    // the board wants the shelf.
    ExecutePopupAction(commit, &shelf, &room);
    EXPECT_TRUE(commit.m_Complete);
    // The log covers both runs, so a single line also proves that the waiting run committed
    // nothing.
    EXPECT_EQ(Calls(), Strings{"Commit shelf"});
    EXPECT_EQ(scene.m_ItemsToWin, 3u);

    // The list panel removes a listable zone's item by the zone's id.
    PopupAction listed;
    listed.SetEvent(u"remove_item_from_find_list");
    listed.m_Target = u"this";
    ExecutePopupAction(listed, &shelf, &room);
    // Execution writes the zone's id into the action in place of "this", so the action itself is
    // changed and not just read.
    EXPECT_EQ(listed.m_Target, u"shelf");

    // The panel actions name the popup's own panel when they name none.
    PopupAction hide;
    hide.SetEvent(u"hide_panel");
    ExecutePopupAction(hide, nullptr, &room);
    // An empty target is likewise filled in, here with "this".
    EXPECT_EQ(hide.m_Target, u"this");
    EXPECT_TRUE(hide.m_Complete);

    // A rule's own action may switch its rule off.
    PopupCondition& rule = *GetPuzzle()->FindCondition(u"lever_pulled");
    // This must be a reference to the rule's own action: "this" is resolved through the rule that
    // holds it. The table above has the same event in an action of no rule, and there it does not
    // complete.
    PopupAction& own = *rule.m_Actions.front();
    own.SetEvent(u"disable_condition");
    own.m_Target = u"this";
    ExecutePopupAction(own, nullptr, &Closeup());
    EXPECT_TRUE(rule.IsDisabled());
}

TEST_F(PopupActionScriptTest, TheKindsOtherThanEventsChangeFramesTakeOnceAndDrag)
{
    Fresh();
    PopupAction take;
    take.m_Kind = PopupAction::kTake;
    take.m_Item = u"key_item";
    ExecutePopupAction(take, &Zone(u"key"), &Closeup());
    // The second run must add nothing: a take that is complete is not carried out again, so the
    // inventory gets one key and not two.
    ExecutePopupAction(take, &Zone(u"key"), &Closeup());
    EXPECT_EQ(Calls(), Strings{"Inventory+ key_item"});
    EXPECT_TRUE(take.m_Complete);

    PopupAction drag;
    drag.m_Kind = PopupAction::kDrag;
    drag.m_Item = u"key_item";
    ExecutePopupAction(drag, &Zone(u"drawer"), &Closeup());
    // The logged line names the zone the item is dragged from, which is the zone passed to the
    // call and not a field of the action.
    EXPECT_EQ(Calls(), Strings{"PickUp key_item from drawer"});

    PopupAction frame;
    frame.m_Kind = PopupAction::kGotoFrame;
    frame.m_GotoFrame = 4;
    ExecutePopupAction(frame, nullptr, &Closeup());
    EXPECT_EQ(Closeup().GetCurrentFrame()->GetNumber(), 5u);
    // Position 4 is index 3 for the popup's movie, while the frame's own number is 5, so both are
    // checked.
    EXPECT_EQ(Closeup().GetFrame(), 3u);
    // Frame 0 names no frame: nothing changes.
    frame.m_GotoFrame = 0;
    ExecutePopupAction(frame, nullptr, &Closeup());
    // The number is still 5 from the step before, so frame 0 did not send the popup back to its
    // first frame either.
    EXPECT_EQ(Closeup().GetCurrentFrame()->GetNumber(), 5u);
}

TEST_F(PopupActionScriptTest, APhoneZoneGlintsOnlyFromItsFourthCall)
{
    Fresh();
    PopupAction glow;
    glow.SetEvent(u"glow_zone");
    glow.m_Target = u"click_phone";
    for (int call = 1; call <= 4; ++call) {
        // Clearing the mark makes each round a new attempt; a mark left from an earlier round
        // could pass for a result of this one.
        glow.m_Complete = false;
        ExecutePopupAction(glow, nullptr, &Room());
        // Rounds 1 to 3 must leave the action incomplete and round 4 completes it, so the count
        // has to carry over from one run to the next within the same puzzle.
        EXPECT_EQ(glow.m_Complete, call == 4) << call;
    }
}

TEST_F(PopupActionScriptTest, ReadAndWrittenActionsKeepWhatTheyAre)
{
    // The last row has a target and a frame but no event, goto_frame, take or drag, so nothing
    // says what kind of action it is and reading has to refuse it.
    const struct {
        const char* xml;
        bool reads;
    } cases[] = {
        {R"(<ACTION goto_frame="3" id="a" complete="true"/>)", true},
        {R"(<ACTION action_param_1="1" action_param_2="2" action_param_3="3" event="glow_zone" frame="2" speed="1.500000" target="door"/>)", true},
        {R"(<ACTION take="key"/>)", true},
        {R"(<ACTION drag="key" id="d"/>)", true},
        {R"(<ACTION target="door" frame="2"/>)", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        XmlNode element;
        ASSERT_TRUE(element.Parse(test.xml, false));
        PopupAction action;
        // An assertion, because after a wrong answer here the action's contents would mean nothing
        // to the steps that follow.
        ASSERT_EQ(ReadPopupAction(element, action), test.reads);
        if (!test.reads) {
            continue;
        }
        // The writer adds the action as a child of the element it is given, so an empty parent
        // makes the first child the written action.
        XmlNode parent(u"ZONE");
        WritePopupAction(action, parent);
        String written;
        parent.GetChildren().front()->ToString(written);
        String original;
        element.ToString(original);
        // Both sides are text produced by ToString, so the layout of the literals above does not
        // matter, but their values do: the speed has to be spelled 1.500000, as the writer spells
        // it.
        EXPECT_EQ(written, original);
    }
}
