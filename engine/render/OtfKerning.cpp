/*
 * Reads pair kerning out of an OpenType font that begins with the "OTTO" tag. It finds the GPOS
 * table, copies its scripts, features and pair lookups into memory and picks one lookup; a query
 * then adds up what that lookup's subtables say of two glyphs. Parsing goes through a
 * bounds-checked reader whose failed mark is not cleared again, and queries no longer touch the
 * font's bytes. Offsets inside the table count from the structure that holds them, so the parsers
 * note their place, seek away and come back. The lookups must be complete before one is chosen,
 * since the choice is a pointer into their list.
 */
#include "engine/render/OtfKerning.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace KavellEngine {

namespace {

constexpr uint32_t kCffVersion = 0x4F54544F; // "OTTO"
constexpr uint32_t kTagGpos = 0x47504F53;
constexpr uint32_t kTagLatin = 0x6C61746E;
constexpr uint32_t kTagKern = 0x6B65726E;
constexpr uint16_t kPairAdjustment = 2;

// A big-endian reader over the font's bytes. Every read is checked: a read past the end marks
// the reader failed and gives 0, so a damaged font reads as one without kerning.
class OtfReader {
public:
    OtfReader(const uint8_t* bytes, size_t length) : m_Bytes(bytes), m_Length(length) {}

    bool Seek(size_t position)
    {
        // A seek to the very end is allowed, and the next read then fails. A refused seek leaves
        // the position where it was.
        if (position > m_Length) {
            m_Failed = true;
            return false;
        }
        m_Position = position;
        return true;
    }
    size_t Position() const { return m_Position; }
    bool Failed() const { return m_Failed; }
    void MarkFailed() { m_Failed = true; }
    // Whether `count` items of `itemBytes` each fit in what is left, so that no count read from
    // the font makes room for more than the font holds.
    bool Holds(size_t count, size_t itemBytes) const
    {
        // Dividing the bytes left, rather than multiplying the count, avoids an overflow: with 10
        // bytes left, items of 4 bytes fit twice and a count of 3 is refused.
        return itemBytes == 0 || count <= (m_Length - std::min(m_Position, m_Length)) / itemBytes;
    }

    uint16_t U16()
    {
        // With one byte left the read fails as a whole and the position does not move.
        if (m_Position + 2 > m_Length) {
            m_Failed = true;
            return 0;
        }
        // The high byte comes first: 0x01 0x2C gives 300.
        const uint16_t value = static_cast<uint16_t>(m_Bytes[m_Position] << 8 | m_Bytes[m_Position + 1]);
        m_Position += 2;
        return value;
    }
    // The same 16 bits taken as two's complement: 0xFFCE gives -50.
    int16_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32()
    {
        // The high half is read in a statement of its own, because the order of two reads within
        // one expression would not be fixed.
        const uint32_t high = U16();
        return high << 16 | U16();
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Length;
    size_t m_Position = 0;
    bool m_Failed = false;
};

// The bytes a value record of the format takes: two per bit of the low eight.
size_t ValueRecordSize(uint16_t format)
{
    // Format 0x0005 has two bits set and takes 4 bytes. The result must agree with what
    // ReadValueRecord consumes, as it is used to check that a whole matrix fits.
    return 2 * static_cast<size_t>(std::popcount(static_cast<uint8_t>(format)));
}

OtfValueRecord ReadValueRecord(OtfReader& reader, uint16_t format)
{
    OtfValueRecord record;
    // The file stores just the fields whose bits are set, in bit order, so these reads must keep
    // their order. A field that is absent is not read and keeps the record's initial value.
    if (format & 0x1) record.xPlacement = reader.S16();
    if (format & 0x2) record.yPlacement = reader.S16();
    if (format & 0x4) record.xAdvance = reader.S16();
    if (format & 0x8) record.yAdvance = reader.S16();
    // The device offsets are read and dropped, so that the reader stands at the start of whatever
    // follows the record.
    for (uint16_t deviceBit : {0x10, 0x20, 0x40, 0x80}) {
        if (format & deviceBit) {
            reader.U16();
        }
    }
    return record;
}

void AddRecord(OtfValueRecord& sum, const OtfValueRecord& add)
{
    sum.xPlacement = static_cast<int16_t>(sum.xPlacement + add.xPlacement);
    sum.yPlacement = static_cast<int16_t>(sum.yPlacement + add.yPlacement);
    sum.xAdvance = static_cast<int16_t>(sum.xAdvance + add.xAdvance);
    sum.yAdvance = static_cast<int16_t>(sum.yAdvance + add.yAdvance);
}

// A pair that only moves the x placement does not count as an adjustment.
bool Adjusts(const OtfValueRecord& a, const OtfValueRecord& b)
{
    return a.yPlacement || a.xAdvance || a.yAdvance || b.yPlacement || b.xAdvance || b.yAdvance;
}

// A run of glyphs start..end with one number: the first coverage index of a coverage range, the
// class of a class range.
struct GlyphRange {
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t value = 0;
};

// Serves coverage format 2 and class format 2 alike, which share the layout of a count and six
// bytes for each range. After a failure the list may be empty or cut short, so callers must ask
// the reader whether it failed.
std::vector<GlyphRange> ReadGlyphRanges(OtfReader& reader)
{
    std::vector<GlyphRange> ranges;
    const uint16_t count = reader.U16();
    if (!reader.Holds(count, 6)) {
        reader.MarkFailed();
        return ranges;
    }
    ranges.reserve(count);
    for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
        GlyphRange range;
        range.start = reader.U16();
        range.end = reader.U16();
        range.value = reader.U16();
        ranges.push_back(range);
    }
    return ranges;
}

// The first range holding the glyph, or null.
const GlyphRange* FindGlyphRange(const std::vector<GlyphRange>& ranges, uint32_t glyph)
{
    // A plain search in file order, which does not need sorted ranges; where two overlap, the
    // earlier one wins.
    for (const GlyphRange& range : ranges) {
        if (range.start <= glyph && glyph <= range.end) {
            return &range;
        }
    }
    return nullptr;
}

} // namespace

