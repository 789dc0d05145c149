/*
 * Checks the table of counters by itself: ids are matched to a row, rows are counted down or up,
 * and the counts go out to an XML element and back. Both tests start from the same small table.
 */
#include <gtest/gtest.h>

#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/CollectionCounters.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// A row gives the saved member's name, the id prefix, a name that may be null, and the starting
// count. H_1_ also begins the Orrin ids, so the longer prefix must stand first or its row would
// not be reached.
CollectionCounters Bags()
{
    return CollectionCounters({{u"m_Orrins", u"H_1_Orrin_bags", u"orrins", 2},
                               {u"m_Bags", u"H_1_", u"bags", 1},
                               {u"m_Keys", u"H_4_Key", nullptr, 1}});
}

} // namespace

TEST(CollectionCounters, TheFirstPrefixInTableOrderPicksTheKindAndACounterAtZeroTakesNoMore)
{
    CollectionCounters counters = Bags();
    struct Case {
        const char16_t* id;
        int kind;
        bool counted;
        int32_t left;
    };
    for (const Case& c : {Case{u"H_1_Orrin_bags_1", 0, true, 1}, Case{u"H_1_Orrin_bags_2", 0, true, 0},
                          Case{u"H_1_Orrin_bags_3", 0, false, 0}, Case{u"H_1_Tamsin_bags_1", 1, true, 0},
                          Case{u"H_1_Lenna_bags_1", 1, false, 0}, Case{u"H_4_Key_9", 2, true, 0},
                          Case{u"h_4_key_1", CollectionCounters::kNoKind, false, 0}}) {
        // H_1_Orrin_bags_3 still matches row 0 and is refused there at 0; it does not fall through
        // to row 1. CountDown accepts kNoKind and returns false.
        const int kind = counters.Match(c.id);
        EXPECT_EQ(kind, c.kind) << String(c.id).ToUtf8();
        EXPECT_EQ(counters.CountDown(kind), c.counted) << String(c.id).ToUtf8();
        if (kind != CollectionCounters::kNoKind) {
            EXPECT_EQ(counters.Get(kind), c.left) << String(c.id).ToUtf8();
        }
    }
    EXPECT_TRUE(counters.AllZero());
    // Won: every counter below 0 takes nothing and is no longer "all collected".
    counters.SetAll(-1);
    EXPECT_FALSE(counters.AllZero());
    EXPECT_FALSE(counters.CountDown(0));
    EXPECT_EQ(counters.Get(0), -1);
    counters.Reset();
    // The starting counts are back: 2 + 1 + 1.
    EXPECT_EQ(counters.Sum(), 4);
}

TEST(CollectionCounters, CountersSurviveTheirSavedMembersInTableOrder)
{
    CollectionCounters counters = Bags();
    counters.CountDown(0);
    counters.CountUp(2);
    // There is no row 7, so this changes nothing and adds no member.
    counters.CountUp(7);
    XmlNode element(u"POPUP_PANEL");
    counters.Write(element);
    ASSERT_EQ(element.GetChildren().size(), 3u);
    EXPECT_EQ(element.GetChildren()[0]->GetName(), u"m_Orrins");
    EXPECT_EQ(element.GetChildren()[2]->GetName(), u"m_Keys");

    CollectionCounters reloaded = Bags();
    // The 9s make sure that the counts below come from the element and not from the table's
    // starting values.
    reloaded.SetAll(9);
    reloaded.Read(element);
    EXPECT_EQ(reloaded.Get(0), 1);
    EXPECT_EQ(reloaded.Get(1), 1);
    EXPECT_EQ(reloaded.Get(2), 2);
    // A member the element lacks keeps its counter.
    XmlNode partial(u"POPUP_PANEL");
    WriteIntMember(0, u"m_Bags", &partial);
    reloaded.Read(partial);
    EXPECT_EQ(reloaded.Get(0), 1);
    EXPECT_EQ(reloaded.Get(1), 0);
}
