#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"

namespace KavellEngine {

// The cipher of the user's save files. It only obscures them, so that they are not edited by
// hand: nothing secret is stored in them, and the key is built from the game's title, which is
// no secret either. The file format needs exactly this cipher and key.
using SaveKey = std::array<uint32_t, 4>;

// XXTEA (corrected block TEA) over the words as one block, in place. Blocks of fewer than two
// words are refused and left as they are.
bool XxteaEncrypt(uint32_t* words, size_t count, const SaveKey& key);
bool XxteaDecrypt(uint32_t* words, size_t count, const SaveKey& key);

// The title's UTF-16LE bytes read cyclically from byte 16 on, keeping the bytes that are not
// zero until there are 16, taken as four little-endian words. False for a title without any
// such byte (an empty one).
bool BuildSaveKey(const String& title, SaveKey& key);

} // namespace KavellEngine
