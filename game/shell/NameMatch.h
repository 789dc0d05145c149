#pragma once

#include <algorithm>
#include <initializer_list>

#include "engine/core/String.h"

namespace Petalwick {

// Whether the name is one of the names given; the game tells many scenes, screens and buttons
// apart by short lists of their names.
inline bool IsOneOf(const KavellEngine::String& name, std::initializer_list<const char16_t*> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char16_t* candidate) { return name == candidate; });
}

} // namespace Petalwick
