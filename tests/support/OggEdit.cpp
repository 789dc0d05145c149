/*
 * Rewrites Ogg files held in memory with libogg. One function takes the stream apart into packets,
 * lets a callback change one, and packs them into new pages; the other copies the last page and
 * patches its header in place. In both, libogg computes the checksums after the change, so a
 * reader does not reject the pages for a bad checksum.
 */
#include "tests/support/OggEdit.h"

#include <ogg/ogg.h>

namespace KavellTest {

std::string WithPacketEdited(const std::string& file, int index, const std::function<void(std::string&)>& edit)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    file.copy(buffer, file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state in;
    ogg_stream_state out;
    bool started = false;
    std::string result;
    auto append = [&result](const ogg_page& page) {
        result.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        result.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    int packets = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) > 0) {
        if (!started) {
            // The serial number is known only once a page is read. Both streams use it, so the new
            // pages belong to the same logical stream.
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) > 0) {
            // A copy, so that the edit can change the length. The packet's granule position and
            // its start and end flags carry over untouched.
            std::string bytes(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
            // The count has already risen when the loop below tests it, so packets 0, 1 and 2 are
            // the ones flushed.
            if (packets++ == index) {
                edit(bytes);
            }
            packet.packet = reinterpret_cast<unsigned char*>(bytes.data());
            packet.bytes = static_cast<long>(bytes.size());
            ogg_stream_packetin(&out, &packet);
            // Headers on pages of their own, as decoders expect them.
            while (packets <= 3 ? ogg_stream_flush(&out, &page) : ogg_stream_pageout(&out, &page)) {
                append(page);
            }
        }
    }
    if (started) {
        // Writes out whatever packets were still waiting for a page to fill.
        while (ogg_stream_flush(&out, &page)) {
            append(page);
        }
        ogg_stream_clear(&in);
        ogg_stream_clear(&out);
    }
    ogg_sync_clear(&sync);
    return result;
}

std::string WithClaimedLength(const std::string& file, int64_t granule)
{
    // A page header has 27 fixed bytes. Without a complete one, the file comes back unchanged.
    const size_t last = file.rfind("OggS");
    if (last == std::string::npos || last + 27 > file.size()) {
        return file;
    }
    std::string page = file.substr(last);
    auto* header = reinterpret_cast<unsigned char*>(page.data());
    header[5] = 0; // neither the first nor the last page of the stream
    for (int i = 0; i < 8; ++i) {
        // The granule position is stored low byte first, in bytes 6 to 13.
        header[6 + i] = static_cast<unsigned char>(static_cast<uint64_t>(granule) >> (8 * i));
    }
    // Byte 26 counts the entries of the segment table after the fixed part: with 2 segments the
    // header is 29 bytes long.
    const long headerLength = 27 + header[26];
    ogg_page view{header, headerLength, header + headerLength, static_cast<long>(page.size()) - headerLength};
    // Must come last, since the checksum covers the header fields changed above. The view points
    // into the page, so it is written there.
    ogg_page_checksum_set(&view);
    return file + page;
}

} // namespace KavellTest
