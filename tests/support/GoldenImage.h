#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DecodedImage.h"
#include "tests/support/GameDriver.h"

// Screens of the driven game checked first at pixels reasoned from the sample's pictures, then
// against their golden images under tests/fixtures/game.
//
// To make a golden image again after a deliberate change to the game, the sample or drawing, run
// its test with KAVELL_WRITE_GOLDEN=1. An image is written only when the test's reasoned pixels
// pass, and the test then reports itself skipped, so a run that rewrote an image never passes as
// a comparison.
namespace KavellTest {

// An image of the built sample, decoded as the game decodes it.
class SampleImage {
public:
    explicit SampleImage(const std::string& file);
    // 0xAARRGGBB.
    uint32_t At(int x, int y) const { return m_Decoded ? m_Image.GetTexel(uint32_t(x), uint32_t(y)) : 0; }

private:
    KavellEngine::DecodedImage m_Image;
    bool m_Decoded = false;
};

inline uint32_t Rgb(uint32_t argb)
{
    return argb & 0xFFFFFF;
}

struct PixelCheck {
    int x, y;
    uint32_t expected;
    const char* what;
};

// Each pixel within one step per channel of what was reasoned.
void CheckPixels(const GameDriver::Frame& frame, const std::vector<PixelCheck>& checks);

// Compares the frame with the golden image of that name, or writes it when asked to.
void MatchGolden(const GameDriver::Frame& frame, const std::string& name);

} // namespace KavellTest
