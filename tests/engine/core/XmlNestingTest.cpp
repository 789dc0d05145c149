/*
 * Checks the nesting count that is taken of XML text and the limit that XmlNode::Parse puts on it.
 * MeasureXmlNesting returns the greatest number of elements open at once, or one more than the
 * limit as soon as that is passed. Parse has to refuse such text before the recursive parser runs,
 * or a deep document would use up the stack.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/XmlNesting.h"
#include "engine/core/XmlNode.h"

using namespace KavellEngine;

namespace {

// Nested(2) gives <a><a></a></a>, two elements open at once.
std::string Nested(size_t levels)
{
    std::string text;
    for (size_t i = 0; i < levels; ++i) {
        text += "<a>";
    }
    for (size_t i = 0; i < levels; ++i) {
        text += "</a>";
    }
    return text;
}

} // namespace

// The count follows the parser: what it reads as text, comments, CDATA, attribute values or
// references is no element, and where it stops the count stops too.
TEST(XmlNesting, CountsTheElementsTheParserWouldOpen)
{
    // An element closed in its own tag adds no level: <c/> in "nested" leaves the depth at 2,
    // while <c></c> in "siblings close" brings it to 3.
    const struct {
        const char* what;
        std::string text;
        size_t depth;
    } cases[] = {
        {"flat", "<a><b/><b/></a>", 1},
        {"nested", "<a><b><c/></b></a>", 2},
        {"siblings close", "<a><b></b><b><c></c></b></a>", 3},
        {"tags in a comment", "<a><!-- <b><b><b> --></a>", 1},
        {"tags in CDATA", "<a><![CDATA[<b><b><b>]]></a>", 1},
        {"tags in an attribute", "<a v='<b><b>' w=\"></c>\"><c></c></a>", 2},
        {"a quote inside an unquoted value stops the parser", "<a v=x\"y\"><b><b></b></b></a>", 0},
        {"a reference runs to its semicolon over tags", "<a>&#x<b><b><b>x1;</a>", 1},
        {"a reference in a value runs over the quote", "<a v=\"&#x\"<b>x1;\"><b></b></a>", 2},
        {"a declaration's quoted value holds a >", "<?xml version=\"1 > <x>\" ?><a><b></b></a>", 2},
        {"a byte-order mark before the name", "<\xEF\xBB\xBF" "a><b></b></a>", 2},
        {"an unknown tag ends at the first >", "<!DOCTYPE x><a><b></b></a>", 2},
        {"unclosed elements still count", "<a><a><a>", 3},
        {"a wrong end tag stops the parser", "<a></b><c><c></c></c></a>", 1},
        {"text before the root", "text<a><b></b></a>", 0},
        {"case of the end tag", "<a><b></B><b><b></b></b></a>", 2},
    };
    for (const auto& c : cases) {
        // The limit of 100 lies far above every depth in the table, so it doesn't cut a count
        // short.
        EXPECT_EQ(MeasureXmlNesting(c.text.c_str(), 100), c.depth) << c.what;
    }
    // The count stops once it passes the limit.
    EXPECT_EQ(MeasureXmlNesting(Nested(1000).c_str(), 10), 11u);
}

TEST(XmlNesting, DocumentsNestedTooDeeplyAreRefusedWithALogLine)
{
    // The logger exists before the parse, so that its last line can be the refusal.
    Logger logger;
    XmlNode root;
    // The limit itself is still accepted; one level more is refused.
    ASSERT_TRUE(root.Parse(Nested(kMaxXmlNesting), false));
    XmlNode tooDeep;
    EXPECT_FALSE(tooDeep.Parse(Nested(kMaxXmlNesting + 1), false));
    EXPECT_NE(logger.GetLastLine().ToUtf8().find("nest deeper than 256 levels"), std::string::npos)
        << logger.GetLastLine().ToUtf8();
    // Deep enough to overflow the parser's stack.
    XmlNode hostile;
    EXPECT_FALSE(hostile.Parse(Nested(200000), false));
}
