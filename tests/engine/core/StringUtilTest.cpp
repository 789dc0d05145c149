/*
 * Tests free functions that split and join text, compare prefixes, suffixes and case, parse
 * numbers and undo backslash escapes. Most tests are tables, and the number parsers also report
 * where they stopped. Malformed numbers do not raise errors: they give zero or the value of the
 * part that could be read, and whole numbers out of range go to the nearest limit.
 */
#include <gtest/gtest.h>

#include "engine/core/StringUtil.h"

using namespace KavellEngine;

namespace {

// Returns the parts as a new list; the function's own return value, the number of parts appended,
// goes to count when the caller wants it.
StringList Split(const char16_t* text, char16_t delimiter, bool trim, int maxParts, int* count = nullptr)
{
    StringList parts;
    const int appended = SplitString(String(text), parts, delimiter, trim, maxParts);
    if (count) *count = appended;
    return parts;
}

StringList List(std::initializer_list<const char16_t*> items)
{
    StringList list;
    for (const char16_t* item : items) list.emplace_back(item);
    return list;
}

} // namespace

TEST(SplitString, EmptyPartsAreDroppedOnlyBeforeTheFirstPart)
{
    int count = 0;
    // The two empty parts before "a" are dropped. Once "a" is stored, the gap between the commas
    // and the end after the last comma both count, which makes four.
    EXPECT_EQ(Split(u",,a,,b,", u',', false, -1, &count), List({u"a", u"", u"b", u""}));
    EXPECT_EQ(count, 4);
}

TEST(SplitString, LimitMakesTheRestTheLastPart)
{
    EXPECT_EQ(Split(u"a,b,c,d", u',', false, 2), List({u"a", u"b,c,d"}));
    EXPECT_EQ(Split(u"a,b,c,d", u',', false, 3), List({u"a", u"b", u"c,d"}));
}

TEST(SplitString, WholeTextWhenNoDelimiterOrLimitOne)
{
    EXPECT_EQ(Split(u"  a,b  ", u',', true, 1), List({u"a,b"}));
    // A delimiter of 0 means no splitting, and a limit of -1 means no limit.
    EXPECT_EQ(Split(u"  a,b  ", 0, false, -1), List({u"  a,b  "}));
    int count = 0;
    // With a limit of one, even an empty text is one part; without a limit it gives none, as the
    // trim test shows.
    EXPECT_EQ(Split(u"", u',', true, 1, &count), List({u""}));
    EXPECT_EQ(count, 1);
}

TEST(SplitString, TrimRemovesWhiteSpaceAroundEveryPart)
{
    // Runs of a white-space delimiter collapse; a delimiter at the very end still gives an
    // empty last part.
    EXPECT_EQ(Split(u"  line one \r\n\tline two\n\n last ", u'\n', true, -1),
              List({u"line one", u"line two", u"last"}));
    EXPECT_EQ(Split(u"a\n\n", u'\n', true, -1), List({u"a", u""}));
    // The run of spaces after "echo" is skipped, but those inside the last part stay, as it is no
    // longer split.
    EXPECT_EQ(Split(u"echo   hello   world", u' ', true, 2), List({u"echo", u"hello   world"}));
    EXPECT_EQ(Split(u"a  b c", u' ', true, 3), List({u"a", u"b", u"c"}));
    EXPECT_EQ(Split(u"", u',', false, -1), StringList());
}

TEST(SplitString, AppendsToTheList)
{
    StringList parts = List({u"x"});
    // The result counts the two parts added, not the three now in the list.
    EXPECT_EQ(SplitString(String(u"a;b"), parts, u';', false), 2);
    EXPECT_EQ(parts, List({u"x", u"a", u"b"}));
}

TEST(JoinLines, JoinsWithLineFeedsBetween)
{
    // The empty item becomes an empty line, and no line feed follows the last item.
    EXPECT_EQ(JoinLines(List({u"a", u"", u"b"})), String(u"a\n\nb"));
    EXPECT_EQ(JoinLines(StringList()), String());
}

TEST(StringTests, PrefixSuffixAndCaseless)
{
    EXPECT_TRUE(StartsWith(u"Menu_Main", u"Menu_"));
    EXPECT_FALSE(StartsWith(u"Me", u"Menu_"));
    EXPECT_FALSE(StartsWith(u"menu_Main", u"Menu_"));
    EXPECT_TRUE(EndsWith(u"OptionsDialog", u"Dialog"));
    EXPECT_FALSE(EndsWith(u"log", u"Dialog"));
    EXPECT_TRUE(EqualsNoCase(u"Engine.XML", u"engine.xml"));
    EXPECT_FALSE(EqualsNoCase(u"engine.xm", u"engine.xml"));
}