// Each kind of table has an interface and one class per format. The format number is looked at
// once, while loading, and queries afterwards go through the interface.
struct SOtfLookupList {
    // The glyphs a subtable applies to, in order. GlyphAt goes from a coverage index to a glyph
    // and serves loading; Contains asks about membership alone. Load begins just after the format
    // number, which LoadFormatTable has already read.
    class ICoverageTable {
    public:
        virtual ~ICoverageTable() = default;
        virtual bool Load(OtfReader& reader) = 0;
        virtual uint32_t Count() const = 0;
        virtual uint32_t GlyphAt(uint32_t index) const = 0;
        virtual bool Contains(uint32_t glyph) const = 0;
    };

    class CCoverageTableFormat1 final : public ICoverageTable {
    public:
        bool Load(OtfReader& reader) override
        {
            const uint16_t count = reader.U16();
            // The count is held against the bytes left before memory is reserved for it.
            if (!reader.Holds(count, 2)) {
                return false;
            }
            m_Glyphs.reserve(count);
            for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
                m_Glyphs.push_back(reader.U16());
            }
            return !reader.Failed();
        }
        uint32_t Count() const override { return static_cast<uint32_t>(m_Glyphs.size()); }
        // An index past the list gives glyph 0.
        uint32_t GlyphAt(uint32_t index) const override { return index < m_Glyphs.size() ? m_Glyphs[index] : 0; }
        bool Contains(uint32_t glyph) const override
        {
            for (uint16_t covered : m_Glyphs) {
                if (covered == glyph) {
                    return true;
                }
            }
            return false;
        }

