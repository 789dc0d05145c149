/*
 * Runs the line break finder over short texts and checks where a line may break and which
 * positions are white space. Results are indexed by UTF-16 unit, not by character, so a surrogate
 * pair takes two entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/LineBreaks.h"

namespace Text = Platform::Text;

namespace {

// The indexes before which a line may break.
std::vector<size_t> SoftBreaks(std::u16string_view text)
{
    std::vector<size_t> breaks;
    const std::vector<Text::BreakAttributes> attributes = Text::FindLineBreaks(text);
    EXPECT_EQ(attributes.size(), text.size());
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].softBreak) {
            breaks.push_back(i);
        }
    }
    return breaks;
}

} // namespace

TEST(LineBreaks, BreaksAfterSpacesAndHyphensNotInsideWords)
{
    struct Case {
        std::u16string text;
        std::vector<size_t> breaks;
    };
    // An index names the unit that would start the next line: in "two words" the space is 3 and
    // the break 4. Two spaces in a row stay together on the old line, so "a  b" breaks at 3 and
    // not at 2.
    const Case cases[] = {
        {u"", {}},
        {u"word", {}},
        {u"two words", {4}},
        {u"a  b", {3}},
        {u"well-known", {5}},
        // No break before closing punctuation.
        {u"end. Next", {5}},
        // A surrogate pair is one character: no break between its units.
        {u"a \U0001F600 b", {2, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SoftBreaks(c.text), c.breaks) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(LineBreaks, IdeographsBreakBetweenEachOther)
{
    EXPECT_EQ(SoftBreaks(u"\u6F22\u5B57\u3067"), (std::vector<size_t>{1, 2}));
}

TEST(LineBreaks, MarksWhiteSpace)
{
    // The no-break space at index 3 counts as white space even though it forbids a break.
    const std::vector<Text::BreakAttributes> attributes = Text::FindLineBreaks(u"a b\u00A0c\u3000d");
    std::vector<bool> white;
    for (const Text::BreakAttributes& attribute : attributes) {
        white.push_back(attribute.whiteSpace);
    }
    EXPECT_EQ(white, (std::vector<bool>{false, true, false, true, false, true, false}));
}
