/*
 * Runs libvorbis and libogg from float samples to a finished Ogg stream held in memory. The three
 * header packets go out first; after them each chunk of samples passes through block analysis, the
 * bitrate manager and the stream, and the pages that result are appended to one string. The codec
 * states build on each other, so they are set up in order and cleared in reverse.
 */
#include "tools/samplegen/tones/VorbisEncode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace KavellSample {

namespace {

// The page only points into memory of the stream, which later calls may reuse, so both parts are
// copied at once, header before body.
void AppendPage(const ogg_page& page, std::string& out)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

std::string EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing ends the header pages here, because Vorbis in Ogg requires the audio to begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page)) {
        AppendPage(page, out);
    }

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    size_t done = 0;
    for (;;) {
        // For 2500 frames the counts are 1024, 1024, 452 and then 0, the last being the end
        // signal.
        const size_t count = std::min<size_t>(frames - done, 1024);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = interleaved[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                }
            }
        }
        // A count of 0 tells the encoder the samples ended.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        done += count;
        // Blocks do not line up with the chunks written: one write may complete none or several,
        // so they are drained until none is left.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    AppendPage(page, out);
                }
            }
        }
        if (count == 0) {
            break;
        }
    }
    while (ogg_stream_flush(&stream, &page)) {
        AppendPage(page, out);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace KavellSample
