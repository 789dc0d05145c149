#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/XmlNode.h"
#include "game/scenes/ActivatingItem.h"
#include "game/scenes/Board.h"
#include "game/scenes/Item.h"
#include "game/scenes/Puzzle.h"
#include "tests/engine/scene/SceneTestTree.h"

using KavellEngine::String;
using KavellEngine::XmlNode;
using Petalwick::Board;
using Petalwick::Item;

namespace {

// A board in a tree of its own, without a game around it, with a movie for each item of an item
// file, and the scene record it plays.
class ScratchBoard {
public:
    ScratchBoard()
    {
        tree.LoadDefinitions(R"(<Definition type="movie" name="ISpyPanel" length="1" fps="30"/>)");
        board = dynamic_cast<Board*>(
            tree.root->CreateEmptyChild(String(u"board"), Board::StaticClass()).GetAs<KavellEngine::Instance_Base>());
        EXPECT_NE(board, nullptr);
        EXPECT_TRUE(board && board->SetScene(scene, Board::kFromMap));
    }

    // The Item elements of an item file; every id that does not begin with "missing" has a movie.
    void Read(const std::string& items)
    {
        XmlNode root;
        ASSERT_TRUE(root.Parse("<items>" + items + "</items>", false));
        for (const auto& element : root.GetChildren()) {
            String id;
            element->GetAttribute(id, String(u"id"));
            if (!id.IsEmpty() && !KavellEngine::StartsWith(id.View(), u"missing") && !board->HasChild(id)) {
                board->CreateEmptyChild(id, nullptr);
            }
        }
        board->ReadSceneItems(root);
    }

    // How many entries of the list have an id that begins so.
    size_t Entries(std::u16string_view prefix) const
    {
        return size_t(std::count_if(scene.m_FindList.begin(), scene.m_FindList.end(), [prefix](const auto& entry) {
            return KavellEngine::StartsWith(entry->m_ID.View(), prefix);
        }));
    }

    Item* FindItem(const String& name) const { return board->FindItemByInstanceName(name); }

    KavellTest::SceneTestTree tree;
    Petalwick::SceneInfo scene{String(u"test_scene"), String(u"board"), 1};
    Board* board = nullptr;
};

std::string Items(const char* prefix, int count, int difficulty, const std::string& extra = "")
{
    std::string items;
    for (int index = 1; index <= count; ++index) {
        const std::string id = prefix + std::to_string(index);
        items += "<Item id=\"" + id + "\" name=\"" + id + "\" difficulty=\"" + std::to_string(difficulty) + "\" " + extra +
                 "/>";
    }
    return items;
}

} // namespace

