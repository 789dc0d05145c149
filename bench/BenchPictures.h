#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pictures the drawing benchmarks draw, made in code so that every run draws the same.
namespace KavellBench {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // A8R8G8B8, rows packed
};

// Opaque, a different colour at every pixel.
Picture OpaquePicture(int width, int height);
// One colour under an alpha that runs from 0 at the top left to nearly 255 at the bottom right,
// so that the blend does its arithmetic on nearly every pixel.
Picture FadingPicture(int width, int height);
// A soft round sprite with transparent corners.
Picture RoundSprite(int size);

// Places spread over the screen for `count` things of `size` pixels, by the C runtime's
// generator rule so that the same places come every run.
struct Place {
    int x, y;
};
std::vector<Place> Places(int count, int size, int screenWidth, int screenHeight);

} // namespace KavellBench
