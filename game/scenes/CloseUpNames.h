#pragma once

#include <cstdint>

#include "engine/core/String.h"

namespace Petalwick {

// The close-ups tell their buttons, wheels and pieces apart by instance names such as
// "click_number_2" or "item_17". The number comes from data, so it is taken only when the name
// splits at "_" into exactly `parts` parts, the last is a plain decimal number and it lies in
// first..last; anything else names nothing and the click is ignored.
bool ParseIndexedName(const KavellEngine::String& name, int32_t parts, int32_t first, int32_t last,
                      int32_t& index);

// The key a keypad's button stands for: the part after "_" of a name of exactly two parts
// ("key_7", "key_c"); any other name is no key.
bool ParseKeyName(const KavellEngine::String& name, KavellEngine::String& key);

// A single decimal digit 0 to 9 and nothing else.
bool ParseDigit(std::u16string_view text, int32_t& digit);

} // namespace Petalwick
