/*
 * Fills a ChildNameIndex with 300 named boxes, removes and replaces some of them, and checks every
 * name against what its number says should be there. The index hands back plain pointers to
 * children that the test owns, so the boxes live in unique_ptrs, which keep their addresses while
 * the vectors grow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/ChildNameIndex.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::TestBox;

namespace {

String NameOf(int index)
{
    return Format(u"child%d", index);
}

} // namespace

TEST(ChildNameIndexTest, FindsWhatItHoldsThroughGrowthRemovalAndReuse)
{
    constexpr int kCount = 300;
    std::vector<std::unique_ptr<TestBox>> boxes;
    ChildNameIndex index;
    TestBox stranger;
    stranger.Init(NameOf(1));
    EXPECT_EQ(index.Find(NameOf(1)), nullptr);
    // Removing a child from an empty index must do nothing.
    index.Remove(&stranger);
    for (int i = 0; i < kCount; ++i) {
        auto& box = boxes.emplace_back(std::make_unique<TestBox>());
        box->Init(NameOf(i));
        index.Add(box.get(), ChildNameIndex::Hash(box->GetName()));
    }
    // Only the child itself is removed, not another of its name.
    index.Remove(&stranger);
    EXPECT_EQ(index.Find(NameOf(1)), boxes[1].get());
    // Every third goes, and every sixth comes back as a new child of the same name.
    std::vector<std::unique_ptr<TestBox>> again;
    for (int i = 0; i < kCount; i += 3) {
        // Child 3 goes for good, while child 6 goes and a new box named child6 takes its place.
        index.Remove(boxes[i].get());
        if (i % 6 == 0) {
            auto& box = again.emplace_back(std::make_unique<TestBox>());
            box->Init(NameOf(i));
            index.Add(box.get(), ChildNameIndex::Hash(box->GetName()));
        }
    }
    size_t reused = 0;
    for (int i = 0; i < kCount; ++i) {
        Instance_Base* found = index.Find(NameOf(i));
        if (i % 6 == 0) {
            ASSERT_NE(found, nullptr) << i;
            // Replacements were made in ascending order, so 0, 6 and 12 match again[0], again[1]
            // and again[2].
            EXPECT_EQ(found, again[reused++].get()) << i;
        } else if (i % 3 == 0) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            EXPECT_EQ(found, boxes[i].get()) << i;
        }
    }
    EXPECT_EQ(index.Find(NameOf(kCount)), nullptr);
    index.Clear();
    EXPECT_EQ(index.Find(NameOf(1)), nullptr);
}
