/*
 * Writes as XML text the movie definitions, movie classes and puzzles that location tests run on,
 * and loads them into the scene that PuzzleFixture provides. SetUp loads the definitions and then
 * the metadata that ties each panel to its class, so a panel needs an entry in both. A test makes
 * a puzzle with LocationPuzzle and passes it to Load; Reload builds a new board from the scene the
 * last one left. Both drain the board's call log, so Calls counts what the test itself causes. The
 * lookups work on the board that is current when they are called.
 */
#include "tests/game/scenes/LocationFixture.h"

#include <vector>

#include "engine/core/XmlCache.h"
#include "engine/scene/DefinitionLibrary.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/ScenePopup.h"

namespace PetalwickTest {

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// An instance that lives from the movie's first frame until its death frame.
std::string Entry(const std::string& name, const std::string& definition, int depth, int x = 0, int y = 0,
                  int death = 2)
{
    // The transform is an identity matrix followed by the offset, so x and y move the instance
    // without scaling it. The default death of 2 covers both frames of a movie of the default
    // length.
    return "<Instance type='library' instancename='" + name + "' definition='" + definition + "' depth='" +
           std::to_string(depth) + "' create='0' death='" + std::to_string(death) +
           "' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 " +
           std::to_string(x) + " " + std::to_string(y) + "'/></Instance>";
}

std::string TextEntry(const std::string& name, int depth, int y = 0)
{
    // The text starts empty, so what a test reads from it was written later. Death is fixed at 2,
    // the default length of Movie, so the text lasts through a two-frame movie.
    return "<Instance type='text' instancename='" + name +
           "' text='' face='DejaVu Sans' size='12' color='0' align='left' width='150' height='16' depth='" +
           std::to_string(depth) + "' create='0' death='2' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 " +
           std::to_string(y) + "'/></Instance>";
}

std::string Movie(const std::string& name, const std::string& entries, int length = 2)
{
    // The entries are pasted in unescaped, so they must be whole Instance elements. An empty
    // string gives a movie that has frames but no children, as for "mark".
    return "<Definition type='movie' name='" + name + "' length='" + std::to_string(length) + "' fps='30'>" + entries +
           "</Definition>";
}

// A movie of the children, each of one definition, stacked 20 pixels apart.
std::string Column(const std::string& name, const std::vector<std::string>& children, const std::string& definition,
                   const std::string& extra = std::string())
{
    std::string entries;
    int depth = 0;
    for (const std::string& child : children) {
        // The child's index is its depth and, times 20, its y: the third child gets depth 2 and y
        // 40. Extra entries need depths clear of these; the ones in Library use 20.
        entries += Entry(child, definition, depth, 0, depth * 20);
        ++depth;
    }
    return Movie(name, entries + extra);
}

// A panel whose list holds the children and that has the texts given.
std::string Panel(const std::string& className, const std::vector<std::string>& listChildren,
                  const std::string& childDefinition, const std::vector<std::string>& texts,
                  const std::string& listExtra = std::string())
{
    // The list takes depth 0 and the texts follow from 1, so no two children of the panel share a
    // depth.
    std::string entries = Entry("list", className + "_list", 0, 10, 40);
    int depth = 1;
    for (const std::string& text : texts) {
        entries += TextEntry(text, depth++);
    }
    // Two definitions come back in one string: the list, then the panel whose "list" instance
    // refers to it by name.
    return Column(className + "_list", listChildren, childDefinition, listExtra) + Movie(className + "_panel", entries);
}

std::vector<std::string> Numbered(const std::string& prefix, int count, const std::string& suffix = std::string())
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // An empty suffix numbers from 0 and any other from 1: "findList" with 4 gives findList0
        // to findList3, while "letters_" with 16 and "_" gives letters_1_ to letters_16_.
        names.push_back(prefix + std::to_string(i + (suffix.empty() ? 0 : 1)) + suffix);
    }
    return names;
}

std::string MarkTray(const std::string& name)
{
    std::string entries;
    int depth = 0;
    for (int k = 1; k <= 10; ++k) {
        for (int side = 1; side <= 2; ++side) {
            // Side 2 stands 400 pixels right of side 1, so mark_3_1 is at x 60 and mark_3_2 at x
            // 460. The depth runs on through both loops, from 0 to 19, and stays unique.
            entries += Entry("mark_" + std::to_string(k) + "_" + std::to_string(side), "mark", depth++,
                             (side - 1) * 400 + k * 20, 100);
        }
    }
    return Movie(name, entries);
}