    private:
        std::vector<uint16_t> m_Glyphs;
    };

    class CCoverageTableFormat2 final : public ICoverageTable {
    public:
        bool Load(OtfReader& reader) override
        {
            m_Ranges = ReadGlyphRanges(reader);
            for (const GlyphRange& range : m_Ranges) {
                // A range of 10 to 14 adds 5. One that ends before it starts adds nothing; its
                // negative length would turn into a huge unsigned number.
                if (range.end >= range.start) {
                    m_Total += static_cast<uint32_t>(range.end - range.start + 1);
                }
            }
            return !reader.Failed();
        }
        uint32_t Count() const override { return m_Total; }
        uint32_t GlyphAt(uint32_t index) const override
        {
            for (size_t i = 0; i < m_Ranges.size(); ++i) {
                const bool last = i + 1 == m_Ranges.size();
                // Picks the range whose first index is not above the one asked for while the next
                // range's is, so it relies on ascending values. With 10..14 at value 0 and 30..31
                // at value 5, index 3 gives glyph 13 and index 6 gives 30 + 6 - 5 = 31.
                if (m_Ranges[i].value <= index && (last || m_Ranges[i + 1].value > index)) {
                    return m_Ranges[i].start + index - m_Ranges[i].value;
                }
            }
            return 0;
        }
        bool Contains(uint32_t glyph) const override { return FindGlyphRange(m_Ranges, glyph) != nullptr; }

    private:
        // Each range's value is the coverage index of its first glyph.
        std::vector<GlyphRange> m_Ranges;
        uint32_t m_Total = 0;
    };

    // Sorts glyphs into numbered classes. A glyph the table does not list is in class 0, so
    // ClassOf has an answer for every glyph.
    class IClassDefTable {
    public:
        virtual ~IClassDefTable() = default;
        virtual bool Load(OtfReader& reader) = 0;
        virtual uint32_t ClassOf(uint32_t glyph) const = 0;
    };

    class CClassDefTableFormat1 final : public IClassDefTable {
    public:
        bool Load(OtfReader& reader) override
        {
            // This format lists one class for each glyph in a row from the start glyph: a start of
            // 20 with three classes covers glyphs 20 to 22.
            m_Start = reader.U16();
            const uint16_t count = reader.U16();
            if (!reader.Holds(count, 2)) {
                return false;
            }
            m_Classes.reserve(count);
            for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
                m_Classes.push_back(reader.U16());
            }
            return !reader.Failed();
        }
        uint32_t ClassOf(uint32_t glyph) const override
        {
            // The lower bound is tested first, because the unsigned subtraction would wrap for a
            // smaller glyph.
            return glyph >= m_Start && glyph - m_Start < m_Classes.size() ? m_Classes[glyph - m_Start] : 0;
        }

    private:
        uint32_t m_Start = 0;
        std::vector<uint16_t> m_Classes;
    };

    class CClassDefTableFormat2 final : public IClassDefTable {
    public:
        bool Load(OtfReader& reader) override
        {
            m_Ranges = ReadGlyphRanges(reader);
            return !reader.Failed();
        }
        uint32_t ClassOf(uint32_t glyph) const override
        {
            const GlyphRange* range = FindGlyphRange(m_Ranges, glyph);
            return range ? range->value : 0;
        }

    private:
        std::vector<GlyphRange> m_Ranges;
    };

    // One subtable of pair adjustments. Adjustment writes its two records only when it returns
    // true, and it returns false for a pair whose records adjust nothing.
    class IPairPosSubTable {
    public:
        virtual ~IPairPosSubTable() = default;
        // `start` is where the subtable begins; its offsets count from there.
        virtual bool Load(OtfReader& reader, size_t start) = 0;
        virtual bool Adjustment(uint32_t first, uint32_t second, OtfValueRecord& record1,
                                OtfValueRecord& record2) const = 0;
    };

    // A coverage or class table at the offset, in format 1 or 2; null for another format or a
    // table that does not read whole. The reader is left where it was.
    template <class Table, class Format1, class Format2>
    static std::unique_ptr<Table> LoadFormatTable(OtfReader& reader, size_t offset)
    {
        // The caller is in the middle of its own header or list and reads on from here afterwards.
        const size_t back = reader.Position();
        std::unique_ptr<Table> table;
        if (reader.Seek(offset)) {
            const uint16_t format = reader.U16();
            if (format == 1) {
                table = std::make_unique<Format1>();
            } else if (format == 2) {
                table = std::make_unique<Format2>();
            }
            // A table that read only in part is dropped, so callers get a whole one or null. An
            // unknown format also gives null, but without marking the reader failed.
            if (table && !table->Load(reader)) {
                table.reset();
            }
        }
        // Going back does not clear a failure, so the caller can still see it with Failed().
        reader.Seek(back);
        return table;
    }

    static std::unique_ptr<ICoverageTable> LoadCoverage(OtfReader& reader, size_t offset)
    {
        return LoadFormatTable<ICoverageTable, CCoverageTableFormat1, CCoverageTableFormat2>(reader, offset);
    }

    static std::unique_ptr<IClassDefTable> LoadClassDef(OtfReader& reader, size_t offset)
    {
        return LoadFormatTable<IClassDefTable, CClassDefTableFormat1, CClassDefTableFormat2>(reader, offset);
    }

    // Pairs listed glyph by glyph: each first glyph has a set of second glyphs with their records.
    // Loading turns the sets into nested maps keyed by glyph, so the coverage table is not needed
    // afterwards.
    class CPairPosSubTableFormat1 final : public IPairPosSubTable {
    public:
        bool Load(OtfReader& reader, size_t start) override
        {
            reader.U16(); // format
            const uint16_t coverageOffset = reader.U16();
            const uint16_t format1 = reader.U16();
            const uint16_t format2 = reader.U16();
            const uint16_t setCount = reader.U16();
            // LoadCoverage puts the reader back, so the set offsets that follow the header can be
            // read next.
            const std::unique_ptr<ICoverageTable> coverage = LoadCoverage(reader, start + coverageOffset);
            if (!coverage || reader.Failed()) {
                return false;
            }
            for (uint16_t set = 0; set < setCount && !reader.Failed(); ++set) {
                const uint16_t setOffset = reader.U16();
                const size_t back = reader.Position();
                // Set offsets count from the start of the subtable, not from the place where they
                // are stored.
                if (!reader.Seek(start + setOffset)) {
                    return false;
                }
                const uint16_t pairs = reader.U16();
                // The number of a set is the coverage index of its first glyph, and that is how
                // the set finds its key.
                auto& seconds = m_Pairs[coverage->GlyphAt(set)];
                for (uint16_t pair = 0; pair < pairs && !reader.Failed(); ++pair) {
                    const uint16_t second = reader.U16();
                    const OtfValueRecord record1 = ReadValueRecord(reader, format1);
                    const OtfValueRecord record2 = ReadValueRecord(reader, format2);
                    // If a set names the same second glyph twice, the later entry replaces the
                    // earlier one.
                    seconds[second] = {record1, record2};
                }
                reader.Seek(back);
            }
            return !reader.Failed();
        }
        bool Adjustment(uint32_t first, uint32_t second, OtfValueRecord& record1,
                        OtfValueRecord& record2) const override
        {
            const auto firstEntry = m_Pairs.find(first);
            if (firstEntry == m_Pairs.end()) {
                return false;
            }
            const auto pair = firstEntry->second.find(second);
            // A pair may be listed with nothing that counts as an adjustment; it is answered like
            // a pair that is missing.
            if (pair == firstEntry->second.end() || !Adjusts(pair->second.first, pair->second.second)) {
                return false;
            }
            record1 = pair->second.first;
            record2 = pair->second.second;
            return true;
        }

    private:
        std::map<uint32_t, std::map<uint32_t, std::pair<OtfValueRecord, OtfValueRecord>>> m_Pairs;
    };

    // Pairs given by class: the class of the first glyph picks a row, the class of the second a
    // column, and one cell serves all pairs of those two classes.
    class CPairPosSubTableFormat2 final : public IPairPosSubTable {
    public:
        bool Load(OtfReader& reader, size_t start) override
        {
            reader.U16(); // format
            const uint16_t coverageOffset = reader.U16();
            const uint16_t format1 = reader.U16();
            const uint16_t format2 = reader.U16();
            const uint16_t classDef1Offset = reader.U16();
            const uint16_t classDef2Offset = reader.U16();
            m_Class1Count = reader.U16();
            m_Class2Count = reader.U16();
            m_Coverage = LoadCoverage(reader, start + coverageOffset);
            m_ClassDef1 = LoadClassDef(reader, start + classDef1Offset);
            m_ClassDef2 = LoadClassDef(reader, start + classDef2Offset);
            if (!m_Coverage || !m_ClassDef1 || !m_ClassDef2 || reader.Failed()) {
                return false;
            }
            // Empty value formats leave every cell without an adjustment: nothing to keep.
            const size_t cellBytes = ValueRecordSize(format1) + ValueRecordSize(format2);
            // The matrix stays empty here, and Adjustment tests for that before it indexes.
            if (cellBytes == 0) {
                return true;
            }
            // Two 16-bit counts can multiply to more than four billion cells, so the product is
            // held against the bytes left before anything is reserved.
            const size_t cells = static_cast<size_t>(m_Class1Count) * m_Class2Count;
            if (!reader.Holds(cells, cellBytes)) {
                return false;
            }
            m_Matrix.reserve(cells);
            for (size_t cell = 0; cell < cells && !reader.Failed(); ++cell) {
                const OtfValueRecord record1 = ReadValueRecord(reader, format1);
                const OtfValueRecord record2 = ReadValueRecord(reader, format2);
                // Cells are stored in file order, row after row, which the index in Adjustment
                // depends on.
                m_Matrix.emplace_back(record1, record2);
            }
            return !reader.Failed();
        }
        bool Adjustment(uint32_t first, uint32_t second, OtfValueRecord& record1,
                        OtfValueRecord& record2) const override
        {
            // Coverage has to be asked first: ClassOf gives 0 for an unlisted glyph too, so
            // without this test glyphs outside the subtable would be kerned by row 0.
            if (!m_Coverage || !m_Coverage->Contains(first)) {
                return false;
            }
            const uint32_t row = m_ClassDef1->ClassOf(first);
            // The second glyph has no coverage test; if no class lists it, it falls into column 0.
            const uint32_t column = m_ClassDef2->ClassOf(second);
            // Classes beyond the matrix the file gives have no pairs.
            if (m_Matrix.empty() || row >= m_Class1Count || column >= m_Class2Count) {
                return false;
            }
            // With 4 second classes, row 2 and column 3 lead to cell 2 * 4 + 3 = 11.
            const auto& cell = m_Matrix[static_cast<size_t>(row) * m_Class2Count + column];
            if (!Adjusts(cell.first, cell.second)) {
                return false;
            }
            record1 = cell.first;
            record2 = cell.second;
            return true;
        }

    private:
        std::unique_ptr<ICoverageTable> m_Coverage;
        std::unique_ptr<IClassDefTable> m_ClassDef1;
        std::unique_ptr<IClassDefTable> m_ClassDef2;
        uint32_t m_Class1Count = 0;
        uint32_t m_Class2Count = 0;
        std::vector<std::pair<OtfValueRecord, OtfValueRecord>> m_Matrix;
    };

    // A subtable entry may be null, for a lookup of another type or a format that is not read, so
    // users must test each one.
    struct Lookup {
        uint16_t type = 0;
        uint16_t flag = 0;
        std::vector<std::unique_ptr<IPairPosSubTable>> subTables;
    };
    // Features name lookups by their position here, and the chosen lookup is a pointer into this
    // vector, so it must not grow once the choice is made.
    std::vector<Lookup> lookups;
};

