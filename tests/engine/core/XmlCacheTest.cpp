/*
 * Checks which encodings the XML cache accepts and how long it keeps a parsed document. The tests
 * write files into a temporary folder that the file manager serves as a loose source, then ask the
 * cache for them by name. A document stays under the exact spelling it was asked for until it is
 * unloaded, while a failed load leaves nothing behind.
 */
#include <gtest/gtest.h>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;

namespace {

// Puts the little-endian mark FF FE first, then each unit low byte first: U+4E2D becomes 2D 4E.
std::string Utf16Le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class XmlCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash()), String(u"System"))));
    }
    String Name(const char* file) const { return String::FromAscii(file); }

    TempFolder temp;
    XmlCache cache;
    FileManager files;
};

} // namespace

TEST_F(XmlCacheTest, ReadsUtf8AndUtf16LittleEndianAndRefusesOtherMarks)
{
    temp.Write("plain.xml", "<a v='caf\xC3\xA9'/>");
    temp.Write("bom.xml", "\xEF\xBB\xBF<a v='bom'/>");
    temp.Write("utf16.xml", Utf16Le(u"<a v='\u00e9\u4e2d'/>"));
    temp.Write("odd.xml", Utf16Le(u"<a v='odd'/>") + "\x01"); // a stray last byte is ignored
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    temp.Write("be.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10));
    // This mark begins with FF FE as well, so two bytes alone can't tell it from little-endian
    // UTF-16.
    temp.Write("utf32.xml", std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20));
    temp.Write("short.xml", "<a");
    temp.Write("tiny.xml", "<a/");
    temp.Write("broken.xml", "<a><b></a>");

    struct Case { const char* file; const char16_t* value; };
    const Case loaded[] = {{"plain.xml", u"caf\u00e9"}, {"bom.xml", u"bom"}, {"utf16.xml", u"\u00e9\u4e2d"}, {"odd.xml", u"odd"}};
    for (const Case& c : loaded) {
        const XmlNode* root = cache.Get(Name(c.file));
        ASSERT_NE(root, nullptr) << c.file;
        String value;
        root->GetAttribute(value, String(u"v"));
        EXPECT_EQ(value, c.value) << c.file;
        EXPECT_EQ(root->GetFileName(), Name(c.file));
    }
    for (const char* refused : {"be.xml", "utf32.xml", "short.xml", "tiny.xml", "broken.xml", "missing.xml"}) {
        EXPECT_EQ(cache.Get(Name(refused)), nullptr) << refused;
    }
}

TEST_F(XmlCacheTest, KeepsDocumentsByExactNameUntilUnloaded)
{
    // Get without a name returns the current cache, here the fixture's.
    EXPECT_EQ(XmlCache::Get(), &cache);
    EXPECT_EQ(cache.Get(Name("levels.xml")), nullptr);
    temp.Write("levels.xml", "<levels count='1'/>"); // a failure is not remembered
    const XmlNode* first = cache.Get(Name("levels.xml"));
    ASSERT_NE(first, nullptr);

    temp.Write("levels.xml", "<levels count='2'/>");
    EXPECT_EQ(cache.Get(Name("levels.xml")), first);
    // Another spelling is another key: the file is found and parsed again, so this entry holds the
    // rewritten count of 2 while the first stays as it was.
    const XmlNode* otherSpelling = cache.Get(Name("LEVELS.XML"));
    ASSERT_NE(otherSpelling, nullptr);
    EXPECT_NE(otherSpelling, first);
    EXPECT_EQ(otherSpelling->GetAttributeInt(String(u"count")), 2);

    cache.Unload(Name("levels.xml"));
    // Unloading a name that was never loaded is allowed and does nothing.
    cache.Unload(Name("never-loaded.xml"));
    // The count is checked and not the pointer, since a new document may land at the old address.
    const XmlNode* reloaded = cache.Get(Name("levels.xml"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetAttributeInt(String(u"count")), 2);
}
