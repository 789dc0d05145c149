#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/OtfKerning.h"

using namespace KavellEngine;

namespace {

using Bytes = std::vector<uint8_t>;

void U16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void U32(Bytes& out, uint32_t value)
{
    U16(out, value >> 16);
    U16(out, value & 0xFFFF);
}

uint32_t Tag(const char* tag)
{
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8 |
           uint8_t(tag[3]);
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A list of tagged (or untagged) tables behind a count and their offsets from the list's start.
Bytes OffsetList(const std::vector<std::pair<const char*, Bytes>>& items, bool tagged)
{
    Bytes head;
    U16(head, static_cast<uint32_t>(items.size()));
    const size_t headSize = 2 + items.size() * (tagged ? 6 : 2);
    Bytes body;
    for (const auto& [tag, table] : items) {
        if (tagged) {
            U32(head, Tag(tag));
        }
        U16(head, static_cast<uint32_t>(headSize + body.size()));
        Append(body, table);
    }
    Append(head, body);
    return head;
}

Bytes Script(std::vector<uint16_t> features)
{
    Bytes script;
    U16(script, 4); // the default language system follows
    U16(script, 0); // no other language systems
    U16(script, 0);
    U16(script, 0xFFFF);
    U16(script, static_cast<uint32_t>(features.size()));
    for (uint16_t feature : features) {
        U16(script, feature);
    }
    return script;
}

Bytes Feature(std::vector<uint16_t> lookups)
{
    Bytes feature;
    U16(feature, 0);
    U16(feature, static_cast<uint32_t>(lookups.size()));
    for (uint16_t lookup : lookups) {
        U16(feature, lookup);
    }
    return feature;
}

// Format 1: one pair (first, second) with an x advance on the first glyph (value format 4).
Bytes PairFormat1(uint16_t first, uint16_t second, int16_t xAdvance, uint16_t format1 = 4)
{
    Bytes table;
    U16(table, 1);
    U16(table, 12); // coverage after the header and the one pair-set offset
    U16(table, format1);
    U16(table, 0);
    U16(table, 1);
    U16(table, 18); // the pair set after the coverage
    // coverage format 1 with the first glyph
    U16(table, 1);
    U16(table, 1);
    U16(table, first);
    // pair set: one pair
    U16(table, 1);
    U16(table, second);
    U16(table, static_cast<uint16_t>(xAdvance));
    return table;
}

// Format 2: glyphs 20..29 in class 1 of the first definition, 30..39 in class 1 of the second;
// the class pair (1, 1) moves by `advance`, (1, 0) by `zeroClass`.
Bytes PairFormat2(int16_t advance, int16_t zeroClass)
{
    Bytes table;
    U16(table, 2);
    U16(table, 16 + 2 * 2 * 2); // coverage after the header and the 2 x 2 matrix
    U16(table, 4);
    U16(table, 0);
    U16(table, 16 + 8 + 10);    // class definition 1 after the coverage
    U16(table, 16 + 8 + 10 + 10); // class definition 2 after that
    U16(table, 2);
    U16(table, 2);
    for (int16_t value : {int16_t(0), int16_t(0), zeroClass, advance}) {
        U16(table, static_cast<uint16_t>(value));
    }
    // coverage format 2: one range 20..29
    for (uint16_t word : {2, 1, 20, 29, 0}) {
        U16(table, word);
    }
    // class definitions format 2: one range each
    for (uint16_t word : {2, 1, 20, 29, 1}) {
        U16(table, word);
    }
    for (uint16_t word : {2, 1, 30, 39, 1}) {
        U16(table, word);
    }
    return table;
}

Bytes Lookup(std::vector<Bytes> subTables, uint16_t type = 2)
{
    Bytes lookup;
    U16(lookup, type);
    U16(lookup, 0);
    U16(lookup, static_cast<uint32_t>(subTables.size()));
    size_t offset = 6 + 2 * subTables.size();
    for (const Bytes& table : subTables) {
        U16(lookup, static_cast<uint32_t>(offset));
        offset += table.size();
    }
    for (const Bytes& table : subTables) {
        Append(lookup, table);
    }
    return lookup;
}

// A CFF font holding one GPOS table: scripts 'DFLT' (whose kern feature uses lookup 2) before
// 'latn' (whose kern feature lists lookups 0 and 1).
Bytes Font(uint32_t version = 0x4F54544F)
{
    const Bytes scripts = OffsetList({{"DFLT", Script({1})}, {"latn", Script({2, 0})}}, true);
    const Bytes features = OffsetList({{"kern", Feature({0, 1})}, {"kern", Feature({2})}, {"liga", Feature({2})}}, true);
    const Bytes lookups = OffsetList(
        {{"", Lookup({PairFormat1(5, 7, -40), PairFormat1(5, 7, -2), PairFormat2(-9, 3), PairFormat1(5, 8, 0, 1)})},
         {"", Lookup({PairFormat1(5, 7, -100)})},
         {"", Lookup({PairFormat1(5, 7, -200)})}},
        false);
    Bytes gpos;
    U32(gpos, 0x00010000);
    U16(gpos, 10);
    U16(gpos, static_cast<uint32_t>(10 + scripts.size()));
    U16(gpos, static_cast<uint32_t>(10 + scripts.size() + features.size()));
    Append(gpos, scripts);
    Append(gpos, features);
    Append(gpos, lookups);

    Bytes font;
    U32(font, version);
    U16(font, 1);
    U16(font, 16);
    U16(font, 0);
    U16(font, 0);
    U32(font, Tag("GPOS"));
    U32(font, 0);
    U32(font, 12 + 16);
    U32(font, static_cast<uint32_t>(gpos.size()));
    Append(font, gpos);
    return font;
}

int AdvanceOf(const IOtfFont& font, uint32_t first, uint32_t second)
{
    OtfValueRecord record;
    return font.GetGpos().GetPairAdjustment(first, second, &record, nullptr) ? record.xAdvance : 9999;
}

} // namespace

TEST(OtfKerningTest, PairsOfTheLatinKernFeatureAreSummedOverItsFirstLookup)
{
    const Bytes bytes = Font();
    const std::unique_ptr<IOtfFont> font = ReadOtfKerning(bytes.data(), bytes.size());
    // Two format 1 subtables of the first lookup cover the pair; the other lookups are not used.
    EXPECT_EQ(AdvanceOf(*font, 5, 7), -42);
    // Format 2 by classes; a second glyph in no class range falls into class 0.
    EXPECT_EQ(AdvanceOf(*font, 25, 35), -9);
    EXPECT_EQ(AdvanceOf(*font, 25, 50), 3);
    EXPECT_EQ(AdvanceOf(*font, 19, 35), 9999);
    // A pair that only moves the x placement is no adjustment.
    EXPECT_EQ(AdvanceOf(*font, 5, 8), 9999);
    EXPECT_EQ(AdvanceOf(*font, 7, 5), 9999);
}

TEST(OtfKerningTest, FontsWithoutUsablePairsAnswerNothing)
{
    const Bytes trueType = Font(0x00010000);
    EXPECT_EQ(AdvanceOf(*ReadOtfKerning(trueType.data(), trueType.size()), 5, 7), 9999);
    // Every cut of the font reads without going past its end.
    const Bytes bytes = Font();
    for (size_t length = 0; length < bytes.size(); length += 7) {
        const std::unique_ptr<IOtfFont> font = ReadOtfKerning(bytes.data(), length);
        OtfValueRecord record;
        font->GetGpos().GetPairAdjustment(5, 7, &record, &record);
    }
    EXPECT_EQ(AdvanceOf(*ReadOtfKerning(nullptr, 0), 5, 7), 9999);
}

// A class pair table may claim 65535 x 65535 classes in a few bytes: with empty value formats
// its cells take no byte, and with x advances they would take gigabytes the table does not
// have. Neither may make room for its claim; the plain pair after them still answers.
TEST(OtfKerningTest, ClassCountsAreCheckedAgainstTheBytesOfTheTable)
{
    std::ifstream in(std::string(KAVELL_TEST_FIXTURES) + "/fonts/huge-class-matrix.otf", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_LT(bytes.size(), 200u);
    const std::unique_ptr<IOtfFont> font = ReadOtfKerning(bytes.data(), bytes.size());
    EXPECT_EQ(AdvanceOf(*font, 5, 7), -40);
    EXPECT_EQ(AdvanceOf(*font, 25, 35), 9999);
}
