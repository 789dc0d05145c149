#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "game/scenes/JumbledName.h"

using KavellEngine::String;
using Petalwick::JumbleName;

namespace {

std::u16string Sorted(std::u16string_view text)
{
    std::u16string letters(text);
    std::sort(letters.begin(), letters.end());
    return letters;
}

} // namespace

// Every word keeps its letters and its first letter; a one-letter word before the last changes
// places with its space, and a short last word has two neighbouring letters swapped.
TEST(JumbledNameTest, AScrambleKeepsEachWordsLettersAndFirstLetter)
{
    struct Case {
        const char16_t* name;
        const char16_t* expected;
    };
    // Names whose scramble is fixed whatever the generator draws.
    const Case fixed[] = {
        {u"ox", u"xo"},
        {u"cup", u"cpu"},
        {u"a cup", u" acpu"},
        {u"b", u"b"},
    };
    KavellEngine::CrtSeed(7);
    for (const Case& c : fixed) {
        SCOPED_TRACE(String(c.name).ToUtf8());
        EXPECT_EQ(JumbleName(String(c.name)), c.expected);
    }
    for (const char16_t* name : {u"rolling pin", u"oven mitt", u"cupcake", u"whisk"}) {
        SCOPED_TRACE(String(name).ToUtf8());
        const String jumbled = JumbleName(String(name));
        EXPECT_NE(jumbled, name);
        EXPECT_EQ(jumbled.View().size(), std::u16string_view(name).size());
        EXPECT_EQ(Sorted(jumbled.View()), Sorted(name));
        EXPECT_EQ(jumbled.View().front(), name[0]);
        // The space between the words stays where it is.
        EXPECT_EQ(jumbled.View().find(u' '), std::u16string_view(name).find(u' '));
    }
}

// A name no scramble can change comes back after a bounded number of tries instead of holding
// the game; a name longer than 127 characters is cut first.
TEST(JumbledNameTest, ANameNoScrambleChangesEndsTheTries)
{
    KavellEngine::CrtSeed(1);
    EXPECT_EQ(JumbleName(String(u"egg")), u"egg");
    EXPECT_EQ(JumbleName(String(u"aaaa")), u"aaaa");
    const String longName(std::u16string(200, u'z'));
    EXPECT_EQ(JumbleName(longName).View().size(), Petalwick::kMaxJumbledLength);
}
