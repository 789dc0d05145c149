/*
 * Checks how a popup gets its panel from the puzzle, shares or lends it, and reports to it while
 * opening, changing frames, running actions and closing. Puzzles are loaded onto a fresh board,
 * and popup actions are then run from zones or executed by hand with ExecutePopupAction.
 * RecordingPanel keeps what it was told as text lines, and taking them empties its list, so tests
 * drain it before the step they examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActionScript.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"
#include "tests/game/scenes/RecordingPanel.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::RecordingPanel;

namespace {

// The close-up and the board's own popup share the note panel, which the close-up makes hidden
// and modal; the lever's zone shows it again.
const char* const kPanelsPuzzle = R"(<PUZZLE name="panels">
    <POPUP id="closeup_popup" external="true" frame="1">
        <FRAME number="1">
            <ACTIVE_ZONE id="lever" type="click">
                <ACTION event="goto_zone_frame" target="this" frame="2" id="pull"/>
                <ACTION event="goto_zone_frame" target="nowhere" frame="2"/>
                <ACTION event="unhide_panel" action_param_1="true" action_param_2="true"/>
            </ACTIVE_ZONE>
        </FRAME>
        <FRAME number="2" send_change_frame="true"/>
        <FRAME number="3"/>
        <POPUP_PANEL name="note_panel" is_hidden="true" change_ispy_panel_list_active="true"/>
    </POPUP>
    <POPUP id="drawer_popup" external="false" frame="1"><FRAME number="1"/><POPUP_PANEL name="note_panel"/></POPUP>
    <SCENE_POPUP id="room_spopup" external="true" frame="1"><FRAME number="1"/></SCENE_POPUP>
</PUZZLE>)";

// The close-up alone has the note panel; the board's own popup has none of its own.
const char* const kLeverPuzzle = R"(<PUZZLE name="lever">
    <POPUP id="closeup_popup" external="true" frame="1">
        <FRAME number="1">
            <ACTIVE_ZONE id="lever" type="click">
                <ACTION event="goto_zone_frame" target="this" frame="2" id="pull"/>
                <ACTION event="goto_frame" target="nowhere" frame="2"/>
                <ACTION event="a_word_of_this_location"/>
            </ACTIVE_ZONE>
        </FRAME>
        <FRAME number="2" send_change_frame="true"/>
        <FRAME number="3"/>
        <POPUP_PANEL name="note_panel"/>
    </POPUP>
    <POPUP id="drawer_popup" external="false" frame="1"><FRAME number="1"/></POPUP>
</PUZZLE>)";

class PopupPanelTest : public PetalwickTest::PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        // The panel definitions must be in the library before a puzzle names one, and they stay
        // there for the several boards a test may load.
        ASSERT_TRUE(PetalwickTest::LoadPanelDefinitions(*ui.GetDefinitionLibrary(), data.cache));
    }
    // Returns false as soon as the puzzle is refused, with its popups uninitialized, so a caller
    // must not go on to Closeup or Drawer. On success the board's own calls are dropped, but the
    // panel's recorded lines are not; a test clears those itself.
    bool Load(const std::string& xml)
    {
        NewBoard();
        if (!LoadFile(xml)) {
            return false;
        }
        Step();
        GetPuzzle()->InitializePopups();
        board->TakeCalls();
        return true;
    }
    Popup& Closeup() const { return *GetPuzzle()->FindPopup(u"closeup_popup"); }
    Popup& Drawer() const { return *GetPuzzle()->FindPopup(u"drawer_popup"); }
    // Null when the board has no such child or when the child is another type, so tests of a
    // missing panel can use it too.
    RecordingPanel* Note() const { return dynamic_cast<RecordingPanel*>(BoardChild("note_panel")); }
    // Builds an action that belongs to no puzzle, so a test can execute it for whichever popup it
    // chooses and inspect the fields afterwards.
    PopupAction Event(const char16_t* name, const char16_t* target, const char16_t* p1 = u"", const char16_t* p2 = u"")
    {
        PopupAction action;
        action.SetEvent(name);
        action.m_Target = target;
        action.m_Param1 = p1;
        action.m_Param2 = p2;
        return action;
    }
};

using Strings = std::vector<std::string>;

std::string WithPanels(const std::string& panels)
{
    return "<PUZZLE><POPUP id='closeup_popup' external='true' frame='1'><FRAME number='1'/>" + panels +
           "</POPUP></PUZZLE>";
}

} // namespace

TEST_F(PopupPanelTest, APopupTakesThePanelOfItsOnlyPopupPanelElement)
{
    struct Case {
        const char* what;
        // Spliced in after the single frame of an otherwise fixed popup, so the result depends on
        // the panel elements alone. Two of them load without error but give the popup no panel,
        // and no child is made for either.
        std::string panels;
        bool loads;
        bool hasPanel;
        bool madeChild;
    };
    const Case cases[] = {
        {"one panel", "<POPUP_PANEL name='note_panel'/>", true, true, true},
        {"no panel", "", true, false, false},
        {"two panels", "<POPUP_PANEL name='note_panel'/><POPUP_PANEL name='note_panel'/>", true, false, false},
        {"a panel without name", "<POPUP_PANEL is_hidden='true'/>", false, false, false},
        // A definition of a plain movie makes no panel, and what it made goes again.
        {"a movie that is no panel", "<POPUP_PANEL name='plain_panel'/>", true, false, false},
        {"no such definition", "<POPUP_PANEL name='missing_panel'/>", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(WithPanels(c.panels)), c.loads);
        if (!c.loads) {
            // Closeup dereferences its lookup, so a refused puzzle must not be examined further.
            continue;
        }
        PopupPanel* panel = Closeup().GetPanel();
        EXPECT_EQ(panel != nullptr, c.hasPanel);
        EXPECT_EQ(BoardChild("note_panel") != nullptr, c.madeChild);
        EXPECT_EQ(BoardChild("plain_panel"), nullptr);
        if (panel) {
            EXPECT_EQ(panel->GetPanelName(), u"note_panel");
            EXPECT_EQ(panel->GetOwnerPopup(), &Closeup());
            EXPECT_TRUE(Closeup().OwnsPanel());
        }
    }
}

TEST_F(PopupPanelTest, TwoPopupsShareAPanelThatOnlyTheFirstMadeAndRead)
{
    ASSERT_TRUE(Load(kPanelsPuzzle));
    RecordingPanel* note = Note();
    ASSERT_NE(note, nullptr);
    // The second popup names the same panel and finds the child already on the board, so the
    // settings were loaded once and both popups point to one instance.
    EXPECT_EQ(note->loads, 1);
    EXPECT_EQ(Closeup().GetPanel(), note);
    EXPECT_EQ(Drawer().GetPanel(), note);
    // The later popup took it over, with its own flags: visible and not modal.
    EXPECT_EQ(note->GetOwnerPopup(), &Drawer());
    EXPECT_FALSE(note->IsHidden());
    EXPECT_TRUE(board->panelInteractive);
}

TEST_F(PopupPanelTest, AHiddenModalPanelLeavesTheSidePanelAloneUntilItIsShownModally)
{
    ASSERT_TRUE(Load(WithPanels("<POPUP_PANEL name='note_panel' is_hidden='true' change_ispy_panel_list_active='true'/>")));
    PopupPanel& note = *Closeup().GetPanel();
    EXPECT_TRUE(note.IsHidden());
    EXPECT_FALSE(note.GetVisible());
    EXPECT_TRUE(note.IsModal());
    // Being modal has no effect on the side panel while the note panel is hidden. The side panel's
    // input goes on here, off when the panel is shown modally, stays off after a plain hide, and
    // comes back only with the modal hide.
    EXPECT_TRUE(board->panelInteractive);

    PopupAction unhide = Event(u"unhide_panel", u"", u"true");
    ExecutePopupAction(unhide, nullptr, &Closeup());
    // An empty target is filled in as "this" during execution, meaning the popup passed to the
    // call.
    EXPECT_EQ(unhide.m_Target, u"this");
    EXPECT_TRUE(note.GetVisible());
    EXPECT_FALSE(note.IsHidden());
    EXPECT_FALSE(board->panelInteractive);
    // Hidden without modal, the side panel stays without input.
    PopupAction hide = Event(u"hide_panel", u"this");
    ExecutePopupAction(hide, nullptr, &Closeup());
    EXPECT_FALSE(note.GetVisible());
    EXPECT_FALSE(board->panelInteractive);
    // Names the popup by its id instead of "this"; the first parameter asks for the modal form.
    // The panel is already hidden, and the action still has to restore the side panel's input.
    PopupAction hideModal = Event(u"hide_panel", u"closeup_popup", u"true");
    ExecutePopupAction(hideModal, nullptr, &Closeup());
    EXPECT_TRUE(note.IsHidden());
    EXPECT_TRUE(board->panelInteractive);
}

TEST_F(PopupPanelTest, TheOwningPopupTellsItsPanelOfOpeningFramesActionsAndClosing)
{
    ASSERT_TRUE(Load(kLeverPuzzle));
    RecordingPanel& note = *Note();
    note.TakeCalls();

    GetPuzzle()->OpenPopup(u"closeup_popup");
    EXPECT_TRUE(note.GetVisible());
    EXPECT_EQ(note.TakeCalls(), (Strings{"Message OnPopupActivate"}));

    // Each action that ran to its end, before it is marked complete, words of no table
    // included; the one whose target is missing stops and is not passed on.
    PopupActiveZone& lever = *Closeup().GetCurrentFrame()->FindZone(u"lever");
    lever.RunActions();
    EXPECT_EQ(note.TakeCalls(), (Strings{"Action goto_zone_frame", "Action a_word_of_this_location"}));
    lever.RunActions();
    // The panel sees each action before it is marked complete, so the first run was reported
    // without "again" and the second finds the mark already set.
    EXPECT_EQ(note.TakeCalls(), (Strings{"Action goto_zone_frame again", "Action a_word_of_this_location again"}));
    // Entry 1 is the goto_frame to "nowhere"; it stays incomplete after both runs and does not
    // keep the third action from running.
    EXPECT_FALSE(lever.GetActions()[1]->m_Complete);

    Closeup().GotoFrame(1);
    Closeup().GotoFrame(2);
    // GotoFrame counts from 0, so index 1 is the frame numbered 2, the one with send_change_frame.
    // Index 2 is the frame numbered 3, which lacks it, and that change goes unreported.
    EXPECT_EQ(note.TakeCalls(), (Strings{"Frame 1"}));
    Closeup().CheckCompletion(false);
    EXPECT_EQ(note.TakeCalls(), (Strings{"CheckCompletion closeup_popup"}));

    Closeup().Close();
    EXPECT_FALSE(note.GetVisible());
    EXPECT_EQ(note.TakeCalls(), (Strings{"Message OnPopupDeactivate"}));
    // One opening and one closing make one visit, whatever happened in between.
    EXPECT_EQ(note.visits, 1);
}

TEST_F(PopupPanelTest, ALentPanelIsUsedButNeitherShownNorSavedByTheBorrower)
{
    ASSERT_TRUE(Load(kLeverPuzzle));
    RecordingPanel& note = *Note();
    note.TakeCalls();
    PopupAction lend = Event(u"set_my_popup_panel", u"closeup_popup");
    // The target names the lender and the popup passed is the borrower. The drawer then uses the
    // panel without owning it, which is why opening, closing and saving the drawer leave the panel
    // alone.
    ExecutePopupAction(lend, nullptr, &Drawer());
    EXPECT_EQ(Drawer().GetPanel(), &note);
    EXPECT_FALSE(Drawer().OwnsPanel());
    // Lent, the panel still hears of the borrower's actions.
    EXPECT_EQ(note.TakeCalls(), (Strings{"Action set_my_popup_panel"}));

    // Out of sight while its owner is closed, it stays so when the borrower opens and closes.
    Closeup().Close();
    // Drops the owner's deactivation message, so the empty list below speaks for the borrower
    // alone.
    note.TakeCalls();
    GetPuzzle()->OpenPopup(u"drawer_popup");
    EXPECT_FALSE(note.GetVisible());
    Drawer().Close();
    EXPECT_TRUE(note.TakeCalls().empty());

    const std::string saved = SavedText();
    // Written once, by its owner.
    const size_t first = saved.find("<POPUP_PANEL name=\"note_panel\"");
    // Must stop the test here: adding 1 to npos gives 0, and the next search would then start from
    // the beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(saved.find("<POPUP_PANEL", first + 1), std::string::npos);
    // The element stands before the drawer's id in the saved text, which places it within the
    // close-up, saved first.
    EXPECT_LT(first, saved.find("id=\"drawer_popup\""));
}

TEST_F(PopupPanelTest, PanelEventsReachThePanelAndARemovedPanelStaysOnTheBoard)
{
    ASSERT_TRUE(Load(kLeverPuzzle));
    RecordingPanel& note = *Note();
    note.TakeCalls();
    PopupAction call = Event(u"call_event_in_PP", u"closeup_popup", u"bell_rang");
    ExecutePopupAction(call, nullptr, &Drawer());
    // The event reaches the target's panel. No "Action" line follows, because finished actions are
    // reported to the panel of the popup that executes them, and the drawer has none.
    EXPECT_EQ(note.TakeCalls(), (Strings{"Event bell_rang"}));
    EXPECT_TRUE(call.m_Complete);
    // Nobody to tell: the drawer has no panel.
    PopupAction unheard = Event(u"call_event_in_PP", u"drawer_popup", u"bell_rang");
    ExecutePopupAction(unheard, nullptr, &Closeup());
    // The roles are reversed: no event is delivered, yet the close-up's own panel still hears that
    // the close-up ran the action.
    EXPECT_EQ(note.TakeCalls(), (Strings{"Action call_event_in_PP"}));

    PopupAction remove = Event(u"remove_panel", u"");
    ExecutePopupAction(remove, nullptr, &Closeup());
    EXPECT_EQ(remove.m_Target, u"this");
    EXPECT_EQ(Closeup().GetPanel(), nullptr);
    // Removal only unlinks and hides the panel. The board keeps the same instance, so the
    // reference taken at the start is still valid for the checks below.
    EXPECT_EQ(Note(), &note);
    EXPECT_FALSE(note.GetVisible());
    // Without its panel the popup saves none, and the next visit has none.
    EXPECT_EQ(SavedText().find("POPUP_PANEL"), std::string::npos);
    GetPuzzle()->OpenPopup(u"closeup_popup");
    EXPECT_FALSE(note.GetVisible());
}
