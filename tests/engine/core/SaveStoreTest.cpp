/*
 * Checks how documents and raw files are stored on disk, from the cipher and key up to whole
 * saves. An enciphered save is the UTF-16 text with its byte order mark, padded to whole words,
 * enciphered with a key built from the store's title, and preceded by a CRC of the enciphered
 * bytes. The caller chooses enciphering when saving, but loading takes no such flag and must tell
 * the two forms apart from the bytes. The store tests run in a temporary folder through a fake
 * environment, and many place files there directly to control the exact bytes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/AppInfo.h"
#include "engine/core/SaveStore.h"
#include "engine/core/TextConvert.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using KavellTest::TempFolder;
namespace fs = std::filesystem;

namespace {

// The golden file is enciphered under this title, so changing the title makes that file
// unreadable.
constexpr const char16_t* kTestTitle = u"Kavell Test Title";
const std::string kGolden = std::string(KAVELL_TEST_FIXTURES) + "/save/golden.save";

// Writes the byte order mark and then each unit low byte first, so '<' becomes 3C 00.
std::string Utf16Le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// file must check for that. Binary mode keeps line endings as they are stored.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Documents are compared by their written text, which covers names, attributes and nesting in one
// check.
std::string Written(const XmlNode& node)
{
    String text;
    node.ToString(text);
    return text.ToUtf8();
}

// A small profile store as the profile manager writes one.
std::unique_ptr<XmlNode> ProfileDocument()
{
    auto root = std::make_unique<XmlNode>(String(u"IProfileMgr"));
    root->SetAttribute(String(u"version"), String(u"2"));
    XmlNode* profiles = AppendNamedChild(String(u"m_Profiles"), *root);
    XmlNode* profile = AppendNamedChild(String(u"m_Profiles0"), *profiles);
    XmlNode* name = AppendNamedChild(String(u"m_Name"), *profile);
    name->SetAttribute(String(u"type"), String(u"String"));
    // The quotes, ampersand and angle brackets need escaping in an attribute, and the accented
    // letter is outside ASCII, so this value tests both on the way out and back. The golden file
    // holds this same document, so any change here breaks the byte comparison.
    name->SetAttribute(String(u"value"), String(u"Pat \"Ace\" & <Co> caf\u00e9"));
    XmlNode* volume = AppendNamedChild(String(u"m_MusicVolume"), *profile);
    volume->SetAttribute(String(u"type"), String(u"double"));
    volume->SetAttribute(String(u"value"), String(u"0.500000"));
    return root;
}

// Gives each test its own folders and a known application name. The name is process-wide and forms
// part of the folder path, so TearDown puts the previous one back.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_System->environment["HOME"] = temp.Path().string() + "/home";
        m_System->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
        m_System->environment["XDG_STATE_HOME"] = temp.Path().string() + "/state";
        m_PreviousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
    }
    void TearDown() override { SetApplicationName(m_PreviousName); }

    // Saved games go below XDG_DATA_HOME and local data below XDG_STATE_HOME. The two paths
    // differ, so a test can tell which folder a call used.
    fs::path SavedGames() const { return temp.Path() / "data/Kavell Games/Petalwick"; }
    fs::path LocalData() const { return temp.Path() / "state/Kavell Games/Petalwick"; }
    // Writes past the store, so a test can supply damaged or foreign bytes that SaveXml would not
    // produce.
    void PutSavedGame(const std::string& name, const std::string& bytes) const
    {
        temp.Write("data/Kavell Games/Petalwick/" + name, bytes);
    }

    // Members are destroyed in reverse order, so the folder outlives the fake system and the
    // store. The store is built before SetUp sets the environment and the name, so it has to look
    // its folders up when it is used, not when it is constructed.
    TempFolder temp;
    Platform::ScopedTestSystem m_System;
    String m_PreviousName;
    SaveStore store{String(kTestTitle)};
};

} // namespace

TEST(SaveCipher, XxteaMatchesAnIndependentImplementation)
{
    // Blocks and results computed with another implementation of the published algorithm.
    struct Vector { std::string block; std::string key; std::string cipher; };
    // The explicit lengths keep the zero bytes at the end of each block, where a plain literal
    // would stop at the first one. The blocks are 12 and 32 bytes, or 3 and 8 words.
    const Vector vectors[] = {
        {std::string("S2F2ZWxs\x08\0\0\0", 12), "0123456789abcdef", "afe95b43ca321432e12ea810"},
        {std::string("UGV0YWx3aWNrIHNhdmUgc3RvcmUh\x1c\0\0\0", 32), "Glimmerton key 1",
         "c8100af3fd6b223a1828d59a677a1f3fc88f639aa2ca06c08b5376fe2c0c81fd"},
    };
    // The byte count must be a multiple of 4: the vector has room for size / 4 words, but the copy
    // takes every byte.
    auto words = [](const std::string& bytes) {
        std::vector<uint32_t> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), bytes.size()); // the host is little-endian
        return out;
    };
    for (const Vector& v : vectors) {
        std::vector<uint32_t> block = words(v.block);
        const std::vector<uint32_t> keyWords = words(v.key);
        const SaveKey key = {keyWords[0], keyWords[1], keyWords[2], keyWords[3]};
        ASSERT_TRUE(XxteaEncrypt(block.data(), block.size(), key));
        std::string hex;
        for (uint32_t word : block) {
            // Prints the low byte first so the digits follow memory order: the word 0x435be9af
            // prints as "afe95b43".
            for (int b = 0; b < 4; ++b) {
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02x", (word >> (8 * b)) & 0xFF);
                hex += digits;
            }
        }
        EXPECT_EQ(hex, v.cipher);
        // Both calls work in place, so deciphering the result must bring back the original block.
        ASSERT_TRUE(XxteaDecrypt(block.data(), block.size(), key));
        EXPECT_EQ(block, words(v.block));
    }

    // The algorithm needs at least two words. A single word is refused and left unchanged.
    uint32_t one[1] = {0x12345678};
    EXPECT_FALSE(XxteaEncrypt(one, 1, SaveKey{1, 2, 3, 4}));
    EXPECT_FALSE(XxteaDecrypt(one, 1, SaveKey{1, 2, 3, 4}));
    EXPECT_EQ(one[0], 0x12345678u);
}

TEST(SaveCipher, KeyTakesTheTitlesNonZeroBytesFromByteSixteen)
{
    struct Case { const char16_t* title; SaveKey key; };
    // The title is read as UTF-16 bytes, wrapping at its end and skipping zeros. "AB" is 41 00 42
    // 00, and byte 16 wraps to byte 0, so the key bytes run 41 42 41 42, which read as the
    // little-endian word 0x42414241.
    const Case cases[] = {
        // Bytes 16, 18, ... of "0123456789" are "8", "9", then it wraps to "0".
        {u"0123456789", {0x31303938, 0x35343332, 0x39383736, 0x33323130}},
        {u"AB", {0x42414241, 0x42414241, 0x42414241, 0x42414241}},
        {u"\u0100", {0x01010101, 0x01010101, 0x01010101, 0x01010101}},
    };
    for (const Case& c : cases) {
        SaveKey key{};
        ASSERT_TRUE(BuildSaveKey(String(c.title), key));
        EXPECT_EQ(key, c.key) << String(c.title).ToUtf8();
    }
    SaveKey key{};
    // A title without a non-zero byte has nothing to fill the key with, so building it fails. The
    // length given to the second String keeps its two NULs.
    EXPECT_FALSE(BuildSaveKey(String(), key));
    EXPECT_FALSE(BuildSaveKey(String(u"\0\0", 2), key));
}

TEST(SaveCipher, StreamPadsToWordsAndRefusesBlocksBelowTwoWords)
{
    const SaveKey key{1, 2, 3, 4};
    Stream_Base stream;
    stream.Write(6, "abcdef");
    // Enciphering starts at the current position, which is 6 after the write, so the stream has to
    // go back to 0 first.
    stream.Seek(0, Stream_Base::Begin);
    ASSERT_TRUE(stream.Encipher(key));
    EXPECT_EQ(stream.GetSize(), 8u);
    EXPECT_EQ(stream.GetPosition(), 8u);
    // Deciphering covers the stream from its start even though the position is now 8. The two
    // padding zeros stay in the result, so readers must put up with zeros after the text.
    ASSERT_TRUE(stream.Decipher(key));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 8), std::string("abcdef\0\0", 8));

    Stream_Base small;
    small.Write(3, "abc");
    // Three bytes pad to one word, which is below the two-word minimum. The call fails, but the
    // padding zero has already been added.
    EXPECT_FALSE(small.Decipher(key));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(small.GetData()), 4), std::string("abc\0", 4));
}

TEST_F(SaveStoreTest, GoldenEncipheredFileLoadsAndIsWrittenAgainByteForByte)
{
    const std::string golden = ReadAll(kGolden);
    // Tells a missing fixture apart from a load that fails.
    ASSERT_FALSE(golden.empty());
    PutSavedGame("kvr3.save", golden);
    const std::unique_ptr<XmlNode> loaded = store.LoadXml(String(u"kvr3.save"), SaveFolder::SavedGames);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Written(*loaded), Written(*ProfileDocument()));

    ASSERT_TRUE(store.SaveXml(*ProfileDocument(), String(u"again.save"), SaveFolder::SavedGames, true));
    // Equal bytes mean that the text layout, padding, key, cipher and CRC all still match the
    // stored format. A change in any of them would show here even if new saves still loaded.
    EXPECT_EQ(ReadAll(SavedGames() / "again.save"), golden);

    // Another title gives another key: the CRC still holds, but the text does not parse.
    SaveStore other(String(u"Another Title"));
    EXPECT_EQ(other.LoadXml(String(u"kvr3.save"), SaveFolder::SavedGames), nullptr);
}

TEST_F(SaveStoreTest, SavesRoundTripAndReplaceTheOldFileWithoutLeftovers)
{
    // The order matters: the plain pass comes last, so the files left in both folders are plain
    // text for the checks after the loop.
    for (const bool encipher : {true, false}) {
        for (const SaveFolder folder : {SaveFolder::SavedGames, SaveFolder::LocalData}) {
            auto document = ProfileDocument();
            ASSERT_TRUE(store.SaveXml(*document, String(u"store.xml"), folder, encipher));
            // The second save differs from the first, so the load proves that the old file was
            // replaced.
            document->SetAttribute(String(u"version"), String(u"3"));
            ASSERT_TRUE(store.SaveXml(*document, String(u"store.xml"), folder, encipher));
            const auto loaded = store.LoadXml(String(u"store.xml"), folder);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(Written(*loaded), Written(*document));
        }
    }
    const std::string plain = ReadAll(LocalData() / "store.xml");
    // A plain save starts with the mark FF FE and then '<' as 3C 00.
    EXPECT_EQ(plain.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    for (const fs::path& folder : {SavedGames(), LocalData()}) {
        // A file with this extension left in either folder would mean that a save did not clean up
        // after itself.
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_NE(entry.path().extension(), ".sxs") << entry.path();
        }
    }
}

TEST_F(SaveStoreTest, EncipheredLayoutAndPadding)
{
    // "<a/>\n" is 5 units: FF FE and 10 bytes make 12, a whole number of words.
    // "<ab/>\n" is 6 units: 14 bytes, padded with two zero bytes to 16.
    for (const auto& [name, expectedSize] : {std::pair{u"a", 4u + 12u}, std::pair{u"ab", 4u + 16u}}) {
        XmlNode root{String(name)};
        ASSERT_TRUE(store.SaveXml(root, String(u"p.save"), SaveFolder::SavedGames, true));
        const std::string file = ReadAll(SavedGames() / "p.save");
        ASSERT_EQ(file.size(), expectedSize);
        uint32_t stored = 0;
        std::memcpy(&stored, file.data(), 4);
        // The CRC covers the enciphered bytes after the first four, not the text, so damage can be
        // found without the key.
        EXPECT_EQ(stored, crc32(0, reinterpret_cast<const Bytef*>(file.data() + 4), static_cast<uInt>(file.size() - 4)));
        const auto loaded = store.LoadXml(String(u"p.save"), SaveFolder::SavedGames);
        ASSERT_NE(loaded, nullptr);
        // For "ab" the deciphered text ends in two padding zeros, which the parser must not trip
        // over.
        EXPECT_EQ(loaded->GetName(), name);
    }
}

TEST_F(SaveStoreTest, DamagedEncipheredFilesAreNotTakenAsText)
{
    const std::string golden = ReadAll(kGolden);
    // Bytes 0 and 3 lie in the stored CRC and byte 4 is the first enciphered one; the others are
    // in the middle and at the very end. Each pass changes one bit, which a CRC-32 always detects.
    for (const size_t flipped : {size_t(0), size_t(3), size_t(4), golden.size() / 2, golden.size() - 1}) {
        std::string damaged = golden;
        damaged[flipped] = static_cast<char>(damaged[flipped] ^ 0x20);
        PutSavedGame("damaged.save", damaged);
        EXPECT_EQ(store.LoadXml(String(u"damaged.save"), SaveFolder::SavedGames), nullptr) << flipped;
    }
    // A CRC that holds over fewer than two words: the block is refused, not deciphered.
    std::string tiny = "\0\0\0\0abcd";
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("abcd"), 4));
    std::memcpy(tiny.data(), &crc, 4);
    PutSavedGame("tiny.save", tiny);
    EXPECT_EQ(store.LoadXml(String(u"tiny.save"), SaveFolder::SavedGames), nullptr);
    // This is well-formed XML, but it is refused for its length alone.
    PutSavedGame("four.save", "<a/>");
    EXPECT_EQ(store.LoadXml(String(u"four.save"), SaveFolder::SavedGames), nullptr); // 4 bytes or less
    EXPECT_EQ(store.LoadXml(String(u"missing.save"), SaveFolder::SavedGames), nullptr);
}

TEST_F(SaveStoreTest, HandWrittenPlainFilesLoad)
{
    struct Case { const char* file; std::string bytes; };
    // The same value in four forms: UTF-16 with a mark, UTF-16 with white space before the
    // element, UTF-8 with a declaration, and UTF-8 with a mark. The accented letter is E9 00 in
    // the first two and C3 A9 in the others, so a wrong choice of encoding changes the value.
    const Case cases[] = {
        {"utf16.prefs", Utf16Le(u"<Prefs value=\"caf\u00e9\"/>\n")},
        {"utf16-space.prefs", Utf16Le(u"\r\n  <Prefs value=\"caf\u00e9\"/>")},
        {"utf8.prefs", "<?xml version=\"1.0\"?>\n<Prefs value=\"caf\xC3\xA9\"/>"},
        {"bom.prefs", "\xEF\xBB\xBF<Prefs value=\"caf\xC3\xA9\"/>"},
    };
    for (const Case& c : cases) {
        temp.Write(std::string("state/Kavell Games/Petalwick/") + c.file, c.bytes);
        const auto loaded = store.LoadXml(String::FromAscii(c.file), SaveFolder::LocalData);
        ASSERT_NE(loaded, nullptr) << c.file;
        String value;
        loaded->GetAttribute(value, String(u"value"));
        EXPECT_EQ(value, u"caf\u00e9") << c.file;
    }
    // Text that can be read but holds no element gives null, not an empty document.
    temp.Write("state/Kavell Games/Petalwick/text.prefs", "not xml at all");
    EXPECT_EQ(store.LoadXml(String(u"text.prefs"), SaveFolder::LocalData), nullptr);
}

TEST_F(SaveStoreTest, OnlyPlainRelativeNamesAreOpened)
{
    struct Case { const char16_t* name; bool accepted; };
    // Either slash separates parts. Two dots are refused as a whole part but allowed inside a
    // name, as in "a..b". A colon, a leading slash or backslash, a leading dot and an empty name
    // are refused.
    const Case cases[] = {
        {u"kvr3.save", true},
        {u"cache\\1.00.00000\\hall.tga", true},
        {u"sub/file.xml", true},
        {u"a..b", true},
        {u"", false},
        {u"C:\\Windows\\x", false},
        {u"a:b", false},
        {u"..\\up.save", false},
        {u"../up.save", false},
        {u"sub/../../up.save", false},
        {u"sub\\..", false},
        {u".hidden", false},
        {u"/etc/passwd", false},
        {u"\\server\\x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveStore::IsAcceptedName(String(c.name)), c.accepted) << String(c.name).ToUtf8();
    }
    XmlNode root(String(u"r"));
    // The file calls apply the same check themselves, so a caller need not ask IsAcceptedName
    // first. The next line looks where the file would have landed, one level above the save
    // folder.
    EXPECT_FALSE(store.SaveXml(root, String(u"../escape.save"), SaveFolder::SavedGames, false));
    EXPECT_FALSE(fs::exists(SavedGames().parent_path() / "escape.save"));
    Stream_Base stream;
    EXPECT_FALSE(store.ReadFile(String(u"sub/../../x"), SaveFolder::LocalData, stream));
}

TEST_F(SaveStoreTest, RawFilesAndSubfoldersForTheImageCache)
{
    Stream_Base out;
    out.Write(10, "skip:bytes");
    // Writing starts at the stream's position, so the five bytes of "skip:" are left out. The
    // missing subfolders are made on the way.
    out.Seek(5, Stream_Base::Begin);
    ASSERT_TRUE(store.WriteFile(String(u"cache\\1.00\\hall.tga"), SaveFolder::LocalData, out));
    EXPECT_EQ(ReadAll(LocalData() / "cache/1.00/hall.tga"), "bytes");

    Stream_Base in;
    in.Write(3, "pre");
    // Reading adds at the stream's position and keeps what is before it: 3 bytes plus 5 give
    // "prebytes".
    ASSERT_TRUE(store.ReadFile(String(u"cache/1.00/hall.tga"), SaveFolder::LocalData, in));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.GetData()), in.GetSize()), "prebytes");

    store.Delete(String(u"cache/1.00/hall.tga"), SaveFolder::LocalData);
    EXPECT_FALSE(fs::exists(LocalData() / "cache/1.00/hall.tga"));
    EXPECT_FALSE(store.ReadFile(String(u"cache/1.00/hall.tga"), SaveFolder::LocalData, in));
    EXPECT_FALSE(fs::exists(SavedGames())); // nothing asked for the other folder
}

TEST_F(SaveStoreTest, KeepAsideMovesAFileToTheFirstFreeName)
{
    PutSavedGame("kvr3.save", "first");
    // With ".bad" taken, the next name tried ends in ".bad2". The older copy must not be
    // overwritten.
    PutSavedGame("kvr3.save.bad", "older");
    EXPECT_TRUE(store.Exists(String(u"kvr3.save"), SaveFolder::SavedGames));
    EXPECT_EQ(store.KeepAside(String(u"kvr3.save"), SaveFolder::SavedGames), u"kvr3.save.bad2");
    EXPECT_FALSE(store.Exists(String(u"kvr3.save"), SaveFolder::SavedGames));
    EXPECT_EQ(ReadAll(SavedGames() / "kvr3.save.bad"), "older");
    EXPECT_EQ(ReadAll(SavedGames() / "kvr3.save.bad2"), "first");

    EXPECT_EQ(store.KeepAside(String(u"kvr3.save"), SaveFolder::SavedGames), u""); // nothing to move
    // A refused name gives the same empty result as a missing file.
    EXPECT_EQ(store.KeepAside(String(u"../kvr3.save.bad"), SaveFolder::SavedGames), u"");
    // This path leads back to a file that does exist, so the false answer comes from the name
    // check and not from the disk.
    EXPECT_FALSE(store.Exists(String(u"../Petalwick/kvr3.save.bad"), SaveFolder::SavedGames));
}
