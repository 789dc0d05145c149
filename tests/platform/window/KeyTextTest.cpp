/*
 * Checks how key input becomes text: UTF-8 to UTF-16 units, keys to control characters, and which
 * presses belong to the system. The two key functions take the key, then whether Ctrl is held,
 * then whether Alt is.
 */
#include <gtest/gtest.h>

#include "platform/window/KeyCodes.h"
#include "platform/window/KeyText.h"

using namespace Platform;

TEST(KeyTextTest, Utf8BecomesUtf16UnitsWithReplacementForMalformedInput)
{
    // A broken sequence gives one U+FFFD as a whole, even the three bytes ED A0 80, while the
    // stray bytes 80 and FF give one apiece and the letters around them survive.
    struct Case {
        const char* utf8;
        std::u16string expected;
    } cases[] = {
        {"Az", u"Az"},
        {"\xC3\xA9", u"\u00e9"},
        {"\xE2\x82\xAC", u"\u20ac"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xC3", u"\xFFFD"},               // cut short
        {"\xC0\x80", u"\xFFFD"},           // overlong
        {"\xED\xA0\x80", u"\xFFFD"},       // an encoded surrogate
        {"a\x80" "b\xFF" "c", u"a\xFFFD" "b\xFFFD" "c"}, // stray bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Units(c.utf8), c.expected) << c.utf8;
    }
}

TEST(KeyTextTest, ControlCharactersAndSystemKeys)
{
    EXPECT_EQ(ControlCharacterForKey(Key::Return, false, false), u'\r');
    EXPECT_EQ(ControlCharacterForKey(Key::Escape, false, false), char16_t(27));
    EXPECT_EQ(ControlCharacterForKey(Key::Tab, true, false), u'\t');
    // Ctrl with a letter gives its place in the alphabet, so Z is 26.
    EXPECT_EQ(ControlCharacterForKey(Key::Letter('Z'), true, false), char16_t(26));
    EXPECT_EQ(ControlCharacterForKey(Key::Letter('Z'), false, false), std::nullopt) << "typed as text instead";
    EXPECT_EQ(ControlCharacterForKey(Key::Letter('C'), true, true), std::nullopt) << "Ctrl+Alt is AltGr";
    EXPECT_EQ(ControlCharacterForKey(Key::Return, false, true), std::nullopt);
    EXPECT_EQ(ControlCharacterForKey(Key::Delete, false, false), std::nullopt);

    // F10 and Alt are system keys by themselves, a letter only with Alt and without Ctrl.
    EXPECT_TRUE(IsSystemKey(Key::Function(10), false, false));
    EXPECT_TRUE(IsSystemKey(Key::Menu, false, false));
    EXPECT_TRUE(IsSystemKey(Key::Letter('X'), false, true));
    EXPECT_FALSE(IsSystemKey(Key::Letter('X'), true, true));
    EXPECT_FALSE(IsSystemKey(Key::Function(1), false, false));
}