std::string Library()
{
    const std::string letterTick = Entry("letter", "letter_box", 20);
    // A kind nests its text two levels down, at a path such as list.keys.counter_text.text below
    // its panel, while a slot or an item has its text directly inside.
    std::string library = "<library>" + Movie("counter_box", TextEntry("text", 0)) +
                          Movie("kind", Entry("counter_text", "counter_box", 0)) + Movie("slot", TextEntry("text", 0)) +
                          Movie("item", Entry("stick", "Box", 0) + TextEntry("text", 1) + TextEntry("value", 2, 16)) +
                          Movie("letter_box", Entry("tick", "Box", 0)) + Movie("FindListItemPopup", TextEntry("text", 0)) +
                          Movie("mark", "", 6) + MarkTray("tray");
    for (const char* measuring : {"_art_gallery_2_list_fake_text", "_bakery_crisis_list_fake_text", "_gelato_1_list_fake_text"}) {
        library += Movie(measuring, TextEntry("text", 0));
    }
    library += Panel("Lobby1", {"orrins", "tamsins", "lennas", "yours"}, "kind", {"counter"});
    library += Panel("Lobby2", {"keys"}, "kind", {});
    library += Panel("Lobby3", {"letters"}, "kind", {});
    library += Panel("Bakery1", {"eggs", "chocolates"}, "kind", {}, letterTick);
    library += Column("letters_column", Numbered("letters_", 16, "_"), "Box");
    // The suits are the list's own children; the letters are one extra child that is itself a
    // column, which gives paths such as list.letters.letters_3_.
    library += Panel("ArtGallery1", {"diamonds", "hearts", "spades", "clubs"}, "kind", {"count"},
                     Entry("letters", "letters_column", 20));
    library += Panel("HighRollerSuite1", {"gifts", "letters"}, "kind", {});
    library += Panel("BridesRoom2", {"leafs", "hearts", "flowers"}, "kind", {"counter"}, letterTick);
    for (const char* random : {"ArtGallery2", "ArtGallery3", "TamsinsRoomCrisis", "Theater3_loc"}) {
        library += Panel(random, Numbered("findList", 4), "slot", {"count"});
    }
    library += Panel("BakeryRoomCrisis",
                     {"Belt", "Button", "Cake_base_piece", "Chain", "Collar", "Curtain_piece", "Glasses", "Microphone",
                      "Ring", "Shoe", "Sleeve", "Strap", "group_Cream", "group_Guitar", "group_Ornament"},
                     "item", {"count"});
    library += Panel("Theater3",
                     {"theater3_tuna_fish", "theater3_card", "theater3_clock", "theater3_ice_cube", "theater3_domino",
                      "theater3_mugshot"},
                     "item", {});
    library += Panel("Gelato1",
                     {"apple", "blueberry", "chocolate", "lemon", "mango", "orange", "peanut", "pear", "strawberry",
                      "vanilla"},
                     "item", {});
    library += Panel("Gelato2",
                     {"banana", "cherry", "coffee", "grape", "kiwi", "lime", "peach", "pineapple", "pumpkin",
                      "raspberry"},
                     "item", {});
    library += Panel("Bakery2", {"cakes", "differences"}, "kind", {});
    // The differences' popup: 20 frames for each of the ten trays, every tray's mark pairs on all
    // of them, as the tray frames lie far past the first two.
    constexpr int kTrayFrames = 200;
    std::string trays;
    for (int tray = 0; tray < 10; ++tray) {
        // The death has to follow the popup's length: with the default of 2 the trays would be
        // gone for nearly all of its 200 frames.
        trays += Entry("tray_" + std::to_string(tray), "tray", tray, 0, 0, kTrayFrames);
    }
    library += Movie("trays_spopup", trays, kTrayFrames);
    // Three frames match the three FRAME elements LocationPuzzle writes for each further popup.
    for (const char* popup : {"pictures_spopup", "fade_logic_spopup", "bride_things_spopup", "Theater3_spopup",
                              "bakety_crisis_items_spopup", "mobile_spopup", "flavors_spopup", "pause_logic_spopup"}) {
        library += Movie(popup, "", 3);
    }
    return library + "</library>";
}

