/*
 * Keeps three separate sources of random numbers: a Mersenne Twister for each thread behind
 * RandomInt and RandomIntRange, one C-library generator behind CrtRand, and one xor table behind
 * FastRandom. The twister seeds and refills itself on demand, so callers need no set-up call.
 * Reseeding one source leaves the others as they are.
 */
#include "engine/core/Random.h"

#include <utility>

#include "platform/system/System.h"

namespace KavellEngine {

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
} // namespace

void MersenneTwister::Seed(uint32_t seed)
{
    // The set low bit keeps each word odd, since odd times odd stays odd, so no state word can
    // become zero.
    uint32_t word = seed | 1u;
    m_State[0] = word;
    for (int i = 1; i < kStateWords; ++i) {
        word *= 69069u;
        m_State[i] = word;
    }
    m_Next = 0;
    // With nothing left, the following Next regenerates before it hands out a word.
    m_Left = 0;
    m_Seeded = true;
}

void MersenneTwister::Regenerate()
{
    for (int i = 0; i < kStateWords; ++i) {
        const uint32_t y = (m_State[i] & kUpperMask) | (m_State[(i + 1) % kStateWords] & kLowerMask);
        // Works in place and in rising order: word 227 already takes the new word 0, since (227 +
        // 397) % 624 is 0. Another order would give another sequence.
        m_State[i] = m_State[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    m_Next = 0;
    m_Left = kStateWords;
}

uint32_t MersenneTwister::Next()
{
    if (!m_Seeded) {
        Seed(kDefaultSeed);
    }
    if (m_Left == 0) {
        Regenerate();
    }
    --m_Left;
    uint32_t y = m_State[m_Next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

MersenneTwister& GetThreadRandom()
{
    thread_local MersenneTwister generator;
    thread_local bool seeded = false;
    if (!seeded) {
        generator.Seed(Platform::System().TickCount() | 1u);
        seeded = true;
    }
    return generator;
}

uint32_t RandomInt(uint32_t max)
{
    const uint32_t value = GetThreadRandom().Next();
    // For the largest value max + 1 would wrap to 0 and the remainder would divide by zero, so the
    // whole word is returned.
    return max == UINT32_MAX ? value : value % (max + 1);
}

uint32_t RandomIntRange(uint32_t max, uint32_t min)
{
    if (min > max) {
        std::swap(min, max);
    }
    return min + RandomInt(max - min);
}

namespace {

CrtRandom& ProgramCrtRandom()
{
    static CrtRandom generator;
    return generator;
}

class FastRandomTable {
public:
    FastRandomTable() { Reset(); }

    void Reset()
    {
        CrtRandom rand; // the runtime's generator at its default seed
        for (uint32_t& word : m_Table) {
            word = 0;
            // Draws of 15 bits at shifts 0, 11 and 22 overlap and together reach all 32 bits.
            for (int shift : {0, 11, 22}) {
                word ^= static_cast<uint32_t>(rand.Next()) << shift;
            }
        }
        m_Index = 0;
    }

    uint32_t Next()
    {
        m_Index = (m_Index + 1) % 64;
        // The first call after a reset returns word 1 xored with word 4 and stores it, so later
        // rounds build on it.
        m_Table[m_Index] ^= m_Table[(m_Index + 3) % 64];
        return m_Table[m_Index];
    }

private:
    uint32_t m_Table[64] = {};
    int m_Index = 0;
};

FastRandomTable& ProgramFastRandom()
{
    static FastRandomTable table;
    return table;
}

} // namespace

void CrtSeed(uint32_t seed)
{
    ProgramCrtRandom().Seed(seed);
}

int CrtRand()
{
    return ProgramCrtRandom().Next();
}

uint32_t FastRandom()
{
    return ProgramFastRandom().Next();
}

void ResetFastRandom()
{
    ProgramFastRandom().Reset();
}

} // namespace KavellEngine
