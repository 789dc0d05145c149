/*
 * Checks the high score table at three depths: ranking in memory, its XML form, and its place in
 * the profile store. The helpers turn a table into plain times or name and time pairs, so that one
 * comparison covers order, length and content together. A lower time ranks higher, a full table
 * holds eight rows, and a tie goes behind the rows already there. The store test writes with one
 * profile manager and reads with a second, so what it compares has been through a save.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/AppInfo.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "game/shell/HighScores.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using Petalwick::HighScoreEntry;
using Petalwick::HighScores;

namespace {

using Rows = std::vector<std::pair<std::string, uint32_t>>;

// Copies the rows in table order; names become UTF-8 so that expected rows can be written as
// ordinary literals.
Rows RowsOf(const HighScores& table)
{
    Rows rows;
    for (const auto& row : table.m_ScoreList) {
        rows.emplace_back(row->m_Name.ToUtf8(), row->m_Time);
    }
    return rows;
}

// Leaves the names out, for checks where only ranking and length matter and the default names need
// not be spelled out.
std::vector<uint32_t> TimesOf(const HighScores& table)
{
    std::vector<uint32_t> times;
    for (const auto& row : table.m_ScoreList) {
        times.push_back(row->m_Time);
    }
    return times;
}

// A newly made table is empty, so the defaults have to be asked for. The caller gets a table of
// its own and may change it freely.
HighScores DefaultTable()
{
    HighScores table;
    table.FillDefaults();
    return table;
}

// The last value, 48000, is the one a newcomer has to beat when the table is full.
const std::vector<uint32_t> kDefaultTimes = {14400, 18000, 21600, 23400, 27000, 32400, 39600, 48000};

} // namespace

TEST(HighScores, TheDefaultTableHoldsEightRowsFastestFirst)
{
    const HighScores table = DefaultTable();
    EXPECT_EQ(TimesOf(table), kDefaultTimes);
    // Every row has its own name.
    for (size_t i = 0; i < table.m_ScoreList.size(); ++i) {
        EXPECT_FALSE(table.m_ScoreList[i]->m_Name.IsEmpty());
        // Compares with earlier rows only, so a row never meets itself and each pair is checked
        // once.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(table.m_ScoreList[i]->m_Name, table.m_ScoreList[j]->m_Name);
        }
    }
}

TEST(HighScores, InsertionKeepsTheOrderAndTheLimit)
{
    struct Case {
        uint32_t time;
        bool taken;
        std::vector<uint32_t> times;
    };
    // The cases sit around the limit of 48000: 47999 is taken and pushes 48000 out, while 48000
    // itself only ties with the last row and is refused. 13000 goes to the front, and again the
    // last row is the one lost.
    const Case cases[] = {
        {40000, true, {14400, 18000, 21600, 23400, 27000, 32400, 39600, 40000}},
        {48000, false, kDefaultTimes},
        {60000, false, kDefaultTimes},
        {13000, true, {13000, 14400, 18000, 21600, 23400, 27000, 32400, 39600}},
        {47999, true, {14400, 18000, 21600, 23400, 27000, 32400, 39600, 47999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Made anew for each case, since a row taken by one case would shift the limit for the
        // next.
        HighScores table = DefaultTable();
        EXPECT_EQ(table.AddEntry(String(u"New"), c.time), c.taken);
        EXPECT_EQ(TimesOf(table), c.times);
    }

    // Equal times keep their order of arrival; a table with room takes any time.
    HighScores table;
    EXPECT_TRUE(table.AddEntry(String(u"First"), 3600));
    EXPECT_TRUE(table.AddEntry(String(u"Second"), 3600));
    // Slower than the slowest default, yet taken, because only two of the eight places are filled.
    EXPECT_TRUE(table.AddEntry(String(u"Slow"), 90000));
    // Goes behind First and Second, which have the same time, but ahead of Slow, which arrived
    // earlier with a worse time.
    EXPECT_TRUE(table.AddEntry(String(u"Third"), 3600));
    // Zero is an ordinary time here, and the best possible one.
    EXPECT_TRUE(table.AddEntry(String(u"Quick"), 0));
    EXPECT_EQ(RowsOf(table), (Rows{{"Quick", 0}, {"First", 3600}, {"Second", 3600}, {"Third", 3600}, {"Slow", 90000}}));
    HighScores full = DefaultTable();
    EXPECT_TRUE(full.AddEntry(String(u"Tied"), 21600));
    // The default row with 21600 keeps index 2, the newcomer gets index 3, and 23400 moves down to
    // index 4.
    EXPECT_EQ(full.m_ScoreList[3]->m_Name, String(u"Tied"));
    EXPECT_NE(full.m_ScoreList[2]->m_Name, String(u"Tied"));
}

TEST(HighScores, WritesItsRowsAsNumberedChildrenAndReadsThemBack)
{
    HighScores table;
    // Too large for a signed 32-bit number, and with a letter outside ASCII, to test both in the
    // stored form.
    table.AddEntry(String(u"Zo\u00eb"), 4000000000u);
    // Added second but ranked first, so it becomes child 0 below.
    table.AddEntry(String(), 59);
    XmlNode element;
    element.SetName(u"HighScores");
    ASSERT_TRUE(table.Write(element));
    const XmlNode* list = element.FindChild(u"m_ScoreList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildren().size(), 2u);
    // A null name means that the value attribute must be absent. The time of the second row is
    // stored as a signed number: 4000000000 - 4294967296 = -294967296.
    const struct {
        const char16_t* child;
        const String* name;
        const char16_t* time;
    } expected[] = {{u"m_ScoreList0", nullptr, u"59"}, {u"m_ScoreList1", &table.m_ScoreList[1]->m_Name, u"-294967296"}};
    for (size_t i = 0; i < 2; ++i) {
        const XmlNode& row = *list->GetChildren()[i];
        EXPECT_EQ(row.GetName(), String(expected[i].child));
        const XmlNode* name = row.FindChild(u"m_Name");
        const XmlNode* time = row.FindChild(u"m_Time");
        ASSERT_TRUE(name && time);
        EXPECT_EQ(*name->FindAttribute(u"type"), String(u"String"));
        if (expected[i].name) {
            EXPECT_EQ(*name->FindAttribute(u"value"), *expected[i].name);
        } else {
            // An empty name is written with its type but without a value.
            EXPECT_EQ(name->FindAttribute(u"value"), nullptr);
        }
        EXPECT_EQ(*time->FindAttribute(u"type"), String(u"uint"));
        EXPECT_EQ(*time->FindAttribute(u"value"), String(expected[i].time));
    }

    HighScores copy;
    // Reading has to undo both peculiarities: the negative text becomes 4000000000 again and the
    // absent value an empty name.
    ASSERT_TRUE(copy.Read(element));
    EXPECT_EQ(RowsOf(copy), RowsOf(table));
}

// A stored table edited by hand or grown too long is read in order, equal times as stored, and
// cut to eight rows, so that rows added later rank right.
TEST(HighScores, AStoredTableIsReadInOrderAndCutToItsSize)
{
    struct StoredRow {
        const char* name;
        uint32_t time;
    };
    // Ten rows out of order, with 300 stored twice. Sorted, I (900) and J (1000) come ninth and
    // tenth and are dropped; C1 stays before C2 because it is stored first.
    const StoredRow stored[] = {{"E", 500}, {"A", 100}, {"I", 900}, {"C1", 300}, {"G", 700}, {"B", 200},
                                {"H", 800}, {"C2", 300}, {"F", 600}, {"J", 1000}};
    std::string xml = "<HighScores><m_ScoreList>";
    for (size_t i = 0; i < std::size(stored); ++i) {
        // The children are named row0, row1 and so on, unlike the names Write gives, so reading
        // cannot depend on them.
        xml += "<row" + std::to_string(i) + "><m_Name value=\"" + stored[i].name + "\" type=\"String\"/>" +
               "<m_Time value=\"" + std::to_string(stored[i].time) + "\" type=\"uint\"/></row" + std::to_string(i) + ">";
    }
    xml += "</m_ScoreList></HighScores>";
    XmlNode element;
    ASSERT_TRUE(element.Parse(xml, false));
    HighScores table;
    ASSERT_TRUE(table.Read(element));
    EXPECT_EQ(RowsOf(table), (Rows{{"A", 100}, {"B", 200}, {"C1", 300}, {"C2", 300}, {"E", 500}, {"F", 600}, {"G", 700},
                                   {"H", 800}}));

    // A new row ranks among them and the last one goes; a time no better than the last is refused.
    EXPECT_TRUE(table.AddEntry(String(u"New"), 150));
    // 150 lands between 100 and 200, and 800 drops out, which makes 700 the new limit.
    EXPECT_EQ(TimesOf(table), (std::vector<uint32_t>{100, 150, 200, 300, 300, 500, 600, 700}));
    EXPECT_FALSE(table.AddEntry(String(u"Late"), 700));

    // A row without members is a row of no name and no time, and ranks first.
    XmlNode bare;
    ASSERT_TRUE(bare.Parse("<HighScores><m_ScoreList><a><m_Time value=\"60\" type=\"uint\"/></a><empty/></m_ScoreList>"
                           "</HighScores>",
                           false));
    HighScores sparse;
    ASSERT_TRUE(sparse.Read(bare));
    EXPECT_EQ(RowsOf(sparse), (Rows{{"", 0}, {"", 60}}));
}

TEST(HighScores, TheTableTravelsInTheProfileStoreAsItsFirstGlobalRecord)
{
    KavellTest::TempFolder temp;
    Platform::ScopedTestSystem system;
    // The user folders point into the temporary folder, which keeps the test away from the real
    // user's saves.
    system->environment["HOME"] = temp.Path().string() + "/home";
    system->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
    system->environment["XDG_STATE_HOME"] = temp.Path().string() + "/state";
    const String previousName = GetApplicationName();
    SetApplicationName(String(u"Petalwick"));
    SaveStore store{String(u"Kavell Test Title")};

    // Declared outside the blocks because it must outlive the first manager.
    Rows saved;
    {
        IProfileMgr profiles(String(u"kvr3.save"), false, 29);
        ASSERT_TRUE(profiles.GetGlobalInfos().empty());
        EXPECT_EQ(HighScores::Find(profiles), nullptr);
        HighScores* table = HighScores::CreateWhenMissing(profiles);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(TimesOf(*table), kDefaultTimes);
        // Asking again hands back the same table and adds no second record.
        EXPECT_EQ(HighScores::CreateWhenMissing(profiles), table);
        EXPECT_EQ(profiles.GetGlobalInfos().size(), 1u);
        // Makes the table differ from the defaults, so that a table merely refilled on loading
        // could not pass for the saved one.
        ASSERT_TRUE(table->AddEntry(String(u"Pat"), 20000));
        saved = RowsOf(*table);
        profiles.CreateProfile(String(u"Pat"));
        ASSERT_TRUE(profiles.Save());
    }
    {
        // Has the same arguments as the first manager, and its records are there as soon as it is
        // constructed.
        IProfileMgr profiles(String(u"kvr3.save"), false, 29);
        ASSERT_EQ(profiles.GetGlobalInfos().size(), 1u);
        HighScores* table = HighScores::Find(profiles);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(RowsOf(*table), saved);
        EXPECT_EQ(HighScores::CreateWhenMissing(profiles), table);
        EXPECT_EQ(profiles.GetGlobalInfos().size(), 1u);

        // A first record of another kind is not taken for the table.
        profiles.GetGlobalInfos().insert(profiles.GetGlobalInfos().begin(), std::make_unique<SerialXMLClass>());
        // The table is still in the list, now at index 1, but only the first place is looked at.
        EXPECT_EQ(HighScores::Find(profiles), nullptr);
        // The first place being occupied, the result is null rather than a table, so callers have
        // to check it.
        EXPECT_EQ(HighScores::CreateWhenMissing(profiles), nullptr);
    }
    SetApplicationName(previousName);
}

TEST(HighScores, TheClassRecordCreatesEmptyTablesByName)
{
    const RClass* record = RClass::FindByName("HighScores");
    ASSERT_EQ(record, HighScores::StaticClass());
    EXPECT_EQ(record->GetParent(), RObject::StaticClass());
    EXPECT_EQ(HighScores::StaticClass()->GetElementName(), String(u"HighScoreEntry"));
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<RObject> object(record->CreateObject());
    auto* table = ReflectedCast<HighScores>(object.get());
    ASSERT_NE(table, nullptr);
    // Creation by name leaves out the default rows; those come from FillDefaults or
    // CreateWhenMissing.
    EXPECT_TRUE(table->m_ScoreList.empty());
}
