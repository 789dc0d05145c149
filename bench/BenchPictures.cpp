/*
 * Computes the pixels of the test pictures from their coordinates, and the sprite places from a
 * generator with a fixed seed.
 */
#include "bench/BenchPictures.h"

namespace KavellBench {

Picture OpaquePicture(int width, int height)
{
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t(x / 4 & 0xFF) << 16 | uint32_t(y / 3 & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
        }
    }
    return picture;
}

Picture FadingPicture(int width, int height)
{
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At 1024 x 768 the last pixel gets alpha (1023 + 767) * 255 / 1792 = 254.
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t((x + y) * 255 / (width + height)) << 24 | 0x00336699u;
        }
    }
    return picture;
}

Picture RoundSprite(int size)
{
    Picture picture{size, size, std::vector<uint32_t>(size_t(size) * size_t(size))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Doubled coordinates measure from the true centre without fractions: for size 64, x
            // runs from -63 to 63. A corner's 63 * 63 * 2 = 7938 is beyond the limit of 4096, so
            // its alpha is 0.
            const int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
            const int distance = dx * dx + dy * dy;
            const int limit = size * size;
            const uint32_t alpha = distance >= limit ? 0 : uint32_t(255 * (limit - distance) / limit);
            picture.pixels[size_t(y) * size_t(size) + size_t(x)] = alpha << 24 | 0x00FFC040u;
        }
    }
    return picture;
}

std::vector<Place> Places(int count, int size, int screenWidth, int screenHeight)
{
    std::vector<Place> places;
    uint32_t seed = 1;
    for (int i = 0; i < count; ++i) {
        seed = seed * 214013u + 2531011u;
        // The remainder keeps the whole thing on the screen, so `size` must be smaller than both
        // screen sides. The first step gives 2745024 >> 16 = 41.
        const int x = int((seed >> 16) % uint32_t(screenWidth - size));
        seed = seed * 214013u + 2531011u;
        const int y = int((seed >> 16) % uint32_t(screenHeight - size));
        places.push_back({x, y});
    }
    return places;
}

} // namespace KavellBench