namespace {

// A feature's tag and the lookups it uses, given as positions in the lookup list.
struct OtfFeature {
    uint32_t tag = 0;
    std::vector<uint16_t> lookupIndices;
};

// A script and its default language's features, given as positions in the feature list. The flag
// tells a default that was read whole from one that is absent or cut short.
struct OtfScript {
    uint32_t tag = 0;
    bool hasDefault = false;
    std::vector<uint16_t> defaultFeatures;
};

// The GPOS table, reduced to the pair-adjustment lookup of the 'kern' feature of the chosen script.
class COtfGpos final : public IOtfGposTable {
public:
    bool Read(OtfReader& reader, size_t start)
    {
        if (!reader.Seek(start)) {
            return false;
        }
        reader.U32(); // version
        const uint16_t scriptListOffset = reader.U16();
        const uint16_t featureListOffset = reader.U16();
        const uint16_t lookupListOffset = reader.U16();
        if (reader.Failed()) {
            return false;
        }
        // The three lists refer to one another by position, so all are read before the choice.
        // Once the reader has failed, the loops of the later lists do not run.
        ReadScripts(reader, start + scriptListOffset);
        ReadFeatures(reader, start + featureListOffset);
        ReadLookups(reader, start + lookupListOffset);
        ChooseLookup();
        return !reader.Failed();
    }

