/*
 * Checks three small helpers for file names and sizes: wildcard matching, adding a default
 * extension, and rounding up to a power of two. Two of the tests are tables, so a new case is one
 * more row.
 */
#include <gtest/gtest.h>

#include "engine/core/PathUtil.h"

using namespace KavellEngine;

TEST(WildcardMatch, Table)
{
    struct Case { const char16_t* name; const char16_t* pattern; bool caseSensitive; bool match; };
    // An empty pattern matches any name. In abcabd against *abd, the first ab is followed by c, so
    // the star has to take more characters and try again from the second ab.
    const Case cases[] = {
        {u"LEVELS.XML", u"*.xml", false, true},
        {u"LEVELS.XML", u"*.xml", true, false},
        {u"a", u"?*b", false, false},
        {u"anything", u"", true, true},
        {u"anything", u"*", true, true},
        {u"", u"*", true, true},
        {u"", u"?", true, false},
        {u"scene01.xml", u"scene??.xml", true, true},
        {u"scene1.xml", u"scene??.xml", true, false},
        {u"a.b.c", u"*.c", true, true},
        {u"abcabd", u"*abd", true, true},
        {u"abcab", u"*abd", true, false},
        {u"fonts/a.ttf", u"fonts/*", true, true},
        {u"exact", u"exact", true, true},
        {u"exactly", u"exact", true, false},
        {u"x", u"**?**", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.name, c.pattern, c.caseSensitive), c.match)
            << String(c.name).ToUtf8() << " ~ " << String(c.pattern).ToUtf8();
    }
    // The limit of 3 keeps def out of the comparison; without a limit, exactly does not match
    // exact.
    EXPECT_TRUE(WildcardMatch(u"abcdef", u"abc", true, 3));
}

TEST(AddDatExtension, AddsOnlyWithoutADot)
{
    EXPECT_EQ(AddDatExtension(String(u"ui")), u"ui.dat");
    EXPECT_EQ(AddDatExtension(String(u"data.zip")), u"data.zip");
}

TEST(NextPowerOfTwo, Table)
{
    struct Case { uint32_t in; uint32_t out; };
    // The result lies strictly above the input, so 1024 gives 2048. From 0x80000000 upwards no
    // higher power fits in 32 bits, and the result stays at 0x80000000.
    const Case cases[] = {{0, 2}, {1, 2}, {3, 4}, {4, 8}, {600, 1024}, {1000, 1024}, {1024, 2048},
                          {0x40000000u, 0x80000000u}, {0x80000001u, 0x80000000u}, {0xFFFFFFFFu, 0x80000000u}};
    for (const Case& c : cases) {
        uint32_t value = c.in;
        NextPowerOfTwo(value);
        EXPECT_EQ(value, c.out) << c.in;
    }
}
