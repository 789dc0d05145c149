/*
 * Enciphers and deciphers a block of 32-bit words in place and derives the key from a title. Both
 * directions share Mix, which combines a word's two neighbours, the round sum and one key word.
 * Decryption undoes the encryption steps in exact reverse, so a change to one must be mirrored in
 * the other, and files already written depend on both.
 */
#include "engine/core/SaveCipher.h"

namespace KavellEngine {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;

uint32_t Mix(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const SaveKey& key)
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

} // namespace

bool XxteaEncrypt(uint32_t* v, size_t n, const SaveKey& key)
{
    if (n < 2) {
        return false;
    }
    // Short blocks get more rounds: 2 words take 32, 52 words take 7, and 53 or more take 6.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            // The left neighbour z is already changed in this round while the right neighbour y is
            // still old; decryption relies on this order.
            z = v[p] += Mix(sum, y, z, p, e, key);
        }
        const uint32_t y = v[0];
        // The last word wraps round to word 0, and p has stopped at n - 1, which Mix needs to pick
        // the key word.
        z = v[n - 1] += Mix(sum, y, z, p, e, key);
    } while (--rounds);
    return true;
}

bool XxteaDecrypt(uint32_t* v, size_t n, const SaveKey& key)
{
    if (n < 2) {
        return false;
    }
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    // Starts at the sum of the last encryption round, wrapping at 32 bits, and steps down from
    // there.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    do {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= Mix(sum, y, z, p, e, key);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= Mix(sum, y, z, p, e, key);
        sum -= kDelta;
    } while (--rounds);
    return true;
}

bool BuildSaveKey(const String& title, SaveKey& key)
{
    // For "A" the bytes are 41 00, so the 32 steps allowed yield sixteen times 41. An empty title
    // allows no step, which also keeps the remainder below from dividing by zero.
    const size_t byteCount = title.Length() * 2;
    uint8_t bytes[16] = {};
    size_t taken = 0;
    // One pass over all the title's bytes finds a usable byte if there is one.
    for (size_t k = 0; taken < 16 && k < byteCount * 16; ++k) {
        const size_t index = (16 + k) % byteCount;
        const char16_t unit = title[index / 2];
        const uint8_t byte = static_cast<uint8_t>(index % 2 ? unit >> 8 : unit & 0xFF);
        if (byte != 0) {
            bytes[taken++] = byte;
        }
    }
    if (taken < 16) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        key[i] = static_cast<uint32_t>(bytes[4 * i]) | (static_cast<uint32_t>(bytes[4 * i + 1]) << 8) |
                 (static_cast<uint32_t>(bytes[4 * i + 2]) << 16) | (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    }
    return true;
}

} // namespace KavellEngine
