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

} // namespace

std::string EncodeTheora(int width, int height, int fps, const std::vector<FlatFrame>& frames)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(width);
    info.frame_height = static_cast<ogg_uint32_t>(height);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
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

    std::vector<unsigned char> luma(static_cast<size_t>(width * height));
    std::vector<unsigned char> cb(static_cast<size_t>(width * height / 4));
    std::vector<unsigned char> cr(cb.size());
    for (size_t index = 0; index < frames.size(); ++index) {
        std::fill(luma.begin(), luma.end(), frames[index].y);
        std::fill(cb.begin(), cb.end(), frames[index].u);
        std::fill(cr.begin(), cr.end(), frames[index].v);
        th_ycbcr_buffer planes;
        planes[0] = {width, height, width, luma.data()};
        planes[1] = {width / 2, height / 2, width / 2, cb.data()};
        planes[2] = {width / 2, height / 2, width / 2, cr.data()};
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
