#pragma once

#include "engine/core/String.h"

namespace Petalwick {

// The letters of a find-list name scrambled word by word, as a jumbled scene shows it: each word
// keeps its first letter and has the others shuffled; a one-letter word changes places with the
// space after it, and a last word of two or three letters has two neighbouring letters swapped.
// The shuffles use the C runtime's generator, which the caller seeds. A name that no scramble
// changes (a single word "see") comes back after a bounded number of tries as it was scrambled
// last, which may be the name itself.
KavellEngine::String JumbleName(const KavellEngine::String& name);

// Tries before a name of three letters or more is taken as it came out.
constexpr int kMaxJumbleAttempts = 64;
// Longer names are cut before they are scrambled.
constexpr size_t kMaxJumbledLength = 127;

} // namespace Petalwick
