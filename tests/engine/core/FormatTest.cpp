#include <gtest/gtest.h>

#include "engine/core/Format.h"

using namespace KavellEngine;

TEST(FormatString, WideConventions)
{
    const String name(u"Glimmerton");
    EXPECT_EQ(Format(u"%s has %d scenes", name, 12), u"Glimmerton has 12 scenes");
    EXPECT_EQ(Format(u"file %S line %d", "Board.cpp", 7), u"file Board.cpp line 7");
    EXPECT_EQ(Format(u"%hs/%ls/%ws", "n", u"w", name), u"n/w/Glimmerton");
    EXPECT_EQ(Format(u"%c%C", char16_t(0x20AC), 'x'), u"\u20ACx");
    // The narrow argument is read as UTF-8, so these five bytes become three characters.
    EXPECT_EQ(Format(u"%S", "\xC3\xA9t\xC3\xA9"), u"\u00E9t\u00E9");
}

TEST(FormatString, NumbersTable)
{
    struct Case { String result; const char16_t* expected; };
    // Integers are cut to the size the conversion names: 4294967296 + 5 prints as 5 under %d, and
    // 65537 as 1 under %hd. A star takes its width or precision from the arguments, so 4, 1 gives
    // three spaces and a 1.
    const Case cases[] = {
        {Format(u"%05d|%-4d|%+d", 42, 7, 3), u"00042|7   |+3"},
        {Format(u"%u", -1), u"4294967295"},
        {Format(u"%d", 4294967296ll + 5), u"5"},
        {Format(u"%lld|%I64d", 4294967296ll, -4294967296ll), u"4294967296|-4294967296"},
        {Format(u"%x|%X|%#x|%o", 255, 255u, 255, 8), u"ff|FF|0xff|10"},
        {Format(u"%hd", 65537), u"1"},
        {Format(u"%.2f|%f|%8.3f", 3.14159, 0.5f, 2.0), u"3.14|0.500000|   2.000"},
        {Format(u"%g|%e", 0.0001, 1500.0), u"0.0001|1.500000e+03"},
        {Format(u"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, u"abc"), u"   1|2  |ab"},
        {Format(u"%5s|%-5s|%.1s", u"ab", u"cd", u"xyz"), u"   ab|cd   |x"},
        {Format(u"100%%"), u"100%"},
        {Format(u"%u.%02u.%05u", 1u, 0u, 10000u), u"1.00.10000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, String(c.expected));
    }
}

TEST(FormatString, WrongConversionsFailAndKeepTheFormat)
{
    String out;
    EXPECT_FALSE(FormatString(out, u"%d items", u"wide"));
    EXPECT_EQ(out, u"%d items");
    EXPECT_FALSE(FormatString(out, u"%s", "narrow"));
    EXPECT_FALSE(FormatString(out, u"%S", u"wide"));
    EXPECT_FALSE(FormatString(out, u"%f", 1));
    // Too few arguments fail, while spare ones are accepted further down.
    EXPECT_FALSE(FormatString(out, u"%d %d", 1));
    EXPECT_FALSE(FormatString(out, u"%n", 1));
    EXPECT_FALSE(FormatString(out, u"%y", 1));
    EXPECT_FALSE(FormatString(out, u"50%"));
    EXPECT_FALSE(FormatString(out, u"%99999999d", 1));
    EXPECT_FALSE(FormatString(out, u"%s"));
    EXPECT_EQ(out, u"%s");
    EXPECT_TRUE(FormatString(out, u"%d", 5, u"extra arguments are ignored"));
    EXPECT_EQ(out, u"5");
}
