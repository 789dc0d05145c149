/*
 * Checks how Listable picks find-list entries from a popup's zones, counts finds against the
 * scene, fills the slots of the on-screen list and saves its state. Load builds a new board and
 * puzzle from generated XML and hands the scene to the list. A test then sets the counts and fixed
 * ids, calls BuildFindList, and goes on to MarkFound, FillHudList or the read and write methods.
 * The list object outlives the boards, so tests that load several puzzles clear its entries before
 * each new build.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Listable.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The list of a location panel, told its scene by the test.
class SceneList : public Listable {
public:
    // Not owned, and null until Load sets it. The lists that are only read back from XML never get
    // a scene.
    SceneInfo* scene = nullptr;
    using Listable::m_Entries;
    using Listable::m_FixedIds;
    using Listable::m_ItemsInScene;
    using Listable::m_ItemsToFound;
    using Listable::m_List;
    using Listable::ReadListState;
    using Listable::WriteFindList;
    using Listable::WriteListCounts;

protected:
    // Through this hook Listable reaches the scene whose m_ItemsToWin it sets when the list is
    // built and lowers when an item is found.
    SceneInfo* GetListScene() const override { return scene; }
};

// A scene popup whose frame has the given zones, each "id" or "id:listable"; the puzzle's escape
// item is "door_key" when asked for.
std::string ShelfPuzzle(const std::vector<std::string>& zones, bool withEscape)
{
    std::string xml = "<PUZZLE name='test'><SCENE_POPUP id='room_spopup' external='true' frame='1'><FRAME number='1'>";
    for (const std::string& zone : zones) {
        // The suffix is nine characters long. Asking for more than nine leaves at least one for
        // the id and keeps the start position from wrapping: "cup:listable" has 12 characters, so
        // the id is the first three, "cup".
        const bool listable = zone.size() > 9 && zone.substr(zone.size() - 9) == ":listable";
        const std::string id = listable ? zone.substr(0, zone.size() - 9) : zone;
        // The view name becomes the entry's name, so zone "cup" is listed as "The cup".
        xml += "<ACTIVE_ZONE id='" + id + "' type='click' view_name='The " + id + "'" +
               (listable ? " is_listable='true'" : "") + "/>";
    }
    xml += "</FRAME></SCENE_POPUP>";
    if (withEscape) {
        // This declares the escape item but gives it no zone; a test that wants it listed must
        // also put "door_key" among the zones.
        xml += "<ITEM id='door_key' type='esc' view='key_escape' state='in_scene'/>";
    }
    return xml + "</PUZZLE>";
}

class ListableTest : public PetalwickTest::PuzzleFixture {
protected:
    // On a board of its own, as each visit of a scene has.
    Popup& Load(const std::vector<std::string>& zones, bool withEscape)
    {
        // The old board and its popups are replaced here, so a Popup reference from an earlier
        // Load must not be used after this call.
        NewBoard();
        EXPECT_TRUE(LoadFile(ShelfPuzzle(zones, withEscape)));
        Step();
        GetPuzzle()->InitializePopups();
        Popup* popup = GetPuzzle()->FindAnyPopup(u"room_spopup");
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_NE(popup, nullptr);
        EXPECT_NE(popup->GetCurrentFrame(), nullptr);
        list.scene = &scene;
        return *popup;
    }
    // Keeps the list's order and any repeated ids, since the tests check both which entry comes
    // first and how often an id occurs.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const auto& entry : list.GetEntries()) {
            ids.push_back(entry->m_ID.ToUtf8());
        }
        return ids;
    }
    // Looks at the popup's current frame, the single frame that ShelfPuzzle writes. Being a set,
    // it would show two disabled zones with the same id as one.
    std::set<std::string> DisabledZones(const Popup& popup) const
    {
        std::set<std::string> ids;
        for (const auto& zone : popup.GetCurrentFrame()->GetZones()) {
            if (zone->IsDisabled()) {
                ids.insert(zone->GetId().ToUtf8());
            }
        }
        return ids;
    }

    // Entries, counts and fixed ids stay as they are when Load is called again within a test.
    SceneList list;
};

} // namespace

TEST_F(ListableTest, TheRandomPickTakesAsManyAsAskedAndDisablesTheZonesLeftOut)
{
    struct Case {
        int itemsInScene;
        size_t entries;
        size_t disabled;
    };
    // Five of the six zones are listable. Asking for 8 lists all five and disables none, asking
    // for 3 disables the other two, and asking for 0 disables all five.
    for (const Case& c : {Case{8, 5, 0}, Case{3, 3, 2}, Case{0, 0, 5}}) {
        list.m_Entries.clear();
        Popup& popup = Load({"cup:listable", "pen:listable", "hat:listable", "vase:listable", "lamp:listable", "door"},
                            false);
        // The first count says how many entries to pick, the second how many finds the scene
        // needs. They are equal here, so with 8 asked the scene counts 8 although the list has 5
        // entries.
        list.m_ItemsInScene = c.itemsInScene;
        list.m_ItemsToFound = c.itemsInScene;
        list.BuildFindList(popup);
        EXPECT_EQ(list.GetEntries().size(), c.entries) << c.itemsInScene;
        EXPECT_EQ(DisabledZones(popup).size(), c.disabled) << c.itemsInScene;
        // A zone that is not listable is never picked nor disabled.
        EXPECT_EQ(DisabledZones(popup).count("door"), 0u);
        const std::vector<std::string> ids = Ids();
        // A set drops repeats, so equal sizes mean that no zone was picked twice.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
        // The scene counts what the list is to find, not how many it holds.
        EXPECT_EQ(scene.m_ItemsToWin, static_cast<uint32_t>(c.itemsInScene));
        EXPECT_EQ(scene.m_InitialItemsToWin, static_cast<uint32_t>(c.itemsInScene));
    }
}

TEST_F(ListableTest, EntriesAreMadeFromTheirZones)
{
    Popup& popup = Load({"cup:listable"}, false);
    list.m_ItemsInScene = 1;
    list.BuildFindList(popup);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    const FindListEntry& entry = *list.GetEntries().front();
    EXPECT_EQ(entry.m_ID, u"cup");
    EXPECT_EQ(entry.m_Name, u"The cup");
    EXPECT_EQ(entry.m_DisplayName, u"The cup");
    EXPECT_EQ(entry.m_Count, 1u);
    EXPECT_FALSE(entry.m_Found);
    EXPECT_FALSE(entry.m_SuperClue);
}

TEST_F(ListableTest, TheEscapeItemIsListedOnceCountedAndNeverFirst)
{
    // The pick is random, so one round could pass by luck. If the escape item took any of the
    // three places with equal chance, 20 rounds would all miss the first place only about 3 times
    // in 10,000.
    for (int round = 0; round < 20; ++round) {
        list.m_Entries.clear();
        Popup& popup = Load({"cup:listable", "pen:listable", "door_key:listable", "hat:listable", "vase:listable"}, true);
        list.m_ItemsInScene = 3;
        list.BuildFindList(popup);
        const std::vector<std::string> ids = Ids();
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_NE(ids.front(), "door_key");
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "door_key"), 1);
        // Five listable zones less three entries leaves two disabled, and the escape item's zone
        // must never be one of them.
        EXPECT_EQ(DisabledZones(popup).size(), 2u);
        EXPECT_EQ(DisabledZones(popup).count("door_key"), 0u);
    }
}

TEST_F(ListableTest, FixedIdsAreAlwaysListedAndOneRepeatingTheEscapeIdStillEnds)
{
    // The location asks for the escape item once more: its zone is listed twice. A list of it
    // alone can never have another entry first, and one with another entry gets that one first.
    for (const bool withOther : {false, true}) {
        for (int round = 0; round < 10; ++round) {
            list.m_Entries.clear();
            std::vector<std::string> zones = {"door_key:listable"};
            if (withOther) {
                // Without the listable mark, "cup" can get into the list only as a fixed id.
                zones.push_back("cup");
            }
            Popup& popup = Load(zones, true);
            list.m_FixedIds = {String(u"door_key")};
            if (withOther) {
                list.m_FixedIds.push_back(String(u"cup"));
            }
            // Fixed ids and the escape item are not held to this count: the list still gets two
            // entries, or three with the cup.
            list.m_ItemsInScene = 1;
            list.BuildFindList(popup);
            const std::vector<std::string> ids = Ids();
            // The escape item counts twice, once for itself and once for the fixed id that repeats
            // it.
            ASSERT_EQ(ids.size(), withOther ? 3u : 2u);
            if (withOther) {
                EXPECT_EQ(ids.front(), "cup");
            }
        }
    }

    // A fixed id is picked whatever the count says; one without a zone adds nothing.
    list.m_Entries.clear();
    Popup& popup = Load({"cup:listable", "pen:listable", "bracelet"}, false);
    // Replaces the fixed ids left over from the rounds above. The bracelet is not listable but is
    // taken all the same, and it uses up the count of 1, so both listable zones are left out and
    // disabled.
    list.m_FixedIds = {String(u"bracelet"), String(u"missing")};
    list.m_ItemsInScene = 1;
    list.BuildFindList(popup);
    EXPECT_EQ(Ids(), std::vector<std::string>{"bracelet"});
    EXPECT_EQ(DisabledZones(popup), (std::set<std::string>{"cup", "pen"}));
}

TEST_F(ListableTest, FindsCountOncePerEntryAndLowerTheSceneWhileItemsAreLeft)
{
    Popup& popup = Load({"cup:listable", "pen:listable"}, false);
    list.m_ItemsInScene = 2;
    // Two entries but one find needed, so the second find below comes when nothing is left to
    // count.
    list.m_ItemsToFound = 1;
    list.BuildFindList(popup);
    ASSERT_EQ(scene.m_ItemsToWin, 1u);

    EXPECT_FALSE(list.MarkFound(u"spoon", true));
    // With false as the second argument the call only tells whether an unfound entry matches.
    // Nothing is marked or counted, which is why the same id can still be found by the next call.
    EXPECT_TRUE(list.MarkFound(u"cup", false));
    EXPECT_EQ(scene.m_ItemsToWin, 1u);
    EXPECT_TRUE(list.MarkFound(u"cup", true));
    EXPECT_EQ(scene.m_ItemsToWin, 0u);
    EXPECT_EQ(list.GetItemsToFound(), 0);
    // Found once is found: the same id again matches nothing.
    EXPECT_FALSE(list.MarkFound(u"cup", true));
    // With nothing left to find the entry is marked and the scene left alone.
    scene.m_ItemsToWin = 5;
    EXPECT_TRUE(list.MarkFound(u"pen", true));
    EXPECT_EQ(scene.m_ItemsToWin, 5u);
    for (const auto& entry : list.GetEntries()) {
        EXPECT_TRUE(entry->m_Found);
        EXPECT_EQ(entry->m_Count, 0u);
    }
}

// The list movie has slots 0 and 2 but no slot 1, so the second of three entries has nowhere to be
// shown.
TEST_F(ListableTest, TheListShowsEachEntryInItsSlotAndSkipsMissingSlots)
{
    XmlNode library;
    ASSERT_TRUE(library.Parse(
        "<library><Definition type='movie' name='slot' length='2' fps='30'>"
        "<Instance type='text' instancename='text' text='' face='DejaVu Sans' size='12' color='0' align='left' width='100' height='16' "
        "depth='0' create='0' death='2' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>"
        "</Definition><Definition type='movie' name='list' length='1' fps='30'>"
        "<Instance type='library' instancename='findList0' definition='slot' depth='0' create='0' death='1' regx='0' "
        "regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>"
        "<Instance type='library' instancename='findList2' definition='slot' depth='1' create='0' death='1' regx='0' "
        "regy='0'><Frame alpha='100' transform='1 0 0 1 0 40'/></Instance></Definition></library>",
        false));
    ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), library));
    Popup& popup = Load({"cup:listable", "pen:listable", "hat:listable"}, false);
    // The list movie is created after Load, because Load replaces the board it has to live on.
    const WeakHandle listHandle = board->CreateChild(String(u"list"), String(u"list"), nullptr);
    ASSERT_TRUE(listHandle.IsValid());
    Step();
    list.m_ItemsInScene = 3;
    list.m_ItemsToFound = 3;
    list.BuildFindList(popup);
    list.m_List = listHandle;
    // The order of the entries is random, so the test takes whichever id came first instead of
    // naming one.
    const String first = list.GetEntries()[0]->m_ID;
    ASSERT_TRUE(list.MarkFound(first, true));
    // Called after MarkFound, since the slots show the state the entries have at the time of the
    // call.
    list.FillHudList();

    auto* slot0 = BoardChild("list.findList0");
    auto* slot2 = BoardChild("list.findList2");
    ASSERT_NE(slot0, nullptr);
    ASSERT_NE(slot2, nullptr);
    auto* text0 = dynamic_cast<Instance_Text*>(slot0->FindChildByPath(String(u"text")).GetAs<Instance_Base>());
    auto* text2 = dynamic_cast<Instance_Text*>(slot2->FindChildByPath(String(u"text")).GetAs<Instance_Base>());
    ASSERT_NE(text0, nullptr);
    ASSERT_NE(text2, nullptr);
    // A slot movie has two frames: 0 for an item still to be found and 1 for a found one.
    EXPECT_EQ(slot0->GetFrame(), 1u);
    EXPECT_EQ(text0->GetColour(), Listable::kFoundColour);
    EXPECT_EQ(text0->GetTextString(), list.GetEntries()[0]->m_Name);
    EXPECT_EQ(slot2->GetFrame(), 0u);
    EXPECT_EQ(text2->GetColour(), Listable::kUnfoundColour);
    // The third entry appears in findList2, so entries keep their own slot number and do not move
    // up to fill the gap.
    EXPECT_EQ(text2->GetTextString(), list.GetEntries()[2]->m_Name);
}

TEST_F(ListableTest, TheSavedFormKeepsCountsAndEntries)
{
    Popup& popup = Load({"cup:listable", "pen:listable"}, false);
    list.m_ItemsInScene = 2;
    list.m_ItemsToFound = 2;
    list.BuildFindList(popup);
    // Marks the second entry, which lowers the items to find from 2 to 1 and leaves one found and
    // one unfound entry to be saved.
    ASSERT_TRUE(list.MarkFound(list.GetEntries()[1]->m_ID, true));

    XmlNode element(u"POPUP_PANEL");
    list.WriteListCounts(element);
    // A member that Listable does not write itself goes between the counts and the entries, so
    // reading must cope with it standing there.
    WriteBoolMember(u"m_WasWin", false, &element);
    list.WriteFindList(element);
    // Two counts, the extra member and the list make four children; the entries all sit inside the
    // last one.
    ASSERT_EQ(element.GetChildren().size(), 4u);
    EXPECT_EQ(element.GetChildren()[0]->GetName(), u"m_ItemsInScene");
    EXPECT_EQ(element.GetChildren()[3]->GetName(), u"m_FindList");

    SceneList reloaded;
    reloaded.ReadListState(element);
    EXPECT_EQ(reloaded.GetItemsInScene(), 2);
    EXPECT_EQ(reloaded.GetItemsToFound(), 1);
    // Stops the test on a wrong size, because the loop below indexes both lists.
    ASSERT_EQ(reloaded.GetEntries().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(reloaded.GetEntries()[i]->m_ID, list.GetEntries()[i]->m_ID);
        EXPECT_EQ(reloaded.GetEntries()[i]->m_Found, list.GetEntries()[i]->m_Found);
    }
    // An element without members leaves an empty list at 0, to be built on first use.
    SceneList empty;
    empty.ReadListState(XmlNode(u"POPUP_PANEL"));
    EXPECT_EQ(empty.GetItemsInScene(), 0);
    EXPECT_TRUE(empty.GetEntries().empty());
}
