/*
 * Claims one name twice within a process and checks who counts as first, how the second holder
 * signals the first, and when the name is free again. Destroying the holder gives the name up, so
 * the scopes decide the order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/system/SingleInstance.h"

namespace {

std::string UniqueName()
{
    // The process id keeps test runs side by side from claiming the same name.
    return "KavellTest_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

} // namespace

TEST(SingleInstance, SecondHolderIsRefusedAndCanRaiseTheFirst)
{
    const std::string name = UniqueName();
    auto first = Platform::AcquireSingleInstance(name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FALSE(first->TakeRaiseRequest());

    auto second = Platform::AcquireSingleInstance(name);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsFirst());
    EXPECT_TRUE(second->AskFirstToRaise());
    EXPECT_TRUE(first->TakeRaiseRequest());
    // Taking the request clears it.
    EXPECT_FALSE(first->TakeRaiseRequest());
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheHolderEnds)
{
    const std::string name = UniqueName();
    {
        auto first = Platform::AcquireSingleInstance(name);
        ASSERT_TRUE(first && first->IsFirst());
    }
    auto again = Platform::AcquireSingleInstance(name);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsFirst());
    auto other = Platform::AcquireSingleInstance(name + "_other");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsFirst());
    // This holder is itself the first, so there is no one to ask.
    EXPECT_FALSE(other->AskFirstToRaise());
}
