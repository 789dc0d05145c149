/*
 * Checks find-list entries, scene records and the remembered scene of a profile in memory, without
 * starting the game. Entry fills the lists of a record, FixedWidthMeasure stands in for a font so
 * that text widths can be worked out by hand, and ThroughText sends a record through its XML text
 * into a new one. The tests then read public fields and query methods to see what counting,
 * cutting, shuffling, saving, cloning and resetting left behind. Each test builds its own records;
 * only the shuffle test touches shared state, the generator behind CrtSeed and CrtRand, and it
 * seeds that itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// Every character is 10 pixels wide.
class FixedWidthMeasure : public IFindListTextMeasure {
public:
    float GetTextWidth(const String& text) override { return 10.0f * static_cast<float>(text.View().size()); }
};

// The same text serves as name and ID, so lookups and comparisons hold whichever of the two they
// use. The plural is empty, which makes a single entry and not a group.
std::unique_ptr<FindListEntry> Entry(const char16_t* id, bool found = false)
{
    auto entry = std::make_unique<FindListEntry>(String(id), String(), String(id), false);
    entry->m_Found = found;
    return entry;
}

// The record written as text and parsed back into a new record.
std::unique_ptr<SceneInfo> ThroughText(SceneInfo& scene)
{
    XmlNode element(u"scene");
    scene.Write(element);
    String text;
    element.ToString(text);
    XmlNode parsed;
    // The record goes through text and not straight from element to Read, so formatting and
    // parsing are covered too. EXPECT is used because gtest's ASSERT macros need a function that
    // returns void.
    EXPECT_TRUE(parsed.Parse(text.ToUtf8(), false));
    auto read = std::make_unique<SceneInfo>();
    EXPECT_TRUE(read->Read(parsed));
    return read;
}

} // namespace

TEST(FindListEntry, GroupsCountTheirItemsAndEntriesAreFoundAtZero)
{
    FindListEntry single(u"cup", u"", u"cup_1", false);
    EXPECT_FALSE(single.m_IsGroup);
    EXPECT_EQ(single.m_Count, 1u);
    EXPECT_EQ(single.GetShownName(), u"cup");
    // A single entry needs no measure, since it has no count text to refresh. Its count goes from
    // 1 to 0, and reaching 0 is what marks it found.
    single.MarkOneFound(nullptr, 150.0f);
    EXPECT_TRUE(single.m_Found);
    EXPECT_EQ(single.m_Count, 0u);
    // A find on an entry already at 0 leaves the count there instead of wrapping below zero.
    single.MarkOneFound(nullptr, 150.0f);
    EXPECT_EQ(single.m_Count, 0u);

    FixedWidthMeasure measure;
    FindListEntry group(u"spoon", u"spoons", u"spoon", false);
    EXPECT_TRUE(group.m_IsGroup);
    // Both counts are set because the text uses the remaining count while items are missing and
    // the full count once the group is found.
    group.m_Count = group.m_MaxCount = 4;
    group.RefreshCountText(&measure, 150.0f);
    EXPECT_EQ(group.m_DisplayName, u"4 spoons");
    group.MarkOneFound(&measure, 150.0f);
    EXPECT_EQ(group.m_DisplayName, u"3 spoons");
    EXPECT_FALSE(group.m_Found);
    // One item is left, so the next find brings the count to 0. The group is then found and its
    // text returns to the full "4 spoons", not "0 spoons".
    group.m_Count = 1;
    group.MarkOneFound(&measure, 150.0f);
    EXPECT_TRUE(group.m_Found);
    EXPECT_EQ(group.m_DisplayName, u"4 spoons");
    EXPECT_EQ(group.GetShownText(), u"4 spoons");
}

TEST(FindListEntry, ShownTextsAreCutShortOnlyWhenEnoughOfThemRemains)
{
    FixedWidthMeasure measure;
    FindListEntry entry(u"teapot", u"", u"teapot", false);
    entry.m_TranslatedName = u"theiere";
    // False reports that nothing was cut, and the shown text is then the translated name.
    EXPECT_FALSE(entry.FitDisplayName(measure, 100.0f, String()));
    EXPECT_EQ(entry.GetShownText(), u"theiere");
    entry.m_JumbledName = u"optate";
    EXPECT_EQ(entry.GetShownName(), u"optate");

    // At 10 pixels a character, 55 is first exceeded at the sixth character. The cut keeps six
    // characters in all, three letters and three dots, giving "sil...". This text is shown even
    // though a jumbled name is set.
    EXPECT_TRUE(entry.FitDisplayName(measure, 55.0f, String(u"silver teapot")));
    EXPECT_EQ(entry.GetShownText(), u"sil...");
    // The width is exceeded at three characters: nothing changes.
    EXPECT_FALSE(entry.FitDisplayName(measure, 25.0f, String(u"kettle")));
    EXPECT_EQ(entry.GetShownText(), u"sil...");
}

TEST(SceneInfo, NamesAndListsAnswerTheirQueries)
{
    // The name has to begin with the casino prefix in lower case: a capital letter or a word in
    // front of it is enough to fail.
    for (const auto& [name, casino] : std::vector<std::pair<const char16_t*, bool>>{
             {u"casino_scene_2", true}, {u"Casino_scene_2", false}, {u"my_casino_scene_2", false}}) {
        EXPECT_EQ(SceneInfo(name, u"pkg", 1).IsCasinoScene(), casino) << String(name).ToUtf8();
    }

    SceneInfo scene(u"lobby_scene_1", u"lobby", 1);
    // With no dictionary on the list there is none left to find, so the answer is true.
    EXPECT_TRUE(scene.IsDictionaryFound());
    scene.m_FindList.push_back(Entry(u"vase"));
    scene.m_FindList.push_back(Entry(u"french_dictionary"));
    scene.m_FindList.push_back(Entry(u"old_dictionary", true));
    // One dictionary is found and the other is not; all of them must be found for a true answer.
    EXPECT_FALSE(scene.IsDictionaryFound());
    scene.m_FindList[1]->m_Found = true;
    EXPECT_TRUE(scene.IsDictionaryFound());
    EXPECT_EQ(scene.FindListEntryByName(u"vase"), scene.m_FindList[0].get());
    // Tokens have their own lookup, which does not see entries of the find list.
    EXPECT_EQ(scene.FindTokenByName(u"vase"), nullptr);
    scene.RemoveFromFindList(u"vase");
    EXPECT_EQ(scene.FindListEntryByName(u"vase"), nullptr);
    EXPECT_EQ(scene.m_FindList.size(), 2u);

    EXPECT_FALSE(scene.HasDiceLeft());
    scene.m_BluebirdList.push_back(Entry(u"dice"));
    EXPECT_TRUE(scene.HasDiceLeft());
    // The flag overrides the list: the unfound dice is still there but no longer counts.
    scene.m_DicesAllow = false;
    EXPECT_FALSE(scene.HasDiceLeft());
    scene.m_CouponsList.push_back(Entry(u"coupon", true));
    EXPECT_FALSE(scene.HasCouponsLeft());

    scene.m_ItemsToWin = 1;
    scene.DecrementItemsToWin();
    // The second call meets a count of 0 and must leave it there.
    scene.DecrementItemsToWin();
    EXPECT_EQ(scene.m_ItemsToWin, 0u);
}

TEST(SceneInfo, ShufflingMovesTheItemFromTheTopAndGivesUpOnAListOfItAlone)
{
    SceneInfo scene(u"s", u"p", 1);
    scene.m_FindList.push_back(Entry(u"key"));
    // Puts the shared generator in a known state. Had the shuffle seeded it or drawn from it, the
    // next number would no longer match the first one of a fresh CrtRandom with the same seed.
    CrtSeed(12345);
    scene.ShuffleFindList(u"key");
    // A single entry does not even seed the generator.
    EXPECT_EQ(CrtRand(), CrtRandom(12345).Next());

    for (const char16_t* id : {u"cup", u"pen", u"hat"}) {
        scene.m_FindList.push_back(Entry(id));
    }
    // The key stands first at this point, so the shuffle has to move it. The size and the lookup
    // show that it was moved and not dropped.
    scene.ShuffleFindList(u"key");
    EXPECT_NE(scene.m_FindList.front()->m_ID, u"key");
    EXPECT_EQ(scene.m_FindList.size(), 4u);
    EXPECT_NE(scene.FindListEntryByName(u"key"), nullptr);

    // No order of two equal entries puts something else first, so a shuffle repeated until the
    // front differs would never end. The call must return with both entries still there.
    SceneInfo same(u"s", u"p", 1);
    same.m_FindList.push_back(Entry(u"key"));
    same.m_FindList.push_back(Entry(u"key"));
    same.ShuffleFindList(u"key");
    EXPECT_EQ(same.m_FindList.size(), 2u);
}

TEST(SceneInfo, ASceneWithItsEscapeListsAndCategoriesSurvivesItsSavedForm)
{
    SceneInfo scene(u"bakery_scene_1", u"bakery", 7);
    scene.m_Status = kSceneEscapeEntered;
    scene.m_Type = 1;
    scene.m_ItemsToWin = 3;
    scene.m_Special = 2;
    scene.m_DicesAllow = false;
    scene.m_AmbientFile = u"bakery";
    scene.m_Letter = u"letter_bakery";
    scene.m_MaxInventory = 6;
    scene.SetCategory(u"fruit", 4);
    // A space is not allowed in XML names, so this category shows that saving does not depend on
    // category names being valid ones.
    scene.SetCategory(u"odd name", 1);
    scene.m_FindList.push_back(std::make_unique<FindListEntry>(u"cherry", u"cherries", u"cherry", true));
    scene.m_FindList.back()->m_Count = 2;
    scene.m_CouponsList.push_back(Entry(u"coupon_1", true));
    auto escape = std::make_unique<SceneInfo>(u"bakery_escape", u"bakery_escape", 8);
    escape->m_Status = kSceneAvailable;
    // Ownership moves to the scene. The escape's m_IsEscape flag is not set by hand here, yet the
    // record read back must have it.
    scene.SetEscape(std::move(escape));

    const std::unique_ptr<SceneInfo> read = ThroughText(scene);
    EXPECT_EQ(read->GetName(), u"bakery_scene_1");
    EXPECT_EQ(read->GetPackage(), u"bakery");
    EXPECT_EQ(read->m_Number, 7u);
    EXPECT_EQ(read->m_Status, kSceneEscapeEntered);
    EXPECT_EQ(read->m_Type, 1);
    EXPECT_EQ(read->m_ItemsToWin, 3u);
    EXPECT_EQ(read->m_Special, 2u);
    EXPECT_FALSE(read->m_DicesAllow);
    EXPECT_EQ(read->GetAmbientFile(), u"bakery");
    EXPECT_EQ(read->GetLetter(), u"letter_bakery");
    EXPECT_EQ(read->m_MaxInventory, 6);
    EXPECT_EQ(read->m_Category, scene.m_Category);
    // Stops the test before the list is indexed if the entry was lost.
    ASSERT_EQ(read->m_FindList.size(), 1u);
    EXPECT_EQ(read->m_FindList[0]->m_Plural, u"cherries");
    EXPECT_EQ(read->m_FindList[0]->m_Count, 2u);
    EXPECT_TRUE(read->m_FindList[0]->m_SuperClue);
    EXPECT_TRUE(read->m_FindList[0]->m_IsGroup);
    ASSERT_EQ(read->m_CouponsList.size(), 1u);
    EXPECT_TRUE(read->m_CouponsList[0]->m_Found);
    ASSERT_NE(read->GetEscape(), nullptr);
    EXPECT_EQ(read->GetEscape()->GetName(), u"bakery_escape");
    EXPECT_TRUE(read->GetEscape()->m_IsEscape);
    EXPECT_EQ(read->GetEscape()->m_Status, kSceneAvailable);

    // An escape element without the flag is not read.
    read->m_HasEscape = false;
    // The record still holds its escape object; clearing the flag alone is enough for the reread
    // record to have none.
    EXPECT_EQ(ThroughText(*read)->GetEscape(), nullptr);
}

TEST(SceneInfo, CopiesLeaveThePlayBehindAndResetsRestoreTheDefinition)
{
    SceneInfo definition(u"gallery_scene_1", u"gallery", 3);
    definition.m_Items = 12;
    definition.SetCategory(u"paintings", 3);
    definition.m_FindList.push_back(Entry(u"frame"));
    definition.SetEscape(std::make_unique<SceneInfo>(u"gallery_escape", u"gallery_escape", 4));

    // A clone takes the item count, the categories and an escape of its own, but leaves the find
    // list empty.
    std::unique_ptr<SceneInfo> copy = definition.Clone();
    EXPECT_EQ(copy->m_Items, 12u);
    EXPECT_EQ(copy->m_Category, definition.m_Category);
    EXPECT_TRUE(copy->m_FindList.empty());
    ASSERT_NE(copy->GetEscape(), nullptr);
    // The escape must be a separate object, or play on the copy would change the definition.
    EXPECT_NE(copy->GetEscape(), definition.GetEscape());
    EXPECT_TRUE(copy->GetEscape()->m_IsEscape);

    // Play state is put into the record, its lists, its categories and its escape, so that the
    // reset below has something to undo in each.
    copy->m_Status = kSceneCompleted;
    copy->m_ItemsToWin = 0;
    copy->SetCategory(u"extra", 1);
    copy->m_BluebirdList.push_back(Entry(u"dice"));
    copy->GetEscape()->m_Status = kSceneCompleted;
    copy->CopyFrom(definition);
    EXPECT_EQ(copy->m_Status, kSceneNotAvailable);
    EXPECT_EQ(copy->m_ItemsToWin, 999u);
    EXPECT_EQ(copy->m_Category, definition.m_Category);
    EXPECT_TRUE(copy->m_BluebirdList.empty());
    EXPECT_EQ(copy->GetEscape()->m_Status, kSceneNotAvailable);
}

TEST(ProfileInfo, ThePendingCasSceneIsOnlyEverTheSceneRemembered)
{
    ProfileInfo info;
    const SceneInfo lobby(u"lobby_scene_1", u"lobby", 1);
    const SceneInfo bakery(u"bakery_scene_1", u"bakery", 2);
    info.m_SceneCASName = u"lobby_scene_1";
    // The name alone does not make a scene pending; m_ShowCAS has to be on as well.
    EXPECT_FALSE(info.IsCASScene(&lobby));
    // Switching on without a scene keeps the name already remembered.
    info.SetCASScene(true, nullptr);
    EXPECT_EQ(info.m_SceneCASName, u"lobby_scene_1");
    EXPECT_TRUE(info.IsCASScene(&lobby));
    info.SetCASScene(true, &bakery);
    EXPECT_FALSE(info.IsCASScene(&lobby));
    EXPECT_TRUE(info.IsCASScene(&bakery));
    EXPECT_FALSE(info.IsCASScene(nullptr));
    // Switching off clears the name too, even though a scene is passed.
    info.SetCASScene(false, &bakery);
    EXPECT_FALSE(info.m_ShowCAS);
    EXPECT_EQ(info.m_SceneCASName, u"");
}