    bool GetPairAdjustment(uint32_t first, uint32_t second, OtfValueRecord* record1,
                           OtfValueRecord* record2) const override
    {
        // Without a chosen lookup, as in a font with no kerning, every pair is answered with
        // false.
        if (!m_Chosen || m_Chosen->type != kPairAdjustment) {
            return false;
        }
        OtfValueRecord sum1;
        OtfValueRecord sum2;
        bool found = false;
        for (const auto& subTable : m_Chosen->subTables) {
            OtfValueRecord one;
            OtfValueRecord two;
            if (subTable && subTable->Adjustment(first, second, one, two)) {
                AddRecord(sum1, one);
                AddRecord(sum2, two);
                found = true;
            }
        }
        // The caller's records are written only when some subtable answered; otherwise they keep
        // their contents. Either pointer may be null if that record is not wanted.
        if (found) {
            if (record1) {
                *record1 = sum1;
            }
            if (record2) {
                *record2 = sum2;
            }
        }
        return found;
    }

private:
    void ReadScripts(OtfReader& reader, size_t listStart)
    {
        if (!reader.Seek(listStart)) {
            return;
        }
        const uint16_t count = reader.U16();
        for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
            OtfScript script;
            script.tag = reader.U32();
            const uint16_t offset = reader.U16();
            const size_t back = reader.Position();
            if (reader.Seek(listStart + offset)) {
                const size_t scriptStart = reader.Position();
                const uint16_t defaultOffset = reader.U16();
                // An offset of 0 means that the script has no default language. Its other
                // languages are not read.
                if (defaultOffset != 0 && reader.Seek(scriptStart + defaultOffset)) {
                    reader.U16(); // lookup order
                    reader.U16(); // required feature
                    const uint16_t features = reader.U16();
                    for (uint16_t f = 0; f < features && !reader.Failed(); ++f) {
                        script.defaultFeatures.push_back(reader.U16());
                    }
                    script.hasDefault = !reader.Failed();
                }
            }
            // A script without a default is kept as well, since the choice looks at the tag first
            // and at the default afterwards.
            m_Scripts.push_back(script);
            reader.Seek(back);
        }
    }

