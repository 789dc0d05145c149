#include "tests/support/TheoraEncoder.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace KavellTest {

namespace {

void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

th_pixel_fmt PixelFormat(TheoraChroma chroma)
{
    switch (chroma) {
    case TheoraChroma::Half422: return TH_PF_422;
    case TheoraChroma::Full444: return TH_PF_444;
    case TheoraChroma::Half420: break;
    }
    return TH_PF_420;
}

// One plane of a quartered frame, each sample taken from the quarter it lies in.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> samples;

    Plane(int planeWidth, int planeHeight)
        : width(planeWidth), height(planeHeight), samples(static_cast<size_t>(planeWidth * planeHeight))
    {
    }
    void Fill(const QuarterFrame& frame, uint8_t FlatFrame::*level)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool right = x >= width / 2;
                const FlatFrame& quarter = y < height / 2 ? (right ? frame.topRight : frame.topLeft)
                                                          : (right ? frame.bottomRight : frame.bottomLeft);
                samples[static_cast<size_t>(y * width + x)] = quarter.*level;
            }
        }
    }
    th_img_plane Describe() { return {width, height, width, samples.data()}; }
};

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
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(width);
    info.frame_height = static_cast<ogg_uint32_t>(height);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.pixel_fmt = PixelFormat(chroma);
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);

    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
    }
    th_comment_clear(&comment);
    AppendPages(stream, out, true);

    const int chromaWidth = chroma == TheoraChroma::Full444 ? width : width / 2;
    const int chromaHeight = chroma == TheoraChroma::Half420 ? height / 2 : height;
    Plane luma(width, height);
    Plane cb(chromaWidth, chromaHeight);
    Plane cr(chromaWidth, chromaHeight);
    for (size_t index = 0; index < frames.size(); ++index) {
        luma.Fill(frames[index], &FlatFrame::y);
        cb.Fill(frames[index], &FlatFrame::u);
        cr.Fill(frames[index], &FlatFrame::v);
        th_ycbcr_buffer planes = {luma.Describe(), cb.Describe(), cr.Describe()};
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, index + 1 == frames.size() ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
        }
        AppendPages(stream, out, false);
    }
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

} // namespace KavellTest
