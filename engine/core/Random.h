#pragma once

#include <cstdint>

namespace KavellEngine {

// MT19937 with the classic seeding by the multiplier 69069: the first word is seed | 1 and each
// further word the previous one times 69069.
class MersenneTwister {
public:
    static constexpr int kStateWords = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    void Seed(uint32_t seed);
    uint32_t Next();

private:
    void Regenerate();

    uint32_t m_State[kStateWords] = {};
    int m_Next = 0;
    int m_Left = 0;
    bool m_Seeded = false;
};

// This thread's generator, seeded from the tick count on its first use.
MersenneTwister& GetThreadRandom();

// 0 to max inclusive; max may be the largest unsigned value.
uint32_t RandomInt(uint32_t max);
// min to max inclusive; reversed bounds are taken the other way round.
uint32_t RandomIntRange(uint32_t max, uint32_t min);

// The C runtime's generator (s = s * 214013 + 2531011, 15-bit output), which the game's shuffles
// rely on for their ranges.
class CrtRandom {
public:
    static constexpr int kMax = 0x7fff;

    explicit CrtRandom(uint32_t seed = 1) : m_State(seed) {}
    void Seed(uint32_t seed) { m_State = seed; }
    int Next()
    {
        m_State = m_State * 214013u + 2531011u;
        return static_cast<int>((m_State >> 16) & 0x7fff);
    }

private:
    uint32_t m_State;
};

// The program's C-library generator: srand and rand.
void CrtSeed(uint32_t seed);
int CrtRand();

// The particle effects' table generator. Its table is filled the same way in every run.
uint32_t FastRandom();
// Puts the table back to its start-up state.
void ResetFastRandom();

} // namespace KavellEngine
