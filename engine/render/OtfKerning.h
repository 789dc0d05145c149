#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace KavellEngine {

// One value record of an OpenType pair adjustment, in font units.
struct OtfValueRecord {
    int16_t xPlacement = 0;
    int16_t yPlacement = 0;
    int16_t xAdvance = 0;
    int16_t yAdvance = 0;
};

// The pair-adjustment lookup of an OpenType font's GPOS table.
class IOtfGposTable {
public:
    virtual ~IOtfGposTable() = default;
    // False when the pair has no adjustment; either out record may be null.
    virtual bool GetPairAdjustment(uint32_t first, uint32_t second, OtfValueRecord* record1,
                                   OtfValueRecord* record2) const = 0;
};

// The pair kerning read from an OpenType font. A font manager's face holds one when the face
// has no kerning table of its own; the text layout asks it through the face's generic data.
class IOtfFont {
public:
    virtual ~IOtfFont() = default;
    virtual const IOtfGposTable& GetGpos() const = 0;
};

// Reads the pair kerning of a CFF-flavoured OpenType font: the first lookup of the 'kern'
// feature of the 'latn' script (else the first script). A font without one, or damaged, gives
// a reader that answers no pair.
std::unique_ptr<IOtfFont> ReadOtfKerning(const uint8_t* bytes, size_t length);

} // namespace KavellEngine