    void ReadFeatures(OtfReader& reader, size_t listStart)
    {
        if (!reader.Seek(listStart)) {
            return;
        }
        const uint16_t count = reader.U16();
        for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
            OtfFeature feature;
            feature.tag = reader.U32();
            const uint16_t offset = reader.U16();
            const size_t back = reader.Position();
            if (reader.Seek(listStart + offset)) {
                reader.U16(); // parameters
                const uint16_t lookups = reader.U16();
                for (uint16_t l = 0; l < lookups && !reader.Failed(); ++l) {
                    feature.lookupIndices.push_back(reader.U16());
                }
            }
            // The feature is added even if its offset was bad, because scripts name features by
            // position and a gap would shift all that follow.
            m_Features.push_back(feature);
            reader.Seek(back);
        }
    }

    void ReadLookups(OtfReader& reader, size_t listStart)
    {
        if (!reader.Seek(listStart)) {
            return;
        }
        const uint16_t count = reader.U16();
        for (uint16_t i = 0; i < count && !reader.Failed(); ++i) {
            const uint16_t offset = reader.U16();
            const size_t back = reader.Position();
            SOtfLookupList::Lookup lookup;
            if (reader.Seek(listStart + offset)) {
                const size_t lookupStart = reader.Position();
                lookup.type = reader.U16();
                lookup.flag = reader.U16();
                const uint16_t subTables = reader.U16();
                for (uint16_t s = 0; s < subTables && !reader.Failed(); ++s) {
                    const uint16_t subOffset = reader.U16();
                    const size_t next = reader.Position();
                    std::unique_ptr<SOtfLookupList::IPairPosSubTable> subTable;
                    // Subtables of other lookup types are not parsed; their entries stay null and
                    // only hold the place.
                    if (lookup.type == kPairAdjustment && reader.Seek(lookupStart + subOffset)) {
                        const size_t subStart = reader.Position();
                        const uint16_t format = reader.U16();
                        // The format is just peeked at to pick the class; Load expects to begin at
                        // the subtable's first byte and reads the format again.
                        reader.Seek(subStart);
                        if (format == 1) {
                            subTable = std::make_unique<SOtfLookupList::CPairPosSubTableFormat1>();
                        } else if (format == 2) {
                            subTable = std::make_unique<SOtfLookupList::CPairPosSubTableFormat2>();
                        }
                        // A subtable that fails to load stays and answers nothing.
                        OtfReader own = reader;
                        // Loading works on a copy of the reader, so a damaged subtable does not
                        // mark the shared one failed and the remaining lookups are still read. The
                        // empty replacement drops any pairs that were read before the failure.
                        if (subTable && !subTable->Load(own, subStart)) {
                            subTable = std::make_unique<SOtfLookupList::CPairPosSubTableFormat1>();
                        }
                    }
                    lookup.subTables.push_back(std::move(subTable));
                    reader.Seek(next);
                }
            }
            // Lookups of every type are kept, so that the positions the features use stay right.
            m_Lookups.lookups.push_back(std::move(lookup));
            reader.Seek(back);
        }
    }

    void ChooseLookup()
    {
        // The Latin script is preferred, and the first script in the file stands in when there is
        // none.
        const OtfScript* script = nullptr;
        for (const OtfScript& candidate : m_Scripts) {
            if (candidate.tag == kTagLatin) {
                script = &candidate;
                break;
            }
        }
        if (!script && !m_Scripts.empty()) {
            script = &m_Scripts.front();
        }
        // A Latin script without a default ends the search here; the first script is not tried in
        // its place.
        if (!script || !script->hasDefault) {
            return;
        }
        // The first 'kern' feature among the defaults decides, and of its lookups only the first
        // is used. If it names no lookup, or one beyond the list, nothing is chosen and later
        // features are not tried.
        for (uint16_t featureIndex : script->defaultFeatures) {
            if (featureIndex < m_Features.size() && m_Features[featureIndex].tag == kTagKern) {
                const OtfFeature& feature = m_Features[featureIndex];
                if (!feature.lookupIndices.empty() && feature.lookupIndices.front() < m_Lookups.lookups.size()) {
                    m_Chosen = &m_Lookups.lookups[feature.lookupIndices.front()];
                }
                return;
            }
        }
    }

    std::vector<OtfScript> m_Scripts;
    std::vector<OtfFeature> m_Features;
    SOtfLookupList m_Lookups;
    // Points into m_Lookups of this same object, so a copied or moved table would not have a valid
    // choice of its own.
    const SOtfLookupList::Lookup* m_Chosen = nullptr;
};

