/*
 * Converts RGB pictures to planar YCbCr and packs such pictures into an Ogg Theora stream in
 * memory. PictureFromRgb makes 4:2:0 planes only, while EncodeTheora takes any of the three
 * layouts and expects chroma planes of the size that ChromaWidth and ChromaHeight give. The
 * headers are flushed to pages first, then each picture passes through the encoder and the stream,
 * and a last flush writes what is left.
 */
#include "tools/samplegen/video/TheoraEncode.h"

#include <algorithm>
#include <cmath>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace KavellSample {

namespace {

// With flush set, all waiting packets are forced out, even in a short page; without it, libogg
// holds them back until a page is worth writing.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

// Clamping comes before the cast, as 256 would otherwise wrap to 0.
uint8_t ToByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

th_pixel_fmt PixelFormat(ChromaLayout layout)
{
    switch (layout) {
    case ChromaLayout::Half422: return TH_PF_422;
    case ChromaLayout::Full444: return TH_PF_444;
    case ChromaLayout::Half420: break;
    }
    return TH_PF_420;
}

} // namespace

// For a picture of 64 x 48 the chroma planes are 32 x 24 in Half420, 32 x 48 in Half422 and 64 x
// 48 in Full444.
int ChromaWidth(ChromaLayout layout, int width)
{
    return layout == ChromaLayout::Full444 ? width : width / 2;
}

int ChromaHeight(ChromaLayout layout, int height)
{
    return layout == ChromaLayout::Half420 ? height / 2 : height;
}

YCbCrPicture PictureFromRgb(const std::vector<uint8_t>& rgb, int width, int height)
{
    YCbCrPicture picture;
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    picture.y.resize(w * h);
    // A quarter of the luma size matches the loops below only for even sides: 32 x 16 pixels give
    // 128 samples, 16 x 8.
    picture.cb.resize(w * h / 4);
    picture.cr.resize(w * h / 4);
    for (size_t row = 0; row < h; ++row) {
        for (size_t column = 0; column < w; ++column) {
            const uint8_t* pixel = &rgb[(row * w + column) * 3];
            // The weights add up to 0.859, so black gives 16 and white 16 + 219.045, rounded to
            // 235.
            picture.y[row * w + column] = ToByte(16.0 + 0.257 * pixel[0] + 0.504 * pixel[1] + 0.098 * pixel[2]);
        }
    }
    for (size_t row = 0; row < h / 2; ++row) {
        for (size_t column = 0; column < w / 2; ++column) {
            double r = 0.0;
            double g = 0.0;
            double b = 0.0;
            for (size_t dy = 0; dy < 2; ++dy) {
                for (size_t dx = 0; dx < 2; ++dx) {
                    // The chroma sample at row 1, column 2 averages pixel rows 2 and 3, columns 4
                    // and 5.
                    const uint8_t* pixel = &rgb[((row * 2 + dy) * w + column * 2 + dx) * 3];
                    r += pixel[0] / 4.0;
                    g += pixel[1] / 4.0;
                    b += pixel[2] / 4.0;
                }
            }
            // The three weights cancel out for equal r, g and b, so any grey gives 128, the
            // neutral value; the same holds for cr.
            picture.cb[row * w / 2 + column] = ToByte(128.0 - 0.148 * r - 0.291 * g + 0.439 * b);
            picture.cr[row * w / 2 + column] = ToByte(128.0 + 0.439 * r - 0.368 * g - 0.071 * b);
        }
    }
    return picture;
}

// Returns an empty string if the encoder can't be created from these settings.
std::string EncodeTheora(int width, int height, int fps, ChromaLayout layout, const std::vector<YCbCrPicture>& pictures)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(width);
    info.frame_height = static_cast<ogg_uint32_t>(height);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.pixel_fmt = PixelFormat(layout);
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        return std::string();
    }

    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // All header packets have to be taken before the first picture is submitted.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
    }
    th_comment_clear(&comment);
    AppendPages(stream, out, true);

    const int chromaWidth = ChromaWidth(layout, width);
    const int chromaHeight = ChromaHeight(layout, height);
    for (size_t index = 0; index < pictures.size(); ++index) {
        const YCbCrPicture& picture = pictures[index];
        th_ycbcr_buffer planes;
        // Rows are packed, so the stride equals the plane's width. The cast is needed because the
        // buffer type has no const pointer; the encoder only reads the planes.
        planes[0] = {width, height, width, const_cast<unsigned char*>(picture.y.data())};
        planes[1] = {chromaWidth, chromaHeight, chromaWidth, const_cast<unsigned char*>(picture.cb.data())};
        planes[2] = {chromaWidth, chromaHeight, chromaWidth, const_cast<unsigned char*>(picture.cr.data())};
        th_encode_ycbcr_in(encoder, planes);
        // The flag is 1 for the last picture alone, index 2 of three, and makes the encoder mark
        // its final packet as the end of the stream.
        while (th_encode_packetout(encoder, index + 1 == pictures.size() ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
        }
        AppendPages(stream, out, false);
    }
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

} // namespace KavellSample
