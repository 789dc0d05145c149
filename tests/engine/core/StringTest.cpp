/*
 * Tests the UTF-16 string class: copies share one buffer until either is changed, and slices or
 * lookups beyond the end give a shorter or empty result.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/String.h"

using namespace KavellEngine;

TEST(String, CopiesShareUntilChanged)
{
    String a(u"hello");
    String b = a;
    EXPECT_EQ(a.CStr(), b.CStr());
    b += u" world";
    EXPECT_EQ(a, u"hello");
    EXPECT_EQ(b, u"hello world");
    b.SetAt(0, u'J');
    EXPECT_EQ(b, u"Jello world");
    EXPECT_EQ(a, u"hello");
}

TEST(String, AppendingItselfIsSafe)
{
    String a(u"ab");
    // The view points into the buffer that the append may have to replace, so the characters must
    // be copied before that buffer is let go.
    a += a.View();
    EXPECT_EQ(a, u"abab");
}

TEST(String, EmptyValuesAndSlices)
{
    String empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty string still gives a pointer to a terminator, not null.
    EXPECT_EQ(empty.CStr()[0], u'\0');
    EXPECT_EQ(empty.At(3), u'\0');
    const String text(u"Kavell");
    EXPECT_EQ(text.Left(3), u"Kav");
    EXPECT_EQ(text.Right(2), u"ll");
    EXPECT_EQ(text.Right(20), u"Kavell");
    EXPECT_EQ(text.Mid(2, 2), u"ve");
    EXPECT_EQ(text.Mid(9), String());
    EXPECT_EQ(text.Find(u'l'), 4u);
    EXPECT_EQ(text.ReverseFind(u'l'), 5u);
    EXPECT_EQ(text.Find(u'z'), String::npos);
}

TEST(String, CaseChangesOnlyAsciiLetters)
{
    String text(u"MiXeD \u00C9t\u00E9");
    EXPECT_EQ(text.ToLower(), u"mixed \u00C9t\u00E9");
    EXPECT_EQ(text.ToUpper(), u"MIXED \u00C9T\u00E9");
    EXPECT_EQ(text, u"MiXeD \u00C9t\u00E9");
}

TEST(String, HashesAndOrders)
{
    // The second "a" is dropped only if equal strings also hash alike.
    std::unordered_set<String> set{String(u"a"), String(u"b"), String(u"a")};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_LT(String(u"abc"), String(u"abd"));
}