TEST(ParseNumbers, SignedTable)
{
    struct Case { const char16_t* text; int32_t value; size_t end; };
    // Base 0 lets the prefix choose: 0x is hexadecimal and a leading 0 octal, so "08" stops at the
    // 8 with value 0 and end 1. "0x" without digits reads just its 0. The end is 0 when no digit
    // was found, even after a sign. Values out of range become the nearest limit, but their digits
    // are still consumed, as with the end of 20.
    const Case cases[] = {
        {u"42", 42, 2},
        {u"  -17xyz", -17, 5},
        {u"0x1F", 31, 4},
        {u"0X1f", 31, 4},
        {u"010", 8, 3},
        {u"08", 0, 1},
        {u"0x", 0, 1},
        {u"+5", 5, 2},
        {u"abc", 0, 0},
        {u"", 0, 0},
        {u"-", 0, 0},
        {u"2147483647", 2147483647, 10},
        {u"2147483648", 2147483647, 10},
        {u"99999999999999999999", 2147483647, 20},
        {u"-2147483648", INT32_MIN, 11},
        {u"-2147483649", INT32_MIN, 11},
        {u"0xFFFFFFFF", 2147483647, 10},
    };
    for (const Case& c : cases) {
        // No row ends at 99, so a parser that leaves the end unset fails.
        size_t end = 99;
        EXPECT_EQ(ParseLong(c.text, 0, &end), c.value) << String(c.text).ToUtf8();
        EXPECT_EQ(end, c.end) << String(c.text).ToUtf8();
        EXPECT_EQ(ParseInt(c.text), c.value);
    }
    EXPECT_EQ(ParseLong(u"010", 10), 10);
}

TEST(ParseNumbers, UnsignedTable)
{
    struct Case { const char16_t* text; uint32_t value; };
    // A minus sign wraps modulo 2^32, so -2 gives 0xFFFFFFFE. A magnitude that does not fit in 32
    // bits gives the maximum, with or without the sign.
    const Case cases[] = {
        {u"-1", 0xFFFFFFFFu},
        {u"-2", 0xFFFFFFFEu},
        {u"4294967295", 0xFFFFFFFFu},
        {u"4294967296", 0xFFFFFFFFu},
        {u"0xffffffff", 0xFFFFFFFFu},
        {u"0x1ffffffff", 0xFFFFFFFFu},
        {u"-99999999999", 0xFFFFFFFFu},
        {u"017", 15u},
        {u"7 apples", 7u},
        {u"none", 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUInt(c.text), c.value) << String(c.text).ToUtf8();
    }
}

TEST(ParseNumbers, FloatTable)
{
    struct Case { const char16_t* text; double value; size_t end; };
    // An exponent without digits is not consumed, so "3e" ends at 1. Names such as "inf" and
    // hexadecimal are not read: "0x10" stops after its 0.
    const Case cases[] = {
        {u"1.5", 1.5, 3},
        {u"  -0.25px", -0.25, 7},
        {u".5", 0.5, 2},
        {u"5.", 5.0, 2},
        {u"1e3", 1000.0, 3},
        {u"2.5E-1", 0.25, 6},
        {u"3e", 3.0, 1},
        {u"-999.999", -999.999, 8},
        {u"inf", 0.0, 0},
        {u"0x10", 0.0, 1},
        {u"", 0.0, 0},
        {u".", 0.0, 0},
    };
    for (const Case& c : cases) {
        size_t end = 99;
        EXPECT_DOUBLE_EQ(ParseDouble(c.text, &end), c.value) << String(c.text).ToUtf8();
        EXPECT_EQ(end, c.end) << String(c.text).ToUtf8();
    }
    EXPECT_FLOAT_EQ(ParseFloat(u"0.1"), 0.1f);
}

TEST(UnescapeString, Table)
{
    struct Case { const char16_t* in; const char16_t* out; };
    // An unknown escape loses both characters, so \q vanishes whole, and a lone backslash at the
    // end is dropped.
    const Case cases[] = {
        {u"a\\nb", u"a\nb"},
        {u"tab\\there", u"tab\there"},
        {u"cr\\r", u"cr\r"},
        {u"back\\\\slash", u"back\\slash"},
        {u"drop\\qme", u"dropme"},
        {u"trailing\\", u"trailing"},
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        // The old text must be replaced, not appended to.
        String out(u"old");
        UnescapeString(c.in, out);
        EXPECT_EQ(out, String(c.out)) << String(c.in).ToUtf8();
    }
}
