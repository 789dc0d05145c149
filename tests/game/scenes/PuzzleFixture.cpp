/*
 * Provides the small world the puzzle tests run in: a UI with a hand-written movie library, a
 * scene, and a board that notes what the puzzle asks of it. PuzzleWorld builds the library once,
 * then makes boards on which the scene loads its puzzle, and steps the UI tree on request. Most
 * board calls become one line of text in a shared log, which tests drain with TakeCalls and
 * compare word for word, so changing a log text breaks those tests. Scene and profile outlive a
 * single board, which lets a test play a second visit.
 */
#include "tests/game/scenes/PuzzleFixture.h"

#include "engine/core/XmlCache.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/PuzzlePanel.h"

namespace PetalwickTest {

using namespace KavellEngine;
using namespace Petalwick;

// Makes the class known to the engine's instance system with Instance_Movie as its base; NewBoard
// creates the board through StaticClass and not with new.
KAVELL_IMPLEMENT_INSTANCE_CLASS(RecordingBoard, KavellEngine::Instance_Movie, u"RecordingBoard", nullptr)

namespace {

// A timeline entry of a library movie, present on every frame of a movie up to 8 frames long.
std::string Entry(const std::string& name, const std::string& definition, int x = 0, int y = 0)
{
    // The transform is an identity matrix followed by the offset, so x and y are the child's
    // position within its movie.
    return "<Instance type='library' instancename='" + name + "' definition='" + definition +
           "' depth='1' create='0' death='8' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 " +
           std::to_string(x) + " " + std::to_string(y) + "'/></Instance>";
}

// The length limits how far a run of puzzle frames may reach, so it matters even for a movie
// without entries.
std::string Movie(const std::string& name, int length, const std::string& entries = std::string())
{
    return "<Definition type='movie' name='" + name + "' length='" + std::to_string(length) + "' fps='30'>" + entries +
           "</Definition>";
}

// Popup movies are named after the popup ids in the sample, and their entries after its zones.
// Positions add up with the popup's own: the shelf at 600 in room_spopup, placed at dx 200, lies
// at 800 on the screen. Moving an entry shifts the points that tests aim at.
const std::string kLibrary = "<library>" + Movie("Box", 3) + Movie("Cross", 3) +
                             Movie("popup_frame_1", 1, Entry("cross", "Cross")) +
                             Movie("minigame_popup_frame_1", 1) +
                             Movie("closeup_popup", 5, Entry("lever", "Box", 100, 100) + Entry("key", "Box", 300, 100) +
                                                           Entry("drawer", "Box", 100, 300)) +
                             Movie("room_spopup", 2, Entry("door", "Box", 400, 200) + Entry("shelf", "Box", 600, 200) +
                                                        Entry("click_phone", "Box", 700, 500)) +
                             Movie("game_popup", 1) + "</library>";

// Gives the Cross movie the class Button, so the cross inside popup_frame_1 can be cast to a
// Button and clicked.
const char* const kMeta = "<meta><Definition name='Cross'><Nuggets><MovieClassNugget><MovieClassName>Button"
                          "</MovieClassName></MovieClassNugget></Nuggets></Definition></meta>";

} // namespace

// One puzzle that covers popups, zones, templates, items and a combination, with its elements out
// of dependency order on purpose of the load test: the combination stands before its items and its
// definition. Tests compare whole lists of its ids and frame numbers, so an added or moved element
// changes their expected values. The closeup_popup has no element for frame 1, and param_9 is used
// by the template but given by no zone.
const char* const kSamplePuzzle = R"(<PUZZLE name="test" puzzle_snf_enable="true">
    <SCENE_POPUP id="room_spopup" external="true" frame="1" dx="200" dy="0">
        <FRAME number="1">
            <ACTIVE_ZONE_TEMPLATE id="opener" type="$param_1$" is_glowable="true">
                <ACTION event="show_popup" target="$param_2$" id="$param_3$"/>
                <MESSAGE text1="$param_4$" text2="$param_9$"/>
            </ACTIVE_ZONE_TEMPLATE>
            <ACTIVE_ZONE id="door" template="opener" param_1="click" param_2="closeup_popup" param_3="open_closeup"
                         param_4="A door"/>
            <ACTIVE_ZONE id="shelf" type="static" is_over_glowable="true" is_listable="true" is_snf_listable="true">
                <MESSAGE text1="A shelf" text2=""/>
            </ACTIVE_ZONE>
            <ACTIVE_ZONE id="click_phone" type="click" is_glowable="true"/>
            <MESSAGE text1="The room" text2="" id="room_message"/>
        </FRAME>
        <FRAME number="2"/>
    </SCENE_POPUP>
    <POPUP id="closeup_popup" external="true" frame="1" is_mouse_eating="true">
        <FRAME number="2" interval="4">
            <ACTIVE_ZONE id="lever" type="click" is_hintable="true">
                <ACTION event="goto_zone_frame" target="this" frame="2" id="pull"/>
            </ACTIVE_ZONE>
            <ACTIVE_ZONE id="key" type="click" is_item="true" check_item_alpha="false">
                <ACTION take="key_item"/>
                <ACTION event="disable_zone" target="this"/>
            </ACTIVE_ZONE>
            <ACTIVE_ZONE id="drawer" type="use" item_id="oil_group" frame="2"/>
            <CONDITION id="lever_pulled"><TRIGGER id="pull"/><ACTION event="play_sound" target="click"/></CONDITION>
        </FRAME>
        <FRAME number="5">
            <ACTIVE_ZONE id="drawer" type="drag"><ACTION drag="key_item"/></ACTIVE_ZONE>
            <ACTION event="play_sound" target="drawer_open"/>
        </FRAME>
    </POPUP>
    <POPUP id="drawer_popup" external="false" frame="1" dx="300" dy="120" width="400" height="300"
           is_in_anim_process="true" anim_speed="0.5" is_back="true" border_frame_dx="-10">
        <FRAME number="1"/>
    </POPUP>
    <MINIGAME_POPUP id="game_popup" external="true" frame="1"><FRAME number="1"/></MINIGAME_POPUP>
    <ITEM_COMBINATION id="rag_group" def_id="oil_group" state="in_inventory"><ITEM id="rag"/></ITEM_COMBINATION>
    <ITEM id="door_key" type="esc" view="key_escape" state="in_scene"/>
    <ITEM id="cabinet" type="act" popup_id="closeup_popup" view="cabinet" state="in_scene">
        <MESSAGE text1="A cabinet" text2="look closer"/>
    </ITEM>
    <ITEM id="oil" type="use" view="shelf_area.oil" state="in_scene" use_left="2"/>
    <ITEM id="rag" type="use" view="rag" state="in_inventory"/>
    <ITEM id="key_item" type="get" view="key_get" state="in_popup"/>
    <ITEM_COMBINATION_DEFINITION id="oil_group" type="use" view="oily_rag">
        <ITEM id="oil" view="oil_part"/>
        <ITEM id="rag" view="rag_part"/>
        <MESSAGE2 text1="Something is missing" text2=""/>
    </ITEM_COMBINATION_DEFINITION>
</PUZZLE>)";

