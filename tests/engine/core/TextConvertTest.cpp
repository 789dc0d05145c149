/*
 * Tests conversion between UTF-16 and UTF-8 or Windows-1252. Input that cannot be converted never
 * fails: it turns into U+FFFD, or into a question mark in Windows-1252.
 */
#include <gtest/gtest.h>

#include "engine/core/TextConvert.h"

using namespace KavellEngine;

TEST(TextConvert, Utf8RoundTripsEveryPlane)
{
    const String text(u"A\u00E9\u20AC\U0001F600z");
    const std::string utf8 = WideToUtf8(text.View());
    EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(Utf8ToWide(utf8), text);
}

TEST(TextConvert, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case { std::string in; std::u16string out; };
    // The literals are split because a hexadecimal escape takes in all hexadecimal digits that
    // follow, and b and A are such digits.
    const Case cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
        {"\xC3" "A", u"\uFFFDA"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong lead bytes are never valid
        {"\xED\xA0\x80", u"\uFFFD"},             // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},         // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.in).Str(), c.out);
    }
    // A surrogate without its partner has no UTF-8 form.
    EXPECT_EQ(WideToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(TextConvert, Windows1252RoundTripsEveryByte)
{
    std::string all;
    // Starting at 1 puts byte n at index n - 1, hence the subtraction below.
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const String wide = AnsiToWide(all);
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');
    EXPECT_EQ(wide[0x99 - 1], u'\u2122');
    EXPECT_EQ(wide[0xE9 - 1], u'\u00E9');
    EXPECT_EQ(WideToAnsi(wide.View()), all);
    EXPECT_EQ(WideToAnsi(u"\u4E2D\u20AC"), "?\x80");
}