class COtfHeader final : public IOtfFont {
public:
    void Read(const uint8_t* bytes, size_t length)
    {
        OtfReader reader(bytes, length);
        // A font with any other version is left unread and simply has no kerning.
        if (reader.U32() != kCffVersion) {
            return;
        }
        const uint16_t tables = reader.U16();
        reader.U16(); // search range
        reader.U16(); // entry selector
        reader.U16(); // range shift
        // A directory entry is 16 bytes: tag, checksum, offset and length. The unused fields must
        // still be read to reach the next entry.
        for (uint16_t i = 0; i < tables && !reader.Failed(); ++i) {
            const uint32_t tag = reader.U32();
            reader.U32(); // checksum
            const uint32_t offset = reader.U32();
            reader.U32(); // length
            if (tag == kTagGpos) {
                // A second reader goes into the table while this one keeps its place in the
                // directory. The offset counts from the start of the file.
                OtfReader table = reader;
                if (!m_Gpos.Read(table, offset)) {
                    return;
                }
            }
        }
    }

    const IOtfGposTable& GetGpos() const override { return m_Gpos; }

private:
    COtfGpos m_Gpos;
};

} // namespace

std::unique_ptr<IOtfFont> ReadOtfKerning(const uint8_t* bytes, size_t length)
{
    // A font object comes back even for null or unreadable bytes; it then answers every pair with
    // no adjustment, so callers need no separate case for it.
    auto header = std::make_unique<COtfHeader>();
    if (bytes) {
        header->Read(bytes, length);
    }
    return header;
}

} // namespace KavellEngine