// Logs the request and leaves the item as it is. A pickup from a zone reads "PickUp key_item from
// key"; without a zone the last part is missing.
void RecordingBoard::PickUpItem(PuzzleItem& item, PopupActiveZone* zone)
{
    Log("PickUp " + item.GetId().ToUtf8() + (zone ? " from " + zone->GetId().ToUtf8() : std::string()));
}

// Credits stop at zero: with 10 credits an amount of -25 leaves 0, while the log still says -25.
// Without a profile the call is logged all the same.
void RecordingBoard::AddCredits(int32_t amount, bool withEffect, bool refreshPanel)
{
    if (profile) {
        profile->m_Credits = std::max(0, profile->m_Credits + amount);
    }
    Log("Credits " + std::to_string(amount) + (withEffect ? " effect" : "") + (refreshPanel ? " shown" : ""));
}

// A null item means that the cursor carries nothing and is logged as "none".
void RecordingBoard::SetCursorItem(PuzzleItem* item)
{
    Log("CursorItem " + (item ? item->GetId().ToUtf8() : std::string("none")));
}

bool RecordingBoard::IsZoneItemWanted(const String& zoneId)
{
    return std::find(wantedZones.begin(), wantedZones.end(), zoneId.ToUtf8()) != wantedZones.end();
}

