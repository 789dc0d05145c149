/*
 * Loads a small puzzle onto a test board and checks when its condition rules hold and when their
 * actions run. A test changes scene counts, profile flags or popups, then either asks one rule
 * directly through Holds, which runs no action, or has the frame test a whole group and reads what
 * reached the board. Scene, profile and board are shared by the helpers and rebuilt together by
 * Fresh. Reading the board's calls empties the list, so an expectation covers only what happened
 * since the previous read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/FindListEntry.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// One rule of each kind in the scene popup's only frame; each shows a screen of its own name
// when it runs.
const char* const kRulesPuzzle = R"(<PUZZLE name="rules">
    <SCENE_POPUP id="room_spopup" external="true" frame="1">
        <FRAME number="1">
            <ACTIVE_ZONE id="door" type="click"><ACTION event="show" target="door" id="open_door"/></ACTIVE_ZONE>
            <ACTIVE_ZONE id="shelf" type="click"><ACTION event="show" target="shelf" id="search_shelf"/></ACTIVE_ZONE>
            <CONDITION id="check_win_snf"><ACTION event="test_win"/></CONDITION>
            <CONDITION id="check_escape"><ACTION event="show" target="escape"/></CONDITION>
            <CONDITION id="check_honeymoon"><ACTION event="show" target="honeymoon"/></CONDITION>
            <CONDITION id="check_phone_call"><ACTION event="show" target="lobby_phone_popup"/></CONDITION>
            <CONDITION id="check_immediate_phone_call"><ACTION event="show" target="ring"/></CONDITION>
            <CONDITION id="check_your_room_1_phone"><ACTION event="show" target="room_ring"/></CONDITION>
            <CONDITION id="check_immediate_cas"><ACTION event="show" target="cas"/></CONDITION>
            <CONDITION id="check_hrs_cas"><ACTION event="show" target="hrs_cas"/></CONDITION>
            <CONDITION id="check_cas"><ACTION event="show" target="cas"/></CONDITION>
            <CONDITION id="check_lobby_cas"><ACTION event="show" target="lobby_cas"/></CONDITION>
            <CONDITION id="TI_SawTheLetter"><ACTION event="set_TI_to_false" target="TI_SawTheLetter"/></CONDITION>
            <CONDITION id="phone_remind"><ACTION event="show" target="remind"/></CONDITION>
            <CONDITION id="door_and_shelf"><TRIGGER id="open_door"/><TRIGGER id="search_shelf"/>
                <ACTION event="show" target="both"/><ACTION event="disable_condition" target="this"/></CONDITION>
            <CONDITION id="asleep" is_disabled="true"><ACTION event="show" target="asleep"/></CONDITION>
        </FRAME>
    </SCENE_POPUP>
    <SCENE_POPUP id="zones_spopup" external="false" frame="1"><FRAME number="1">
        <ACTIVE_ZONE id="door" type="click"/><ACTIVE_ZONE id="shelf" type="click"/>
    </FRAME></SCENE_POPUP>
    <POPUP id="Gift_popup" external="false" frame="1"><FRAME number="1"/></POPUP>
    <POPUP id="TV_popup" external="false" frame="1"><FRAME number="1"/></POPUP>
    <ITEM id="door_key" type="esc" view="key_escape" state="in_scene"/>
</PUZZLE>)";

class PopupConditionTest : public PetalwickTest::PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        // An ASSERT inside Fresh returns from Fresh alone, so this wrapper is what ends SetUp, and
        // keeps the test body from running, when the rebuild fails.
        ASSERT_NO_FATAL_FAILURE(Fresh());
    }
    // Rebuilds everything a rule can look at, so it may be called again between the rows of a
    // table without one row's counts, flags or open popups reaching the next. References to rules,
    // frames or popups taken before the call must not be used after it.
    void Fresh()
    {
        scene.CopyFrom(SceneInfo(u"test_scene", u"test", 1));
        // With 20 of 20 left the win rule does not hold, and the count is above both the 3-left
        // limit and the chance bound of 16, so check_phone_call cannot hold by luck until a test
        // lowers it.
        scene.m_Items = 20;
        scene.m_ItemsToWin = 20;
        profile = ProfileInfo();
        NewBoard();
        // The puzzle marks these three popups as not external; their instances are put on the new
        // board before the file that names them is loaded and its popups are initialized.
        ASSERT_TRUE(board->CreateChild(String(u"closeup_popup"), String(u"Gift_popup"), Popup::StaticClass()).IsValid());
        ASSERT_TRUE(board->CreateChild(String(u"closeup_popup"), String(u"TV_popup"), Popup::StaticClass()).IsValid());
        ASSERT_TRUE(
            board->CreateChild(String(u"room_spopup"), String(u"zones_spopup"), ScenePopup::StaticClass()).IsValid());
        ASSERT_TRUE(LoadFile(kRulesPuzzle));
        Step();
        GetPuzzle()->InitializePopups();
        // Loading and opening make calls of their own. Dropping them here lets a test compare the
        // complete list with what it caused itself.
        board->TakeCalls();
    }
    // The lookup is dereferenced unchecked, so the id must be one from kRulesPuzzle.
    PopupCondition& Rule(const char16_t* id) const { return *GetPuzzle()->FindCondition(id); }
    bool Holds(const char16_t* id) const { return Rule(id).IsSatisfied(*board); }
    PopupFrame& Frame() const { return *GetPuzzle()->FindScenePopup(u"room_spopup")->GetCurrentFrame(); }
    // Puts a rule in the state it has after firing without running anything: the rules that fire
    // once stop holding when their first action is complete. The rule needs at least one action.
    void CompleteFirstAction(const char16_t* id) { Rule(id).m_Actions.front()->m_Complete = true; }
    // The screens shown since the last look; the board's other calls are dropped.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        for (const std::string& line : board->TakeCalls()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. The prefix has 14 characters, so "MessageScreen door" yields "door".
            if (line.rfind("MessageScreen ", 0) == 0) {
                shown.push_back(line.substr(14));
            }
        }
        return shown;
    }
};

// Runs a table in which a row changes only what its rule depends on, starting from the state Fresh
// leaves. Rows with an empty arrange step check that untouched state itself.
TEST_F(PopupConditionTest, EachRuleHoldsWhenTheSceneIsAsItAsks)
{
    struct Case {
        const char* what;
        const char16_t* rule;
        // Runs after Fresh, so it must reach the scene, profile and puzzle through the fixture at
        // that moment and not through anything looked up while the table was built.
        std::function<void()> arrange;
        bool holds;
    };
    // The id matches the puzzle's item of type esc, so the found flag alone separates the two
    // listed cases. The scene takes ownership of the entry.
    auto escapeEntry = [this](bool found) {
        auto entry = std::make_unique<FindListEntry>();
        entry->m_ID = u"door_key";
        entry->m_Found = found;
        scene.m_FindListTokens.push_back(std::move(entry));
    };
    // Gives the scene an escape scene with the wanted status. With no items left, the win rule
    // still waits until that status is kSceneCompleted; kSceneEscapeEntered is not enough.
    auto withEscape = [this](int32_t status) {
        scene.m_HasEscape = true;
        scene.m_EscapeInfo = std::make_unique<SceneInfo>(u"test_escape", u"test", 1);
        scene.m_EscapeInfo->m_Status = status;
    };
    auto openPopup = [this] { GetPuzzle()->OpenPopup(u"Gift_popup"); };
    const Case cases[] = {
        {"all found", u"check_win_snf", [this] { scene.m_ItemsToWin = 0; }, true},
        {"one item left", u"check_win_snf", [this] { scene.m_ItemsToWin = 1; }, false},
        {"all found, escape scene not completed", u"check_win_snf",
         [&] { scene.m_ItemsToWin = 0; withEscape(kSceneEscapeEntered); }, false},
        {"all found, escape scene completed", u"check_win_snf",
         [&] { scene.m_ItemsToWin = 0; withEscape(kSceneCompleted); }, true},
        {"all found, already won once", u"check_win_snf",
         [this] { scene.m_ItemsToWin = 0; CompleteFirstAction(u"check_win_snf"); }, false},
        {"escape item not on the list", u"check_escape", [] {}, false},
        {"escape item listed, not found", u"check_escape", [&] { escapeEntry(false); }, false},
        {"escape item found", u"check_escape", [&] { escapeEntry(true); }, true},
        {"the first honeymoon", u"check_honeymoon", [] {}, false},
        {"another honeymoon", u"check_honeymoon",
         [this] { profile.SetHoneymoonSceneName(u"honey_moon_scene_2"); }, true},
        {"three left", u"check_phone_call", [this] { scene.m_ItemsToWin = 3; }, true},
        {"three left under an open close-up", u"check_phone_call",
         [&] { scene.m_ItemsToWin = 3; openPopup(); }, false},
        {"three left, the call made", u"check_phone_call",
         [this] { scene.m_ItemsToWin = 3; CompleteFirstAction(u"check_phone_call"); }, false},
        {"no popup open", u"check_immediate_phone_call", [] {}, true},
        {"a close-up open", u"check_immediate_phone_call", openPopup, false},
        {"gift and television still to do", u"check_your_room_1_phone", [] {}, false},
        {"gift and television done", u"check_your_room_1_phone",
         [this] {
             // The room phone rule treats a disabled popup as done, and the row disables both
             // because the rule waits for the gift and the television.
             GetPuzzle()->FindPopup(u"Gift_popup")->SetDisabled(true);
             GetPuzzle()->FindPopup(u"TV_popup")->SetDisabled(true);
         },
         true},
        {"nothing open", u"check_immediate_cas", [] {}, true},
        {"a close-up open", u"check_immediate_cas", openPopup, false},
        {"zones still at rest", u"check_hrs_cas", [] {}, false},
        {"every zone moved", u"check_hrs_cas",
         [this] {
             for (const auto& zone : GetPuzzle()->FindScenePopup(u"zones_spopup")->GetCurrentFrame()->GetZones()) {
                 // Any frame index other than the resting one would do for the story, but both
                 // zones of zones_spopup must be moved, as the rule asks about the whole frame.
                 zone->SetFrameIndex(1);
             }
         },
         true},
        {"three left", u"check_cas", [this] { scene.m_ItemsToWin = 3; }, true},
        // Ten of twelve left is not most of the scene found, so no chance of a call comes in.
        {"ten left", u"check_cas", [this] { scene.m_Items = 12; scene.m_ItemsToWin = 10; }, false},
        {"ten left in the lobby", u"check_lobby_cas", [this] { scene.m_ItemsToWin = 10; }, true},
        {"the pending call scene", u"check_cas", [this] { profile.SetCASScene(true, &scene); }, true},
        {"the pending call scene under a close-up", u"check_cas",
         [&] { profile.SetCASScene(true, &scene); openPopup(); }, false},
        {"story flag absent", u"TI_SawTheLetter", [] {}, false},
        {"story flag set", u"TI_SawTheLetter", [this] { profile.SetTransmitedInfo(u"TI_SawTheLetter", true); }, true},
        {"neither trigger ran", u"door_and_shelf", [] {}, false},
        {"one trigger ran", u"door_and_shelf", [this] { Rule(u"door_and_shelf").m_Triggers[0]->m_Complete = true; }, false},
        {"both triggers ran", u"door_and_shelf",
         [this] {
             for (PopupAction* trigger : Rule(u"door_and_shelf").m_Triggers) {
                 // Completing the triggers by hand leaves the rule itself unrun. Running the zones
                 // would also test the plain rules, and this one would fire and disable itself
                 // before Holds could ask.
                 trigger->m_Complete = true;
             }
         },
         true},
        {"disabled plain rule", u"asleep", [] {}, false},
        {"disabled win rule", u"check_win_snf",
         [this] { scene.m_ItemsToWin = 0; Rule(u"check_win_snf").SetDisabled(true); }, false},
        {"disabled story flag", u"TI_SawTheLetter",
         [this] { profile.SetTransmitedInfo(u"TI_SawTheLetter", true); Rule(u"TI_SawTheLetter").SetDisabled(true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the whole table if the rebuild fails, since the arrange step and Holds dereference
        // what Fresh sets up.
        ASSERT_NO_FATAL_FAILURE(Fresh());
        c.arrange();
        EXPECT_EQ(Holds(c.rule), c.holds);
    }
}

// Win and event groups exclude each other, and an id in neither is a plain rule. The group follows
// from the rule's kind, not its state: asleep is disabled and still counts as plain.
TEST_F(PopupConditionTest, TheRulesFallIntoTheirGroups)
{
    for (const char16_t* id : {u"check_win_snf", u"check_escape", u"check_honeymoon"}) {
        EXPECT_TRUE(Rule(id).IsWinGroup());
        EXPECT_FALSE(Rule(id).IsEventGroup());
    }
    for (const char16_t* id : {u"check_phone_call", u"check_immediate_phone_call", u"check_your_room_1_phone",
                               u"check_immediate_cas", u"check_hrs_cas", u"check_cas", u"check_lobby_cas",
                               u"TI_SawTheLetter"}) {
        EXPECT_TRUE(Rule(id).IsEventGroup());
        EXPECT_FALSE(Rule(id).IsWinGroup());
    }
    for (const char16_t* id : {u"phone_remind", u"door_and_shelf", u"asleep"}) {
        EXPECT_FALSE(Rule(id).IsEventGroup());
        EXPECT_FALSE(Rule(id).IsWinGroup());
    }
}

// Asks the phone rule 20000 times per row and checks the number of hits against a band, because
// single answers are random between the two limits.
TEST_F(PopupConditionTest, ACallComesByChanceOnlyBelowEightyPercentOfTheItems)
{
    // 20 items: 16 is the bound (16 x 0.8 truncated), and below it a call comes one step in a
    // thousand; from 3 left on it comes at once.
    struct Case {
        uint32_t items;
        uint32_t left;
        int fewestHits;
        int mostHits;
    };
    // At one in a thousand, 20000 steps give about 20 hits, well inside 5 to 60. Seven items give
    // 7 x 0.8 = 5.6, truncated to 5, so 5 left never calls and 4 left may. Zero items give a bound
    // of 0, which 4 is not below. With 3 left every step hits, so both limits are 20000.
    const Case cases[] = {
        {20, 16, 0, 0}, {20, 15, 5, 60}, {20, 4, 5, 60}, {7, 5, 0, 0}, {7, 4, 5, 60}, {0, 4, 0, 0}, {20, 3, 20000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.items));
        // Seeding per row makes the draws repeatable and keeps a row's count independent of the
        // rows before it.
        GetThreadRandom().Seed(7);
        scene.m_Items = c.items;
        scene.m_ItemsToWin = c.left;
        int hits = 0;
        for (int step = 0; step < 20000; ++step) {
            // Only the condition is asked and its action never completes; otherwise the rule would
            // stop holding after its first hit and the count could not pass 1.
            hits += Holds(u"check_phone_call") ? 1 : 0;
        }
        EXPECT_GE(hits, c.fewestHits);
        EXPECT_LE(hits, c.mostHits);
    }
}

TEST_F(PopupConditionTest, EventRulesRunTheirActionsAndTheFirstActionRulesOnlyOnce)
{
    scene.m_ItemsToWin = 3;
    Frame().TestEventConditions();
    // The screens come in the order of the rules in the puzzle. The two "cas" entries are from
    // check_immediate_cas and check_cas; room_ring and hrs_cas are absent because the gift and
    // television popups are still enabled and the zones are at rest.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"lobby_phone_popup", "ring", "cas", "cas", "lobby_cas"}));
    // The phone rules fired once; the CAS rules hold for as long as nothing is open.
    Frame().TestEventConditions();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"cas", "cas", "lobby_cas"}));
    // Neither the win group nor the plain rules run with the event group.
    EXPECT_FALSE(Rule(u"check_win_snf").m_Actions.front()->m_Complete);
    EXPECT_FALSE(Rule(u"door_and_shelf").m_Actions.front()->m_Complete);

    // A story-flag rule holds while its flag is set; its action clears it.
    profile.SetTransmitedInfo(u"TI_SawTheLetter", true);
    Frame().TestEventConditions();
    EXPECT_FALSE(profile.GetTransmitedInfo(u"TI_SawTheLetter"));
}

TEST_F(PopupConditionTest, WinRulesRunOnlyWithTheWinTest)
{
    scene.m_ItemsToWin = 0;
    profile.SetHoneymoonSceneName(u"honey_moon_scene_2");
    // Both win rules hold by now, yet nothing may show. This is the fourth test of the plain
    // rules, three having happened during Fresh, so the reminder, due at the fifth, stays silent
    // too. One more plain test before this line would break the expectation.
    Frame().TestPlainConditions();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Rule(u"check_win_snf").m_Actions.front()->m_Complete);
    Frame().TestWinConditions();
    // The whole call list is compared because test_win shows no screen and Shown would drop its
    // CheckWin. The escape rule adds nothing, as the find list has no entry.
    EXPECT_EQ(board->TakeCalls(), (std::vector<std::string>{"CheckWin", "MessageScreen honeymoon"}));
    Frame().TestWinConditions();
    // The items are still all found and the honeymoon name is still set, so only the completed
    // first actions keep the two rules from firing again.
    EXPECT_TRUE(board->TakeCalls().empty());
}

TEST_F(PopupConditionTest, APlainRuleWaitsForBothTriggersAndTheReminderForItsFifthTest)
{
    // Opening the scene popup tested the plain rules on entering its frame and once for each of
    // its two zones.
    EXPECT_EQ(board->remindTests, 3);
    PopupFrame& frame = Frame();
    // Running a zone's actions also tests the plain rules: this is test four, with one of the two
    // triggers complete, so only the zone's own screen appears.
    frame.FindZone(u"door")->RunActions();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"door"}));
    frame.FindZone(u"shelf")->RunActions();
    // The zone's own screen, the reminder at its fifth test, then the rule its two triggers
    // free, which disables itself.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"shelf", "remind", "both"}));
    // The rule's second action targets "this", the rule itself. Both triggers stay complete, so
    // without the disabling the next plain test would show "both" again beside the reminder.
    EXPECT_TRUE(Rule(u"door_and_shelf").IsDisabled());
    frame.TestPlainConditions();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"remind"}));

    // The next visit has a board of its own, which counts from 0 again.
    NewBoard();
    EXPECT_EQ(board->remindTests, 0);
}

TEST_F(PopupConditionTest, EnableConditionMakesADisabledRuleTestableAgain)
{
    EXPECT_FALSE(Holds(u"asleep"));
    PopupAction enable;
    enable.SetEvent(u"enable_condition");
    enable.m_Target = u"asleep";
    // The action belongs to no zone or rule, so the scene popup is passed as the place where the
    // target id is looked up.
    ExecutePopupAction(enable, nullptr, GetPuzzle()->FindScenePopup(u"room_spopup"));
    EXPECT_TRUE(Holds(u"asleep"));
    Frame().TestPlainConditions();
    const std::vector<std::string> shown = Shown();
    // Looks for the one screen among those shown, so other plain rules firing in the same pass do
    // not matter.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "asleep"), shown.end());
}

} // namespace
