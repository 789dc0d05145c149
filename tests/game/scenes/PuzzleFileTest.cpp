/*
 * Loads puzzle XML through a real scene onto a recording board and checks what the loader builds,
 * what a save writes and what happens when either input is bad. Each test goes through the
 * fixture: the file is stored, the scene reads it, and the puzzle is then inspected by way of its
 * popups, items and zones. Tests of a later visit swap the board with NewBoard and call
 * scene.LoadPuzzle directly, because LoadFile drops the state the scene kept. Saved states are
 * compared as text, so attribute values and element counts are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/ItemCombination.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/ScenePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;
using PetalwickTest::kSamplePuzzle;

namespace {

class PuzzleFileTest : public PetalwickTest::PuzzleFixture {
protected:
    // Keeps the order of GetAllPopups, so a comparison with a list checks the order of the popups
    // as well as their presence.
    std::vector<std::string> PopupIds() const
    {
        std::vector<std::string> ids;
        for (const Popup* popup : GetPuzzle()->GetAllPopups()) {
            ids.push_back(popup->GetId().ToUtf8());
        }
        return ids;
    }
    // Gives ordinary items and combinations in one list, in the puzzle's own order.
    std::vector<std::string> ItemIds() const
    {
        std::vector<std::string> ids;
        for (const auto& item : GetPuzzle()->GetItems()) {
            ids.push_back(item->GetId().ToUtf8());
        }
        return ids;
    }
};

// Lists the frames as loaded, after runs are spread out, so one FRAME element with an interval can
// yield several numbers.
std::vector<uint32_t> FrameNumbers(const Popup& popup)
{
    std::vector<uint32_t> numbers;
    for (const auto& frame : popup.GetFrames()) {
        numbers.push_back(frame->GetNumber());
    }
    return numbers;
}

// Searches on from one character past each hit. Callers include the quotes or a trailing space in
// the part, so that number="5" cannot match number="50" and a longer element name is not counted.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST_F(PuzzleFileTest, AFileIsReadKindByKindWhateverItsOrder)
{
    // The sample puts its scene popup before the close-ups and its combination before the items
    // and the definition, so reading it strictly from top to bottom would give other lists than
    // those below.
    ASSERT_TRUE(LoadFile(kSamplePuzzle));
    Puzzle& puzzle = *GetPuzzle();
    // Close-ups before scene popups, combinations after the definitions they name.
    EXPECT_EQ(PopupIds(), (std::vector<std::string>{"closeup_popup", "drawer_popup", "room_spopup", "game_popup"}));
    // The five plain items keep their file order, and rag_group comes last although its element
    // stands before them all.
    EXPECT_EQ(ItemIds(), (std::vector<std::string>{"door_key", "cabinet", "oil", "rag", "key_item", "rag_group"}));
    EXPECT_EQ(puzzle.GetName(), u"test");
    EXPECT_TRUE(puzzle.IsSnfEnabled());

    // An external popup is a new child of the board; the board's own one is taken as it is.
    Popup* closeup = puzzle.FindPopup(u"closeup_popup");
    // ASSERT rather than EXPECT, since the next lines dereference the pointer and a null would
    // crash the whole test program.
    ASSERT_NE(closeup, nullptr);
    EXPECT_TRUE(closeup->IsExternal());
    EXPECT_EQ(closeup->GetParent(), board);
    Popup* drawer = puzzle.FindPopup(u"drawer_popup");
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(drawer->IsExternal());
    EXPECT_EQ(drawer, BoardChild("drawer_popup"));
    EXPECT_NE(puzzle.FindScenePopup(u"room_spopup"), nullptr);
    // A scene popup is found through FindScenePopup alone; the lookup for close-ups must not
    // return it.
    EXPECT_EQ(puzzle.FindPopup(u"room_spopup"), nullptr);
    EXPECT_NE(puzzle.GetMinigamePopups().at(0)->GetId(), String());

    // The run of frames 2 to 4 is three frames of their own numbers, then frame 5.
    EXPECT_EQ(FrameNumbers(*closeup), (std::vector<uint32_t>{2, 3, 4, 5}));
    // The interval is the number of the run's last frame, not its length: number 2 with interval 4
    // gives 2, 3 and 4.
    EXPECT_EQ(closeup->GetFrames()[0]->GetInterval(), 4);
    // Frame 3 comes from the run and has no element of its own, so it reports -1 instead of
    // repeating the 4.
    EXPECT_EQ(closeup->GetFrames()[1]->GetInterval(), -1);

    // A combination is found by its definition; its parts are in the group.
    PuzzleItem* rag = puzzle.FindItem(u"rag");
    // The combination's own id is rag_group; the id searched for here is that of its definition,
    // which is also what the drawer zone names as its item_id.
    auto* combination = dynamic_cast<ItemCombination*>(puzzle.FindItem(u"oil_group"));
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(combination->GetId(), u"rag_group");
    // The definition asks for oil and rag but the file puts just the rag in, which is why
    // IsComplete is false below.
    EXPECT_EQ(combination->GetParts(), (std::vector<PuzzleItem*>{rag}));
    // The file gives the rag as in_inventory. Being part of a combination overrides that state,
    // and its group view comes from the definition's part, not from its own view attribute.
    EXPECT_EQ(rag->GetState(), kInGroup);
    EXPECT_EQ(rag->GetGroupView(), u"rag_part");
    EXPECT_FALSE(combination->IsComplete());
    // The oil is not in the combination yet, so its definition has to be found from the parts the
    // definition lists.
    EXPECT_EQ(puzzle.FindDefinitionFor(*puzzle.FindItem(u"oil")), combination->GetDefinition());
    EXPECT_EQ(puzzle.FindEscapeItem(), puzzle.FindItem(u"door_key"));
    EXPECT_EQ(puzzle.FindItemForPopup(*closeup), puzzle.FindItem(u"cabinet"));
    EXPECT_EQ(puzzle.FindItem(u"oil")->GetUsesLeft(), 2);

    // Frames and zones with a MESSAGE switch the side panel's messages on.
    EXPECT_TRUE(board->messagesEnabled);
    EXPECT_NE(std::find(board->calls.begin(), board->calls.end(), "RefreshMessageArea"), board->calls.end());
}

// The door zone has only an id, a template name and parameters 1 to 4; the type, the glow, the
// action and the message reach it through the template "opener".
TEST_F(PuzzleFileTest, ATemplatedZoneTakesItsValuesFromItsParametersAndKeepsWhatItDoesNotGive)
{
    ASSERT_TRUE(LoadFile(kSamplePuzzle));
    PopupActiveZone* door = GetPuzzle()->FindActiveZone(u"door", false);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetType(), PopupActiveZone::kClick);
    EXPECT_TRUE(door->IsGlowable());
    // The size must hold before the first action is read, as indexing an empty vector is
    // undefined.
    ASSERT_EQ(door->GetActions().size(), 1u);
    EXPECT_EQ(door->GetActions()[0]->m_EventName, u"show_popup");
    // Only ids and values are expanded, not the targets of events.
    EXPECT_EQ(door->GetActions()[0]->m_Target, u"$param_2$");
    EXPECT_EQ(door->GetActions()[0]->m_Id, u"open_closeup");
    EXPECT_EQ(door->GetMessageText1(), u"A door");
    // The door passes no param_9, so the placeholder stays in the text as written instead of
    // turning empty.
    EXPECT_EQ(door->GetMessageText2(), u"$param_9$");

    // A type parameter that is no type word makes the zone, and so the file, fail.
    const std::string broken = R"(<PUZZLE><SCENE_POPUP id="room_spopup" external="true" frame="1"><FRAME number="1">
        <ACTIVE_ZONE_TEMPLATE id="t" type="$param_1$"/><ACTIVE_ZONE id="door" template="t" param_1="press"/>
        </FRAME></SCENE_POPUP></PUZZLE>)";
    // The first load left its popups on the old board; a fresh one keeps them from affecting the
    // second result.
    NewBoard();
    EXPECT_FALSE(LoadFile(broken));
}

// Follows one state through three writes: from the loaded file, from a reload of that state, and
// straight from the record the puzzle keeps.
TEST_F(PuzzleFileTest, SavingAndLoadingBackGivesTheSameText)
{
    ASSERT_TRUE(LoadFile(kSamplePuzzle));
    Step();
    const std::string first = SavedText();
    // A definition's second message is kept though its first is empty; the run of frames is
    // written once, and the frame after it still is.
    EXPECT_EQ(Count(first, "<MESSAGE2 "), 1u);
    // The empty first message gets no element at all, so the reader has to accept a MESSAGE2 that
    // stands alone.
    EXPECT_EQ(Count(first, "<MESSAGE1 "), 0u);
    EXPECT_EQ(Count(first, "interval=\"4\""), 1u);
    EXPECT_EQ(Count(first, "number=\"3\""), 0u);
    EXPECT_EQ(Count(first, "number=\"5\""), 1u);
    // Templates are resolved while loading and are not saved, so the saved zones must carry their
    // final values for the reload below to match.
    EXPECT_EQ(Count(first, "<ACTIVE_ZONE_TEMPLATE"), 0u);

    // The next visit continues from the saved state on a board of its own.
    NewBoard();
    // LoadFile would forget the state first and read the file again, so the scene is asked
    // directly.
    ASSERT_TRUE(scene.LoadPuzzle(*board));
    Step();
    EXPECT_EQ(PopupIds(), (std::vector<std::string>{"closeup_popup", "drawer_popup", "room_spopup", "game_popup"}));
    EXPECT_EQ(FrameNumbers(*GetPuzzle()->FindPopup(u"closeup_popup")), (std::vector<uint32_t>{2, 3, 4, 5}));
    // SavedText marks the puzzle dirty before it writes, so this text comes after a request for a
    // new record and still has to match the first.
    EXPECT_EQ(SavedText(), first);

    // Without a load in between, the saved state is written as it is, as often as asked.
    XmlNode once(u"m_Puzzle");
    XmlNode twice(u"m_Puzzle");
    // Write is called without MarkDirty here, unlike in SavedText, and two calls in a row must not
    // use up or alter what is kept.
    ASSERT_TRUE(GetPuzzle()->Write(once));
    ASSERT_TRUE(GetPuzzle()->Write(twice));
    String onceText;
    String twiceText;
    once.ToString(onceText);
    twice.ToString(twiceText);
    EXPECT_EQ(onceText, twiceText);
    EXPECT_EQ(onceText.ToUtf8(), first);
}

// The library's closeup_popup movie is 5 frames long. A run that asks for a million frames from 2
// on ends at 5, while frame 9 stays because it has an element of its own.
TEST_F(PuzzleFileTest, ARunOfFramesStopsAtThePopupsTimeline)
{
    ASSERT_TRUE(LoadFile(R"(<PUZZLE><POPUP id="closeup_popup" external="true" frame="1">
        <FRAME number="2" interval="1000000"/><FRAME number="9"/></POPUP></PUZZLE>)"));
    const Popup& closeup = *GetPuzzle()->FindPopup(u"closeup_popup");
    EXPECT_EQ(FrameNumbers(closeup), (std::vector<uint32_t>{2, 3, 4, 5, 9}));
    const std::string text = SavedText();
    // The interval is saved as the file gave it, not cut to 5; the two FRAME elements are the run
    // and frame 9.
    EXPECT_EQ(Count(text, "interval=\"1000000\""), 1u);
    EXPECT_EQ(Count(text, "<FRAME "), 2u);
}

// No file is put in place, and loading still succeeds: the puzzle exists, holds nothing, takes no
// clicks and counts as ready. Write returns false, which tells the caller there is no state to
// store.
TEST_F(PuzzleFileTest, ASceneWithoutAPuzzleFileHasAnEmptyAdventureLayer)
{
    ASSERT_TRUE(scene.LoadPuzzle(*board));
    Puzzle& puzzle = *GetPuzzle();
    EXPECT_TRUE(puzzle.GetAllPopups().empty());
    EXPECT_TRUE(puzzle.GetItems().empty());
    EXPECT_FALSE(puzzle.OnSceneClick());
    EXPECT_TRUE(puzzle.ArePopupsReady());
    XmlNode record(u"m_Puzzle");
    EXPECT_FALSE(puzzle.Write(record));
}

// Each case wraps one faulty element in an otherwise loadable puzzle. Loading must fail as a
// whole: no popup or item remains, the close-up made for the puzzle leaves the board, and the
// board's own drawer_popup stays.
TEST_F(PuzzleFileTest, APuzzleThatDoesNotLoadIsClearedAndTakesBackThePopupsItMade)
{
    // Each file makes the close-up first, then fails.
    const std::string made = R"(<POPUP id="closeup_popup" external="true" frame="1"><FRAME number="1"/></POPUP>)";
    // Opens a scene popup and its frame for the cases about frame contents; endZone closes both,
    // so a case supplies just the part between them.
    const std::string zone = R"(<SCENE_POPUP id="room_spopup" external="true" frame="1"><FRAME number="1">)";
    const std::string endZone = "</FRAME></SCENE_POPUP>";
    // A valid item for the definition cases to refer to, so that they fail at the definition or
    // combination and not at a missing rag.
    const std::string items = R"(<ITEM id="rag" type="use" view="rag" state="in_scene"/>)";
    const struct {
        const char* fault;
        std::string xml;
    } cases[] = {
        {"popup without external", R"(<SCENE_POPUP id="room_spopup" frame="1"/>)"},
        {"popup without id", R"(<SCENE_POPUP external="true" frame="1"/>)"},
        {"a board child that is not there", R"(<POPUP id="nowhere" external="false" frame="1"/>)"},
        {"the board's popup is of another kind", R"(<SCENE_POPUP id="drawer_popup" external="false" frame="1"/>)"},
        {"the board's popup is no CAS popup", R"(<CAS_POPUP id="drawer_popup" external="false" frame="1"/>)"},
        {"popup without frame", R"(<SCENE_POPUP id="room_spopup" external="true"/>)"},
        {"animation without speed", R"(<SCENE_POPUP id="room_spopup" external="true" frame="1" is_in_anim_process="true"/>)"},
        {"frame without number", R"(<SCENE_POPUP id="room_spopup" external="true" frame="1"><FRAME/></SCENE_POPUP>)"},
        {"template without id", zone + "<ACTIVE_ZONE_TEMPLATE type='click'/>" + endZone},
        {"zone without id", zone + "<ACTIVE_ZONE type='click'/>" + endZone},
        {"zone without type", zone + "<ACTIVE_ZONE id='door'/>" + endZone},
        {"zone of another type", zone + "<ACTIVE_ZONE id='door' type='press'/>" + endZone},
        {"use zone without item", zone + "<ACTIVE_ZONE id='door' type='use'/>" + endZone},
        {"a template the frame lacks", zone + "<ACTIVE_ZONE id='door' template='opener'/>" + endZone},
        {"action of no kind", zone + "<ACTIVE_ZONE id='door' type='click'><ACTION target='x'/></ACTIVE_ZONE>" + endZone},
        {"frame action of no kind", zone + "<ACTION/>" + endZone},
        {"condition without id", zone + "<CONDITION><ACTION event='test_win'/></CONDITION>" + endZone},
        {"condition without action",
         zone + "<ACTIVE_ZONE id='door' type='click'><ACTION event='x' id='a'/></ACTIVE_ZONE>"
                "<CONDITION id='c'><TRIGGER id='a'/></CONDITION>" + endZone},
        {"trigger of no zone action", zone + "<CONDITION id='c'><TRIGGER id='a'/><ACTION event='x'/></CONDITION>" + endZone},
        {"item without id", R"(<ITEM type="use" view="rag" state="in_scene"/>)"},
        {"item without type", R"(<ITEM id="rag" view="rag" state="in_scene"/>)"},
        {"item of another type", R"(<ITEM id="rag" type="box" view="rag" state="in_scene"/>)"},
        {"activator without popup", R"(<ITEM id="rag" type="act" view="rag" state="in_scene"/>)"},
        {"item without view", R"(<ITEM id="rag" type="use" state="in_scene"/>)"},
        {"item without state", R"(<ITEM id="rag" type="use" view="rag"/>)"},
        {"item in another state", R"(<ITEM id="rag" type="use" view="rag" state="in_pocket"/>)"},
        {"definition of an unknown item",
         items + R"(<ITEM_COMBINATION_DEFINITION id="d" type="use" view="v"><ITEM id="oil" view="o"/></ITEM_COMBINATION_DEFINITION>)"},
        {"definition part without view",
         items + R"(<ITEM_COMBINATION_DEFINITION id="d" type="use" view="v"><ITEM id="rag"/></ITEM_COMBINATION_DEFINITION>)"},
        {"combination of an unknown definition", items + R"(<ITEM_COMBINATION id="g" def_id="d" state="in_inventory"/>)"},
        {"combination of an unknown part",
         items + R"(<ITEM_COMBINATION_DEFINITION id="d" type="use" view="v"><ITEM id="rag" view="r"/></ITEM_COMBINATION_DEFINITION>)"
                 R"(<ITEM_COMBINATION id="g" def_id="d" state="in_inventory"><ITEM id="oil"/></ITEM_COMBINATION>)"},
        {"combination without state",
         items + R"(<ITEM_COMBINATION_DEFINITION id="d" type="use" view="v"><ITEM id="rag" view="r"/></ITEM_COMBINATION_DEFINITION>)"
                 R"(<ITEM_COMBINATION id="g" def_id="d"/>)"},
        {"a file that does not parse", "<ITEM id="},
    };
    for (const auto& test : cases) {
        // Adds the case's name to failure messages, as the cases share the same checks.
        SCOPED_TRACE(test.fault);
        // A new board for each case, so that a popup left over from one cannot pass for a result
        // of the next.
        NewBoard();
        EXPECT_FALSE(LoadFile("<PUZZLE>" + made + test.xml + "</PUZZLE>"));
        // Updates the tree once after the failed load, before the board is searched for the popup
        // that was taken back.
        Step();
        EXPECT_TRUE(GetPuzzle()->GetAllPopups().empty());
        EXPECT_TRUE(GetPuzzle()->GetItems().empty());
        EXPECT_FALSE(board->FindChildByPath(String(u"closeup_popup")).IsValid());
        EXPECT_TRUE(board->FindChildByPath(String(u"drawer_popup")).IsValid());
    }
}

// A failed reload empties the live puzzle but must not overwrite the stored state, or a single bad
// visit would lose the player's progress.
TEST_F(PuzzleFileTest, AStateThatNoLongerLoadsIsKeptAsItWas)
{
    ASSERT_TRUE(LoadFile(kSamplePuzzle));
    const std::string saved = SavedText();
    // The next visit's board lacks the close-up the state names.
    NewBoard();
    // The saved drawer_popup is not external, so loading has to find it on the board; taking it
    // away makes the load fail.
    board->FindChildByPath(String(u"drawer_popup")).GetAs<Instance_Base>()->RemoveFromParent(true);
    Step();
    EXPECT_FALSE(scene.LoadPuzzle(*board));
    EXPECT_TRUE(GetPuzzle()->GetAllPopups().empty());
    NewBoard();
    XmlNode record(u"m_Puzzle");
    // Writes without marking the puzzle dirty: SavedText would ask for a new record from a puzzle
    // that is now empty. The text also has to survive the ReleaseBoard call inside NewBoard.
    ASSERT_TRUE(GetPuzzle()->Write(record));
    String text;
    record.ToString(text);
    EXPECT_EQ(text.ToUtf8(), saved);
}