// Refuses a zone that is not in wantedZones and logs nothing for it. An accepted zone stays in the
// list, so committing it again succeeds again.
bool RecordingBoard::CommitZoneItem(const String& zoneId)
{
    if (!IsZoneItemWanted(zoneId)) {
        return false;
    }
    Log("Commit " + zoneId.ToUtf8());
    return true;
}

void RecordingBoard::StartPuzzleHint(PopupActiveZone& zone)
{
    Log("Hint " + zone.GetId().ToUtf8());
}

// Counts down the number a test has set: with 2, the first two calls return true and the third
// returns false. The counter stops at zero and the calls are not logged.
bool RecordingBoard::SkipPhoneGlint()
{
    if (phoneGlintsToSkip > 0) {
        --phoneGlintsToSkip;
        return true;
    }
    return false;
}

void RecordingBoard::ShowDialog(const String& name, bool pause)
{
    Log("Dialog " + name.ToUtf8() + (pause ? " paused" : ""));
}

// Reports success each time, also for a name already shown; the once-only rule is not imitated
// here.
bool RecordingBoard::ShowBalloonOnce(const String& name, int32_t x, int32_t y, int32_t openDelay)
{
    Log("Balloon " + name.ToUtf8() + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(openDelay));
    return true;
}

// Has a log text of its own, so a test can tell which of the two balloon calls was made.
bool RecordingBoard::ShowBalloonOnceDespiteSwitch(const String& name, int32_t x, int32_t y, int32_t openDelay)
{
    Log("Balloon despite the switch " + name.ToUtf8() + " " + std::to_string(x) + "," + std::to_string(y) + " " +
        std::to_string(openDelay));
    return true;
}

void RecordingBoard::AddAmbient(const String& name, bool startNow)
{
    Log("AddAmbient " + name.ToUtf8() + (startNow ? " started" : ""));
}

// Kept as a flag and not logged, so it does not show up in exact comparisons of the call log.
void RecordingBoard::SetPanelMessagesEnabled(bool enabled)
{
    messagesEnabled = enabled;
}

// Two empty texts return false and leave the previous message standing, so a test that expects no
// message has to clear shownMessage first. A message goes into that string and not into the log,
// as "A shelf|" for a first text without a second.
bool RecordingBoard::ShowPanelMessage(const String& text1, const String& text2, bool timed)
{
    if (text1.IsEmpty() && text2.IsEmpty()) {
        return false;
    }
    shownMessage = text1.ToUtf8() + "|" + text2.ToUtf8() + (timed ? " timed" : "");
    return true;
}

// The log line is written with or without a panel; a test that sets sidePanel also gets the item
// placed in it.
void RecordingBoard::AddPanelItem(PuzzleItem& item)
{
    Log("Inventory+ " + item.GetId().ToUtf8());
    if (sidePanel) {
        sidePanel->AddItem(&item);
    }
}

void RecordingBoard::RemovePanelItem(PuzzleItem& item)
{
    Log("Inventory- " + item.GetId().ToUtf8());
    if (sidePanel) {
        sidePanel->RemoveItem(&item);
    }
}

// Clearing inventoryRoom makes the inventory full whatever the panel says. With it set, a panel,
// if there is one, decides.
bool RecordingBoard::HasInventoryRoom()
{
    return inventoryRoom && (!sidePanel || sidePanel->HasRoom());
}

// Swapping empties the log, so each call returns just what was noted since the one before; tests
// use it to discard the calls of their setup.
std::vector<std::string> RecordingBoard::TakeCalls()
{
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}

// The library goes in before the metadata that refers to its Cross movie, and both before
// NewBoard, which creates children from that library. A failed ASSERT leaves this function only;
// the caller carries on unless it checks for the failure.
void PuzzleWorld::SetUpWorld()
{
    ASSERT_TRUE(ui.Initialize());
    ui.SetScreenSize(1024, 768);
    XmlNode library;
    ASSERT_TRUE(library.Parse(kLibrary, false));
    ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), library));
    XmlNode meta;
    ASSERT_TRUE(meta.Parse(kMeta, false));
    ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), data.cache, nullptr, &meta, false));
    NewBoard();
}

