/*
 * Checks XmlNode from parsing to writing: how text becomes a tree, how paths and typed getters
 * read it, and which bytes the writer produces. The helpers parse into an owned root, write a node
 * to UTF-8 and fetch an attribute as a string. TinyXML's white-space setting is shared by the
 * whole process, so a parse in one test can change what a later one sees.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"

using namespace KavellEngine;

namespace {

// Gives a null pointer when Parse refuses the text, so one comparison tests for failure.
std::unique_ptr<XmlNode> ParseOrNull(std::string_view utf8, bool keepWhiteSpace = false)
{
    auto root = std::make_unique<XmlNode>();
    return root->Parse(utf8, keepWhiteSpace) ? std::move(root) : nullptr;
}

std::string Written(const XmlNode& node)
{
    String text;
    node.ToString(text);
    return text.ToUtf8();
}

// An absent attribute reads as an empty string here, the same as an empty one.
String Attribute(const XmlNode& node, const char16_t* name)
{
    String value;
    node.GetAttribute(value, String(name));
    return value;
}

} // namespace

TEST(XmlNode, ParsesElementsTextAndAttributes)
{
    const auto root = ParseOrNull(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- a comment -->\n"
        "<Root b=\"2\" a=\"caf\xC3\xA9\" c=\"&#xE9;&#128512;&lt;\">one<Child/><![CDATA[ <two> ]]><!-- skipped -->three</Root>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), u"Root");
    // The text pieces around the child and the comment are joined with nothing between them; the
    // two spaces come from inside the CDATA section.
    EXPECT_EQ(root->GetText(), u"one <two> three");
    EXPECT_EQ(Attribute(*root, u"a"), u"caf\u00e9");
    // The references are E9 in hexadecimal, 128512 in decimal, which is U+1F600 and takes two
    // UTF-16 units, and a named one.
    EXPECT_EQ(Attribute(*root, u"c"), u"\u00e9\U0001F600<");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_FALSE(root->IsEmpty());
    EXPECT_TRUE(root->GetChildren()[0]->IsEmpty());

    // These have no root element, a wrong end tag, an attribute given twice, an unfinished tag or
    // bare text.
    for (const char* bad : {"", "   ", "<!-- only a comment -->", "<a></b>", "<a x='1' x='2'/>", "<a", "text"}) {
        EXPECT_EQ(ParseOrNull(bad), nullptr) << bad;
    }
}

// The parser steps over a character by the length its lead byte announces: a truncated
// sequence would swallow the closing quote, or run past the end of the text.
TEST(XmlNode, MalformedUtf8IsReplacedBeforeTheParserSeesIt)
{
    const auto root = ParseOrNull("<a v='x\xC3' w='\xF0\x9F' z='\xED\xA0\x80'>\xFF</a>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Attribute(*root, u"v"), u"x\uFFFD");
    // The two bytes of the cut-off four-byte sequence become one replacement character, not two.
    EXPECT_EQ(Attribute(*root, u"w"), u"\uFFFD");
    EXPECT_EQ(root->GetText(), u"\uFFFD");
    // The lead byte announces four bytes, but the text ends right after it.
    EXPECT_EQ(ParseOrNull("<a\xF0"), nullptr);
}

TEST(XmlNode, WhiteSpaceIsCondensedUntilAParseAsksToKeepIt)
{
    const char* xml = "<a>  two   words  </a>";
    // Only a process in which nothing has asked to keep white space yet condenses.
    if (TiXmlBase::IsWhiteSpaceCondensed()) {
        EXPECT_EQ(ParseOrNull(xml)->GetText(), u"two words");
    }
    EXPECT_EQ(ParseOrNull(xml, true)->GetText(), u"  two   words  ");
    // Passing false doesn't switch condensing back on: the parse above turned it off for the whole
    // process.
    EXPECT_EQ(ParseOrNull(xml, false)->GetText(), u"  two   words  ");
    EXPECT_FALSE(TiXmlBase::IsWhiteSpaceCondensed());
}

TEST(XmlNode, SelectionFollowsTheFirstChildOfEachName)
{
    const auto root = ParseOrNull(
        "<r><a><x/></a><a><b>deep</b></a><Entry id='1'/><entry id='2'/><Entry id='3'/><c><d>text</d></c></r>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->SelectNode(String(u"a/b")), nullptr); // only the first "a" is followed
    EXPECT_EQ(root->SelectNode(String(u"")), root.get());
    // A leading slash and spaces around the parts of a path are ignored.
    EXPECT_NE(root->SelectNode(String(u" / c / d ")), nullptr);
    EXPECT_EQ(root->SelectNode(String(u"C")), nullptr); // exact case

    String text;
    root->GetTextAt(text, String(u"/c/d"));
    EXPECT_EQ(text, u"text");
    root->GetTextAt(text, String(u"c/missing"));
    EXPECT_EQ(text, u"");

    // The list starts with a stray entry to show that SelectNodes empties it first, even when the
    // path leads nowhere.
    std::vector<const XmlNode*> entries{root.get()};
    root->SelectNodes(String(u"/Entry"), entries);
    ASSERT_EQ(entries.size(), 2u);
    // The children are a, a, Entry, entry, Entry, c, so index 2 is the first Entry; the lower-case
    // one is passed over.
    EXPECT_EQ(root->GetChildren()[2].get(), entries[0]);
    EXPECT_EQ(Attribute(*entries[1], u"id"), u"3");
    root->SelectNodes(String(u"c/d"), entries);
    EXPECT_EQ(entries.size(), 1u);
    root->SelectNodes(String(u"missing/d"), entries);
    EXPECT_TRUE(entries.empty());
    // An empty path selects nothing here, although SelectNode returns the node itself for it.
    root->SelectNodes(String(u""), entries);
    EXPECT_TRUE(entries.empty());

    // Unlike the path lookups, FindChild ignores case, and it returns the first match, the one
    // with id 1.
    ASSERT_NE(root->FindChild(u"ENTRY"), nullptr);
    EXPECT_EQ(Attribute(*root->FindChild(u"ENTRY"), u"id"), u"1");
    EXPECT_EQ(root->FindChild(u"nothing"), nullptr);
}

TEST(XmlNode, TypedGettersConvertEveryPresentValue)
{
    const auto node = ParseOrNull(
        "<n hex='0x1F' oct='010' neg='-7' big='99999999999' word='abc' f='2.5' letters='pi' "
        "yes='YES' t='t' one='1' no='no' other='maybe' empty='' "
        "comma='10,20' semi='10;20' spaced='10, 20' half='7' bad='x;y'/>");
    ASSERT_NE(node, nullptr);
    // A 0x prefix means hexadecimal and a leading zero octal, so 010 reads as 8. Too large a
    // number stops at the greatest int32_t, and a word or an absent attribute gives 0.
    EXPECT_EQ(node->GetAttributeInt(String(u"hex")), 31);
    EXPECT_EQ(node->GetAttributeInt(String(u"oct")), 8);
    EXPECT_EQ(node->GetAttributeInt(String(u"neg")), -7);
    EXPECT_EQ(node->GetAttributeInt(String(u"big")), INT32_MAX);
    EXPECT_EQ(node->GetAttributeInt(String(u"word")), 0);
    EXPECT_EQ(node->GetAttributeInt(String(u"absent")), 0);
    // The negative value wraps: 2^32 - 7 is 0xFFFFFFF9.
    EXPECT_EQ(node->GetAttributeUInt(String(u"neg")), 0xFFFFFFF9u);
    EXPECT_EQ(node->GetAttributeUInt(String(u"hex")), 31u);

    EXPECT_FLOAT_EQ(node->GetAttributeFloat(String(u"f"), 9.0f), 2.5f);
    // The fallback serves absent attributes only; a value that is present but no number gives 0.
    EXPECT_FLOAT_EQ(node->GetAttributeFloat(String(u"letters"), 9.0f), 0.0f);
    EXPECT_DOUBLE_EQ(node->GetAttributeDouble(String(u"absent"), 4.25), 4.25);

    struct BoolCase { const char16_t* name; bool fallback; bool expected; };
    // A present value that doesn't mean true is false, even when it is empty and the fallback is
    // true.
    const BoolCase bools[] = {
        {u"yes", false, true}, {u"t", false, true}, {u"one", false, true}, {u"no", true, false},
        {u"other", true, false}, {u"empty", true, false}, {u"absent", true, true}, {u"absent", false, false},
    };
    for (const BoolCase& c : bools) {
        EXPECT_EQ(node->GetAttributeBool(String(c.name), c.fallback), c.expected) << String(c.name).ToUtf8();
    }

    struct PointCase { const char16_t* name; int32_t x; int32_t y; };
    // Either separator works. In "half" the missing second number becomes 0, not the fallback -2,
    // which is kept for an absent attribute.
    const PointCase points[] = {
        {u"comma", 10, 20}, {u"semi", 10, 20}, {u"spaced", 10, 20}, {u"half", 7, 0}, {u"bad", 0, 0}, {u"absent", -1, -2},
    };
    for (const PointCase& c : points) {
        const XmlPoint point = node->GetAttributePoint(String(c.name), -1, -2);
        EXPECT_EQ(point.x, c.x) << String(c.name).ToUtf8();
        EXPECT_EQ(point.y, c.y) << String(c.name).ToUtf8();
    }

    String value;
    EXPECT_FALSE(node->GetAttribute(value, String(u"absent")));
    EXPECT_EQ(value, u"");
    node->GetAttributeOr(value, String(u"absent"), String(u"fallback"));
    EXPECT_EQ(value, u"fallback");
    node->GetAttributeOr(value, String(u"empty"), String(u"fallback"));
    EXPECT_EQ(value, u"");
    EXPECT_EQ(node->FindAttribute(String(u"HEX")), nullptr);
}

TEST(XmlNode, WriterGoldenBytes)
{
    XmlNode root(String(u"Root"));
    // Attributes are written sorted by name, so Author comes out before version and type before
    // value, whatever order they were set in.
    root.SetAttribute(String(u"version"), String(u"3"));
    root.SetAttribute(String(u"Author"), String(u"Pat"));
    XmlNode* name = AppendNamedChild(String(u"m_Name"), root);
    name->SetAttribute(String(u"value"), String(u"Pat \"Ace\" & <Co>"));
    name->SetAttribute(String(u"type"), String(u"String"));
    AppendNamedChild(String(u"m_Note"), root)->SetText(String(u"a & b < c > d"));
    // Setting an empty text gives a pair of tags, while m_Empty, whose text is never set, closes
    // in its own tag.
    AppendNamedChild(String(u"m_Blank"), root)->SetText(String());
    XmlNode* list = AppendNamedChild(String(u"m_List"), root);
    list->SetText(String(u"not written beside children"));
    AppendNamedChild(String(u"m_List0"), *list)->SetAttribute(String(u"value"), String(u"1"));
    AppendNamedChild(String(u"m_Empty"), root);

    EXPECT_EQ(Written(root),
              "<Root Author=\"Pat\" version=\"3\">\n"
              "    <m_Name type=\"String\" value=\"Pat &quot;Ace&quot; &amp; &lt;Co&gt;\"/>\n"
              "    <m_Note>a &amp; b &lt; c &gt; d</m_Note>\n"
              "    <m_Blank></m_Blank>\n"
              "    <m_List>\n"
              "        <m_List0 value=\"1\"/>\n"
              "    </m_List>\n"
              "    <m_Empty/>\n"
              "</Root>\n");
}

TEST(XmlNode, EveryCharacterThatXmlAllowsSurvivesAWriteAndARead)
{
    // Holds the characters that need escaping, white space that a reader could fold together, the
    // end mark of CDATA and a character beyond 16 bits.
    const std::u16string special = u"& < > \" ' \t\n\r end ]]> caf\u00e9 \U0001F600 \u00a0\uFFFD";
    // The x keeps the two surrogates apart; side by side, D800 and DC00 would form one valid
    // character. The writer drops the rest, so only x survives.
    const std::u16string forbidden = {0x0001, 0x000B, 0x001F, 0xFFFE, 0xFFFF, 0xD800, u'x', 0xDC00};
    XmlNode root(String(u"r"));
    root.SetAttribute(String(u"value"), String(special + forbidden));
    AppendNamedChild(String(u"t"), root)->SetText(String(special + forbidden));

    const std::string text = Written(root);
    // White space has to be kept here, or the tab, line breaks and runs of spaces in the text
    // would be condensed.
    const auto back = ParseOrNull(text, true);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(Attribute(*back, u"value"), special + u"x");
    EXPECT_EQ(back->GetChildren()[0]->GetText(), special + u"x");
}