// The quotas of the easy, hard and normal items are taken at random from their kinds; when any
// kind has fewer items than its quota asks, every item of the three kinds is wanted instead.
// Lucky dice and coupons are never on the list, and what is taken takes part in the scene.
TEST(BoardFindListTest, TheQuotasChooseTheListUnlessAKindIsShort)
{
    struct Case {
        const char* what;
        uint32_t easy, hard, normal;
        int easyItems, hardItems, normalItems;
        size_t expectedEasy, expectedHard, expectedNormal;
    };
    const Case cases[] = {
        {"enough of every kind", 2, 1, 2, 4, 3, 3, 2, 1, 2},
        {"too few easy items", 3, 1, 1, 2, 3, 3, 2, 3, 3},
        {"too few hard items", 1, 2, 1, 3, 1, 2, 3, 1, 2},
        {"no quotas", 0, 0, 0, 2, 2, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchBoard scratch;
        scratch.scene.m_Easy = c.easy;
        scratch.scene.m_Hard = c.hard;
        scratch.scene.m_Normal = c.normal;
        scratch.Read(Items("e", c.easyItems, 1) + Items("h", c.hardItems, 2) + Items("n", c.normalItems, 3) +
                     R"(<Item id="dice_1" name="Lucky dice" difficulty="1"/>)"
                     R"(<Item id="A_coupon" name="A_Coupon" difficulty="1"/>)");
        scratch.board->BuildFindList();
        EXPECT_EQ(scratch.Entries(u"e"), c.expectedEasy);
        EXPECT_EQ(scratch.Entries(u"h"), c.expectedHard);
        EXPECT_EQ(scratch.Entries(u"n"), c.expectedNormal);
        EXPECT_EQ(scratch.Entries(u"dice"), 0u);
        EXPECT_EQ(scratch.Entries(u"A_"), 0u);
        for (const auto& item : scratch.board->GetItems()) {
            const bool listed = scratch.scene.FindListEntryByName(item->GetInstanceName()) != nullptr;
            EXPECT_EQ(item->IsActive(), listed) << item->GetInstanceName().ToUtf8();
        }
    }
}

// In a translated scene the dictionary is always on the list: it takes a place of the easy
// quota, or of the hard one when the easy quota is used up, and is left out only when both are.
// Elsewhere it is an item like any other.
TEST(BoardFindListTest, ATranslatedSceneAlwaysWantsItsDictionary)
{
    struct Case {
        const char* what;
        int32_t encryptMode;
        uint32_t easy, hard;
        size_t dictionaries, easyItems, hardItems;
    };
    const Case cases[] = {
        {"in the easy quota", 1, 1, 1, 1, 0, 1},
        {"in the hard quota", 1, 0, 1, 1, 0, 0},
        {"with both quotas used up", 1, 0, 0, 0, 0, 0},
        {"in a plain scene", 0, 3, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchBoard scratch;
        scratch.scene.m_EncryptMode = c.encryptMode;
        scratch.scene.m_Easy = c.easy;
        scratch.scene.m_Hard = c.hard;
        scratch.Read(Items("e", 2, 1) + Items("h", 2, 2) +
                     R"(<Item id="words_dictionary" name="words_dictionary" difficulty="1"/>)");
        scratch.board->BuildFindList();
        EXPECT_EQ(scratch.Entries(u"words_dictionary"), c.dictionaries);
        EXPECT_EQ(scratch.Entries(u"e"), c.easyItems);
        EXPECT_EQ(scratch.Entries(u"h"), c.hardItems);
        if (c.dictionaries == 1 && c.encryptMode == 1) {
            EXPECT_EQ(scratch.scene.m_FindList.front()->m_ID, u"words_dictionary");
        }
    }
}

// Each category takes as many of its special items as it counts (all of them when it counts
// more) into one entry of its group and leaves the rest out of the scene; with inactive items
// hidden, the special items no category took go too. Items of a group share one entry, counted.
TEST(BoardFindListTest, CategoriesAndGroupsMakeCountedEntries)
{
    struct Case {
        const char* what;
        uint32_t count;
        bool hideInactive;
        uint32_t entryCount;
    };
    const Case cases[] = {
        {"two of three", 2, false, 2},
        {"more than there are", 5, false, 3},
        {"two of three, the unused special hidden", 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchBoard scratch;
        scratch.scene.m_Category[String(u"flowers")] = c.count;
        scratch.scene.m_HideInactiveItems = c.hideInactive;
        scratch.scene.m_Easy = 3;
        // The flowers' items are all named after their category; a special item of no category
        // stays unless inactive items are hidden.
        std::string items;
        for (int index = 1; index <= 3; ++index) {
            items += "<Item id=\"flower_" + std::to_string(index) +
                     "\" name=\"flowers\" difficulty=\"4\" group=\"flowers\" plural=\"flowers\"/>";
        }
        scratch.Read(items + R"(<Item id="statue" name="statue" difficulty="4"/>)" +
                     Items("cup_", 3, 1, R"(group="cup" plural="cups")"));
        scratch.board->BuildFindList();
        const Petalwick::FindListEntry* group = nullptr;
        const Petalwick::FindListEntry* cups = nullptr;
        for (const auto& entry : scratch.scene.m_FindList) {
            if (entry->m_Name == u"flowers") {
                group = entry.get();
            } else if (entry->m_Name == u"cup") {
                cups = entry.get();
            }
        }
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->m_IsGroup);
        EXPECT_EQ(group->m_Count, c.entryCount);
        EXPECT_EQ(group->m_DisplayName, c.entryCount > 1 ? String::FromAscii(std::to_string(c.entryCount) + " flowers")
                                                          : String(u"flowers"));
        ASSERT_NE(cups, nullptr);
        EXPECT_EQ(cups->m_Count, 3u);
        EXPECT_EQ(cups->m_DisplayName, u"3 cups");
        EXPECT_EQ(scratch.scene.m_FindList.size(), 2u);
        EXPECT_EQ(scratch.scene.m_FindListTokens.size(), c.entryCount + 3);
        size_t flowersGone = 0;
        for (int index = 1; index <= 3; ++index) {
            const Item* flower = scratch.FindItem(String::FromAscii("flower_" + std::to_string(index)));
            flowersGone += flower->GetState() == Item::kGone ? 1 : 0;
        }
        EXPECT_EQ(flowersGone, 3 - c.entryCount);
        EXPECT_EQ(scratch.FindItem(String(u"statue"))->GetState() == Item::kGone, c.hideInactive);
    }
}

// An item file is read element by element: "esc_" ids make no item, an id that names no movie is
// passed over, and an element without its id, name or difficulty ends the reading. The prefix of
// an id makes the kind of item, whose name loses the prefix; a dictionary's name loses its suffix;
// the scene's phone hides until it rings.
TEST(BoardFindListTest, TheItemFileMakesItemsByTheirIds)
{
    ScratchBoard scratch;
    scratch.Read(R"(<Item id="vase" name="vase" difficulty="3" group="pots" plural="pots"/>)"
                 R"(<Item id="esc_door" name="door" difficulty="1"/>)"
                 R"(<Item id="missing_cup" name="cup" difficulty="1"/>)"
                 R"(<Item id="act_drawer" name="act_drawer" difficulty="0"/>)"
                 R"(<Item id="use_key" name="use_key" difficulty="0"/>)"
                 R"(<Item id="lgc_phone" name="lgc_phone" difficulty="0"/>)"
                 R"(<Item id="stc_clock" name="stc_clock" difficulty="0"/>)"
                 R"(<Item id="get_note" name="get_note" difficulty="0"/>)"
                 R"(<Item id="hpp_coin" name="hpp_coin" difficulty="0x2"/>)"
                 R"(<Item id="phrasebook2_dictionary" name="phrasebook2_dictionary" difficulty="1"/>)"
                 R"(<Item id="hat" name="hat"/>)"
                 R"(<Item id="book" name="book" difficulty="1"/>)");
    struct Expected {
        const char16_t* id;
        const char16_t* name;
        int32_t kind;
        bool activating;
        uint32_t difficulty;
    };
    const Expected expected[] = {
        {u"vase", u"vase", Item::kGetKind, false, 3},
        {u"act_drawer", u"drawer", Item::kActKind, true, 0},
        {u"use_key", u"key", Item::kUseKind, true, 0},
        {u"lgc_phone", u"phone", Item::kLogicKind, true, 0},
        {u"stc_clock", u"clock", Item::kStaticKind, true, 0},
        {u"get_note", u"note", Item::kGetKind, true, 0},
        {u"hpp_coin", u"coin", Item::kGetKind, true, 2},
        {u"phrasebook2_dictionary", u"phrasebook2", Item::kGetKind, false, 1},
    };
    const auto& items = scratch.board->GetItems();
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t index = 0; index < items.size(); ++index) {
        const Expected& e = expected[index];
        SCOPED_TRACE(String(e.id).ToUtf8());
        EXPECT_EQ(items[index]->GetInstanceName(), e.id);
        EXPECT_EQ(items[index]->GetName(), e.name);
        EXPECT_EQ(items[index]->GetKind(), e.kind);
        EXPECT_EQ(dynamic_cast<Petalwick::ActivatingItem*>(items[index].get()) != nullptr, e.activating);
        EXPECT_EQ(items[index]->GetDifficulty(), e.difficulty);
    }
    EXPECT_EQ(items[0]->GetGroup(), u"pots");
    EXPECT_EQ(items[0]->GetPlural(), u"pots");
    const Item* phone = scratch.FindItem(String(u"lgc_phone"));
    EXPECT_TRUE(phone->IsPhone());
    EXPECT_TRUE(phone->IsSpecial());
    EXPECT_FALSE(phone->IsActive());
    EXPECT_FALSE(phone->GetInstance().GetAs<KavellEngine::Instance_Base>()->GetVisible());
    EXPECT_FALSE(scratch.FindItem(String(u"stc_clock"))->IsPhone());
}

// The way out of a scene, its puzzle's escape item, is always on the list: it takes a place of
// the easy quota (or of its category's count), the list never begins with it, and the item is
// never found by a click on its picture, which the puzzle answers instead.
TEST(BoardFindListTest, ThePuzzlesEscapeItemIsListedButNotFirstAndNeverFoundByItsPicture)
{
    struct Case {
        const char* what;
        const char* escape;
        uint32_t easy;
        size_t easyItems, flowers;
    };
    const Case cases[] = {
        {"an easy item", R"(<Item id="door" name="door" difficulty="1"/>)", 2, 1, 1},
        {"one of a category", R"(<Item id="door" name="flowers" difficulty="4"/>)", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchBoard scratch;
        scratch.scene.m_Easy = c.easy;
        scratch.scene.m_Category[String(u"flowers")] = 1;
        scratch.Read(Items("e", 3, 1) + R"(<Item id="flower_1" name="flowers" difficulty="4"/>)"
                     R"(<Item id="flower_2" name="flowers" difficulty="4"/>)" + std::string(c.escape));
        Petalwick::Puzzle puzzle;
        scratch.scene.m_Puzzle = &puzzle;
        puzzle.BindBoard(*scratch.board);
        auto file = std::make_unique<XmlNode>();
        ASSERT_TRUE(file->Parse(R"(<PUZZLE name="test">)"
                                R"(<ITEM id="door" type="esc" view="door" state="in_scene"/></PUZZLE>)",
                                false));
        ASSERT_TRUE(puzzle.Load(std::move(file)));
        ASSERT_NE(puzzle.FindEscapeItem(), nullptr);

        scratch.board->BuildFindList();
        EXPECT_EQ(scratch.Entries(u"door"), 1u);
        EXPECT_EQ(scratch.Entries(u"e"), c.easyItems);
        EXPECT_EQ(scratch.Entries(u"flower_"), c.flowers);
        ASSERT_GE(scratch.scene.m_FindList.size(), 2u);
        EXPECT_NE(scratch.scene.m_FindList.front()->m_ID, u"door");
        Item* door = scratch.FindItem(String(u"door"));
        EXPECT_TRUE(door->IsActive());
        EXPECT_FALSE(scratch.board->IsItemWanted(*door));
        scratch.scene.m_Puzzle = nullptr;
    }
}
