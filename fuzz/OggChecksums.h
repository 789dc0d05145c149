#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <vector>

namespace KavellFuzz {

// Mutations almost never keep the checksum of an Ogg page right, and a page that fails it never
// reaches the decoder. Every whole page the bytes hold gets its checksum recomputed, so that the
// search goes on inside the packets.
inline std::vector<uint8_t> WithOggChecksums(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        uint8_t* page = bytes.data() + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
            ++at;
            continue;
        }
        const size_t segments = page[26];
        if (at + 27 + segments > bytes.size()) {
            break;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            body += page[27 + i];
        }
        const size_t headerLength = 27 + segments;
        if (at + headerLength + body > bytes.size()) {
            break;
        }
        ogg_page whole{page, static_cast<long>(headerLength), page + headerLength, static_cast<long>(body)};
        ogg_page_checksum_set(&whole);
        at += headerLength + body;
    }
    return bytes;
}

} // namespace KavellFuzz
