// Feeds arbitrary bytes to the pair-kerning reader as an OpenType font and asks the reader for
// the pairs of a spread of glyphs. Seeds: the fonts of tests/fixtures/fonts.
//   bash tools/fuzz.sh fuzz_kerning

#include <cstdint>

#include "engine/render/OtfKerning.h"

using namespace KavellEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<IOtfFont> font = ReadOtfKerning(data, size);
    static constexpr uint32_t kGlyphs[] = {0, 1, 5, 7, 25, 35, 255, 256, 65535, 65536};
    for (uint32_t first : kGlyphs) {
        for (uint32_t second : kGlyphs) {
            OtfValueRecord one;
            OtfValueRecord two;
            font->GetGpos().GetPairAdjustment(first, second, &one, &two);
            font->GetGpos().GetPairAdjustment(first, second, nullptr, nullptr);
        }
    }
    return 0;
}