// The puzzle lets go of the board while both still exist. The pointer is tested because a scene
// may have no puzzle.
void PuzzleWorld::TearDownWorld()
{
    if (IScenePuzzle* puzzle = scene.GetPuzzle()) {
        puzzle->ReleaseBoard();
    }
}

// Replaces the board but keeps the scene and the profile, so the state the scene holds carries
// over as it would to the next visit. The first call finds no board and goes straight to making
// one.
void PuzzleWorld::NewBoard()
{
    if (board) {
        if (IScenePuzzle* puzzle = scene.GetPuzzle()) {
            // Must come before the removal, so that the puzzle does not keep pointers into a board
            // that is being taken out of the tree.
            puzzle->ReleaseBoard();
        }
        board->RemoveFromParent(true);
        // Lets the tree process the removal before another child named "board" is added to the
        // root.
        ui.UpdateTree();
    }
    board = dynamic_cast<RecordingBoard*>(
        ui.GetRoot()->CreateEmptyChild(String(u"board"), RecordingBoard::StaticClass()).GetAs<Instance_Base>());
    ASSERT_NE(board, nullptr);
    board->scene = &scene;
    board->profile = &profile;
    // The board's own close-up, found by the puzzle rather than made, and the picture of an item.
    ASSERT_TRUE(board->CreateChild(String(u"closeup_popup"), String(u"drawer_popup"), Popup::StaticClass()).IsValid());
    // The cabinet is the one item of the sample with a picture on the board, which the click test
    // needs to aim at.
    ASSERT_TRUE(board->CreateChild(String(u"Box"), String(u"cabinet"), nullptr).IsValid());
}

void PuzzleWorld::PutPuzzleFile(const std::string& puzzleXml)
{
    // Named after the scene as it stands, since a test may rename it to play another scene's rules.
    const std::string name = scene.GetName().ToUtf8();
    data.Put("Levels/puzzles/" + name + "_puzzle.xml", puzzleXml);
    // The file is stored under forward slashes but cached under backslashes. Without the unload, a
    // second file for the same scene could be answered with the parsed copy of the first.
    data.cache.Unload(String(u"Levels\\puzzles\\") + scene.GetName() + String(u"_puzzle.xml"));
}

// Returns the result of the load, so a test can expect a failure. It suits first visits only,
// since the scene's stored state is dropped.
bool PuzzleWorld::LoadFile(const std::string& puzzleXml)
{
    PutPuzzleFile(puzzleXml);
    // A first visit: the scene reads its file, not what an earlier test's visit left.
    scene.ForgetPuzzle();
    return scene.LoadPuzzle(*board);
}

void PuzzleWorld::Step(int steps)
{
    for (int i = 0; i < steps; ++i) {
        ui.UpdateTree();
    }
}

// Marks the puzzle dirty so that Write is not content with the record it already has. With no
// puzzle, the result is the text of the bare m_Puzzle node.
std::string PuzzleWorld::SavedText()
{
    XmlNode record(u"m_Puzzle");
    if (Puzzle* puzzle = GetPuzzle()) {
        puzzle->MarkDirty();
        puzzle->Write(record);
    }
    String text;
    record.ToString(text);
    return text.ToUtf8();
}

// The library's movies hold no picture, so a test that needs a size, for a hit or for centring,
// adds a child box to the movie at this path.
void PuzzleWorld::GiveBox(const std::string& path, float width, float height)
{
    Instance_Movie* movie = BoardChild(path);
    ASSERT_NE(movie, nullptr) << path;
    auto* box = dynamic_cast<KavellTest::TestBox*>(
        movie->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
    ASSERT_NE(box, nullptr);
    box->SetBox(width, height);
}

// Takes a path with dots for nested children, such as "room_spopup.shelf". The result is null when
// the instance found there is not a movie.
Instance_Movie* PuzzleWorld::BoardChild(const std::string& path) const
{
    return dynamic_cast<Instance_Movie*>(board->FindChildByPath(Utf8ToWide(path)).GetAs<Instance_Base>());
}

} // namespace PetalwickTest