std::string Meta()
{
    std::string meta = "<meta>";
    // These names must stay in step with the Panel calls in Library: a panel missing here would
    // have no movie class named for it, and PanelOf relies on that class.
    for (const char* className :
         {"Lobby1", "Lobby2", "Lobby3", "Bakery1", "ArtGallery1", "HighRollerSuite1", "BridesRoom2", "ArtGallery2",
          "ArtGallery3", "TamsinsRoomCrisis", "Theater3_loc", "BakeryRoomCrisis", "Theater3", "Gelato1", "Gelato2",
          "Bakery2"}) {
        meta += std::string("<Definition name='") + className + "_panel'><Nuggets><MovieClassNugget><MovieClassName>" +
                className + "</MovieClassName></MovieClassNugget></Nuggets></Definition>";
    }
    meta += "<Definition name='tray'><Nuggets><MovieClassNugget><MovieClassName>Container</MovieClassName>"
            "</MovieClassNugget></Nuggets></Definition>"
            "<Definition name='mark'><Nuggets><MovieClassNugget><MovieClassName>CheckBox</MovieClassName>"
            "</MovieClassNugget></Nuggets></Definition>";
    return meta + "</meta>";
}

} // namespace

std::string LocationPuzzle(const std::string& className, const std::string& zones, const std::string& otherPopups,
                           const std::string& items)
{
    std::string popups;
    for (size_t start = 0; start < otherPopups.size();) {
        // For the last id find gives npos, which min turns into the string's size. With "a b" the
        // ids end at 1 and 3, and start becomes 2 and then 4, past the size, which ends the loop.
        // Exactly one space parts two ids; a second would add a popup with an empty id.
        const size_t end = std::min(otherPopups.find(' ', start), otherPopups.size());
        popups += "<SCENE_POPUP id='" + otherPopups.substr(start, end - start) +
                  "' external='true' frame='1'><FRAME number='1'/><FRAME number='2'/><FRAME number='3'/></SCENE_POPUP>";
        start = end + 1;
    }
    // The zones go into both frames unchanged, so they must already be XML, and the same ids are
    // there before and after the room moves to its second frame.
    return "<PUZZLE name='test'><SCENE_POPUP id='room_spopup' external='true' frame='1'><FRAME number='1'>" + zones +
           "</FRAME><FRAME number='2' send_change_frame='true'>" + zones + "</FRAME><POPUP_PANEL name='" + className +
           "_panel'/></SCENE_POPUP>" + popups + items + "</PUZZLE>";
}

void LocationFixture::SetUp()
{
    // The base set-up comes first, because the definition library filled below belongs to its ui.
    PuzzleFixture::SetUp();
    XmlNode library;
    ASSERT_TRUE(library.Parse(Library(), false));
    ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), library));
    XmlNode meta;
    ASSERT_TRUE(meta.Parse(Meta(), false));
    ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), data.cache, nullptr, &meta, false));
}

bool LocationFixture::Load(const std::string& puzzleXml)
{
    NewBoard();
    board->sceneSetUp = true;
    // A file that does not load ends here, before any popup is initialised, so tests should assert
    // on the result.
    if (!LoadFile(puzzleXml)) {
        return false;
    }
    Step();
    GetPuzzle()->InitializePopups();
    Step();
    board->TakeCalls();
    return true;
}

void LocationFixture::Reload()
{
    NewBoard();
    board->sceneSetUp = true;
    // The scene outlives its boards, so the puzzle's state is read back from it and not from XML
    // text.
    ASSERT_TRUE(scene.LoadPuzzle(*board));
    Step();
    GetPuzzle()->InitializePopups();
    Step();
    board->TakeCalls();
}

PopupActiveZone* LocationFixture::Zone(const char16_t* zoneId) const
{
    // The result can be null; Click turns that into a failure that names the zone.
    return GetPuzzle()->FindActiveZone(String(zoneId), true);
}

void LocationFixture::Click(const char16_t* zoneId)
{
    PopupActiveZone* zone = Zone(zoneId);
    // A failed ASSERT leaves only this function, so the calling test still runs on.
    ASSERT_NE(zone, nullptr) << String(zoneId).ToUtf8();
    zone->Click();
}

Popup& LocationFixture::ScenePopup(const char16_t* id) const
{
    // The pointer is dereferenced at once, so the id must belong to a scene popup of the loaded
    // puzzle.
    return *GetPuzzle()->FindScenePopup(String(id));
}

std::string LocationFixture::Text(const std::string& path) const
{
    auto* text = dynamic_cast<Instance_Text*>(board->FindChildByPath(Utf8ToWide(path)).GetAs<Instance_Base>());
    // "(none)" tells a path that leads to no text instance apart from a text that is empty.
    return text ? text->GetTextString().ToUtf8() : std::string("(none)");
}

int LocationFixture::Calls(const std::string& call)
{
    int count = 0;
    // Taking the calls removes the others from the log as well, so asking for two different calls
    // in a row counts the second only from after the first.
    for (const std::string& line : board->TakeCalls()) {
        count += line == call ? 1 : 0;
    }
    return count;
}

} // namespace PetalwickTest
