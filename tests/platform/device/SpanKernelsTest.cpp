#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/device/SpanKernels.h"

using namespace Platform::Gfx;

namespace {

// Random pixels in runs of one kind (transparent, opaque or any alpha), so that the vector
// paths meet whole groups at the ends of the alpha range, where they take shortcuts, and runs
// whose length is not a multiple of the vector width.
std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    uint32_t kind = 0;
    size_t runLeft = 0;
    for (uint32_t& pixel : pixels) {
        if (runLeft == 0) {
            kind = random() % 4;
            runLeft = 1 + random() % 12;
        }
        --runLeft;
        pixel = random();
        switch (kind) {
        case 0: pixel &= 0x00FFFFFF; break;
        case 1: pixel |= 0xFF000000; break;
        default: break;
        }
    }
    return pixels;
}

} // namespace

TEST(SpanKernelsTest, VectorLoopsMatchTheScalarArithmetic)
{
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        const size_t count = 1 + random() % 67;
        const std::vector<uint32_t> source = RandomPixels(random, count);
        const std::vector<uint32_t> dest = RandomPixels(random, count);
        const uint32_t color = random();

        std::vector<uint32_t> fast(count), slow(count);
        Kernels::ModulateConstant(source.data(), color, fast.data(), int(count));
        Kernels::ModulateConstantScalar(source.data(), color, slow.data(), int(count));
        ASSERT_EQ(fast, slow) << "modulate, round " << round;

        // On a target without alpha every destination reads as opaque.
        for (const uint32_t opaque : {0u, 0xFF000000u}) {
            std::vector<uint32_t> target = dest;
            for (uint32_t& pixel : target) {
                pixel |= opaque;
            }
            fast = target;
            slow = target;
            Kernels::BlendAlpha(source.data(), fast.data(), int(count), opaque);
            Kernels::BlendAlphaScalar(source.data(), slow.data(), int(count), opaque);
            ASSERT_EQ(fast, slow) << "alpha, round " << round << std::hex << ", opaque bits " << opaque;

            fast = target;
            slow = target;
            Kernels::BlendAdditive(source.data(), fast.data(), int(count), opaque);
            Kernels::BlendAdditiveScalar(source.data(), slow.data(), int(count), opaque);
            ASSERT_EQ(fast, slow) << "additive, round " << round << std::hex << ", opaque bits " << opaque;
        }

        // Over one colour, as over a row whose clear is still to be made.
        const uint32_t background = dest[0];
        for (const uint32_t opaque : {0u, 0xFF000000u}) {
            Kernels::BlendAlphaOver(source.data(), background | opaque, fast.data(), int(count), opaque);
            Kernels::BlendAlphaOverScalar(source.data(), background | opaque, slow.data(), int(count), opaque);
            ASSERT_EQ(fast, slow) << "alpha over a colour, round " << round;
            std::vector<uint32_t> filled(count, background | opaque);
            Kernels::BlendAlphaScalar(source.data(), filled.data(), int(count), opaque);
            ASSERT_EQ(fast, filled) << "alpha over a colour as over a filled row, round " << round;
        }

        Kernels::CopyOpaque(source.data(), fast.data(), int(count));
        Kernels::CopyOpaqueScalar(source.data(), slow.data(), int(count));
        ASSERT_EQ(fast, slow) << "opaque copy, round " << round;
    }
}
