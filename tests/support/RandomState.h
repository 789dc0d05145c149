#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace KavellTest {

// The program's three generators in a known state: the engine's, seeded; the C library's,
// seeded; the particles' table at its start. Tests that pick at random (lists, shuffles, the
// life of particles) then see the same draws whatever ran before them in the process.
inline void SeedRandom(uint32_t seed)
{
    KavellEngine::GetThreadRandom().Seed(seed);
    KavellEngine::CrtSeed(seed);
    KavellEngine::ResetFastRandom();
}

} // namespace KavellTest
