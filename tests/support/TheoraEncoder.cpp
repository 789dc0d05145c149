/*
 * Turns descriptions of flat-coloured frames into full sample planes and hands them to the
 * KavellSample encoder. EncodeTheora repeats each frame's colour in all four quarters and goes on
 * through EncodeTheoraQuarters, so both share one path.
 */
#include "tests/support/TheoraEncoder.h"

#include "tools/samplegen/video/TheoraEncode.h"

namespace KavellTest {

namespace {

KavellSample::ChromaLayout Layout(TheoraChroma chroma)
{
    switch (chroma) {
    case TheoraChroma::Half422: return KavellSample::ChromaLayout::Half422;
    case TheoraChroma::Full444: return KavellSample::ChromaLayout::Full444;
    case TheoraChroma::Half420: break;
    }
    // Half420 breaks out of the switch to end up here, so every path returns a value.
    return KavellSample::ChromaLayout::Half420;
}

// One plane of a quartered frame, each sample taken from the quarter it lies in.
std::vector<uint8_t> Plane(const QuarterFrame& frame, uint8_t FlatFrame::*level, int width, int height)
{
    std::vector<uint8_t> samples(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The split is at half of this plane's own size, so chroma changes at the same place
            // in the picture as luma: 32 pixels wide in 4:2:0, luma turns at x = 16 and chroma at
            // x = 8.
            const bool right = x >= width / 2;
            const FlatFrame& quarter = y < height / 2 ? (right ? frame.topRight : frame.topLeft)
                                                      : (right ? frame.bottomRight : frame.bottomLeft);
            // The member pointer picks y, u or v, so one loop serves all three planes.
            samples[static_cast<size_t>(y * width + x)] = quarter.*level;
        }
    }
    return samples;
}

} // namespace

std::string EncodeTheora(int width, int height, int fps, const std::vector<FlatFrame>& frames)
{
    std::vector<QuarterFrame> quartered;
    for (const FlatFrame& frame : frames) {
        quartered.push_back({frame, frame, frame, frame});
    }
    return EncodeTheoraQuarters(width, height, fps, TheoraChroma::Half420, quartered);
}

std::string EncodeTheoraQuarters(int width, int height, int fps, TheoraChroma chroma,
                                 const std::vector<QuarterFrame>& frames)
{
    const KavellSample::ChromaLayout layout = Layout(chroma);
    // Chroma planes are sized by the same layout that goes to the encoder below; the two have to
    // agree.
    const int chromaWidth = KavellSample::ChromaWidth(layout, width);
    const int chromaHeight = KavellSample::ChromaHeight(layout, height);
    std::vector<KavellSample::YCbCrPicture> pictures;
    for (const QuarterFrame& frame : frames) {
        pictures.push_back({Plane(frame, &FlatFrame::y, width, height), Plane(frame, &FlatFrame::u, chromaWidth, chromaHeight),
                            Plane(frame, &FlatFrame::v, chromaWidth, chromaHeight)});
    }
    return KavellSample::EncodeTheora(width, height, fps, layout, pictures);
}

} // namespace KavellTest
